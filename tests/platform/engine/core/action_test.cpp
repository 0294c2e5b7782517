/*
 * Checks actions by what they do to nodes: a test puts nodes into the running scene, starts
 * actions on them, steps the director by a chosen time and reads back position, rotation, opacity
 * or frame. Since time moves only by these steps, the expected values can be worked out from their
 * lengths. The pool lets go of new objects at the end of a frame, so whatever is used after a step
 * must be held by the scene, by a running action's node or by a Ptr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"

namespace engine::testing {
namespace {

using ActionTest = EngineTest;

// The scene holds the node from here on, so the plain pointer stays good until the node is
// removed.
Node* runningNode(Scene* scene) {
    auto* node = Node::create();
    scene->addChild(node);
    return node;
}

TEST_F(ActionTest, LeftoverTimeCarriesIntoTheNextStep) {
    auto* node = runningNode(scene);
    node->runAction(Sequence::create({MoveBy::create(0.1f, {100, 0}), MoveBy::create(0.1f, {0, 100})}));
    // The first move takes 0.1 s; the 0.05 s left over are half of the second, hence y = 50. The
    // next step needs only 0.05 s of its 0.15 to finish.
    step(0.15f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    step(0.15f);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A repeated round starts with what the last one left over.
    auto* other = runningNode(scene);
    other->runAction(RepeatForever::create(MoveBy::create(0.1f, {10, 0})));
    // Two whole rounds give 20, and the 0.05 s left over give half a round more: 25.
    step(0.25f);
    EXPECT_NEAR(other->getPositionX(), 25, 1e-3);
}

TEST_F(ActionTest, ActionsRunOnHiddenNodesAndShowHideBlinkRestore) {
    auto* node = runningNode(scene);
    node->setVisible(false);
    node->runAction(Sequence::create({FadeOut::create(0.1f), Show::create(), ScaleTo::create(0.1f, 2)}));
    // The step ends exactly with the fade, and Show, which takes no time, must still run within
    // it.
    step(0.1f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_TRUE(node->isVisible());
    step(0.1f);
    EXPECT_FLOAT_EQ(node->getScale(), 2);

    auto* blinking = runningNode(scene);
    blinking->runAction(Blink::create(1, 2));
    bool hidden = false;
    // 24 default steps of 1/24 s make up the blink's one second. Being hidden is gathered along
    // the way, because the final state alone would not show that it blinked.
    for (int i = 0; i < 24; ++i) {
        step();
        hidden = hidden || !blinking->isVisible();
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(blinking->isVisible());
}

TEST_F(ActionTest, AnActionCanBeStoppedFromItsOwnCallback) {
    auto* node = runningNode(scene);
    int calls = 0;
    // The callback empties the node's list of actions while that list is being stepped. The move
    // behind it must not start, and the repeating action, added second, must go before it has
    // counted once.
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          ++calls;
                                          node->stopAllActions();
                                      }),
                                      MoveBy::create(0.1f, {50, 0})}));
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++calls; })})));
    // Long enough for four rounds of the repeating counter, had it survived.
    step(0.2f);
    step(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOut) {
    auto* node = runningNode(scene);
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    step(0.05f);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // The node leaves the scene in the middle of its own action's step. Only the scene is asked
    // afterwards, since the node may be gone.
    step(0.05f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Many nodes with actions, some of which end or are taken away each frame: every node still finds its own
// actions, its pause holds only it, and the others run on.
TEST_F(ActionTest, EachNodeKeepsItsOwnActionsWhileOthersComeAndGo) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 30; ++i) {
        nodes.push_back(runningNode(scene));
        auto* spin = RepeatForever::create(RotateBy::create(1, 90));
        // The tag is the node's index, so finding it later proves that the node got its own action
        // and not a neighbour's.
        spin->setTag(i);
        nodes.back()->runAction(spin);
        if (i % 3 == 0) nodes.back()->runAction(DelayTime::create(0.01f));  // ends in the first frame
    }
    nodes[4]->pause();
    step(0.1f);
    // Even nodes lose their spin after one step, among them node 4, which is still paused.
    for (int i = 0; i < 30; i += 2) nodes[i]->stopAllActions();
    nodes[7]->removeFromParent();
    step(0.1f);
    for (int i = 0; i < 30; ++i) {
        // Node 7 was removed from its parent, so its pointer must not be used any more.
        if (i == 7) continue;
        SCOPED_TRACE(i);
        const bool kept = i % 2 == 1;
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), kept ? 1u : 0u);
        EXPECT_EQ(nodes[i]->getActionByTag(i) != nullptr, kept);
        // At 90 degrees a second each 0.1 s step turns a node by 9: odd nodes had two steps, even
        // ones had one, and node 4 was paused before the first.
        EXPECT_FLOAT_EQ(nodes[i]->getRotation(), kept ? 18.0f : i == 4 ? 0.0f : 9.0f);
    }
    nodes[4]->resume();
    nodes[5]->runAction(DelayTime::create(1));
    step(0.1f);
    // The spin and the new one-second delay run side by side, and the third step brings the
    // rotation to 27.
    EXPECT_EQ(nodes[5]->getNumberOfRunningActions(), 2u);
    EXPECT_FLOAT_EQ(nodes[5]->getRotation(), 27.0f);
}

TEST_F(ActionTest, ValuesAlongTheWay) {
    struct Case {
        const char* name;
        Ptr<Action> action;  // held: the pool lets go at the end of each frame
        float dt;
        float (*read)(Node*);
        float expected;
    };
    // These capture nothing, so the unary + in the table can turn them into the plain function
    // pointers that `read` holds.
    const auto x = [](Node* n) { return n->getPositionX(); };
    const auto y = [](Node* n) { return n->getPositionY(); };
    const auto rot = [](Node* n) { return n->getRotation(); };
    const auto opacity = [](Node* n) { return float(n->getOpacity()); };
    // Some of the sums: a turn to 270 goes the short way, to -90; a fade from 255 to 55 is at 155
    // halfway; ease in with rate 2 gives 0.5 squared, a quarter of 100; sine out gives sin(45°),
    // or 0.7071; 1.25 s of 0.5 s rounds are 2.5 rounds of 10.
    const Case cases[] = {
        {"move to half", MoveTo::create(1, {100, 0}), 0.5f, +x, 50},
        {"jump at top of hop", JumpBy::create(1, {0, 0}, 40, 1), 0.5f, +y, 40},
        {"jump lands", JumpTo::create(1, {0, 30}, 40, 2), 1, +y, 30},
        {"rotate short way", RotateTo::create(1, 270), 1, +rot, -90},
        {"rotate by", RotateBy::create(1, 400), 0.5f, +rot, 200},
        {"fade to", FadeTo::create(1, 55), 0.5f, +opacity, 155},
        {"ease in", EaseIn::create(MoveBy::create(1, {100, 0}), 2), 0.5f, +x, 25},
        {"sine out", EaseSineOut::create(MoveBy::create(1, {100, 0})), 0.5f, +x, 70.7107f},
        {"spawn", Spawn::create({MoveBy::create(1, {100, 0}), DelayTime::create(2)}), 1.5f, +x, 100},
        {"repeat", Repeat::create(MoveBy::create(0.5f, {10, 0}), 3), 1.25f, +x, 25},
    };
    for (const auto& c : cases) {
        auto* node = runningNode(scene);
        node->runAction(c.action.get());
        // Nodes of earlier cases stay in the scene and are stepped as well, which does no harm:
        // each is read right after its own step.
        step(c.dt);
        EXPECT_NEAR(c.read(node), c.expected, 0.01) << c.name;
    }
}

TEST_F(ActionTest, NumberedFramesMakeOneSharedAnimationUntilTheFramesChange) {
    auto* cache = SpriteFrameCache::getInstance();
    const auto add = [&](const std::string& name, float width) {
        auto frame = SpriteFrame::create(nullptr, Rect{0, 0, width, 4});
        frame->setName(name);
        cache->addSpriteFrame(frame, name);
    };
    add("test_walk_1.png", 1);
    add("test_walk_2.png", 2);
    add("test_stand_3.png", 3);
    // Held, because the test goes on using this animation after the cache has made a longer one.
    Ptr<Animation> walk(cache->numberedAnimation("test_walk_", 0.1f));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getFrames().size(), 2u);
    // The same prefix and delay give the same object; another delay gives another.
    EXPECT_EQ(cache->numberedAnimation("test_walk_", 0.1f), walk.get());
    EXPECT_NE(cache->numberedAnimation("test_walk_", 0.2f), walk.get());
    // The numbering goes on through the second prefix: 1 and 2 are walk frames, and 3 exists only
    // as a stand frame.
    EXPECT_EQ(cache->numberedAnimation("test_walk_", 0.1f, "test_stand_")->getFrames().size(), 3u);
    EXPECT_EQ(cache->numberedAnimation("test_none_", 0.1f), nullptr);

    // A frame that comes later lengthens the animation made afterwards; the one in use keeps its frames.
    add("test_walk_3.png", 5);
    Ptr<Animation> longer(cache->numberedAnimation("test_walk_", 0.1f));
    EXPECT_EQ(longer->getFrames().size(), 3u);
    EXPECT_EQ(walk->getFrames().size(), 2u);

    // A sprite's loop plays the new frames from their start once it starts again.
    auto* sprite = Sprite::create();
    scene->addChild(sprite);
    auto* animate = Animate::create(walk.get());
    auto* loop = RepeatForever::create(animate);
    sprite->runAction(loop);
    // At 0.1 s a frame, 0.15 s lies in the second one.
    step(0.15f);
    EXPECT_EQ(sprite->getFrameName(), "test_walk_2.png");
    animate->setAnimation(longer.get());
    // Restarting the loop rewinds it in place, without a second runAction, so the sprite still has
    // one action at the end. After 0.01 s it shows the first frame, after 0.21 s the third.
    loop->startWithTarget(sprite);
    step(0.01f);
    EXPECT_EQ(sprite->getFrameName(), "test_walk_1.png");
    step(0.2f);
    EXPECT_EQ(sprite->getFrameName(), "test_walk_3.png");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);

    // The cache is shared beyond this test, so its frames are taken out again. The animation made
    // from them must then no longer be handed out either.
    for (const char* name : {"test_walk_1.png", "test_walk_2.png", "test_walk_3.png", "test_stand_3.png"}) {
        cache->removeSpriteFrameByName(name);
    }
    EXPECT_EQ(cache->numberedAnimation("test_walk_", 0.1f), nullptr);
}

}  // namespace
}  // namespace engine::testing
