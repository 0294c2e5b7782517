// The dungeons of the local server: the story dungeons' progress (best clear, attempts, resets, clears toward the
// guaranteed drop, the sweep cool-down, chapter and star rewards), the entry with its gates, the instanced fight on
// a dungeon map with its monsters and boss, the kill counter and clear condition, stars by the clear time, the
// result, the temporary bag of the fight's drops (picked into the bag or sold), sweeps of passed dungeons (their
// goods by fight mail) and the way back to the map the role came from; and the adventure dungeons' entries per day,
// with extra entries by item, and the same fight. The lasting state lives in the feature's own tables; the fight
// itself lives beside the living world.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/adventure_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/escort_vip_tables.h"
#include "features/activities/dungeons/adventure_rules.h"
#include "protocol/messages/dungeon_arena.h"
#include "protocol/messages/growth.h"
#include "protocol/messages/items.h"
#include "protocol/messages/map_fight.h"
#include "protocol/messages/role.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/dungeon_progress.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mail_store.h"
#include "server/handlers/play_road.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server::dungeons {

namespace {

using namespace world_sim;

// Answers the client's dungeon messages and runs the fights behind them. install ties each message
// to a handler; an entry handler checks its gates, books the attempt in a transaction and then
// calls startFight, which spawns the monsters and moves the role. Each kill comes in through
// monsterKilled, which fills the temporary bag, counts toward the goal and settles the fight
// through finish. Running fights sit in one Fights object guarded by its own mutex, while
// progress, sweeps, rewards and entries go to the database. Where both locks are held together,
// the map's is taken before the fights'.
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNoSuchDungeon = "There is no such dungeon.";
constexpr const char* kLocked = "Clear the dungeon before this one first.";
constexpr const char* kNoAttempts = "No tries are left today.";
constexpr const char* kNoStamina = "You are out of stamina.";
constexpr const char* kStalling = "Close your stall first.";
constexpr const char* kInside = "You are in a dungeon already.";
constexpr const char* kNotInside = "You are not in a dungeon.";
constexpr const char* kNotPassed = "Clear the dungeon once before sweeping it.";
constexpr const char* kCooling = "The sweep is cooling down.";
constexpr const char* kNoToken = "You have no sweep token.";
constexpr const char* kNotYours = "There is no such item in your fight bag.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kTaken = "You have taken this reward already.";
constexpr const char* kNotEarned = "This reward is not earned yet.";
constexpr const char* kNoEntries = "No entries are left today.";
constexpr const char* kTooLow = "Your level is too low for this dungeon.";
constexpr const char* kNotOnMap = "Enter the map first.";
constexpr const char* kNoExtraEntries = "No extra entries are left today.";
constexpr const char* kNoExtraItem = "You have no item for an extra entry.";
constexpr const char* kMailFull = "Collect your fight mail first.";
constexpr const char* kSweepSender = "Dungeon Steward";
constexpr const char* kSweepTitle = "Sweep rewards";

constexpr int kStoryMap = 20001;
// The tile where a role stands on arrival, the same on each dungeon map.
constexpr Tile kArrival{4, 9};
// This type is also the key by which dropIntoBag finds a monster's drop list, so changing it
// changes the drops.
constexpr int kGuard = 5002;
constexpr int kBoss = 5003;
// Seconds from startFight until the fight counts as lost, for story and adventure dungeons alike.
constexpr int kFightSeconds = 600;
constexpr int kSweepCooldown = 600;
constexpr int kToken = 90000051;
// Either of these two values of the role's status counts as keeping a stall, which bars entry.
constexpr int kStatusStallA = 5;
constexpr int kStatusStallB = 9;
constexpr int kKindEnergy = 39;
// The stamina assumed for a role whose record holds no energy number yet.
constexpr int kDefaultEnergy = 2000;
// Silver for one piece of a drop whose item is not in the table or has no sell price.
constexpr int kSilverOfDrop = 10;
// Compared with <=, so a star reward needs at least 30 stars, which ten dungeons at three stars
// each give.
constexpr int kFullStars = 29;
// Clear times in seconds up to and including this one earn three stars; up to kTwoStars they earn
// two, and slower clears one.
constexpr int kThreeStars = 60;
constexpr int kTwoStars = 120;
// Values of the kind column in jh_fb_rewards. Stored rows depend on them, so they must keep their
// numbers.
constexpr int kRewardChapter = 1;
constexpr int kRewardStar = 2;
// A sweep is refused once this many fight letters are open: with 19 it still goes through, with 20
// it doesn't.
constexpr int kFightLettersHeld = 20;
constexpr int kLetterOpen = 1;

// Rows with a day column are not reset by a job at midnight; the readers compare the day and treat
// older counts as zero. jh_fb_rewards has no day, and its primary key admits one row for each
// role, kind and id, so a second claim of the same reward cannot be stored.
const store::FeatureSchema schema(
    "dungeons",
    {
        // 1: each role's story progress, its sweep cool-down, the rewards taken and the adventure entries per day
        "CREATE TABLE jh_fb_progress(role_id INTEGER NOT NULL, dungeon_id INTEGER NOT NULL,"
        " pass_time INTEGER NOT NULL, passed INTEGER NOT NULL, day INTEGER NOT NULL, enter_num INTEGER NOT NULL,"
        " reset_num INTEGER NOT NULL, clear_num INTEGER NOT NULL, PRIMARY KEY(role_id, dungeon_id)) WITHOUT ROWID;"
        "CREATE TABLE jh_fb_sweep(role_id INTEGER PRIMARY KEY, cool_until INTEGER NOT NULL, day INTEGER NOT NULL,"
        " count INTEGER NOT NULL);"
        "CREATE TABLE jh_fb_rewards(role_id INTEGER NOT NULL, kind INTEGER NOT NULL, id INTEGER NOT NULL,"
        " PRIMARY KEY(role_id, kind, id)) WITHOUT ROWID;"
        "CREATE TABLE adventure_entries(role_id INTEGER NOT NULL, dungeon_id INTEGER NOT NULL, day INTEGER NOT NULL,"
        " entries INTEGER NOT NULL, extra INTEGER NOT NULL, PRIMARY KEY(role_id, dungeon_id)) WITHOUT ROWID",
    });

/// The server's own copies of the dungeon tables.
struct Tables {
    data::XDungeonXml story;
    data::XDungeonChapterXml chapters;
    data::XDungeonStarXml stars;
    data::XJHQYXml adventures;
    data::XVipXml vip;
};

// The lock covers the whole first load, so callers on other threads wait until the tables are
// filled. The object is never replaced, which keeps returned references and row pointers valid for
// later use.
const Tables& tables() {
    static std::mutex mutex;
    static std::unique_ptr<Tables> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<Tables>();
        loaded->story.loadXml();
        loaded->chapters.loadXml();
        loaded->stars.loadXml();
        loaded->adventures.loadXml();
        loaded->vip.loadXml();
    }
    return *loaded;
}

