// The needle requests: the meridian bonuses, inserting a needle into a meridian point and taking it out, feeding
// needles to one to level it up, and raising its quality at the level cap. The needles live in the feature's own
// table, each with the grid point it lies in (0 when loose); silver and items are paid from the role's item store.

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/meridian_tables.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_attr_info_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_update_toc.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/needles.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNotOwned = "You have no such needle.";
constexpr const char* kBadPoint = "There is no such meridian point.";
constexpr const char* kPointLocked = "That meridian point is not open yet.";
constexpr const char* kBadFeed = "Feed one to six of your loose needles, each once.";
constexpr const char* kAtCap = "The needle is at its level cap: raise its quality first.";
constexpr const char* kNotAtCap = "Only a needle at its level cap can rise in quality.";
constexpr const char* kNoStep = "This needle cannot rise further.";
constexpr const char* kLowLevel = "Your level is too low to refine this needle.";
constexpr const char* kNoSilver = "Not enough silver.";
constexpr const char* kMissingItems = "Some of the items it needs are missing.";
// Meridian points are numbered 1 to 9 in requests and in grid_pos; 0 is kept for a loose needle,
// so it can never be a point.
constexpr int kGridCells = 9;
constexpr int kFeedCells = 6;
// Growth factors are in 1/10000, so 12500 multiplies a level record's value by 1.25: a base of 100
// becomes 125.
constexpr int kStarterGrowth = 12500;
// Each star of the weakest needle of a complete meridian adds this to its bonus rate, in 1/10000.
constexpr int kRatePerStar = 500;

// No constraint keeps two needles off one point, since many rows share grid_pos 0; load has to
// keep that rule itself. The attack, defense and hit point values are not stored, only the growth
// factors they are worked out from.
const store::FeatureSchema schema(
    "needles", {
                   // 1: every role's needles, with the meridian point each lies in (0: loose)
                   "CREATE TABLE needles(id INTEGER PRIMARY KEY, role_id INTEGER NOT NULL, type_id INTEGER NOT NULL,"
                   " name TEXT NOT NULL, quality INTEGER NOT NULL, star INTEGER NOT NULL, exp INTEGER NOT NULL,"
                   " level INTEGER NOT NULL, quality_stage INTEGER NOT NULL, grid_pos INTEGER NOT NULL,"
                   " attack_grow INTEGER NOT NULL, defense_grow INTEGER NOT NULL, hp_grow INTEGER NOT NULL,"
                   " inner_attack_grow INTEGER NOT NULL, inner_defense_grow INTEGER NOT NULL);"
                   "CREATE INDEX needles_role ON needles(role_id, grid_pos);"
                   "CREATE TABLE needle_starters(role_id INTEGER PRIMARY KEY)",
               });

struct NeedleTables {
    data::XJingMaiXml meridians;
    data::XJingZhenDataXml levels;
    data::XJinzhenQualityupXml steps;
};

// The first call loads all three tables and later calls return the same object. The mutex covers
// only the loading and the pointer check; callers read the tables after it is released, so the
// tables must not change once loaded.
const NeedleTables& tables() {
    static std::mutex mutex;
    static std::unique_ptr<NeedleTables> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<NeedleTables>();
        loaded->meridians.loadXml();
        loaded->levels.loadXml();
        loaded->steps.loadXml();
    }
    return *loaded;
}

// The experience total at which a needle leaves this level. Levelling never subtracts from m_exp,
// so these thresholds are compared with a running total, not with progress since the last level. A
// level without a record gives 0.
int needExp(int typeId, int level) {
    const auto* record = tables().levels.GetJingMaiData({typeId, level});
    return record ? record->need_exp : 0;
}

// An unknown type or stage gives a cap of 0. Needles start at level 1 and only rise, so levelUp
// then refuses them as capped and qualityUp as not at the cap.
int capOf(int typeId, int stage) {
    const auto* step = tables().steps.getQualityupData(typeId, stage);
    return step ? step->max_level : 0;
}

// A role that can't be found counts as level 0, while one without a stored level counts as 1.
int roleLevel(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    return role ? static_cast<int>(role->number("level", 1)) : 0;
}

