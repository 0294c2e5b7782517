// A role's life in the local server's world beyond the fight itself: the money it picks up joins what the bag and
// the shops keep, a monster lets go of a foe that walked off, revival on the spot or at home, and the skills the
// server names, which the client can only play with their table rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_change_pos_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_map_transfer_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/m_map_update_actor_mapinfo_toc.h"
#include "protocol/messages/map_fight/m_monster_dead_toc.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/role/m_role2_relive_tos.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/play_road.h"
#include "server/handlers/world_state.h"
#include "server/role_on_map.h"

namespace {

using server::world_sim::Tile;

class WorldLife : public server_testing::RoleOnMap {
protected:
    WorldLife() : RoleOnMap({{"level", 3}}) { enter(); }

    /// The first living monster of the type.
    server::world_sim::Monster monster(int type) {
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        for (const auto& [id, m] : w.monsters)
            if (m.type == type && !m.dead) return m;
        ADD_FAILURE() << "no monster of type " << type;
        return {};
    }
    proto::m_fight_attack_tos hitOn(int monsterId) {
        proto::m_fight_attack_tos hit;
        hit.m_dest_id = monsterId;
        hit.m_dest_type = server::world_sim::kActorMonster;
        return hit;
    }
    /// The link ends, as when the client closes.
    void endLink() { server_testing::callLinkEnd(handlers, world, session); }
    int hp() {
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        return w.players.at(roleId).hp;
    }
    void die() {
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        auto& p = w.players.at(roleId);
        p.dead = true;
        p.hp = 0;
    }
};

TEST_F(WorldLife, MoneyPickedUpJoinsWhatTheBagKeepsAndAMapChangeLosesNone) {
    changeStore([](server::ItemStore& s) { s.silver = 100; });
    const auto boar = monster(5001);
    stepTo({boar.tile.x + 1, boar.tile.y});
    for (int blows = 0; blows < 20 && !session.sent(proto::m_monster_dead_toc::kName); ++blows) request(hitOn(boar.id));
    const auto drop = session.last<proto::m_map_dropthing_enter_toc>().m_dropthings.at(0);

    // Money earned elsewhere (a sale) after the map entry.
    changeStore([](server::ItemStore& s) { s.silver += 50; });
    proto::m_map_dropthing_pick_tos pick;
    pick.m_drop_id = drop.m_drop_id;
    request(pick);
    ASSERT_TRUE(session.last<proto::m_map_dropthing_pick_toc>().m_succ);
    const auto shown = session.last<proto::m_role2_attr_change_toc>();
    ASSERT_EQ(shown.m_changes.size(), 1u);
    EXPECT_EQ(shown.m_changes[0].m_value, 150 + drop.m_money);
    EXPECT_EQ(store().silver, 150 + drop.m_money);

    // Going through a jump saves the role's place, and only its place.
    stepTo({2, 22});
    proto::m_map_change_map_tos change;
    change.m_map_id = 10101;
    change.m_tx = 1;
    change.m_ty = 22;
    request(change);
    ASSERT_TRUE(session.last<proto::m_map_change_map_toc>().m_succ);
    EXPECT_EQ(store().silver, 150 + drop.m_money);
}

TEST_F(WorldLife, AMonsterLetsGoOfAFoeThatWalkedOffAndGoesHomeHealed) {
    const auto bandit = monster(5002);
    stepTo({bandit.tile.x + 1, bandit.tile.y});
    request(hitOn(bandit.id));
    ASSERT_LT(session.last<proto::m_map_update_actor_mapinfo_toc>().m_monster.m_hp, bandit.maxHp);

    stepTo({bandit.tile.x + 3, bandit.tile.y});  // still within its reach: it keeps the fight
    EXPECT_FALSE(session.sent(proto::m_map_update_actor_mapinfo_toc::kName));
    stepTo({bandit.tile.x - 12, bandit.tile.y});
    stepTo({bandit.tile.x - 12, bandit.tile.y});  // the world moves before a request's own work
    const auto bar = session.last<proto::m_map_update_actor_mapinfo_toc>();
    EXPECT_EQ(bar.m_actor_id, bandit.id);
    EXPECT_EQ(bar.m_monster.m_hp, bandit.maxHp);
    EXPECT_EQ(bar.m_monster.m_pos.m_tx, bandit.home.x);
    EXPECT_EQ(bar.m_monster.m_pos.m_ty, bandit.home.y);
}

TEST_F(WorldLife, ARoleWhoseLinkEndsIsLetGoAndComesBackInThisRunAsItLeft) {
    const auto bandit = monster(5002);
    stepTo({bandit.tile.x + 1, bandit.tile.y});
    request(hitOn(bandit.id));
    const int left = hp();
    ASSERT_LT(left, server::world_sim::maxHpOfLevel(3));  // it struck back

    endLink();
    clock += 10;
    enter();
    const auto back = session.last<proto::m_map_enter_toc>();
    EXPECT_EQ(back.m_role.m_hp, left);
    const auto shown = std::find_if(back.m_monsters.begin(), back.m_monsters.end(),
                                    [&](const auto& m) { return m.m_monster_id == bandit.id; });
    ASSERT_NE(shown, back.m_monsters.end());
    EXPECT_EQ(shown->m_hp, bandit.maxHp);
    EXPECT_EQ(shown->m_pos.m_tx, bandit.home.x);

    // Leaving dead is no way back to life.
    die();
    endLink();
    enter();
    EXPECT_EQ(session.last<proto::m_map_enter_toc>().m_role.m_status, server::world_sim::kStatusDead);
}

// Out of a fight a wounded role that rests heals by itself, a twentieth of its health every few seconds from a while
// after its last blow and its last step, as on the game server; while a monster fights it, while it walks, and while
// it is dead, it heals nothing.
TEST_F(WorldLife, AWoundedRoleHealsByItselfOutOfAFightAndNotInOne) {
    using server::world_sim::kCalmSeconds;
    using server::world_sim::kRecoverySeconds;
    const int most = server::world_sim::maxHpOfLevel(3);
    const auto bandit = monster(5002);
    stepTo({bandit.tile.x + 1, bandit.tile.y});
    request(hitOn(bandit.id));
    const int wounded = hp();
    ASSERT_LT(wounded, most);  // it struck back

    // Beside the bandit, which fights on, time passes without healing.
    const int fought = hp();
    clock += kCalmSeconds + 4 * kRecoverySeconds;
    stepTo({bandit.tile.x + 1, bandit.tile.y});
    EXPECT_LE(hp(), fought) << "healed while a monster fights it";

    // Walked off, the bandit lets go; a while later the health comes back a share at a time, and the client is told.
    stepTo({bandit.tile.x - 12, bandit.tile.y});
    stepTo({bandit.tile.x - 12, bandit.tile.y});
    const int calm = hp();
    clock += kCalmSeconds + kRecoverySeconds;
    stepTo({bandit.tile.x - 12, bandit.tile.y});
    const int healed = hp();
    EXPECT_GT(healed, calm);
    EXPECT_LE(healed, calm + 2 * std::max(1, most / server::world_sim::kRecoveryShare));
    const auto shown = session.last<proto::m_role2_attr_change_toc>();
    ASSERT_EQ(shown.m_changes.size(), 1u);
    EXPECT_EQ(shown.m_changes[0].m_value, healed);
    EXPECT_EQ(world.role(roleId)->number("hp"), healed);

    // A role on its way, a tile every few seconds, heals nothing until it has stood a while.
    const int resting = hp();
    for (int x = 13; x <= 15; ++x) {
        clock += kRecoverySeconds;
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = bandit.tile.x - x;
        walk.m_pos.m_ty = bandit.tile.y;
        request(walk);
    }
    EXPECT_EQ(hp(), resting) << "healed while it walks";

    // Long enough, and it is whole, never more.
    clock += 40 * kRecoverySeconds;
    stepTo({bandit.tile.x - 12, bandit.tile.y});
    EXPECT_EQ(hp(), most);

    // The dead heal nothing.
    die();
    clock += 10 * kRecoverySeconds;
    stepTo({bandit.tile.x - 12, bandit.tile.y});
    EXPECT_EQ(hp(), 0);
}

TEST_F(WorldLife, RevivalOnTheSpotCostsMoreGoldEachTimeAndAtHomeIsFreeAtTheWayIn) {
    changeStore([](server::ItemStore& s) {
        s.gold = 8;
        s.goldBind = 4;
    });
    stepTo({30, 12});
    struct Case {
        int kind;
        bool revives;
        Tile at;
        std::int64_t gold, goldBind;
    };
    const std::vector<Case> cases{
        {1, true, {30, 12}, 7, 0},   // 5: the bound gold first
        {1, false, {30, 12}, 7, 0},  // 10 the second time
        {3, true, {3, 22}, 7, 0},    // at the way in from the village, for nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        die();
        proto::m_role2_relive_tos relive;
        relive.m_type = c.kind;
        request(relive);
        const auto reply = session.last<proto::m_role2_relive_toc>();
        EXPECT_EQ(reply.m_succ, c.revives) << reply.m_reason;
        if (c.revives) {
            EXPECT_GT(reply.m_hp, 0);
            EXPECT_EQ(reply.m_pos.m_tx, c.at.x);
            EXPECT_EQ(reply.m_pos.m_ty, c.at.y);
        }
        EXPECT_EQ(store().gold, c.gold);
        EXPECT_EQ(store().goldBind, c.goldBind);
    }
    EXPECT_EQ(world.role(roleId)->number("tx"), 3);  // the new place is kept
}

TEST_F(WorldLife, AnElixirHealsByItsEffectUpToTheMaximumAndTheRoleComesBackWithWhatItLeftWith) {
    constexpr int kSmallElixir = 20010001;  // effect 200
    changeStore([](server::ItemStore& s) { s.grant(kSmallElixir, 5); });
    const int maxHp = server::world_sim::maxHpOfLevel(3);
    struct Case {
        int before;
        bool dead;
        int after;
        bool used;
    };
    // At full health the elixir would heal nothing: it is refused and stays in the bag.
    const std::vector<Case> cases{
        {30, false, 230, true}, {maxHp - 50, false, maxHp, true}, {maxHp, false, maxHp, false}, {0, true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        {
            auto& w = server::world_sim::mapWorld(world);
            std::lock_guard lock(w.mutex);
            auto& p = w.players.at(roleId);
            p.hp = c.before;
            p.dead = c.dead;
        }
        const int held = store().held(kSmallElixir);
        proto::m_item_use_tos use;
        for (const auto& g : store().goods)
            if (g.m_type_id == kSmallElixir) use.m_goods_id = g.m_id;
        request(use);
        const auto reply = session.last<proto::m_item_use_toc>();
        EXPECT_EQ(reply.m_succ, c.used);
        EXPECT_EQ(store().held(kSmallElixir), c.used ? held - 1 : held);
        const auto changes = session.all<proto::m_role2_attr_change_toc>();
        if (c.dead || !c.used) {
            EXPECT_TRUE(changes.empty());
            if (!c.used) {
                EXPECT_EQ(reply.m_tips, std::vector<std::string>{"Your health is full."});
            }
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        ASSERT_EQ(changes[0].m_changes.size(), 1u);
        EXPECT_EQ(changes[0].m_changes[0].m_type, 33);
        EXPECT_EQ(changes[0].m_changes[0].m_value, c.after);
        EXPECT_EQ(world.role(roleId)->number("hp"), c.after);
    }
    EXPECT_EQ(store().held(kSmallElixir), 2);

    // A role that this run of the server has not seen yet enters with the hit points it left with, or all of them.
    for (const auto& [saved, entered] : {std::pair{90, 90}, {0, maxHp}, {maxHp + 1, maxHp}}) {
        const int other = world.createRole("bo" + std::to_string(saved), "Bo");
        world.updateRole(other, [saved](server::Role& role) {
            role.numbers["level"] = 3;
            role.numbers["hp"] = saved;
        });
        session.roleId = other;
        proto::m_map_enter_tos entry;
        entry.m_map_id = 10101;
        request(entry);
        EXPECT_EQ(session.last<proto::m_map_enter_toc>().m_role.m_hp, entered) << saved;
    }
}

// An attack ends only with its animation, and its numbers show only through the effect's actions: every skill the
// server hands out or strikes with needs its level-1 row and an effect with an action of the attacker and one on
// the targets.
TEST(WorldContent, EverySkillTheServerNamesHasItsRowAndAnEffectThatAnimatesAndHits) {
    server_testing::useSampleTables();
    data::XSkillTreeXml::Instance()->loadXml();
    data::XSkillEffectXml::Instance()->loadXml();
    std::vector<int> named{server::world_sim::kMonsterSkill};
    for (const int school : {1, 2, 3})
        for (const int skill : server::schoolSkills(school)) named.push_back(skill);
    for (const int skill : named) {
        SCOPED_TRACE(skill);
        EXPECT_NE(data::XSkillTreeXml::Instance()->skillTreeData(skill, 1), nullptr);
        const auto* effect = data::XSkillEffectXml::Instance()->GetEffectData(skill);
        ASSERT_NE(effect, nullptr);
        const auto acts = [&](bool onTargets) {
            return std::any_of(effect->actions.begin(), effect->actions.end(), [&](const data::XActionsItem& a) {
                return (a.target_type == 1 || a.target_type == 2) == onTargets;
            });
        };
        EXPECT_TRUE(acts(false)) << "no action of the attacker";
        EXPECT_TRUE(acts(true)) << "no action on the targets";
    }
}

}  // namespace

namespace {

class Moves : public server_testing::RoleOnMap {
protected:
    Moves() : RoleOnMap({{"level", 3}}) {
        enter();
        stepTo(kStart);
    }
    server::world_sim::Tile place() {
        auto& w = server::world_sim::mapWorld(world);
        std::lock_guard lock(w.mutex);
        return w.players.at(roleId).tile;
    }
    static constexpr server::world_sim::Tile kStart{20, 20};  // grass of the Fen Field
};

// A hostile client asks to stand anywhere: off the map, in the river, across the map at once, or to be carried
// into a wall. None of it is taken; a refused step puts the client back on the server's tile.
TEST_F(Moves, StepsAndTransfersAreCheckedAgainstTheMapAndTheRolesSpeed) {
    struct Step {
        const char* what;
        server::world_sim::Tile to;
        bool taken;
    };
    for (const Step& s : {
             Step{"off the map", {-1, 20}, false},
             Step{"far outside it", {100000, 100000}, false},
             Step{"into the river", {29, 22}, false},
             Step{"across the map at once", {50, 40}, false},
             Step{"to the next tile", {21, 20}, true},
             Step{"a tile skipped on a slow link", {23, 21}, true},
         }) {
        SCOPED_TRACE(s.what);
        const auto before = place();
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = s.to.x;
        walk.m_pos.m_ty = s.to.y;
        request(walk);
        if (s.taken) {
            EXPECT_EQ(place(), s.to);
            EXPECT_TRUE(session.bodies.empty());
        } else {
            EXPECT_EQ(place(), before);
            const auto back = session.last<proto::m_map_change_pos_toc>();
            EXPECT_EQ(back.m_tx, before.x);
            EXPECT_EQ(back.m_ty, before.y);
        }
    }
    clock += 3;  // a walk of some seconds reaches farther
    proto::m_move_walk_tos walk;
    walk.m_pos.m_tx = 35;
    walk.m_pos.m_ty = 21;
    request(walk);
    EXPECT_EQ(place(), (server::world_sim::Tile{35, 21}));

    struct Transfer {
        const char* what;
        int from;  // the map the role stands on
        int map;
        server::world_sim::Tile to;
        bool taken;
    };
    for (const Transfer& t : {
             Transfer{"into the river", 10102, 10102, {29, 22}, false},
             Transfer{"off the map", 10102, 10102, {-5, 3}, false},
             Transfer{"to a map that does not exist", 10102, 99999, {5, 5}, false},
             Transfer{"out of a dungeon, whose maps have no jump points", 20101, 10102, {40, 40}, false},
             Transfer{"onto grass", 10102, 10102, {40, 40}, true},
             Transfer{"two maps on, along the jump points", 10101, 10201, {23, 43}, true},
         }) {
        SCOPED_TRACE(t.what);
        {
            auto& w = server::world_sim::mapWorld(world);
            std::lock_guard lock(w.mutex);
            w.players.at(roleId).map = t.from;
        }
        const auto before = place();
        proto::m_map_transfer_tos transfer;
        transfer.m_map_id = t.map;
        transfer.m_tx = t.to.x;
        transfer.m_ty = t.to.y;
        request(transfer);
        const auto reply = session.last<proto::m_map_transfer_toc>();
        EXPECT_EQ(reply.m_succ, t.taken);
        EXPECT_EQ(reply.m_reason.empty(), t.taken);
        EXPECT_EQ(place(), t.taken ? t.to : before);
    }
}

}  // namespace
