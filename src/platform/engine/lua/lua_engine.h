#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/lua/lua_value.h"

struct lua_State;

// The script engine: one Lua state (LuaJIT with tolua++) in which scripts found through the search paths run, and
// through which native code calls Lua globals and stored Lua functions. It starts with the engine's base types
// registered, so that the engine's classes and the game's module can be bound onto them. Main thread only. A
// script error is reported and returned as a failure; it never ends the program.

namespace engine {

/// The Lua type names of the engine's base classes. Every bound class derives from one of them.
namespace lua_types {
inline constexpr const char* kObject = "Object";
inline constexpr const char* kNode = "Node";      // derives from Object
inline constexpr const char* kLayer = "Layer";    // derives from Node
inline constexpr const char* kSprite = "Sprite";  // derives from Node
inline constexpr const char* kLabel = "Label";    // derives from Node
/// The argument type of a Lua function that native code keeps (see LuaEngine::refFunction).
inline constexpr const char* kFunction = "LUA_FUNCTION";
}  // namespace lua_types

class LuaEngine {
public:
    using Reporter = std::function<void(std::string_view message)>;

    /// The instructions one call from native code may run, nested calls included; past them the script is stopped
    /// with an error (reported like any other), even where it catches errors itself. Pattern matches count their
    /// steps against it too.
    static constexpr std::int64_t kInstructionBudget = 50'000'000;
    /// The most memory that all scripts' values may take together; a call that would grow past it fails.
    static constexpr std::size_t kMemoryBudget = std::size_t{64} << 20;
    /// The native stack that one call from native code may take below its entry, through the C functions that call
    /// back into Lua; past it the script is stopped with an error before the real stack runs out.
    static constexpr std::uintptr_t kNativeStackBudget = std::uintptr_t{1} << 20;

    /// The engine's script engine.
    static LuaEngine* Instance();

    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    lua_State* state() const { return _state.get(); }

    /// Where errors go; by default to the standard error stream.
    void setReporter(Reporter reporter);
    /// The text of the last error reported, empty when none.
    const std::string& lastError() const { return _lastError; }

    /// Runs a script found through the search paths. False, and reported, when it is missing or fails, or when its
    /// name is absolute or climbs out with "..".
    bool executeScriptFile(std::string_view name);
    /// Runs a piece of Lua source.
    bool executeString(std::string_view code, std::string_view chunkName = "string");

    /// Calls the global function `name` with the arguments; its results, or nothing (reported) when it is not a
    /// function or raises an error. A dotted name ("Table.fn") looks the function up through tables.
    std::optional<std::vector<LuaValue>> callGlobal(std::string_view name, std::span<const LuaValue> args = {});

    /// Calls a stored function by its handle (see refFunction).
    std::optional<std::vector<LuaValue>> callHandler(int handle, std::span<const LuaValue> args = {});
    /// Forgets a stored function; an unknown handle is ignored.
    void releaseHandler(int handle);

    // For binding code, which works on the raw state:

    /// Keeps the function at `index` and returns its handle (above 0); 0 when the value is not a function.
    static int refFunction(lua_State* state, int index);
    /// Pushes the function stored under `handle`, or nil; true when it exists.
    static bool pushFunction(lua_State* state, int handle);
    static void unrefFunction(lua_State* state, int handle);
    /// True when the argument at `index` is a function (tolua++-style check of a kFunction argument).
    static bool isFunction(lua_State* state, int index);

    static void push(lua_State* state, const LuaValue& value);
    static LuaValue toValue(lua_State* state, int index);

    /// The engine that owns the state.
    static LuaEngine* owner(lua_State* state);
    /// For the budget hook: takes `count` instructions off the running call's budget; false once it is spent.
    bool chargeInstructions(std::int64_t count);
    /// For the budget hook: false once the running call has taken its budget of native stack.
    bool nativeStackLeft() const;
    /// The memory that the scripts' values take now.
    std::size_t memoryInUse() const { return _memoryInUse; }

private:
    struct StateDeleter {
        void operator()(lua_State* state) const;
    };

    static void* allocate(void* engine, void* block, std::size_t oldSize, std::size_t newSize);
    bool protectedCall(int argumentCount, int base, std::vector<LuaValue>* results);
    void report(std::string message);

    // Set before the state is made, which allocates through them.
    std::size_t _memoryInUse = 0;
    bool _memoryRefused = false;
    int _callDepth = 0;
    std::unique_ptr<lua_State, StateDeleter> _state;
    Reporter _reporter;
    std::string _lastError;
    std::int64_t _budgetLeft = kInstructionBudget;
    std::uintptr_t _stackBase = 0;
};

/// Owns a stored Lua function and releases it when destroyed.
class LuaFunctionHandle {
public:
    LuaFunctionHandle() = default;
    LuaFunctionHandle(LuaEngine& engine, int handle) : _engine(&engine), _handle(handle) {}
    ~LuaFunctionHandle() { reset(); }
    LuaFunctionHandle(LuaFunctionHandle&& other) noexcept { *this = std::move(other); }
    LuaFunctionHandle& operator=(LuaFunctionHandle&& other) noexcept;

    int handle() const { return _handle; }
    explicit operator bool() const { return _handle > 0; }
    std::optional<std::vector<LuaValue>> operator()(std::span<const LuaValue> args = {}) const;
    void reset();

private:
    LuaEngine* _engine = nullptr;
    int _handle = 0;
};

}  // namespace engine
