/*
 * Gives the shell a builder that makes the HUD's scene on demand, then installs the script module.
 */
#include "hud/frame/game_scene.h"

#include "app/shell/game.h"
#include "hud/frame/main_ui.h"
#include "hud/lua/lua_module.h"

namespace hud {

void installGameScene() {
    XGame::setSceneBuilder(XGameScene_Game, [] { return XMainUI::scene(); });
    installLuaModule();
}

}  // namespace hud
