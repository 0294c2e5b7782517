// The mailbox and the one-key take: rows by id, highest first; what the one-key button collects and the timing of
// its requests; every take reply booked once in the mail cache, whatever screens are open or were closed, and shown
// as taken only on its own letter; a failed friend refusal leaves the letter as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/character/role_cache.h"
#include "features/items/sample_bag.h"
#include "features/services/game_services.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_layer.h"
#include "features/social/mail/mail_rules.h"
#include "features/social/mail/onekey_result.h"
#include "features/social/sample_mail.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_tos.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/ui_environment.h"

namespace {

class MailServices : public features::GameServices {
public:
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        if (auto* take = dynamic_cast<proto::m_letter_accept_goods_tos*>(&message)) takes.push_back(*take);
    }
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    bool isPanelOpen(int tag) const override { return LayerManager::Instance()->getDialogByTag(tag) != nullptr; }
    std::vector<std::string> sent, toasts;
    std::vector<proto::m_letter_accept_goods_tos> takes;
};

// Takes the message by value, so a test can change its own copy and send it again. Handlers get
// the address of this local copy, which ends with the call; one that needs the data later has to
// copy it.
template <class M>
void deliver(M message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Only the id is filled in. The tests rely on the reply's default fields being booked as a
// completed take.
proto::m_letter_accept_goods_toc taken(int id) {
    proto::m_letter_accept_goods_toc reply;
    reply.m_letter_id = id;
    return reply;
}

// The services and the items host are registered by address, so the destructor body unhooks them
// before the members themselves are destroyed.
class MailScreensTest : public ::testing::Test {
protected:
    MailScreensTest() {
        features::setGameServices(&services);
        // The order matters: the cache is filled before the mailbox opens, so the first list
        // already shows the letters, and the VIP level is raised so that the one-key button is not
        // refused for it.
        driver.show([this](engine::Scene&) {
            items_sample::fillSampleBag(items);
            mail_sample::fillMail();
            XRoleCache::Instance()->_vip.m_vip_level = 10;
            nav::openMail(1);
        });
        driver.step(2);
    }
    ~MailScreensTest() override {
        // Panels close while the services are still registered, so whatever a panel asks for on
        // its way out finds them.
        LayerManager::Instance()->closeAllPanel();
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    // Looked up by tag on each call, so it gives null once the panel is closed instead of an old
    // pointer.
    static mail::XMailLayer* panel() {
        return dynamic_cast<mail::XMailLayer*>(LayerManager::Instance()->getDialogByTag(mail::XMailLayer::kTag));
    }
    static mail::XGetResultLayer* result() {
        return dynamic_cast<mail::XGetResultLayer*>(
            LayerManager::Instance()->getDialogByTag(mail::XGetResultLayer::kTag));
    }
    static XMailCache& cache() { return *XMailCache::Instance(); }

    mirewood_test::Driver driver;
    items_sample::SampleHost items;
    MailServices services;
};

TEST_F(MailScreensTest, RowsGoByIdHighestFirstAndAnEmptyPageShowsItsPicture) {
    auto* mailbox = panel();
    ASSERT_NE(mailbox, nullptr);
    ASSERT_EQ(mailbox->list()->size(), 2);
    EXPECT_EQ(mailbox->row(0)->letter().m_letter_id, 12);  // sent later than 11, but its id decides
    EXPECT_EQ(mailbox->row(1)->letter().m_letter_id, 11);
    EXPECT_TRUE(mailbox->row(0)->getSelect());
    // The selected open letter keeps one blinking marker in sight.
    EXPECT_EQ(mailbox->row(1)->markers(), 1);
    EXPECT_FALSE(mailbox->emptyShown());
    // Page 3 would otherwise list letter 13, the fight report; the reset makes it empty before the
    // page is chosen.
    cache().reset();
    mailbox->setChild(3);
    EXPECT_TRUE(mailbox->emptyShown());
    EXPECT_EQ(mailbox->letterPage(), nullptr);
}

TEST_F(MailScreensTest, ATapOnARowOpensItsLetter) {
    auto* mailbox = panel();
    ASSERT_NE(mailbox, nullptr);
    ASSERT_EQ(mailbox->list()->size(), 2);
    // Kept only to compare addresses. The tap may destroy this page, so it must not be
    // dereferenced afterwards.
    const auto* firstPage = mailbox->letterPage();
    // Goes through the touch path, unlike the later tests that call onListItemSelected directly.
    driver.tap(*mailbox->row(1));
    driver.step(2);
    EXPECT_TRUE(mailbox->row(1)->getSelect());
    EXPECT_FALSE(mailbox->row(0)->getSelect());
    EXPECT_NE(mailbox->letterPage(), firstPage);
}

TEST_F(MailScreensTest, InAWideWindowTheRowsFitTheirList) {
    // A 1280 x 720 window draws the panels at 1.125: the rows lie in the panel and take its scale, not once more.
    LayerManager::Instance()->closeAllPanel();
    uiEnvironment().uiScale = 1.125f;
    nav::openMail(1);
    driver.step(2);
    // Put back before the first assertion: a failed ASSERT leaves the test at once, and the scale
    // is shared with the tests that follow.
    uiEnvironment().uiScale = 1.0f;
    auto* mailbox = panel();
    ASSERT_NE(mailbox, nullptr);
    ASSERT_GT(mailbox->list()->size(), 0);
    const auto list = mailbox->list()->getGlobalBoundingBox();
    const auto row = mailbox->row(0)->getGlobalBoundingBox();
    // Scaled twice, the row would be an eighth wider than its list, far outside the half unit
    // allowed here.
    EXPECT_NEAR(row.size.width, list.size.width, 0.5f);
}

TEST_F(MailScreensTest, OnekeyTakesTheOpenLettersWithContentEveryThirdOfASecond) {
    // Letter 11 has content and is open; 12 is read and empty. A taken letter with goods is not collected.
    auto taken11 = mail_sample::sampleLetters()[0];
    taken11.m_letter_id = 16;
    taken11.m_state = 3;
    cache()._system.letters[16] = taken11;
    auto bound = mail_sample::letter(17, 2, "Bound silver", "", 1773500000);
    // Bound silver without any goods must be enough to count as content.
    bound.m_attach_91000001_bound = 3;
    cache()._system.letters[17] = bound;
    const auto takes = mail::collectOnekey(1);
    EXPECT_EQ(takes.ids, (std::vector<std::int32_t>{11, 17}));
    // Keys run parallel to the ids. The sample key is id * 10 + 7, so 11 gives 117 and 17 gives
    // 177.
    EXPECT_EQ(takes.keys, (std::vector<std::int32_t>{117, 177}));

    panel()->onButtonClickOnekey();
    ASSERT_NE(result(), nullptr);
    // Opening the panel sends nothing; the first request waits a full interval like the later
    // ones.
    EXPECT_TRUE(services.takes.empty());
    driver.step(8);  // a third of a second
    ASSERT_EQ(services.takes.size(), 1u);
    EXPECT_EQ(services.takes[0].m_letter_id, 11);
    driver.step(8);
    ASSERT_EQ(services.takes.size(), 2u);
    EXPECT_EQ(services.takes[1].m_letter_id, 17);
    EXPECT_EQ(services.takes[1].m_take_key, 177);
    // The run ends with the last request sent, not with the last reply: none has been delivered
    // yet.
    EXPECT_FALSE(result()->running());
    // Room for three more intervals, which would reveal a repeated request.
    driver.step(24);
    EXPECT_EQ(services.takes.size(), 2u);

    // The bound silver comes back as one bound cell.
    deliver(taken(17));
    // Letter 11 has had no reply, so only the gain of letter 17 may be listed.
    ASSERT_EQ(result()->cells()->size(), 1);
    const auto gains = mail::letterGains(bound);
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].m_type_id, mail::kItemSilver);
    EXPECT_TRUE(gains[0].m_bind);
}

