/*
 * Covers the player's own character: what it takes from server records, what it reports back, how
 * it obeys the direction pad, and its target and gather bar. Its state is mirrored into the
 * fixture's role data, while messages sent and toasts shown land in a recorder that the tests
 * count. Most tests enter a map first, since the character then belongs to the ObjectManager and
 * is advanced by frames. Target is static, so it must be cleared when the unit it points to goes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/time_utils.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "units_test.h"
#include "world/units/gather_bar.h"

namespace units_testing {
namespace {

using Own = UnitsTest;

// Messages are recorded by name, so a count tells how often one kind was sent whatever came
// between.
int countOf(const std::vector<std::string>& list, const std::string& what) {
    return static_cast<int>(std::count(list.begin(), list.end(), what));
}

TEST_F(Own, TheFirstRecordAlwaysPlacesTheCharacterAndLaterOnesOnlyFromAfar) {
    MyCharacterPtr own(new MyCharacter);
    auto record = roleRecord(7, 1, 1);
    // The own character also writes the record into the shared role data, which the expectations
    // on role read back.
    own->reset(&record);
    EXPECT_EQ(own->tile(), (XPoint2D{1, 1}));
    EXPECT_EQ(role.m_attr.m_pos.m_tx, 1);

    record.m_pos.m_tx = 3;  // two tiles: the walk in progress stands
    own->reset(&record);
    EXPECT_EQ(own->tile(), (XPoint2D{1, 1}));
    record.m_pos.m_tx = 4;  // three: placed there
    // The distance is taken from where the character stands, x = 1, and not from the last record:
    // 4 - 1 = 3.
    own->reset(&record);
    EXPECT_EQ(own->tile(), (XPoint2D{4, 1}));
    EXPECT_EQ(role.m_base.m_hp, 100);
}

TEST_F(Own, PkPointsAreToldOnlyFromAKnownValue) {
    MyCharacterPtr own(new MyCharacter);
    auto record = roleRecord(7, 1, 1);
    record.m_pk_point = 5;
    own->reset(&record);
    // The first record only sets the starting value 5. After it, the rise to 8 and the fall to 6
    // each give a text of their own.
    EXPECT_TRUE(recorder.toasts.empty());
    record.m_pk_point = 8;
    own->reset(&record);
    record.m_pk_point = 6;
    own->reset(&record);
    EXPECT_EQ(recorder.toasts, (std::vector<std::string>{"11000640", "11000641"}));
}

TEST_F(Own, EveryTileEnteredIsReportedAndZonesAreTold) {
    auto* manager = ObjectManager::Instance();
    world.type = 3;  // an instanced map tells every zone
    world.safe = {{12, 10}};
    enterMap(10, 10);
    auto* own = manager->getMyCharacter();
    // Entering the map may have sent messages already; the counts below are to start from zero.
    recorder.sent.clear();
    ASSERT_TRUE(own->moveTo({13, 10}, 0, nullptr));
    EXPECT_EQ(countOf(recorder.sent, "m_move_walk_path_tos"), 1);
    frames(24 * 2);
    EXPECT_EQ(own->tile(), (XPoint2D{13, 10}));
    // The three tiles, and the turn towards the first one before it is reached.
    EXPECT_EQ(countOf(recorder.sent, "m_move_walk_tos"), 4);
    // The safe zone is the single tile (12, 10): one toast on entering it and one on leaving it
    // for (13, 10).
    EXPECT_EQ(recorder.toasts, (std::vector<std::string>{"10000201", "10000202"}));
    EXPECT_EQ(role.m_attr.m_pos.m_tx, 13);

    // Turning on the spot is reported once.
    own->setDirection(D_UP);
    frames(3);
    EXPECT_EQ(countOf(recorder.sent, "m_move_walk_tos"), 5);

    // Dead, nothing is reported.
    own->setDeading();
    // The tile change would otherwise be reported; the count must stay at 5.
    own->setTilePos(14, 10);
    EXPECT_EQ(countOf(recorder.sent, "m_move_walk_tos"), 5);
    EXPECT_FALSE(own->hook());
    EXPECT_EQ(role.m_base.m_hp, 0);
}

TEST_F(Own, ThePadStepsOneTileAndTreadsOnTheSpotAgainstAWall) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    auto* own = manager->getMyCharacter();
    // The pad points to +x, straight at the blocked tile, so the wish to walk is there but no step
    // can start.
    world.blocked = {{11, 10}};
    world.padHeld = true;
    world.pad = {1, 0};
    frames(5);
    EXPECT_EQ(own->tile(), (XPoint2D{10, 10}));
    EXPECT_EQ(own->action(), A_MOVE) << "it treads on the spot";

    world.blocked.clear();
    frames(1);
    EXPECT_TRUE(own->isMoving());
    // Letting go in mid-step does not cut the step short: the character still reaches the next
    // tile, and no further step begins.
    world.padHeld = false;
    for (int i = 0; i < 48 && own->isMoving(); ++i) frames(1);
    EXPECT_EQ(own->tile(), (XPoint2D{11, 10})) << "one tile per walk";
    EXPECT_FALSE(own->padStepPending);
    // The pose changes back one frame after the walk has ended, when the pad is found released.
    frames(1);
    EXPECT_EQ(own->action(), A_STAND);
}

TEST_F(Own, TheGatherBarEndsWithAPointWithoutTimeAndGoesWithItsOwner) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    proto::p_map_collect record;
    record.m_collect_id = 9;
    record.m_type_id = 301;
    record.m_gather_seconds = 0;  // no gathering time
    record.m_pos.m_tx = 11;
    record.m_pos.m_ty = 10;
    manager->createCollection(&record);
    auto* own = manager->getMyCharacter();
    MyCharacter::setTarget(manager->getCollection(9));
    // The point has to be the target before the bar is shown for it.
    own->showCollectTar(&record);
    ASSERT_NE(own->gatherBar(), nullptr);
    EXPECT_TRUE(own->gatherBar()->isVisible());
    // With 0 seconds there is no share of time to compute; the first frame ends the gathering and
    // sets its start back to 0.
    frames(1);
    EXPECT_FALSE(own->gatherBar()->isVisible());
    EXPECT_EQ(own->gatherStart(), 0);

    // A timed gathering fills the bar; the point's removal closes it.
    record.m_gather_seconds = 2;
    // The point is made anew so that it carries the 2 seconds, and it is targeted again because
    // removal drops the target.
    manager->removeCollection(9);
    manager->createCollection(&record);
    MyCharacter::setTarget(manager->getCollection(9));
    setCurrentTimeMillis(100000);
    own->showCollectTar(&record);
    // The clock is set by hand: 1000 of 2000 ms have passed, so the bar stands at 50 percent.
    setCurrentTimeMillis(101000);
    frames(1);
    EXPECT_FLOAT_EQ(own->gatherBar()->shownBar()->getPercentage(), 50);
    manager->removeCollection(9);
    EXPECT_EQ(MyCharacter::target(), nullptr);
    setCurrentTimeMillis(std::nullopt);

    // This reference keeps the bar alive after its owner is destroyed; without it the last check
    // would read a freed node.
    boost::intrusive_ptr<engine::Node> bar(own->gatherBar());
    ASSERT_EQ(bar->getParent(), world.root);
    manager->destroy();
    EXPECT_EQ(bar->getParent(), nullptr) << "the bar leaves the HUD with its owner";
}

TEST_F(Own, AUnitThatGoesIsNoLongerTheTarget) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    auto record = monsterRecord(100, 5001, 11, 11);
    manager->createMonster(&record, false);
    MyCharacter::setTarget(manager->getMonster(100));
    EXPECT_EQ(manager->getMonster(100)->selection(), XSE_Hostile);
    // The target is a plain pointer to the monster, so removal has to clear it before the monster
    // is gone.
    manager->removeMonster(100);
    EXPECT_EQ(MyCharacter::target(), nullptr);
}

}  // namespace
}  // namespace units_testing
