/*
 * Runs Lua scripts through the engine and checks their results, the error reports and the limits
 * set on them. The base fixture points the process-wide file lookup at two temporary folders,
 * collects reports in a list and holds one engine, so a script's globals last for one test. Tests
 * typically define globals with executeString, call them with callGlobal and compare lists of
 * values; after failures they look at the reports and often at the Lua stack, which must be empty
 * again. A second fixture builds on the first and binds a small native class, to check types,
 * ownership and stored functions.
 */
#include "platform/engine/lua/lua_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tolua++.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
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

// Ends the test program with a failure when the block it guards outlives its deadline: a script that the budget
// fails to stop would otherwise hold the test until the suite's time-out, in Lua or in a C function alike.
class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::seconds limit = std::chrono::seconds(20))
        : _thread([this, what = std::move(what), limit] {
              std::unique_lock lock(_mutex);
              // The predicate is tested before the first wait, so a block that ended before this
              // thread got here is noticed, and a spurious wake-up does not count as the end.
              if (_done.wait_for(lock, limit, [this] { return _finished; })) return;
              std::fprintf(stderr, "FAILED: %s did not end within %lld s\n", what.c_str(),
                           static_cast<long long>(limit.count()));
              // _Exit runs no destructors and need not flush streams, so the message is flushed by
              // hand. An ordinary exit would tear down objects that the stuck main thread is still
              // using.
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~HangGuard() {
        {
            // Setting the flag under the mutex keeps it from falling between the thread's test of
            // the flag and its going to sleep, where the notification would be lost.
            std::lock_guard lock(_mutex);
            _finished = true;
        }
        _done.notify_one();
        _thread.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex _mutex;
    std::condition_variable _done;
    bool _finished = false;
    // Must stay the last member: the thread starts in the constructor and uses the mutex, the
    // condition and the flag at once, so they have to be built before it.
    std::thread _thread;
};

class LuaEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The FileUtils instance is shared by the whole process. TearDown puts these paths back,
        // or later tests would search this test's folders.
        _savedPaths = FileUtils::Instance()->getSearchPaths();
        FileUtils::Instance()->setSearchPaths(
            {(_folder / "first").string() + "/", (_folder / "second").string() + "/"});
        // The message is copied into a string, as the view need not outlive the call.
        _lua.setReporter([this](std::string_view message) { _reports.emplace_back(message); });
    }
    void TearDown() override { FileUtils::Instance()->setSearchPaths(_savedPaths); }

    void write(const std::string& name, const std::string& text) { _scratch.write(name, text); }

    // Zero between calls from C++: whatever the engine pushes it has to pop again, on failure as
    // well as on success.
    int stackTop() const { return lua_gettop(_lua.state()); }

    mirewood_test::TempFolder _scratch{"lua_engine_test"};
    // Initialised from _scratch, so it has to be declared after it.
    fs::path _folder = _scratch.path();
    std::vector<std::string> _savedPaths;
    std::vector<std::string> _reports;
    // Declared after _reports and so destroyed before it: the list is still there if the reporter
    // is called while the state closes.
    LuaEngine _lua;
};

TEST_F(LuaEngineTest, RunsAScriptFoundThroughTheSearchPaths) {
    write("second/script/story.lua",
          "\xEF\xBB\xBF"  // a byte order mark, as editors write
          "local util = require 'script.util'\n"
          "function greet(name) return util.prefix .. name end\n");
    // Both folders hold this module. The result starts with 'hello' and not with 'shadowed', so
    // the first search path wins for require too, where the dot in the name stands for a folder.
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
    // bit.band(7, 3) is 3, the length of 'ab' is 2 and that of 'xyz' is 3, together 8. The chunk
    // loaded from text gives 42, and load and loadstring both return nil for bytecode. A library
    // that was present would put its name in front.
    EXPECT_EQ(*result, std::vector<LuaValue>{std::string("8,42,nil,nil")});

    // Bytecode is refused from a file as well.
    write("first/script/compiled.lua", std::string("\x1bLJ\x02\x00", 5));
    // The escape byte at the start is what Lua knows a binary chunk by. The length of 5 given
    // above keeps the closing zero byte in the string.
    EXPECT_FALSE(_lua.executeScriptFile("script/compiled.lua"));
}