TEST_F(MailScreensTest, EachTakeReplyIsBookedOnceAndShownOnlyOnItsOwnLetter) {
    auto* mailbox = panel();
    // Letter 12 is selected at first because it has the highest id, so letter 11 in row 1 has to
    // be chosen.
    mailbox->onListItemSelected(mailbox->row(1), 1);  // letter 11, with content
    auto* page = dynamic_cast<mail::XSystemPage*>(mailbox->letterPage());
    ASSERT_NE(page, nullptr);
    auto other = mail_sample::letter(18, 2, "Second", "", 1773500000);
    other.m_attach_91000002 = 5;
    cache()._system.letters[18] = other;
    cache()._system.fresh.push_back(other);
    // Set by hand so that each booking shows: 3 falls to 2 with letter 18 and to 1 with letter 11.
    // If an open screen booked the reply as well, the count would drop further.
    cache()._system.count = 3;
    cache()._system.flag = true;

    // A reply for another letter leaves the open page and the selected row alone, and is booked once.
    mailbox->onButtonClickOnekey();
    deliver(taken(18));
    EXPECT_FALSE(page->takenShown());
    EXPECT_EQ(mailbox->selectedRow()->letter().m_state, 1);
    EXPECT_EQ(cache()._system.count, 2);
    EXPECT_EQ(cache()._system.letters[18].m_state, 3);

    deliver(taken(11));
    EXPECT_TRUE(page->takenShown());
    EXPECT_EQ(mailbox->selectedRow()->letter().m_state, 3);
    EXPECT_EQ(mailbox->selectedRow()->markers(), 0);
    EXPECT_EQ(cache()._system.count, 1);

    // A late reply, after the result panel closed, is booked as well.
    result()->close();
    auto late = mail_sample::letter(19, 3, "Late", "", 1773500000);
    late.m_attach_91000001 = 9;
    cache()._fight.letters[19] = late;
    // Letter 19 is the sole fresh letter of its page, so booking it must both empty the list and
    // lower the flag.
    cache()._fight.fresh = {late};
    cache()._fight.flag = true;
    // With every panel gone, only the cache itself is left to book the reply. The mailbox and page
    // pointers above must not be used from here on.
    LayerManager::Instance()->closeAllPanel();
    deliver(taken(19));
    EXPECT_EQ(cache()._fight.letters[19].m_state, 3);
    EXPECT_FALSE(cache()._fight.flag);
    EXPECT_TRUE(cache()._fight.fresh.empty());
}

