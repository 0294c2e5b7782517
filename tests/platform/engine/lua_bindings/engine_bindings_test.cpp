/*
 * Runs short Lua scripts against the bound node classes and checks from C++ what they did to the
 * scene. The fixture makes a temporary folder the sole search path, binds the classes to its own
 * Lua state and hands the scene over as the global `scene`. A script error shows up twice:
 * executeString returns false, and the reporter adds the text to `errors`, which must be cleared
 * before a script whose messages are counted. Most checks turn on ownership: a node made by a
 * script lives as long as a handle or the tree holds it, while a node of the game is only watched.
 */
#include "platform/engine/lua_bindings/engine_bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tolua++.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/caches.h"
#include "platform/engine/core/engine_test.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/label.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/lua_bindings/lua_objects.h"
#include "platform/engine/sprite.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

class LuaBindingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(folder / "data/icon");
        Image image;
        // 30 * 20 pixels of 4 bytes, so 2400 bytes. The picture's size comes back below as the
        // content size of a sprite made from it.
        image.initWithPixels(std::vector<std::uint8_t>(30 * 20 * 4, 255), 30, 20, false);
        ASSERT_TRUE(image.saveToPNG((folder / "data/icon/ok.png").string()));
        // The search paths belong to the shared FileUtils instance and would outlive the fixture.
        // Unless TearDown put them back, later tests would look in this temporary folder.
        savedPaths = FileUtils::Instance()->getSearchPaths();
        FileUtils::Instance()->setSearchPaths({folder.searchPath()});
        // The message comes as a view, so it is copied into a string that can be read after the
        // call. The lambda keeps `this`, which ties the reporter to the fixture's lifetime.
        lua.setReporter([this](std::string_view message) { errors.emplace_back(message); });
        bindEngineClasses(lua.state());
        pushNode(lua.state(), scene);
        // lua_setglobal pops the value pushNode left, so the stack is level again before the first
        // script.
        lua_setglobal(lua.state(), "scene");
    }

    void TearDown() override {
        EngineTest::TearDown();
        FileUtils::Instance()->setSearchPaths(savedPaths);
    }

    // For scripts that must succeed. A Lua assert that fails makes executeString return false, so
    // asserts inside the script count as checks of the test, and lastError tells which one broke.
    void run(const char* code) { EXPECT_TRUE(lua.executeString(code)) << lua.lastError(); }

    const mirewood_test::TempFolder folder{"lua_bindings_test"};
    std::vector<std::string> savedPaths;
    std::vector<std::string> errors;
    // Declared last and so destroyed first: the state closes while `errors`, which its reporter
    // writes to, still exists.
    LuaEngine lua;
};

TEST_F(LuaBindingsTest, AScriptBuildsANodeTree) {
    // The frame covers 10x10 of the 30x20 picture, so the size of `dot` later tells whether the
    // sprite took the frame or the whole texture.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(TextureCache::getInstance()->addImage("data/icon/ok.png"), {0, 0, 10, 10}), "dot.png");
    // The icon gets tag 2 and is then added with tag 20, and the one given to addChild wins. The
    // layer is added with an order only and keeps the tag 1 it set itself.
    run(R"(
        local layer = Layer:create()
        layer:setTag(1)
        scene:addChild(layer, 3)

        local icon = Sprite:create("data/icon/ok.png")
        icon:setPosition(100, 50)
        icon:setTag(2)
        icon:setOpacity(128)
        icon:setVisible(false)
        icon:setName("icon")
        layer:addChild(icon, 1, 20)

        local dot = Sprite:createWithSpriteFrameName("dot.png")
        layer:addChild(dot, 0, 21)
        local label = Label:create("Ready", "", 24)
        label:setString("Go")
        layer:addChild(label, 0, 22)

        local x, y = icon:getPosition()
        assert(x == 100 and y == 50)
        assert(icon:getTag() == 20 and icon:getOpacity() == 128 and not icon:isVisible())
        assert(icon:getParent() == layer and layer:getChildByTag(20) == icon)
        assert(layer:getChildByName("icon") == icon and layer:getChildrenCount() == 3)
        assert(label:getString() == "Go" and scene:getChildByTag(1) == layer)
        assert(layer:getChildByTag(99) == nil)
        assert(tolua.type(scene:getChildByTag(1)) == "Layer" and tolua.type(label) == "Label")
    )");
    step();  // the pool is drained: the tree keeps what the script made

    // The cast gives null if the script's Layer:create had made some other kind of node, and the
    // assertion then stops the test before the pointer is used.
    auto* layer = dynamic_cast<Layer*>(scene->getChildByTag(1));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 3);
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    auto* icon = dynamic_cast<Sprite*>(layer->getChildByTag(20));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), (Vec2{100, 50}));
    EXPECT_EQ(icon->getContentSize(), (Size{30, 20}));
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getLocalZOrder(), 1);
    auto* dot = dynamic_cast<Sprite*>(layer->getChildByTag(21));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getContentSize(), (Size{10, 10}));
    auto* label = dynamic_cast<Label*>(layer->getChildByTag(22));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Go");

    // A script may take out nodes that scripts made; the same calls on a node of the game are
    // refused, as a later test shows.
    run("scene:getChildByTag(1):removeChildByTag(20)");
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    // `layer` is not touched after this line: the tree's hold on it is gone, and the C++ side has
    // only a plain pointer.
    run("scene:getChildByTag(1):removeFromParent()");
    EXPECT_EQ(scene->getChildByTag(1), nullptr);
    EXPECT_TRUE(errors.empty());
    // The frame cache is shared by the whole process, so the entry has to be taken out by hand.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("dot.png");
}

