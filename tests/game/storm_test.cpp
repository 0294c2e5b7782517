// Every server message the client reads, default-constructed and filled with random values, is handed to its
// receive handler at the login scene (no HUD, no world), while the game scene loads (a HUD, no own character) and
// in play (the own character and every unit present, the sample tables loaded). Nothing may crash or hang; run it
// under the sanitizers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/country_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/social_tables.h"
#include "data/title_cheats_tables.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/support/game_fixture.h"
#include "game/support/storm_filler.h"
#include "net/link_host.h"
#include "net/message_factory.h"
#include "protocol/class_table.h"
#include "protocol/messages/field_visitor.h"

namespace {

using storm::kOwnRoleId;
using storm::readableMessages;
using storm::StormFiller;

void loadSampleTables() {
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
    engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES});
    data::XGameConfigXml::Instance()->loadXml();
    data::XMapXml::Instance()->loadXml();
    data::XMissionXml::Instance()->loadXml();
    data::XNpcXml::Instance()->LoadNpcData();
    data::XMonsterXml::Instance()->loadXml();
    data::XItemXml::Instance()->loadXml();
    data::XTitleXml::Instance()->loadXml();
    data::XFlowerXml::Instance()->loadXml();
    data::XCountryXml::Instance()->loadXml();
    data::XDungeonXml::Instance()->loadXml();
    data::XDungeonStrongholdXml::Instance()->loadXml();
    data::XDungeonTitleXml::Instance()->loadXml();
}

class Storm : public HandlerTest {
protected:
    /// Every readable message, `rounds` times, each time with other values.
    void storm(int rounds, std::uint32_t salt) {
        const auto names = readableMessages();
        ASSERT_GT(names.size(), 430u);
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                const boost::intrusive_ptr<nudol::Message> message(proto::g_factory_create(names[i]));
                const auto* info = proto::findClass(names[i]);
                StormFiller filler(salt + static_cast<std::uint32_t>(round * 1000 + i));
                info->visit(*message, filler);
                // The own role sometimes sits at the id the values use, so that own-role paths run too.
                XRoleCache::Instance()->_role.m_base.m_role_id = round % 2 ? kOwnRoleId : 77;
                XRoleCache::Instance()->_role.m_base.m_faction_id = round % 5;
                proto::g_dispatch_msg(message.get());
            }
        }
    }
};

TEST_F(Storm, AtTheLoginSceneWithNoGameScene) {
    game::setWorld(nullptr);
    storm(20, 1);
}

TEST_F(Storm, WhileTheGameSceneLoads) {
    hud.loading = true;
    game::setHud(&hud);
    storm(20, 2);
}

TEST_F(Storm, InPlayWithEveryUnitPresent) {
    loadSampleTables();
    inGame();
    world.everyUnit = true;
    world.mapId = 10001;
    storm(40, 3);
    // Nothing of the storm stays held by the mission cache for the next test.
    XMissionCache::Instance()->clear();
}

}  // namespace