// The script notes each hit and goes on, so one failed run names them all. The walk marks a value
// as seen before it enters it; _G contains itself and would otherwise send it round without end.
// Functions are entered through their environment, and the samples at the end bring in the
// metatables that strings and other plain values share.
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
    // Given without an extension, since require adds '.lua' itself; the list below also tries it
    // with one.
    const std::string outside = (_folder / "outside" / "escape").string();
    ASSERT_TRUE(_lua.executeString(
        "function try(name) local ok, value = pcall(require, name); return ok and value or 'refused' end"));
    // Some of these, such as 'script/ok' and 'script..ok', would lead to a file that exists, so it
    // is the form of the name that is refused and not a missing file. The last one has a zero byte
    // after 'script'; its length of 10 is given because a plain literal would end there.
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
        // The helper turns an error of require into the word 'refused', so a refusal comes back as
        // an ordinary result.
        EXPECT_EQ(_lua.callGlobal("try", std::vector<LuaValue>{name}), std::vector<LuaValue>{std::string("refused")})
            << name;
    }
    // A script name is run once; its result is kept where no script can replace it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(_lua.callGlobal("try", std::vector<LuaValue>{std::string("script.ok")}),
                  std::vector<LuaValue>{std::string("inside")});
    }
    // The module adds one to loads whenever it runs. Still 1 after two requires, so the second was
    // answered from the kept result.
    ASSERT_TRUE(_lua.executeString("assert(loads == 1)")) << _lua.lastError();

    // Nor does the game run a script by such a name.
    write("first/script/../../outside/escape.lua", "escaped = true");
    // The write above climbs two folders and lands on the same outside/escape.lua, now with a
    // chunk that would leave a global behind if it ran.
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
    // The function deep calls itself in tail position, which reuses its frame. It never overflows
    // the stack, so only the budget can end it.
    for (const char* name : {"spin", "stubborn", "deep"}) {
        const HangGuard guard(std::string("the runaway script ") + name);
        _reports.clear();
        EXPECT_FALSE(_lua.callGlobal(name)) << name;
        // One report a call, however often the script caught the error on the way; what counts is
        // the error that reaches callGlobal.
        ASSERT_EQ(_reports.size(), 1u) << name;
        EXPECT_THAT(_reports[0], HasSubstr("budget")) << name;
        EXPECT_EQ(stackTop(), 0);
    }
    {
        const HangGuard guard("a runaway chunk");
        EXPECT_FALSE(_lua.executeString("while true do end"));
    }
    // The next call has a budget of its own.
    EXPECT_EQ(_lua.callGlobal("fine"), std::vector<LuaValue>{500000500000.0});
}

