// The assembled game in play, fed by a hostile server: the real receive handlers and ports of the game assembly,
// the world with a sample map entered and the own character on it, on the engine in an offscreen window. An input
// is a list of server messages, each chosen by two bytes and filled with values drawn from the next four (the int
// limits among them, lists and nested records included); after the list, whatever bytes follow go through the frame
// parser and the decoders as a stream from the link. Every message is handed to its handler as the link's drain
// does, and a few frames run. Nothing may crash, overflow or hang: libFuzzer runs it with -timeout, the replay of
// the seed corpus with a time limit per input.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "assembly/game_assembly.h"
#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/support/storm_filler.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/scene.h"
#include "protocol/class_table.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace {

constexpr int kOwnRole = storm::kOwnRoleId;
constexpr int kMap = 10101;

struct Game {
    Game() {
        engine::WindowConfig config;
        config.headless = true;
        engine::Director::getInstance()->init(config);
        auto* files = engine::FileUtils::Instance();
        files->setResourceRoot(MIREWOOD_CONTENT_DIR);
        files->setSearchPaths({std::string(MIREWOOD_SAMPLE_TABLES) + "/", std::string(MIREWOOD_CONTENT_DIR) + "/"});
        data::XGameConfigXml::Instance()->loadXml();
        data::XMapXml::Instance()->loadXml();
        data::XMapJumpXml::Instance()->loadXml();
        data::XMissionXml::Instance()->loadXml();
        data::XNpcXml::Instance()->LoadNpcData();
        data::XMonsterXml::Instance()->loadXml();
        data::XItemXml::Instance()->loadXml();
        data::XTrapXml::Instance()->loadXml();
        data::XCountryXml::Instance()->loadXml();
        names = storm::readableMessages();
        assembly = std::make_unique<assembly::GameAssembly>();
        scene = engine::Scene::create();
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
        enter->m_role.m_pos.m_tx = 18;
        enter->m_role.m_pos.m_ty = 11;
        enter->m_role.m_hp = enter->m_role.m_max_hp = 100;
        enter->m_role.m_move_speed = 352;
        enter->m_role.m_skin.m_category = 1;
        enter->m_role.m_faction_id = 1;
        proto::g_dispatch_msg(enter.get());
        step();
    }

    static void step() {
        for (int i = 0; i < 3; ++i) engine::Director::getInstance()->stepFrame(1.0f / 24);
    }

    std::vector<std::string> names;
    std::unique_ptr<assembly::GameAssembly> assembly;
    engine::Scene* scene = nullptr;
};

Game& game() {
    static Game instance;
    return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& g = game();
    g.enterMapIfGone();
    std::size_t at = 0;
    // The message list: a count, then per message two bytes of choice and four of values.
    const std::size_t count = size > 0 ? data[at++] % 17 : 0;
    for (std::size_t i = 0; i < count && at + 6 <= size; ++i, at += 6) {
        const std::size_t choice = (std::size_t{data[at]} << 8 | data[at + 1]) % g.names.size();
        std::uint32_t seed = 0;
        std::memcpy(&seed, data + at + 2, 4);
        const boost::intrusive_ptr<nudol::Message> message(proto::g_factory_create(g.names[choice]));
        if (!message) continue;
        storm::StormFiller filler(seed);
        proto::findClass(g.names[choice])->visit(*message, filler);
        proto::g_dispatch_msg(message.get());
        Game::step();
        g.enterMapIfGone();
    }
    // The rest: a stream from the link, through the frame parser and the decoders, then drained.
    if (at < size) {
        proto::factory::discardPending();
        proto::factory::instance().dispatch(std::string(reinterpret_cast<const char*>(data) + at, size - at));
        proto::g_factory_recv(nullptr, true);
        Game::step();
    }
    return 0;
}
