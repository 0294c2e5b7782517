#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "server/core/game_server.h"
#include "server/core/handlers.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/world_state.h"

// The instanced fight of a dungeon, story or adventure alike: the role leaves its map for the dungeon's, the
// dungeon's monsters and boss stand ready, kills count toward the clear condition against the fight's clock, drops
// go into a temporary bag (picked into the bag or sold), and leaving takes the role back to the map it came from.
// The fights live beside the living world; the lasting state is in dungeon_store.h.

namespace server::dungeons {

inline constexpr const char* kNoRole = "Log in first.";
inline constexpr const char* kNoSuchDungeon = "There is no such dungeon.";
inline constexpr const char* kNoAttempts = "No tries are left today.";
inline constexpr const char* kNoStamina = "You are out of stamina.";
inline constexpr const char* kStalling = "Close your stall first.";
inline constexpr const char* kInside = "You are in a dungeon already.";
inline constexpr const char* kNotInside = "You are not in a dungeon.";
inline constexpr const char* kBagFull = "Your bag is full.";
inline constexpr const char* kNotOnMap = "Enter the map first.";

/// The adventure kinds' message families and maps.
enum class Kind { Story, InnerArt, Needle, Treasure, Equipment };

Kind adventureKind(int type);

/// A fight under way: the dungeon, its clock, its monsters, the kills counted and the temporary bag.
struct Fight {
    Kind kind = Kind::Story;
    int dungeon = 0;
    std::int64_t started = 0;
    std::int64_t ends = 0;
    int goal = 0;
    int kills = 0;
    bool over = false;
    int fromMap = 0;
    world_sim::Tile fromTile;
    std::vector<int> monsters;
    std::map<int, proto::p_map_dropthing> bag;
};

struct Fights {
    std::mutex mutex;
    std::map<int, Fight> byRole;
    int nextDrop = 5000000;
};

Fights& fights(World& world);

/// Takes stamina when enough is left; tells the client the new amount.
bool takeStamina(Request& r, int cost);
/// Silver and goods into the role's purse and bag; false (nothing given) when the goods don't fit.
bool grant(Request& r, int silver, const std::vector<std::pair<int, int>>& goods);
/// Tells the client its role's base record again.
void pushBase(Request& r);

/// Starts a fight: the role leaves its map for the dungeon's, the monsters stand ready. The map's lock and then the
/// fights' are held, in the order a kill on the map takes them.
void startFight(Request& r, world_sim::MapWorld& w, Fights& all, Fight fight, bool boss);
/// Ends a fight and takes the role back where it came from; an unsettled fight is lost first.
bool leaveFight(Request& r);
bool inFight(Request& r);
bool onMap(Request& r);
bool stalling(const Request& r);

/// A cleared story dungeon: its best time, stars, the clear count and the dungeon's reward (story_dungeons.cpp).
void settleStory(Request& r, Fight& fight);

template <class Toc>
void quit(Request& r) {
    if (!leaveFight(r)) return refuse<Toc>(r, kNotInside);
    r.session.push(Toc{});
    pushBase(r);
}

}  // namespace server::dungeons