// Returns null for an id the table lacks, which callers must check, since ids arrive from the
// client. The pointer refers into the shared table and is not owned by the caller.
const data::XDungeonData* storyDungeon(int id) {
    const auto& all = const_cast<Tables&>(tables()).story.all();
    const auto it = all.find(id);
    return it == all.end() ? nullptr : &it->second;
}

/// The adventure kinds' message families and maps.
enum class Kind { Story, InnerArt, Needle, Treasure, Equipment };

// Types 2 and 5 share one kind, and a type not named here, such as 3, becomes Treasure. Story is
// never returned, so an adventure fight can't reach the story settlement in finish.
Kind adventureKind(int type) {
    switch (type) {
        case 1:
            return Kind::InnerArt;
        case 2:
        case 5:
            return Kind::Needle;
        case 4:
            return Kind::Equipment;
        default:
            return Kind::Treasure;
    }
}

// Story leaves the switch and gets the map of the final return. Roles in the same kind of dungeon
// share one map number; what belongs to whom is told by the monster ids in each Fight.
int mapOf(Kind kind) {
    switch (kind) {
        case Kind::InnerArt:
            return 20004;
        case Kind::Needle:
            return 20005;
        case Kind::Treasure:
            return 20006;
        case Kind::Equipment:
            return 20007;
        case Kind::Story:
            break;
    }
    return kStoryMap;
}

/// A fight under way: the dungeon, its clock, its monsters, the kills counted and the temporary bag.
struct Fight {
    Kind kind = Kind::Story;
    int dungeon = 0;
    // Clock times come from the world's now(), in seconds; ends is started plus kFightSeconds.
    std::int64_t started = 0;
    std::int64_t ends = 0;
    // Both the number of monsters spawned and the number of kills that wins, so clearing the fight
    // means killing all of them.
    int goal = 0;
    int kills = 0;
    // Set once by finish. The fight stays in byRole afterwards, so that the role can still empty
    // its temporary bag before leaving.
    bool over = false;
    // Where the role stood before entering; a zero here sends it to the birth map on leaving.
    int fromMap = 0;
    Tile fromTile;
    // The ids spawn gave out. They decide whether a kill belongs to this fight and which monsters
    // are removed at its end.
    std::vector<int> monsters;
    // Drops not yet picked or sold, by drop id. They vanish with the fight when the role leaves.
    std::map<int, proto::p_map_dropthing> bag;
};

struct Fights {
    // Guards byRole and nextDrop. When the map's lock is needed too, take that one first, as
    // monsterKilled is entered with it held.
    std::mutex mutex;
    // Keyed by role id, so a role has at most one fight; being present here is what "inside a
    // dungeon" means to inFight.
    std::map<int, Fight> byRole;
    // Raised before use, so the first drop gets 5000001. One counter serves all fights, which
    // keeps drop ids distinct between roles.
    int nextDrop = 5000000;
};

// The fights hang on the world under this name and are built by the lambda, not stored in the
// database.
Fights& fights(World& world) {
    return world.live<Fights>("dungeon_fights", [] { return std::make_unique<Fights>(); });
}

// Counts days that begin at midnight of UTC+8. At now() = 143999 the sum is 172799 and the day is
// 1; at 144000 it is 172800 and the day is 2. Daily rows are compared with this number, so
// changing the shift moves the moment at which attempts come back.
int today(const World& world) {
    return static_cast<int>((world.now() + 8 * 3600) / 86400);
}

// Works for any reply type with m_succ and m_reason. It returns void, which lets a handler refuse
// and leave in one return statement.
template <class Toc>
void refuse(Request& r, const std::string& reason) {
    Toc reply;
    reply.m_succ = false;
    reply.m_reason = reason;
    r.session.push(reply);
}

// Zero or less means no clear time and gives no stars. Otherwise 60 seconds give 3, 61 and 120
// give 2, and 121 gives 1.
int starsOf(int seconds) {
    if (seconds <= 0) return 0;
    if (seconds <= kThreeStars) return 3;
    return seconds <= kTwoStars ? 2 : 1;
}

// --- Story progress ------------------------------------------------------------------------------------------------

struct Progress {
    // Best clear in seconds; zero until the first clear.
    int passTime = 0;
    bool passed = false;
    // Attempts used today, by fights and sweeps together.
    int entered = 0;
    int resets = 0;
    // Total clears, raised by won fights and by sweeps, and not reset with the day.
    int clears = 0;
};

// A dungeon without a row is absent from the map. Callers that index with [] get a default
// Progress then: not passed, no attempts used. The caller passes the day, so that one handler
// reads and saves under the same day even if midnight falls in between.
std::map<int, Progress> progressOf(store::Transaction& tx, int roleId, int day) {
    auto rows = tx.prepare(
        "SELECT dungeon_id, pass_time, passed, day, enter_num, reset_num, clear_num FROM jh_fb_progress"
        " WHERE role_id = ?");
    rows.bind(1, roleId);
    std::map<int, Progress> list;
    while (rows.step()) {
        // A row of day 100 with two attempts reads as zero attempts on day 101, while its best
        // time, pass flag and clears are kept.
        const bool sameDay = rows.integer(3) == day;
        list[static_cast<int>(rows.integer(0))] = {.passTime = static_cast<int>(rows.integer(1)),
                                                   .passed = rows.integer(2) != 0,
                                                   .entered = sameDay ? static_cast<int>(rows.integer(4)) : 0,
                                                   .resets = sameDay ? static_cast<int>(rows.integer(5)) : 0,
                                                   .clears = static_cast<int>(rows.integer(6))};
    }
    return list;
}

