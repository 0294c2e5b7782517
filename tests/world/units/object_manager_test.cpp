/*
 * Exercises the ObjectManager, which owns the units of a map and finds them by kind and id. Units
 * come from the lists of the map entry message or from single records, live through frames, and go
 * by removal, by a death that takes time, or by destroy. Around that the tests check which units
 * are refused, how touches and skills choose a target, which actions NPCs offer, and how drops,
 * pets and story sprites behave. The entry message has to be handed over before the create calls
 * that read it, and the own character comes first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "platform/engine/caches.h"
#include "platform/engine/label.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_tile.h"
#include "units_test.h"
#include "world/units/npc.h"

namespace units_testing {
namespace {

using Objects = UnitsTest;

// An amount other than 0 makes the drop money, 0 makes it an item. An empty owner list leaves it
// free for anyone to pick up.
proto::p_map_dropthing dropRecord(int id, std::vector<int> owners, int money = 0) {
    proto::p_map_dropthing record;
    record.m_drop_id = id;
    record.m_owner_ids = std::move(owners);
    record.m_is_money = money != 0;
    record.m_money = money;
    record.m_pos.m_tx = 12;
    record.m_pos.m_ty = 12;
    return record;
}

TEST_F(Objects, MapEntryPlacesTheOwnCharacterAndBuildsEveryKind) {
    auto* manager = ObjectManager::Instance();
    boost::intrusive_ptr<proto::m_map_enter_toc> message(new proto::m_map_enter_toc);
    message->m_role = roleRecord(7, 0, 1);  // two rows from where a new unit stands: still placed
    message->m_roles = {roleRecord(8, 5, 5), roleRecord(9, 6, 6)};
    message->m_monsters = {monsterRecord(100, 5001, 8, 8)};
    // The create calls below take their units from this message, so it has to be set first.
    manager->setMapEnterMessage(message);
    manager->createMyCharacter();
    manager->createCharacters();
    manager->createMonsters();
    ASSERT_NE(manager->getMyCharacter(), nullptr);
    EXPECT_EQ(manager->getMyCharacter()->tile(), (XPoint2D{0, 1}));
    EXPECT_EQ(manager->characters().size(), 2u);
    // The list is emptied once its units are built, so a second call would find nothing to create
    // twice.
    EXPECT_TRUE(message->m_roles.empty());
    ASSERT_NE(manager->getMonster(100), nullptr);
    // The own character is found by id like the others, but the kind counts too: id 7 is no pet.
    EXPECT_EQ(manager->getXSprite(7, XSU_Character), manager->getMyCharacter());
    EXPECT_EQ(manager->getXSprite(7, XSU_Pet), nullptr);
    EXPECT_EQ(manager->getXSprite(8, XSU_Character), manager->getCharacter(8).get());
    EXPECT_TRUE(manager->hasCharacter(5, 5));
    EXPECT_TRUE(manager->hasMonster(8, 8));

    // Other players walk the paths the server sends.
    proto::m_move_walk_path_toc walk;
    walk.m_role_id = 8;
    // The path names the tiles to enter and leaves out the one the unit stands on: from (5, 5)
    // over 6 to 7.
    for (int x : {6, 7}) {
        proto::p_map_tile tile;
        tile.m_tx = x;
        tile.m_ty = 5;
        walk.m_walk_path.m_path.push_back(tile);
    }
    manager->updateCharacterMove(&walk);
    frames(24 * 2);
    EXPECT_EQ(manager->getCharacter(8)->tile(), (XPoint2D{7, 5}));

    manager->removeCharacter(8);
    // An id that is not on the map must be passed over without harm to the units that are.
    manager->removeCharacter(12345);
    EXPECT_EQ(manager->getCharacter(8), nullptr);
    manager->destroy();
    EXPECT_EQ(manager->getMyCharacter(), nullptr);
    EXPECT_TRUE(manager->characters().empty());
    EXPECT_TRUE(manager->monsters().empty());
}

TEST_F(Objects, UnitsOfTheMapEntryOffTheMapAreNotPlaced) {
    auto* manager = ObjectManager::Instance();
    // The extreme values are there because arithmetic on them can overflow: a range check must
    // come before a tile is turned into pixels or an index.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    boost::intrusive_ptr<proto::m_map_enter_toc> message(new proto::m_map_enter_toc);
    message->m_role = roleRecord(7, 3, 3);
    message->m_roles = {roleRecord(8, kMin, 5), roleRecord(9, 6, 6)};
    message->m_monsters = {monsterRecord(100, 5001, kMax, kMax), monsterRecord(101, 5001, 8, 8)};
    message->m_dropthings = {dropRecord(1, {}), dropRecord(2, {})};
    message->m_dropthings[1].m_pos.m_tx = -1;
    // Each kind gets one unit on the map, id 1 from x = 4, and one off it, id 2 from the smallest
    // int. The NPC carries the value in its row instead of its column, so both axes are tried.
    for (int x : {4, kMin}) {
        proto::p_map_collect collect;
        collect.m_collect_id = x == 4 ? 1 : 2;
        collect.m_pos.m_tx = x;
        message->m_collects.push_back(collect);
        proto::p_map_server_npc npc;
        npc.m_npc_id = collect.m_collect_id;
        npc.m_pos.m_ty = x;
        message->m_server_npcs.push_back(npc);
        proto::p_map_trap trap;
        trap.m_trap_id = collect.m_collect_id;
        trap.m_pos.m_tx = x;
        message->m_traps.push_back(trap);
    }
    manager->setMapEnterMessage(message);
    manager->createMyCharacter();
    manager->createCharacters();
    manager->createMonsters();
    manager->createDropThings();
    manager->createCollections();
    manager->createServerNpcs();
    manager->createTraps();
    // Frames are run too, so that the units that were placed are also updated next to the refused
    // ones.
    frames(2);
    EXPECT_EQ(manager->characters().size(), 1u);
    EXPECT_EQ(manager->getCharacter(9) != nullptr, true);
    EXPECT_EQ(manager->monsters().size(), 1u);
    EXPECT_NE(manager->getMonster(101), nullptr);
    EXPECT_NE(manager->getDropThing(1), nullptr);
    EXPECT_EQ(manager->getDropThing(2), nullptr);
    EXPECT_NE(manager->getCollection(1), nullptr);
    EXPECT_EQ(manager->getCollection(2), nullptr);
    EXPECT_NE(manager->getServerNpc(1), nullptr);
    EXPECT_EQ(manager->getServerNpc(2), nullptr);
    EXPECT_NE(manager->getTrap(1), nullptr);
    EXPECT_EQ(manager->getTrap(2), nullptr);
    manager->destroy();
}

TEST_F(Objects, AMonsterDiesLiesDownFadesAndGoes) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    auto record = monsterRecord(100, 5001, 8, 8);
    // Starts a timeline in steps of 0.04 s: 5 steps make 0.2 s, 13 make 0.52 s, when the monster
    // lies dead and begins to fade, and 26 more add 1.04 s, after which it is gone.
    manager->createMonster(&record, true);
    manager->deadMonster(100, 0);
    frames(5, 0.04f);           // 0.2 s
    manager->quitMonster(100);  // the server's quit while it dies: it stays
    ASSERT_NE(manager->getMonster(100), nullptr);
    frames(8, 0.04f);  // past 0.5 s
    ASSERT_NE(manager->getMonster(100), nullptr);
    EXPECT_EQ(manager->getMonster(100)->status(), kStatusDead);
    // The monster is still held by the manager while it fades, so getMonster finds it and its
    // status can be read.
    EXPECT_EQ(manager->fadingMonsters().count(100), 1u);
    frames(26, 0.04f);  // past another 1.0 s
    EXPECT_EQ(manager->getMonster(100), nullptr);

    // Entering again while dying drops the old monster and its timers.
    manager->createMonster(&record, true);
    manager->deadMonster(100, 0);
    manager->createMonster(&record, true);
    // If the old entry stayed among the dying, its timer would run out and take the new, living
    // monster away.
    EXPECT_TRUE(manager->dyingMonsters().empty());
    EXPECT_EQ(manager->getMonster(100)->status(), kStatusNormal);
}

TEST_F(Objects, AMonsterOfAnUnknownTypeIsKeptUnderItsId) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    // No monster type has this number. The unit must still be filed under the id from its record,
    // or removal by that id would miss it and leave it on the map.
    auto record = monsterRecord(321, 999999, 8, 8);
    manager->createMonster(&record, false);
    ASSERT_NE(manager->getMonster(321), nullptr);
    manager->removeMonster(321);
    EXPECT_EQ(manager->getMonster(321), nullptr);
    EXPECT_TRUE(manager->monsters().empty());
}

TEST_F(Objects, ADuplicateKeyKeepsTheFirstUnitAndLeavesNoSecondOnTheMap) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    // Counted after the map entry, so that only what this test adds is measured.
    const std::size_t before = world.root->getChildrenCount();
    auto first = roleRecord(8, 5, 5);
    manager->createCharacter(&first);
    auto second = roleRecord(8, 9, 9);
    manager->createCharacter(&second);
    EXPECT_EQ(manager->getCharacter(8)->tile(), (XPoint2D{5, 5}));
    // A refused second unit must not leave its nodes behind: it would be drawn but could no longer
    // be found or removed by id.
    EXPECT_EQ(world.root->getChildrenCount(), before + 2) << "one unit's body and name nodes";

    manager->createStorySprite(XSU_Npc, 3, 2001, "a", 4, 4);
    // Story sprites keep the same rule: the second one with id 3 is dropped, and again only two
    // nodes are added, 4 in all.
    manager->createStorySprite(XSU_Npc, 3, 2002, "b", 6, 6);
    EXPECT_EQ(manager->getStorySprite(3)->tile(), (XPoint2D{4, 4}));
    EXPECT_EQ(world.root->getChildrenCount(), before + 4);
    // 55 is no kind of unit, so nothing is created and the id stays free.
    manager->createStorySprite(static_cast<XSceneUnit>(55), 4, 1, "x", 1, 1);
    EXPECT_EQ(manager->getStorySprite(4), nullptr);
}

TEST_F(Objects, NamesOfDropsLyingCloseTogetherDoNotOverlap) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    // Four drops fill a square of two by two tiles, close enough for their names to collide; the
    // fifth lies far off and serves as the measure.
    const XPoint2D tiles[] = {{12, 12}, {13, 12}, {12, 13}, {13, 13}, {40, 40}};
    enter->m_dropthings.clear();
    for (int i = 0; i < 5; ++i) {
        auto record = dropRecord(i + 1, {}, 500 * (i + 1));
        record.m_pos.m_tx = tiles[i].x;
        record.m_pos.m_ty = tiles[i].y;
        enter->m_dropthings.push_back(record);
    }
    manager->createDropThings();
    frames(2);
    // A label's box is given within its name node, so the node's position is added to compare
    // boxes of different drops in one space.
    auto box = [&](int id) {
        auto* drop = manager->getDropThing(id);
        auto rect = drop->nameLabel()->getBoundingBox();
        rect.origin = rect.origin + drop->nameNode()->getPosition();
        return rect;
    };
    // The comparisons are strict, so names that just touch along an edge do not count as
    // overlapping.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMaxX() > b.getMinX() && b.getMaxX() > a.getMinX() && a.getMaxY() > b.getMinY() &&
               b.getMaxY() > a.getMinY();
    };
    for (int a = 1; a <= 5; ++a) {
        // An empty label would pass the overlap check without proving anything, so its width is
        // checked first.
        ASSERT_GT(box(a).size.width, 0) << a;
        for (int b = a + 1; b <= 5; ++b) EXPECT_FALSE(overlap(box(a), box(b))) << "drops " << a << " and " << b;
    }
    // A drop alone keeps its name where every unit has it; the front one of a heap too.
    auto* lone = manager->getDropThing(5);
    const float natural = lone->nameLabel()->getPositionY();
    // The front drop is the one with the greatest map y. If several names were lifted, the last of
    // them is kept for the second half of the test.
    int front = 1, lifted = 0;
    for (int id = 1; id <= 4; ++id) {
        if (manager->getDropThing(id)->mapPos().y > manager->getDropThing(front)->mapPos().y) front = id;
        if (manager->getDropThing(id)->nameLabel()->getPositionY() > natural) lifted = id;
    }
    EXPECT_FLOAT_EQ(manager->getDropThing(front)->nameLabel()->getPositionY(), natural);
    ASSERT_NE(lifted, 0) << "a heap of drops lifts some of its names";

    // Once the others are picked up, the lifted name comes back down.
    for (int id = 1; id <= 4; ++id) {
        if (id != lifted) manager->removeDropThing(id);
    }
    // The names are laid out again in a frame, so one has to pass before the label is read.
    frames(1);
    EXPECT_FLOAT_EQ(manager->getDropThing(lifted)->nameLabel()->getPositionY(), natural);
}

TEST_F(Objects, DropsAreShuffledSharedOutAndRemovedById) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    // A fixed seed makes whatever is drawn from the drand48 family the same on each run.
    srand48(7);
    enter->m_dropthings = {dropRecord(1, {}), dropRecord(2, {7, 8}), dropRecord(3, {8, 9}, 5000)};
    manager->createDropThings();
    ASSERT_EQ(manager->dropThings().size(), 3u);
    EXPECT_TRUE(enter->m_dropthings.empty());
    // Drop 1 has no owners and drop 2 counts role 7 among them, so both may be picked up; drop 3
    // belongs to 8 and 9.
    EXPECT_TRUE(manager->getDropThing(1)->pickable());
    EXPECT_TRUE(manager->getDropThing(2)->pickable());
    EXPECT_FALSE(manager->getDropThing(3)->pickable());
    EXPECT_EQ(manager->getDropThing(3)->partValue(kPartBody), 10002);
    EXPECT_EQ(manager->getDropThing(3)->name(), "17000303");

    auto again = dropRecord(1, {});
    manager->createDropThing(&again);
    EXPECT_EQ(manager->dropThings().size(), 3u);
    // The repeated record adds no second drop, but its id now stands twice in the pickable list.
    // Removal therefore has to take out each occurrence, not just the first, or the list would
    // name a drop that is gone.
    EXPECT_EQ(std::count(manager->pickableDropIds().begin(), manager->pickableDropIds().end(), 1), 2);
    manager->removeDropThing(1);
    EXPECT_EQ(manager->getDropThing(1), nullptr);
    EXPECT_EQ(std::count(manager->pickableDropIds().begin(), manager->pickableDropIds().end(), 1), 0);
    // The button is brought up to date by a frame and not by the removal itself.
    frames(1);
    EXPECT_TRUE(world.dropButton);
    manager->removeDropThing(2);
    frames(1);
    EXPECT_FALSE(world.dropButton) << "the one drop left belongs to others";

    struct Money {
        int amount;
        int picture;
        int text;
    } money[] = {{1, 10001, 17000300},    {50, 10001, 17000301},   {500, 10002, 17000301},
                 {2000, 10002, 17000302}, {5000, 10002, 17000303}, {20000, 10002, 17000304}};
    for (const auto& m : money) {
        auto record = dropRecord(1, {}, m.amount);
        EXPECT_EQ(DropThing::getURL(&record), m.picture);
        EXPECT_EQ(DropThing::moneyTextId(m.amount), m.text);
    }
    // Without money the picture does not come from an amount: an item gets one of its own.
    auto item = dropRecord(1, {});
    EXPECT_EQ(DropThing::getURL(&item), 10003);
}

TEST_F(Objects, ATouchPrefersNpcsToMonsters) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    // The game's loading screen loads the NPC sheets.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/npc/npc_0.plist");
    manager->createNpc(1010101, 20, 20);
    // On the same tile as the NPC, so that one touch can hit both.
    auto record = monsterRecord(100, 5001, 20, 20);
    manager->createMonster(&record, false);
    // The body's size and offset are read below, so a frame has to pass first.
    frames(1);
    auto npc = manager->getNpc(1010101);
    ASSERT_TRUE(npc);
    ASSERT_GT(npc->bodySize().x, 0);
    // The body's offset counts upwards while map y grows downwards, hence plus for x and minus for
    // y.
    const XPoint2D at{npc->mapPos().x + npc->bodyOffset().x, npc->mapPos().y - npc->bodyOffset().y};
    EXPECT_EQ(manager->selectXSprite(at.x, at.y), npc.get());
    manager->removeNpc(1010101);
    // The same point now gives the monster, which shows that it was within reach before and that
    // the NPC merely came first.
    EXPECT_EQ(manager->selectXSprite(at.x, at.y), manager->getMonster(100));
}

// In Mossbrook the elder's table row, the change of country, is offered to a role of a country and to no other.
TEST_F(Objects, TheVillageElderOffersTheChangeOfCountryToARoleOfACountry) {
    world.map = 10101;
    world.type = 0;
    XNpcPtr elder(new XNpc);
    // The elder is reset directly and not put on the map through the manager; what he offers
    // depends on his id and on the role's state.
    elder->reset(1010101, 20, 12);
    role.m_base.m_faction_id = 1;
    EXPECT_EQ(elder->offeredActions(), std::vector<int>{1008});
    // Country 0 stands for none chosen yet, so there is nothing to change.
    role.m_base.m_faction_id = 0;
    EXPECT_TRUE(elder->offeredActions().empty());
}

// The hermit of the capital offers the first choice of a country while the join-country mission is held, and not once
// a country is chosen (the mission may still wait to be handed in); then the change of country.
TEST_F(Objects, TheHermitOffersTheFirstChoiceOfACountryOnlyToARoleWithout) {
    world.map = 10201;
    world.type = 0;
    XNpcPtr hermit(new XNpc);
    hermit->reset(1020104, 30, 20);
    // Mission and country are varied one after the other. With the mission held, country 0 gives
    // the first choice; country 2 gives the change instead, although the mission is still held.
    world.joining = true;
    role.m_base.m_faction_id = 0;
    EXPECT_EQ(hermit->offeredActions(), std::vector<int>{1007});
    role.m_base.m_faction_id = 2;
    EXPECT_EQ(hermit->offeredActions(), std::vector<int>{1008});
    // The end of the mission alters nothing for a role that has a country.
    world.joining = false;
    EXPECT_EQ(hermit->offeredActions(), std::vector<int>{1008});
}

TEST_F(Objects, EveryNpcFigureFillsItsFrameSoThatItsPlatesSitOnItsHead) {
    // The name plate stands half the frame's height above the unit: an empty band above the figure lifts it off the
    // head.
    auto* frames = engine::SpriteFrameCache::getInstance();
    int sheets = 0;
    // Sheets are numbered from 0 without gaps, and the first missing one ends the search. A gap
    // would leave the later sheets unloaded, and their NPCs would fail below for want of a frame.
    for (int n = 0;; ++n) {
        const std::string sheet = "plist/npc/npc_" + std::to_string(n) + ".plist";
        if (!engine::FileUtils::Instance()->isFileExist(sheet)) break;
        frames->addSpriteFramesWithFile(sheet);
        ++sheets;
    }
    // Guards against content that is not found: the failure then names the sheets rather than the
    // first NPC.
    ASSERT_GE(sheets, 10);
    for (const auto& [id, npc] : data::XNpcXml::Instance()->all()) {
        // NPCs whose head is 0 are left out and need no frame.
        if (npc.head == 0) continue;
        const auto* frame = frames->getSpriteFrameByName("data_npc_" + std::to_string(npc.plist) + "_stand_b_1.png");
        ASSERT_NE(frame, nullptr) << "NPC " << id;
        // The offset runs from the middle of the full frame to the middle of the trimmed picture,
        // upwards. With a full height of 100, a picture of 80 and an offset of 5, the band is 50 -
        // (5 + 40) = 5 and passes; at an offset of -10 it is 50 - 30 = 20, above the limit of 12.
        const float above =
            frame->getOriginalSize().height / 2 - (frame->getOffset().y + frame->getRect().size.height / 2);
        EXPECT_LE(above, 12) << "NPC " << id << ": the band above its figure";
    }
}

TEST_F(Objects, FollowersStandInTheirSlotsAroundTheOwner) {
    struct Case {
        XDir dir;
        XLocalPetPos pos;
        // The slots turn with the owner at (10, 10): slot 1 is (10, 12) when he faces up and (10,
        // 6) when he faces right. Direction 9 and slot 5 do not exist, and both fall back to the
        // owner's own tile.
        XPoint2D at;
    } cases[] = {{D_UP, 1, {10, 12}},  {D_UP, 4, {14, 10}},   {D_RIGHT, 1, {10, 6}},
                 {D_DOWN, 2, {10, 8}}, {D_LEFT, 2, {10, 14}}, {static_cast<XDir>(9), 1, {10, 10}},
                 {D_DOWN, 5, {10, 10}}};
    for (const auto& c : cases) {
        EXPECT_EQ(ObjectManager::getLocalPetPos({10, 10}, c.dir, c.pos), c.at) << c.dir << "," << c.pos;
    }
}

TEST_F(Objects, APetWithoutAnOwnerOnTheMapStaysPut) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    proto::p_map_pet record;
    record.m_pet_id = 55;
    record.m_owner_id = 4242;  // not on the map
    // A missing owner does not stop the pet from being created. It then has nobody to follow, and
    // its updates must cope with a null owner.
    manager->createPet(&record);
    auto pet = manager->getPet(55);
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->getOwner(), nullptr);
    frames(3);
    EXPECT_FALSE(pet->isMoving());

    proto::p_map_pet mine;
    mine.m_pet_id = 56;
    mine.m_owner_id = 8;
    auto owner = roleRecord(8, 0, 5);
    // The owner has to be on the map before the pet, whose first tile is taken from his.
    manager->createCharacter(&owner);
    manager->createPet(&mine);
    // The owner stands in column 0, at the edge of the map; the pet gets the tile one row away,
    // which is still on it.
    EXPECT_EQ(manager->getPet(56)->tile(), (XPoint2D{0, 4}));
}

TEST_F(Objects, StorySpritesActAndEndWithTheGame) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    manager->createStorySprite(XSU_Monster, 1, 3001, "\xc9\xbd\xd4\xf4", 12, 10);  // GB18030
    auto* monster = manager->getStorySprite(1);
    ASSERT_NE(monster, nullptr);
    // The name comes in as GB18030 bytes and is kept as UTF-8, in which it is compared here.
    EXPECT_EQ(monster->name(), "山贼");
    EXPECT_EQ(static_cast<XRole*>(monster)->speed(), 352);
    EXPECT_TRUE(manager->storySpriteMoveTo(1, 14, 10));
    frames(24 * 2);
    EXPECT_EQ(monster->tile(), (XPoint2D{14, 10}));
    manager->setStorySpriteAction(1, A_SIT);
    EXPECT_EQ(monster->status(), kStatusSitting);
    manager->setStorySpriteAction(1, static_cast<XAction>(99));
    // An action number that does not exist puts the actor back to standing, and a direction of 40
    // likewise becomes down; neither may reach a table as an index.
    EXPECT_EQ(monster->action(), A_STAND);
    manager->setStorySpriteDir(1, 40);
    EXPECT_EQ(monster->direction(), D_DOWN);
    manager->bubbleTalk(1, "\xc4\xe3\xba\xc3", 0);
    EXPECT_NE(monster->nameNode()->getChildByTag(kBubbleTag), nullptr);
    manager->createStorySprite(XSU_Npc, 2, 2001, "npc", 3, 3);
    // An NPC among the story's actors does not walk, so the call is refused; setting its position
    // directly still works.
    EXPECT_FALSE(manager->storySpriteMoveTo(2, 5, 5));
    // No actor has this id; the talk must simply go nowhere.
    manager->bubbleTalk(404, "x", 0);
    manager->setStorySpritePos(2, 6, 6);
    EXPECT_EQ(manager->getStorySprite(2)->tile(), (XPoint2D{6, 6}));

    manager->destroy();
    EXPECT_EQ(manager->storySpriteCount(), 2u) << "a map's teardown leaves the story's actors";
    // Story sprites live longer than a map: destroy keeps both, and leaving the game is what
    // clears them.
    manager->leaveGame();
    EXPECT_EQ(manager->storySpriteCount(), 0u);
}

TEST_F(Objects, SkillsChooseTheirTargets) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    auto other = roleRecord(8, 5, 5);
    manager->createCharacter(&other);
    auto record = monsterRecord(100, 5001, 8, 8);
    manager->createMonster(&record, false);
    // The effect type decides whom a skill may hit. Type 3 is accepted on a monster and on another
    // player, type 2 on the own character but not on a monster.
    data::XSkillTreeData hostile;
    hostile.effect_type = 3;
    data::XSkillTreeData heal;
    heal.effect_type = 2;
    EXPECT_TRUE(manager->checkAttack(manager->getMonster(100), &hostile));
    EXPECT_FALSE(manager->checkAttack(manager->getMonster(100), &heal));
    EXPECT_TRUE(manager->checkAttack(manager->getMyCharacter(), &heal));
    EXPECT_TRUE(manager->checkAttack(manager->getCharacter(8).get(), &hostile));
    // Without a target the answer is no, so a caller may ask before anything is selected.
    EXPECT_FALSE(manager->checkAttack(nullptr, &hostile));
}

}  // namespace
}  // namespace units_testing