// --- Rows and records --------------------------------------------------------------------------------------------

struct Needle {
    // This record goes to the client as it stands. The point is kept beside it because it is sent
    // separately, in the grid list or in the load and unload replies.
    proto::p_jinzhen_info info;
    int gridPos = 0;
};

// The attributes of the needle's level record grown by its growth factors.
void deriveValues(proto::p_jinzhen_info& n) {
    const auto* record = tables().levels.GetJingMaiData({n.m_type_id, n.m_level});
    // Rounds up, so a base of 101 with growth 12500 gives 126.25 and becomes 127. The cast comes
    // before the multiplication because the product can pass the int range: at that growth, any
    // base above 171798 would.
    const auto grown = [](int base, int growth) {
        return static_cast<int>(std::ceil(static_cast<double>(base) * growth / 10000.0));
    };
    // Without a level record the values are set to 0 rather than left alone, so a needle that has
    // just changed level can't keep the old level's numbers.
    n.m_attack = record ? grown(record->attack, n.m_attack_grow) : 0;
    n.m_defense = record ? grown(record->defence, n.m_defense_grow) : 0;
    n.m_max_hp = record ? grown(record->hp, n.m_max_hp_grow) : 0;
    n.m_neigong_attack = record ? grown(record->attack_ex, n.m_neigong_attack_grow) : 0;
    n.m_neigong_defense = record ? grown(record->defence_ex, n.m_neigong_defense_grow) : 0;
    n.m_next_exp = needExp(n.m_type_id, n.m_level);
}

// needleOf reads these columns by position, so a column added or moved here must be matched there.
// The trailing space separates the table name from the WHERE that callers append.
constexpr const char* kColumns =
    "SELECT id, type_id, name, quality, star, exp, level, quality_stage, grid_pos, attack_grow, defense_grow,"
    " hp_grow, inner_attack_grow, inner_defense_grow FROM needles ";

Needle needleOf(const store::Statement& row) {
    Needle n;
    auto& i = n.info;
    i.m_jinzhen_id = static_cast<int>(row.integer(0));
    i.m_type_id = static_cast<int>(row.integer(1));
    i.m_name = row.text(2);
    i.m_quality = static_cast<int>(row.integer(3));
    i.m_star = static_cast<int>(row.integer(4));
    i.m_exp = static_cast<int>(row.integer(5));
    i.m_level = static_cast<int>(row.integer(6));
    i.m_quality_stage = static_cast<int>(row.integer(7));
    n.gridPos = static_cast<int>(row.integer(8));
    i.m_attack_grow = static_cast<int>(row.integer(9));
    i.m_defense_grow = static_cast<int>(row.integer(10));
    i.m_max_hp_grow = static_cast<int>(row.integer(11));
    i.m_neigong_attack_grow = static_cast<int>(row.integer(12));
    i.m_neigong_defense_grow = static_cast<int>(row.integer(13));
    // Fills in the fields that have no column, so every needle read through here carries values
    // that fit its current level.
    deriveValues(i);
    return n;
}

std::vector<Needle> needlesOf(store::Transaction& tx, int roleId) {
    auto rows = tx.prepare(std::string(kColumns) + "WHERE role_id = ? ORDER BY id");
    rows.bind(1, roleId);
    std::vector<Needle> needles;
    while (rows.step()) needles.push_back(needleOf(rows));
    return needles;
}

// The role is part of the query because the id comes from the client: another role's needle is
// simply not found, just like an id that doesn't exist.
std::optional<Needle> ownNeedle(store::Transaction& tx, int roleId, int id) {
    auto rows = tx.prepare(std::string(kColumns) + "WHERE role_id = ? AND id = ?");
    rows.bind(1, roleId).bind(2, id);
    if (!rows.step()) return std::nullopt;
    return needleOf(rows);
}

// Matches by id alone, so callers must pass an id they have read for the requesting role, through
// ownNeedle or needlesOf.
void setGrid(store::Transaction& tx, int id, int pos) {
    tx.prepare("UPDATE needles SET grid_pos = ? WHERE id = ?").bind(1, pos).bind(2, id).run();
}