TEST_F(LuaEngineTest, NoWayOfRunningEscapesTheBudget) {
    // Each as a hostile pack would write it: a message handler that loops, where the interpreter would run it with
    // the budget hook held off; a finalizer that loops, where it would run with hooks off; a pattern that
    // backtracks in C without end; a global lookup whose metamethod fails or loops before the call begins.
    const std::vector<std::pair<const char*, const char*>> attacks = {
        {"handler", "xpcall(function() while true do end end, function() while true do end end)"},
        {"finalizer",
         "local p = newproxy(true); getmetatable(p).__gc = function() while true do end end\n"
         "p = nil; collectgarbage()"},
        {"pattern", "string.find(('a'):rep(40), ('a?'):rep(40) .. ('a'):rep(40) .. 'b')"},
        {"pattern method", "local s = ('a'):rep(40); s:match(('a?'):rep(40) .. s .. 'b')"},
        {"gsub pattern", "string.gsub(('a'):rep(40), ('a?'):rep(40) .. ('a'):rep(40) .. 'b', '')"},
        {"gmatch pattern", "for _ in string.gmatch(('a'):rep(40), ('a?'):rep(40) .. ('a'):rep(40) .. 'b') do end"},
    };
    // The pattern cases put forty optional letters and forty required ones against a text of
    // forty, then ask for a 'b' that is not there. Each optional letter may be taken or left, so a
    // plain backtracking matcher tries about 2^40 ways, all inside one C call where no Lua
    // instruction runs that a hook could count.
    for (const auto& [what, code] : attacks) {
        const HangGuard guard(std::string("the script of a looping ") + what);
        _reports.clear();
        EXPECT_FALSE(_lua.executeString(code)) << what;
        EXPECT_EQ(_reports.size(), 1u) << what;
        // Collecting right after the failure gives a finalizer the script left behind its chance
        // to run. That must neither hang nor fail, nor add a report that the check below would
        // find.
        EXPECT_EQ(_lua.executeString("collectgarbage()"), true) << what;
    }
    // The list is cleared on each turn, so this is the report of the last case alone.
    EXPECT_THAT(_reports.front(), HasSubstr("budget"));

    const std::vector<std::pair<const char*, const char*>> lookups = {
        {"raises", "setmetatable(_G, {__index = function(_, name) error('no global ' .. name) end})"},
        {"loops", "setmetatable(_G, {__index = function() while true do end end})"},
    };
    // Neither eventsAmount nor Story exists in _G, so the engine's own lookup runs into __index
    // before there is a function to call. The metamethod's error must end as a report and not
    // leave the engine unprotected.
    for (const auto& [what, code] : lookups) {
        const HangGuard guard(std::string("a call through a global lookup that ") + what);
        ASSERT_TRUE(_lua.executeString(code)) << what;
        _reports.clear();
        EXPECT_FALSE(_lua.callGlobal("eventsAmount")) << what;
        EXPECT_FALSE(_lua.callGlobal("Story.step")) << what;
        EXPECT_EQ(_reports.size(), 2u) << what;
        EXPECT_EQ(stackTop(), 0) << what;
        // Takes the metatable off for the next case and for the call after the loop. This works
        // while __index is set, because setmetatable itself is found in _G.
        ASSERT_TRUE(_lua.executeString("setmetatable(_G, nil)")) << what;
    }
    // A dotted name is looked up part by part, and works again once _G is plain.
    EXPECT_EQ(_lua.callGlobal("math.floor", std::vector<LuaValue>{2.5}), std::vector<LuaValue>{2.0});
}

