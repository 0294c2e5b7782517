// The game's script module as the scripts see it, and the HUD script over it: which buttons show on which map
// kinds, run again and again, with or without a HUD.

#include <gmock/gmock.h>

#include <string>

#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "story_fixture.h"
#include "ui/button.h"

namespace {

using story_testing::StoryTest;

TEST_F(StoryTest, InstancesAreNilWithoutTheGameScene) {
    // enterGame() is not called here, so both instances are nil and hudSeen becomes true.
    EXPECT_TRUE(lua("hudSeen = XMainUI:Instance() == nil and XStoryLayer:Instance() == nil"));
    EXPECT_EQ(global("hudSeen"), "true");
    EXPECT_TRUE(engine::LuaEngine::Instance()->executeScriptFile("script/mainui/mainui.lua"));  // nothing to show
}

// Each faulty call must fail as a Lua error with a message that names the cause, and must not
// reach the C++ object with a bad value.
TEST_F(StoryTest, WrongArgumentsAndANullSelfAreLuaErrors) {
    enterGame();
    auto* engine = engine::LuaEngine::Instance();
    struct Case {
        const char* code;
        const char* error;
    };
    // A path inside the game's folders plays, which shows that the refusals below come from the
    // path and not from the function.
    ASSERT_TRUE(lua("assert(XSoundManager:playEffect('audio/internal/gold.mp3', false) ~= nil)"));
    for (const Case& c : {
             // In turn: a missing argument, a string for a boolean, one coordinate of two, a nil
             // self passed through the dot call, and a number assigned to a button member. The
             // paths after them are absolute or climb out with "..", once from the middle of the
             // path.
             Case{"XMainUI:Instance()._buttonExit:setVisible()", "error in function 'setVisible'."},
             Case{"XMainUI:Instance():setStoryMode('yes')", "error in function 'setStoryMode'."},
             Case{"XWorld:Instance():tile2map(1)", "error in function 'tile2map'."},
             Case{"XWorld.cameraMoveBy(nil, 1, 2, 0.5)", "invalid 'self' in function 'cameraMoveBy'"},
             Case{"XMainUI:Instance()._buttonExit = 5", "invalid type in variable assignment."},
             // A file that a script names lies inside the game's folders.
             Case{"XSoundManager:playEffect('/etc/passwd', false)", "inside the game's folders"},
             Case{"XSoundManager:stopAllAddPlayEffect('sound/../../../etc/passwd', false)",
                  "inside the game's folders"},
             Case{"XJni:playVideoInAssets('../video/logo.mp4', function() end, false, true, 1)",
                  "inside the game's folders"},
         }) {
        EXPECT_FALSE(engine->executeString(c.code)) << c.code;
        // The expected text is only a part of the message, so it is searched for and not compared
        // whole.
        EXPECT_NE(engine->lastError().find(c.error), std::string::npos) << c.code << ": " << engine->lastError();
    }
}

// The snippets try several ways to the binding's internal tables: rawget, plain indexing on a
// class or an object, and the metatable. For a HUD object getmetatable gives the string
// 'protected', so no accessor table can be got from it.
TEST_F(StoryTest, NoCollectorOrAccessorIsWithinAScriptsReach) {
    enterGame();
    auto& hud = *XMainUI::instance;
    // Kept so that the checks below can tell whether any refused write changed the member.
    auto* voice = hud._buttonVoice;
    // The attacks as a pack wrote them: a collector called by hand frees a point twice; an accessor called on a
    // point writes a pointer past its 8 bytes, or reads one out of it.
    for (const char* attack : {
             "local pt = XWorld:Instance():tile2map(1, 1)\n"
             "rawget(XPoint2D, '.collector')(pt) rawget(XPoint2D, '.collector')(pt)",
             "local pt = XWorld:Instance():tile2map(1, 1) rawget(XMainUI, '.set')._buttonVoice(pt, nil)",
             "local pt = XWorld:Instance():tile2map(1, 1) return rawget(XMainUI, '.get')._roleHeadLayer(pt)",
             "local pt = XWorld:Instance():tile2map(1, 1) XPoint2D['.collector'](pt)",
             "local pt = XWorld:Instance():tile2map(1, 1) pt['.collector'](pt)",
             "local pt = XWorld:Instance():tile2map(1, 1) XMainUI['.set']._buttonVoice(pt, nil)",
             "local pt = XWorld:Instance():tile2map(1, 1) XMainUI:Instance()['.set']._buttonVoice(pt, nil)",
             "local pt = XWorld:Instance():tile2map(1, 1) getmetatable(XMainUI:Instance())['.get']._roleHeadLayer(pt)",
             "local pt = XWorld:Instance():tile2map(1, 1) getmetatable(pt).__gc(pt)",
             "local pt = XWorld:Instance():tile2map(1, 1) proto.p_role['.set'].m_level(pt, 1)",
             "XMainUI.__index(XWorld:Instance():tile2map(1, 1), '_roleHeadLayer')",
             "local pt = XWorld:Instance():tile2map(1, 1) XMainUI.setStoryMode(pt, true)",
             "local pt = XWorld:Instance():tile2map(1, 1) XMainUI:Instance().setVisible(pt, false)",
             "XMainUI.Instance = nil",
             "setmetatable(XMainUI, {})",
             "tolua.cast(XWorld:Instance():tile2map(1, 1), 'XMainUI'):setStoryMode(true)",
         }) {
        EXPECT_FALSE(lua(attack)) << attack;
        // A point left over from the snippet is garbage by now, so collecting here ties any damage
        // to the snippet that caused it. Lua runs the finalizer of a userdata in one cycle and
        // frees its memory in a later one, hence two calls. The assertion stops the test before
        // further snippets run on a broken state.
        ASSERT_TRUE(lua("collectgarbage() collectgarbage()")) << attack;
    }
    // A HUD member is set only to a live object of its kind: never nil, nor a layer that is no voice button.
    for (const char* attack : {
             "XMainUI:Instance()._buttonVoice = nil",
             "XMainUI:Instance()._buttonVoice = XMainUI:Instance()._roleHeadLayer",
             "XMainUI:Instance()._buttonVoice = XWorld:Instance():tile2map(1, 1)",
             "XMainUI:Instance()._roleHeadLayer = nil",
             "XMainUI:Instance()._buttonExit = XMainUI:Instance()",
             "XRoleCache:Instance()._role.m_attr = nil",
             "XRoleCache:Instance()._role.m_attr.m_pos = XWorld:Instance():tile2map(1, 1)",
         }) {
        // The refusal must come at the assignment itself. The last two entries apply the same rule
        // to nested records, not just to widgets.
        EXPECT_FALSE(lua(attack)) << attack;
    }
    // Compares the C++ members directly, because an error alone would not prove that nothing was
    // written before it was raised.
    EXPECT_EQ(hud._buttonVoice, voice);
    EXPECT_NE(hud._roleHeadLayer, nullptr);
    // What the scripts are given still works.
    ASSERT_TRUE(
        lua("local hud = XMainUI:Instance() hud._buttonVoice = hud._buttonVoice\n"
            "hud._buttonExit = hud._buttonExit hud._buttonExit:setVisible(true)\n"
            "local p = XWorld:Instance():tile2map(2, 3) p.x = p.x + 1\n"
            "assert(tolua.type(hud) == 'XMainUI' and getmetatable(hud) == 'protected')"))
        << engine::LuaEngine::Instance()->lastError();
    // Assigning a member to itself is allowed, as the value is a live object of the right kind,
    // and it leaves the same pointer in place.
    EXPECT_EQ(hud._buttonVoice, voice);
}

TEST_F(StoryTest, AScriptCannotFreeTheGamesObjectsNorUseThemAfterTheirEnd) {
    enterGame();
    // The HUD, one of its widgets and its child count are noted first, as the state that every
    // refused removal must leave unchanged.
    auto* hud = XMainUI::instance;
    auto* roleHead = hud->_roleHeadLayer;
    const auto children = hud->getChildrenCount();
    for (const char* attack : {
             "XMainUI:Instance():removeAllChildren(true)",
             "XMainUI:Instance():removeFromParent(true)",
             "XMainUI:Instance()._roleHeadLayer:removeFromParent(true)",
             "XMainUI:Instance():removeChild(XMainUI:Instance()._buttonExit, true)",
             "XMainUI:Instance():getParent():removeAllChildren(true)",
             "XMainUI:Instance()._buttonTeam:runAction(RemoveSelf:create())",
             "XMainUI:Instance():runAction(Sequence:create(DelayTime:create(0), RemoveSelf:create()))",
         }) {
        // Removal is refused on the HUD, its parent and its widgets, and also as an action, even
        // when RemoveSelf is wrapped in a Sequence.
        EXPECT_FALSE(lua(attack)) << attack;
    }
    // An action works on later frames, not in the call that starts it. Without these steps a
    // RemoveSelf that had been accepted would go unnoticed.
    driver.step(2);
    // This must hold before the next lines use hud, which would otherwise point to a destroyed
    // object.
    ASSERT_EQ(XMainUI::instance, hud);
    EXPECT_EQ(hud->getChildrenCount(), children);
    EXPECT_EQ(hud->_roleHeadLayer, roleHead);
    EXPECT_NE(hud->getParent(), nullptr);
    // What a script made it may take away again.
    ASSERT_TRUE(
        lua("local hud = XMainUI:Instance() local mark = Sprite:create() hud:addChild(mark, 0, 4711)\n"
            "hud:removeChildByTag(4711)"))
        << engine::LuaEngine::Instance()->lastError();
    // The script added one sprite under tag 4711 and removed it by that tag, so the count is back
    // at its first value.
    EXPECT_EQ(hud->getChildrenCount(), children);

    // The HUD that a script keeps still ends with its scene, for its end takes the world with it; the script's
    // handle of it, and of its widgets, fails from then on.
    ASSERT_TRUE(lua("kept = XMainUI:Instance() keptHead = kept._roleHeadLayer"));
    // Running an empty scene ends the game scene, and the steps after it let the change take
    // place.
    driver.run(engine::Scene::create());
    driver.step(2);
    // The HUD is gone although the Lua global kept still refers to it: a script's handle does not
    // prolong its life.
    EXPECT_EQ(XMainUI::instance, nullptr);
    // Covers the HUD's own method, methods shared by widgets, a child widget's handle and the
    // reading of a member, as each needs its own check that the object is alive.
    for (const char* late : {"kept:setStoryMode(false)", "keptHead:setVisible(true)", "kept:setVisible(false)",
                             "return kept._buttonExit"}) {
        EXPECT_FALSE(lua(late)) << late;
        EXPECT_THAT(engine::LuaEngine::Instance()->lastError(), testing::HasSubstr("live")) << late;
    }
    // Dropping the handles and collecting them must also work once their objects have ended.
    ASSERT_TRUE(lua("kept, keptHead = nil, nil collectgarbage()"));
}

TEST_F(StoryTest, RecordsAreTheCachesOwnAndValuesCrossAsNumbersAndStrings) {
    enterGame();
    // Set from C++ so that the script has a known value to read. It copies this 2 into a global
    // before it writes 3, so both directions are checked.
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
    // The script wrote through two nested records. The value shows up here only if each step
    // refers to the cache's own record and not to a copy.
    EXPECT_EQ(XRoleCache::Instance()->_role.m_attr.m_level, 42);
    EXPECT_EQ(global("roleName"), "Lan");
    EXPECT_EQ(global("category"), "2");
    EXPECT_EQ(XGame::Instance()->_category, 3);
    EXPECT_EQ(global("frame"), XGame::Instance()->getFrameSize());
    // The same tile is converted in C++, and the script's joined "x,y" text must match it.
    const XPoint2D point = XWorld::Instance()->tile2map(4, 6);
    EXPECT_EQ(global("point"), std::to_string(point.x) + "," + std::to_string(point.y));
    // The four constants reach Lua as plain numbers, in the order of the script's sum: 1 + 12 + 9
    // + 101 = 123.
    EXPECT_EQ(global("kinds"), std::to_string(1 + 12 + 9 + 101));
}

TEST_F(StoryTest, TheHudScriptShowsTheExitButtonOnDungeonMapsAndTheRoleButtonElsewhere) {
    enterGame();
    auto& hud = *XMainUI::instance;
    for (int kind = XM_UNDEFINE; kind <= XM_PEACE; ++kind) {
        // Kinds 1 to 7 and 9 count as dungeons. Kind 8 falls between them and, like 10 to 12,
        // shows the role button.
        const bool dungeon = (kind >= 1 && kind <= 7) || kind == 9;
        // The map kind must be in place before the script runs, since the script picks the buttons
        // by it.
        XWorld::Instance()->_mapType = kind;
        for (int run = 0; run < 2; ++run) {  // the same again on a second run
            // The exit button starts in the opposite state and the role head hidden, so the checks
            // pass only if the script sets both itself. For kind 9 the exit button starts hidden
            // and must end visible.
            hud._buttonExit->setVisible(!dungeon);
            hud._roleHeadLayer->setVisible(false);
            ASSERT_TRUE(engine::LuaEngine::Instance()->executeScriptFile("script/mainui/mainui.lua"));
            EXPECT_EQ(hud._buttonExit->isVisible(), dungeon) << kind;
            EXPECT_EQ(hud._buttonRoleHide->isVisible(), !dungeon) << kind;
            // The drop-down button belongs to one kind alone and does not follow the dungeon rule.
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
    // No frame is stepped after the call, so the callback must have run within it, and exactly
    // once: 0 would leave a script waiting for the end, and 2 would run its next step twice.
    EXPECT_EQ(global("ended"), "1");
}

}  // namespace