// Writes the three columns that levelling and refining change. Star, quality and growth factors
// stay as they were granted, and the point belongs to setGrid. The id must already be known to be
// the role's.
void saveProgress(store::Transaction& tx, const proto::p_jinzhen_info& n) {
    tx.prepare("UPDATE needles SET exp = ?, level = ?, quality_stage = ? WHERE id = ?")
        .bind(1, n.m_exp)
        .bind(2, n.m_level)
        .bind(3, n.m_quality_stage)
        .bind(4, n.m_jinzhen_id)
        .run();
}

// A new role's needles: one of each kind and quality the sample tables know, two of them starred.
void grantStarters(store::Transaction& tx, int roleId) {
    // The grant is remembered in its own table rather than judged by the needles a role has,
    // because needles are deleted when fed: a role that has used up its starters must not get them
    // again at the next login.
    if (tx.prepare("SELECT COUNT(*) FROM needle_starters WHERE role_id = ?").bind(1, roleId).oneInteger().value_or(0)) {
        return;
    }
    // The marker and the needles are written in the caller's transaction, so they take effect
    // together when the caller commits.
    tx.prepare("INSERT INTO needle_starters(role_id) VALUES(?)").bind(1, roleId).run();
    struct Starter {
        int type;
        const char* name;
        int quality;
        int star;
    };
    // Eight needles of four kinds. As load allows one of a kind in the grid, at most four of these
    // can be placed at once, and the rest can be fed.
    const Starter starters[] = {{60090001, "Jade Pin", 2, 1}, {60090002, "Iron Pin", 3, 0},
                                {60090003, "Moon Pin", 4, 2}, {60090004, "Gold Pin", 5, 0},
                                {60090001, "Jade Pin", 2, 0}, {60090001, "Jade Pin", 2, 0},
                                {60090002, "Iron Pin", 3, 0}, {60090003, "Moon Pin", 4, 0}};
    // The literals in VALUES start each needle with 0 experience, at level 1 and quality stage 1,
    // and loose.
    for (const auto& s : starters) {
        tx.prepare(
              "INSERT INTO needles(role_id, type_id, name, quality, star, exp, level, quality_stage, grid_pos,"
              " attack_grow, defense_grow, hp_grow, inner_attack_grow, inner_defense_grow)"
              " VALUES(?, ?, ?, ?, ?, 0, 1, 1, 0, ?, ?, ?, ?, ?)")
            .bind(1, roleId)
            .bind(2, s.type)
            .bind(3, s.name)
            .bind(4, s.quality)
            .bind(5, s.star)
            .bind(6, kStarterGrowth)
            .bind(7, kStarterGrowth)
            .bind(8, kStarterGrowth)
            .bind(9, kStarterGrowth)
            .bind(10, kStarterGrowth)
            .run();
    }
}

// The result has nine cells whatever the role owns, with point p at index p - 1. Cells with no
// needle keep the default needle id.
std::vector<proto::p_jinzhen_grid> gridOf(const std::vector<Needle>& needles) {
    std::vector<proto::p_jinzhen_grid> grid(kGridCells);
    for (int pos = 1; pos <= kGridCells; ++pos) grid[static_cast<std::size_t>(pos - 1)].m_grid_pos = pos;
    for (const auto& n : needles) {
        // Skips loose needles, whose point 0 would otherwise index before the first cell.
        if (n.gridPos >= 1 && n.gridPos <= kGridCells) {
            grid[static_cast<std::size_t>(n.gridPos - 1)].m_jinzhen_id = n.info.m_jinzhen_id;
        }
    }
    return grid;
}

// The level needed for point p is at index p - 1, so point 3 reads levels[2]. A point past the end
// of the list needs level 0. The position must be at least 1, which load checks before calling.
bool pointOpen(Request& r, int pos) {
    const auto& levels = ItemTables::get().config.jinzhenLv;
    const int unlock = pos - 1 < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(pos - 1)] : 0;
    return roleLevel(r) >= unlock;
}

