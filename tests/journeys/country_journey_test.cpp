// The country between two players on one server: the player chooses Xixia in the choice dialog and belongs to it at
// once, his own plate shows the new flag and the second player's name (a bare game link of Xixia on the same map)
// turns from an enemy's red to a countryman's gold, and the second player sees the new flag; crowned its king, the
// player appoints the second player to a post on the country page, the second player hears the appointment and the
// new cabinet, and the page shows him; last the player puts the PK mode on war, which the server keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "features/character/role_cache.h"
#include "features/family/country/country_appoint.h"
#include "features/family/country/country_cache.h"
#include "features/family/country/country_panel.h"
#include "features/family/country/country_select.h"
#include "features/family/country/pk_mode.h"
#include "features/services/game_services.h"
#include "foundation/byte_array.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "net/message_factory.h"
#include "platform/engine/label.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_info_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/country_store.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/text_node.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

constexpr int kXixia = 2;
constexpr int kPost = 3;

/// The second player, of Xixia.
const OtherRole kCountryman{.prepare = [](server::Role& role) { role.numbers["country"] = kXixia; }};

template <class T>
T* panel(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

country::XCountryInfo* infoPage() {
    auto* country = panel<country::XCountry>(country::XCountry::kTag);
    return country ? dynamic_cast<country::XCountryInfo*>(country->page()) : nullptr;
}

TEST(CountryJourney, ThePlayerChoosesXixiaAppointsAnOfficerAndGoesToWar) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    auto& world = journey.server().world();
    const int ownId = ObjectManager::Instance()->getMyCharacter()->id();
    auto& base = XRoleCache::Instance()->_role.m_base;

    OtherPlayer bo(journey.server(), kCountryman);
    auto* objects = ObjectManager::Instance();
    const auto nameColour = [&]() -> std::optional<engine::Color3B> {
        const auto unit = objects->getCharacter(bo.roleId);
        if (!unit || unit->nameLabel() == nullptr) return std::nullopt;
        return unit->nameLabel()->getColor();
    };
    const engine::Color3B red{0xFF, 0x00, 0x00};
    const engine::Color3B gold{0xFF, 0xE1, 0x00};
    ASSERT_TRUE(driver.waitFor([&] { return nameColour() == red; }, kReplyFrames, "the stranger's red name"));

    // The first choice: the country comes as the role's attribute, before the reply; the second player on the map
    // sees the new flag.
    nav::openCountrySelect(country::kSelectFirst);
    auto* select = panel<country::XCountrySelect>(country::XCountrySelect::kTag);
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->button(kXixia)->isEnabled());
    driver.tap(*select->button(kXixia));
    ASSERT_TRUE(driver.waitFor([&] { return base.m_faction_id == kXixia; }, kReplyFrames, "the new country"));
    EXPECT_EQ(world.role(ownId)->number("country"), kXixia);
    EXPECT_EQ(panel<country::XCountrySelect>(country::XCountrySelect::kTag), nullptr);
    ASSERT_TRUE(
        driver.waitFor([&] { return objects->getMyCharacter()->country() == kXixia; }, kReplyFrames, "the own flag"));
    ASSERT_TRUE(driver.waitFor([&] { return nameColour() == gold; }, kReplyFrames, "the countryman's gold name"));
    const auto seen = bo.next<proto::m_map_slice_enter_toc>();
    ASSERT_EQ(seen.m_roles.size(), 1u);
    EXPECT_EQ(seen.m_roles[0].m_role_id, ownId);
    EXPECT_EQ(seen.m_roles[0].m_faction_id, kXixia);

    // Crowned, the player reads the country again and finds himself its king.
    ASSERT_TRUE(server::country::seat(world, ownId, server::country::kKing));
    features::sendMessage(proto::m_faction_info_tos{});
    ASSERT_TRUE(driver.waitFor([&] { return XCountryCache::Instance()->getMyJob() == kFactionKing; }, kReplyFrames,
                               "the crown"));
    nav::openCountry(country::kCountryPageInfo, 0);
    ASSERT_TRUE(driver.waitFor([] { return infoPage() != nullptr; }, 24, "the country page"));
    EXPECT_EQ(infoPage()->kingLabel()->getString(), base.m_role_name);

    // The post's row, the appointment button and the name of the second player.
    auto* info = infoPage();
    driver.tap(*info->row(kPost - 1));
    ASSERT_TRUE(driver.waitFor([&] { return info->setButton()->isEnabled(); }, 24, "the appointment button"));
    driver.tap(*info->setButton());
    country::XCountryAppoint* appoint = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] { return (appoint = panel<country::XCountryAppoint>(country::XCountryAppoint::kTag)) != nullptr; }, 24,
        "the appointment dialog"));
    EXPECT_EQ(appoint->job(), kPost);
    appoint->nameBox()->setText("Linbo");
    appoint->OnButtonClickSet();
    ASSERT_TRUE(
        driver.waitFor([] { return panel<country::XCountryAppoint>(country::XCountryAppoint::kTag) == nullptr; },
                       kReplyFrames, "the dialog closed by the appointment"));

    // The second player hears it, and the new cabinet; the page shows him on the post.
    const auto heard = bo.next<proto::m_faction_appointed_toc>();
    EXPECT_FALSE(heard.m_is_self);
    EXPECT_EQ(heard.m_role_name, "Linbo");
    EXPECT_EQ(heard.m_job, kPost);
    const auto cabinet = bo.next<proto::m_faction_cabinet_change_toc>();
    EXPECT_EQ(cabinet.m_faction_id, kXixia);
    EXPECT_TRUE(std::ranges::any_of(cabinet.m_cabinet,
                                    [&](const auto& o) { return o.m_role_id == bo.roleId && o.m_job == kPost; }));
    ASSERT_TRUE(driver.waitFor([] { return infoPage()->row(kPost - 1)->nameLabel()->getString() == "Linbo"; },
                               kReplyFrames, "the officer on the page"));
    LayerManager::Instance()->closeAllPanel();

    // The PK mode goes to war; the role keeps it.
    ASSERT_EQ(base.m_pk_mode, country::kPkPeace);
    nav::openPkMode();
    auto* mode = panel<country::XPkMode>(country::XPkMode::kTag);
    ASSERT_NE(mode, nullptr);
    mode->OnButtonClickZhandou();
    ASSERT_TRUE(driver.waitFor([&] { return base.m_pk_mode == country::kPkWar; }, kReplyFrames, "the war mode"));
    EXPECT_EQ(world.role(ownId)->number("pk_mode"), country::kPkWar);
}

}  // namespace
}  // namespace mirewood_test
