// The guide's overlay: where a step's rectangle lies, when the shortcut step is skipped, and under the driver the
// taps it lets through, holds back and counts, the follow-up link, and the steps that show nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/game.h"
#include "data/tutorial_tables.h"
#include "features/missions/mission_cache.h"
#include "game/navigation.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/tutorial/guide_panels.h"
#include "hud/tutorial/lock_layer.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "support/common/temp_folder.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/layer_manager.h"
#include "world/tutorial/tutorial.h"

namespace {

// The remaining fields keep the defaults of XTutorialData; the rectangle is x, y, width and height
// in the units of the 960 by 640 design.
data::XTutorialData step(int id, std::array<int, 4> rect, int inwindow = 0) {
    data::XTutorialData data;
    data.id = id;
    data.clickrect = rect;
    data.inwindow = inwindow;
    return data;
}

// Position and size scale differently. For steps outside the window, x follows the window's width
// over 960 while width and height follow the scale: at 1920 by 1080, x 40 becomes 80 but width 120
// becomes 202.5. Steps with inwindow set scale their position by the scale and then shift by half
// of what the window has beyond the design.
TEST(TutorialRules, RectanglesFollowTheirEdgesAndTheCentredWindow) {
    struct Case {
        const char* name;
        data::XTutorialData step;
        engine::Size window;
        float scale;
        bool mission;
        engine::Rect expected;
    };
    // Worked values: y 500 lies 140 below the design's top of 640, so at 1080 it becomes 1080 -
    // 236.25 = 843.75. On the right, x 900 lies 60 from the edge at 960, so at 1136 it becomes
    // 1076. In the 4:3 window the design fills 682.67 of 768, and half of the remaining 85.33
    // lifts y from 106.67 to 149.33. In the wide one, half of 1136 - 960 moves x from 100 to 188.
    const std::vector<Case> cases{
        {"low, screen-relative", step(3, {40, 100, 120, 60}), {1920, 1280}, 2, false, {80, 200, 240, 120}},
        {"high keeps its distance to the top",
         step(3, {40, 500, 120, 60}),
         {1920, 1080},
         1.6875f,
         false,
         {80, 1080 - 140 * 1.6875f, 120 * 1.6875f, 60 * 1.6875f}},
        {"right-anchored", step(301, {900, 40, 50, 50}), {1136, 640}, 1, false, {1136 - 60, 40, 50, 50}},
        {"a mission step stays window-relative",
         step(2, {480, 500, 100, 100}),
         {1920, 1080},
         1.6875f,
         true,
         {960, 843.75f, 168.75f, 168.75f}},
        {"4:3 in the window moves up by half the band",
         step(5, {100, 100, 50, 50}, 1),
         {1024, 768},
         1.0667f,
         false,
         {106.67f, 106.67f + (768 - 1024 * 640.0f / 960) / 2, 53.33f, 53.33f}},
        {"wide in the window moves right",
         step(5, {100, 100, 50, 50}, 1),
         {1136, 640},
         1,
         false,
         {100 + (1136 - 960) / 2.0f, 100, 50, 50}},
    };
    for (const auto& c : cases) {
        const engine::Rect r = tutorialRect(c.step, c.window, c.scale, c.mission);
        // The tolerance absorbs the rounding of the scale 1.0667 and of the expected values
        // written with two decimals.
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 0.05) << c.name;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 0.05) << c.name;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 0.05) << c.name;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 0.05) << c.name;
    }
}

// Counting entries other than zero is not enough to predict the answer: {7, 8} has two and the
// step still shows, while {0, 8, 9} skips it. The rule belongs to step 201 alone, as 202 with the
// same layout shows.
TEST(TutorialRules, TheShortcutStepIsSkippedOnlyWithTwoShortcutsHeld) {
    using Layout = std::optional<std::vector<int>>;
    EXPECT_FALSE(skipsShortcutStep(201, std::nullopt));  // not held yet
    EXPECT_FALSE(skipsShortcutStep(201, Layout{{7, 8}}));
    EXPECT_FALSE(skipsShortcutStep(201, Layout{{0, 8, 0}}));
    EXPECT_TRUE(skipsShortcutStep(201, Layout{{0, 8, 9}}));
    EXPECT_FALSE(skipsShortcutStep(202, Layout{{0, 8, 9}}));
}

