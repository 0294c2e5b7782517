// A teammate keeps a stall on the market stones of the capital; the player taps her to look at the stall and then
// starts auto-battle from the HUD's sword button. She stays selected and is never struck, and no refused attack
// comes back from the server.

#include <gtest/gtest.h>

#include "hud/frame/main_ui.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_request_tos.h"
#include "ui/layer_manager.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kCountry = 1;

TEST(StallNeighbourJourney, AutoBattleLeavesATeammateAtHerStallAlone) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) { role.numbers["country"] = kCountry; }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    MyCharacter* own = ObjectManager::Instance()->getMyCharacter();
    ASSERT_NE(own, nullptr);
    const XPoint2D home = own->tile();

    // She stands three tiles off and opens her stall.
    OtherPlayer mei(journey.server(),
                    OtherRole{.account = "mei", .name = "Meiling", .prepare = [home](server::Role& role) {
                                  role.numbers["country"] = kCountry;
                                  role.numbers["tx"] = home.x + 3;
                                  role.numbers["ty"] = home.y;
                              }});
    proto::m_role_stall_request_tos open;
    open.m_name = "Silks";
    mei.send(open);
    mei.next<proto::m_role_stall_request_toc>();
    XGSprite* stall = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            stall = ObjectManager::Instance()->getXSprite(mei.roleId, XSU_Character);
            return stall != nullptr && (stall->status() == kStatusStalling || stall->status() == kStatusStallSitting);
        },
        kReplyFrames, "her stall on the map"));

    // The tap selects her; auto-battle starts.
    ASSERT_NE(stall->bodyNode(), nullptr);
    driver.tap(*stall->bodyNode());
    driver.step(2);
    ASSERT_EQ(MyCharacter::target(), stall);
    LayerManager::Instance()->closeAllPanel();  // her stall's page, looked at and closed
    driver.step(1);
    ASSERT_NE(XMainUI::instance, nullptr);
    driver.tap(*XMainUI::instance->_buttonHook);
    ASSERT_TRUE(own->hook());

    // Five seconds of auto-battle: she stays selected, nothing is thrown at her.
    driver.step(24 * 5);
    EXPECT_TRUE(own->hook());
    EXPECT_EQ(MyCharacter::target(), stall);
    EXPECT_EQ(own->lastAttack, 0);
}

}  // namespace
}  // namespace mirewood_test
