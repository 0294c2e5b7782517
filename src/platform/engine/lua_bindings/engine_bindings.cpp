/*
 * Gives Lua scripts the engine's nodes, layers, sprites, labels and actions as classes whose
 * methods are small C functions on the Lua stack. A method reads its arguments through the
 * checking helpers, which raise a Lua error on a bad one, then calls the native object and pushes
 * the result back. Nodes made by a script are marked before they are pushed, and calls that would
 * take a node out of the tree refuse one without that mark. Actions that remove their node are
 * remembered in a registry table, the memory is carried to the sequence or loop around them, and
 * runAction tests it. Sealing the classes has to come after the binding.
 */
#include "platform/engine/lua_bindings/engine_bindings.h"

#include <tolua++.h>

#include <algorithm>
#include <vector>

#include "foundation/safe_path.h"
#include "platform/engine/action.h"
#include "platform/engine/label.h"
#include "platform/engine/lua/lua_class.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/lua_bindings/lua_objects.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace engine {

namespace {

using lua_types::kLabel;
using lua_types::kLayer;
using lua_types::kNode;
using lua_types::kSprite;
// Must stay the same string as the type name under which pushAction pushes and checkAction tests
// in lua_objects.cpp.
constexpr const char* kAction = "Action";
// Labels are short lines; a longer text would hold the window while it is laid out and drawn.
constexpr std::size_t kLongestLabelText = 1024;
// Registry key of the actions that take their node out of the tree (RemoveSelf, and what holds one).
char kRemovingActionsKey;

// --- Arguments ----------------------------------------------------------------------------------------------------

template <class T = Node>
T* self(lua_State* L, const char* type, const char* function) {
    // The cast itself is unchecked: T has to be the C++ class that `type` names, since the Lua
    // type test in checkNode is all that stands behind it. checkNode raises an error for a node
    // that has ended, so the result is a live one.
    return static_cast<T*>(checkNode(L, 1, type, function));
}

// Raises a Lua error when the value is missing or not convertible to a number; a numeric string
// passes, as elsewhere in Lua. Doubles are narrowed to float.
float number(lua_State* L, int index) {
    return static_cast<float>(luaL_checknumber(L, index));
}

// Raises a Lua error for a missing or non-numeric value, so optional integers are tested for nil
// by the caller first.
int integer(lua_State* L, int index) {
    return static_cast<int>(luaL_checkinteger(L, index));
}

// Only nil or a missing argument gives the fallback. Other values follow Lua's truth, so 0 counts
// as true.
bool flag(lua_State* L, int index, bool fallback) {
    return lua_isnoneornil(L, index) ? fallback : lua_toboolean(L, index) != 0;
}

// Static functions are called with ':' on their class table, which comes first.
void classTable(lua_State* L, const char* function) {
    // Tests for a table, not for the right class. It catches the '.' call, where the first real
    // argument slides into slot 1: Sprite.create("a.png") has a string there.
    if (!lua_istable(L, 1)) luaL_error(L, "call %s with ':' on its class", function);
}

// A file that a script names: a relative path inside the game's folders, as the search paths find it.
std::string fileName(lua_State* L, int index, const char* function, bool optional = false) {
    // The length comes from Lua, so the path test sees the whole string even when it holds zero
    // bytes. Nil raises an error here, also with `optional`, which lets through the empty string
    // and nothing more.
    std::size_t size = 0;
    const char* text = luaL_checklstring(L, index, &size);
    const std::string_view name(text, size);
    if ((optional && name.empty()) || isSafeRelativePath(name)) return std::string(name);
    luaL_error(L, "%s: '%s' is not a file inside the game's folders", function, text);
    // Not reached, because luaL_error does not return; it only satisfies the return type.
    return {};
}

// The limit counts bytes, not characters, so UTF-8 text may reach it sooner: 1024 bytes pass, 1025
// raise an error. Building the string from pointer and size keeps embedded zero bytes.
std::string labelText(lua_State* L, int index, const char* function) {
    std::size_t size = 0;
    const char* text = luaL_checklstring(L, index, &size);
    if (size > kLongestLabelText) {
        luaL_error(L, "%s: a label's text is at most %d bytes", function, static_cast<int>(kLongestLabelText));
    }
    return {text, size};
}

// Pushes a node that a script has just made.
void pushMade(lua_State* L, Node* node) {
    // The mark has to come first: pushNode reads it to choose between a handle that holds the node
    // and one that merely watches it. Pushed unmarked, a new node would have no reference from its
    // userdata. A null node is left unmarked and reaches the script as nil.
    markMadeByScript(node);
    pushNode(L, node);
}

// A script takes out of the tree only the nodes it made: the game keeps plain pointers to its own.
void checkRemovable(lua_State* L, const Node* node, const char* function) {
    // Null passes, so a lookup that found no child can be handed in directly.
    if (node != nullptr && !isMadeByScript(node)) luaL_error(L, "%s: the node is the game's own", function);
}

// Leaves the table of removing actions on the stack, one slot more than before, and creates it on
// first use. Its keys are the actions' userdata.
void pushRemovingActions(lua_State* L) {
    lua_pushlightuserdata(L, &kRemovingActionsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    // This second table becomes the metatable. Weak keys let the collector take an action's
    // userdata although it is listed here; with strong keys each marked action would stay in
    // memory for good.
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &kRemovingActionsKey);
    // A copy goes into the registry, since lua_rawset pops key and value and the caller still
    // needs the table on top.
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// `index` must be a positive one: the table is pushed before the index is used, which would shift
// a negative index by one. An action that was never marked reads as nil and so gives false. The
// stack ends as it began.
bool removesItsNode(lua_State* L, int index) {
    pushRemovingActions(L);
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    const bool removing = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return removing;
}

// Marks the action at the top as one that takes its node out of the tree.
void markRemoving(lua_State* L) {
    // With the table now on top, the action lies at -2; it is copied as the key and stays on the
    // stack as the caller's return value.
    pushRemovingActions(L);
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// The type test in Lua knows only the common action type, so the C++ cast tells finite actions
// from endless ones. The message counts without the class table in slot 1: a bad action at index 2
// is reported as argument #1.
FiniteTimeAction* finiteAction(lua_State* L, int index, const char* function) {
    auto* action = dynamic_cast<FiniteTimeAction*>(checkAction(L, index, function));
    if (action == nullptr) luaL_error(L, "argument #%d of '%s' is an endless action", index - 1, function);
    return action;
}

// --- Node ---------------------------------------------------------------------------------------------------------

void bindNode(lua_State* L) {
    LuaClass(L, kNode, lua_types::kObject)
        .function("create",
                  [](lua_State* L) {
                      classTable(L, "Node:create");
                      pushMade(L, Node::create());
                      return 1;
                  })
        .function("addChild",
                  [](lua_State* L) {
                      Node* node = self(L, kNode, "addChild");
                      Node* child = checkNode(L, 2, kNode, "addChild");
                      if (child == node || child->getParent() != nullptr) {
                          return luaL_error(L, "addChild: the child is this node or has a parent already");
                      }
                      // The game's own node would end with the script's tree.
                      checkRemovable(L, child, "addChild");
                      // A missing or nil order becomes 0 and a missing tag kInvalidTag, so
                      // addChild(child, nil, 7) sets the tag alone.
                      node->addChild(child, lua_isnoneornil(L, 3) ? 0 : integer(L, 3),
                                     lua_isnoneornil(L, 4) ? Node::kInvalidTag : integer(L, 4));
                      return 0;
                  })
        .function("removeChild",
                  [](lua_State* L) {
                      Node* node = self(L, kNode, "removeChild");
                      Node* child = checkNode(L, 2, kNode, "removeChild");
                      // Ownership matters only when the child really hangs under this node;
                      // otherwise the call goes on without a refusal.
                      if (child->getParent() == node) checkRemovable(L, child, "removeChild");
                      node->removeChild(child, flag(L, 3, true));
                      return 0;
                  })
        .function("removeChildByTag",
                  [](lua_State* L) {
                      Node* node = self(L, kNode, "removeChildByTag");
                      // Checks the child before anything is removed; no child under the tag gives
                      // null, which passes. This relies on removeChildByTag choosing the same
                      // child as getChildByTag when several share a tag.
                      checkRemovable(L, node->getChildByTag(integer(L, 2)), "removeChildByTag");
                      node->removeChildByTag(integer(L, 2), flag(L, 3, true));
                      return 0;
                  })
        .function("removeAllChildren",
                  [](lua_State* L) {
                      Node* node = self(L, kNode, "removeAllChildren");
                      // The whole list is checked before the first removal, so a single child of
                      // the game's own refuses the call and leaves the children as they were.
                      for (const auto& child : node->getChildren()) checkRemovable(L, child.get(), "removeAllChildren");
                      node->removeAllChildren(flag(L, 2, true));
                      return 0;
                  })
        .function("removeFromParent",
                  [](lua_State* L) {
                      Node* node = self(L, kNode, "removeFromParent");
                      // A node without a parent is in no tree that it could be taken from, so it
                      // needs no ownership test.
                      if (node->getParent() != nullptr) checkRemovable(L, node, "removeFromParent");
                      node->removeFromParent(flag(L, 2, true));
                      return 0;
                  })
        .function("getChildByTag",
                  [](lua_State* L) {
                      // Nil has two meanings here: there is no such child, or it is a game node
                      // with a user object of its own, which pushNode does not show to scripts.
                      pushNode(L, self(L, kNode, "getChildByTag")->getChildByTag(integer(L, 2)));
                      return 1;
                  })
        .function("getChildByName",
                  [](lua_State* L) {
                      pushNode(L, self(L, kNode, "getChildByName")->getChildByName(luaL_checkstring(L, 2)));
                      return 1;
                  })
        .function("getChildrenCount",
                  [](lua_State* L) {
                      lua_pushinteger(L,
                                      static_cast<lua_Integer>(self(L, kNode, "getChildrenCount")->getChildrenCount()));
                      return 1;
                  })
        .function("getParent",
                  [](lua_State* L) {
                      pushNode(L, self(L, kNode, "getParent")->getParent());
                      return 1;
                  })
        .function("setPosition",
                  [](lua_State* L) {
                      self(L, kNode, "setPosition")->setPosition(number(L, 2), number(L, 3));
                      return 0;
                  })
        .function("getPosition",
                  [](lua_State* L) {
                      const Vec2 position = self(L, kNode, "getPosition")->getPosition();
                      lua_pushnumber(L, position.x);
                      lua_pushnumber(L, position.y);
                      // Two separate results, read as local x, y = node:getPosition().
                      return 2;
                  })
        .function("setAnchorPoint",
                  [](lua_State* L) {
                      self(L, kNode, "setAnchorPoint")->setAnchorPoint({number(L, 2), number(L, 3)});
                      return 0;
                  })
        .function("setScale",
                  [](lua_State* L) {
                      self(L, kNode, "setScale")->setScale(number(L, 2));
                      return 0;
                  })
        .function("getScale",
                  [](lua_State* L) {
                      lua_pushnumber(L, self(L, kNode, "getScale")->getScale());
                      return 1;
                  })
        .function("setVisible",
                  [](lua_State* L) {
                      // Unlike flag(), a missing argument counts as false here, so setVisible()
                      // hides the node.
                      self(L, kNode, "setVisible")->setVisible(lua_toboolean(L, 2) != 0);
                      return 0;
                  })
        .function("isVisible",
                  [](lua_State* L) {
                      lua_pushboolean(L, self(L, kNode, "isVisible")->isVisible());
                      return 1;
                  })
        .function("setOpacity",
                  [](lua_State* L) {
                      // Clamped while still an int: 300 becomes 255, whereas a bare cast to eight
                      // bits would wrap it to 44.
                      const int opacity = std::clamp(integer(L, 2), 0, 255);
                      self(L, kNode, "setOpacity")->setOpacity(static_cast<std::uint8_t>(opacity));
                      return 0;
                  })
        .function("getOpacity",
                  [](lua_State* L) {
                      lua_pushinteger(L, self(L, kNode, "getOpacity")->getOpacity());
                      return 1;
                  })
        .function("setTag",
                  [](lua_State* L) {
                      self(L, kNode, "setTag")->setTag(integer(L, 2));
                      return 0;
                  })
        .function("getTag",
                  [](lua_State* L) {
                      lua_pushinteger(L, self(L, kNode, "getTag")->getTag());
                      return 1;
                  })
        .function("setName",
                  [](lua_State* L) {
                      self(L, kNode, "setName")->setName(luaL_checkstring(L, 2));
                      return 0;
                  })
        .function("getName",
                  [](lua_State* L) {
                      const std::string& name = self(L, kNode, "getName")->getName();
                      lua_pushlstring(L, name.data(), name.size());
                      return 1;
                  })
        .function("runAction",
                  [](lua_State* L) {
                      Node* node = self(L, kNode, "runAction");
                      Action* action = checkAction(L, 2, "runAction");
                      // An action with a target is already at work on a node, and one action
                      // object serves one run at a time.
                      if (action->getTarget() != nullptr) return luaL_error(L, "runAction: the action runs already");
                      // Running such an action removes the node later, when no script call is
                      // there to be checked, so the ownership rule is applied now. Actions without
                      // the mark may run on the game's own nodes.
                      if (removesItsNode(L, 2)) checkRemovable(L, node, "runAction");
                      pushAction(L, node->runAction(action));
                      return 1;
                  })
        .function("stopAllActions",
                  [](lua_State* L) {
                      self(L, kNode, "stopAllActions")->stopAllActions();
                      return 0;
                  })
        .function("getNumberOfRunningActions", [](lua_State* L) {
            const std::size_t count = self(L, kNode, "getNumberOfRunningActions")->getNumberOfRunningActions();
            lua_pushinteger(L, static_cast<lua_Integer>(count));
            return 1;
        });
}

// --- Layer, Sprite, Label -----------------------------------------------------------------------------------------

void bindLayerSpriteLabel(lua_State* L) {
    LuaClass(L, kLayer, kNode).function("create", [](lua_State* L) {
        classTable(L, "Layer:create");
        pushMade(L, Layer::create());
        return 1;
    });

    LuaClass(L, kSprite, kNode)
        .function(
            "create",
            [](lua_State* L) {
                classTable(L, "Sprite:create");
                // Without a name an empty sprite is made; a given name has to pass the path test.
                pushMade(L, lua_isnoneornil(L, 2) ? Sprite::create() : Sprite::create(fileName(L, 2, "Sprite:create")));
                return 1;
            })
        .function("createWithSpriteFrameName",
                  [](lua_State* L) {
                      classTable(L, "Sprite:createWithSpriteFrameName");
                      // A frame name is no path, so it is tested for being a string and not by
                      // fileName.
                      pushMade(L, Sprite::createWithSpriteFrameName(luaL_checkstring(L, 2)));
                      return 1;
                  })
        .function("setSpriteFrame", [](lua_State* L) {
            self<Sprite>(L, kSprite, "setSpriteFrame")->setSpriteFrame(std::string(luaL_checkstring(L, 2)));
            return 0;
        });

    LuaClass(L, kLabel, kNode)
        .function(
            "create",
            [](lua_State* L) {
                classTable(L, "Label:create");
                const std::string text = labelText(L, 2, "Label:create");
                // Nil is sorted out first because fileName would raise an error on it. Both nil
                // and "" end as an empty font name, so Label:create("Ready") and
                // Label:create("Ready", "") ask for the same label, at the default size of 20.
                const std::string font = lua_isnoneornil(L, 3) ? std::string() : fileName(L, 3, "Label:create", true);
                pushMade(L, Label::createWithSystemFont(text, font, static_cast<float>(luaL_optnumber(L, 4, 20))));
                return 1;
            })
        .function("createWithTTF",
                  [](lua_State* L) {
                      classTable(L, "Label:createWithTTF");
                      const std::string text = labelText(L, 2, "Label:createWithTTF");
                      // Font and size have no defaults here, in contrast to Label:create.
                      pushMade(L, Label::createWithTTF(text, fileName(L, 3, "Label:createWithTTF"), number(L, 4)));
                      return 1;
                  })
        .function("setString",
                  [](lua_State* L) {
                      Label* label = self<Label>(L, kLabel, "setString");
                      // The same limit as at creation, or a script could make a short label and
                      // lengthen it afterwards.
                      label->setString(labelText(L, 2, "setString"));
                      return 0;
                  })
        .function("getString", [](lua_State* L) {
            const std::string& text = self<Label>(L, kLabel, "getString")->getString();
            lua_pushlstring(L, text.data(), text.size());
            return 1;
        });
}

// --- Actions ------------------------------------------------------------------------------------------------------

template <class Make>
void actionClass(lua_State* L, const char* name, Make make) {
    // The name serves only the class table that scripts call create on. The objects themselves are
    // pushed as plain kAction, which is why finer kinds are told apart by dynamic_cast and not by
    // Lua type.
    LuaClass(L, name, kAction).function("create", make);
}

void bindActions(lua_State* L) {
    // NOLINTNEXTLINE(bugprone-unused-raii): registers the base type with its collector, and nothing else
    LuaClass(L, kAction, lua_types::kObject);
    // The class table fills slot 1, so script arguments start at 2: MoveTo:create(0.5, 200, 50)
    // reads 0.5 from slot 2 and the point (200, 50) from slots 3 and 4.
    actionClass(L, "MoveTo", [](lua_State* L) {
        pushAction(L, MoveTo::create(number(L, 2), {number(L, 3), number(L, 4)}));
        return 1;
    });
    actionClass(L, "MoveBy", [](lua_State* L) {
        pushAction(L, MoveBy::create(number(L, 2), {number(L, 3), number(L, 4)}));
        return 1;
    });
    actionClass(L, "ScaleTo", [](lua_State* L) {
        pushAction(L, ScaleTo::create(number(L, 2), number(L, 3)));
        return 1;
    });
    actionClass(L, "RotateBy", [](lua_State* L) {
        pushAction(L, RotateBy::create(number(L, 2), number(L, 3)));
        return 1;
    });
    actionClass(L, "FadeTo", [](lua_State* L) {
        // Clamped before the cast for the same reason as in setOpacity.
        pushAction(L, FadeTo::create(number(L, 2), static_cast<std::uint8_t>(std::clamp(integer(L, 3), 0, 255))));
        return 1;
    });
    actionClass(L, "FadeIn", [](lua_State* L) {
        pushAction(L, FadeIn::create(number(L, 2)));
        return 1;
    });
    actionClass(L, "FadeOut", [](lua_State* L) {
        pushAction(L, FadeOut::create(number(L, 2)));
        return 1;
    });
    actionClass(L, "DelayTime", [](lua_State* L) {
        pushAction(L, DelayTime::create(number(L, 2)));
        return 1;
    });
    actionClass(L, "Show", [](lua_State* L) {
        pushAction(L, Show::create());
        return 1;
    });
    actionClass(L, "Hide", [](lua_State* L) {
        pushAction(L, Hide::create());
        return 1;
    });
    actionClass(L, "RemoveSelf", [](lua_State* L) {
        pushAction(L, RemoveSelf::create());
        // Has to follow pushAction, as it marks whatever lies on top of the stack.
        markRemoving(L);
        return 1;
    });
    actionClass(L, "Sequence", [](lua_State* L) {
        // Needed here above all: with '.', the first action would sit in slot 1 and the loop from
        // 2 would drop it silently.
        classTable(L, "Sequence:create");
        std::vector<FiniteTimeAction*> steps;
        bool removing = false;
        // The calls in the loop leave the stack level as it was, so lua_gettop keeps giving the
        // number of arguments.
        for (int i = 2; i <= lua_gettop(L); ++i) {
            steps.push_back(finiteAction(L, i, "Sequence:create"));
            // Looking at the direct steps is enough, because a nested sequence got its own mark
            // when it was made. With inner = Sequence:create(RemoveSelf:create()), an outer
            // Sequence:create(DelayTime:create(1), inner) finds inner marked, is marked in turn,
            // and runAction refuses it on a node of the game.
            removing = removing || removesItsNode(L, i);
        }
        if (steps.empty()) return luaL_error(L, "Sequence:create needs at least one action");
        pushAction(L, Sequence::create(steps));
        if (removing) markRemoving(L);
        return 1;
    });
    actionClass(L, "RepeatForever", [](lua_State* L) {
        // Only actions with a duration may be repeated; the cast gives null for other kinds, while
        // a value that is no live action has already raised an error in checkAction.
        auto* step = dynamic_cast<ActionInterval*>(checkAction(L, 2, "RepeatForever:create"));
        if (step == nullptr) return luaL_error(L, "RepeatForever:create needs an action that takes time");
        const bool removing = removesItsNode(L, 2);
        pushAction(L, RepeatForever::create(step));
        // The mark moves to the loop, since that is the object runAction will look up.
        if (removing) markRemoving(L);
        return 1;
    });
}

}  // namespace

// Node is bound before the classes that name it as their base. Sealing goes last because it walks
// the class metatables registered by then, guards their lookups and finalizers, and swaps the
// class tables among the globals for read-only views; a class bound afterwards would miss this.
void bindEngineClasses(lua_State* L) {
    bindNode(L);
    bindLayerSpriteLabel(L);
    bindActions(L);
    sealBoundClasses(L);
}

}  // namespace engine