// Writes all columns and stamps the given day, so p must have been read with that same day;
// otherwise old counts would pass as today's. Nothing lasts until the caller commits.
void saveProgress(store::Transaction& tx, int roleId, int dungeon, const Progress& p, int day) {
    tx.prepare(
          "INSERT OR REPLACE INTO jh_fb_progress(role_id, dungeon_id, pass_time, passed, day, enter_num, reset_num,"
          " clear_num) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, roleId)
        .bind(2, dungeon)
        .bind(3, p.passTime)
        .bind(4, p.passed ? 1 : 0)
        .bind(5, day)
        .bind(6, p.entered)
        .bind(7, p.resets)
        .bind(8, p.clears)
        .run();
}

struct Sweep {
    // An absolute time, not a duration; zero means no cool-down has been set.
    std::int64_t coolUntil = 0;
    // Sweeps made today, whether or not a token was spent on them.
    int count = 0;
};

// A role that has never swept gets zeros, which reads as no cool-down. The cool-down ignores the
// day: a sweep at 23:55 still blocks until 00:05, although the count is zero again by then.
Sweep sweepOf(store::Transaction& tx, int roleId, int day) {
    auto row = tx.prepare("SELECT cool_until, day, count FROM jh_fb_sweep WHERE role_id = ?");
    row.bind(1, roleId);
    if (!row.step()) return {};
    return {.coolUntil = row.integer(0), .count = row.integer(1) == day ? static_cast<int>(row.integer(2)) : 0};
}

std::vector<int> rewardsTaken(store::Transaction& tx, int roleId, int kind) {
    auto rows = tx.prepare("SELECT id FROM jh_fb_rewards WHERE role_id = ? AND kind = ? ORDER BY id");
    rows.bind(1, roleId).bind(2, kind);
    std::vector<int> ids;
    while (rows.step()) ids.push_back(static_cast<int>(rows.integer(0)));
    return ids;
}

// A dungeon with no predecessor is open from the start. Otherwise the predecessor needs a row with
// the pass flag; having merely entered it is not enough.
bool storyOpen(const data::XDungeonData& dungeon, const std::map<int, Progress>& progress) {
    if (dungeon.pre_dungoen == 0) return true;
    const auto it = progress.find(dungeon.pre_dungoen);
    return it != progress.end() && it->second.passed;
}

// Lists only dungeons the role has a row for, so the client hears nothing of the untouched ones.
// The caller supplies the transaction, and changes it should show have to be written before this
// runs.
proto::m_jh_fb_panel_toc panelOf(Request& r, store::Transaction& tx) {
    const int role = r.session.roleId;
    const int day = today(r.world);
    proto::m_jh_fb_panel_toc panel;
    for (const auto& [id, p] : progressOf(tx, role, day)) {
        proto::p_role_jh_gq_info entry;
        entry.m_dungeon_id = id;
        entry.m_pass_time = p.passTime;
        entry.m_enter_num = p.entered;
        entry.m_is_pass = p.passed;
        entry.m_reset_num = p.resets;
        entry.m_clear_num = p.clears;
        panel.m_dungeons.push_back(entry);
    }
    const Sweep sweep = sweepOf(tx, role, day);
    panel.m_sao_dang_time = static_cast<int>(sweep.coolUntil);
    panel.m_brush_count = sweep.count;
    panel.m_got_chapter_reward_ids = rewardsTaken(tx, role, kRewardChapter);
    panel.m_got_star_reward_ids = rewardsTaken(tx, role, kRewardStar);
    return panel;
}

void sendPanel(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_jh_fb_panel_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    r.session.push(panelOf(r, tx));
}

// --- Money, stamina and goods --------------------------------------------------------------------------------------

/// Takes stamina when enough is left; tells the client the new amount.
bool takeStamina(Request& r, int cost) {
    bool paid = false;
    std::int64_t left = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        const std::int64_t energy = role.number("energy", kDefaultEnergy);
        if (energy < cost) return;
        left = energy - cost;
        role.numbers["energy"] = left;
        paid = true;
    });
    if (!paid) return false;
    MapWorld& w = mapWorld(r.world);
    // A role that isn't on a map has paid all the same; only the message is left out.
    if (auto* p = playerOf(r, w)) sendAttribute(r, *p, kKindEnergy, static_cast<double>(left));
    return true;
}

/// Silver and goods into the role's purse and bag; false (nothing given) when the goods don't fit.
bool grant(Request& r, int silver, const std::vector<std::pair<int, int>>& goods) {
    BagChange change;
    std::int64_t total = 0;
    bool fits = false;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        int cells = 0;
        // Room is summed over all goods before the first is added, so a reward of several goods is
        // given whole or not at all.
        for (const auto& [type, amount] : goods) cells += store.cellsFor(type, amount);
        if (!store.hasRoom(cells)) return;
        // A copy of the cells from before the grant. Goods whose id isn't in it sit in a new cell
        // and are reported as cellsIn; goods stacked onto an old cell are reported as changed
        // only.
        const auto before = store.cells;
        for (const auto& [type, amount] : goods) {
            for (const auto& g : store.grant(type, amount)) {
                change.changed.push_back(g);
                if (std::find(before.begin(), before.end(), g.m_id) == before.end()) change.cellsIn.push_back(g.m_id);
            }
        }
        store.silver += silver;
        total = store.silver;
        store.save(role);
        fits = true;
    });
    if (!fits) return false;
    change.push(r.session);
    if (silver != 0) commerce_money::pushMoney(r.session, commerce_money::kKindSilver, total);
    return true;
}

// Reads the role afresh, so call it after the change that the client should see.
void pushBase(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    proto::m_role2_base_reload_toc reload;
    reload.m_base = ownRoleRecord(*role, mapWorld(r.world)).m_base;
    r.session.push(reload);
}

// --- The fight -----------------------------------------------------------------------------------------------------

/// Puts the dungeon's monsters on its map: guards, and for a boss dungeon the boss last.
void spawn(Request& r, MapWorld& w, Fight& fight, bool boss) {
    int id = kMonsterIdBase + 900000 + static_cast<int>(w.monsters.size());
    while (w.monsters.count(id) != 0) ++id;
    const int map = mapOf(fight.kind);
    const Tile places[] = {{10, 7}, {13, 10}, {18, 6}, {9, 12}, {15, 14}, {19, 9}, {12, 4}, {20, 13}, {8, 9}, {16, 4}};
    for (int i = 0; i < fight.goal; ++i) {
        // The boss takes the last place in the count: with a goal of 5 there are four guards and a
        // boss, with a goal of 1 just the boss.
        const bool isBoss = boss && i == fight.goal - 1;
        Monster m;
        m.id = id++;
        m.type = isBoss ? kBoss : kGuard;
        m.name = isBoss ? "Reed King" : "Marsh Bandit";
        m.map = map;
        // There are ten places, and the index wraps: the eleventh monster shares {10, 7} with the
        // first. home and tile start out equal.
        m.home = m.tile = places[i % std::size(places)];
        m.level = isBoss ? 5 : 2;
        m.hp = m.maxHp = isBoss ? 240 : 90;
        m.attack = isBoss ? 12 : 6;
        m.exp = isBoss ? 80 : 30;
        m.money = 0;
        // A dungeon's monsters stay dead.
        m.respawnAt = std::numeric_limits<std::int64_t>::max();
        // An hour ahead, well past the 600 seconds of the fight's clock.
        m.nextWander = r.world.now() + 3600;
        w.monsters[m.id] = m;
        fight.monsters.push_back(m.id);
    }
}

// The caller holds the map's lock. Ids no longer on the map are passed over without harm.
void removeMonsters(MapWorld& w, const Fight& fight) {
    for (int id : fight.monsters) w.monsters.erase(id);
}

