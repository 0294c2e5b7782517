// Another player as the player sees it on the map: the second player (a bare game link) fights a boar beside the
// player, loses health to it and reaches a new level with the kill; the player's view of the second player, and
// the target frame on it, follow each change.

#include <gtest/gtest.h>

#include <limits>

#include "features/character/role_cache.h"
#include "hud/widgets/role_head.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "server/handlers/world_state.h"
#include "ui/text_node.h"
#include "world/units/character.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kField = 10102;
constexpr int kBoarType = 5001;

/// Of level 2 and five points of experience short of the next, beside a boar of the field.
const OtherRole kFighter{.account = "rowan", .name = "Rowan", .prepare = [](server::Role& role) {
                             role.numbers["level"] = 2;
                             role.numbers["exp"] = static_cast<int>(server::world_sim::nextLevelExp(2)) - 5;
                             role.numbers.erase("hp");
                             role.numbers["map"] = kField;
                             role.numbers["tx"] = 40;
                             role.numbers["ty"] = 20;
                         }};

TEST(OtherPlayerJourney, AnotherPlayersHealthAndNewLevelReachThePlayersViewAndTheTargetFrame) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 3;
        role.numbers.erase("missions_welcome_due");
        role.numbers["map"] = kField;
        role.numbers["tx"] = 38;
        role.numbers["ty"] = 21;
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));

    OtherPlayer rowan(journey.server(), kFighter);
    XCharacterPtr seen;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            seen = ObjectManager::Instance()->getCharacter(rowan.roleId);
            return seen != nullptr;
        },
        kReplyFrames, "the second player in view"));
    EXPECT_EQ(seen->level(), 2);
    EXPECT_EQ(seen->maxHp(), 240);
    MyCharacter::setTarget(seen.get());

    // The nearest boar, hit until it falls; it strikes back on the first hit.
    const proto::p_map_monster* boar = nullptr;
    int nearest = std::numeric_limits<int>::max();
    for (const auto& m : rowan.entered.m_monsters) {
        const int d = std::abs(m.m_pos.m_tx - 40) + std::abs(m.m_pos.m_ty - 20);
        if (m.m_type_id == kBoarType && d < nearest) boar = &m, nearest = d;
    }
    ASSERT_NE(boar, nullptr);
    int dealt = 0;
    for (int blow = 0; blow < 10 && dealt < boar->m_hp; ++blow) {
        proto::m_fight_attack_tos hit;
        hit.m_skill_id = 1;
        hit.m_dest_id = boar->m_monster_id;
        hit.m_dest_type = server::world_sim::kActorMonster;
        hit.m_tile.m_tx = boar->m_pos.m_tx;
        hit.m_tile.m_ty = boar->m_pos.m_ty;
        rowan.send(hit);
        const auto done =
            rowan.next<proto::m_fight_attack_toc>([&](const auto& m) { return m.m_src_id == rowan.roleId; });
        ASSERT_TRUE(done.m_succ) << done.m_reason;
        ASSERT_FALSE(done.m_results.empty());
        ASSERT_FALSE(done.m_results[0].m_values.empty());
        dealt += static_cast<int>(done.m_results[0].m_values[0].m_value);
        // The boar strikes back at once on the first blow: the player sees the second player's health fall.
        if (blow == 0) {
            EXPECT_TRUE(
                driver.waitFor([&] { return seen->hp() < seen->maxHp(); }, kReplyFrames, "the second player hurt"));
        }
    }
    ASSERT_TRUE(driver.waitFor([&] { return seen->level() == 3 && seen->hp() == 280; }, kReplyFrames,
                               "the second player's new level"));
    EXPECT_EQ(seen->maxHp(), 280);
    driver.step(2);
    ASSERT_NE(XRoleheadLayer::instance, nullptr);
    EXPECT_EQ(XRoleheadLayer::instance->bars().back().figure->getString(), "280/280");
    MyCharacter::setTarget(nullptr);
}

}  // namespace
}  // namespace mirewood_test
