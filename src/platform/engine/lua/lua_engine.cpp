#include "platform/engine/lua/lua_engine.h"

#include <tolua++.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/safe_path.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/lua/lua_class.h"
#include "platform/engine/lua/lua_patterns.h"

extern "C" {
#include <luajit.h>
#include <lualib.h>
}

namespace engine {

namespace {

// Registry keys: their addresses are unique.
char kFunctionsKey;
char kModulesKey;
const char* const kNextHandle = "next";

constexpr std::size_t kLongestModuleName = 200;
// The budget hook runs after every so many instructions; once a call has spent its budget, after every one, so
// that a script that catches the error cannot run on.
constexpr int kHookInterval = 1000;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

// Pushes the registry's table under `key`, making it on first use. The registry is out of the scripts' reach.
void pushRegistryTable(lua_State* state, char* key) {
    lua_pushlightuserdata(state, key);
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1)) return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushlightuserdata(state, key);
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// Pushes the table of stored functions.
void pushFunctionTable(lua_State* state) {
    pushRegistryTable(state, &kFunctionsKey);
}

int traceback(lua_State* state) {
    const char* message = lua_tostring(state, 1);
    luaL_traceback(state, state, message != nullptr ? message : "(error object is not a string)", 1);
    return 1;
}

// A module name is identifiers joined by dots ("script.util"), so that the file it names ("script/util.lua") is a
// plain relative path below a search path: never absolute, never "..".
bool isModuleName(std::string_view name) {
    if (name.empty() || name.size() > kLongestModuleName) return false;
    bool segmentStart = true;
    for (const char c : name) {
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(c >= '0' && c <= '9' && !segmentStart)) return false;
        segmentStart = false;
    }
    return !segmentStart;
}

// A script's name as the game gives it: a relative path inside the search paths.
bool isScriptPath(std::string_view name) {
    return isSafeRelativePath(name) && name.find("//") == std::string_view::npos;
}

// `require` of a script: "a.b" is the file "a/b.lua" found through the search paths, run once; its result (true when
// it returns nothing) is kept and given to every later `require` of the same name. Nothing else is searched: no
// preload table, no working folder, no native library, and the libraries the engine holds back stay out of reach.
int requireModule(lua_State* state) {
    std::size_t size = 0;
    const char* given = luaL_checklstring(state, 1, &size);
    const std::string_view module(given, size);
    if (!isModuleName(module)) return luaL_error(state, "module '%s' is not a script name", given);
    pushRegistryTable(state, &kModulesKey);  // where no script can plant a module
    lua_pushvalue(state, 1);
    lua_rawget(state, -2);
    if (lua_toboolean(state, -1)) return 1;
    lua_pop(state, 1);

    std::string name(module);
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    name += ".lua";
    const auto path = FileUtils::Instance()->fullPathForFilename(name);
    const auto text = path.empty() ? std::nullopt : FileUtils::readFileAt(path);
    if (!text) return luaL_error(state, "module '%s' not found: no file '%s' in the search paths", given, name.c_str());
    const auto code = withoutByteOrderMark(*text);
    const std::string chunk = "@" + name;
    if (luaL_loadbufferx(state, code.data(), code.size(), chunk.c_str(), "t") != 0) {
        return luaL_error(state, "error loading module '%s': %s", given, lua_tostring(state, -1));
    }
    lua_pushvalue(state, 1);
    lua_call(state, 1, 1);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_pushboolean(state, 1);
    }
    lua_pushvalue(state, 1);
    lua_pushvalue(state, -2);
    lua_rawset(state, -4);
    return 1;
}