// Both limits are inclusive, and the distance is taken per axis: 20 to the right and 20 down still
// counts, although the straight line is about 28. The times are milliseconds and the delay is
// seconds, so 1000 - 500 just meets 0.5 and 999 - 500 misses it by one.
TEST(TutorialRules, AStepEndsOnATapThatStaysWithinTwentyAfterTheDelay) {
    EXPECT_TRUE(completesStep({100, 100}, {120, 80}, 1000, 500, 0.5f));
    EXPECT_FALSE(completesStep({100, 100}, {121, 100}, 1000, 500, 0.5f));
    EXPECT_FALSE(completesStep({100, 100}, {100, 79}, 1000, 500, 0.5f));
    EXPECT_FALSE(completesStep({100, 100}, {100, 100}, 999, 500, 0.5f));
}

// Steps of the test: 10 locks with a follow-up link to 11; 11 lets taps outside through; 12 is for a mission the
// role is not on, and so is 13.
constexpr const char* kSteps = R"(<?xml version="1.0" encoding="UTF-8"?>
<root>
    <step id="10" missionid="0" equipid="0" dir="0" lockscreen="1" inwindow="1" clickrect="400,300,100,100" delay="0.5" soundeffect="" text="Tap here." event="event:tutorial,11"/>
    <step id="11" missionid="0" equipid="0" dir="1" lockscreen="0" inwindow="1" clickrect="400,300,100,100" delay="0.5" soundeffect="" text="" event=""/>
    <step id="12" missionid="99999" equipid="0" dir="0" lockscreen="1" inwindow="1" clickrect="0,0,100,100" delay="0.2" soundeffect="" text="Never." event=""/>
    <step id="13" missionid="-7" equipid="10010001" dir="0" lockscreen="1" inwindow="1" clickrect="0,0,100,100" delay="0.2" soundeffect="" text="Never." event=""/>
</root>
)";

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the table has to be written and its folder put in front before
        // loadXml looks the file up, and the steps have to be loaded before the scene with the
        // overlay runs.
        tables.write("xmllib/tutorial.xml", kSteps);
        engine::FileUtils::Instance()->addSearchPath(tables.searchPath(), true);
        data::XTutorialXml::Instance()->loadXml();
        driver.run(XMainUI::scene());
        ASSERT_NE(XLockLayer::instance, nullptr);
        // Two buttons of the game under the overlay: one inside the steps' rectangle, one outside it.
        inside = addButton({450, 350});
        outside = addButton({150, 150});
    }

    // Places a button of 60 by 60 in the running scene and has it record itself in clicks, so the
    // tests can tell which taps got past the overlay.
    XButton* addButton(engine::Vec2 centre) {
        auto* button = XButton::create();
        button->setup(engine::Rect{0, 0, 60, 60}, "data/mainui/tutomask.png", "data/mainui/tutomask.png", "");
        // The position is the button's lower left corner, so half its size is taken off to centre
        // it on the given point.
        button->setPosition({centre.x - 30, centre.y - 30});
        // Without a minimum time between clicks, a second tap that goes missing was held back by
        // the overlay and not by the button.
        button->_clickInterval = 0;
        // The callback holds a pointer to the fixture, so it may run only while the fixture's
        // members are alive.
        button->_callback = [this, button](engine::Node*) {
            clicks.push_back(button);
            return true;
        };
        driver.scene()->addChild(button, 1);
        return button;
    }
    XLockLayer& overlay() { return *XLockLayer::instance; }
    int clicksOf(XButton* button) const { return static_cast<int>(std::count(clicks.begin(), clicks.end(), button)); }

    // Declared before the driver and so destroyed after it, which keeps the folder object alive
    // for as long as the scene runs.
    mirewood_test::TempFolder tables{"tutorial"};
    mirewood_test::Driver driver;
    XButton* inside = nullptr;
    XButton* outside = nullptr;
    std::vector<XButton*> clicks;
};

TEST_F(OverlayTest, ALockedStepLetsOnlyItsRectangleThroughAndRunsItsLinkAfterTheDelay) {
    overlay().showTutorial(10);
    EXPECT_TRUE(overlay().isVisible());
    EXPECT_TRUE(overlay()._lock);
    EXPECT_NE(overlay().getChildByTag(XTutorialTipLayer::kTag), nullptr);
    // Lets the step's delay of half a second pass; a tap before that would not end the step.
    driver.step(24);

    driver.tap({150, 150});
    EXPECT_EQ(clicksOf(outside), 0);  // held back
    // The tap does two things: it clicks the button below and it completes the step. As this step
    // has a link, the overlay then blocks touches until the link has run.
    driver.tap({450, 350});
    EXPECT_EQ(clicksOf(inside), 1);  // reaches the game too
    EXPECT_FALSE(overlay()._touchAllowed);
    driver.tap({450, 350});  // blocked while the follow-up waits
    EXPECT_EQ(clicksOf(inside), 1);

    driver.step(13);  // after the delay the link shows step 11
    EXPECT_TRUE(overlay().isVisible());
    EXPECT_FALSE(overlay()._lock);
    // Step 11 has no link of its own, so the stored one must be gone; a leftover would run again
    // when step 11 ends.
    EXPECT_TRUE(overlay()._event.empty());
    // The new step is shown before touches are let through again, so a few more frames are needed
    // before the next tap.
    driver.step(3);
    EXPECT_TRUE(overlay()._touchAllowed);

    driver.tap({150, 150});  // step 11 does not lock
    EXPECT_EQ(clicksOf(outside), 1);
}