TEST_F(MailScreensTest, OnekeyRefusesALowVipAndAnEmptyPage) {
    const int vip = data::XGameConfigXml::Instance()->mailOnekeyVip;
    // With a requirement of 0 no level is too low, so the refusal can only be tested above that.
    if (vip > 0) {
        XRoleCache::Instance()->_vip.m_vip_level = vip - 1;
        panel()->onButtonClickOnekey();
        EXPECT_EQ(services.toasts.back(), "11002210");
        // Exactly the required level is enough: the second click gets past this check and meets
        // the empty page.
        XRoleCache::Instance()->_vip.m_vip_level = vip;
    }
    cache()._system.letters.clear();
    // Choosing the page again makes the mailbox take in the emptied cache.
    panel()->setChild(1);
    panel()->onButtonClickOnekey();
    EXPECT_EQ(services.toasts.back(), "11002211");
    EXPECT_EQ(result(), nullptr);
}

TEST_F(MailScreensTest, AFailedRefusalLeavesTheRequestOpenAndToastsItsReason) {
    auto* mailbox = panel();
    mailbox->setChild(2);
    // Rows go by id downwards, so the gift, letter 15, is row 0 and the request is row 1.
    mailbox->onListItemSelected(mailbox->row(1), 1);  // letter 14, the request
    auto* page = dynamic_cast<mail::XSocialPage*>(mailbox->letterPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->answerable());
    proto::m_friend_refuse_toc failed;
    failed.m_succ = false;
    failed.m_reason = "That request was answered already.";
    failed.m_letter_id = 14;
    deliver(failed);
    EXPECT_EQ(services.toasts.back(), "That request was answered already.");
    EXPECT_TRUE(page->answerable());
    EXPECT_EQ(cache()._social.letters[14].m_state, 1);

    // The reason text stays in the message, so m_succ alone must decide the outcome.
    failed.m_succ = true;
    deliver(failed);
    EXPECT_FALSE(page->answerable());
    EXPECT_TRUE(page->doneShown());
    EXPECT_EQ(cache()._social.letters[14].m_state, 3);
}

}  // namespace