// `loadstring` and `load` of a script: a text chunk given as a string, never bytecode nor a reader function.
int loadText(lua_State* state) {
    std::size_t size = 0;
    const char* code = luaL_checklstring(state, 1, &size);
    const char* name = luaL_optstring(state, 2, code);
    if (luaL_loadbufferx(state, code, size, name, "t") != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// xpcall of a script: the handler runs once the failed call has been left, as an ordinary call. The interpreter's
// own xpcall runs it at the point of the error, where the budget hook counts as running and never fires, so that a
// handler that loops would hold the game for good.
constexpr std::string_view kXpcall = R"(
    local pcall = pcall
    local function handled(ok, value) return false, value end
    local function outcome(handler, ok, ...)
        if ok then return true, ... end
        return handled(pcall(handler, (...)))
    end
    return function(f, handler, ...) return outcome(handler, pcall(f, ...)) end
)";

// collectgarbage of a script: it may collect and count, not stop the collector or change its pace for the game.
int collectGarbage(lua_State* state) {
    const std::string_view option = luaL_optstring(state, 1, "collect");
    if (option == "count") {
        lua_pushnumber(state, lua_gc(state, LUA_GCCOUNT, 0) + lua_gc(state, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    }
    if (option == "collect") {
        lua_gc(state, LUA_GCCOLLECT, 0);
        lua_pushinteger(state, 0);
        return 1;
    }
    if (option == "step") {
        lua_pushboolean(state, lua_gc(state, LUA_GCSTEP, static_cast<int>(luaL_optinteger(state, 2, 0))));
        return 1;
    }
    return luaL_error(state, "collectgarbage '%s' is not open to scripts", option.data());
}

// Only what the game's scripts use: the pure libraries and `require` through the search paths. No io, os, debug,
// ffi or jit library, and no package library, whose tables would lead back to them (the string library registers
// its buffers, which reach raw memory, as a preloaded module); no global that reads a file by its path or loads
// bytecode. No raw access to tables, which would reach past what a bound class shows; no `newproxy`, whose
// finalizers would run outside the budget; and the pattern functions count their steps.
void openScriptLibraries(lua_State* state) {
    const std::pair<const char*, lua_CFunction> libraries[] = {
        {"", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
        {LUA_BITLIBNAME, luaopen_bit},
    };
    for (const auto& [name, open] : libraries) {
        lua_pushcfunction(state, open);
        lua_pushstring(state, name);
        lua_call(state, 1, 0);
    }
    for (const char* name : {"dofile", "loadfile", "rawget", "rawset", "newproxy"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    for (const char* name : {"loadstring", "load"}) {
        lua_pushcfunction(state, loadText);
        lua_setglobal(state, name);
    }
    lua_pushcfunction(state, requireModule);
    lua_setglobal(state, "require");
    lua_pushcfunction(state, collectGarbage);
    lua_setglobal(state, "collectgarbage");
    luaL_loadbuffer(state, kXpcall.data(), kXpcall.size(), "=xpcall");
    lua_call(state, 0, 1);
    lua_setglobal(state, "xpcall");
    openCountedPatterns(
        state, [](lua_State* L, std::int64_t steps) { return LuaEngine::owner(L)->chargeInstructions(steps); });
}

// Runs every kHookInterval instructions (every one once the budget is spent) and charges them to the call; and at
// every call of a Lua function, where it stops a script whose calls through C functions (a gsub callback, a
// coroutine resumed, a metamethod of a library function) have gone too deep into the native stack.
void budgetHook(lua_State* state, lua_Debug* event) {
    LuaEngine* engine = LuaEngine::owner(state);
    if (event->event == LUA_HOOKCALL) {
        if (engine->nativeStackLeft()) return;
        luaL_error(state, "the script went deeper than its budget of %d KiB of native stack",
                   static_cast<int>(LuaEngine::kNativeStackBudget / 1024));
    }
    if (engine->chargeInstructions(kHookInterval)) return;
    lua_sethook(state, budgetHook, LUA_MASKCOUNT | LUA_MASKCALL, 1);
    luaL_error(state, "the script ran past its budget of %d instructions",
               static_cast<int>(LuaEngine::kInstructionBudget));
}

int panic(lua_State* state) {
    std::fprintf(stderr, "Lua error outside a protected call: %s\n", lua_tostring(state, -1));
    return 0;
}

// Pushes the value of a global, following dots through tables; nil when any step is missing.
void pushGlobal(lua_State* state, std::string_view name) {
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    while (true) {
        const auto dot = name.find('.');
        const auto part = name.substr(0, dot);
        if (!lua_istable(state, -1) && !lua_isuserdata(state, -1)) {
            lua_pop(state, 1);
            lua_pushnil(state);
            return;
        }
        lua_pushlstring(state, part.data(), part.size());
        lua_gettable(state, -2);
        lua_remove(state, -2);
        if (dot == std::string_view::npos) return;
        name.remove_prefix(dot + 1);
    }
}

// Calls the global named by the first upvalue with the arguments, inside the protected call: the lookup may run
// metamethods of the script's tables, which may fail or loop like any other script code.
int callNamedGlobal(lua_State* state) {
    std::size_t size = 0;
    const char* name = lua_tolstring(state, lua_upvalueindex(1), &size);
    pushGlobal(state, std::string_view(name, size));
    if (!lua_isfunction(state, -1)) return luaL_error(state, "the global %s is not a function", name);
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

}  // namespace

void LuaEngine::StateDeleter::operator()(lua_State* state) const {
    lua_close(state);
}

LuaEngine* LuaEngine::Instance() {
    // Never closed: what the scripts hold (the HUD, its widgets) would otherwise be let go after the game's own
    // singletons have ended, at the exit of the program.
    static auto* const instance = new LuaEngine;
    return instance;
}

LuaEngine::LuaEngine() : _state(lua_newstate(&LuaEngine::allocate, this)) {
    lua_State* L = _state.get();
    lua_atpanic(L, panic);
    // The interpreter alone: compiled code does not run the budget hook.
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    openScriptLibraries(L);
    tolua_open(L);
    // Of tolua++'s own functions only `type` stays: the others would let a script treat one native object as
    // another, free one the engine still holds, or reach the tables behind an object.
    lua_getglobal(L, "tolua");
    lua_newtable(L);
    lua_getfield(L, -2, "type");
    lua_setfield(L, -2, "type");
    lua_setglobal(L, "tolua");
    lua_pop(L, 1);

    registerLuaType(L, lua_types::kObject);
    registerLuaType(L, lua_types::kNode, lua_types::kObject);
    registerLuaType(L, lua_types::kLayer, lua_types::kNode);
    registerLuaType(L, lua_types::kSprite, lua_types::kNode);
    registerLuaType(L, lua_types::kLabel, lua_types::kNode);
}

LuaEngine::~LuaEngine() = default;

void LuaEngine::setReporter(Reporter reporter) {
    _reporter = std::move(reporter);
}

void LuaEngine::report(std::string message) {
    _lastError = std::move(message);
    if (_reporter) {
        _reporter(_lastError);
    } else {
        std::fprintf(stderr, "Lua error: %s\n", _lastError.c_str());
    }
}

LuaEngine* LuaEngine::owner(lua_State* state) {
    void* engine = nullptr;
    lua_getallocf(state, &engine);
    return static_cast<LuaEngine*>(engine);
}

bool LuaEngine::chargeInstructions(std::int64_t count) {
    _budgetLeft -= count;
    return _budgetLeft > 0;
}

bool LuaEngine::nativeStackLeft() const {
    // The stack grows down on every target the game is built for.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return _stackBase < here || _stackBase - here < kNativeStackBudget;
}

void* LuaEngine::allocate(void* engine, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* self = static_cast<LuaEngine*>(engine);
    if (newSize == 0) {
        std::free(block);
        self->_memoryInUse -= oldSize;
        return nullptr;
    }
    // Only a script's own growth is refused, where it fails as an error of its call; the engine's work between
    // calls (pushing arguments, storing a handler) never fails for it.
    if (self->_callDepth > 0 && newSize > oldSize && self->_memoryInUse - oldSize + newSize > kMemoryBudget) {
        self->_memoryRefused = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown != nullptr) self->_memoryInUse = self->_memoryInUse - oldSize + newSize;
    return grown;
}

bool LuaEngine::protectedCall(int argumentCount, int base, std::vector<LuaValue>* results) {
    lua_State* L = _state.get();
    // The budget is per call from native code; a call made while a script runs (a callback of a binding) spends
    // the budget of the call around it.
    if (_callDepth == 0) {
        _budgetLeft = kInstructionBudget;
        _memoryRefused = false;
        _stackBase = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        lua_sethook(L, budgetHook, LUA_MASKCOUNT | LUA_MASKCALL, kHookInterval);
    }
    // The message handler goes under the function and its arguments.
    lua_pushcfunction(L, traceback);
    lua_insert(L, base);
    ++_callDepth;
    const int status = lua_pcall(L, argumentCount, LUA_MULTRET, base);
    --_callDepth;
    if (status != 0) {
        std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown error";
        if (_memoryRefused && _callDepth == 0) {
            message = "the script ran past its budget of " + std::to_string(kMemoryBudget >> 20) +
                      " MiB of memory: " + message;
        }
        lua_settop(L, base - 1);
        // What the failed script left behind goes now, while the game goes on.
        if (_callDepth == 0 && _memoryRefused) lua_gc(L, LUA_GCCOLLECT, 0);
        report(std::move(message));
        return false;
    }
    if (results != nullptr) {
        results->clear();
        for (int i = base + 1; i <= lua_gettop(L); ++i) results->push_back(toValue(L, i));
    }
    lua_settop(L, base - 1);
    return true;
}

bool LuaEngine::executeString(std::string_view code, std::string_view chunkName) {
    lua_State* L = _state.get();
    const int base = lua_gettop(L) + 1;
    const std::string chunk(chunkName);
    code = withoutByteOrderMark(code);
    if (luaL_loadbufferx(L, code.data(), code.size(), chunk.c_str(), "t") != 0) {
        report(lua_tostring(L, -1));
        lua_settop(L, base - 1);
        return false;
    }
    return protectedCall(0, base, nullptr);
}

bool LuaEngine::executeScriptFile(std::string_view name) {
    if (!isScriptPath(name)) {
        report("the script name " + std::string(name) + " is not a path inside the search paths");
        return false;
    }
    const auto path = FileUtils::Instance()->fullPathForFilename(name);
    const auto text = path.empty() ? std::nullopt : FileUtils::readFileAt(path);
    if (!text) {
        report("cannot read the script " + std::string(name));
        return false;
    }
    return executeString(*text, "@" + std::string(name));
}

std::optional<std::vector<LuaValue>> LuaEngine::callGlobal(std::string_view name, std::span<const LuaValue> args) {
    lua_State* L = _state.get();
    const int base = lua_gettop(L) + 1;
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, callNamedGlobal, 1);
    for (const auto& arg : args) push(L, arg);
    std::vector<LuaValue> results;
    if (!protectedCall(static_cast<int>(args.size()), base, &results)) return std::nullopt;
    return results;
}

std::optional<std::vector<LuaValue>> LuaEngine::callHandler(int handle, std::span<const LuaValue> args) {
    lua_State* L = _state.get();
    const int base = lua_gettop(L) + 1;
    if (!pushFunction(L, handle)) {
        lua_settop(L, base - 1);
        report("no Lua function is stored under handle " + std::to_string(handle));
        return std::nullopt;
    }
    for (const auto& arg : args) push(L, arg);
    std::vector<LuaValue> results;
    if (!protectedCall(static_cast<int>(args.size()), base, &results)) return std::nullopt;
    return results;
}

void LuaEngine::releaseHandler(int handle) {
    unrefFunction(_state.get(), handle);
}

int LuaEngine::refFunction(lua_State* state, int index) {
    if (!lua_isfunction(state, index)) return 0;
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(state) + index + 1;
    pushFunctionTable(state);
    lua_getfield(state, -1, kNextHandle);
    const int handle = static_cast<int>(lua_tointeger(state, -1)) + 1;
    lua_pop(state, 1);
    lua_pushinteger(state, handle);
    lua_setfield(state, -2, kNextHandle);
    lua_pushvalue(state, index);
    lua_rawseti(state, -2, handle);
    lua_pop(state, 1);
    return handle;
}

bool LuaEngine::pushFunction(lua_State* state, int handle) {
    pushFunctionTable(state);
    lua_rawgeti(state, -1, handle);
    lua_remove(state, -2);
    return lua_isfunction(state, -1);
}

void LuaEngine::unrefFunction(lua_State* state, int handle) {
    if (handle <= 0) return;
    pushFunctionTable(state);
    lua_pushnil(state);
    lua_rawseti(state, -2, handle);
    lua_pop(state, 1);
}

bool LuaEngine::isFunction(lua_State* state, int index) {
    return lua_isfunction(state, index);
}

void LuaEngine::push(lua_State* state, const LuaValue& value) {
    struct Pusher {
        lua_State* L;
        void operator()(std::monostate) const { lua_pushnil(L); }
        void operator()(bool b) const { lua_pushboolean(L, b); }
        void operator()(double n) const { lua_pushnumber(L, n); }
        void operator()(const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
        void operator()(const LuaObject& o) const {
            if (o.pointer == nullptr) {
                lua_pushnil(L);
            } else {
                tolua_pushusertype(L, o.pointer, o.type.c_str());
            }
        }
    };
    std::visit(Pusher{state}, value);
}

LuaValue LuaEngine::toValue(lua_State* state, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(state) + index + 1;
    switch (lua_type(state, index)) {
        case LUA_TBOOLEAN:
            return lua_toboolean(state, index) != 0;
        case LUA_TNUMBER:
            return static_cast<double>(lua_tonumber(state, index));
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(state, index, &size);
            return std::string(text, size);
        }
        case LUA_TUSERDATA: {
            void* pointer = tolua_tousertype(state, index, nullptr);
            std::string type = tolua_typename(state, index);
            lua_pop(state, 1);  // the name that tolua_typename pushed
            return LuaObject{.pointer = pointer, .type = std::move(type)};
        }
        default:
            return std::monostate{};
    }
}

LuaFunctionHandle& LuaFunctionHandle::operator=(LuaFunctionHandle&& other) noexcept {
    if (this != &other) {
        reset();
        _engine = std::exchange(other._engine, nullptr);
        _handle = std::exchange(other._handle, 0);
    }
    return *this;
}

std::optional<std::vector<LuaValue>> LuaFunctionHandle::operator()(std::span<const LuaValue> args) const {
    if (_engine == nullptr || _handle <= 0) return std::nullopt;
    return _engine->callHandler(_handle, args);
}

void LuaFunctionHandle::reset() {
    if (_engine != nullptr && _handle > 0) _engine->releaseHandler(_handle);
    _engine = nullptr;
    _handle = 0;
}

}  // namespace engine
