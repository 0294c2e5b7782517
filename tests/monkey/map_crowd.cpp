#include "monkey/map_crowd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "journeys/second_player.h"
#include "monkey/map_jumps.h"
#include "protocol/messages/map_fight/m_map_transfer_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/handlers/map_grids.h"

namespace mirewood_test {

namespace {

using Clock = std::chrono::steady_clock;
using server::world_sim::Tile;

/// Every player walks once a second; a tenth of them at each beat, as a crowd does.
constexpr auto kBeat = std::chrono::milliseconds(100);
constexpr int kBeatsASecond = 10;
/// How far from the way in a player stands, in tiles each way: well within the screen around the arriving role.
constexpr int kAround = 3;
/// A player walks between its tile and the one this far along the row.
constexpr int kStride = 2;

/// The tiles about the place where the way in from the other sample map arrives on the map, from which a player can
/// walk its stride and back.
std::vector<Tile> standingTiles(int map) {
    const int from = map == kVillage ? kField : kVillage;
    Tile arrival;
    for (const auto& jump : server::world_sim::jumps()) {
        if (jump.map == from && jump.target == map) arrival = jump.arrival;
    }
    std::vector<Tile> tiles;
    for (int dy = -kAround; dy <= kAround; ++dy) {
        for (int dx = -kAround; dx <= kAround; ++dx) {
            const Tile tile{arrival.x + dx, arrival.y + dy};
            // The arriving role's own tile is left to it.
            if (tile == arrival || !server::world_sim::walkable(map, tile) ||
                !server::world_sim::walkable(map, {tile.x + kStride, tile.y}))
                continue;
            tiles.push_back(tile);
        }
    }
    return tiles;
}

}  // namespace

struct MapCrowd::Walker {
    std::unique_ptr<OtherPlayer> player;
    /// Where it stands on each of the two maps.
    std::map<int, Tile> home;
    /// True while it stands a stride along from its tile.
    bool along = false;
};

MapCrowd::MapCrowd(server::LocalServer& local, int players, int map) : _map(map), _wanted(map) {
    const std::map<int, std::vector<Tile>> tiles{{kVillage, standingTiles(kVillage)}, {kField, standingTiles(kField)}};
    for (const auto& [id, list] : tiles) {
        EXPECT_FALSE(list.empty()) << "no tile to stand on about the way into map " << id;
        if (list.empty()) return;
    }
    for (int i = 0; i < players; ++i) {
        auto walker = std::make_unique<Walker>();
        for (const auto& [id, list] : tiles) walker->home[id] = list[std::size_t(i) % list.size()];
        const Tile start = walker->home[map];
        const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
        const int category = 1 + i % 3;
        walker->player = std::make_unique<OtherPlayer>(local, OtherRole{.account = "walker" + number,
                                                                        .name = "Walker" + number,
                                                                        .category = category,
                                                                        .sex = category == 2 ? 2 : 1,
                                                                        .prepare = [&](server::Role& role) {
                                                                            role.numbers["map"] = map;
                                                                            role.numbers["tx"] = start.x;
                                                                            role.numbers["ty"] = start.y;
                                                                        }});
        if (::testing::Test::HasFailure()) return;
        _players.push_back(std::move(walker));
    }
    _thread = std::thread([this] { play(); });
}

MapCrowd::~MapCrowd() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _ordered.notify_one();
    if (_thread.joinable()) _thread.join();
}

void MapCrowd::goTo(int map, Clock::duration wait) {
    {
        std::lock_guard lock(_mutex);
        if (_wanted == map) return;
        _wanted = map;
        _wait = wait;
    }
    _ordered.notify_one();
}

void MapCrowd::play() {
    std::unique_lock lock(_mutex);
    auto beat = Clock::now();
    for (int tick = 0; !_stop; ++tick) {
        if (_wanted != _map.load()) {
            const int map = _wanted;
            const auto deadline = Clock::now() + _wait;
            lock.unlock();
            const bool moved = move(map, deadline);
            lock.lock();
            // A crowd that could not move stays where the server has it; the run that waits for it gives up.
            if (moved) _map = map;
            beat = Clock::now();
            continue;
        }
        lock.unlock();
        for (std::size_t i = std::size_t(tick % kBeatsASecond); i < _players.size(); i += kBeatsASecond)
            walk(*_players[i]);
        for (const auto& walker : _players) walker->player->skipArrived();
        lock.lock();
        beat += kBeat;
        _ordered.wait_until(lock, beat, [this] { return _stop || _wanted != _map.load(); });
    }
}

bool MapCrowd::move(int map, Clock::time_point deadline) {
    // Every link asks at once; the server answers each in its turn.
    for (const auto& walker : _players) {
        const Tile tile = walker->home[map];
        proto::m_map_transfer_tos transfer;
        transfer.m_map_id = map;
        transfer.m_tx = tile.x;
        transfer.m_ty = tile.y;
        walker->player->send(transfer);
        proto::m_map_enter_tos enter;
        enter.m_map_id = map;
        walker->player->send(enter);
        walker->along = false;
    }
    for (const auto& walker : _players) {
        bool came = false;
        const auto transferred = walker->player->next<proto::m_map_transfer_toc>(
            [&](const proto::m_map_transfer_toc&) { return came = true; }, deadline - Clock::now());
        if (!came) return false;
        if (!transferred.m_succ) {
            ADD_FAILURE() << "a transfer to map " << map << " was refused: " << transferred.m_reason;
            return false;
        }
        came = false;
        const auto entered = walker->player->next<proto::m_map_enter_toc>(
            [&](const proto::m_map_enter_toc&) { return came = true; }, deadline - Clock::now());
        if (!came) return false;
        if (!entered.m_succ || entered.m_map_id != map) {
            ADD_FAILURE() << "an entry of map " << map << " was refused: " << entered.m_reason;
            return false;
        }
    }
    return true;
}

void MapCrowd::walk(Walker& walker) {
    const Tile home = walker.home[_map.load()];
    const int from = walker.along ? home.x + kStride : home.x;
    const int to = walker.along ? home.x : home.x + kStride;
    const int step = to > from ? 1 : -1;
    // The path goes from the tile after the one the player stands on, as the game's own walks send it.
    proto::m_move_walk_path_tos path;
    for (int x = from + step; x != to + step; x += step) {
        proto::p_map_tile tile;
        tile.m_tx = x;
        tile.m_ty = home.y;
        path.m_walk_path.m_path.push_back(tile);
    }
    walker.player->send(path);
    proto::m_move_walk_tos arrived;
    arrived.m_pos.m_tx = to;
    arrived.m_pos.m_ty = home.y;
    walker.player->send(arrived);
    walker.along = !walker.along;
}

}  // namespace mirewood_test
