#include "platform/engine/lua_bindings/lua_objects.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "platform/engine/action.h"
#include "platform/engine/label.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace engine {

namespace {

// Keys whose addresses are unique: in a userdata's peer table its handle; in the registry the metatable of handles,
// the views of the class tables and the set of views.
char kHandleKey;
char kHandleMetaKey;
char kViewsKey;
char kIsViewKey;
// The user data of a node that a script made.
char kMadeByScript;

constexpr const char* kAction = "Action";
constexpr const char* kProtected = "protected";

const char* luaTypeOf(Node* node) {
    if (dynamic_cast<Label*>(node) != nullptr) return lua_types::kLabel;
    if (dynamic_cast<Sprite*>(node) != nullptr) return lua_types::kSprite;
    if (dynamic_cast<Layer*>(node) != nullptr) return lua_types::kLayer;
    return lua_types::kNode;
}

int absolute(lua_State* L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

// Kept as the user object of a game node that a script has seen: it ends with the node, and the script's handles of
// the node see that it has.
class NodeWatch final : public iPtr {
public:
    ~NodeWatch() override { *alive = false; }
    const std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// What a userdata stands for, kept in its peer table (where tolua++ keeps the fields a script sets on an object)
// under a key that no script can make. An object that Lua holds (a node a script made, an action) is referenced
// by the handle and lives while it does; a game node is watched, and the handle is dead once the game lets it go.
struct Handle {
    iPtr* object = nullptr;
    bool holds = false;
    std::shared_ptr<bool> alive;

    bool live() const { return object != nullptr && (holds || (alive && *alive)); }
};

int collectHandle(lua_State* L) {
    static_cast<Handle*>(lua_touserdata(L, 1))->~Handle();
    return 0;
}

Handle* handleOf(lua_State* L, int index) {
    lua_getfenv(L, index);
    Handle* handle = nullptr;
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, &kHandleKey);
        lua_rawget(L, -2);
        handle = static_cast<Handle*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return handle;
}

// Gives the userdata at `index` a new handle.
Handle* newHandle(lua_State* L, int index) {
    lua_getfenv(L, index);
    if (!lua_istable(L, -1) || lua_rawequal(L, -1, LUA_REGISTRYINDEX)) {  // tolua++'s mark of "no peer"
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfenv(L, index);
    }
    lua_pushlightuserdata(L, &kHandleKey);
    auto* handle = new (lua_newuserdata(L, sizeof(Handle))) Handle;
    lua_pushlightuserdata(L, &kHandleMetaKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushcfunction(L, collectHandle);
        lua_setfield(L, -2, "__gc");
        lua_pushlightuserdata(L, &kHandleMetaKey);
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return handle;
}

// The object that the userdata at `index` stands for while it is alive; null once it has ended.
iPtr* liveObject(lua_State* L, int index) {
    const Handle* handle = handleOf(L, index);
    return handle != nullptr && handle->live() ? handle->object : nullptr;
}

// The finalizer of every bound class: gives back the reference that the userdata held, then runs tolua++'s own
// (the first upvalue), which frees the objects that Lua owns outright.
int collect(lua_State* L) {
    if (Handle* handle = handleOf(L, 1); handle != nullptr && handle->holds && handle->object != nullptr) {
        iPtr* object = std::exchange(handle->object, nullptr);
        intrusive_ptr_release(object);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    if (!lua_isfunction(L, -1)) return 0;
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    return 0;
}

// Puts `collect` in front of the finalizer of the metatable at the top.
void wrapCollector(lua_State* L) {
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);
    if (lua_tocfunction(L, -1) == collect) return lua_pop(L, 1);
    lua_pushcclosure(L, collect, 1);
    lua_pushliteral(L, "__gc");
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

// tolua++ keeps one userdata per address. One left from an object that has ended must not stand for a new object
// made at the same address, perhaps of another type: it is taken out of the box, and the new object gets its own.
void forgetDeadUserdata(lua_State* L, void* stored, const char* type) {
    luaL_getmetatable(L, type);
    if (!lua_istable(L, -1)) return lua_pop(L, 1);
    lua_pushliteral(L, "tolua_ubox");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushliteral(L, "tolua_ubox");
        lua_rawget(L, LUA_REGISTRYINDEX);
    }
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, stored);
        lua_rawget(L, -2);
        const bool dead = lua_isuserdata(L, -1) && liveObject(L, -1) == nullptr && handleOf(L, -1) != nullptr;
        lua_pop(L, 1);
        if (dead) {
            lua_pushlightuserdata(L, stored);
            lua_pushnil(L);
            lua_rawset(L, -3);
        }
    }
    lua_pop(L, 2);
}

// Pushes the object as `type`. `alive` is null for an object that the userdata holds, else the watch of a game
// node.
void push(lua_State* L, iPtr* object, void* stored, const char* type, std::shared_ptr<bool> alive) {
    if (object == nullptr) {
        lua_pushnil(L);
        return;
    }
    forgetDeadUserdata(L, stored, type);
    tolua_pushusertype(L, stored, type);
    const int index = lua_gettop(L);
    if (lua_getmetatable(L, index) != 0) {
        wrapCollector(L);
        lua_pop(L, 1);
    }
    // A userdata found again in tolua++'s box has its handle already.
    if (const Handle* handle = handleOf(L, index); handle != nullptr && handle->live()) return;
    Handle* handle = newHandle(L, index);
    handle->object = object;
    handle->holds = alive == nullptr;
    handle->alive = std::move(alive);
    if (handle->holds) intrusive_ptr_add_ref(object);
}

// Pushes a node: one that a script made is held by its userdata, the game's own is watched.
void pushAnyNode(lua_State* L, Node* node, void* stored, const char* type) {
    if (node == nullptr || isMadeByScript(node)) return push(L, node, stored, type, nullptr);
    auto* watch = dynamic_cast<NodeWatch*>(node->getUserObject());
    if (watch == nullptr && node->getUserObject() == nullptr) {
        watch = new NodeWatch;
        node->setUserObject(Ptr<iPtr>(watch));
    }
    // A node that keeps a user object of its own is not shown to scripts.
    if (watch == nullptr) return lua_pushnil(L);
    push(L, node, stored, type, watch->alive);
}

// What a script may look up on an object or a class: its methods, variables and static functions, not the tables
// and functions that tolua++ keeps beside them (".get", ".set", ".collector", "tolua_ubox", the metamethods).
bool isPublicKey(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) return false;
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    const std::string_view key(text, size);
    if (key.empty() || key.front() == '.' || key.starts_with("tolua_")) return false;
    if (!key.starts_with("__")) return true;
    for (std::string_view event : {"index", "newindex", "gc", "mode", "call", "tostring", "len", "unm", "add", "sub",
                                   "mul", "div", "mod", "pow", "concat", "eq", "lt", "le", "metatable"}) {
        if (key.substr(2) == event) return false;
    }
    return true;
}

