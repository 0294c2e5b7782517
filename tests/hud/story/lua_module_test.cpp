// The game's script module as the scripts see it, and the HUD script over it: which buttons show on which map
// kinds, run again and again, with or without a HUD.

#include <string>

#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "story_fixture.h"
#include "ui/button.h"

namespace {

using story_testing::StoryTest;

TEST_F(StoryTest, InstancesAreNilWithoutTheGameScene) {
    EXPECT_TRUE(lua("hudSeen = XMainUI:Instance() == nil and XStoryLayer:Instance() == nil"));
    EXPECT_EQ(global("hudSeen"), "true");
    EXPECT_TRUE(engine::LuaEngine::Instance()->executeScriptFile("script/mainui/mainui.lua"));  // nothing to show
}

TEST_F(StoryTest, WrongArgumentsAndANullSelfAreLuaErrors) {
    enterGame();
    auto* engine = engine::LuaEngine::Instance();
    struct Case {
        const char* code;
        const char* error;
    };
    for (const Case& c : {
             Case{"XMainUI:Instance()._buttonExit:setVisible()", "error in function 'setVisible'."},
             Case{"XMainUI:Instance():setStoryMode('yes')", "error in function 'setStoryMode'."},
             Case{"XWorld:Instance():tile2map(1)", "error in function 'tile2map'."},
             Case{"XWorld.cameraMoveBy(nil, 1, 2, 0.5)", "invalid 'self' in function 'cameraMoveBy'"},
             Case{"XMainUI:Instance()._buttonExit = 5", "invalid type in variable assignment."},
         }) {
        EXPECT_FALSE(engine->executeString(c.code)) << c.code;
        EXPECT_NE(engine->lastError().find(c.error), std::string::npos) << c.code << ": " << engine->lastError();
    }
}

TEST_F(StoryTest, RecordsAreTheCachesOwnAndValuesCrossAsNumbersAndStrings) {
    enterGame();
    XGame::Instance()->_category = 2;
    ASSERT_TRUE(
        lua("XRoleCache:Instance()._role.m_attr.m_level = 42\n"
            "roleName = XRoleCache:Instance()._role.m_attr.m_role_name\n"
            "category = XGame:Instance()._category\n"
            "XGame:Instance()._category = 3\n"
            "frame = XGame:Instance():getFrameSize()\n"
            "local p = XWorld:Instance():tile2map(4, 6)\n"
            "point = p.x .. ',' .. p.y\n"
            "kinds = XM_JHLL + XM_PEACE + A_DEAD + XSU_SelfPet"));
    EXPECT_EQ(XRoleCache::Instance()->_role.m_attr.m_level, 42);
    EXPECT_EQ(global("roleName"), "Lan");
    EXPECT_EQ(global("category"), "2");
    EXPECT_EQ(XGame::Instance()->_category, 3);
    EXPECT_EQ(global("frame"), XGame::Instance()->getFrameSize());
    const XPoint2D point = XWorld::Instance()->tile2map(4, 6);
    EXPECT_EQ(global("point"), std::to_string(point.x) + "," + std::to_string(point.y));
    EXPECT_EQ(global("kinds"), std::to_string(1 + 12 + 9 + 101));
}

TEST_F(StoryTest, TheHudScriptShowsTheExitButtonOnDungeonMapsAndTheRoleButtonElsewhere) {
    enterGame();
    auto& hud = *XMainUI::instance;
    for (int kind = XM_UNDEFINE; kind <= XM_PEACE; ++kind) {
        const bool dungeon = (kind >= 1 && kind <= 7) || kind == 9;
        XWorld::Instance()->_mapType = kind;
        for (int run = 0; run < 2; ++run) {  // the same again on a second run
            hud._buttonExit->setVisible(!dungeon);
            hud._roleHeadLayer->setVisible(false);
            ASSERT_TRUE(engine::LuaEngine::Instance()->executeScriptFile("script/mainui/mainui.lua"));
            EXPECT_EQ(hud._buttonExit->isVisible(), dungeon) << kind;
            EXPECT_EQ(hud._buttonRoleHide->isVisible(), !dungeon) << kind;
            EXPECT_EQ(hud._buttonDropDown->isVisible(), kind == XM_DG) << kind;
            EXPECT_TRUE(hud._roleHeadLayer->isVisible()) << kind;
            EXPECT_TRUE(hud._buttonVoice->isVisible()) << kind;
        }
    }
}

TEST_F(StoryTest, AVideoWithoutAVideoViewEndsAtOnce) {
    ASSERT_TRUE(
        lua("ended = 0\nXJni:playVideoInAssets('video/logo.mp4', function() ended = ended + 1 end, false, "
            "true, 50)"));
    EXPECT_EQ(global("ended"), "1");
}

}  // namespace
