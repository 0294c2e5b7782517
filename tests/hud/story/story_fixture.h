/*
 * Runs stories written in Lua against the game scene and lets a test read back what they did.
 * SetUp opens the script module, puts a temporary folder into the search path and empties the Lua
 * global named log. A test then calls enterGame(), writes a story with script(), hands the
 * returned path to the layer from story(), steps the driver and reads log through global().
 * enterGame() has to come first, because story() dereferences the layer's instance without a
 * check. Role data, story mode and map type live in singletons that outlast a test, so SetUp and
 * TearDown reset them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/shell/game.h"
#include "features/character/role_cache.h"
#include "hud/frame/main_ui.h"
#include "hud/lua/lua_module.h"
#include "hud/story/story_layer.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/lua_bindings/engine_bindings.h"
#include "support/common/temp_folder.h"
#include "support/driver.h"
#include "world/core/world.h"

// The game scene under the driver with the game's script module open and a folder of test scripts in front of the
// sample content.

namespace story_testing {

inline void openScriptModule() {
    // The static local runs the lambda once per process; later tests only check the stored result,
    // so one failed opening fails them too.
    static const bool opened = [] {
        lua_State* state = engine::LuaEngine::Instance()->state();
        hud::openLuaModule(state);
        return engine::LuaEngine::Instance()->executeString("function __get(name) return _G[name] end");
    }();
    ASSERT_TRUE(opened);
}

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        openScriptModule();
        engine::FileUtils::Instance()->addSearchPath(scripts.searchPath(), true);
        auto& attr = XRoleCache::Instance()->_role.m_attr;
        attr = {};
        attr.m_category = 1;
        attr.m_role_name = "Lan";
        lua("log = ''");
    }
    void TearDown() override {
        XGame::Instance()->_storyMode = false;
        XWorld::Instance()->_mapType = XM_UNDEFINE;
    }

    void enterGame() {
        driver.run(XMainUI::scene());
        ASSERT_NE(XStoryLayer::instance, nullptr);
    }
    XStoryLayer& story() { return *XStoryLayer::instance; }

    /// Writes a test script below "script/test/" and returns its path as a link names it.
    std::string script(std::string_view name, std::string_view source) {
        const std::string path = "script/test/" + std::string(name) + ".lua";
        scripts.write(path, source);
        return path;
    }
    static bool lua(const std::string& code) { return engine::LuaEngine::Instance()->executeString(code); }
    static std::string global(const std::string& name) {
        const engine::LuaValue args[] = {name};
        const auto results = engine::LuaEngine::Instance()->callGlobal("__get", args);
        if (!results || results->empty()) return "<none>";
        if (const auto* text = std::get_if<std::string>(&results->front())) return *text;
        if (const auto* number = std::get_if<double>(&results->front()))
            return std::to_string(static_cast<int>(*number));
        if (const auto* flag = std::get_if<bool>(&results->front())) return *flag ? "true" : "false";
        return "nil";
    }
    static bool storyMode() { return XGame::Instance()->_storyMode; }

    // Declared before the driver, so it is destroyed after it and the folder object outlives the
    // running scene.
    mirewood_test::TempFolder scripts{"story"};
    mirewood_test::Driver driver;
};

/// A story of `count` events of `delay` seconds each that logs every event it runs.
inline std::string loggingStory(int count, double delay, std::string_view extra = "") {
    // The extra code runs after the event is logged, inside the same parseEvent, so it has to
    // start with a separator where Lua needs one.
    return "function eventsAmount() return " + std::to_string(count) + " end\n" + "function eventDelayTime(i) return " +
           std::to_string(delay) + " end\n" + "function parseEvent(i) log = log .. i .. ',' " + std::string(extra) +
           " end\n";
}

}  // namespace story_testing