// Leaves the view of the value at the top in its place when it is a raw class table.
void replaceByView(lua_State* L) {
    if (!lua_istable(L, -1)) return;
    lua_pushlightuserdata(L, &kViewsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) return lua_pop(L, 1);
    lua_pushvalue(L, -2);
    lua_rawget(L, -2);
    if (lua_isnil(L, -1)) return lua_pop(L, 2);
    lua_replace(L, -3);
    lua_pop(L, 1);
}

// __index of every bound class's metatable: tolua++'s lookup (the first upvalue) for public keys only.
int objectIndex(lua_State* L) {
    if (!isPublicKey(L, 2)) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_call(L, 2, 1);
    replaceByView(L);
    return 1;
}

// __index of a class's view: the class table's entries (the first upvalue) for public keys only.
int viewIndex(lua_State* L) {
    if (!isPublicKey(L, 2)) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    replaceByView(L);
    return 1;
}

int refuseWrite(lua_State* L) {
    return luaL_error(L, "a bound class cannot be changed by a script");
}

void pushRegistryTable(lua_State* L, char* key) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlightuserdata(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// The name of the class whose metatable is at `index`, or null when it is no class table (or a view).
const char* className(lua_State* L, int index) {
    if (!lua_istable(L, index)) return nullptr;
    index = absolute(L, index);
    pushRegistryTable(L, &kIsViewKey);
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    const bool view = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    if (view) return nullptr;
    lua_pushvalue(L, index);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const char* name = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    lua_pop(L, 1);  // the name stays alive as a key of the registry
    return name;
}

// Pushes the view of the class table at `index`, making it on first use.
void pushView(lua_State* L, int index, const char* name) {
    index = absolute(L, index);
    pushRegistryTable(L, &kViewsKey);
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    lua_newtable(L);  // views view
    lua_newtable(L);  // views view meta
    lua_pushvalue(L, index);
    lua_pushcclosure(L, viewIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, refuseWrite);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, kProtected);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, index);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);  // views[class] = view
    // Static functions test their first argument for the class: tolua++ finds the class's name under the table.
    lua_pushvalue(L, -1);
    lua_pushstring(L, name);
    lua_rawset(L, LUA_REGISTRYINDEX);
    pushRegistryTable(L, &kIsViewKey);
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_remove(L, -2);
}

