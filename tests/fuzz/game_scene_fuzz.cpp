// The assembled game in play, fed by a hostile server: the real receive handlers and ports of the game assembly,
// the world with a sample map entered and the own character on it, on the engine in an offscreen window. An input
// is a list of server messages, each chosen by two bytes and filled with values drawn from the next four (the int
// limits among them, lists and nested records included); after the list, whatever bytes follow go through the frame
// parser and the decoders as a stream from the link. Every message is handed to its handler as the link's drain
// does, and a few frames run. Nothing may crash, overflow or hang: libFuzzer runs it with -timeout, the replay of
// the seed corpus with a time limit per input.

#include <cstdint>
#include <cstring>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "fuzz/game_scene.h"
#include "game/support/storm_filler.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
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

using game_scene::Game;
using game_scene::game;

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
