// The phone pages: the service forms keep their keys and order with every value percent-encoded; contacts' numbers
// lose "+", " " and "-"; reward rows go claimable, in progress, claimed; only the newest answer of the inviter page
// counts, and an older one leaves it counting; the countdown resumes on a new page; selecting stops at five.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/social_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/phone/friend_invited.h"
#include "features/social/phone/friend_rewards.h"
#include "features/social/phone/phone_host.h"
#include "platform/engine/http/http_client.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/text_node.h"

namespace {

using namespace phone;

// Feeds the phone pages with made-up role facts, a contact book and hand-built HTTP responses, so
// that no network or device is involved. The form, number and reply helpers are tested as plain
// functions, and the reward rows from the loaded tables plus a reply. The two pages are created
// without being shown, and their handlers are called directly. Pages share one phone state, which
// holds the request counter, the own number and the last invitation time. It outlives a page, so
// it is cleared before and after each fixture test.
class Phone : public PhoneHost {
public:
    PhoneFacts facts() const override { return {"42", "s1", "ann&role=7", "Moss Vale", "http://dl"}; }
    int contactsCount() const override { return static_cast<int>(book.size()); }
    std::string contactName(int i) const override { return "c" + std::to_string(i); }
    std::string contactNumber(int i) const override { return book[static_cast<std::size_t>(i)]; }
    void sendSMS(const std::vector<std::string>& numbers, const std::string&) override { sms = numbers; }
    // Six contacts, one more than may be selected. The first is written with a plus, a space and
    // hyphens to show the cleaning.
    std::vector<std::string> book{"+86 138-0013-8000", "13900139000", "13700137000",
                                  "13600136000",       "13500135000", "13400134000"};
    std::vector<std::string> sms;
};

// Text comes back as its id in digits, so a toast can be checked by its number without the text
// tables.
class Services : public features::GameServices {
public:
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    std::vector<std::string> toasts;
};

class PhonePagesTest : public ::testing::Test {
protected:
    PhonePagesTest() {
        setPhoneHost(&host);
        features::setGameServices(&services);
        clearPhoneState();
        // The reward rows are built from these tables, so they have to be loaded before a test
        // asks for rows.
        data::XFriendPushBindXml::Instance()->loadXml();
        data::XFriendPushInviteXml::Instance()->loadXml();
        data::XFriendPushReceiveXml::Instance()->loadXml();
    }
    ~PhonePagesTest() override {
        // The hooks point at members of this fixture, so they are removed before those members are
        // destroyed.
        setPhoneHost(nullptr);
        features::setGameServices(nullptr);
        clearPhoneState();
    }
    mirewood_test::Driver driver;
    Phone host;
    Services services;
};

TEST(PhoneForms, ValuesArePercentEncodedInTheirKeysAndOrder) {
    // The two empty facts do not appear in the form, while the last one goes out as "key". A space
    // becomes %20, not a plus, and "&" and "=" inside a value can no longer split the form.
    const PhoneFacts facts{"42", "s 1", "ann&role=7", "", "", "k&y"};
    EXPECT_EQ(serviceForm(facts, {{"phone_num", "+86 138"}, {"code", "12=3"}}),
              "role_id=42&server_id=s%201&account=ann%26role%3D7&key=k%26y&phone_num=%2B86%20138&code=12%3D3");
    EXPECT_EQ(serviceForm(facts, {{"phone_num_list", "1#2"}}),
              "role_id=42&server_id=s%201&account=ann%26role%3D7&key=k%26y&phone_num_list=1%232");
    EXPECT_EQ(cleanNumber("+86 138-0013-8000"), "8613800138000");
}

TEST(PhoneForms, OnlyAnObjectWithAStringSuccCounts) {
    EXPECT_FALSE(parseServiceReply(""));
    EXPECT_FALSE(parseServiceReply("[1]"));
    // A number under "succ" does not stand in for the string; the whole reply is rejected.
    EXPECT_FALSE(parseServiceReply(R"({"succ":1})"));
    const auto ok = parseServiceReply(R"({"succ":"ok","phone_num":"13800138000","reason":7})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->succ, "ok");
    EXPECT_EQ(ok->phoneNum, "13800138000");
    // A wrongly typed optional field is just left out, while the rest of the reply still counts.
    EXPECT_FALSE(ok->reason);
}

TEST_F(PhonePagesTest, ClaimableRewardsComeFirstThenInProgressThenClaimed) {
    proto::m_phone_info_toc reply;
    proto::p_task_info progress;
    progress.m_id = 202;
    progress.m_num = 3;
    reply.m_invite_progress = {progress};
    reply.m_claimed = {201};
    // By id the order would be 201, 202, 203. The state comes first, so the claimed 201 moves to
    // the end.
    const auto invite = rewardRows(RewardKind::Invite, reply, 10);
    ASSERT_EQ(invite.size(), 3u);
    EXPECT_EQ(invite[0].id, 202);
    EXPECT_EQ(invite[0].state, kRewardClaimable);
    // No progress entry: in progress with 0 reached.
    EXPECT_EQ(invite[1].id, 203);
    EXPECT_EQ(invite[1].state, kRewardInProgress);
    EXPECT_EQ(invite[1].reached, 0);
    EXPECT_EQ(invite[2].id, 201);
    EXPECT_EQ(invite[2].state, kRewardClaimed);
    // A level equal to the record's is claimable.
    const auto bind = rewardRows(RewardKind::Bind, {}, 20);
    EXPECT_EQ(bind[0].id, 101);
    EXPECT_EQ(bind[1].id, 102);
    EXPECT_EQ(bind[1].state, kRewardClaimable);
    // The third record asks for more than level 20, so it stays in progress.
    EXPECT_EQ(bind[2].state, kRewardInProgress);
}

TEST_F(PhonePagesTest, AnOlderAnswerIsDroppedAndTheNewestStillCounts) {
    engine::Ptr<XFriendReceiveReward> page(createScreen<XFriendReceiveReward>());
    ASSERT_NE(page, nullptr);
    // Stands for two requests already sent: the answer tagged "2" is the newest, the one tagged
    // "1" is outdated.
    phoneState()._tagCount = 2;
    engine::HttpResponse stale{.succeeded = true, .body = R"({"succ":"false","reason":"old"})", .tag = "1"};
    page->receiveRewardBackCall(&stale);
    EXPECT_TRUE(services.toasts.empty());
    // A dropped answer must not touch the counter, or the answer still under way would no longer
    // match it.
    EXPECT_EQ(phoneState()._tagCount, 2);
    engine::HttpResponse current{.succeeded = true, .body = R"({"succ":"false","reason":"new"})", .tag = "2"};
    page->receiveRewardBackCall(&current);
    ASSERT_EQ(services.toasts.size(), 1u);
    EXPECT_EQ(services.toasts[0], "new");
    // The same tag is accepted again, since handling an answer does not advance the counter. A
    // "succ" that is neither known word gives a fixed message of its own.
    engine::HttpResponse odd{.succeeded = true, .body = R"({"succ":"maybe"})", .tag = "2"};
    page->receiveRewardBackCall(&odd);
    EXPECT_EQ(services.toasts.back(), "bindPhone check error 'succ'");
}

TEST_F(PhonePagesTest, ContactsSelectUpToFiveAndAReopenedPageResumesTheCountdown) {
    // The state is set before the page is created, because the page decides from it whether to
    // show the contacts and whether the countdown is still running.
    phoneState()._localPhoneNum = "13800138000";
    phoneState()._lastInviteTime = data::tableContext().serverTime() - 10;
    engine::Ptr<XFriendInvited> page(createScreen<XFriendInvited>());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->getKeyButton()->isEnabled());
    EXPECT_NE(page->countdownLabel()->getString().find("3"), std::string::npos);
    ASSERT_TRUE(page->contactPanel()->isVisible());
    ASSERT_EQ(page->contacts()->size(), 6);
    EXPECT_EQ(page->row(0)->number(), "8613800138000");
    // Rows 0 to 4 fill the five places; row 5 is refused with the toast and leaves the count at
    // 5/5.
    for (int i = 0; i < 6; ++i) page->onContactSelected(page->row(i));
    EXPECT_EQ(services.toasts.back(), "11000392");
    EXPECT_EQ(page->selectedLabel()->getString(), "5/5");
    // Choosing a selected row again releases it, so 5 goes down to 4.
    page->onContactSelected(page->row(0));
    EXPECT_EQ(page->selectedLabel()->getString(), "4/5");
    page->onButtonInvite();
    // Rows 1 to 4 were still selected, which makes four numbers.
    EXPECT_EQ(host.sms.size(), 4u);
    EXPECT_EQ(page->row(1)->state(), 1);
    EXPECT_EQ(page->row(0)->state(), 0);
    // An invited row does not react any more; a joined contact shows joined even when never invited.
    page->onContactSelected(page->row(1));
    // Sending the invitation emptied the selection, and choosing the invited row adds nothing to
    // it.
    EXPECT_EQ(page->selectedLabel()->getString(), "0/5");
    proto::m_phone_info_toc info;
    proto::p_friend_info joined;
    // The number of row 5, which was refused as the sixth choice and so was not among the invited.
    joined.m_phone = "13400134000";
    info.m_invited = {joined};
    page->recv_phone_info(info);
    EXPECT_EQ(page->row(5)->state(), 2);
    EXPECT_EQ(page->joinedLabel()->getString(), "1");
    // Inviting with nothing selected still sends an empty invitation.
    page->onButtonInvite();
    EXPECT_TRUE(phoneState()._invitingPhoneNumbers.empty());
    // Log-out drops what the run kept.
    clearPhoneState();
    EXPECT_TRUE(phoneState()._invitingPhoneNumbersThisTime.empty());
    // The number was set at the start of the test, so it shows that the clearing reaches what was
    // stored before the page existed.
    EXPECT_TRUE(phoneState()._localPhoneNum.empty());
}

}  // namespace