// Takes silver and items from the role, all or nothing; the money line and the bag changes are pushed.
std::string pay(Request& r, long long silver, const std::vector<data::XJinzhenNeedItem>& items) {
    // Starts as a refusal and is cleared only as the callback's last step, so a callback that
    // never runs is reported as a missing role and not as a successful payment.
    std::string refusal = kNoRole;
    BagChange change;
    std::int64_t left = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        if (store.silver < silver) {
            refusal = kNoSilver;
            return;
        }
        for (const auto& item : items) {
            // Takes from the loaded store as it goes. If the third item is missing, the first two
            // are already gone from that store, but returning before save keeps the role's items
            // and silver as they were.
            if (!store.take(item.type_id, item.amount, change.changed, change.deleted)) {
                refusal = kMissingItems;
                return;
            }
        }
        change.cellsOut = change.deleted;
        store.silver -= silver;
        left = store.silver;
        store.save(role);
        refusal.clear();
    });
    // The changes gathered in the callback are pushed only on success, since after a failed take
    // they may list cells that were never really changed.
    if (!refusal.empty()) return refusal;
    change.push(r.session);
    if (silver != 0) {
        commerce_money::pushMoney(r.session, commerce_money::kKindSilver, left);
    }
    return {};
}

// --- Requests ---------------------------------------------------------------------------------------------------

void attrInfo(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_jingmai_attr_info_toc>(r, kNoRole);
    // Only reads, so it is never committed.
    store::Transaction tx(r.db());
    const auto needles = needlesOf(tx, r.session.roleId);
    proto::m_jingmai_attr_info_toc reply;
    for (const auto& meridian : tables().meridians.GetJingMaiData2()) {
        int weakest = -1;
        // A meridian with no points must not count as complete: the loop below would find nothing
        // missing and leave weakest at -1.
        bool complete = !meridian.group.empty();
        for (const int pos : meridian.group) {
            const auto held =
                std::find_if(needles.begin(), needles.end(), [&](const auto& n) { return n.gridPos == pos; });
            if (held == needles.end()) {
                complete = false;
                break;
            }
            // The value -1 means no needle seen yet. Stars of 2, 1 and 2 end with 1, which gives a
            // rate of 500, or 5%.
            weakest = weakest < 0 ? held->info.m_star : std::min(weakest, held->info.m_star);
        }
        if (!complete) continue;
        // The meridian's star follows its weakest needle, within the stars its table has.
        const auto* record = tables().meridians.GetJingMaiData({meridian.type_id, std::max(1, weakest)});
        // With no record for that star, the meridian's own entry from the list supplies the
        // values.
        if (!record) record = &meridian;
        proto::p_jingmai_info info;
        info.m_jingmai_id = meridian.type_id;
        info.m_attack = record->attack;
        info.m_defense = record->defence;
        info.m_max_hp = record->hp;
        info.m_neigong_attack = record->attack_ex;
        info.m_neigong_defense = record->defence_ex;
        // The rate uses the real star while the record lookup uses at least 1, so a complete
        // meridian whose weakest needle has no star still gives its attributes, but a rate of 0.
        info.m_rate = kRatePerStar * std::max(0, weakest);
        reply.m_jingmais.push_back(info);
    }
    r.session.push(reply);
}

void load(Request& r) {
    const auto request = requestAs<proto::m_jingmai_jinzhen_load_tos>(r);
    using Toc = proto::m_jingmai_jinzhen_load_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    // Must come before pointOpen, which uses the position as an index.
    if (request.m_grid_pos < 1 || request.m_grid_pos > kGridCells) return refuse<Toc>(r, kBadPoint);
    if (!pointOpen(r, request.m_grid_pos)) return refuse<Toc>(r, kPointLocked);
    store::Transaction tx(r.db());
    const auto needle = ownNeedle(tx, r.session.roleId, request.m_jinzhen_id);
    if (!needle) return refuse<Toc>(r, kNotOwned);
    // The point's needle, and any other placed needle of the same kind, go back to the bag.
    for (const auto& other : needlesOf(tx, r.session.roleId)) {
        // The needle being placed is skipped, as its own point is overwritten below; that is how
        // an already placed needle moves to another point.
        if (other.gridPos == 0 || other.info.m_jinzhen_id == needle->info.m_jinzhen_id) continue;
        // Keeps two rules: one needle per point and one of each kind in the grid. With kind A in
        // point 2 and kind B in point 5, placing another A in point 5 sets both loose.
        if (other.gridPos == request.m_grid_pos || other.info.m_type_id == needle->info.m_type_id) {
            setGrid(tx, other.info.m_jinzhen_id, 0);
        }
    }
    setGrid(tx, needle->info.m_jinzhen_id, request.m_grid_pos);
    tx.commit();
    // The reply names just the new placement; needles set loose above are not mentioned in it.
    Toc reply;
    reply.m_grid.m_grid_pos = request.m_grid_pos;
    reply.m_grid.m_jinzhen_id = needle->info.m_jinzhen_id;
    r.session.push(reply);
}

