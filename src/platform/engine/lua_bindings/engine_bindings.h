#pragma once

struct lua_State;

// Binds the engine's Node, Layer, Sprite and Label, and the actions scripts run on them, onto the script engine's
// base types. In Lua (static functions with ':' like the methods):
//
//     local layer = Layer:create()
//     local icon = Sprite:create("data/icon/ok.png")          -- or Sprite:createWithSpriteFrameName(name)
//     icon:setPosition(100, 50); icon:setTag(7); layer:addChild(icon, 1)
//     local label = Label:create("Ready", "", 24); label:setString("Go")
//     icon:runAction(Sequence:create(MoveTo:create(0.5, 200, 50), FadeOut:create(0.2), RemoveSelf:create()))

namespace engine {

void bindEngineClasses(lua_State* state);

}  // namespace engine