TEST_F(OverlayTest, ADriftingTapOrASecondTapTooSoonDoesNotEndTheStep) {
    overlay().showTutorial(11);
    driver.step(24);
    // The finger ends 21 to the right of where it went down, one more than the 20 a tap may drift.
    driver.drag({450, 350}, {471, 350}, 4);
    EXPECT_TRUE(overlay().isVisible());

    driver.step(24);
    driver.tap({450, 350});
    EXPECT_FALSE(overlay().isVisible());  // no link: done at once
    // Showing the step again does not restart the guard against quick taps: the tap that ended the
    // step a moment ago still counts, so a double tap cannot close two steps in a row.
    overlay().showTutorial(11);
    driver.tap({450, 350});  // within the delay of the last one
    EXPECT_TRUE(overlay().isVisible());
}

TEST_F(OverlayTest, AStepWithNothingToShowLeavesTheOverlayHidden) {
    XMissionCache::Instance();
    // Four ways to have nothing to show: a negative id, a mission the role is not on, that same
    // condition together with an item id, and an id absent from the table.
    for (int id : {-1, 12, 13, 404}) {
        overlay().showTutorial(id);
        EXPECT_FALSE(overlay().isVisible()) << id;
        // Being invisible is not enough, since a hidden overlay could still swallow touches; the
        // tap has to arrive at the button.
        driver.tap({150, 150});
        EXPECT_EQ(clicksOf(outside), 1) << id;  // nothing blocks the game
        // Emptied for each id, so that the expected count stays at 1.
        clicks.clear();
    }
    // Step 10 is a step that locks the screen, so clearing has to remove its tip and hide the
    // overlay without the tap it was waiting for.
    overlay().showTutorial(10);
    overlay().clearTips();
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_EQ(overlay().getChildrenCount(), 0u);
}

TEST_F(OverlayTest, TheWelcomeMovesTheGuideOnFromItsState) {
    // The guide is a singleton and may hold another state from an earlier test, so the starting
    // state is set explicitly. Tapping the picture has to both move it to 3 and close the dialog.
    Tutorial::Instance()->changeState(1);
    nav::showWelcome();
    driver.step();
    auto* welcome = LayerManager::Instance()->getDialogByTag(XWelcome::kTag);
    ASSERT_NE(welcome, nullptr);
    driver.tapPicture("data/mainui/welcome1.png");
    EXPECT_TRUE(Tutorial::Instance()->isState(3));
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XWelcome::kTag), nullptr);
}

TEST_F(OverlayTest, ANewItemsLongNameKeepsWithinItsCard) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The sheets for the item frames, one for each quality from 1 to 6, are loaded up front so
    // that the card finds its pictures by name.
    frames->addSpriteFramesWithFile("plist/uiframe/item_0.plist");
    for (int quality = 1; quality <= 6; ++quality) {
        frames->addSpriteFramesWithFile("plist/uiframe/itemq" + std::to_string(quality) + ".plist");
    }
    XNewHandPutonLayer* prompt = nullptr;
    // The screen is created inside the callback and handed out through the captured pointer, which
    // the test checks before using it.
    driver.show([&](engine::Scene&) {
        prompt = createScreen<XNewHandPutonLayer>();
        prompt->show();
    });
    driver.step();
    ASSERT_NE(prompt, nullptr);
    // One prompt is reused for names of growing length, so a label fitted to one name also has to
    // adapt to the next.
    for (const std::string name : {"Iron Sword", "Plain Iron Staff", "Legendary Patched Vest"}) {
        SCOPED_TRACE(name);
        proto::p_goods goods;
        goods.m_type = 1;
        goods.m_name = name;
        prompt->SetGoods(goods);
        driver.step();
        const auto* label = driver.findText(name);
        ASSERT_NE(label, nullptr);
        // Label and card have different parents and may be scaled, so their rectangles can be
        // compared only after both are brought into world coordinates.
        const auto box = [](const engine::Node& node) {
            return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
        };
        // Clear of the card's frame, some 8 points wide.
        EXPECT_LE(box(*label).getMaxX(), box(*prompt).getMaxX() - 8);
    }
}

}  // namespace
