#pragma once

// Included by the generated bindings of the game's script module (xlua_module.pkg) alone: the native classes that
// the module binds, and the entries that are more than one native call (a static instance pointer read as
// `Instance()`, the camera moves of the world, a script function handed to the video view).

#include <tolua++.h>

#include <string>
#include <vector>

#include "app/core/app_config.h"
#include "app/core/xjni.h"
#include "app/shell/game.h"
#include "app/shell/logo/logo_scenes.h"
#include "features/character/role_cache.h"
#include "foundation/safe_path.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/voice_layer.h"
#include "hud/story/story_layer.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/role_head.h"
#include "hud/widgets/shortcut_bar.h"
#include "hud/widgets/task_tracker.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/lua_bindings/lua_objects.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/layer.h"
#include "ui/sound_manager.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/units/combat_effect.h"
#include "world/units/object_manager.h"

// Marks the functions below where the package names them in place of a member.
#define tolua_outside

inline XMainUI* XMainUI_Instance() {
    return XMainUI::instance;
}
inline XStoryLayer* XStoryLayer_Instance() {
    return XStoryLayer::instance;
}
inline XVideoLogo* XVideoLogo_Instance() {
    return XVideoLogo::instance;
}
inline XVideoLogin* XVideoLogin_Instance() {
    return XVideoLogin::instance;
}
inline XVideoCategory* XVideoCategory_Instance() {
    return XVideoCategory::instance;
}

inline void cameraMoveBy(XWorld* world, int dx, int dy, float seconds) {
    world->camera().moveBy(dx, dy, seconds);
}
inline void cameraShake(XWorld* world, int amplitude, float seconds) {
    world->camera().shake(amplitude, seconds);
}

// A file that a script names: a relative path inside the game's folders.
inline std::string scriptFileName(lua_State* state, int index, const char* function) {
    std::size_t size = 0;
    const char* text = lua_tolstring(state, index, &size);
    const std::string name(text != nullptr ? text : "", text != nullptr ? size : 0);
    if (!isSafeRelativePath(name))
        luaL_error(state, "%s: '%s' is not a file inside the game's folders", function, name.c_str());
    return name;
}

// The video script's handler is a Lua function, kept in the engine's function registry; the video view is given
// its handle.
#define TOLUA_DISABLE_tolua_XLuaModule_XJni_playVideoInAssets00
static int tolua_XLuaModule_XJni_playVideoInAssets00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertable(tolua_S, 1, "XJni", 0, &tolua_err) || !tolua_isstring(tolua_S, 2, 0, &tolua_err) ||
        !engine::LuaEngine::isFunction(tolua_S, 3) || !tolua_isboolean(tolua_S, 4, 0, &tolua_err) ||
        !tolua_isboolean(tolua_S, 5, 0, &tolua_err) || !tolua_isnumber(tolua_S, 6, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 7, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'playVideoInAssets'.", &tolua_err);
        return 0;
    }
    const std::string file = scriptFileName(tolua_S, 2, "playVideoInAssets");
    const int handler = engine::LuaEngine::refFunction(tolua_S, 3);
    XJni::playVideoInAssets(file, handler, tolua_toboolean(tolua_S, 4, 0) != 0, tolua_toboolean(tolua_S, 5, 0) != 0,
                            static_cast<int>(tolua_tonumber(tolua_S, 6, 0)));
    return 0;
}

// The HUD holds its voice button as the voice layer that it is; scripts see it as a layer, and may set it only to
// a voice layer.
#define TOLUA_DISABLE_tolua_set_XMainUI__buttonVoice_ptr
static int tolua_set_XMainUI__buttonVoice_ptr(lua_State* tolua_S) {
    auto* self = dynamic_cast<XMainUI*>(engine::checkNode(tolua_S, 1, "XMainUI", nullptr));
    auto* voice = dynamic_cast<XVoiceLayer*>(engine::checkNode(tolua_S, 2, "XLayer", nullptr));
    if (self == nullptr || voice == nullptr) {
        tolua_Error tolua_err{.index = 2, .array = 0, .type = "XVoiceLayer"};
        tolua_error(tolua_S, "#vinvalid type in variable assignment.", &tolua_err);
    }
    self->_buttonVoice = voice;
    return 0;
}

// A sound that a script plays is a file inside the game's folders.
template <int (*play)(const std::string&, bool)>
int playScriptSound(lua_State* tolua_S, const char* function) {
    tolua_Error tolua_err;
    if (!tolua_isusertable(tolua_S, 1, "XSoundManager", 0, &tolua_err) ||
        !tolua_iscppstring(tolua_S, 2, 0, &tolua_err) || !tolua_isboolean(tolua_S, 3, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 4, &tolua_err)) {
        lua_pushfstring(tolua_S, "#ferror in function '%s'.", function);
        tolua_error(tolua_S, lua_tostring(tolua_S, -1), &tolua_err);
        return 0;
    }
    const std::string file = scriptFileName(tolua_S, 2, function);
    const int id = play(file, tolua_toboolean(tolua_S, 3, 0) != 0);
    tolua_pushnumber(tolua_S, id);
    tolua_pushcppstring(tolua_S, file);
    return 2;
}
#define TOLUA_DISABLE_tolua_XLuaModule_XSoundManager_playEffect00
static int tolua_XLuaModule_XSoundManager_playEffect00(lua_State* tolua_S) {
    return playScriptSound<&XSoundManager::playEffect>(tolua_S, "playEffect");
}
#define TOLUA_DISABLE_tolua_XLuaModule_XSoundManager_stopAllAddPlayEffect00
static int tolua_XLuaModule_XSoundManager_stopAllAddPlayEffect00(lua_State* tolua_S) {
    return playScriptSound<&XSoundManager::stopAllAddPlayEffect>(tolua_S, "stopAllAddPlayEffect");
}
