// Binding a phone and inviting friends against the local server: the phone page asks the invitation service on the
// web port whether a number is bound; the player asks for a code, reads it in the SMS that the desktop's outbox
// shows, binds the number, opens the address book, invites two contacts by SMS and claims the binding reward.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/shell/logo/logo_scenes.h"
#include "data/game_config.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/items/bag_cache.h"
#include "features/social/phone/friend_invited.h"
#include "features/social/phone/friend_push.h"
#include "features/social/phone/friend_rewards.h"
#include "features/social/phone/phone_host.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "server/handlers/phone_store.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/subscription.h"
#include "ui/text_node.h"

namespace mirewood_test {
namespace {

constexpr const char* kNumber = "13712345678";

phone::XFriendPush* phonePage() {
    auto* hub =
        dynamic_cast<activities::XActivity*>(LayerManager::Instance()->getDialogByTag(activities::XActivity::kTag));
    return hub ? dynamic_cast<phone::XFriendPush*>(hub->page()) : nullptr;
}

phone::XFriendInvited* invitePage() {
    return phonePage() ? dynamic_cast<phone::XFriendInvited*>(phonePage()->page()) : nullptr;
}

std::string outbox(JourneyFixture& journey) {
    std::ifstream in(journey.desktop().outboxPath());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The four digits of the last code SMS in the outbox.
std::string codeIn(const std::string& text) {
    const std::string word = "code is ";
    const auto at = text.rfind(word);
    return at == std::string::npos ? std::string() : text.substr(at + word.size(), 4);
}

TEST(PhoneJourney, APhoneIsBoundWithTheSmsCodeContactsAreInvitedAndTheRewardClaimed) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    data::XGameConfigXml::Instance()->friendinvite.url =
        "http://127.0.0.1:" + std::to_string(journey.server().web().port()) + "/invite";
    server::phone_service::setSmsOutbox(journey.desktop().outboxPath().string());
    XPreLogo::_friendInvited = true;

    nav::openActivity(activities::kActivityFriendInvite);
    ASSERT_NE(invitePage(), nullptr);
    // No number is bound yet: the service says so and the binding panel shows.
    ASSERT_TRUE(driver.waitFor([] { return invitePage()->bindPanel()->isVisible(); }, kReplyFrames, "the binding"));

    invitePage()->numberBox()->setText(kNumber);
    driver.tap(*invitePage()->getKeyButton());
    EXPECT_FALSE(invitePage()->getKeyButton()->isEnabled());
    EXPECT_FALSE(invitePage()->countdownLabel()->getString().empty());
    std::string code;
    ASSERT_TRUE(driver.waitFor([&] { return !(code = codeIn(outbox(journey))).empty(); }, kReplyFrames, "the SMS"));
    EXPECT_NE(outbox(journey).find(kNumber), std::string::npos);

    invitePage()->codeBox()->setText(code);
    invitePage()->onButtonBind();
    ASSERT_TRUE(driver.waitFor([] { return invitePage()->bookPanel()->isVisible(); }, kReplyFrames, "the binding"));
    EXPECT_EQ(phone::phoneState()._localPhoneNum, kNumber);

    // Each answer about the phone's state rebuilds the reward rows, also an answer to another page's question.
    int answers = 0;
    XSubscriptions counted;
    counted.on<proto::m_phone_info_toc>([&answers](const proto::m_phone_info_toc&) { ++answers; });

    // The address book of the desktop; two contacts invited by SMS.
    invitePage()->resetAddressBook();
    ASSERT_TRUE(invitePage()->contactPanel()->isVisible());
    ASSERT_GE(invitePage()->contacts()->size(), 2);
    const std::string first = invitePage()->row(0)->number();
    const std::string second = invitePage()->row(1)->number();
    invitePage()->onContactSelected(invitePage()->row(0));
    invitePage()->onContactSelected(invitePage()->row(1));
    EXPECT_EQ(invitePage()->selectedLabel()->getString(), "2/5");
    invitePage()->onButtonInvite();
    EXPECT_EQ(invitePage()->row(0)->state(), 1);
    EXPECT_EQ(invitePage()->row(1)->state(), 1);
    EXPECT_EQ(invitePage()->selectedLabel()->getString(), "0/5");
    const auto sent = outbox(journey);
    EXPECT_NE(sent.find("sms\t" + first), std::string::npos);
    EXPECT_NE(sent.find("sms\t" + second), std::string::npos);

    // The binding reward of level 1 is claimable now; claiming it fills the bag once and the row turns claimed.
    const auto* bag = items::XBagCache::Instance();
    const int before = bag->GetBagGoodNumByTypeId(20010002);
    phonePage()->setChild(phone::kPageBind);
    auto* rewards = dynamic_cast<phone::XFriendBindReward*>(phonePage()->page());
    ASSERT_NE(rewards, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return rewards->row(0) && rewards->row(0)->state() == phone::kRewardClaimable; },
                               kReplyFrames, "a claimable reward"));
    // The rows that the address book's answer built go at the page's own answer, which may come frames later: a tap
    // waits for the rows that stay.
    ASSERT_TRUE(
        driver.waitFor([&] { return answers >= 2; }, kReplyFrames, "the answers to the address book and the page"));
    EXPECT_EQ(rewards->row(0)->id(), 101);
    driver.tap(*rewards->row(0)->claimButton());
    ASSERT_TRUE(driver.waitFor([&] { return bag->GetBagGoodNumByTypeId(20010002) == before + 5; }, kReplyFrames,
                               "the reward in the bag"));
    ASSERT_TRUE(driver.waitFor(
        [&] {
            for (int i = 0; i < rewards->list()->size(); ++i) {
                if (rewards->row(i)->id() == 101) return rewards->row(i)->state() == phone::kRewardClaimed;
            }
            return false;
        },
        kReplyFrames, "the reward claimed"));
    server::phone_service::setSmsOutbox({});
}

}  // namespace
}  // namespace mirewood_test