TEST_F(LuaEngineTest, CallsBackThroughCFunctionsStopBeforeTheNativeStackEnds) {
    // Every C function that calls back into Lua nests a native frame: a pattern's callback, a coroutine resumed, a
    // sort's comparison, a value's __tostring in print.
    const std::vector<std::pair<const char*, const char*>> attacks = {
        {"gsub", "local function f() string.gsub('a', 'a', f) end f()"},
        {"coroutine.wrap", "local function f() coroutine.wrap(f)() end f()"},
        {"coroutine.resume",
         "local function f() local ok, e = coroutine.resume(coroutine.create(f)) error(e, 0) end f()"},
        {"table.sort", "local function f() table.sort({1, 2, 3}, function(a, b) f() return a < b end) end f()"},
        {"print", "local t = setmetatable({}, {__tostring = function(t) print(t) return '' end}) print(t)"},
    };
    // coroutine.resume returns an error instead of raising it, so that case raises it again to
    // carry it outwards; the level 0 leaves the message without a new position in front at each
    // step.
    for (const auto& [what, code] : attacks) {
        const HangGuard guard(std::string("a script deep in the native stack through ") + what);
        _reports.clear();
        EXPECT_FALSE(_lua.executeString(code)) << what;
        ASSERT_EQ(_reports.size(), 1u) << what;
        // A coroutine takes more memory than native stack.
        EXPECT_THAT(_reports[0], testing::ContainsRegex("native stack|memory")) << what;
    }
    // Plain recursion in Lua and a modest depth through C stay open.
    ASSERT_TRUE(_lua.executeString(R"(
        local function down(n) if n > 0 then return 1 + down(n - 1) end return 0 end
        assert(down(5000) == 5000)
        local function nest(n) if n == 0 then return 'x' end return (string.gsub('a', 'a', function() return nest(n - 1) end)) end
        assert(nest(20) == 'x')
    )")) << _lua.lastError();
}

TEST_F(LuaEngineTest, ScriptsLiveWithinTheirMemoryBudget) {
    const std::vector<std::pair<const char*, const char*>> attacks = {
        {"one string", "local s = string.rep('x', 2^30) s = s .. s"},
        {"many strings", "local s, kept = string.rep('x', 2^20), {} for i = 1, 200 do kept[i] = s .. i end"},
        {"kept in a global", "hoard = {} for i = 1, 2^24 do hoard[i] = i end"},
    };
    // The first script asks for 1 GiB at a stroke. The second keeps up to 200 strings of just over
    // 1 MiB each in a local table. The third fills a table that a global still holds after the
    // script has failed.
    for (const auto& [what, code] : attacks) {
        const HangGuard guard(std::string("a script that fills memory with ") + what);
        _reports.clear();
        EXPECT_FALSE(_lua.executeString(code)) << what;
        ASSERT_EQ(_reports.size(), 1u) << what;
        EXPECT_THAT(_reports[0], HasSubstr("memory")) << what;
        // Holds right after the failure, in the last case with the hoard still alive.
        EXPECT_LE(_lua.memoryInUse(), LuaEngine::kMemoryBudget) << what;
    }
    // The game goes on: scripts run, and what a failed script kept is the script's to let go.
    ASSERT_TRUE(_lua.executeString("local s = string.rep('y', 2^20) assert(#(s .. s) == 2^21)")) << _lua.lastError();
    // Setting the global to nil only drops the reference; the collection is what gives the memory
    // back.
    ASSERT_TRUE(_lua.executeString("hoard = nil collectgarbage()")) << _lua.lastError();
    // The count has to fall with the collection: it measures what is in use and not what was ever
    // allocated.
    EXPECT_LT(_lua.memoryInUse(), LuaEngine::kMemoryBudget / 8);
}

// Each case pairs the joined results with the text they should give, and a mismatch raises an
// error that carries the case's number. Positions count from 1: an empty pattern from position 4
// of 'abc' gives '4,3', a match just past the end whose end lies before its start, while position
// 10 gives nil. Replacing the empty pattern in 'hello' counts 6, once before each of five letters
// and once at the end. The last of the malformed patterns opens forty captures, more than the 32
// that Lua allows.
TEST_F(LuaEngineTest, PatternFunctionsKeepTheirMeaning) {
    // The counted matcher is held to the pattern language the scripts were written for.
    ASSERT_TRUE(_lua.executeString(R"(
        local function all(...) local t = {...} for i = 1, select('#', ...) do t[i] = tostring(t[i]) end return table.concat(t, ',') end
        local cases = {
            {all(string.find('hello world', 'o w')), '5,7'},
            {all(string.find('a.b', '.', 1, true)), '2,2'},
            {all(string.find('abc', 'b', -1)), 'nil'},
            {all(string.find('abc', '', 10)), 'nil'},
            {all(string.find('abc', '', 4)), '4,3'},
            {all(string.find('key = value', '(%w+)%s*=%s*(%w+)')), '1,11,key,value'},
            {all(string.match('  trim  ', '^%s*(.-)%s*$')), 'trim'},
            {all(string.match('2026-12-31', '(%d+)-(%d+)-(%d+)')), '2026,12,31'},
            {all(string.match('hello', '()ll()')), '3,5'},
            {all(string.match('f(a(b)c)d', '%b()')), '(a(b)c)'},
            {all(string.match('THE (quick) fox', '%f[%a]%a+')), 'THE'},
            {all(string.match('abcabc', '(abc)%1')), 'abc'},
            {all(string.match('[x]', '[%[]x[]]')), '[x]'},
            {all(string.match('a-b', '[a-]+')), 'a-'},
            {all(string.match('xyz', '^y')), 'nil'},
            {all(string.match('end$', 'd%$')), 'd$'},
            {all(string.match('aaa', 'a-b')), 'nil'},
            {all(string.match('caaat', 'ca*t')), 'caaat'},
            {all(string.match('ct', 'ca+t')), 'nil'},
            {all(string.match('color colour', 'colou?r', 2)), 'colour'},
            {all(string.gsub('hello world', 'o', '0')), 'hell0 w0rld,2'},
            {all(string.gsub('hello', '', '-')), '-h-e-l-l-o-,6'},
            {all(string.gsub('abc', '%w', '%0%0')), 'aabbcc,3'},
            {all(string.gsub('a=1, b=2', '(%w+)=(%w+)', '%2=%1')), '1=a, 2=b,2'},
            {all(string.gsub('$name is $age', '%$(%w+)', {name = 'Bo', age = 9})), 'Bo is 9,2'},
            {all(string.gsub('abc', '%w', function(c) if c ~= 'b' then return c:upper() end end)), 'AbC,3'},
            {all(string.gsub('aaa', 'a', 'b', 2)), 'bba,2'},
            {all(string.gsub('  x', '^%s', '')), ' x,1'},
            {all(string.gsub('50%', '%%', ' percent')), '50 percent,1'},
        }
        local words = {}
        for word, at in string.gmatch('one two  three', '(%a+)()') do words[#words + 1] = word .. at end
        cases[#cases + 1] = {table.concat(words, ' '), 'one4 two8 three15'}
        local empties = 0
        for _ in ('abc'):gmatch('') do empties = empties + 1 end
        cases[#cases + 1] = {tostring(empties), '4'}
        for i, c in ipairs(cases) do
            if c[1] ~= c[2] then error('case ' .. i .. ': ' .. c[1] .. ' is not ' .. c[2]) end
        end
        for _, bad in ipairs({'%', '[a', '(()', 'a)$', '%b', '%f', '%1', ('('):rep(40) .. ('a)'):rep(40)}) do
            assert(not pcall(string.find, 'aaa', bad), bad)
        end
    )")) << _lua.lastError();
}

TEST_F(LuaEngineTest, CallsGlobalsWithArgumentsAndResults) {
    ASSERT_TRUE(_lua.executeString(R"(
        function echo(...) return ... end
        function count(...) return select('#', ...) end
        Story = { step = function(n) return n + 1, n > 1 end }
    )"));
    // Starts with nil and ends with a string that has a zero byte inside, given with its length;
    // both have to survive the way into Lua and back.
    const std::vector<LuaValue> values = {std::monostate{}, true, 2.5, std::string("b\0yte", 5)};
    EXPECT_EQ(_lua.callGlobal("echo", values), values);
    // The leading nil counts as an argument, hence four.
    EXPECT_EQ(_lua.callGlobal("count", values), std::vector<LuaValue>{4.0});
    // A call without results gives an empty list, which differs from the empty optional of a
    // failed call.
    EXPECT_EQ(_lua.callGlobal("echo"), std::vector<LuaValue>{});
    // The dot leads from the global table to its field. With 2 the step returns 2 + 1 = 3 and 2 >
    // 1, which is true.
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
    // Each case must fail with exactly one report that contains the given text. For a script error
    // that text comes from Lua, for a missing thing it is the name that was asked for.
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
        // The reporter and lastError must carry the same message, so a caller may use either.
        EXPECT_EQ(_lua.lastError(), _reports[0]);
        EXPECT_EQ(stackTop(), 0) << c.what;
    }
    // A runtime error carries where it happened.
    _lua.callGlobal("fails");
    // The call is repeated above because lastError holds the latest failure, which after the loop
    // is the missing module.
    EXPECT_THAT(_lua.lastError(), HasSubstr("stack traceback"));
    EXPECT_EQ(_lua.callGlobal("math.floor", std::vector<LuaValue>{2.5}), std::vector<LuaValue>{2.0});
}

// A native class bound as the test would bind an engine class.
struct TestSprite {
    int tag = 0;
    // Zero stands for no function yet; the test below expects a stored one to have a number above
    // it.
    int touchHandler = 0;
    // Shared by all sprites and tests of the program, so a test that counts has to set it to zero
    // first.
    static inline int destroyed = 0;
    ~TestSprite() { ++destroyed; }
};
// Binding and type checks use this one name: tolua++ tells types apart by their names, so the two
// must agree.
constexpr const char* kTestSprite = "TestSprite";

// Reads the native pointer from the first argument, the receiver of a call with a colon. It checks
// no type, so setTag does that before calling it.
TestSprite* self(lua_State* L) {
    return static_cast<TestSprite*>(tolua_tousertype(L, 1, nullptr));
}

int lua_TestSprite_new(lua_State* L) {
    tolua_pushusertype(L, new TestSprite, kTestSprite);
    // Pushing the pointer only wraps it. This call hands the object to Lua, whose collector then
    // runs the class's collect function on it.
    tolua_register_gc(L, lua_gettop(L));
    return 1;
}
// Runs for objects registered with tolua_register_gc. A sprite that C++ owns and merely pushes is
// left alone.
int lua_TestSprite_collect(lua_State* L) {
    delete self(L);
    return 0;
}
int lua_TestSprite_setTag(lua_State* L) {
    tolua_Error error{};
    if (!tolua_isusertype(L, 1, kTestSprite, 0, &error) || !tolua_isnumber(L, 2, 0, &error)) {
        // Raises a Lua error and does not come back, so the return below is never reached. The
        // '#f' at the start makes tolua++ add which argument was wrong, and what was expected,
        // from the error record.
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
    // The function's place on the stack ends with this call. The reference keeps the function
    // alive and gives a number by which C++ can call it later.
    self(L)->touchHandler = LuaEngine::refFunction(L, 2);
    return 0;
}
int lua_Node_kind(lua_State* L) {
    tolua_Error error{};
    // Passes for the type itself and for types derived from it, so a sprite answers 'node'.
    tolua_pushstring(L, tolua_isusertype(L, 1, engine::lua_types::kNode, 0, &error) ? "node" : "other");
    return 1;
}

class LuaBindingTest : public LuaEngineTest {
protected:
    // The base set-up comes first, so that the reporter is in place before anything is bound. Each
    // test has a new engine, hence the binding is made anew each time.
    void SetUp() override {
        LuaEngineTest::SetUp();
        // The base type gets an entry of its own, as the engine's node binding will.
        engine::LuaClass(_lua.state(), engine::lua_types::kNode).function("kind", lua_Node_kind);
        // Names the sprite type as its base, through which a method missing here, such as kind, is
        // looked up further along the chain. The last argument is the collect function for objects
        // that Lua owns.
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
    // The object goes in as a pointer with its type name. It lives on the C++ stack and is not
    // registered for collection, so Lua must not delete it.
    const auto result = _lua.callGlobal("tagged", std::vector<LuaValue>{LuaObject{&sprite, kTestSprite}, 5.0});
    ASSERT_TRUE(result);
    // The tag is 5 plus the constant 7, so 12. The same pointer and type name come back, and kind
    // is found on the node type.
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
    // Pops the sprite pushed for the checks, so that the stack is empty again for the calls that
    // follow.
    lua_pop(L, 1);

    // A wrong argument is a Lua error in the tolua++ form, reported.
    EXPECT_FALSE(_lua.executeString("TestSprite.new():setTag('x')"));
    // The text 'x' cannot be read as a number; one such as '5' would pass, as Lua converts it.
    EXPECT_THAT(_lua.lastError(), HasSubstr("error in function 'setTag'"));
}

TEST_F(LuaBindingTest, StoredFunctionsAreCalledUntilReleased) {
    // Other tests in the same process destroy sprites as well, so the count starts afresh here.
    TestSprite::destroyed = 0;
    ASSERT_TRUE(_lua.executeString(R"(
        touches = {}
        made = TestSprite.new()
        made:onTouch(function(x, y) touches[#touches + 1] = x .. ',' .. y; return #touches end)
    )"));
    const auto made = _lua.callGlobal("TestSprite.new");  // a second one, collected later
    ASSERT_TRUE(made);
    ASSERT_TRUE(_lua.executeString("return made"));

    // Fetches the native pointer behind the global. It stays valid after the pop, because the
    // global still refers to the object.
    lua_getglobal(_lua.state(), "made");
    auto* sprite = static_cast<TestSprite*>(tolua_tousertype(_lua.state(), -1, nullptr));
    lua_pop(_lua.state(), 1);
    ASSERT_NE(sprite, nullptr);
    ASSERT_GT(sprite->touchHandler, 0);

    engine::LuaFunctionHandle handler(_lua, sprite->touchHandler);
    // The stored function returns how many touches it has noted, so the two calls give 1 and then
    // 2.
    EXPECT_EQ(handler(std::vector<LuaValue>{3.0, 4.0}), std::vector<LuaValue>{1.0});
    EXPECT_EQ(handler(std::vector<LuaValue>{5.0, 6.0}), std::vector<LuaValue>{2.0});
    ASSERT_TRUE(_lua.executeString("assert(touches[2] == '5,6')"));

    // Read before reset(), which lets the function go; the number is needed to show that calling
    // it now fails.
    const int handle = handler.handle();
    handler.reset();
    EXPECT_FALSE(_lua.callHandler(handle));

    // Objects that Lua owns are freed by its collector.
    ASSERT_TRUE(_lua.executeString("made = nil; collectgarbage(); collectgarbage()"));
    // Two sprites: the one the global held and the one returned to C++ in the local made. That the
    // second is gone as well shows that a returned value does not keep its object alive.
    EXPECT_EQ(TestSprite::destroyed, 2);
}

}  // namespace
