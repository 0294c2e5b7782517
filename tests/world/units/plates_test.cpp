/*
 * Checks what is shown above and around map units: name colours, select rings, family and stall
 * lines, NPC signs, and the lift that keeps names on one tile apart. A test either feeds a
 * protocol record to a lone unit through reset and ticks it with run, or has ObjectManager create
 * units and steps them with frames. The fixture's role and world are shared input: units measure
 * themselves against the own role's country, family, team, level and mode, so a test writes those
 * before it reads a result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/label.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "units_test.h"
#include "world/units/gather_bar.h"
#include "world/units/object_manager.h"
#include "world/units/plate_stack.h"

namespace units_testing {
namespace {

using Plates = UnitsTest;

// Colour and ring are separate answers: with own mode 4 and the other's mode 7 the name is
// 0xFFFF00 while the ring stays neutral, and own mode 9 takes the ring away though the name of a
// player from country 2 stays red.
TEST_F(Plates, OtherPlayersAreColouredAndRingedByThePkRules) {
    struct Case {
        int country, pkMode, family, team;  // the other player's
        int ownPkMode;
        int colour;
        XSelectEffect ring;
    } cases[] = {
        {2, 0, 0, 0, 0, 0xFF0000, XSE_Neutral},  // another country is always red
        {1, 2, 0, 0, 2, 0xFF0000, XSE_Hostile},
        {1, 1, 5, 0, 1, 0xFFE100, XSE_Neutral},  // the own family in family mode
        {1, 1, 6, 0, 1, 0xFF0000, XSE_Hostile},
        {1, 0, 0, 3, 3, 0xFFE100, XSE_Neutral},  // the own team
        {1, 7, 0, 0, 4, 0xFFFF00, XSE_Neutral},
        {2, 0, 0, 0, 9, 0xFF0000, XSE_None},
    };
    // These two stay fixed over the rows, so a row matches the own family with 5 and the own team
    // with 3; a row with 0 in both matches neither.
    role.m_base.m_family_id = 5;
    role.m_base.m_team_id = 3;
    for (const auto& c : cases) {
        // Set before the reset, so the unit meets this row's mode whether it works out its colour
        // then or when asked.
        role.m_base.m_pk_mode = c.ownPkMode;
        XCharacterPtr unit(new XCharacter);
        auto record = roleRecord(8, 4, 4);
        record.m_faction_id = c.country;
        record.m_pk_mode = c.pkMode;
        record.m_family_id = c.family;
        record.m_team_id = c.team;
        unit->reset(&record);
        EXPECT_EQ(unit->nameColour(), c.colour) << c.country << " " << c.pkMode;
        EXPECT_EQ(unit->selectRing(), c.ring) << c.country << " " << c.ownPkMode;
    }

    XCharacterPtr stateless(new XCharacter);
    auto record = roleRecord(9, 4, 4);
    record.m_faction_id = 0;
    stateless->reset(&record);
    EXPECT_FALSE(stateless->canBeAttack()) << "a player without a country";
}

TEST_F(Plates, HiddenOthersTakeTheirNamesWithThem) {
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(8, 4, 4);
    unit->reset(&record);
    unit->attachToWorld();
    run(*unit, 1);
    ASSERT_TRUE(unit->isShowBody());
    EXPECT_TRUE(unit->isShowName());
    // No tick runs between setting the flag and asking, so both answers have to come from the
    // world at the moment of the call.
    world.hidden = true;
    EXPECT_FALSE(unit->isShowBody());
    EXPECT_FALSE(unit->isShowName());
    world.hidden = false;
}

TEST_F(Plates, AStallingPlayerShowsTheStallInsteadOfTheFamily) {
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(8, 4, 4);
    record.m_family_id = 3;
    record.m_family_name = "Reed";
    record.m_stall_name = "Good tea";
    unit->reset(&record);
    unit->attachToWorld();
    run(*unit, 1);
    // Gathers the texts in child order and passes over children that are not labels. The
    // comparisons take the whole list, so an extra label or another order fails as well.
    auto labels = [&] {
        std::vector<std::string> texts;
        for (const auto& child : unit->nameNode()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) texts.push_back(label->getString());
        }
        return texts;
    };
    // The digits belong to the family line itself: it is one label that starts with the family
    // name, not a third child.
    EXPECT_EQ(labels(), (std::vector<std::string>{"role8", "Reed11005200"}));
    // The stall name was in the record from the start, so it is the status that swaps the second
    // line, not the presence of a name.
    record.m_status = kStatusStalling;
    unit->reset(&record);
    run(*unit, 1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"role8", "Good tea"}));
}

TEST_F(Plates, ANewOwnCountryColoursTheOtherPlayersNamesAtOnce) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    auto stranger = roleRecord(8, 12, 12);
    stranger.m_faction_id = 2;
    manager->createCharacter(&stranger);
    frames(1);
    auto other = manager->getCharacter(8);
    ASSERT_TRUE(other);
    ASSERT_NE(other->nameLabel(), nullptr);
    ASSERT_EQ(other->nameLabel()->getColor(), (engine::Color3B{0xFF, 0x00, 0x00})) << "a player of another country";

    // The own role joins his country: the attribute first, then the own map record with the new flag.
    role.m_base.m_faction_id = 2;
    auto own = roleRecord(7, 10, 10);
    own.m_faction_id = 2;
    manager->getMyCharacter()->reset(&own);
    // The stranger gets no new record. His name has to turn from 0xFF0000 to 0xFFE100 within this
    // frame because the own country changed.
    frames(1);
    EXPECT_EQ(manager->getMyCharacter()->country(), 2);
    EXPECT_EQ(other->nameLabel()->getColor(), (engine::Color3B{0xFF, 0xE1, 0x00})) << "now a countryman";

    // The same record again changes no country and draws nobody again.
    manager->getMyCharacter()->reset(&own);
    // Asked before another frame runs, since a tick works off the marks and would hide a needless
    // redraw.
    EXPECT_EQ(other->partsDirty(), 0);
}

TEST_F(Plates, NpcSignsAndMonsterNames) {
    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    manager->createNpc(1010101, 20, 20);
    auto npc = manager->getNpc(1010101);
    ASSERT_TRUE(npc);
    EXPECT_EQ(npc->name(), "Elder Wen");
    // Level 25 lies between the last arguments of the two accept calls, 30 and 20, so one call
    // asks above the own level and one below it.
    role.m_attr.m_level = 25;
    npc->showSign(XMS_Accept, 1, 30);
    EXPECT_EQ(npc->signName(), "tanhao3");
    npc->showSign(XMS_Accept, 3, 20);
    EXPECT_EQ(npc->signName(), "tanhao2");
    npc->showSign(XMS_Running, 1, 0);
    EXPECT_EQ(npc->signName(), "wenhao3");
    // A status without a sign has to clear the name left by the call before, not keep "wenhao3".
    npc->showSign(static_cast<XMissionStatus>(7), 1, 0);
    EXPECT_TRUE(npc->signName().empty());
    // The unit is still stored under 424242, so getNpc finds it, while its own id stays 0.
    manager->createNpc(424242, 1, 1);  // not in the NPC table: an empty unit
    EXPECT_EQ(manager->getNpc(424242)->id(), 0);

    struct Case {
        int type;
        engine::Color3B colour;
    } monsters[] = {{5003, {0xFF, 0x5A, 0x36}}, {5001, {0xFF, 0xFF, 0xFF}}};
    for (const auto& m : monsters) {
        // The unit id is made to differ from the type: type 5003 becomes unit 5203 and type 5001
        // unit 5201, so a mix-up of the two shows.
        auto record = monsterRecord(200 + m.type, m.type, 12, 12);
        manager->createMonster(&record, false);
        frames(1);
        auto* monster = manager->getMonster(200 + m.type);
        engine::Label* name = nullptr;
        // A monster's name hangs under the body node here, among other children, so it is found by
        // its type.
        for (const auto& child : monster->bodyNode()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) name = label;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getColor(), m.colour) << m.type;
    }
}

TEST_F(Plates, CartsGatherPointsAndTraps) {
    EXPECT_EQ(BiaoChe::gradeColour(3), 0xD309E0);
    EXPECT_EQ(BiaoChe::gradeColour(9), 0x0CE511);

    auto* manager = ObjectManager::Instance();
    enterMap(10, 10);
    proto::p_map_ybc cart;
    cart.m_ybc_id = 4;
    // Even at speed 0 the cart has to be on its new tile, two to the right, after five frames.
    cart.m_move_speed = 0;
    cart.m_pos.m_tx = 5;
    cart.m_pos.m_ty = 5;
    manager->createBiaoChe(&cart);
    proto::m_ybc_walk_toc walk;
    walk.m_ybc_id = 4;
    walk.m_pos.m_tx = 7;
    walk.m_pos.m_ty = 5;
    manager->updateBiaoCheMove(&walk);
    frames(5);
    EXPECT_EQ(manager->getBiaoChe(4)->tile(), (XPoint2D{7, 5}));

    // A gather point of country rule 1 cannot be tapped on the own capital.
    proto::p_map_collect point;
    point.m_collect_id = 1;
    point.m_type_id = 301;
    point.m_pos.m_tx = 8;
    point.m_pos.m_ty = 8;
    manager->createCollection(&point);
    frames(1);
    auto* collect = manager->getCollection(1);
    ASSERT_GT(collect->bodySize().x, 0);
    // The tap aims at the body, not the foot. The y offset is subtracted because map y grows
    // downwards: a foot at 300 with an offset of 40 is tapped at 260. Both checks use this one
    // point, so the map alone decides the answer.
    const int x = collect->mapPos().x + collect->bodyOffset().x, y = collect->mapPos().y - collect->bodyOffset().y;
    world.map = data::XCountryXml::Instance()->mainCityOf(1);
    EXPECT_FALSE(collect->onSelect(x, y));
    world.map = 10102;
    EXPECT_TRUE(collect->onSelect(x, y));

    // The bar is not added to any node, so this pointer is what holds it during the test.
    boost::intrusive_ptr<CcollectTarLayer> bar(CcollectTarLayer::create());
    bar->setInfo(&point);
    EXPECT_EQ(bar->style(), 1);

    proto::p_map_trap trap;
    trap.m_trap_id = 70;
    trap.m_type_id = 3;
    manager->createTrap(&trap);
    EXPECT_EQ(manager->getTrap(70)->id(), 3) << "stored under the record's id, known by its kind";
    // No frame has run since createTrap, so the scale has to be set on creation.
    EXPECT_FLOAT_EQ(manager->getTrap(70)->bodyNode()->getScale(), 1.25f);
}

TEST(PlateStack, LaterPlatesOnASpotRiseAboveTheOnesBefore) {
    const XPoint2D spot{100, 200}, other{132, 200};
    // Each span is a spot with the bottom and top of its plate. The order of the list decides who
    // stays and who rises, and the lifts come back in that same order.
    const std::vector<XPlateSpan> plates{
        {spot, 40, 70}, {other, 40, 70}, {spot, 40, 100}, {spot, 40, 70}, {other, 90, 120}};
    const auto lifts = stackPlates(plates);
    ASSERT_EQ(lifts.size(), plates.size());
    EXPECT_EQ(lifts[0], 0) << "the first on its spot stays";
    EXPECT_EQ(lifts[1], 0) << "a plate on a spot of its own stays";
    // With a gap of g the third plate rises by 30 + g and covers 70 + g to 130 + g. The fourth
    // must clear that raised top, not the old 100, so it rises by 90 + 2g.
    EXPECT_EQ(lifts[2], 70 + kPlateGap - 40) << "above the first";
    EXPECT_EQ(lifts[3], 100 + lifts[2] + kPlateGap - 40) << "above the second, as it was lifted";
    EXPECT_EQ(lifts[4], 0) << "a plate already clear of the one below stays where it is";
}

TEST_F(Plates, RolesOnOneSpotShowTheirNamesOneAboveTheOther) {
    auto* manager = ObjectManager::Instance();
    boost::intrusive_ptr<proto::m_map_enter_toc> message(new proto::m_map_enter_toc);
    message->m_role = roleRecord(7, 5, 5);
    message->m_roles = {roleRecord(8, 5, 5), roleRecord(9, 5, 5), roleRecord(10, 6, 6)};
    // The two create calls take no arguments and draw on this message, so it has to be set first.
    manager->setMapEnterMessage(message);
    manager->createMyCharacter();
    manager->createCharacters();
    frames(2);
    // The name labels' boxes in the window.
    const auto box = [](const engine::Label& label) {
        // The box is in the parent's space and each label has another parent, so the corner is
        // turned into window space before boxes are compared. Width and height are taken as they
        // are, which fits parents at scale 1.
        const auto local = label.getBoundingBox();
        const auto low = label.getParent()->convertToWorldSpace({local.getMinX(), local.getMinY()});
        return engine::Rect{low.x, low.y, local.size.width, local.size.height};
    };
    std::vector<engine::Rect> names;
    // The casts give the three pointers the one type a braced list needs. Inside this loop the
    // name role hides the fixture's role.
    for (XGSprite* role :
         {static_cast<XGSprite*>(manager->getMyCharacter()), static_cast<XGSprite*>(manager->getCharacter(8).get()),
          static_cast<XGSprite*>(manager->getCharacter(9).get())}) {
        ASSERT_NE(role->nameLabel(), nullptr);
        names.push_back(box(*role->nameLabel()));
    }
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            // The higher bottom minus the lower top: 40 to 70 and 75 to 105 give 5, while 40 to 70
            // and 60 to 90 give -10, an overlap. Boxes that touch give 0 and pass.
            EXPECT_GE(
                std::max(names[a].getMinY(), names[b].getMinY()) - std::min(names[a].getMaxY(), names[b].getMaxY()), 0)
                << a << " and " << b << " overlap";
        }
    }
    EXPECT_EQ(manager->getMyCharacter()->plateLift(), 0) << "the own name stays over its head";
    EXPECT_EQ(manager->getCharacter(10)->plateLift(), 0) << "a role alone on its spot";

    // One who walks off takes its name down again.
    manager->getCharacter(9)->setTilePos(7, 7);
    // The lift is worked out anew in a frame and drops to 0 at once, without a slow descent.
    frames(1);
    EXPECT_EQ(manager->getCharacter(9)->plateLift(), 0);
    // The manager is a single shared instance, so the roles made from this message would otherwise
    // outlive the test.
    manager->destroy();
}

}  // namespace
}  // namespace units_testing