// Each kind has its own message, and the field for the text differs between them, so the kinds
// can't share one branch. A new Kind needs a case here, in sendResult and in mapOf.
void sendEvent(Request& r, const Fight& fight, const std::string& text) {
    switch (fight.kind) {
        case Kind::Story: {
            proto::m_jh_fb_event_toc event;
            event.m_texts = {text};
            return r.session.push(event);
        }
        case Kind::InnerArt: {
            proto::m_xin_fa_fb_event_toc event;
            event.m_msgs = {text};
            return r.session.push(event);
        }
        case Kind::Needle: {
            proto::m_jin_zhen_fb_event_toc event;
            event.m_msgs = {text};
            return r.session.push(event);
        }
        case Kind::Treasure: {
            proto::m_nan_gua_fb_event_toc event;
            event.m_texts = {text};
            return r.session.push(event);
        }
        case Kind::Equipment: {
            proto::m_equip_fb_event_toc event;
            event.m_tips = {text};
            return r.session.push(event);
        }
    }
}

void sendResult(Request& r, const Fight& fight, bool won) {
    switch (fight.kind) {
        case Kind::Story: {
            proto::m_jh_fb_fight_result_toc result;
            result.m_succ = won;
            // Only the story result carries a fail type; the adventure results tell just won or
            // lost.
            result.m_fail_type = won ? 0 : 2;
            return r.session.push(result);
        }
        case Kind::InnerArt: {
            proto::m_xin_fa_fb_fight_result_toc result;
            result.m_succ = won;
            return r.session.push(result);
        }
        case Kind::Needle: {
            proto::m_jin_zhen_fb_fight_result_toc result;
            result.m_succ = won;
            return r.session.push(result);
        }
        case Kind::Treasure: {
            proto::m_nan_gua_fb_fight_result_toc result;
            result.m_succ = won;
            return r.session.push(result);
        }
        case Kind::Equipment: {
            proto::m_equip_fb_fight_result_toc result;
            result.m_win = won;
            return r.session.push(result);
        }
    }
}

/// A cleared story dungeon: its best time, stars, the clear count and the dungeon's reward.
void settleStory(Request& r, Fight& fight) {
    const auto* dungeon = storyDungeon(fight.dungeon);
    if (dungeon == nullptr) return;
    // At least one second, because starsOf reads zero as no clear at all.
    const int seconds = std::max<int>(1, static_cast<int>(r.world.now() - fight.started));
    {
        store::Transaction tx(r.db());
        const int day = today(r.world);
        auto list = progressOf(tx, r.session.roleId, day);
        Progress& p = list[fight.dungeon];
        // A first clear stores its time; later ones only improve it. A best of 90 becomes 75 after
        // a clear in 75 seconds, and stays 75 after one in 100.
        p.passTime = p.passed && p.passTime > 0 ? std::min(p.passTime, seconds) : seconds;
        p.passed = true;
        ++p.clears;
        // A clear after midnight is saved under the new day, with the attempts of the day before
        // already read as zero.
        saveProgress(tx, r.session.roleId, fight.dungeon, p, day);
        tx.commit();
    }
    grant(r, dungeon->reward_silver, {});
    MapWorld& w = mapWorld(r.world);
    if (auto* p = playerOf(r, w)) gainExperience(r, *p, dungeon->reward_exp);
}

// The one way to settle a fight. The flag is set before anything is paid, so a second call does
// nothing: leaving after a win passes won = false here, yet no loss is sent.
void finish(Request& r, Fight& fight, bool won) {
    if (fight.over) return;
    fight.over = true;
    if (won && fight.kind == Kind::Story) settleStory(r, fight);
    sendResult(r, fight, won);
}

/// A fight whose clock ran out is lost.
void checkClock(Request& r, Fight& fight) {
    if (!fight.over && r.world.now() >= fight.ends) finish(r, fight, false);
}

// Draws from the drop list of the monster's type, with the killer's category as an input, and
// stores the result in the fight instead of on the ground. A type without a list drops nothing.
// The fights' lock must be held for nextDrop and the bag.
void dropIntoBag(Request& r, MapWorld& w, Fights& all, Fight& fight, const Monster& m, const Player& killer) {
    const auto& items = ItemTables::get();
    const auto* list = items.drops.getData(m.type);
    if (list == nullptr) return;
    const auto goods = drawDrops(*list, killer.category, items.items, [&w](int bound) { return w.random(bound); });
    proto::m_map_temp_bag_add_goods_toc add;
    for (const auto& [type, amount] : goods) {
        proto::p_map_dropthing drop;
        drop.m_drop_id = ++all.nextDrop;
        drop.m_num = amount;
        drop.m_type_id = type;
        drop.m_bind = false;
        drop.m_owner_ids = {killer.roleId};
        if (const auto* item = items.items.getData(type)) drop.m_kind = item->type;
        fight.bag[drop.m_drop_id] = drop;
        add.m_dropthings.push_back(drop);
    }
    // A kill that yields nothing sends no message.
    if (!add.m_dropthings.empty()) r.session.push(add);
}

}  // namespace

// False means the killer has no fight or the monster isn't one of that fight's, and nothing has
// been changed then. A monster from another role's fight therefore counts for nobody here, even
// though both may stand on the same map number. The fights' lock is taken under the map's lock
// that the caller holds.
bool monsterKilled(Request& r, MapWorld& w, Monster& monster, Player& killer) {
    auto& all = fights(r.world);
    std::lock_guard lock(all.mutex);
    const auto it = all.byRole.find(killer.roleId);
    if (it == all.byRole.end()) return false;
    Fight& fight = it->second;
    if (std::find(fight.monsters.begin(), fight.monsters.end(), monster.id) == fight.monsters.end()) return false;
    // Keeps the fallen monster at the far-off respawn time that spawn gave it.
    monster.respawnAt = std::numeric_limits<std::int64_t>::max();
    proto::m_monster_dead_toc dead;
    dead.m_monster_id = monster.id;
    broadcast(r, w, monster.map, dead);
    dropIntoBag(r, w, all, fight, monster, killer);
    // The clock is looked at after the drops and before the count: a kill that comes too late
    // still fills the bag, but it loses the fight instead of winning it.
    checkClock(r, fight);
    // Still true for a settled fight, since the monster was the dungeon's and its drops have been
    // dealt with.
    if (fight.over) return true;
    ++fight.kills;
    sendEvent(r, fight,
              monster.name + " falls (" + std::to_string(fight.kills) + "/" + std::to_string(fight.goal) + ")");
    if (fight.kills >= fight.goal) finish(r, fight, true);
    return true;
}