void unload(Request& r) {
    const auto request = requestAs<proto::m_jingmai_jinzhen_unload_tos>(r);
    using Toc = proto::m_jingmai_jinzhen_unload_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    store::Transaction tx(r.db());
    const auto needle = ownNeedle(tx, r.session.roleId, request.m_jinzhen_id);
    if (!needle) return refuse<Toc>(r, kNotOwned);
    Toc reply;
    // A needle already loose (the client takes out a same-kind needle the insert has moved) answers with no point.
    if (needle->gridPos != 0) {
        // Reports the point read before it is cleared, so the client knows which cell to empty.
        reply.m_grid.m_grid_pos = needle->gridPos;
        setGrid(tx, needle->info.m_jinzhen_id, 0);
        tx.commit();
    }
    r.session.push(reply);
}

void levelUp(Request& r) {
    const auto request = requestAs<proto::m_jingmai_jinzhen_level_up_tos>(r);
    using Toc = proto::m_jingmai_jinzhen_level_up_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    store::Transaction tx(r.db());
    auto needle = ownNeedle(tx, r.session.roleId, request.m_jinzhen_id);
    if (!needle) return refuse<Toc>(r, kNotOwned);
    // The set drops repeats, so comparing sizes finds them: ids 7, 7, 9 give two against three.
    // Without this, one needle could count twice towards the gain. The target itself is ruled out
    // too, as the fed needles are deleted.
    const std::set<int> ids(request.m_cost_ids.begin(), request.m_cost_ids.end());
    if (ids.empty() || ids.size() != request.m_cost_ids.size() || ids.size() > kFeedCells ||
        ids.contains(needle->info.m_jinzhen_id)) {
        return refuse<Toc>(r, kBadFeed);
    }
    auto& n = needle->info;
    const int cap = capOf(n.m_type_id, n.m_quality_stage);
    if (n.m_level >= cap) return refuse<Toc>(r, kAtCap);
    const auto* record = tables().levels.GetJingMaiData({n.m_type_id, n.m_level});
    // Looks at the level the needle has now, not the ones it may reach, so one feeding can carry
    // it through several levels on a single check.
    if (record && roleLevel(r) < record->needrolelevel) return refuse<Toc>(r, kLowLevel);
    double gain = 0;
    for (const int id : ids) {
        const auto fed = ownNeedle(tx, r.session.roleId, id);
        // Every fed needle is checked before anything is paid, so one bad id refuses the whole
        // request at no cost.
        if (!fed || fed->gridPos != 0) return refuse<Toc>(r, kBadFeed);
        // The rate and base of the fed needle's kind come from its level 1 record, whatever level
        // it has reached.
        const auto* first = tables().levels.GetJingMaiData({fed->info.m_type_id, 1});
        const float rate = first ? first->rate : 0.0f;
        const float base = first ? static_cast<float>(first->base_exp) : 0.0f;
        // Rounded up for each needle: experience 100 at rate 0.5 with base 20 gives 70.
        gain += std::ceil(static_cast<float>(fed->info.m_exp) * rate + base);
    }
    // A quarter of the gain, rounded up: 70 costs 18 silver. The price follows the full gain,
    // including any part that the cap cuts off below.
    const long long silver = static_cast<long long>(std::ceil(static_cast<float>(gain) * 0.25f));
    // The last point at which the request can be refused, so a refused player has paid nothing.
    if (auto refusal = pay(r, silver, {}); !refusal.empty()) return refuse<Toc>(r, refusal);
    // Experience stops where the cap's level begins.
    const long long top = needExp(n.m_type_id, cap - 1);
    // With cap 10 and 1000 needed to leave level 9, experience 900 plus a gain of 300 stops at
    // 1000, and the loop then goes from 9 to 10 and ends. The inner max keeps experience already
    // above the limit from being lowered.
    n.m_exp = static_cast<int>(
        std::min<long long>(n.m_exp + static_cast<long long>(gain), std::max<long long>(top, n.m_exp)));
    while (n.m_level < cap && n.m_exp >= needExp(n.m_type_id, n.m_level)) ++n.m_level;
    // Has to follow the loop, because the values and the next threshold depend on the new level,
    // and the same record is sent to the client below.
    deriveValues(n);
    saveProgress(tx, n);
    proto::m_jingmai_jinzhen_update_toc update;
    for (const int id : ids) {
        tx.prepare("DELETE FROM needles WHERE id = ? AND role_id = ?").bind(1, id).bind(2, r.session.roleId).run();
        update.m_del_ids.push_back(id);
    }
    update.m_jinzhens.push_back(n);
    // The commit comes before both pushes, so the client isn't told of a change that was not
    // stored.
    tx.commit();
    // The screens read the changed needle when the reply comes: the update goes first.
    r.session.push(update);
    r.session.push(Toc{});
}

