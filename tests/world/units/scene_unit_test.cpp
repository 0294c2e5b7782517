/*
 * Checks how a unit's state becomes a drawing and how the sheets behind the drawings are loaded
 * and dropped. A record goes in through reset, directions and actions are set on the unit, and a
 * tick carries them to the body part, whose animation is itself the sprite that shows and plays
 * the frames. Most drawing tests therefore tick before they look at a part. The sheet tests go
 * straight to the shared sheet cache and move its clock by hand; clock and file search paths are
 * global, so those tests put them back at their end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/renderer.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "support/common/temp_folder.h"
#include "units_test.h"
#include "world/units/avatar_part.h"
#include "world/units/ground_units.h"
#include "world/units/sheet_cache.h"

namespace units_testing {
namespace {

using Units = UnitsTest;

TEST_F(Units, DirectionsFollowTheAngleOnAMapWhoseYGrowsDownwards) {
    // The last two rows probe the border between right and up-right. 29 up on 100 across is about
    // 16.2 degrees and already counts as a diagonal, 26 is about 14.6 and does not. The straight
    // directions are thus narrower than the 22.5 degrees to each side that eight equal sectors
    // would give.
    struct Case {
        int dx, dy;
        XDir dir;
    } cases[] = {{10, 0, D_RIGHT},       {10, 10, D_DOWN_RIGHT}, {0, 10, D_DOWN}, {-10, 10, D_DOWN_LEFT},
                 {-10, 0, D_LEFT},       {-10, -10, D_UP_LEFT},  {0, -10, D_UP},  {10, -10, D_UP_RIGHT},
                 {100, -29, D_UP_RIGHT}, {100, -26, D_RIGHT}};
    for (const auto& c : cases) EXPECT_EQ(XGSprite::getDirection(c.dx, c.dy), c.dir) << c.dx << "," << c.dy;
}

TEST_F(Units, IndexesFromOutsideAreHeldToTheirTables) {
    EXPECT_STREQ(actionWord(-1), "stand");
    EXPECT_STREQ(actionWord(11), "stand");
    EXPECT_STREQ(directionLetter(8), "b");
    EXPECT_EQ(toDirection(9), D_DOWN);
    EXPECT_EQ(toAction(42), A_STAND);

    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(3, 5, 5);
    // The direction arrives as a plain number in a message, so it can lie outside the eight
    // directions and has to be brought into range before it picks a table entry.
    record.m_pos.m_dir = 99;
    unit->reset(&record);
    EXPECT_EQ(unit->direction(), D_DOWN);
    // Both arguments are cast from numbers outside their enums: the direction falls back to down
    // and the action to standing, and neither is stored as given.
    unit->attack(static_cast<XDir>(-3), {}, static_cast<XAction>(77), 0, 0, 0);
    EXPECT_EQ(unit->direction(), D_DOWN);
    EXPECT_EQ(unit->action(), A_STAND);
}

TEST_F(Units, StatusesSetTheirActionsOnce) {
    XCharacterPtr unit(new XCharacter);
    // No tick runs in this test, so each action has to be in place when setStatus or setAction
    // returns.
    unit->setStatus(kStatusFighting);
    EXPECT_EQ(unit->action(), A_ATTACK_STAND);
    // A different action is put in so that a repeated status would show itself: if it were applied
    // again, the unit would fall back to A_ATTACK_STAND.
    unit->setAction(A_ATTACK2);
    unit->setStatus(kStatusFighting);  // already so: nothing changes
    EXPECT_EQ(unit->action(), A_ATTACK2);
    // Back to normal first, so that the next fighting status is a real change. The attack then
    // survives because it is playing, not because the status was the same.
    unit->setStatus(kStatusNormal);
    unit->setAction(A_ATTACK1);
    unit->setStatus(kStatusFighting);  // an attack that plays is kept
    EXPECT_EQ(unit->action(), A_ATTACK1);

    unit->setStatus(kStatusDead);
    EXPECT_EQ(unit->action(), A_DEAD);
    unit->setStatus(kStatusNormal);
    EXPECT_EQ(unit->action(), A_STAND);
    unit->setStatus(kStatusSitting);
    EXPECT_EQ(unit->action(), A_SIT);

    unit->setStatus(kStatusNormal);
    unit->setAction(A_MOVE);
    unit->setAction(A_HURT);  // taken only while standing
    EXPECT_EQ(unit->action(), A_MOVE);
    // The same hurt that was refused during the move is accepted once the unit stands.
    unit->setAction(A_STAND);
    unit->setAction(A_HURT);
    EXPECT_EQ(unit->action(), A_HURT);
}

TEST_F(Units, BodiesOfEveryClassHaveEveryActionInThreeDrawings) {
    for (int category : {1, 2, 3}) {
        XCharacterPtr unit(new XCharacter);
        auto record = roleRecord(category, 4, 4);
        record.m_skin.m_category = category;
        unit->reset(&record);
        unit->attachToWorld();
        for (int action = 0; action < kActionCount; ++action) {
            // Up, right and down have drawings of their own. Left is the one of these four above 4
            // and shows the right drawing mirrored, which is what the flip check below relies on.
            for (XDir dir : {D_UP, D_RIGHT, D_DOWN, D_LEFT}) {
                unit->setDirection(dir);
                unit->setAction(A_STAND);  // a hurt is taken only while standing
                unit->setAction(static_cast<XAction>(action));
                run(*unit, 1);
                Part* body = unit->part(kPartBody);
                ASSERT_NE(body, nullptr);
                // Checked before sitting is skipped, so sitting must have frames for each class as
                // well; just its mirroring is left out.
                EXPECT_GT(body->animation()->frameCount(), 0) << category << " " << actionWord(action) << " " << dir;
                if (action == A_SIT) continue;  // sitting always faces down
                EXPECT_EQ(body->animation()->isFlippedX(), dir > 4) << actionWord(action);
            }
        }
        EXPECT_GT(unit->bodySize().x, 0);
    }
}

TEST_F(Units, ATurnKeepsTheBodysLoopAndStartsItAsNew) {
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(3, 4, 4);
    unit->reset(&record);
    unit->attachToWorld();
    unit->setDirection(D_RIGHT);
    unit->setAction(A_MOVE);
    run(*unit, 1);
    // This pointer is kept over the later ticks, so a turn or a new action has to refill the same
    // animation and must not replace it.
    XRoleAnimation* animation = unit->part(kPartBody)->animation();
    engine::Sprite* sprite = animation;
    ASSERT_NE(sprite, nullptr);
    // The body's action runs without a tag, so it is found by the invalid one. The cast gives null
    // both when nothing runs and when what runs is not an endless loop, which is how the one-shot
    // attack is told apart below.
    const auto loop = [&] {
        return dynamic_cast<engine::RepeatForever*>(sprite->getActionByTag(engine::Action::kInvalidTag));
    };
    const engine::RepeatForever* walking = loop();
    ASSERT_NE(walking, nullptr);
    EXPECT_NE(sprite->getFrameName().find("_move_r_"), std::string::npos) << sprite->getFrameName();

    // A tint that the turn has to wipe: after the next tick the colour must be white again.
    sprite->setColor({10, 20, 30});
    unit->setDirection(D_UP);
    run(*unit, 1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // The pointers are compared, so the loop must be the very same object. The frame name then
    // shows that it started over, at the first picture of the new direction.
    EXPECT_EQ(loop(), walking);
    EXPECT_NE(sprite->getFrameName().find("_move_u_1.png"), std::string::npos) << sprite->getFrameName();
    EXPECT_EQ(sprite->getColor(), engine::Color3B::WHITE);

    // A one-shot action takes the loop's place and marks its end; the standing after it loops again.
    unit->attack(D_UP, {}, A_ATTACK1, 0, 0, 0);
    run(*unit, 1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(loop(), nullptr);
    // 48 ticks are more than the attack needs, so by now the unit has gone back to standing by
    // itself and its loop runs again, still facing up.
    run(*unit, 24 * 2);
    EXPECT_EQ(unit->action(), A_STAND);
    EXPECT_NE(loop(), nullptr);
    EXPECT_NE(sprite->getFrameName().find("_stand_u_"), std::string::npos) << sprite->getFrameName();
}

TEST_F(Units, APartIsOneNodeThatDrawsItsFrameCentredAndRaisedByTheRolesOffset) {
    // Where the frame's middle lies in the node: its trim offset, raised by the role's offset.
    const auto middle = [](const XRoleAnimation& animation) {
        // Corners 0 and 3 lie on a diagonal, so their mean is the middle of the drawing, and it
        // stays the middle when the picture is mirrored.
        engine::V2F_C4B_T2F quad[4];
        animation.quadVertices(quad);
        const engine::AffineTransform toNode = animation.frameTransform();
        const engine::Vec2 a = toNode.apply(quad[0].position), b = toNode.apply(quad[3].position);
        return engine::Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    struct Case {
        float offsetY;
        XDir dir;
    } cases[] = {{0, D_DOWN}, {-60, D_RIGHT}, {-60, D_LEFT}};
    for (const auto& c : cases) {
        engine::Ptr<XRoleAnimation> animation(XRoleAnimation::create());
        animation->createRoleAni(3, c.dir, A_MOVE, "role", c.offsetY);
        // Stops here if the sheet is missing, since the lines below use the sprite frame without a
        // check.
        ASSERT_GT(animation->frameCount(), 0);
        EXPECT_EQ(animation->getChildrenCount(), 0u) << "the part draws its frames itself";
        EXPECT_EQ(animation->getContentSize().width * animation->getContentSize().height, 0) << "it has no size";
        EXPECT_EQ(animation->isFlippedX(), c.dir > 4);
        const engine::Vec2 offset = animation->getSpriteFrame()->getOffset();
        const engine::Vec2 at = middle(*animation);
        EXPECT_FLOAT_EQ(at.x, offset.x) << c.offsetY;
        // The role's offset is added to the frame's trim offset: with a trim of 12 and an offset
        // of -60 the middle lies at -48. The x value is expected unchanged, for the mirrored left
        // case too.
        EXPECT_FLOAT_EQ(at.y, offset.y + c.offsetY) << c.offsetY;
    }

    // A missing animation draws nothing and plays nothing.
    engine::Ptr<XRoleAnimation> animation(XRoleAnimation::create());
    // A good animation is loaded first, so the missing one has something to clear: frames, texture
    // and running action must not be left over from it.
    animation->createRoleAni(3, D_DOWN, A_MOVE, "role", 0);
    animation->createRoleAni(987654, D_DOWN, A_MOVE, "role", 0);
    EXPECT_EQ(animation->frameCount(), 0);
    EXPECT_EQ(animation->getTexture(), nullptr);
    EXPECT_EQ(animation->getNumberOfRunningActions(), 0u);

    // A unit's body is one node under the body node, and a gather point's name stands half the body above its foot.
    proto::p_map_collect record;
    record.m_collect_id = 1;
    record.m_type_id = 301;
    record.m_name = "Herb";
    boost::intrusive_ptr<XCollection> point(new XCollection);
    point->reset(&record);
    point->attachToWorld();
    run(*point, 1);
    Part* body = point->part(kPartBody);
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->animation()->frameCount(), 0);
    // The part adds no wrapper node: its node and its animation are the same object, set directly
    // under the unit's body node.
    EXPECT_EQ(body->node(), body->animation());
    EXPECT_EQ(body->node()->getParent(), point->bodyNode());
    // The name is taken as the first child below, which is right only while the body node has
    // exactly one.
    ASSERT_EQ(body->node()->getChildrenCount(), 1u);
    const engine::Node* name = body->node()->getChildren().front().get();
    const engine::Vec2 foot = point->bodyNode()->convertToWorldSpace({0, 0});
    // A node's position is given in its parent's space, so the parent does the conversion. Foot
    // and label can then be compared in the window.
    const engine::Vec2 label = name->getParent()->convertToWorldSpace(name->getPosition());
    EXPECT_FLOAT_EQ(label.x, foot.x);
    // The height is made a float before it is halved, so an odd one keeps its half: 81 gives 40.5
    // above the foot.
    EXPECT_FLOAT_EQ(label.y, foot.y + static_cast<float>(point->bodySize().y) / 2);
}

TEST_F(Units, AGatherPointLoopsAfterItsWaitAndARebuildStartsTheWaitAgain) {
    proto::p_map_collect record;
    record.m_collect_id = 1;
    record.m_type_id = 301;
    boost::intrusive_ptr<XCollection> point(new XCollection);
    point->reset(&record);
    point->attachToWorld();
    XRoleAnimation* animation = point->part(kPartBody)->animation();
    // With a single frame the loop could never show a change, and the search below would fail for
    // the wrong reason.
    ASSERT_GT(animation->frameCount(), 1);
    // Wait and loop have to be counted as one running action from the start.
    EXPECT_EQ(animation->getNumberOfRunningActions(), 1u);
    const std::string first = animation->getFrameName();
    // The wait is at most a second; the loop then shows other frames, in the one action the node runs.
    bool moved = false;
    // Stops at the first changed frame and gives up after 72 steps, so the length of the wait need
    // not be known.
    for (int i = 0; i < 24 * 3 && !moved; ++i) {
        step();
        moved = animation->getFrameName() != first;
    }
    EXPECT_TRUE(moved) << first;
    EXPECT_EQ(animation->getNumberOfRunningActions(), 1u);

    // Built again, it waits again from its first frame, and the old loop is gone.
    animation->CreateCollectAni(point->part(kPartBody)->resourceId(), point->direction(), A_STAND);
    // A second action here would mean that the old loop still ran beside the new one and moved the
    // frames during the wait.
    EXPECT_EQ(animation->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(animation->getFrameName(), first);
    step();
    EXPECT_EQ(animation->getFrameName(), first) << "no frame moves before the wait";
}

TEST_F(Units, AnAttackEndsWithItsAnimationAndTheUnitStandsAgain) {
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(3, 4, 4);
    unit->reset(&record);
    unit->attachToWorld();
    run(*unit, 1);
    unit->attack(D_RIGHT, {}, A_ATTACK1, 0, 0, 0);
    run(*unit, 1);
    EXPECT_EQ(unit->action(), A_ATTACK1);
    // Nothing tells the unit to stop. The end of the animation, reached within these 48 ticks, has
    // to bring it back to standing.
    run(*unit, 24 * 2);
    EXPECT_EQ(unit->action(), A_STAND);
}

TEST_F(Units, TheSameSkinTwiceDoesNotRebuildAndAlphaTilesFadeTheUnit) {
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(3, 4, 4);
    unit->reset(&record);
    // This tick works off the marks that reset left, so that a mark found later can come only from
    // initSkin.
    run(*unit, 1);
    EXPECT_EQ(unit->partsDirty(), 0);
    auto skin = record.m_skin;
    skin.m_head = 77;  // only the head differs
    unit->initSkin(&skin);
    // Read without a tick in between, as a tick would clear the marks and let a rebuild go unseen.
    EXPECT_EQ(unit->partsDirty(), 0);

    world.alpha = {{4, 4}};
    unit->setWeak({4, 4});
    EXPECT_FLOAT_EQ(unit->alpha(), 0.6f);
    // The unit is still on the faded tile, but status 14 overrides the tile and setWeak gives full
    // alpha back.
    unit->setStatus(14);
    unit->setWeak({4, 4});
    EXPECT_FLOAT_EQ(unit->alpha(), 1.0f);
}

TEST_F(Units, AUnitFarDownTheIntRangeIsDrawnAtTheDeepestDepth) {
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(3, 4, 4);
    unit->reset(&record);
    // This unit was not attached to the world, so its body node gets a parent here if it has none.
    const engine::Ptr<engine::Node> root(engine::Node::create());
    if (unit->bodyNode()->getParent() == nullptr) root->addChild(unit->bodyNode());
    constexpr int kMax = std::numeric_limits<int>::max();
    // A unit 1000 short of the limit is expected at kMax as well, so the depth is more than the
    // bare y. It has to be held at the limit of int: a sum that ran past it would be undefined,
    // and a negative depth would draw the unit behind the others.
    for (const int y : {kMax, kMax - 1000}) {
        unit->setMapPos({0, y});
        run(*unit, 1);
        EXPECT_EQ(unit->bodyNode()->getLocalZOrder(), kMax) << y;
    }
    // Taken off its parent while root still exists; root was declared after the unit and goes
    // first when the test ends.
    unit->bodyNode()->removeFromParent();
}

TEST_F(Units, StoryModeHidesAllButStorySprites) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    auto other = roleRecord(8, 12, 12);
    manager->createCharacter(&other);
    // The sprite uses the own role's id, 7. It takes over that role's name and tile, which is why
    // "role7" at 10, 10 is expected below although the call passes zeros.
    manager->createStorySprite(XSU_Character, 7, 0, "0", 0, 0);
    world.story = true;
    frames(1);
    auto* story = manager->getStorySprite(7);
    ASSERT_NE(story, nullptr);
    EXPECT_TRUE(story->bodyNode()->isVisible());
    EXPECT_TRUE(story->nameNode()->isVisible());
    EXPECT_EQ(story->name(), "role7");
    EXPECT_EQ(story->tile(), (XPoint2D{10, 10}));
    // Two units with id 7 exist now, and just the story one may be seen, so the two have to be
    // kept and judged apart.
    EXPECT_FALSE(manager->getMyCharacter()->bodyNode()->isVisible());
    EXPECT_FALSE(manager->getCharacter(8)->bodyNode()->isVisible());
}

TEST_F(Units, SheetsUnusedForSixteenSecondsAreUnloaded) {
    auto& sheets = XUnitSheets::Instance();
    // The test drives the clock itself, so a lifetime passes without waiting.
    XUnitSheets::setNow(1000);
    sheets.useRole(2, A_HURT);
    ASSERT_EQ(sheets.roleCache().count({2, A_HURT}), 1u);
    EXPECT_EQ(sheets.roleCache().at({2, A_HURT}).count, 0);  // one sheet without a number
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_NE(frames->getSpriteFrameByName("data_role_2_hurt_b_1.png"), nullptr);
    // Sixteen seconds after the last use the sheet is due, and the request for another sheet is
    // what clears it away.
    XUnitSheets::setNow(1016);
    sheets.useRole(2, A_STAND);
    EXPECT_EQ(sheets.roleCache().count({2, A_HURT}), 0u);
    // The frames must leave the engine's shared cache too, not just the entry in the sheet cache.
    EXPECT_EQ(frames->getSpriteFrameByName("data_role_2_hurt_b_1.png"), nullptr);
    XUnitSheets::setNow(0);
}

TEST_F(Units, ADropSharingATrapsIdHasSheetsOfItsOwn) {
    // A drop whose sheet is numbered like a trap's.
    const mirewood_test::TempFolder extra("unit_sheets");
    const std::filesystem::path content(MIREWOOD_CONTENT_DIR);
    std::filesystem::create_directories(extra.path() / "plist" / "dropthing");
    // A sheet is a pair: the plist describes the frames, the png holds the picture.
    for (const char* file : {"2.plist", "2.png"}) {
        std::filesystem::copy_file(content / "plist" / "trap" / file, extra.path() / "plist" / "dropthing" / file);
    }
    auto* files = engine::FileUtils::Instance();
    // This replaces the whole list, so the content folder is named again behind the extra one;
    // without it the trap sheets would not be found.
    files->setSearchPaths({extra.path().string() + "/", MIREWOOD_CONTENT_DIR});
    auto& sheets = XUnitSheets::Instance();
    XUnitSheets::setNow(2000);
    sheets.useOther("trap", 2);
    sheets.useOther("dropthing", 2);
    // The key is the kind together with the number, so trap 2 and dropthing 2 are two entries.
    EXPECT_EQ(sheets.otherCache().count({"trap", 2}), 1u);
    EXPECT_EQ(sheets.otherCache().count({"dropthing", 2}), 1u);
    // Six seconds are enough here, where a role's sheet is given sixteen. Asking for trap 3 clears
    // both old entries, whatever their kind.
    XUnitSheets::setNow(2006);
    sheets.useOther("trap", 3);
    EXPECT_EQ(sheets.otherCache().count({"trap", 2}), 0u);
    EXPECT_EQ(sheets.otherCache().count({"dropthing", 2}), 0u);
    XUnitSheets::setNow(0);
    files->setSearchPaths({MIREWOOD_CONTENT_DIR});
}

// A sheet that is not there is looked for once per lifetime, not at every change of action: one that a pack brings
// meanwhile is found when the lifetime has passed.
TEST_F(Units, AMissingSheetIsRememberedForItsLifetime) {
    auto& sheets = XUnitSheets::Instance();
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal after it clears what an earlier process with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("unit_sheets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto* files = engine::FileUtils::Instance();
    const auto paths = files->getSearchPaths();
    // Added at the front of the search paths while the folder does not exist yet, so the first
    // request has to miss.
    files->addSearchPath(folder.string() + "/", true);
    XUnitSheets::setNow(2000);
    sheets.useRole(999, A_HURT);
    EXPECT_EQ(sheets.roleCache().count({999, A_HURT}), 0u);
    std::filesystem::create_directories(folder / "plist/role");
    std::filesystem::copy_file(files->fullPathForFilename("plist/role/2_hurt.plist"),
                               folder / "plist/role/999_hurt.plist");
    // The sheet is on disk by now, but ten seconds after the miss it must not be looked for again.
    XUnitSheets::setNow(2010);
    sheets.useRole(999, A_HURT);
    EXPECT_EQ(sheets.roleCache().count({999, A_HURT}), 0u);
    // The lifetime counts from the first miss at 2000. Had the request at 2010 renewed it, the
    // sheet would still be passed over here.
    XUnitSheets::setNow(2000 + XUnitSheets::kRoleLifetime);
    sheets.useRole(999, A_HURT);
    EXPECT_EQ(sheets.roleCache().count({999, A_HURT}), 1u);
    XUnitSheets::setNow(0);
    // The old paths come back before the folder is deleted, so no search path points to a folder
    // that is gone.
    files->setSearchPaths(paths);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace units_testing