namespace {

/// Starts a fight: the role leaves its map for the dungeon's, the monsters stand ready. The map's lock and then the
/// fights' are held, in the order a kill on the map takes them.
void startFight(Request& r, MapWorld& w, Fights& all, Fight fight, bool boss) {
    advance(r, w);
    Player* p = playerOf(r, w);
    if (p == nullptr) return;
    // Origin map and tile must be noted before the player is moved further down, or leaving would
    // lead back into the dungeon.
    fight.fromMap = p->map;
    fight.fromTile = p->tile;
    fight.started = r.world.now();
    fight.ends = fight.started + kFightSeconds;
    spawn(r, w, fight, boss);
    const int map = mapOf(fight.kind);
    all.byRole[p->roleId] = fight;
    proto::m_map_quit_toc quit;
    quit.m_role_id = p->roleId;
    // Sent while p->map is still the old map, because that is where the role has to disappear.
    broadcast(r, w, p->map, quit, p->roleId);
    p->map = map;
    p->tile = kArrival;
    p->placedAt = r.world.now();
    proto::m_map_change_map_toc change;
    change.m_map_id = map;
    r.session.push(change);
}

/// Ends a fight and takes the role back where it came from; an unsettled fight is lost first.
bool leaveFight(Request& r) {
    auto& all = fights(r.world);
    Fight fight;
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(r.session.roleId);
        if (it == all.byRole.end()) return false;
        // Does nothing for a fight already won or lost; otherwise the client gets a defeat before
        // the map change.
        finish(r, it->second, false);
        fight = it->second;
        all.byRole.erase(it);
    }
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    removeMonsters(w, fight);
    if (Player* p = playerOf(r, w)) {
        // The birth map stands in when no origin map was noted.
        p->map = fight.fromMap != 0 ? fight.fromMap : kBirthMap;
        p->tile = fight.fromTile;
        p->placedAt = r.world.now();
        // Saved only after map and tile are set back, so the stored place is the one outside the
        // dungeon.
        persist(r, *p);
        proto::m_map_change_map_toc change;
        change.m_map_id = p->map;
        r.session.push(change);
    }
    return true;
}

bool inFight(Request& r) {
    auto& all = fights(r.world);
    std::lock_guard lock(all.mutex);
    return all.byRole.count(r.session.roleId) != 0;
}

// A dead player counts as not on the map, so the dead can't enter.
bool onMap(Request& r) {
    MapWorld& w = mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const Player* p = playerOf(r, w);
    return p != nullptr && !p->dead;
}

// A role that can't be found has status 0 here and is not taken to be stalling.
bool stalling(const Request& r) {
    const auto role = r.world.role(r.session.roleId);
    const auto status = role ? role->number("status", 0) : 0;
    return status == kStatusStallA || status == kStatusStallB;
}

// The gates that cost nothing come first, and stamina is taken last, since it lies outside the
// transaction and a later refusal wouldn't give it back. The attempt is committed before the fight
// starts, so leaving early or losing uses it up.
void enterStory(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_enter_tos>(r);
    using Toc = proto::m_jh_fb_enter_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* dungeon = storyDungeon(request.m_dungeon_id);
    if (dungeon == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    if (inFight(r)) return refuse<Toc>(r, kInside);
    if (stalling(r)) return refuse<Toc>(r, kStalling);
    if (!onMap(r)) return refuse<Toc>(r, kNotOnMap);
    {
        store::Transaction tx(r.db());
        const int day = today(r.world);
        auto list = progressOf(tx, r.session.roleId, day);
        if (!storyOpen(*dungeon, list)) return refuse<Toc>(r, kLocked);
        Progress& p = list[dungeon->dungeon];
        // With three attempts a day, counts 0, 1 and 2 pass and 3 is refused.
        if (p.entered >= dungeon->fight_times) return refuse<Toc>(r, kNoAttempts);
        if (!takeStamina(r, dungeon->tili_cost)) return refuse<Toc>(r, kNoStamina);
        ++p.entered;
        saveProgress(tx, r.session.roleId, dungeon->dungeon, p, day);
        tx.commit();
    }
    auto& all = fights(r.world);
    // At least one monster, because a win is only ever noticed on a kill.
    Fight fight{.kind = Kind::Story, .dungeon = dungeon->dungeon, .goal = std::max(1, dungeon->condition_num)};
    {
        MapWorld& w = mapWorld(r.world);
        // Map first, then fights, the same order as in monsterKilled.
        std::lock_guard mapLock(w.mutex);
        std::lock_guard lock(all.mutex);
        // Condition type 8 makes the last monster the boss; the other types spawn guards only.
        startFight(r, w, all, fight, dungeon->condition_type == 8);
        // startFight worked on its own copy, so the end time for the reply is read from the stored
        // fight.
        fight = all.byRole[r.session.roleId];
    }
    Toc reply;
    reply.m_end_time = static_cast<int>(fight.ends);
    reply.m_dungeon_id = dungeon->dungeon;
    r.session.push(reply);
    pushBase(r);
}

// One body serves the five quit messages, which differ just in their reply type. The base record
// goes out after leaveFight, so it reflects the role's return.
template <class Toc>
void quit(Request& r) {
    if (!leaveFight(r)) return refuse<Toc>(r, kNotInside);
    r.session.push(Toc{});
    pushBase(r);
}

// The drop is first only copied, and it leaves the temporary bag after grant has succeeded. A full
// bag thus refuses the pick and keeps the drop for another try.
void pick(Request& r) {
    const auto request = requestAs<proto::m_map_temp_bag_pick_goods_tos>(r);
    using Toc = proto::m_map_temp_bag_pick_goods_toc;
    auto& all = fights(r.world);
    std::optional<proto::p_map_dropthing> drop;
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(r.session.roleId);
        if (it != all.byRole.end()) {
            const auto found = it->second.bag.find(request.m_drop_id);
            if (found != it->second.bag.end()) drop = found->second;
        }
    }
    if (!drop) return refuse<Toc>(r, kNotYours);
    if (!grant(r, 0, {{drop->m_type_id, drop->m_num}})) return refuse<Toc>(r, kBagFull);
    {
        std::lock_guard lock(all.mutex);
        // Looked up anew because the lock was released during the grant, and the earlier iterator
        // may no longer hold.
        if (const auto it = all.byRole.find(r.session.roleId); it != all.byRole.end())
            it->second.bag.erase(drop->m_drop_id);
    }
    Toc reply;
    reply.m_drop_id = drop->m_drop_id;
    r.session.push(reply);
}

// Unlike pick, the drop is removed in the same locked step that finds it, as silver needs no room
// in the bag; a repeated request for the same id finds nothing and is refused.
void sell(Request& r) {
    const auto request = requestAs<proto::m_map_temp_bag_sell_goods_tos>(r);
    using Toc = proto::m_map_temp_bag_sell_goods_toc;
    auto& all = fights(r.world);
    std::optional<proto::p_map_dropthing> drop;
    {
        std::lock_guard lock(all.mutex);
        const auto it = all.byRole.find(r.session.roleId);
        if (it != all.byRole.end()) {
            const auto found = it->second.bag.find(request.m_drop_id);
            if (found != it->second.bag.end()) {
                drop = found->second;
                it->second.bag.erase(found);
            }
        }
    }
    if (!drop) return refuse<Toc>(r, kNotYours);
    const auto* item = ItemTables::get().items.getData(drop->m_type_id);
    // An item without a sell price brings 10 silver apiece, so three of them pay 30. An amount
    // below one is paid as one.
    const int price = item != nullptr && item->sell_price > 0 ? item->sell_price : kSilverOfDrop;
    grant(r, price * std::max(1, drop->m_num), {});
    Toc reply;
    reply.m_drop_id = drop->m_drop_id;
    r.session.push(reply);
}