void qualityUp(Request& r) {
    const auto request = requestAs<proto::m_jingmai_jinzhen_quality_tos>(r);
    using Toc = proto::m_jingmai_jinzhen_quality_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    store::Transaction tx(r.db());
    auto needle = ownNeedle(tx, r.session.roleId, request.m_jinzhen_id);
    if (!needle) return refuse<Toc>(r, kNotOwned);
    auto& n = needle->info;
    // An exact match is enough, as levelUp never carries a needle past its cap.
    if (n.m_level != capOf(n.m_type_id, n.m_quality_stage)) return refuse<Toc>(r, kNotAtCap);
    const auto* step = tables().steps.getQualityupData(n.m_type_id, n.m_quality_stage);
    // This stage's row holds the price and the next one's the new cap, so both must exist. If the
    // table ends at stage 5, a needle at stage 4 can rise and one at stage 5 cannot.
    if (!step || !tables().steps.getQualityupData(n.m_type_id, n.m_quality_stage + 1)) return refuse<Toc>(r, kNoStep);
    if (auto refusal = pay(r, step->silver, step->needitem); !refusal.empty()) return refuse<Toc>(r, refusal);
    // Level and experience stay as they are. If the caps are 10 and then 20, a needle at level 10
    // remains there but is no longer capped, so levelUp accepts it again.
    ++n.m_quality_stage;
    saveProgress(tx, n);
    deriveValues(n);
    tx.commit();
    proto::m_jingmai_jinzhen_update_toc update;
    update.m_jinzhens.push_back(n);
    r.session.push(update);
    r.session.push(Toc{});
}

void install(HandlerSet& set) {
    set.on(proto::m_jingmai_attr_info_tos::kName, attrInfo);
    set.on(proto::m_jingmai_jinzhen_load_tos::kName, load);
    set.on(proto::m_jingmai_jinzhen_unload_tos::kName, unload);
    set.on(proto::m_jingmai_jinzhen_level_up_tos::kName, levelUp);
    set.on(proto::m_jingmai_jinzhen_quality_tos::kName, qualityUp);
}

const FeatureHandlers registered(install);

}  // namespace

// The session's role id must be set before this is called, as it isn't checked here and the
// starters are stored under it.
void fillNeedleLogin(Request& r, proto::m_login_role_toc& reply) {
    store::Transaction tx(r.db());
    // Granting comes before reading in the same transaction, so a first login already lists the
    // starters.
    grantStarters(tx, r.session.roleId);
    const auto needles = needlesOf(tx, r.session.roleId);
    tx.commit();
    // Sends all needles, loose ones included; which of them are placed is told by the grid list
    // alone.
    for (const auto& n : needles) reply.m_jinzhen_infos.push_back(n.info);
    reply.m_jinzhen_grids = gridOf(needles);
}

}  // namespace server
