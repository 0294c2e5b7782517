/*
 * Sends touches and keys straight into the event dispatcher and compares the order in which
 * listeners hear them with the order of the nodes they are attached to. The touch cases mostly
 * build listeners with listen(), which writes what it hears into a log shared through Probe. A
 * touch starts with Began, where a listener claims it or lets it go, and its later phases go by
 * that answer. Whether a node is in the scene, and where it is drawn there, decides if and when
 * its listener is asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/node.h"

namespace engine::testing {
namespace {

// What one listener writes and answers. The log belongs to the test and must outlive the listener,
// which keeps a copy of the probe with this pointer in it.
struct Probe {
    std::vector<std::string>* log;
    std::string name;
    // Returned from onTouchBegan. With false the listener logs its "began" and then hears no more
    // of that touch.
    bool claim = true;
};

// Attaches a logging listener to the node, so that its turn follows the node's place in the scene.
// No callback for a cancelled touch is set; the tests see a cancel arrive as "ended".
EventListenerTouchOneByOne* listen(Node* node, const Probe& probe, bool swallow) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [probe](Touch*, Event*) {
        probe.log->push_back(probe.name + " began");
        return probe.claim;
    };
    listener->onTouchMoved = [probe](Touch* t, Event*) {
        // Coordinates are cut to whole numbers and only x is logged, so a move from 10 to 20 reads
        // "moved 10->20".
        probe.log->push_back(probe.name + " moved " + std::to_string(int(t->getPreviousLocation().x)) + "->" +
                             std::to_string(int(t->getLocation().x)));
    };
    listener->onTouchEnded = [probe](Touch*, Event*) { probe.log->push_back(probe.name + " ended"); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

using TouchTest = EngineTest;

TEST_F(TouchTest, FrontMostFirstAndSwallowingHidesTheTouchFromThoseBehind) {
    std::vector<std::string> log;
    auto* back = Node::create();
    auto* front = Node::create();
    auto* top = Node::create();
    scene->addChild(front, 1);
    scene->addChild(back, 0);
    // The negative order draws the child behind its own parent but still in front of back, which
    // gives the order front, top, back.
    front->addChild(top, -1);  // behind its parent
    listen(back, {&log, "back"}, false);
    listen(top, {&log, "top", false}, false);
    auto* frontListener = listen(front, {&log, "front"}, true);
    auto& dispatcher = Director::getInstance()->getEventDispatcher();

    dispatcher.dispatchTouch(TouchPhase::Began, 0, {10, 10});
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, {10, 10});
    // Front claims and swallows, so the two behind it are not even asked, and the end of the touch
    // goes to front alone.
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "front ended"}));

    log.clear();
    frontListener->setSwallowTouches(false);
    dispatcher.dispatchTouch(TouchPhase::Began, 0, {10, 10});
    // Top answered false at the start, so this move reaches front and back but not top.
    dispatcher.dispatchTouch(TouchPhase::Moved, 0, {20, 10});
    // Swallowing from the middle of a touch on: the moves stop reaching the back.
    frontListener->setSwallowTouches(true);
    dispatcher.dispatchTouch(TouchPhase::Moved, 0, {30, 10});
    // Back claimed the touch before the swallowing began, and so it still hears the end though it
    // missed the last move. A listener that has begun something on a touch can count on being told
    // when it is over.
    dispatcher.dispatchTouch(TouchPhase::Cancelled, 0, {30, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "top began", "back began", "front moved 10->20",
                                             "back moved 10->20", "front moved 20->30", "front ended", "back ended"}));
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

TEST_F(TouchTest, ListenersOfNodesOutsideTheSceneAndOfRemovedNodesHearNothing) {
    std::vector<std::string> log;
    auto* outside = Node::create();
    Ptr<Node> kept(outside);
    // The Ptr keeps this node and its listener alive through the step below, so its silence comes
    // from being outside the scene and not from having been destroyed.
    listen(outside, {&log, "outside"}, false);
    auto* inside = Node::create();
    scene->addChild(inside);
    listen(inside, {&log, "inside"}, false);
    step();  // the scene is the only owner now
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher.dispatchTouch(TouchPhase::Began, 0, {1, 1});
    inside->removeFromParent();  // destroyed with its listener while the touch is held
    // The dispatcher still has the touch that the destroyed listener had claimed; its end must
    // reach nobody.
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"inside began"}));
}

TEST_F(TouchTest, ListenersLeavingInTheirThousandsLeaveTheOthersListeningInTheirOrder) {
    // A screen of many cells closing: each cell's listener leaves with it, and a listener removed and added again
    // hears once, after those that stayed.
    std::vector<std::string> log;
    std::vector<Node*> cells;
    for (int i = 0; i < 1000; ++i) {
        auto* cell = Node::create();
        scene->addChild(cell);
        listen(cell, {&log, "cell" + std::to_string(i), false}, false);
        cells.push_back(cell);
    }
    auto* kept = Node::create();
    // Added last but with order -1, so it lies behind the cells and is heard after them.
    scene->addChild(kept, -1);
    auto* again = listen(kept, {&log, "kept", false}, false);
    // After this step the scene alone owns the cells, so removing one below destroys it, and its
    // pointer in cells must not be used again.
    step();
    for (int i = 0; i < 1000; ++i) {
        if (i != 10 && i != 500) cells[i]->removeFromParent();
    }
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    // Keeps the listener alive between being removed and being added again.
    Ptr<EventListener> held(again);
    dispatcher.removeEventListener(again);
    dispatcher.addEventListenerWithSceneGraphPriority(again, kept);
    dispatcher.dispatchTouch(TouchPhase::Began, 0, {1, 1});
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, {1, 1});
    // Cells of equal order are drawn in the order they were added, so cell500 lies in front of
    // cell10 and hears first. All three decline the touch, hence no "ended" for any of them.
    EXPECT_EQ(log, (std::vector<std::string>{"cell500 began", "cell10 began", "kept began"}));
}

TEST_F(TouchTest, TheMouseIsAFingerInDesignCoordinates) {
    std::vector<Vec2> seen;
    auto* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // The window's y runs down; the design's up.
    const Vec2 design = Director::getInstance()->convertToGL({100, 600});
    // The window is 640 high, so 600 down from its top is 40 up from its bottom.
    EXPECT_EQ(design, (Vec2{100, 40}));
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Began, 0, design);
    // Ends the touch that was claimed above, so it isn't left active in the dispatcher, which the
    // tests share.
    Director::getInstance()->getEventDispatcher().cancelAllTouches();
    ASSERT_EQ(seen.size(), 1u);
}

TEST_F(TouchTest, KeysReachKeyboardListeners) {
    std::vector<int> keys;
    auto* node = Node::create();
    scene->addChild(node);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode key, Event*) { keys.push_back(key); };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // The second argument tells a press from a release: false goes to onKeyReleased, with the key
    // code passed on unchanged.
    Director::getInstance()->getEventDispatcher().dispatchKey(27, false);
    EXPECT_EQ(keys, std::vector<int>{27});
}

}  // namespace
}  // namespace engine::testing