/// The fight letters whose goods still wait to be taken.
int openFightLetters(Request& r) {
    const auto letters = mail::lettersOf(r.world, r.session.roleId);
    return static_cast<int>(std::count_if(letters.begin(), letters.end(), [](const proto::p_letter_info& l) {
        return l.m_kind == mail::kKindFight && l.m_state == kLetterOpen;
    }));
}

/// The sweep's goods as a fight letter: the role takes them from its mailbox.
void mailSweepGoods(Request& r, const data::XDungeonData& dungeon, const std::vector<std::pair<int, int>>& goods) {
    if (goods.empty()) return;
    proto::p_letter_info letter;
    letter.m_kind = mail::kKindFight;
    letter.m_sender_name = kSweepSender;
    letter.m_title = kSweepTitle;
    letter.m_content = "The spoils of your sweep of " + dungeon.title + ".";
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    // A working copy of the bag, used only to make the goods records; it is never saved, so
    // nothing enters the bag here.
    auto scratch = ItemStore::load(*role);
    for (const auto& [type, amount] : goods) {
        auto made = scratch.make(type, amount);
        // The id from the working copy is cleared, as the goods have no cell of their own while
        // they lie in the letter.
        made.m_id = 0;
        letter.m_goods.push_back(made);
    }
    mail::post(r, r.session.roleId, letter);
}

// Needs no map and no fight, only a dungeon passed before. It shares the day's attempts with real
// entries and counts as a clear. Attempt, cool-down and count are committed together; silver,
// letter and experience follow after that.
void sweep(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_sao_dang_tos>(r);
    using Toc = proto::m_jh_fb_sao_dang_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* dungeon = storyDungeon(request.m_dungeon_id);
    if (dungeon == nullptr || dungeon->sd_value == 0) return refuse<Toc>(r, kNoSuchDungeon);
    // The goods come by fight mail, which holds a bounded number of letters waiting to be taken.
    if (openFightLetters(r) >= kFightLettersHeld) return refuse<Toc>(r, kMailFull);
    const int day = today(r.world);
    const std::int64_t now = r.world.now();
    Toc reply;
    {
        store::Transaction tx(r.db());
        auto list = progressOf(tx, r.session.roleId, day);
        // A dungeon never played gets a default entry here, whose pass flag is false, so the next
        // check refuses it.
        Progress& p = list[dungeon->dungeon];
        if (!p.passed) return refuse<Toc>(r, kNotPassed);
        if (p.entered >= dungeon->fight_times) return refuse<Toc>(r, kNoAttempts);
        Sweep s = sweepOf(tx, r.session.roleId, day);
        // Strictly greater: a sweep at 1000 sets the cool-down to 1600, and at 1600 the next one
        // needs no token.
        if (s.coolUntil > now) {
            // A running cool-down is skipped with a sweep token while the day's count allows it.
            if (s.count >= dungeon->brushcount_cooltime) return refuse<Toc>(r, kCooling);
            BagChange change;
            bool paid = false;
            r.world.updateRole(r.session.roleId, [&](Role& role) {
                auto store = ItemStore::load(role);
                paid = store.take(kToken, 1, change.changed, change.deleted);
                if (paid) store.save(role);
            });
            if (!paid) return refuse<Toc>(r, kNoToken);
            change.cellsOut = change.deleted;
            change.push(r.session);
        }
        if (!takeStamina(r, dungeon->tili_cost)) return refuse<Toc>(r, kNoStamina);
        ++p.entered;
        ++p.clears;
        saveProgress(tx, r.session.roleId, dungeon->dungeon, p, day);
        s.coolUntil = now + kSweepCooldown;
        // Rises with each sweep, with or without a token, so sweeps made after waiting also use up
        // the number up to which tokens are accepted.
        ++s.count;
        tx.prepare("INSERT OR REPLACE INTO jh_fb_sweep(role_id, cool_until, day, count) VALUES(?, ?, ?, ?)")
            .bind(1, r.session.roleId)
            .bind(2, s.coolUntil)
            .bind(3, day)
            .bind(4, s.count)
            .run();
        tx.commit();
        reply.m_sao_dang_time = static_cast<int>(s.coolUntil);
        reply.m_sweep_num = s.count;
    }
    // Silver and experience are paid at once; the goods wait in the mailbox, so a full bag loses nothing.
    std::vector<std::pair<int, int>> goods;
    // Each type listed for the dungeon is given once, without a draw.
    for (int type : dungeon->type_id) goods.emplace_back(type, 1);
    grant(r, dungeon->reward_silver, {});
    mailSweepGoods(r, *dungeon, goods);
    MapWorld& w = mapWorld(r.world);
    {
        // Unlike settleStory, nothing holds the map's lock here, so it is taken for the
        // experience.
        std::lock_guard lock(w.mutex);
        if (auto* p = playerOf(r, w)) gainExperience(r, *p, dungeon->reward_exp);
    }
    reply.m_silver = dungeon->reward_silver;
    reply.m_exp = dungeon->reward_exp;
    reply.m_dungeon_id = dungeon->dungeon;
    for (const auto& [type, amount] : goods) {
        proto::p_map_dropthing drop;
        drop.m_type_id = type;
        drop.m_num = amount;
        reply.m_drops.push_back(drop);
    }
    r.session.push(reply);
    // Read after the commit above, so the panel shows the new attempt, count and cool-down.
    store::Transaction tx(r.db());
    r.session.push(panelOf(r, tx));
}

