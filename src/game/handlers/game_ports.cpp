/*
 * Keeps the installed world, shell and HUD as unowned pointers for the handlers. Without an
 * installed object, world() and shell() return a shared default, while hud() returns null.
 */
#include "game/handlers/game_ports.h"

#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"

namespace game {

namespace {
GameWorld* g_world = nullptr;
GameShell* g_shell = nullptr;
GameHud* g_hud = nullptr;

// The settings live outside the shell object, so installing another shell that uses these base
// methods keeps them.
proto::p_sys_config& defaultSettings() {
    static proto::p_sys_config settings;
    return settings;
}
}  // namespace

void GameShell::resetSettings(const proto::p_sys_config& config) {
    defaultSettings() = config;
}
const proto::p_sys_config& GameShell::settings() const {
    return defaultSettings();
}

GameWorld& world() {
    static GameWorld none;
    return g_world ? *g_world : none;
}

GameShell& shell() {
    static GameShell none;
    return g_shell ? *g_shell : none;
}

GameHud* hud() {
    return g_hud;
}

void setWorld(GameWorld* world) {
    g_world = world;
}
void setShell(GameShell* shell) {
    g_shell = shell;
}
void setHud(GameHud* hud) {
    g_hud = hud;
}

}  // namespace game
