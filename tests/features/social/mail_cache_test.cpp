// The mail cache: letters by page and the attention bookkeeping behind the red dots.

#include <gtest/gtest.h>

#include "features/social/mail/mail_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/chat_friend_mail/m_delete_letter_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"

namespace {

// Letters are handed to the mail cache as server messages, and the tests check which page takes
// each one and how that page's count and flag follow. Kind 2 goes to the system page, 3 to the
// fight page and 5 to the social page. The flag says that the page wants attention, the count says
// how many letters ask for it, and fresh holds the ids not yet dealt with. The cache is shared
// between tests, so the fixture resets it first.
proto::p_letter_info letter(int id, int kind, int state = 1) {
    proto::p_letter_info record;
    record.m_letter_id = id;
    record.m_kind = kind;
    record.m_state = state;
    return record;
}

class Events : public XMailEvents {
public:
    void animateMailIcon() override { ++animations; }
    int animations = 0;
};

class MailCacheTest : public ModelTest {
protected:
    MailCacheTest() {
        cache().reset();
        // The fresh ids are cleared by hand beside the reset, so none from an earlier test can add
        // to the sizes checked below.
        for (auto* page : {&cache()._system, &cache()._social, &cache()._fight}) page->fresh.clear();
        cache().setEvents(&events);
    }
    ~MailCacheTest() override { cache().setEvents(nullptr); }
    static XMailCache& cache() { return *XMailCache::Instance(); }
    static void get(std::vector<proto::p_letter_info> letters, bool allNew = false) {
        proto::m_letter_get_toc message;
        message.m_letters = std::move(letters);
        message.m_all_new = allNew;
        cache().recv_letter_get(message);
    }

    Events events;
};

TEST_F(MailCacheTest, LettersWantAttentionWhenOpenWithContent) {
    auto bound = letter(1, 2);
    bound.m_attach_91000001_bound = 5;
    auto goods = letter(2, 3);
    goods.m_goods.resize(1);
    auto taken = letter(3, 2, 3);
    taken.m_attach_91000000 = 9;
    get({bound, goods, taken, letter(4, 5), letter(5, 4)});
    // Five letters arrive but four are kept: kind 4 belongs to none of the three pages.
    EXPECT_EQ(cache()._system.letters.size(), 2u);
    EXPECT_EQ(cache()._fight.letters.size(), 1u);
    EXPECT_EQ(cache()._social.letters.size(), 1u);
    // Letter 1 is open and carries an attachment, so it counts. Letter 3 has one too, but its
    // state 3 marks it as done.
    EXPECT_EQ(std::pair(cache()._system.count, cache()._system.flag), std::pair(1, true));
    EXPECT_EQ(std::pair(cache()._fight.count, cache()._fight.flag), std::pair(1, true));
    EXPECT_EQ(std::pair(cache()._social.count, cache()._social.flag), std::pair(0, false));
    // Two pages want attention, yet one message moves the icon only once.
    EXPECT_EQ(events.animations, 1);

    // Held letters keep their copy but count again; a message marked all-new counts everything.
    auto changed = bound;
    changed.m_title = "changed";
    get({changed, letter(4, 5)}, true);
    EXPECT_EQ(cache()._system.letters.at(1).m_title, "");
    EXPECT_EQ(cache()._system.fresh.size(), 2u);
    EXPECT_EQ(std::pair(cache()._social.count, cache()._social.flag), std::pair(1, true));
    // The counts describe the latest message and not all the letters held. This one had no fight
    // letter, so that page falls back to 0 while its letter stays.
    EXPECT_EQ(std::pair(cache()._fight.count, cache()._fight.flag), std::pair(0, false));
    get({});
    EXPECT_EQ(events.animations, 2);
}

TEST_F(MailCacheTest, AnOpenFriendRequestWantsAttentionThoughItHasNoContent) {
    auto request = letter(1, 5);
    request.m_sub_kind = 1;
    auto answered = letter(2, 5, 3);
    answered.m_sub_kind = 1;
    get({request, answered});
    // Both letters are friend requests, but the second is already in state 3, so only one counts.
    EXPECT_EQ(std::pair(cache()._social.count, cache()._social.flag), std::pair(1, true));
    EXPECT_EQ(events.animations, 1) << "the mail icon calls for it";
}

TEST_F(MailCacheTest, DeletionsResetsAndTheScreensBookkeeping) {
    auto a = letter(1, 2);
    a.m_attach_91000003 = 1;
    auto b = letter(2, 2);
    b.m_attach_91000002 = 1;
    get({a, b, letter(9, 5)});
    proto::m_delete_letter_toc gone;
    gone.m_letters.resize(2);
    gone.m_letters[0].m_letter_id = 9;
    gone.m_letters[0].m_kind = 2;  // not a system letter: kept
    gone.m_letters[1].m_letter_id = 9;
    gone.m_letters[1].m_kind = 5;
    cache().recv_delete_letter(gone);
    EXPECT_TRUE(cache()._social.letters.empty());

    // Handling letter 1 sets its state to 3 and lowers the count from 2 to 1, so the flag stays up
    // for letter 2.
    cache().letterDone(kMailSystem, 1, false);
    EXPECT_EQ(cache()._system.letters.at(1).m_state, 3);
    EXPECT_EQ(std::pair(cache()._system.count, cache()._system.flag), std::pair(1, true));
    // The count reaches 0 and lowers the flag, but the id stays in fresh until letterRead takes it
    // out.
    cache().letterDone(kMailSystem, 2, true);  // a refusal keeps the list entry but the count is low
    EXPECT_FALSE(cache()._system.flag);
    EXPECT_EQ(cache()._system.fresh.size(), 1u);
    cache().letterRead(2);
    EXPECT_TRUE(cache()._system.fresh.empty());
    cache().letterDone(7, 1, false);

    // The flag is raised by hand to show that reset empties the letters and leaves the attention
    // flag as it was.
    cache()._fight.flag = true;
    cache().reset();
    EXPECT_TRUE(cache()._system.letters.empty());
    EXPECT_TRUE(cache()._fight.flag);
}

}  // namespace
