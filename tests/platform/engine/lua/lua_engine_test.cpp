#include "platform/engine/lua/lua_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tolua++.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/files/file_utils.h"
#include "platform/engine/lua/lua_class.h"
#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::LuaEngine;
using engine::LuaObject;
using engine::LuaValue;
using testing::HasSubstr;

namespace {

class LuaEngineTest : public testing::Test {
protected:
    void SetUp() override {
        _savedPaths = FileUtils::Instance()->getSearchPaths();
        FileUtils::Instance()->setSearchPaths(
            {(_folder / "first").string() + "/", (_folder / "second").string() + "/"});
        _lua.setReporter([this](std::string_view message) { _reports.emplace_back(message); });
    }
    void TearDown() override { FileUtils::Instance()->setSearchPaths(_savedPaths); }

    void write(const std::string& name, const std::string& text) { _scratch.write(name, text); }

    int stackTop() const { return lua_gettop(_lua.state()); }

    mirewood_test::TempFolder _scratch{"lua_engine_test"};
    fs::path _folder = _scratch.path();
    std::vector<std::string> _savedPaths;
    std::vector<std::string> _reports;
    LuaEngine _lua;
};

TEST_F(LuaEngineTest, RunsAScriptFoundThroughTheSearchPaths) {
    write("second/script/story.lua",
          "\xEF\xBB\xBF"  // a byte order mark, as editors write
          "local util = require 'script.util'\n"
          "function greet(name) return util.prefix .. name end\n");
    write("first/script/util.lua", "return { prefix = 'hello ' }\n");
    write("second/script/util.lua", "return { prefix = 'shadowed ' }\n");

    ASSERT_TRUE(_lua.executeScriptFile("script/story.lua")) << _lua.lastError();
    const auto result = _lua.callGlobal("greet", std::vector<LuaValue>{std::string("world")});
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::vector<LuaValue>{std::string("hello world")});
    EXPECT_TRUE(_reports.empty());
}

TEST_F(LuaEngineTest, ScriptsGetOnlyThePureLibrariesAndTextChunks) {
    // Nothing that reaches files, the system, native code or the interpreter's insides; loads of text only.
    ASSERT_TRUE(_lua.executeString(
        "local present = {}\n"
        "for _, name in ipairs({'io', 'os', 'debug', 'ffi', 'jit', 'dofile', 'loadfile'}) do\n"
        "  if _G[name] ~= nil then present[#present + 1] = name end\n"
        "end\n"
        "if package ~= nil then present[#present + 1] = 'package' end\n"
        "present[#present + 1] = bit.band(7, 3) + #table.concat({'a', 'b'}) + math.floor(string.len('xyz'))\n"
        "present[#present + 1] = loadstring('return 40 + 2')()\n"
        "local bytecode = string.dump(function() return 1 end)\n"
        "present[#present + 1] = tostring(loadstring(bytecode))\n"
        "present[#present + 1] = tostring(load(bytecode))\n"
        "function sandbox() return table.concat(present, ',') end\n"))
        << _lua.lastError();
    const auto result = _lua.callGlobal("sandbox", {});
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::vector<LuaValue>{std::string("8,42,nil,nil")});

    // Bytecode is refused from a file as well.
    write("first/script/compiled.lua", std::string("\x1bLJ\x02\x00", 5));
    EXPECT_FALSE(_lua.executeScriptFile("script/compiled.lua"));
}