// Replaces the raw class tables among the fields of the table at `index` by their views.
void replaceClassesIn(lua_State* L, int index, int depth) {
    index = absolute(L, index);
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (const char* name = className(L, -1)) {
            pushView(L, -1, name);
            lua_pushvalue(L, -3);
            lua_insert(L, -2);
            lua_rawset(L, index);  // an existing field: allowed while the walk goes on
        } else if (depth > 0 && lua_istable(L, -1) && !lua_rawequal(L, -1, index) &&
                   !lua_rawequal(L, -1, LUA_GLOBALSINDEX)) {
            replaceClassesIn(L, -1, depth - 1);
        }
        lua_pop(L, 1);
    }
}

}  // namespace

void pushNode(lua_State* L, Node* node) {
    pushAnyNode(L, node, node, node != nullptr ? luaTypeOf(node) : lua_types::kNode);
}

void pushAction(lua_State* L, Action* action) {
    push(L, action, action, kAction, nullptr);
}

void pushHeldNode(lua_State* L, Node* node, void* stored, const char* type) {
    pushAnyNode(L, node, stored, type);
}

bool isObject(lua_State* L, int index, const char* type, bool held, bool optional, tolua_Error* error) {
    if (optional && lua_gettop(L) < std::abs(index)) return true;
    if (lua_type(L, index) == LUA_TUSERDATA && *static_cast<void**>(lua_touserdata(L, index)) != nullptr &&
        tolua_isusertype(L, index, type, 0, error) != 0 && (!held || liveObject(L, index) != nullptr)) {
        return true;
    }
    error->index = index;
    error->array = 0;
    // A handle of the right type whose object has ended says so.
    error->type = tolua_isusertype(L, index, type, 0, error) != 0 && !lua_isnil(L, index)
                      ? "an object that is still alive"
                      : type;
    return false;
}

void* checkObject(lua_State* L, int index, const char* type, bool held, const char* function) {
    tolua_Error error{};
    if (!isObject(L, index, type, held, false, &error)) {
        if (function != nullptr) {
            lua_pushfstring(L, "#ferror in function '%s'.", function);
            tolua_error(L, lua_tostring(L, -1), &error);
        }
        luaL_error(L, "argument #%d is not a live %s", index, type);
    }
    return *static_cast<void**>(lua_touserdata(L, index));
}

Node* checkNode(lua_State* L, int index, const char* type, const char* function) {
    checkObject(L, index, type, true, function);
    // The handle's object is the node itself, whichever bound type it was pushed as.
    return static_cast<Node*>(liveObject(L, index));
}

Action* checkAction(lua_State* L, int index, const char* function) {
    checkObject(L, index, kAction, true, function);
    return static_cast<Action*>(liveObject(L, index));
}

void markMadeByScript(Node* node) {
    if (node != nullptr) node->setUserData(&kMadeByScript);
}

bool isMadeByScript(const Node* node) {
    return node != nullptr && node->getUserData() == &kMadeByScript;
}

void sealBoundClasses(lua_State* L) {
    // Made before the walk of the registry, which must not grow while it is walked.
    pushRegistryTable(L, &kViewsKey);
    pushRegistryTable(L, &kIsViewKey);
    lua_pop(L, 2);
    // Every class metatable that tolua++ made: the registry maps its name to it and it to its name.
    lua_newtable(L);
    const int classes = lua_gettop(L);
    int count = 0;
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const char* name = className(L, -1);
            if (name != nullptr && std::string_view(name) == lua_tostring(L, -2)) {
                lua_pushvalue(L, -1);
                lua_rawseti(L, classes, ++count);
            }
        }
        lua_pop(L, 1);
    }
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, classes, i);
        lua_pushliteral(L, "__index");
        lua_rawget(L, -2);
        if (lua_tocfunction(L, -1) != objectIndex) {
            lua_pushcclosure(L, objectIndex, 1);
            lua_pushliteral(L, "__index");
            lua_insert(L, -2);
            lua_rawset(L, -3);
        } else {
            lua_pop(L, 1);
        }
        wrapCollector(L);
        lua_pushliteral(L, "__metatable");
        lua_pushstring(L, kProtected);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // The globals, and the modules among them ("proto").
    replaceClassesIn(L, LUA_GLOBALSINDEX, 1);
}

}  // namespace engine
