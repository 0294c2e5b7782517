#pragma once

#include <string>
#include <variant>

// A value passed between native code and Lua: nil, a boolean, a number, a (byte) string, or a native object seen
// in Lua as a userdata of a registered type.

namespace engine {

struct LuaObject {
    void* pointer = nullptr;
    /// The Lua type name the object is pushed as; it must have been registered.
    std::string type;

    bool operator==(const LuaObject&) const = default;
};

using LuaValue = std::variant<std::monostate, bool, double, std::string, LuaObject>;

}  // namespace engine
