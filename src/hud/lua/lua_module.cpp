#include "hud/lua/lua_module.h"

#include "app/core/xjni.h"
#include "app/shell/game_application.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/lua_bindings/engine_bindings.h"
#include "platform/engine/lua_bindings/lua_objects.h"

namespace hud {

void openLuaModule(lua_State* state) {
    // A video that ends calls its script function once and lets it go.
    XJni::setVideoFinishedHandler([](int handler) {
        auto* engine = engine::LuaEngine::Instance();
        engine->callHandler(handler);
        engine->releaseHandler(handler);
    });
    engine::bindEngineClasses(state);
    luaopen_XLuaModule(state);
    engine::sealBoundClasses(state);
}

void installLuaModule() {
    GameApplication::setLuaModule(openLuaModule);
}

}  // namespace hud
