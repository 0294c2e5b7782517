/*
 * Follows a unit along a path, frame by frame, and checks what starts, stops or refuses a walk,
 * along with the death, buffs, hp bar and speech bubble of the same unit. moveTo finds a path
 * through the fixture's stand-alone world and tells whether a walk began; run then advances the
 * unit until isMoving turns false. The world's blocked tiles and its ready flag are read when
 * moveTo is called, so a test sets them first.
 */
#include <gtest/gtest.h>

#include "protocol/messages/shared_records/p_actor_buf.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "ui/rich_text.h"
#include "units_test.h"

namespace units_testing {
namespace {

using Walks = UnitsTest;

/// A unit whose tile changes are counted.
class CountingRole : public XCharacter {
public:
    // The base class goes first, so a tile is noted once the unit has really changed to it.
    void changeTile(const XPoint2D& tile) override {
        XCharacter::changeTile(tile);
        entered.push_back(tile);
    }
    std::vector<XPoint2D> entered;
};

// The record has to fill the unit before it joins the world. The returned pointer owns the unit,
// so it lives as long as the test holds it.
boost::intrusive_ptr<CountingRole> makeRole(int x, int y) {
    boost::intrusive_ptr<CountingRole> unit(new CountingRole);
    auto record = UnitsTest::roleRecord(5, x, y);
    unit->reset(&record);
    unit->attachToWorld();
    return unit;
}

TEST_F(Walks, APathIsWalkedTileByTileOverFramesAndTheArrivalActionRunsOnce) {
    auto unit = makeRole(10, 10);
    int arrived = 0;
    // Three tiles along +x; the start tile is not among those entered, so three entries are
    // expected below.
    ASSERT_TRUE(unit->moveTo({13, 10}, 0, [&] { ++arrived; }));
    EXPECT_TRUE(unit->isMoving());
    EXPECT_EQ(unit->action(), A_MOVE);
    EXPECT_EQ(unit->direction(), D_DOWN_RIGHT);  // +x on the map is right and down
    // The cap of 72 frames turns a walk that does not end into a failed expectation rather than a
    // test that hangs.
    for (int i = 0; i < 24 * 3 && unit->isMoving(); ++i) run(*unit, 1);
    EXPECT_FALSE(unit->isMoving());
    EXPECT_EQ(unit->tile(), (XPoint2D{13, 10}));
    EXPECT_EQ(unit->entered, (std::vector<XPoint2D>{{11, 10}, {12, 10}, {13, 10}}));
    EXPECT_EQ(unit->action(), A_STAND);
    EXPECT_EQ(arrived, 1);
    // A few idle frames show that the arrival action was used up and is not run again while the
    // unit stands.
    run(*unit, 3);
    EXPECT_EQ(arrived, 1);
}

TEST_F(Walks, StoppingShortAndTargetsOutOfReach) {
    // In the first row the target is 3 tiles away and the unit stops 1 short of it, at x = 12. In
    // the second it is to stop 3 short and is there already, so moveTo returns false and the unit
    // stays at x = 10.
    struct Case {
        int stopShort;
        std::vector<XPoint2D> blocked;
        XPoint2D target;
        bool walks;
        XPoint2D end;
    } cases[] = {
        {1, {}, {13, 10}, true, {12, 10}},
        {3, {}, {13, 10}, false, {10, 10}},
        // The target lies two tiles beyond the last open tile: that much is already counted as closer.
        {2, {{15, 10}, {16, 10}}, {16, 10}, true, {14, 10}},
    };
    for (const auto& c : cases) {
        world.blocked = c.blocked;
        auto unit = makeRole(10, 10);
        int arrived = 0;
        EXPECT_EQ(unit->moveTo(c.target, c.stopShort, [&] { ++arrived; }), c.walks) << c.stopShort;
        for (int i = 0; i < 24 * 3 && unit->isMoving(); ++i) run(*unit, 1);
        EXPECT_EQ(unit->tile(), c.end) << c.stopShort;
        EXPECT_EQ(arrived, 1) << "the arrival action runs at once when no walk starts";
    }
}

TEST_F(Walks, AnArrivalActionMayStartTheNextWalk) {
    auto unit = makeRole(10, 10);
    int second = 0;
    // The second moveTo is called from inside the first one's arrival action, so the unit must let
    // go of the old action before running it, or the new one would be lost.
    ASSERT_TRUE(unit->moveTo({11, 10}, 0, [&] { unit->moveTo({12, 10}, 0, [&] { ++second; }); }));
    // The count is watched as well as the movement, so the loop does not end in a moment between
    // the two walks.
    for (int i = 0; i < 24 * 3 && (unit->isMoving() || second == 0); ++i) run(*unit, 1);
    EXPECT_EQ(unit->tile(), (XPoint2D{12, 10}));
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(unit->hasArrivalAction());
}

TEST_F(Walks, VerticalStepsAreSlowerAndNoSpeedStillArrives) {
    auto unit = makeRole(10, 10);
    // Straight up a unit covers four fifths of its speed: 250 becomes 200.
    EXPECT_FLOAT_EQ(XRole::getRealSpeed(250, D_UP), 200);
    EXPECT_FLOAT_EQ(XRole::getRealSpeed(250, D_RIGHT), 250);

    unit->setSpeed(0);  // a record without a move time
    ASSERT_TRUE(unit->moveTo({12, 12}, 0, nullptr));
    // Five frames have to be enough for two tiles at speed 0: the walk must neither divide by the
    // speed nor stand still for good.
    for (int i = 0; i < 5 && unit->isMoving(); ++i) run(*unit, 1);
    EXPECT_EQ(unit->tile(), (XPoint2D{12, 12}));
}

TEST_F(Walks, NoWalkWhileDeadOrWithoutAMap) {
    auto unit = makeRole(10, 10);
    world.ready = false;
    EXPECT_FALSE(unit->moveTo({12, 10}, 0, nullptr));
    world.ready = true;
    // Death empties the hp and changes the action together. After it both ways into a walk are
    // closed, moveTo and a path set directly.
    unit->setDeading();
    EXPECT_EQ(unit->hp(), 0);
    EXPECT_EQ(unit->action(), A_DEAD);
    EXPECT_FALSE(unit->moveTo({12, 10}, 0, nullptr));
    unit->setPath({{11, 10}});
    EXPECT_FALSE(unit->isMoving());
    proto::p_pos pos;
    pos.m_tx = 20;
    pos.m_ty = 21;
    // Coming back to life sets the tile, the hp and the standing pose in one call; the tile comes
    // from the message and not from where the unit died.
    unit->relive(0, 40, 5, pos, kStatusNormal);
    EXPECT_EQ(unit->tile(), (XPoint2D{20, 21}));
    EXPECT_EQ(unit->hp(), 40);
    EXPECT_EQ(unit->action(), A_STAND);
}

TEST_F(Walks, HurtWhileWalkingIsIgnored) {
    auto unit = makeRole(10, 10);
    ASSERT_TRUE(unit->moveTo({13, 10}, 0, nullptr));
    const XDir dir = unit->direction();
    // The hit would turn the unit up and show it hurt; while it walks, neither its action nor its
    // direction may change.
    unit->hurt(D_UP, A_HURT, 0, 0, 0);
    EXPECT_EQ(unit->action(), A_MOVE);
    EXPECT_EQ(unit->direction(), dir);
}

TEST_F(Walks, BuffsShowOnceAndGoWhenDropped) {
    auto unit = makeRole(10, 10);
    run(*unit, 1);
    proto::p_actor_buf poison;
    poison.m_buff_id = 1;
    poison.m_buff_type = kBuffGreen;
    poison.m_show = true;
    proto::p_actor_buf hold;
    hold.m_buff_id = 9999;  // not in the buff table: still shown, without an effect
    hold.m_buff_type = kBuffHoldA;
    hold.m_show = true;
    proto::p_actor_buf wild;
    wild.m_buff_type = 200;  // no such kind: ignored
    wild.m_show = true;
    proto::p_actor_buf negative;
    negative.m_buff_type = -4;
    negative.m_show = true;

    std::vector<proto::p_actor_buf> buffs{poison, hold, wild, negative};
    ASSERT_TRUE(unit->moveTo({14, 10}, 0, nullptr));
    unit->createBuff(buffs);
    EXPECT_FALSE(unit->isMoving()) << "a holding buff stops the walk";
    EXPECT_TRUE(unit->isHeld());
    // The same list again must add nothing: a buff already shown is kept, not stacked.
    unit->createBuff(buffs);
    // The effect may sit in front of the body or behind it, so both nodes are counted. Whether
    // there is one at all depends on the content, hence 1 or 0.
    EXPECT_EQ(unit->frontEffectNode()->getChildrenCount() + unit->backEffectNode()->getChildrenCount(),
              unit->findEffect(kBuffGreen) ? 1u : 0u);
    EXPECT_TRUE(unit->hasBuffShown(kBuffGreen));

    // createBuff takes the whole current list, so a buff missing from it has ended. Green goes
    // with its effect while the hold stays.
    unit->createBuff({hold});
    EXPECT_FALSE(unit->hasBuffShown(kBuffGreen));
    EXPECT_FALSE(unit->findEffect(kBuffGreen));
    EXPECT_TRUE(unit->isHeld());
}

TEST_F(Walks, HpBarsNeverDivideByAMissingMaximum) {
    auto unit = makeRole(10, 10);
    unit->setMaxHp(0);
    EXPECT_EQ(unit->hpPercent(), 0);
    unit->setHpBarShown(true);
    unit->setStatus(kStatusFighting);
    // No expectation follows for the bar itself: a frame and an update with a maximum of 0 just
    // have to run through.
    run(*unit, 1);
    unit->updateSmallHpPct();
}

TEST_F(Walks, AFaceOverARoleIsItsAnimationAndPlainWordsStayWords) {
    auto unit = makeRole(10, 10);
    run(*unit, 1);
    unit->face("<ani plist='aniface01' delay=120/>", 0, 5000);
    // The bubble is found by its tag under the name node, and the cast gives null if it is another
    // kind of node.
    auto* line = dynamic_cast<XRichText*>(unit->nameNode()->getChildByTag(kBubbleTag));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->elementCount(), 1u);
    auto* face = dynamic_cast<engine::Sprite*>(line->element(0));
    ASSERT_NE(face, nullptr) << "the face is drawn as a sprite, not as its markup";
    EXPECT_GT(face->getNumberOfRunningActions(), 0u) << "and it plays";

    // A second face replaces the first; a face the content lacks draws nothing rather than its name.
    unit->face("<ani plist='nosuchface' delay=120/>", 0, 5000);
    line = dynamic_cast<XRichText*>(unit->nameNode()->getChildByTag(kBubbleTag));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->elementCount(), 0u);
}

}  // namespace
}  // namespace units_testing
