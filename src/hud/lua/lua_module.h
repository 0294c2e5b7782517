#pragma once

struct lua_State;

// The game's script module: the classes, functions, variables and constants that the HUD script, the story scripts
// and the video scripts see (XMainUI, XStoryLayer, ObjectManager's story sprites, XWorld's camera, XGame,
// XRoleCache's role record, the map-kind, action and unit-kind constants, ...). Its bindings are generated from
// xlua_module.pkg; the engine's Node, Layer, Sprite and Label must be bound first.

/// Registers the module into the state; returns 1. (Generated.)
int tolua_XLuaModule_open(lua_State* state);
/// Opens the module: the entry the launch calls. (Generated.)
int luaopen_XLuaModule(lua_State* state);

namespace hud {

/// Opens the engine's classes and the module in the state, and lets a video's end reach its script function.
void openLuaModule(lua_State* state);

/// Hands the module to the launch, which opens it once in the script engine's state, after the engine's own
/// classes.
void installLuaModule();

}  // namespace hud
