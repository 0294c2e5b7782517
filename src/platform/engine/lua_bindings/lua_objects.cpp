#include "platform/engine/lua_bindings/lua_objects.h"

#include <tolua++.h>

#include "platform/engine/action.h"
#include "platform/engine/label.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace engine {

namespace {

constexpr const char* kAction = "Action";

const char* luaTypeOf(Node* node) {
    if (dynamic_cast<Label*>(node) != nullptr) return lua_types::kLabel;
    if (dynamic_cast<Sprite*>(node) != nullptr) return lua_types::kSprite;
    if (dynamic_cast<Layer*>(node) != nullptr) return lua_types::kLayer;
    return lua_types::kNode;
}

// The userdata at the top holds one reference from the moment tolua first owns it; tolua_register_gc refuses a
// pointer it owns already.
void push(lua_State* L, iPtr* object, void* stored, const char* type) {
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    tolua_pushusertype(L, stored, type);
    if (tolua_register_gc(L, lua_gettop(L)) != 0) intrusive_ptr_add_ref(object);
}

// True when tolua already maps the pointer of the userdata at index 1 to another, live userdata: one pushed after
// this one was found unreachable but before it was collected. That one was not given a reference of its own, so
// this one's reference stays with the object.
bool replacedBeforeCollection(lua_State* L) {
    void* pointer = *static_cast<void**>(lua_touserdata(L, 1));
    if (lua_getmetatable(L, 1) == 0) return false;
    lua_pushstring(L, "tolua_ubox");
    lua_rawget(L, -2);
    bool replaced = false;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, pointer);
        lua_rawget(L, -2);
        replaced = !lua_isnil(L, -1) && !lua_rawequal(L, -1, 1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return replaced;
}

}  // namespace

void pushNode(lua_State* L, Node* node) {
    push(L, node, node, luaTypeOf(node));
}

void pushAction(lua_State* L, Action* action) {
    push(L, action, action, kAction);
}

Node* checkNode(lua_State* L, int index, const char* type, const char* function) {
    tolua_Error error{};
    if (!tolua_isusertype(L, index, type, 0, &error)) {
        lua_pushfstring(L, "#ferror in function '%s'.", function);
        tolua_error(L, lua_tostring(L, -1), &error);
    }
    return static_cast<Node*>(tolua_tousertype(L, index, nullptr));
}

Action* checkAction(lua_State* L, int index, const char* function) {
    tolua_Error error{};
    if (!tolua_isusertype(L, index, kAction, 0, &error)) {
        lua_pushfstring(L, "#ferror in function '%s'.", function);
        tolua_error(L, lua_tostring(L, -1), &error);
    }
    return static_cast<Action*>(tolua_tousertype(L, index, nullptr));
}

int collectNode(lua_State* L) {
    if (!replacedBeforeCollection(L)) intrusive_ptr_release(static_cast<Node*>(tolua_tousertype(L, 1, nullptr)));
    return 0;
}

int collectAction(lua_State* L) {
    if (!replacedBeforeCollection(L)) intrusive_ptr_release(static_cast<Action*>(tolua_tousertype(L, 1, nullptr)));
    return 0;
}

}  // namespace engine
