#pragma once

#include <tolua++.h>

// Binds a native class into Lua in the tolua++ manner: a class table of that type name, derived from its base
// type, with functions, variables and constants. The engine's classes and the game's module are bound with it.
//
//     LuaClass(L, "Sprite", lua_types::kNode).function("setVisible", &lua_Sprite_setVisible);
//
// A class may be opened again to add entries; its base is fixed by the first opening.

namespace engine {

class LuaClass {
public:
    /// `collector` frees an object that Lua owns (tolua_register_gc); null for objects that native code owns.
    LuaClass(lua_State* state, const char* name, const char* base = "", lua_CFunction collector = nullptr);
    ~LuaClass();
    LuaClass(const LuaClass&) = delete;
    LuaClass& operator=(const LuaClass&) = delete;

    LuaClass& function(const char* name, lua_CFunction function);
    LuaClass& variable(const char* name, lua_CFunction getter, lua_CFunction setter = nullptr);
    LuaClass& constant(const char* name, lua_Number value);

private:
    lua_State* _state;
};

/// Registers a type name and its base without entries: the base types, and types that are only passed around.
void registerLuaType(lua_State* state, const char* name, const char* base = "");

}  // namespace engine