TEST_F(LuaEngineTest, NoScriptReachesNativeCode) {
    // What an attacker's pack would try: the libraries that lead to native code by every name `require` might take,
    // the package tables, the string library's buffers (whose references load the FFI), and whatever a walk through
    // every table, metatable and environment in reach turns up.
    ASSERT_TRUE(_lua.executeString(R"(
        local found = {}
        local function note(what) found[#found + 1] = what end
        for _, name in ipairs({'ffi', 'jit', 'jit.util', 'jit.profile', 'string.buffer', 'package', 'debug', 'io',
                               'os', 'bit', 'string', '_G', 'coroutine'}) do
            local ok, value = pcall(require, name)
            if ok then note('require ' .. name) end
        end
        if package ~= nil then note('package') end
        if string.buffer ~= nil then note('string.buffer') end
        local dangerous = {cdef = true, cast = true, typeof = true, encode = true, decode = true, attach = true,
                           flush = true, getregistry = true, loadlib = true, preload = true, loaded = true,
                           loaders = true, sethook = true, getupvalue = true, takeownership = true,
                           releaseownership = true, inherit = true}
        local seen = {}
        local function walk(value, path)
            local kind = type(value)
            if kind == 'cdata' then note('cdata at ' .. path) end
            if (kind ~= 'table' and kind ~= 'function' and kind ~= 'userdata') or seen[value] then return end
            seen[value] = true
            if kind == 'function' then return walk(getfenv(value), path .. '<env>') end
            local meta = getmetatable(value)
            if meta ~= nil then walk(meta, path .. '<meta>') end
            if kind == 'table' then
                for key, inner in pairs(value) do
                    if dangerous[key] then note(path .. '.' .. tostring(key)) end
                    walk(inner, path .. '.' .. tostring(key))
                end
            end
        end
        walk(_G, '_G')
        for _, sample in ipairs({'', 1, true, print, coroutine.create(print)}) do
            walk(getmetatable(sample), type(sample) .. '<meta>')
        end
        function escapes() return table.concat(found, ', ') end
    )")) << _lua.lastError();
    EXPECT_EQ(_lua.callGlobal("escapes"), std::vector<LuaValue>{std::string("")});
}

TEST_F(LuaEngineTest, RequireSearchesOnlyScriptNamesInsideTheSearchPaths) {
    // A module outside every search path, which an absolute or climbing name would reach.
    write("outside/escape.lua", "return 'escaped'");
    write("first/script/ok.lua", "loads = (loads or 0) + 1; return 'inside'");
    const std::string outside = (_folder / "outside" / "escape").string();
    ASSERT_TRUE(_lua.executeString(
        "function try(name) local ok, value = pcall(require, name); return ok and value or 'refused' end"));
    const std::vector<std::string> refused = {
        outside,
        outside + ".lua",
        "../outside/escape",
        "..outside.escape",
        ".outside.escape",
        "script..ok",
        "script/ok",
        "script.ok\n",
        "script.ok.",
        "",
        std::string("script\0.ok", 10),
    };
    for (const auto& name : refused) {
        EXPECT_EQ(_lua.callGlobal("try", std::vector<LuaValue>{name}), std::vector<LuaValue>{std::string("refused")})
            << name;
    }
    // A script name is run once; its result is kept where no script can replace it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(_lua.callGlobal("try", std::vector<LuaValue>{std::string("script.ok")}),
                  std::vector<LuaValue>{std::string("inside")});
    }
    ASSERT_TRUE(_lua.executeString("assert(loads == 1)")) << _lua.lastError();

    // Nor does the game run a script by such a name.
    write("first/script/../../outside/escape.lua", "escaped = true");
    for (const auto& name : {outside + ".lua", std::string("script/../../outside/escape.lua")}) {
        _reports.clear();
        EXPECT_FALSE(_lua.executeScriptFile(name)) << name;
        EXPECT_EQ(_reports.size(), 1u);
    }
    ASSERT_TRUE(_lua.executeString("assert(escaped == nil)")) << _lua.lastError();
}

