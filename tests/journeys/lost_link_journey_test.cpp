// The link lost while something is open over the game: whatever shows, the lost link's box comes to the front and
// its OK leads to the login scene, from where the player comes back into play. A link ended by the account's login
// elsewhere shows why instead.

#include <gtest/gtest.h>

#include "app/shell/game.h"
#include "journeys/new_role.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"
#include "ui/layer_manager.h"
#include "ui/tips.h"

namespace mirewood_test {
namespace {

constexpr const char* kOk = "data/commonui/askok1.png";
constexpr const char* kLost = "The link to the server was lost.";

/// The server's game side drops every link and listens again at once.
void cutTheLink(JourneyFixture& journey) {
    auto& game = journey.server().game();
    const auto port = game.port();
    game.stop();
    ASSERT_EQ(game.start({.port = port}), port);
}

bool lostLinksBoxShows(Driver& driver) {
    return driver.waitFor([&] { return driver.findText(kLost) != nullptr; }, 240, "the lost link's box");
}

TEST(LostLink, AQuestionOpenWhenTheLinkIsLostGivesWayToTheLostLinksBox) {
    JourneyFixture journey;
    Driver& driver = journey.driver();
    ASSERT_TRUE(enterWithNewRole(journey));
    closeTheGiversDialog(driver);
    driver.step(24);
    bool answered = false;
    messageBox(
        "Leave the team?", [&] { answered = true; }, [&] { answered = true; });
    driver.step(2);
    ASSERT_NO_FATAL_FAILURE(cutTheLink(journey));
    ASSERT_TRUE(lostLinksBoxShows(driver));
    ASSERT_TRUE(driver.tapPicture(kOk));
    EXPECT_TRUE(journey.waitForScene(XGameScene_Login, 48)) << "the OK of the lost link leads to login";
    EXPECT_FALSE(answered) << "the question of a game that is gone is closed unanswered";
}

TEST(LostLink, TheBoxOutlastsTheOpeningStorysEndIntoTheGameAndLeadsToLogin) {
    JourneyFixture journey;
    Driver& driver = journey.driver();
    ASSERT_TRUE(journey.launchToLogin());
    ASSERT_TRUE(driver.tapPicture("register1.png"));
    ASSERT_TRUE(driver.tapPicture("fastenter1.png"));
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr; },
                               kReplyFrames, "the saved account"));
    ASSERT_TRUE(driver.tapPicture(kOk));
    ASSERT_TRUE(driver.waitFor([&] { return driver.findPicture("regenter1.png") != nullptr; }, kReplyFrames,
                               "the server panel"));
    ASSERT_NO_FATAL_FAILURE(createRole(journey));
    ASSERT_NO_FATAL_FAILURE(cutTheLink(journey));
    ASSERT_TRUE(lostLinksBoxShows(driver));
    // The story ends by itself a moment later and enters the game scene, which closes the story's panels.
    ASSERT_TRUE(journey.waitForScene(XGameScene_Game, 24 * 10));
    driver.step(2);
    ASSERT_NE(driver.findText(kLost), nullptr) << "the lost link's box went with the story";
    ASSERT_TRUE(driver.tapPicture(kOk));
    EXPECT_TRUE(journey.waitForScene(XGameScene_Login, 48));
}

TEST(LostLink, TheAccountsLoginElsewhereEndsTheGameWithItsReasonAndTheOkLeadsToLogin) {
    JourneyFixture journey;
    Driver& driver = journey.driver();
    ASSERT_TRUE(enterWithNewRole(journey));
    closeTheGiversDialog(driver);
    driver.step(24);
    auto& world = journey.server().world();
    const auto role = world.role(1);
    ASSERT_TRUE(role) << "the game's role";
    // The same account logs in on another device.
    testing_server::WireClient elsewhere(journey.server().game().port());
    proto::m_auth_key_tos auth;
    auth.m_account = role->account;
    auth.m_key = server::loginKeys(world).issueLineKey(role->account, world.now());
    nudol::ByteArray out;
    proto::encodeBody(auth, out);
    elsewhere.sendBody(out.toString());
    ASSERT_FALSE(elsewhere.bodyNamed(proto::m_auth_key_toc::kName).empty());
    ASSERT_TRUE(driver.waitFor([&] { return driver.findText(server::kLinkReplaced) != nullptr; }, 240,
                               "the reason the game ended"));
    // The link closes behind the box, which stays the one shown.
    ASSERT_TRUE(journey.server().game().waitForSessions(1));
    driver.step(24);
    EXPECT_NE(driver.findText(server::kLinkReplaced), nullptr);
    EXPECT_EQ(driver.findText(kLost), nullptr);
    ASSERT_TRUE(driver.tapPicture(kOk));
    EXPECT_TRUE(journey.waitForScene(XGameScene_Login, 48));
}

}  // namespace
}  // namespace mirewood_test
