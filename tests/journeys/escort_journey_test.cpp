// The escort with the local server: a role of level 27 beside the arena master takes a cart, walks it through the
// capital to the steward while the cart follows, and collects the cart's silver.

#include <gtest/gtest.h>

#include "features/activities/escort/escort_panel.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "game/navigation.h"
#include "hud/panels/npc_dialog.h"
#include "journeys/new_role.h"
#include "ui/layer_manager.h"
#include "ui/tips.h"

namespace mirewood_test {
namespace {

constexpr int kWalkFrames = 24 * 120;

activities::XYaBiao* escortPanel() {
    return dynamic_cast<activities::XYaBiao*>(LayerManager::Instance()->getDialogByTag(activities::XYaBiao::kTag));
}

TEST(EscortJourney, ACartWalkedToTheStewardPaysItsSilver) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 27;
        role.numbers["country"] = 1;  // the carts are for the roles of the country
        role.numbers["map"] = 10201;
        role.numbers["tx"] = 27;
        role.numbers["ty"] = 36;
        role.numbers["silver"] = 100;
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(
        driver.waitFor([] { return items::XBagCache::Instance()->silver() == 100; }, kReplyFrames, "the silver"));

    nav::openEscortFromNpc(1000);
    XTipsLayer* ask = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            ask = dynamic_cast<XTipsLayer*>(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag));
            return ask != nullptr && escortPanel() != nullptr && escortPanel()->leftButton()->isEnabled();
        },
        kReplyFrames, "the escort panel and its question"));
    driver.tap(*ask->okButton());
    ASSERT_TRUE(driver.waitFor([] { return escortPanel()->held().m_is_yabiao || escortPanel()->held().m_today_num; },
                               kReplyFrames, "the cart taken"));
    const int reward = escortPanel()->reward();
    EXPECT_GT(reward, 0);

    // The right button walks to the steward; the cart follows and the escort ends beside him.
    driver.tap(*escortPanel()->rightButton());
    ASSERT_TRUE(driver.waitFor([] { return escortPanel() == nullptr || escortPanel()->held().m_is_finish; },
                               kWalkFrames, "the cart at the steward"));
    // The role talks to the steward when it reaches him, before or after its cart: his dialog is put away first.
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag) != nullptr; },
                               kWalkFrames, "the steward's dialog"));
    LayerManager::Instance()->closePanel(XNPCTaskLayer::kTag);
    if (escortPanel() == nullptr) nav::openEscort();
    // A panel opened again takes taps once the server's answer is in; its button takes one tap a second.
    ASSERT_TRUE(driver.waitFor(
        [] { return escortPanel() && escortPanel()->held().m_is_finish && escortPanel()->rightButton()->isEnabled(); },
        kReplyFrames, "the reward waiting"));
    EXPECT_FALSE(XRoleCache::Instance()->_role.m_base.m_is_yabiao);
    driver.step(24);
    driver.tap(*escortPanel()->rightButton());
    ASSERT_TRUE(driver.waitFor([&] { return items::XBagCache::Instance()->silver() == 100 + reward; }, kReplyFrames,
                               "the silver paid"));
    // The panel asks again (or, closed by the steward's dialog, asks when it opens again).
    if (escortPanel() == nullptr) nav::openEscort();
    ASSERT_TRUE(driver.waitFor(
        [] { return escortPanel() && !escortPanel()->held().m_is_finish && escortPanel()->held().m_today_num == 1; },
        kReplyFrames, "the next escort offered"));
}

}  // namespace
}  // namespace mirewood_test