// A claim is recorded per chapter, not per difficulty: it pays for the difficulties complete at
// that moment, and a later claim for the same chapter is refused.
void chapterReward(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_get_chapter_reward_tos>(r);
    using Toc = proto::m_jh_fb_get_chapter_reward_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto& t = tables();
    auto& chapters = const_cast<data::XDungeonChapterXml&>(t.chapters);
    const auto* chapter = chapters.getData(request.m_chapter_id);
    if (chapter == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    store::Transaction tx(r.db());
    const auto list = progressOf(tx, r.session.roleId, today(r.world));
    const auto taken = rewardsTaken(tx, r.session.roleId, kRewardChapter);
    if (std::find(taken.begin(), taken.end(), chapter->chapter) != taken.end()) return refuse<Toc>(r, kTaken);
    // The silver of each leading difficulty whose dungeons are all passed.
    int silver = 0;
    // Runs through the difficulties 1 to 3, as far as the chapter lists silver for them. With
    // silver of 100, 200 and 300 and the first two difficulties complete, the claim pays 300.
    for (int hard = 1; hard <= 3 && static_cast<std::size_t>(hard) <= chapter->silver.size(); ++hard) {
        bool all = true, any = false;
        for (const auto& [id, d] : const_cast<Tables&>(t).story.all()) {
            // Dungeons of type 1 and those with a non-zero rq_value aren't required for the
            // chapter.
            if (d.chapter != chapter->chapter || d.hard != hard || d.type == 1 || d.rq_value != 0) continue;
            any = true;
            const auto it = list.find(id);
            all = all && it != list.end() && it->second.passed;
        }
        // Stops at the first difficulty that is incomplete or has no dungeons, so a harder one
        // can't pay while an easier one is open.
        if (!any || !all) break;
        silver += chapter->silver[static_cast<std::size_t>(hard - 1)];
    }
    if (silver == 0) return refuse<Toc>(r, kNotEarned);
    // The claim is stored and committed before the silver is paid.
    tx.prepare("INSERT INTO jh_fb_rewards(role_id, kind, id) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, kRewardChapter)
        .bind(3, chapter->chapter)
        .run();
    tx.commit();
    grant(r, silver, {});
    r.session.push(Toc{});
}

// Adds up the stars of the best times in the reward's chapter and difficulty, so improving an old
// clear can bring the role to the needed 30.
void starReward(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_get_star_reward_tos>(r);
    using Toc = proto::m_jh_fb_get_star_reward_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const data::XDungeonStarData* star = nullptr;
    // Compares the id inside each row, as the table's key need not be the id that the client
    // sends.
    for (const auto& [key, row] : tables().stars.all()) {
        if (row.id == request.m_star_reward_id) star = &row;
    }
    if (star == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    store::Transaction tx(r.db());
    const auto list = progressOf(tx, r.session.roleId, today(r.world));
    int stars = 0;
    for (const auto& [id, p] : list) {
        const auto* d = storyDungeon(id);
        if (d && p.passed && d->chapter == star->chapter && d->hard == star->hard) stars += starsOf(p.passTime);
    }
    if (stars <= kFullStars) return refuse<Toc>(r, kNotEarned);
    const auto taken = rewardsTaken(tx, r.session.roleId, kRewardStar);
    if (std::find(taken.begin(), taken.end(), star->id) != taken.end()) return refuse<Toc>(r, kTaken);
    std::vector<std::pair<int, int>> goods;
    for (const auto& reward : star->rewards) goods.emplace_back(reward.type_id, reward.amount);
    // Goods come before the record: with a full bag the claim is refused, no row is written, and
    // the role can try again.
    if (!grant(r, 0, goods)) return refuse<Toc>(r, kBagFull);
    tx.prepare("INSERT INTO jh_fb_rewards(role_id, kind, id) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, kRewardStar)
        .bind(3, star->id)
        .run();
    tx.commit();
    r.session.push(Toc{});
}

// --- Adventure dungeons --------------------------------------------------------------------------------------------

struct Entries {
    // Free entries used today; extra counts those paid for with an item, and the two have separate
    // limits.
    int entries = 0;
    int extra = 0;
};

// An older row yields zeros for both counts. The save in adventureEnter then overwrites it with
// today's day, so each role and dungeon keeps a single row.
Entries entriesOf(store::Transaction& tx, int roleId, int dungeon, int day) {
    auto row = tx.prepare("SELECT day, entries, extra FROM adventure_entries WHERE role_id = ? AND dungeon_id = ?");
    row.bind(1, roleId).bind(2, dungeon);
    if (!row.step() || row.integer(0) != day) return {};
    return {static_cast<int>(row.integer(1)), static_cast<int>(row.integer(2))};
}

const data::XJHQYData* adventure(int id) {
    return tables().adventures.getJHQYData(id);
}

// The reply types name the count of extra entries differently, so the field is chosen at compile
// time by which one exists; m_is_open is set only where the type has it.
template <class Toc>
void adventurePanel(Request& r, int dungeonId) {
    Toc reply;
    if (r.session.roleId == 0) {
        reply.m_succ = false;
        reply.m_reason = kNoRole;
        return r.session.push(reply);
    }
    store::Transaction tx(r.db());
    const auto e = entriesOf(tx, r.session.roleId, dungeonId, today(r.world));
    reply.m_enter_num = e.entries;
    if constexpr (requires { reply.m_use_count; }) {
        reply.m_use_count = e.extra;
    } else {
        reply.m_extra_num = e.extra;
    }
    if constexpr (requires { reply.m_is_open; }) reply.m_is_open = true;
    r.session.push(reply);
}

/// The extra entries a day that the role's VIP row allows in the dungeon; none without a row or for a dungeon the
/// VIP table doesn't list.
int extraEntryCap(const Role& role, const data::XJHQYData& dungeon) {
    const auto* vip = tables().vip.getQualityupData(commerce_money::vipLevel(role));
    if (vip == nullptr) return 0;
    // The cap is kept from going below zero, so an unlisted dungeon simply allows no extra entry.
    return std::max(0, activities::vipExtraCap(activities::adventureKind(dungeon.type), dungeon.id, *vip));
}

/// The inner-art panel asks for no dungeon: the role's first inner-art dungeon answers.
int innerArtDungeon() {
    for (const auto& [id, d] : tables().adventures.all()) {
        if (adventureKind(d.type) == Kind::InnerArt) return id;
    }
    return 0;
}

// Books either a free entry or an extra one, never both. With two free entries and a VIP cap of
// three, a role can enter five times a day, the last three for an item each. The missing-item
// check comes ahead of the stamina, so a role without the item keeps its stamina.
template <class Toc>
void adventureEnter(Request& r, int dungeonId) {
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* dungeon = adventure(dungeonId);
    if (dungeon == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    const auto role = r.world.role(r.session.roleId);
    if (!role || role->number("level", 1) < dungeon->openlv) return refuse<Toc>(r, kTooLow);
    if (inFight(r)) return refuse<Toc>(r, kInside);
    if (stalling(r)) return refuse<Toc>(r, kStalling);
    if (!onMap(r)) return refuse<Toc>(r, kNotOnMap);
    {
        store::Transaction tx(r.db());
        const int day = today(r.world);
        auto e = entriesOf(tx, r.session.roleId, dungeon->id, day);
        // Decided once, before anything is charged, so the check and the booking below agree on
        // which count is used.
        const bool free = e.entries < dungeon->count;
        if (!free) {
            // Beyond the free entries one extra-entry item is spent, as many times a day as the VIP row allows.
            if (dungeon->item_ext < 1) return refuse<Toc>(r, kNoEntries);
            if (e.extra >= extraEntryCap(*role, *dungeon)) return refuse<Toc>(r, kNoExtraEntries);
            if (ItemStore::load(*role).held(dungeon->item_ext) < 1) return refuse<Toc>(r, kNoExtraItem);
        }
        if (!takeStamina(r, dungeon->tilicost)) return refuse<Toc>(r, kNoStamina);
        if (free) {
            ++e.entries;
        } else {
            BagChange change;
            bool paid = false;
            // Loads the bag again inside the update, because the earlier check looked at a
            // snapshot of the role.
            r.world.updateRole(r.session.roleId, [&](Role& held) {
                auto store = ItemStore::load(held);
                paid = store.take(dungeon->item_ext, 1, change.changed, change.deleted);
                if (paid) store.save(held);
            });
            if (!paid) return refuse<Toc>(r, kNoExtraItem);
            change.cellsOut = change.deleted;
            change.push(r.session);
            ++e.extra;
        }
        tx.prepare(
              "INSERT OR REPLACE INTO adventure_entries(role_id, dungeon_id, day, entries, extra)"
              " VALUES(?, ?, ?, ?, ?)")
            .bind(1, r.session.roleId)
            .bind(2, dungeon->id)
            .bind(3, day)
            .bind(4, e.entries)
            .bind(5, e.extra)
            .run();
        tx.commit();
    }
    auto& all = fights(r.world);
    // At most ten monsters, which matches the ten places in spawn, so each gets a tile of its own.
    // The last one is the boss in each adventure fight.
    Fight fight{.kind = adventureKind(dungeon->type),
                .dungeon = dungeon->id,
                .goal = std::clamp(dungeon->condition_num, 1, 10)};
    {
        MapWorld& w = mapWorld(r.world);
        std::lock_guard mapLock(w.mutex);
        std::lock_guard lock(all.mutex);
        startFight(r, w, all, fight, true);
        fight = all.byRole[r.session.roleId];
    }
    Toc reply;
    reply.m_end_time = static_cast<int>(fight.ends);
    // Some reply types name the dungeon m_fb_id and others m_dungeon_id; the compiler picks the
    // branch that fits.
    if constexpr (requires { reply.m_fb_id; }) {
        reply.m_fb_id = dungeon->id;
    } else {
        reply.m_dungeon_id = dungeon->id;
    }
    r.session.push(reply);
    pushBase(r);
}

// Handlers are found by message name. Panel, enter and quit of the four adventure kinds share
// templates, and the small lambdas only fetch the dungeon id from the field that the request uses.
void install(HandlerSet& set) {
    set.on(proto::m_jh_fb_panel_tos::kName, sendPanel);
    set.on(proto::m_jh_fb_enter_tos::kName, enterStory);
    set.on(proto::m_jh_fb_quit_tos::kName, quit<proto::m_jh_fb_quit_toc>);
    set.on(proto::m_jh_fb_sao_dang_tos::kName, sweep);
    set.on(proto::m_jh_fb_get_chapter_reward_tos::kName, chapterReward);
    set.on(proto::m_jh_fb_get_star_reward_tos::kName, starReward);
    set.on(proto::m_map_temp_bag_pick_goods_tos::kName, pick);
    set.on(proto::m_map_temp_bag_sell_goods_tos::kName, sell);

    // This request carries no dungeon id, so one is looked up in the table.
    set.on(proto::m_xin_fa_fb_panel_tos::kName,
           [](Request& r) { adventurePanel<proto::m_xin_fa_fb_panel_toc>(r, innerArtDungeon()); });
    set.on(proto::m_jin_zhen_fb_panel_tos::kName, [](Request& r) {
        adventurePanel<proto::m_jin_zhen_fb_panel_toc>(r, requestAs<proto::m_jin_zhen_fb_panel_tos>(r).m_fb_id);
    });
    set.on(proto::m_nan_gua_fb_panel_tos::kName, [](Request& r) {
        adventurePanel<proto::m_nan_gua_fb_panel_toc>(r, requestAs<proto::m_nan_gua_fb_panel_tos>(r).m_dungeon_id);
    });
    set.on(proto::m_equip_fb_panel_tos::kName, [](Request& r) {
        adventurePanel<proto::m_equip_fb_panel_toc>(r, requestAs<proto::m_equip_fb_panel_tos>(r).m_dungeon_id);
    });
    set.on(proto::m_xin_fa_fb_enter_tos::kName, [](Request& r) {
        adventureEnter<proto::m_xin_fa_fb_enter_toc>(r, requestAs<proto::m_xin_fa_fb_enter_tos>(r).m_fb_id);
    });
    set.on(proto::m_jin_zhen_fb_enter_tos::kName, [](Request& r) {
        adventureEnter<proto::m_jin_zhen_fb_enter_toc>(r, requestAs<proto::m_jin_zhen_fb_enter_tos>(r).m_fb_id);
    });
    set.on(proto::m_nan_gua_fb_enter_tos::kName, [](Request& r) {
        adventureEnter<proto::m_nan_gua_fb_enter_toc>(r, requestAs<proto::m_nan_gua_fb_enter_tos>(r).m_dungeon_id);
    });
    set.on(proto::m_equip_fb_enter_tos::kName, [](Request& r) {
        adventureEnter<proto::m_equip_fb_enter_toc>(r, requestAs<proto::m_equip_fb_enter_tos>(r).m_dungeon_id);
    });
    set.on(proto::m_xin_fa_fb_quit_tos::kName, quit<proto::m_xin_fa_fb_quit_toc>);
    set.on(proto::m_jin_zhen_fb_quit_tos::kName, quit<proto::m_jin_zhen_fb_quit_toc>);
    set.on(proto::m_nan_gua_fb_quit_tos::kName, quit<proto::m_nan_gua_fb_quit_toc>);
    set.on(proto::m_equip_fb_quit_tos::kName, quit<proto::m_equip_fb_quit_toc>);
    // A link that ends inside a dungeon leaves it.
    set.onLinkEnd([](Request& r) {
        // Does the same as leaveFight, with the fights' lock released before the map's is taken,
        // but settles nothing and sends no result or map change, as the link is ending. The role
        // is saved at its old place, not in the dungeon.
        auto& all = fights(r.world);
        Fight fight;
        {
            std::lock_guard lock(all.mutex);
            const auto it = all.byRole.find(r.session.roleId);
            if (it == all.byRole.end()) return;
            fight = it->second;
            all.byRole.erase(it);
        }
        MapWorld& w = mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        removeMonsters(w, fight);
        if (Player* p = playerOf(r, w)) {
            p->map = fight.fromMap != 0 ? fight.fromMap : kBirthMap;
            p->tile = fight.fromTile;
            persist(r, *p);
        }
    });
}

// Constructing this at program start hands install over, so no other code has to call it.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::dungeons
