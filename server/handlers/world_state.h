#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "server/core/handlers.h"

// The local server's living world: who stands on which map and tile, the monsters that wander, fight back, die,
// drop money and goods and return, the gather points and the drops. It lives beside the lasting state of `World` (which
// keeps each role's map, tile, level and experience between runs) and advances lazily: every request first brings it up
// to the server's clock. Role, monster, drop and gather-point ids come from ranges of their own, so that no id of
// one kind is ever taken for another.

namespace server {

class World;
struct Role;

namespace world_sim {

inline constexpr int kBirthMap = 10101;
/// The open halls entered by teleport from the palace warden of the capital.
inline constexpr int kUnderPalace = 30001;
inline constexpr int kMonsterIdBase = 2000000;
inline constexpr int kDropIdBase = 3000000;
inline constexpr int kGatherIdBase = 4000000;
inline constexpr int kActorRole = 1;
inline constexpr int kActorMonster = 2;
inline constexpr int kStatusDead = 1;
/// The status of a role that keeps a stall.
inline constexpr int kStatusStall = 5;
/// The status of a role that meditates.
inline constexpr int kStatusMeditating = 4;
/// The monsters' bite: a skill of its own in the skill tables.
inline constexpr int kMonsterSkill = 9001;
/// The saved count of revivals on the spot, each of which raises the next one's price.
inline constexpr const char* kGoldRelivesKey = "gold_relive_count";
/// Out of a fight a living role that rests gets back a twentieth of its health every few seconds, from a while after
/// its last blow and its last step: a wounded role heals in town as it would on the game server.
inline constexpr std::int64_t kCalmSeconds = 5;
inline constexpr std::int64_t kRecoverySeconds = 3;
inline constexpr int kRecoveryShare = 20;

struct Tile {
    int x = 0;
    int y = 0;
    bool operator==(const Tile&) const = default;
};

struct Player {
    int roleId = 0;
    /// The link it plays on; 0 once that link ended, when it stands on no one's view until it enters again.
    int session = 0;
    int map = 0;
    Tile tile;
    int dir = 4;
    std::string name;
    int country = 1;
    int category = 1;
    /// The uploaded head photo's id; 0 for the school's own picture.
    int head = 0;
    int level = 1;
    double exp = 0;
    int hp = 0;
    int maxHp = 0;
    bool dead = false;
    int gatherId = 0;  // the point being gathered, 0 none
    std::int64_t gatherDone = 0;
    /// The name of the stall the role keeps; empty while it keeps none.
    std::string stallName;
    /// The role's family (id 0 without one), which its map record carries.
    int familyId = 0;
    std::string familyName;
    /// When the role last took a step or was placed: how far its next step may reach.
    std::int64_t placedAt = 0;
    /// Where the role sits in meditation; map 0 while it doesn't.
    int meditationMap = 0;
    Tile meditationTile;
    /// From when the role's health comes back by itself: a while after it last struck or was struck, and from its
    /// entry. Moved on by each recovery it is given.
    std::int64_t recoveryFrom = 0;
};

struct Monster {
    int id = 0;
    int type = 0;
    std::string name;
    int map = 0;
    Tile home;
    Tile tile;
    int level = 1;
    int hp = 0;
    int maxHp = 0;
    int attack = 0;
    int exp = 0;
    int money = 0;
    bool dead = false;
    std::int64_t respawnAt = 0;
    std::int64_t nextWander = 0;
    std::int64_t nextStrike = 0;
    int foe = 0;  // the role it fights, 0 none
    /// Moved and made to strike by its feature (the arena's opponent), never by the wandering of the world; only its
    /// foe sees it on entering the map and may fight it.
    bool steered = false;
    /// A monster drawn as a role wears that role's look; the others (school 0 here) are drawn from their table.
    proto::p_skin look;
};

/// Money, or goods of an item type.
struct Drop {
    int id = 0;
    int map = 0;
    Tile tile;
    int money = 0;
    int typeId = 0;  // 0: money
    int amount = 0;
    int owner = 0;
};

struct GatherPoint {
    int id = 0;
    int type = 0;
    std::string name;
    int map = 0;
    Tile tile;
    bool gone = false;
    std::int64_t respawnAt = 0;
};

/// A jump point of a sample map, with the tile where a role arrives on the other side.
struct Jump {
    int map = 0;
    Tile tile;
    int target = 0;
    Tile arrival;
};

class MapWorld {
public:
    explicit MapWorld(std::int64_t now);

    std::mutex mutex;
    std::map<int, Player> players;  // by role id
    std::map<int, Monster> monsters;
    std::map<int, Drop> drops;
    std::map<int, GatherPoint> gathers;
    int nextDrop = kDropIdBase;
    std::int64_t lastTick = 0;
    std::uint32_t seed = 12345;

    /// A draw in 0 .. bound - 1.
    int random(int bound);
};

/// The living world of a server's lasting state.
MapWorld& mapWorld(World& world);

const std::vector<Jump>& jumps();
/// Where a role revived at home stands on a sample map: the place where the way in arrives.
Tile revivePoint(int map);
/// The experience a level needs.
double nextLevelExp(int level);
int maxHpOfLevel(int level);
/// The combat power a role of the level is shown with (its own, in the arena and on its head): the server keeps no
/// fighting values, so the level stands for them.
int powerOfLevel(int level);
/// The hit points a role enters the world with: those it left with; all of them when it left dead or never stood
/// anywhere.
int savedHp(const Role& role, int maxHp);
/// The weight of worn equipment a role of the level can carry.
int loadWeightOfLevel(int level);

// Records as the client reads them.
proto::p_map_role roleRecord(const Player& player);
proto::p_map_monster monsterRecord(const Monster& monster);
proto::p_map_dropthing dropRecord(const Drop& drop);
proto::p_map_collect gatherRecord(const GatherPoint& point);

/// Sends to every player on the map but the one given (0: to all) and those whose link ended.
void broadcast(Request& r, MapWorld& w, int map, const nudol::Message& message, int exceptRole = 0);
/// Sends to one player's client.
void sendTo(Request& r, const Player& player, const nudol::Message& message);
/// Shows the others on the player's map its record as it stands now: another player's level and hit points move on
/// their clients only by this.
void showToOthers(Request& r, MapWorld& w, const Player& player);

/// Brings the monsters, drops and gathering up to the clock: wandering, striking back, returning, finished gathers.
void advance(Request& r, MapWorld& w);
/// The player of the request's session; null before it entered a map.
Player* playerOf(Request& r, MapWorld& w);
/// Stores the player's map, tile, level, experience and hit points in the lasting state (money is the item store's).
void persist(Request& r, const Player& player);
/// Adds experience with the levels it reaches (a level fills the hit points and raises the carrying limit) and tells
/// the player's client; the caller keeps the result.
void gainExperience(Request& r, Player& player, int amount);
/// A monster hits the player: the attack, the new HP and perhaps the death, told with the kind of death that picks
/// the client's revive panel (0: the common one).
void strike(Request& r, MapWorld& w, Monster& monster, Player& player, int deathKind = 0);
/// A potion heals the role by its amount, up to the maximum, and tells its client; a dead role or one that stands on
/// no map heals nothing.
void heal(Request& r, int roleId, int amount);
/// Whether the role stands on a map with all its hit points.
bool healthFull(Request& r, int roleId);
/// Sends the player an attribute change of one kind.
void sendAttribute(Request& r, const Player& player, int kind, double value);

}  // namespace world_sim
}  // namespace server
