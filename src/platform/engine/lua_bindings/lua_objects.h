#pragma once

#include <tolua++.h>

#include <type_traits>

// How native objects cross into Lua, and what a script can do with them. What a script made (a node, an action) is
// held by its userdata: the userdata keeps one reference, given back when Lua collects it, so a script keeps what it
// made across frames. The game's own nodes are watched instead, for their ends are the game's (the HUD's takes the
// world with it): once the game lets one go, the script's handle of it is dead. Every binding takes its self and
// arguments through the checks below, which accept only a live object of the type asked for (never nil, a wrong type,
// a table or a dead handle). The tables behind the bound classes (collectors, accessors, the object box) are out of a
// script's reach once the classes are sealed. Bind into a script engine that ends before the director does.

namespace engine {

class Action;
class Node;

/// Pushes the node as the most derived engine type (Label, Sprite, Layer or Node); nil for null.
void pushNode(lua_State* state, Node* node);
/// Pushes the action as an "Action"; nil for null.
void pushAction(lua_State* state, Action* action);
/// Pushes a node under a bound type of its own; `stored` is the node as that type's pointer. Nil for null, and for a
/// game node that keeps a user object of its own (the watch is kept there).
void pushHeldNode(lua_State* state, Node* node, void* stored, const char* type);

/// The object at `index`: a userdata of `type` or of a type derived from it, not null, and, when `held` (the types
/// whose objects are held or watched), one whose object is alive. Raises a Lua error naming `function` otherwise.
void* checkObject(lua_State* state, int index, const char* type, bool held, const char* function);
/// The same test without the error, in the form of tolua++'s type tests (`optional`: the argument may be absent).
bool isObject(lua_State* state, int index, const char* type, bool held, bool optional, tolua_Error* error);

/// The node at `index`, which must be a live `type` or derived from it; raises a Lua error naming `function`
/// otherwise.
Node* checkNode(lua_State* state, int index, const char* type, const char* function);
Action* checkAction(lua_State* state, int index, const char* function);

/// Nodes that a script made may be taken out of the tree by a script; the game's own nodes may not, for the game
/// keeps plain pointers to them.
void markMadeByScript(Node* node);
bool isMadeByScript(const Node* node);

/// Hides the tables behind every class bound so far: the class tables in the globals (and in the modules that hold
/// classes) are replaced by read-only views that show only the classes' functions, the objects' metatables are
/// protected, and an object's fields show its methods and variables and nothing of the machinery behind them.
/// Call after binding; binding more and sealing again is allowed.
void sealBoundClasses(lua_State* state);

// For the generated bindings of the game's module, which name the native type of each argument.

template <class T>
void pushBound(lua_State* state, void* object, const char* type) {
    if constexpr (std::is_base_of_v<Node, T>) {
        pushHeldNode(state, static_cast<T*>(object), object, type);
    } else {
        tolua_pushusertype(state, object, type);
    }
}

// A nil self passes the test and is taken as null, which the generated code reports as an invalid self; a nil
// argument passes neither.
template <class T>
bool isBound(lua_State* state, int index, const char* type, int optional, tolua_Error* error) {
    return (index == 1 && lua_isnil(state, 1)) ||
           isObject(state, index, type, std::is_base_of_v<Node, T>, optional != 0, error);
}

template <class T>
struct BoundArgument {
    const char* type;
    T* operator()(lua_State* state, int index, void* /*fallback*/) const {
        if (lua_isnil(state, index)) return nullptr;
        return static_cast<T*>(checkObject(state, index, type, std::is_base_of_v<Node, T>, nullptr));
    }
};

}  // namespace engine

// The names the generated bindings call (see the generator's hooks).
#define MIREWOOD_LUA_PUSH(T) ::engine::pushBound<T>
#define MIREWOOD_LUA_IS(T) ::engine::isBound<T>
#define MIREWOOD_LUA_TO(T)       \
    ::engine::BoundArgument<T> { \
#T                       \
    }
