/*
 * Builds small node trees under the fixture's scene, advances them with step() and compares
 * drawing order, transforms, inherited opacity and colour, entering and leaving, and lifetime with
 * what is expected. Two probe nodes report what cannot be seen from outside: one logs its name
 * when drawn, the other sets a flag when destroyed. Ownership depends on the steps: a newly made
 * node is held by the autorelease pool until a frame ends, and after that only its parent or a Ptr
 * keeps it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine_test.h"
#include "platform/engine/action.h"
#include "platform/engine/node.h"
#include "platform/engine/renderer.h"

namespace engine::testing {
namespace {

// Records the order in which nodes draw.
class Recorder : public Node {
public:
    // The log is borrowed and belongs to the test. It is written on each draw, so no frame may run
    // with a recorder still in the scene once the vector is gone.
    Recorder(std::vector<std::string>* log, std::string name) : _log(log) { setName(std::move(name)); }
    void draw(Renderer&, const AffineTransform&) override { _log->push_back(getName()); }

private:
    std::vector<std::string>* _log;
};

// Sets a flag when destroyed.
class Watched : public Node {
public:
    explicit Watched(bool* destroyed) : _destroyed(destroyed) {}
    ~Watched() override { *_destroyed = true; }
    int calls = 0;

private:
    bool* _destroyed;
};

using NodeTest = EngineTest;

TEST_F(NodeTest, DrawsByZThenArrivalWithNegativeZBehindTheParent) {
    std::vector<std::string> log;
    auto* parent = make<Recorder>(&log, "parent");
    scene->addChild(parent);
    const struct {
        const char* name;
        int z;
    } children[] = {{"a0", 0}, {"b-1", -1}, {"c1", 1}, {"d0", 0}, {"e-1", -1}, {"f-5", -5}};
    // The names carry the z, and the children arrive out of z order, so arrival alone cannot give
    // the expected row: -5, then both of -1, the parent, both of 0, then 1.
    for (const auto& c : children) parent->addChild(make<Recorder>(&log, c.name), c.z);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"f-5", "b-1", "e-1", "parent", "a0", "d0", "c1"}));

    // A reordered child goes after the others of its new z.
    log.clear();
    // The z stays 0 here, yet the call counts as a new arrival: a0 now draws after d0.
    parent->reorderChild(parent->getChildByName("a0"), 0);
    // f-5 crosses from behind the parent to its front and lands after c1, which came to z 1 before
    // it.
    parent->getChildByName("f-5")->setLocalZOrder(1);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"b-1", "e-1", "parent", "d0", "a0", "c1", "f-5"}));
}

// Frames in which children are added, reordered or taken out: each frame draws them by z and then arrival, as a
// full sort of all of them would. A few change in a frame of a small layer; most do in a frame of the world's unit
// layer, whose z are map heights far from zero, many of them equal.
TEST_F(NodeTest, KeepsTheDrawingOrderWhileChildrenMove) {
    const struct {
        const char* name;
        int children;
        int changesPerFrame;  // at most: frames make a quarter, a half, three quarters and all of this many
        int zLow, zSpan;      // z are drawn from [zLow, zLow + zSpan)
    } cases[] = {
        {"a few of a few", 60, 5, -3, 7},
        {"most of many, far from zero", 400, 380, 10'000'000, 300},
        {"most of many, wide apart", 300, 290, -1'000'000, 2'000'000},
        {"most of very many", 1500, 3000, 10'000'000, 2'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        auto* parent = make<Recorder>(&log, "parent");
        scene->addChild(parent);
        // The standard fixes the numbers mt19937 gives for a seed, though not those of its
        // distributions, so taking plain remainders makes a failing frame repeat anywhere.
        std::mt19937 random(17);
        int named = 0;
        const auto z = [&] { return c.zLow + static_cast<int>(random() % static_cast<unsigned>(c.zSpan)); };
        const auto addOne = [&] { parent->addChild(make<Recorder>(&log, std::to_string(named++)), z()); };
        for (int i = 0; i < c.children; ++i) addOne();
        for (int frame = 0; frame < 40; ++frame) {
            const auto pick = [&] { return parent->getChildren()[random() % parent->getChildrenCount()].get(); };
            // Multiplying before dividing keeps the quarters from rounding to nothing: 5 changes
            // give 1, 2, 3 and 5 over four frames.
            const int changes = std::max(1, c.changesPerFrame * (1 + frame % 4) / 4);
            for (int change = 0; change < changes; ++change) {
                // Of eight outcomes one adds, one removes and six reorder, so the count hovers
                // around its start and pick() has a child to choose. The same child may be moved
                // more than once in a frame.
                switch (random() % 8) {
                    case 0:
                        addOne();
                        break;
                    case 1:
                        parent->removeChild(pick(), true);
                        break;
                    default:
                        parent->reorderChild(pick(), z());
                        break;
                }
            }
            std::vector<Node*> expected;
            for (const auto& child : parent->getChildren()) expected.push_back(child.get());
            std::sort(expected.begin(), expected.end(), [](const Node* a, const Node* b) {
                if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
                return a->getOrderOfArrival() < b->getOrderOfArrival();
            });
            std::vector<std::string> expectedLog;
            bool parentDrawn = false;
            for (const Node* child : expected) {
                // The parent draws itself before its first child of z 0 or more. In the cases far
                // above zero that puts it first of all.
                if (!parentDrawn && child->getLocalZOrder() >= 0) {
                    expectedLog.emplace_back("parent");
                    parentDrawn = true;
                }
                expectedLog.push_back(child->getName());
            }
            // With negative children only, the parent comes last.
            if (!parentDrawn) expectedLog.emplace_back("parent");
            log.clear();
            step();
            ASSERT_EQ(log, expectedLog) << "frame " << frame;
        }
        // The log ends with this round of the loop, so its recorders must leave the scene before
        // the next case draws.
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, TransformsConvertBetweenSpaces) {
    auto* parent = Node::create();
    parent->setContentSize({100, 50});
    parent->setPosition(200, 100);  // anchor in the middle: origin at (150, 75)
    parent->setScale(2);
    scene->addChild(parent);
    auto* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0, 0});
    child->setPosition(10, 5);
    parent->addChild(child);
    // The scaled anchor offset is 50 * 2 by 25 * 2, so the parent's origin lies at (100, 50). The
    // child adds twice its position, (20, 10), giving (120, 60); the point (130, 70) is 10 beyond
    // that both ways, or 5 in the child's units.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), (Vec2{200 - 100 + 20, 100 - 50 + 10}));
    const Vec2 back = child->convertToNodeSpace({130, 70});
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);

    parent->setScale(1);
    parent->setRotation(90);  // clockwise: local +x points down
    // AR measures from the anchor, which stays at (200, 100) whatever the turn; 10 along the
    // turned x axis is 10 down.
    const Vec2 p = parent->convertToWorldSpaceAR({10, 0});
    EXPECT_NEAR(p.x, 200, 1e-3);
    EXPECT_NEAR(p.y, 90, 1e-3);
    EXPECT_EQ(child->getBoundingBox(), (Rect{10, 5, 10, 10}));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenAsked) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    auto* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 0});
    EXPECT_EQ(late->getDisplayedColor(), (Color3B{255, 0, 0}));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    Ptr<Node> kept(parent);
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, AnOrphanIsReleasedAtTheEndOfTheFrameAndAKeptOneLives) {
    bool orphanGone = false, keptGone = false;
    make<Watched>(&orphanGone);
    scene->addChild(make<Watched>(&keptGone));
    step();
    EXPECT_TRUE(orphanGone);
    EXPECT_FALSE(keptGone);
    scene->removeAllChildren();
    EXPECT_TRUE(keptGone);  // a removed node goes at once
}

TEST_F(NodeTest, ANodeRemovedInItsOwnCallbacksLivesUntilTheyReturn) {
    bool destroyed = false;
    auto* node = make<Watched>(&destroyed);
    scene->addChild(node);
    step();  // the pool lets go: the scene is the only owner now
    bool aliveInside = false;
    // The lambda holds a bare pointer: a Ptr would own the node and keep it alive whatever the
    // engine did.
    node->schedule(
        [&, node](float) {
            node->removeFromParent();
            aliveInside = !destroyed;
            node->calls++;  // would be a use after free if the node were gone
        },
        "remove", 0);
    step();
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);

    // The same from an action's callback.
    destroyed = false;
    auto* other = make<Watched>(&destroyed);
    scene->addChild(other);
    step();
    // The move behind the callback leaves the sequence unfinished when its node is removed, so the
    // engine returns into an action whose target has left the scene.
    other->runAction(Sequence::create({CallFunc::create([&, other] {
                                           other->removeFromParent();
                                           aliveInside = !destroyed;
                                           other->calls++;
                                       }),
                                       MoveBy::create(1, {10, 0})}));
    step();
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, TimersAndActionsEndWithTheirNode) {
    int calls = 0;
    bool destroyed = false;
    auto* node = make<Watched>(&destroyed);
    scene->addChild(node);
    node->schedule([&](float) { ++calls; }, "tick", 0);
    // Endless by itself, so removing the node is what ends it; if the action or the timer went on
    // holding the node, destroyed would stay false.
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    step();
    EXPECT_EQ(calls, 1);
    node->removeFromParent();
    step();
    step();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, ReplacingASceneWaitsForTheNextFrame) {
    auto* next = Scene::create();
    bool enteredEarly = false;
    Director::getInstance()->replaceScene(next);
    // Read before the step and checked after it: next must not be entered inside the call that
    // asks for it.
    enteredEarly = next->isRunning();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
    step();
    EXPECT_FALSE(enteredEarly);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    scene = next;
}

}  // namespace
}  // namespace engine::testing