TEST_F(LuaEngineTest, ARunawayScriptIsStoppedAndTheGameGoesOn) {
    ASSERT_TRUE(_lua.executeString(R"(
        function spin() while true do end end
        function stubborn()
            -- Catching the error, in every way there is, does not keep it running.
            while true do
                pcall(spin)
                xpcall(spin, spin)
                coroutine.wrap(function() pcall(spin) end)()
                pcall(string.gsub, 'aaa', 'a', spin)
            end
        end
        function deep() return deep() end
        function fine() local n = 0 for i = 1, 1000000 do n = n + i end return n end
    )"));
    for (const char* name : {"spin", "stubborn", "deep"}) {
        _reports.clear();
        EXPECT_FALSE(_lua.callGlobal(name)) << name;
        ASSERT_EQ(_reports.size(), 1u) << name;
        EXPECT_THAT(_reports[0], HasSubstr("budget")) << name;
        EXPECT_EQ(stackTop(), 0);
    }
    EXPECT_FALSE(_lua.executeString("while true do end"));
    // The next call has a budget of its own.
    EXPECT_EQ(_lua.callGlobal("fine"), std::vector<LuaValue>{500000500000.0});
}

TEST_F(LuaEngineTest, CallsGlobalsWithArgumentsAndResults) {
    ASSERT_TRUE(_lua.executeString(R"(
        function echo(...) return ... end
        function count(...) return select('#', ...) end
        Story = { step = function(n) return n + 1, n > 1 end }
    )"));
    const std::vector<LuaValue> values = {std::monostate{}, true, 2.5, std::string("b\0yte", 5)};
    EXPECT_EQ(_lua.callGlobal("echo", values), values);
    EXPECT_EQ(_lua.callGlobal("count", values), std::vector<LuaValue>{4.0});
    EXPECT_EQ(_lua.callGlobal("echo"), std::vector<LuaValue>{});
    EXPECT_EQ(_lua.callGlobal("Story.step", std::vector<LuaValue>{2.0}), (std::vector<LuaValue>{3.0, true}));
    EXPECT_EQ(stackTop(), 0);
}

TEST_F(LuaEngineTest, ErrorsAreReportedAndLeaveTheStateUsable) {
    write("first/broken.lua", "function half(x) return x / end");
    write("first/raises.lua", "error('raised at load')");
    ASSERT_TRUE(_lua.executeString("function fails() local t = nil; return t.field end"));

    struct Case {
        const char* what;
        std::function<bool()> run;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"syntax error in a file", [&] { return _lua.executeScriptFile("broken.lua"); }, "broken.lua:1"},
        {"error while a file runs", [&] { return _lua.executeScriptFile("raises.lua"); }, "raised at load"},
        {"missing file", [&] { return _lua.executeScriptFile("missing.lua"); }, "missing.lua"},
        {"syntax error in a string", [&] { return _lua.executeString("x = = 1"); }, "unexpected symbol"},
        {"missing global", [&] { return _lua.callGlobal("nowhere").has_value(); }, "nowhere"},
        {"global that is not a function", [&] { return _lua.callGlobal("math.pi").has_value(); }, "math.pi"},
        {"error inside a called global", [&] { return _lua.callGlobal("fails").has_value(); }, "attempt to index"},
        {"unknown handle", [&] { return _lua.callHandler(999).has_value(); }, "999"},
        {"missing module", [&] { return _lua.executeString("require 'no.such'"); }, "no/such.lua"},
    };
    for (const auto& c : cases) {
        _reports.clear();
        EXPECT_FALSE(c.run()) << c.what;
        ASSERT_EQ(_reports.size(), 1u) << c.what;
        EXPECT_THAT(_reports[0], HasSubstr(c.expected)) << c.what;
        EXPECT_EQ(_lua.lastError(), _reports[0]);
        EXPECT_EQ(stackTop(), 0) << c.what;
    }
    // A runtime error carries where it happened.
    _lua.callGlobal("fails");
    EXPECT_THAT(_lua.lastError(), HasSubstr("stack traceback"));
    EXPECT_EQ(_lua.callGlobal("math.floor", std::vector<LuaValue>{2.5}), std::vector<LuaValue>{2.0});
}

// A native class bound as the test would bind an engine class.
struct TestSprite {
    int tag = 0;
    int touchHandler = 0;
    static inline int destroyed = 0;
    ~TestSprite() { ++destroyed; }
};
constexpr const char* kTestSprite = "TestSprite";

TestSprite* self(lua_State* L) {
    return static_cast<TestSprite*>(tolua_tousertype(L, 1, nullptr));
}

int lua_TestSprite_new(lua_State* L) {
    tolua_pushusertype(L, new TestSprite, kTestSprite);
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}
int lua_TestSprite_collect(lua_State* L) {
    delete self(L);
    return 0;
}
int lua_TestSprite_setTag(lua_State* L) {
    tolua_Error error{};
    if (!tolua_isusertype(L, 1, kTestSprite, 0, &error) || !tolua_isnumber(L, 2, 0, &error)) {
        tolua_error(L, "#ferror in function 'setTag'.", &error);
        return 0;
    }
    self(L)->tag = static_cast<int>(tolua_tonumber(L, 2, 0));
    return 0;
}
int lua_TestSprite_getTag(lua_State* L) {
    tolua_pushnumber(L, self(L)->tag);
    return 1;
}
int lua_TestSprite_onTouch(lua_State* L) {
    if (!LuaEngine::isFunction(L, 2)) return luaL_error(L, "onTouch wants a function");
    self(L)->touchHandler = LuaEngine::refFunction(L, 2);
    return 0;
}
int lua_Node_kind(lua_State* L) {
    tolua_Error error{};
    tolua_pushstring(L, tolua_isusertype(L, 1, engine::lua_types::kNode, 0, &error) ? "node" : "other");
    return 1;
}

class LuaBindingTest : public LuaEngineTest {
protected:
    void SetUp() override {
        LuaEngineTest::SetUp();
        // The base type gets an entry of its own, as the engine's node binding will.
        engine::LuaClass(_lua.state(), engine::lua_types::kNode).function("kind", lua_Node_kind);
        engine::LuaClass(_lua.state(), kTestSprite, engine::lua_types::kSprite, lua_TestSprite_collect)
            .function("new", lua_TestSprite_new)
            .function("setTag", lua_TestSprite_setTag)
            .function("getTag", lua_TestSprite_getTag)
            .function("onTouch", lua_TestSprite_onTouch)
            .constant("kDefaultTag", 7);
    }
};

TEST_F(LuaBindingTest, BoundTypeDerivesFromTheBaseTypes) {
    TestSprite sprite;
    ASSERT_TRUE(_lua.executeString(R"(
        function tagged(sprite, tag)
            sprite:setTag(tag + TestSprite.kDefaultTag)
            return sprite, sprite:getTag(), sprite:kind()
        end
    )"));
    const auto result = _lua.callGlobal("tagged", std::vector<LuaValue>{LuaObject{&sprite, kTestSprite}, 5.0});
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (std::vector<LuaValue>{LuaObject{&sprite, kTestSprite}, 12.0, std::string("node")}));
    EXPECT_EQ(sprite.tag, 12);

    // The type checks see the whole chain of bases and nothing beside it.
    lua_State* L = _lua.state();
    tolua_pushusertype(L, &sprite, kTestSprite);
    const int at = lua_gettop(L);  // tolua++ takes absolute indices
    tolua_Error error{};
    for (const char* base : {kTestSprite, "Sprite", "Node", "Object"}) {
        EXPECT_TRUE(tolua_isusertype(L, at, base, 0, &error)) << base;
    }
    for (const char* other : {"Label", "Layer"}) EXPECT_FALSE(tolua_isusertype(L, at, other, 0, &error)) << other;
    lua_pop(L, 1);

    // A wrong argument is a Lua error in the tolua++ form, reported.
    EXPECT_FALSE(_lua.executeString("TestSprite.new():setTag('x')"));
    EXPECT_THAT(_lua.lastError(), HasSubstr("error in function 'setTag'"));
}

TEST_F(LuaBindingTest, StoredFunctionsAreCalledUntilReleased) {
    TestSprite::destroyed = 0;
    ASSERT_TRUE(_lua.executeString(R"(
        touches = {}
        made = TestSprite.new()
        made:onTouch(function(x, y) touches[#touches + 1] = x .. ',' .. y; return #touches end)
    )"));
    const auto made = _lua.callGlobal("TestSprite.new");  // a second one, collected later
    ASSERT_TRUE(made);
    ASSERT_TRUE(_lua.executeString("return made"));

    lua_getglobal(_lua.state(), "made");
    auto* sprite = static_cast<TestSprite*>(tolua_tousertype(_lua.state(), -1, nullptr));
    lua_pop(_lua.state(), 1);
    ASSERT_NE(sprite, nullptr);
    ASSERT_GT(sprite->touchHandler, 0);

    engine::LuaFunctionHandle handler(_lua, sprite->touchHandler);
    EXPECT_EQ(handler(std::vector<LuaValue>{3.0, 4.0}), std::vector<LuaValue>{1.0});
    EXPECT_EQ(handler(std::vector<LuaValue>{5.0, 6.0}), std::vector<LuaValue>{2.0});
    ASSERT_TRUE(_lua.executeString("assert(touches[2] == '5,6')"));

    const int handle = handler.handle();
    handler.reset();
    EXPECT_FALSE(_lua.callHandler(handle));

    // Objects that Lua owns are freed by its collector.
    ASSERT_TRUE(_lua.executeString("made = nil; collectgarbage(); collectgarbage()"));
    EXPECT_EQ(TestSprite::destroyed, 2);
}

}  // namespace
