#pragma once

// The assembled game in play for the hostile-server targets: the real receive handlers and ports of the game
// assembly, the world with a sample map entered and the own character on it, on the engine in an offscreen window.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "assembly/game_assembly.h"
#include "data/adventure_tables.h"
#include "data/country_tables.h"
#include "data/daily_activity_table.h"
#include "data/dungeon_tables.h"
#include "data/equip_tables.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "data/maid_tables.h"
#include "data/map_trap_tables.h"
#include "data/meridian_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/pk_family_tables.h"
#include "data/reward_price_tables.h"
#include "data/title_cheats_tables.h"
#include "features/character/growth/needle_details.h"
#include "features/character/growth/needle_store.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/quality_route.h"
#include "game/support/storm_filler.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/scene.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "ui/layer.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace game_scene {

inline constexpr int kOwnRole = storm::kOwnRoleId;
inline constexpr int kMap = 10101;

struct Game {
    Game() {
        engine::WindowConfig config;
        config.headless = true;
        engine::Director::getInstance()->init(config);
        auto* files = engine::FileUtils::Instance();
        files->setResourceRoot(MIREWOOD_CONTENT_DIR);
        files->setSearchPaths({std::string(MIREWOOD_SAMPLE_TABLES) + "/", std::string(MIREWOOD_CONTENT_DIR) + "/"});
        // What the game writes (the login record, caches) goes to a folder of the run's own, not where it started.
        const auto writable = std::filesystem::temp_directory_path() / ("mirewood-scene-" + std::to_string(getpid()));
        std::filesystem::create_directories(writable);
        files->setWritablePath(writable.string() + "/");
        data::XGameConfigXml::Instance()->loadXml();
        data::XMapXml::Instance()->loadXml();
        data::XMapJumpXml::Instance()->loadXml();
        data::XMissionXml::Instance()->loadXml();
        data::XNpcXml::Instance()->LoadNpcData();
        data::XMonsterXml::Instance()->loadXml();
        data::XItemXml::Instance()->loadXml();
        data::XTrapXml::Instance()->loadXml();
        data::XCountryXml::Instance()->loadXml();
        // The tables of the screens that read the server's numbers.
        data::XOnlineRewardXml::Instance()->loadXml();
        data::XDailyActivityXml::Instance()->loadXml();
        data::XDungeonXml::Instance()->loadXml();
        data::XDungeonChapterXml::Instance()->loadXml();
        data::XDungeonStrongholdXml::Instance()->loadXml();
        data::XTitleXml::Instance()->loadXml();
        data::XVipXml::Instance()->loadXml();
        data::XHSLJRewardXml::Instance()->loadXml();
        data::XJHQYXml::Instance()->loadXml();
        data::XFYZQXml::Instance()->loadXml();
        data::XFamilyBulidFamilyXml::Instance()->loadXml();
        data::XFamilyBulidSkillXml::Instance()->loadXml();
        data::XFamilySkillXml::Instance()->loadXml();
        // The tables of the pages that show one goods or needle: its level-up, its boost and its quality route.
        data::XJingMaiXml::Instance()->loadXml();
        data::XJingZhenDataXml::Instance()->loadXml();
        data::XJinzhenQualityupXml::Instance()->loadXml();
        data::XEquipBoostLevelupXml::Instance()->loadXml();
        data::XEquipBoostQualityupXml::Instance()->loadXml();
        data::XItemSuperLinkXml::Instance()->loadXml();
        data::XMaidXml::Instance()->loadXml();
        data::XMaidFriendlyXml::Instance()->loadXml();
        data::XMaidLevelXml::Instance()->loadXml();
        names = storm::readableMessages();
        assembly = std::make_unique<assembly::GameAssembly>();
        // The game's own kind of scene, which holds the dialog stack: the screens opened run as in play.
        scene = XBaseScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        scene->addChild(XWorld::Instance()->rootNode());
    }

    /// Enters the sample map as the server's map-entry reply does, unless the own character stands on a map.
    void enterMapIfGone() {
        if (XWorld::Instance()->map() != nullptr && ObjectManager::Instance()->getMyCharacter() != nullptr) return;
        auto& role = XRoleCache::Instance()->_role;
        role.m_base.m_role_id = kOwnRole;
        role.m_base.m_faction_id = 1;
        role.m_attr.m_level = 10;
        boost::intrusive_ptr<proto::m_map_enter_toc> enter(new proto::m_map_enter_toc);
        enter->m_map_id = kMap;
        enter->m_role.m_role_id = kOwnRole;
        enter->m_role.m_role_name = "me";
        enter->m_role.m_level = role.m_attr.m_level;  // which the entry writes into the own role
        enter->m_role.m_pos.m_tx = 18;
        enter->m_role.m_pos.m_ty = 11;
        enter->m_role.m_hp = enter->m_role.m_max_hp = 100;
        enter->m_role.m_move_speed = 352;
        enter->m_role.m_skin.m_category = 1;
        enter->m_role.m_faction_id = 1;
        proto::g_dispatch_msg(enter.get());
        step();
    }

    static void step(int frames = 3) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->stepFrame(1.0f / 24);
    }

    std::vector<std::string> names;
    std::unique_ptr<assembly::GameAssembly> assembly;
    engine::Scene* scene = nullptr;
};

// The pages that show one goods of the bag or one needle of the store, by its id, as their buttons open them.
inline void openNeedleLevelUp(int needleId) {
    growth::openNeedleLevelUp(XRoleBoostData::Instance()->GetInfoData(needleId));
}
inline void openBoostLevelUp(int goodsId) {
    items::openEquipBoost(items::XBagCache::Instance()->GetBagGoodInfo(goodsId));
}
inline void openQualityRoute(int goodsId) {
    if (auto* route = items::XBoostQualityUpLineLayer::create()) {
        route->setSelectGoods(items::XBagCache::Instance()->GetBagGoodInfo(goodsId));
        route->push();
    }
}

inline Game& game() {
    static Game instance;
    return instance;
}

}  // namespace game_scene
