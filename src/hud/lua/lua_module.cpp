#include "hud/lua/lua_module.h"

#include "app/shell/game_application.h"
#include "platform/engine/lua_bindings/engine_bindings.h"

namespace hud {

void installLuaModule() {
    GameApplication::setLuaModule([](lua_State* state) {
        engine::bindEngineClasses(state);
        luaopen_XLuaModule(state);
    });
}

}  // namespace hud
