#pragma once

struct lua_State;

// How engine objects cross into Lua. A node or action pushed into Lua is held by Lua: the userdata keeps one
// reference, given back when Lua collects it, so a script may keep a node it made across frames. Bind into a
// script engine that ends before the director does.

namespace engine {

class Action;
class Node;

/// Pushes the node as the most derived bound type (Label, Sprite, Layer or Node); nil for null.
void pushNode(lua_State* state, Node* node);
/// Pushes the action as an "Action"; nil for null.
void pushAction(lua_State* state, Action* action);

/// The node at `index`, which must be of `type` or derived from it; raises a Lua error naming `function` otherwise.
Node* checkNode(lua_State* state, int index, const char* type, const char* function);
Action* checkAction(lua_State* state, int index, const char* function);

/// The collectors of the bound types, for their LuaClass: they give back the reference that Lua held.
int collectNode(lua_State* state);
int collectAction(lua_State* state);

}  // namespace engine
