/*
 * Opens a tolua++ class table for the lifetime of a LuaClass, so that chained calls add entries to
 * it. The constructor opens the global module and then the class inside it; the destructor closes
 * both, so objects on one state must end in reverse order of creation.
 */
#include "platform/engine/lua/lua_class.h"

namespace engine {

LuaClass::LuaClass(lua_State* state, const char* name, const char* base, lua_CFunction collector) : _state(state) {
    tolua_usertype(_state, name);
    tolua_module(_state, nullptr, 0);
    tolua_beginmodule(_state, nullptr);
    tolua_cclass(_state, name, name, base, collector);
    tolua_beginmodule(_state, name);
}

LuaClass::~LuaClass() {
    tolua_endmodule(_state);
    tolua_endmodule(_state);
}

LuaClass& LuaClass::function(const char* name, lua_CFunction function) {
    tolua_function(_state, name, function);
    return *this;
}

LuaClass& LuaClass::variable(const char* name, lua_CFunction getter, lua_CFunction setter) {
    tolua_variable(_state, name, getter, setter);
    return *this;
}

LuaClass& LuaClass::constant(const char* name, lua_Number value) {
    tolua_constant(_state, name, value);
    return *this;
}

void registerLuaType(lua_State* state, const char* name, const char* base) {
    // The temporary ends with this statement, which closes both modules at once.
    LuaClass{state, name, base};
}

}  // namespace engine