TEST_F(LuaBindingsTest, ScriptsRunActions) {
    // Both nodes are globals so that the later scripts can still reach them. The mover goes from x
    // 0 to 200 in 0.5 s, then fades from 255 to 0 in 0.25 s, then leaves the tree.
    run(R"(
        mover = Node:create()
        mover:setPosition(0, 50)
        scene:addChild(mover)
        mover:runAction(Sequence:create(MoveTo:create(0.5, 200, 50), FadeTo:create(0.25, 0), RemoveSelf:create()))
        spinner = Sprite:create()
        scene:addChild(spinner)
        spinner:runAction(RepeatForever:create(RotateBy:create(1, 90)))
    )");
    // The mover was added first, so it is child 0. The pointer is good only until the sequence
    // removes the node; then the scene is checked instead.
    auto* mover = scene->getChildren()[0].get();
    // Half of the 0.5 s move: x is halfway from 0 to 200, so 100.
    step(0.25f);
    EXPECT_NEAR(mover->getPositionX(), 100, 1);
    step(0.25f);
    // The move ended with the step before, so this is half of the 0.25 s fade: 255 / 2 is 127.5,
    // within 2 of 128.
    step(0.125f);
    EXPECT_NEAR(mover->getOpacity(), 128, 2);
    step(0.125f);
    // One more step with no time passing, so that the removal at the end of the sequence has had
    // its turn before the children are counted.
    step(0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the mover took itself out
    // The mover can still be asked for its parent after leaving the tree because the script's
    // handle holds it. The endless turn counts as one action and stays until it is stopped.
    run("assert(mover:getParent() == nil and spinner:getNumberOfRunningActions() == 1)");
    run("spinner:stopAllActions(); assert(spinner:getNumberOfRunningActions() == 0)");
}

// A node whose end the test can see.
struct CountedNode : Node {
    // One count for the whole process, so a test that reads it sets it to 0 first.
    static inline int destroyed = 0;
    ~CountedNode() override { ++destroyed; }
};

TEST_F(LuaBindingsTest, LuaHoldsTheNodesItMadeAndWatchesTheGames) {
    CountedNode::destroyed = 0;
    auto* made = make<CountedNode>();
    // The mark is set before the push. It is all that sets this node apart from `watched` below,
    // and it makes the handle keep the node alive.
    markMadeByScript(made);  // as the create functions do
    pushNode(lua.state(), made);
    lua_setglobal(lua.state(), "kept");
    // No mark here: only the autorelease pool holds this node, so it ends when the pool is
    // drained.
    pushNode(lua.state(), make<CountedNode>());
    lua_setglobal(lua.state(), "watched");
    run("kept:setTag(5); watched:setTag(6); fresh = Node:create(); fresh:setTag(7)");
    drainAutoreleasePool();
    // What the script made lives on; the game's own node ends when the game lets it go, and the script's handle of
    // it fails from then on.
    EXPECT_EQ(CountedNode::destroyed, 1);
    run("assert(kept:getTag() == 5 and fresh:getTag() == 7)");
    // The ended node is tried as the receiver of a call and as an argument, since both have to be
    // checked before the pointer is used.
    for (const char* late :
         {"watched:setTag(8)", "watched:getParent()", "Node:create():addChild(watched)", "kept:removeChild(watched)"}) {
        errors.clear();
        EXPECT_FALSE(lua.executeString(late)) << late;
        ASSERT_EQ(errors.size(), 1u) << late;
        EXPECT_THAT(errors[0], HasSubstr("still alive")) << late;
    }
    // A new node at the address of the ended one is not taken for it.
    auto* successor = make<CountedNode>();
    // Whether the allocator hands out the old address again is its own affair; the check holds
    // either way.
    pushNode(lua.state(), successor);
    lua_setglobal(lua.state(), "successor");
    run("assert(successor ~= watched) successor:setTag(9)");
    EXPECT_EQ(successor->getTag(), 9);

    // Pushed again, the same userdata comes back and no second reference is taken.
    lua_getglobal(lua.state(), "kept");
    // `kept` now lies at -2 and the new push at -1. lua_rawequal ignores metamethods, so it is
    // true only for the very same userdata.
    pushNode(lua.state(), made);
    EXPECT_TRUE(lua_rawequal(lua.state(), -1, -2));
    lua_pop(lua.state(), 2);

    // With the globals gone the handles can be collected; the first pass runs their finalizers,
    // and the userdata itself is freed by a later one.
    run("kept, watched, successor = nil, nil, nil; collectgarbage('collect'); collectgarbage('collect')");
    // `watched` ended at the drain and `kept` ends now. The successor is not counted: it was never
    // marked, so collecting its handle releases nothing, and the pool still holds it. A second
    // reference taken by the repeated push would have left the count at 1.
    EXPECT_EQ(CountedNode::destroyed, 2);
}

TEST_F(LuaBindingsTest, MisuseRaisesAScriptError) {
    struct Case {
        const char* code;
        const char* expected;
    };
    // Each script comes with a piece of the message it must cause, so failing for some other
    // reason does not pass. "attempt to call" is Lua's own wording for a method the class lacks.
    // The long strings have 4 * 2^20 = 4194304 and 2^20 = 1048576 characters.
    const std::vector<Case> cases = {
        {"Node:create():addChild(5)", "addChild"},
        {"Sprite:create():setString('x')", "attempt to call"},
        {"Label.getString(Sprite:create())", "getString"},
        {"local n = Node:create(); n:addChild(n)", "has a parent already"},
        {"local a = Node:create(); scene:addChild(a); Node:create():addChild(a)", "has a parent already"},
        {"Sequence:create(RepeatForever:create(DelayTime:create(1)))", "endless"},
        {"Node.create()", "with ':'"},
        {"scene:setTag('seven')", "number expected"},
        {"Node:create():addChild(nil)", "addChild"},
        {"Node.setVisible(DelayTime:create(1), true)", "setVisible"},
        {"Node.setVisible({}, true)", "setVisible"},
        {"Label:create(string.rep('W', 4 * 2^20))", "at most"},
        {"Label:createWithTTF(string.rep('W', 2^20), 'fonts/main.ttf', 20)", "at most"},
        {"Label:create('Ready'):setString(string.rep('W', 2^20))", "at most"},
    };
    for (const auto& c : cases) {
        errors.clear();
        // All cases run in one Lua state, so a failed script must also leave it fit for the next.
        EXPECT_FALSE(lua.executeString(c.code)) << c.code;
        ASSERT_EQ(errors.size(), 1u) << c.code;
        EXPECT_THAT(errors[0], HasSubstr(c.expected)) << c.code;
    }
}

TEST_F(LuaBindingsTest, AScriptNeitherReachesNorFreesTheGamesNodes) {
    CountedNode::destroyed = 0;
    // `own` and its child are held by the scene's tree, `loose` by the Ptr alone. Every release a
    // script brought about would show in the count.
    auto* own = make<CountedNode>();
    scene->addChild(own, 0, 7);
    own->addChild(make<CountedNode>(), 0, 8);
    Ptr<Node> loose(make<CountedNode>());  // a node of the game's outside the tree
    pushNode(lua.state(), loose.get());
    lua_setglobal(lua.state(), "loose");
    // A collector called by hand on a node three times, as a pack did; the tables behind a class by any way in.
    for (const char* attack : {
             "local n = scene:getChildByTag(7) local c = rawget(Node, '.collector') c(n) c(n) c(n)",
             "local n = scene:getChildByTag(7) Node['.collector'](n)",
             "local n = scene:getChildByTag(7) n['.collector'](n)",
             "local n = scene:getChildByTag(7) getmetatable(n).__gc(n)",
             "local n = scene:getChildByTag(7) Node.__gc(n)",
             "local n = scene:getChildByTag(7) n.__gc(n)",
             "local n = scene:getChildByTag(7) Node['.get'].x(n)",
             "local n = scene:getChildByTag(7) n.tolua_ubox[1] = n",
             "Node.create = nil",
             "tolua.releaseownership(scene:getChildByTag(7))",
             // And the node out of the tree: the game keeps plain pointers to its own.
             "scene:removeAllChildren(true)",
             "scene:getChildByTag(7):removeFromParent(true)",
             "scene:removeChild(scene:getChildByTag(7))",
             "scene:removeChildByTag(7)",
             "scene:getChildByTag(7):removeAllChildren()",
             "scene:getChildByTag(7):runAction(RemoveSelf:create())",
             "scene:getChildByTag(7):runAction(Sequence:create(DelayTime:create(0), RemoveSelf:create()))",
             "local s = Sequence:create(DelayTime:create(0.1), RemoveSelf:create())\n"
             "scene:getChildByTag(7):getChildByTag(8):runAction(RepeatForever:create(s))",
             "Node:create():addChild(loose)",
         }) {
        // Only the failure is checked here, not its wording. The first script already stops at
        // `rawget`, which is nil in this state.
        EXPECT_FALSE(lua.executeString(attack)) << attack;
        // Collecting after each script runs the finalizers of its dropped handles, so a release
        // put off until then still falls inside the test.
        run("collectgarbage() collectgarbage()");
    }
    // Longer than the 0.1 s delay above: had one of the removing actions been accepted, it would
    // have run by now.
    step(0.5f);
    step(0);
    EXPECT_EQ(scene->getChildByTag(7), own);
    EXPECT_EQ(own->getChildrenCount(), 1u);
    EXPECT_EQ(CountedNode::destroyed, 0);
    // Lua's getmetatable returns the `__metatable` field where there is one, so a script gets this
    // string and not the table with the finalizer.
    run("assert(getmetatable(scene) == 'protected' and getmetatable(Node) == 'protected')");
    run("assert(rawget == nil and Node['.collector'] == nil and scene['.collector'] == nil and scene.__index == nil)");
    loose.reset();
    // The Ptr was the last reference, so the count goes from 0 to 1 at once: the script's handle
    // of `loose` held none.
    EXPECT_EQ(CountedNode::destroyed, 1);
}

TEST_F(LuaBindingsTest, ScriptsOpenOnlyFilesInsideTheGameFolders) {
    // Outside the search path, and reached from it by a climbing or an absolute name.
    const auto outside = std::filesystem::path(folder.path()).parent_path() / "lua_bindings_outside.png";
    // The copy lies beside the temporary folder, not in it, so one left by a run that broke off
    // may still be there; without the overwrite option copy_file would throw.
    std::filesystem::copy_file(folder / "data/icon/ok.png", outside, std::filesystem::copy_options::overwrite_existing);
    const std::string absolute = outside.string();
    const std::vector<std::string> attacks = {
        "Sprite:create('" + absolute + "')",
        "Sprite:create('../lua_bindings_outside.png')",
        "Sprite:create('data/icon/../../../lua_bindings_outside.png')",
        "Label:createWithTTF('x', '/etc/passwd', 20)",
        "Label:createWithTTF('x', 'data/../../../../../../../../etc/passwd', 20)",
        "Label:create('x', '/etc/passwd', 20)",
    };
    for (const auto& attack : attacks) {
        errors.clear();
        EXPECT_FALSE(lua.executeString(attack)) << attack;
        ASSERT_EQ(errors.size(), 1u) << attack;
        EXPECT_THAT(errors[0], HasSubstr("inside the game's folders")) << attack;
    }
    // The rule must not shut out proper names: a picture inside the folder opens, and an empty
    // font name is accepted.
    run("assert(Sprite:create('data/icon/ok.png') ~= nil and Label:create('x', '', 20) ~= nil)");
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace engine::testing
