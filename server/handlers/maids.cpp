// The maid requests: a role's maids and formation grids, interactions (one, all at once, and with another role's
// maid), the level-up, growth feed and wash with their prices, another role's maids on request and the maid of a
// chat link. The maids live in the feature's own tables; goods and silver are paid from the role's item store.

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "features/items/item_types.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_tos.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/maid_pet/p_nvpu_pos.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/maid_cards.h"
#include "server/handlers/maid_rules.h"
#include "server/store/schema.h"

namespace server {

namespace {

using maids::MaidTables;

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNotOwned = "You have no such maid.";
constexpr const char* kNoSilver = "Not enough silver.";
constexpr const char* kMissingGoods = "Some of those goods are missing.";
constexpr const char* kNotGrowth = "Only growth goods can be fed.";
constexpr const char* kBadSpend = "Those goods are not what her level asks for.";
constexpr const char* kNoMoreToday = "You have had all your visits to other maids today.";
constexpr const char* kTouchedToday = "You have visited her today already.";
constexpr const char* kOwnMaid = "She is your own maid.";
constexpr const char* kNoSuchRole = "No such player.";
constexpr const char* kNoneDue = "None of your maids is ready.";
constexpr const char* kOnekeyVip = "One-key interaction needs a higher VIP level.";
// Goes to the visiting player, not to the maid's owner; visit() both pays it and reports it in the
// reply.
constexpr int kVisitSilver = 500;
// An item with this effect is treated as a maid's card, and maidOfCard() then looks for the maid
// whose getid is the item's type.
constexpr int kMaidCardEffect = 11;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kZone = 8 * 3600;  // the game's days begin at midnight in China

// The growth, lines and pending columns hold the texts made by writeGrowth() and writeLines(). The
// unique uid lets chatMaid() find a maid without knowing her owner, and the day in the key of
// maid_visits allows one visit to the same maid per day.
const store::FeatureSchema schema(
    "maids",
    {
        // 1: the maids of each role, their formation places and the visits to other roles' maids
        "CREATE TABLE maids(role_id INTEGER NOT NULL, maid_id INTEGER NOT NULL, uid INTEGER NOT NULL UNIQUE,"
        " friendly INTEGER NOT NULL, level INTEGER NOT NULL, times INTEGER NOT NULL, next_time INTEGER NOT NULL,"
        " day INTEGER NOT NULL, growth TEXT NOT NULL, lines TEXT NOT NULL, pending TEXT NOT NULL,"
        " PRIMARY KEY(role_id, maid_id));"
        "CREATE TABLE maid_places(role_id INTEGER NOT NULL, grid_id INTEGER NOT NULL, pos INTEGER NOT NULL,"
        " maid_id INTEGER NOT NULL, PRIMARY KEY(role_id, grid_id, pos));"
        "CREATE TABLE maid_visits(role_id INTEGER NOT NULL, owner_id INTEGER NOT NULL, maid_id INTEGER NOT NULL,"
        " day INTEGER NOT NULL, PRIMARY KEY(role_id, owner_id, maid_id, day))",
    });

// Numbers the days so that the count steps at midnight in China: 57599 seconds gives day 0, and
// 57600, which is 16:00 UTC, gives 86400 / 86400 = day 1.
std::int64_t today(const Request& r) {
    return (r.world.now() + kZone) / kDay;
}

int drawBetween(int lo, int hi) {
    static std::mt19937 engine{std::random_device{}()};
    // The distribution requires its lower bound not to exceed the upper one, so an upper bound
    // below lo is raised to lo and the draw returns lo.
    return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(engine);
}

// --- Records to rows and back --------------------------------------------------------------------------------

std::string writeGrowth(const std::vector<proto::p_nvpu_exp>& exps) {
    // Type and growth are joined by a colon and each entry ends with a semicolon, as in
    // "1:400;2:0;". readGrowth() depends on this form.
    std::string out;
    for (const auto& exp : exps) out += std::to_string(exp.m_type) + ":" + std::to_string(exp.m_exp) + ";";
    return out;
}

std::vector<proto::p_nvpu_exp> readGrowth(const std::string& text) {
    std::vector<proto::p_nvpu_exp> exps;
    std::istringstream in(text);
    std::string part;
    // The closing semicolon yields no extra part, since getline stops at the end of the text.
    // Empty text gives an empty list.
    while (std::getline(in, part, ';')) {
        proto::p_nvpu_exp exp;
        // A part that does not give both numbers is skipped rather than stored half filled.
        if (std::sscanf(part.c_str(), "%d:%d", &exp.m_type, &exp.m_exp) == 2) exps.push_back(exp);
    }
    return exps;
}

std::string writeLines(const std::vector<proto::p_fu_hun_attr>& lines) {
    // Each line becomes slot, type, value and maximum, for example "2:5:1200:1500;". The same form
    // serves the current lines and the waiting wash result.
    std::string out;
    for (const auto& l : lines) {
        out += std::to_string(l.m_slot) + ":" + std::to_string(l.m_attr_type) + ":" + std::to_string(l.m_attr_value) +
               ":" + std::to_string(l.m_max_value) + ";";
    }
    return out;
}

std::vector<proto::p_fu_hun_attr> readLines(const std::string& text) {
    std::vector<proto::p_fu_hun_attr> lines;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ';')) {
        proto::p_fu_hun_attr l;
        // The order of the four fields must match writeLines(); a change to one needs the same
        // change in the other, and rows already stored keep the old form.
        if (std::sscanf(part.c_str(), "%d:%d:%d:%d", &l.m_slot, &l.m_attr_type, &l.m_attr_value, &l.m_max_value) == 4) {
            lines.push_back(l);
        }
    }
    return lines;
}

// maidOf() reads these columns by position, so a new column belongs at the end. The text closes
// with a space because callers append their WHERE clause directly.
constexpr const char* kMaidColumns =
    "SELECT maid_id, uid, friendly, level, times, next_time, day, growth, lines, pending, role_id FROM maids ";

// Expects a row on which step() has just succeeded. The day is passed in so that one request
// judges its maids by the same date.
proto::p_nvpu_info maidOf(const store::Statement& row, std::int64_t day) {
    proto::p_nvpu_info maid;
    maid.m_nvpu_id = static_cast<int>(row.integer(0));
    maid.m_id = static_cast<int>(row.integer(1));
    maid.m_friendly = static_cast<int>(row.integer(2));
    maid.m_level = static_cast<int>(row.integer(3));
    // A new day gives back the day's interactions.
    maid.m_shenjiao_times = row.integer(6) == day ? static_cast<int>(row.integer(4)) : 0;
    // The rest time is not tied to the day: a maid resting across midnight gets her count back but
    // still has to finish her rest.
    maid.m_next_shenjiao_time = static_cast<int>(row.integer(5));
    maid.m_exps = readGrowth(row.text(7));
    maid.m_xilian_attrs = readLines(row.text(8));
    maid.m_xilian_new_attrs = readLines(row.text(9));
    return maid;
}

std::vector<proto::p_nvpu_info> maidsOf(store::Transaction& tx, int roleId, std::int64_t day) {
    // The fixed order by maid id keeps the lists sent to the player the same from one request to
    // the next.
    auto rows = tx.prepare(std::string(kMaidColumns) + "WHERE role_id = ? ORDER BY maid_id");
    rows.bind(1, roleId);
    std::vector<proto::p_nvpu_info> maids;
    while (rows.step()) maids.push_back(maidOf(rows, day));
    return maids;
}

std::optional<proto::p_nvpu_info> maidOf(store::Transaction& tx, int roleId, int maidId, std::int64_t day) {
    auto rows = tx.prepare(std::string(kMaidColumns) + "WHERE role_id = ? AND maid_id = ?");
    rows.bind(1, roleId).bind(2, maidId);
    // No row means that the role does not have this maid; callers use the empty result as their
    // ownership check.
    if (!rows.step()) return std::nullopt;
    return maidOf(rows, day);
}

// Inserts a new maid or updates the one the role has; the uid is written only on insert. The day
// must be the one her record was loaded with, because the count belongs to it: a row with 3
// interactions on day 100, loaded on day 101, starts at 0 and is saved as 1 with day 101 after an
// interaction.
void saveMaid(store::Transaction& tx, int roleId, const proto::p_nvpu_info& maid, std::int64_t day) {
    auto write = tx.prepare(
        "INSERT INTO maids(role_id, maid_id, uid, friendly, level, times, next_time, day, growth, lines, pending)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(role_id, maid_id) DO UPDATE SET"
        " friendly = excluded.friendly, level = excluded.level, times = excluded.times,"
        " next_time = excluded.next_time, day = excluded.day, growth = excluded.growth, lines = excluded.lines,"
        " pending = excluded.pending");
    // The numbers follow the column list of the INSERT above; a column added there shifts the ones
    // after it.
    write.bind(1, roleId).bind(2, maid.m_nvpu_id).bind(3, maid.m_id).bind(4, maid.m_friendly).bind(5, maid.m_level);
    write.bind(6, maid.m_shenjiao_times).bind(7, maid.m_next_shenjiao_time).bind(8, day);
    write.bind(9, writeGrowth(maid.m_exps)).bind(10, writeLines(maid.m_xilian_attrs));
    write.bind(11, writeLines(maid.m_xilian_new_attrs)).run();
}

std::vector<proto::p_nvpu_grid> gridsOf(store::Transaction& tx, int roleId) {
    // The order by grid is what makes the grouping below work, since a new grid starts whenever
    // the id differs from the last one. Unsorted rows would split a grid into several entries.
    auto rows = tx.prepare("SELECT grid_id, pos, maid_id FROM maid_places WHERE role_id = ? ORDER BY grid_id, pos");
    rows.bind(1, roleId);
    std::vector<proto::p_nvpu_grid> grids;
    while (rows.step()) {
        const int grid = static_cast<int>(rows.integer(0));
        if (grids.empty() || grids.back().m_grid_id != grid) {
            grids.emplace_back();
            grids.back().m_grid_id = grid;
        }
        proto::p_nvpu_pos place;
        place.m_pos = static_cast<int>(rows.integer(1));
        place.m_nvpu_id = static_cast<int>(rows.integer(2));
        grids.back().m_pos_list.push_back(place);
    }
    return grids;
}

void saveGrids(store::Transaction& tx, int roleId, const std::vector<proto::p_nvpu_grid>& grids) {
    // The stored places are replaced as a whole, so places missing from the list disappear.
    // Callers commit only after this returns, which keeps the delete and the inserts together.
    tx.prepare("DELETE FROM maid_places WHERE role_id = ?").bind(1, roleId).run();
    for (const auto& grid : grids) {
        // A grid without places writes no row, so it is absent from the next gridsOf().
        for (const auto& place : grid.m_pos_list) {
            tx.prepare("INSERT INTO maid_places(role_id, grid_id, pos, maid_id) VALUES(?, ?, ?, ?)")
                .bind(1, roleId)
                .bind(2, grid.m_grid_id)
                .bind(3, place.m_pos)
                .bind(4, place.m_nvpu_id)
                .run();
        }
    }
}

int visitsToday(store::Transaction& tx, int roleId, std::int64_t day) {
    // Counts the visits this role has made, to whichever owners, on that day. Older rows stay in
    // the table and simply no longer match.
    auto count = tx.prepare("SELECT COUNT(*) FROM maid_visits WHERE role_id = ? AND day = ?");
    count.bind(1, roleId).bind(2, day);
    return static_cast<int>(count.oneInteger().value_or(0));
}

bool visited(store::Transaction& tx, int roleId, int ownerId, int maidId, std::int64_t day) {
    auto row =
        tx.prepare("SELECT COUNT(*) FROM maid_visits WHERE role_id = ? AND owner_id = ? AND maid_id = ? AND day = ?");
    row.bind(1, roleId).bind(2, ownerId).bind(3, maidId).bind(4, day);
    return row.oneInteger().value_or(0) > 0;
}

proto::m_nvpu_info_toc infoOf(Request& r, store::Transaction& tx) {
    proto::m_nvpu_info_toc info;
    // Taken once, so that the interaction counts and the visit count in one message refer to the
    // same day even around midnight.
    const auto day = today(r);
    info.m_nvpu_list = maidsOf(tx, r.session.roleId, day);
    info.m_grid_list = gridsOf(tx, r.session.roleId);
    info.m_friend_shenjiao_times = visitsToday(tx, r.session.roleId, day);
    return info;
}

int roleLevel(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    // A role record without a level counts as level 1, while a missing role gives 0 and so fails a
    // grid that asks for level 1 or more.
    return role ? static_cast<int>(role->number("level", 1)) : 0;
}

/// The VIP level that the role's recharged gold gives.
int roleVip(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    return role ? commerce_money::vipLevel(*role) : 0;
}

// --- Paying ------------------------------------------------------------------------------------------------------

struct Bill {
    long long silver = 0;
    std::vector<std::pair<int, int>> types;  // item type, count
    std::vector<std::pair<int, int>> goods;  // goods id, count (bag cells only)
    // Credited in the same update that takes the cost; with a cost of 0 the bill is a plain
    // payout, as in visit().
    long long gainSilver = 0;
};

// Takes the bill from the role's goods, all or nothing, and sends the bag and money updates; a refusal otherwise.
std::string pay(Request& r, const Bill& bill) {
    // Starts as a refusal and is cleared only after the save, so a callback that never runs, or
    // that returns early, still reports a failure.
    std::string refusal = kNoRole;
    BagChange change;
    std::int64_t silver = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        // The work is done on this store and reaches the role only through save(). An early return
        // therefore drops the amounts already taken from it, which makes the bill all or nothing.
        auto store = ItemStore::load(role);
        // Only the cost is compared; silver gained by the same bill does not help to pay it.
        if (store.silver < bill.silver) {
            refusal = kNoSilver;
            return;
        }
        for (const auto& [id, count] : bill.goods) {
            auto* g = store.find(id);
            // The goods must exist, lie in a bag cell and hold enough units; a stack found
            // elsewhere is refused just like a missing one.
            if (!g || !store.inCell(id) || g->m_amount < count) {
                refusal = kMissingGoods;
                return;
            }
            // Reduced first, so that the copy put into the change list carries the remaining
            // amount. A stack that reaches 0 is reported as deleted, frees its cell and leaves the
            // store; g must not be used after that.
            g->m_amount -= count;
            if (g->m_amount > 0) {
                change.changed.push_back(*g);
            } else {
                change.deleted.push_back(id);
                change.cellsOut.push_back(id);
                store.remove(id);
            }
        }
        for (const auto& [type, count] : bill.types) {
            // Goods asked for by type are picked by the store itself, which records the touched
            // stacks in the two lists given to it.
            if (!store.take(type, count, change.changed, change.deleted)) {
                refusal = kMissingGoods;
                return;
            }
        }
        // take() is not given cellsOut, so the stacks it used up are added here. Goods paid by id
        // are listed already, and the search keeps them from being entered twice.
        for (const int id : change.deleted) {
            if (std::find(change.cellsOut.begin(), change.cellsOut.end(), id) == change.cellsOut.end()) {
                change.cellsOut.push_back(id);
            }
        }
        store.silver += bill.gainSilver - bill.silver;
        // Copied out of the callback because the store is gone by the time the money message is
        // sent.
        silver = store.silver;
        store.save(role);
        refusal.clear();
    });
    // Nothing is sent for a refused bill, so the player's bag and money display stay as they are.
    if (!refusal.empty()) return refusal;
    change.push(r.session);
    // A bill of goods alone sends no money message.
    if (bill.silver != 0 || bill.gainSilver != 0) {
        commerce_money::pushMoney(r.session, commerce_money::kKindSilver, silver);
    }
    return {};
}

// Runs a rule on one of the role's own maids in a transaction; the rule returns a refusal or fills the reply.
template <class Toc>
void onOwnMaid(Request& r, int maidId,
               const std::function<std::string(store::Transaction&, proto::p_nvpu_info&, Toc&)>& rule) {
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    // Opened before the maid is read, so that her check, the rule and the save all belong to one
    // transaction.
    store::Transaction tx(r.db());
    const auto day = today(r);
    auto maid = maidOf(tx, r.session.roleId, maidId, day);
    if (!maid) return refuse<Toc>(r, kNotOwned);
    Toc reply;
    // A refusal returns before saveMaid(), so whatever the rule did to this copy of the maid is
    // dropped. It does not return goods or silver, however, so a rule must call pay() after its
    // last check that can refuse.
    if (auto refusal = rule(tx, *maid, reply); !refusal.empty()) return refuse<Toc>(r, refusal);
    saveMaid(tx, r.session.roleId, *maid, day);
    tx.commit();
    // Sent only after the commit. Bag and money updates from pay() have gone out by then, so the
    // player receives them before this reply.
    r.session.push(reply);
}

// --- The requests ------------------------------------------------------------------------------------------------

void info(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_nvpu_info_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    // Only reads, hence no commit.
    r.session.push(infoOf(r, tx));
}

void interactOne(Request& r) {
    const auto request = requestAs<proto::m_nvpu_shenjiao_tos>(r);
    onOwnMaid<proto::m_nvpu_shenjiao_toc>(r, request.m_nvpu_id, [&](auto&, auto& maid, auto& reply) {
        if (auto refusal = maids::interact(MaidTables::get(), maid, r.world.now()); !refusal.empty()) return refusal;
        // Copied after the rule has run, so the reply shows the new friendliness, count and rest
        // time.
        reply.m_nvpu = maid;
        return std::string{};
    });
}

void interactAll(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_nvpu_akey_shenjiao_toc>(r, kNoRole);
    // Checked before the database is opened, as it depends only on the role and the configuration.
    if (roleVip(r) < MaidTables::get().config.maidOnekeyVip)
        return refuse<proto::m_nvpu_akey_shenjiao_toc>(r, kOnekeyVip);
    store::Transaction tx(r.db());
    const auto day = today(r);
    proto::m_nvpu_akey_shenjiao_toc reply;
    for (auto& maid : maidsOf(tx, r.session.roleId, day)) {
        // A maid who is resting or has used up her day is passed over and does not stop the
        // others; she is neither saved nor listed in the reply.
        if (!maids::interact(MaidTables::get(), maid, r.world.now()).empty()) continue;
        saveMaid(tx, r.session.roleId, maid, day);
        reply.m_nvpu_list.push_back(maid);
    }
    // An empty list means that no maid was saved, so leaving without a commit loses nothing.
    if (reply.m_nvpu_list.empty()) return refuse<proto::m_nvpu_akey_shenjiao_toc>(r, kNoneDue);
    tx.commit();
    r.session.push(reply);
}

void load(Request& r) {
    const auto request = requestAs<proto::m_nvpu_load_tos>(r);
    if (r.session.roleId == 0) return refuse<proto::m_nvpu_load_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    // place() does not check who has the maid, so that has to happen here first.
    if (!maidOf(tx, r.session.roleId, request.m_nvpu_id, today(r))) {
        return refuse<proto::m_nvpu_load_toc>(r, kNotOwned);
    }
    auto grids = gridsOf(tx, r.session.roleId);
    // Works on the local copy of the grids; they are written back only when the rule accepts the
    // move.
    if (auto refusal = maids::place(MaidTables::get(), grids, request.m_grid_id, request.m_pos, request.m_nvpu_id,
                                    roleLevel(r), roleVip(r));
        !refusal.empty()) {
        return refuse<proto::m_nvpu_load_toc>(r, refusal);
    }
    saveGrids(tx, r.session.roleId, grids);
    tx.commit();
    proto::m_nvpu_load_toc reply;
    // The full set of grids goes back because the move may also have displaced another maid.
    reply.m_grid_list = grids;
    r.session.push(reply);
}

void unloadMaid(Request& r) {
    const auto request = requestAs<proto::m_nvpu_unload_tos>(r);
    if (r.session.roleId == 0) return refuse<proto::m_nvpu_unload_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    auto grids = gridsOf(tx, r.session.roleId);
    // The grids read above belong to this role alone, so a maid of somebody else is not found in
    // them. The same refusal answers for an own maid who stands on no grid.
    if (!maids::unload(grids, request.m_nvpu_id)) return refuse<proto::m_nvpu_unload_toc>(r, kNotOwned);
    saveGrids(tx, r.session.roleId, grids);
    tx.commit();
    r.session.push(proto::m_nvpu_unload_toc{});
}

void levelUp(Request& r) {
    const auto request = requestAs<proto::m_nvpu_jinhua_tos>(r);
    onOwnMaid<proto::m_nvpu_jinhua_toc>(r, request.m_nvpu_id, [&](auto&, auto& maid, auto& reply) {
        maids::LevelUpPrice price;
        if (auto refusal = maids::levelUpPrice(MaidTables::get(), maid, price); !refusal.empty()) return refusal;
        // The spend list names item types; repeated types are merged, and only the level's two may stand in it.
        std::map<int, long long> spend;
        // Negative amounts count as 0, so they cannot offset another entry of the same type.
        for (const auto& item : request.m_items) spend[item.m_goods_id] += std::max(item.m_amount, 0);
        Bill bill{.silver = price.silver};
        bool withSuccess = false;
        for (const auto& [type, count] : spend) {
            // Offering more than needed is accepted, but only the price is billed: with a price of
            // 3, two entries of 2 add up to 4 and 3 are taken.
            if (type == price.itemType && count >= price.itemCount) continue;
            // A success item of 0 means that the level has none, so type 0 must not pass as one.
            // Offering too few of it is refused rather than ignored.
            if (type == price.successItem && price.successItem != 0 && count >= price.successCount) {
                withSuccess = true;
                continue;
            }
            return std::string(kBadSpend);
        }
        // The loop also accepts a list holding just the success item, or an empty one, so the
        // required item is checked separately.
        if (!spend.contains(price.itemType)) return std::string(kBadSpend);
        bill.types.emplace_back(price.itemType, price.itemCount);
        if (withSuccess) bill.types.emplace_back(price.successItem, price.successCount);
        // Payment comes before the roll, so a failed attempt costs the same goods and silver as a
        // successful one.
        if (auto refusal = pay(r, bill); !refusal.empty()) return refusal;
        // A lost roll is not a refusal: the reply goes out with the flag false and the maid at her
        // old level.
        reply.m_is_jinhua = maids::levelUpSucceeds(price, withSuccess, drawBetween);
        if (reply.m_is_jinhua) maids::raiseLevel(MaidTables::get(), maid, drawBetween);
        reply.m_nvpu = maid;
        return std::string{};
    });
}

void growUp(Request& r) {
    const auto request = requestAs<proto::m_nvpu_chengzhang_tos>(r);
    onOwnMaid<proto::m_nvpu_chengzhang_toc>(r, request.m_nvpu_id, [&](auto&, auto& maid, auto& reply) {
        // Entries for the same goods id are added up before the stack is checked. Two entries of 2
        // from a stack of 3 make 4 and are refused, though each alone would fit.
        std::map<int, long long> units;
        long long total = 0;
        for (const auto& item : request.m_items) {
            const long long count = std::max(item.m_amount, 0);
            units[item.m_goods_id] += count;
            total += count;
        }
        // Tested before the list of qualities is built, which keeps that list at six entries
        // however large the requested amounts are.
        if (total > maids::kFeedCells) return std::string("Six cells hold six goods at most.");
        const auto role = r.world.role(r.session.roleId);
        if (!role) return std::string(kNoRole);
        // Loaded here only to check the goods and read their qualities; pay() loads the store
        // again and takes the units from that one.
        auto store = ItemStore::load(*role);
        std::vector<int> qualities;
        Bill bill;
        for (const auto& [id, count] : units) {
            const auto* g = store.find(id);
            if (!g || !store.inCell(id) || g->m_amount < count) return std::string(kMissingGoods);
            if (g->m_type != maids::kGrowthGoodsType) return std::string(kNotGrowth);
            // One entry per unit, as feed() and feedPrice() expect: three units of quality 2
            // become 2, 2, 2. An amount of 0 adds none, and if no units remain feed() refuses.
            qualities.insert(qualities.end(), static_cast<std::size_t>(count), g->m_quality);
            bill.goods.emplace_back(id, static_cast<int>(count));
        }
        // Feeding first is harmless to the stored maid, as only the copy changes until payment has
        // gone through.
        if (auto refusal = maids::feed(MaidTables::get(), maid, qualities); !refusal.empty()) return refusal;
        bill.silver = maids::feedPrice(qualities, MaidTables::get().config.maidGrowCostRate);
        if (auto refusal = pay(r, bill); !refusal.empty()) return refusal;
        reply.m_nvpu = maid;
        return std::string{};
    });
}

void washMaid(Request& r) {
    const auto request = requestAs<proto::m_nvpu_xilian_tos>(r);
    onOwnMaid<proto::m_nvpu_xilian_toc>(r, request.m_nvpu_id, [&](auto&, auto& maid, auto& reply) {
        // The wash runs before the payment because it validates the locks: afterwards each lock is
        // known to be a distinct line of hers, so the size of the list is the right number to
        // price.
        if (auto refusal = maids::wash(maid, request.m_lock_list, drawBetween); !refusal.empty()) return refusal;
        const auto price = maids::washPrice(MaidTables::get(), static_cast<int>(request.m_lock_list.size()));
        // If the silver is missing, the drawn result is discarded with the maid's copy and a
        // result stored earlier stays in place.
        if (auto refusal = pay(r, Bill{.silver = price}); !refusal.empty()) return refusal;
        reply.m_nvpu = maid;
        return std::string{};
    });
}

void keepWash(Request& r) {
    const auto request = requestAs<proto::m_nvpu_xilian_save_tos>(r);
    onOwnMaid<proto::m_nvpu_xilian_save_toc>(r, request.m_nvpu_id, [&](auto&, auto& maid, auto& reply) {
        // No payment here, since the silver was taken when the wash was drawn.
        if (auto refusal = maids::keepWash(maid); !refusal.empty()) return refusal;
        reply.m_nvpu = maid;
        return std::string{};
    });
}

void query(Request& r) {
    const auto request = requestAs<proto::m_nvpu_query_tos>(r);
    if (r.session.roleId == 0) return refuse<proto::m_nvpu_query_toc>(r, kNoRole);
    // Separates an unknown player from one who merely has no maids; the latter gets a normal reply
    // with an empty list.
    if (!r.world.role(request.m_role_id)) return refuse<proto::m_nvpu_query_toc>(r, kNoSuchRole);
    store::Transaction tx(r.db());
    const auto day = today(r);
    proto::m_nvpu_query_toc reply;
    reply.m_role_id = request.m_role_id;
    for (const auto& maid : maidsOf(tx, request.m_role_id, day)) {
        // The other player sees only kind, level and growth of each maid; her friendliness, lines
        // and waiting wash result are not copied.
        proto::p_friend_nvpu_info other;
        other.m_nvpu_id = maid.m_nvpu_id;
        other.m_level = maid.m_level;
        other.m_exps = maid.m_exps;
        // In this reply the field is not the maid's own daily count but a flag: 1 if the asking
        // player has visited her today, otherwise 0.
        other.m_shenjiao_times = visited(tx, r.session.roleId, request.m_role_id, maid.m_nvpu_id, day) ? 1 : 0;
        reply.m_nvpu_list.push_back(other);
    }
    reply.m_grid_list = gridsOf(tx, request.m_role_id);
    r.session.push(reply);
}

void visit(Request& r) {
    const auto request = requestAs<proto::m_nvpu_friend_shenjiao_tos>(r);
    using Toc = proto::m_nvpu_friend_shenjiao_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    if (request.m_role_id == r.session.roleId) return refuse<Toc>(r, kOwnMaid);
    store::Transaction tx(r.db());
    const auto day = today(r);
    if (!maidOf(tx, request.m_role_id, request.m_nvpu_id, day)) return refuse<Toc>(r, kNotOwned);
    // Comes before the daily limit, so a repeated visit gets its own message. It also keeps the
    // insert below from hitting the primary key of maid_visits.
    if (visited(tx, r.session.roleId, request.m_role_id, request.m_nvpu_id, day)) return refuse<Toc>(r, kTouchedToday);
    // Each visit leaves one row, so with a limit of 5 the fifth visit still sees 4 rows and
    // passes, while the sixth sees 5 and is refused.
    if (visitsToday(tx, r.session.roleId, day) >= MaidTables::get().config.maidMaxtimes) {
        return refuse<Toc>(r, kNoMoreToday);
    }
    tx.prepare("INSERT INTO maid_visits(role_id, owner_id, maid_id, day) VALUES(?, ?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, request.m_role_id)
        .bind(3, request.m_nvpu_id)
        .bind(4, day)
        .run();
    // The visit is inserted but not yet committed, so a refused payout leaves before the commit.
    // The owner's maid herself is not changed by a visit.
    if (auto refusal = pay(r, Bill{.gainSilver = kVisitSilver}); !refusal.empty()) return refuse<Toc>(r, refusal);
    tx.commit();
    Toc reply;
    reply.m_nvpu_id = request.m_nvpu_id;
    reply.m_silver = kVisitSilver;
    r.session.push(reply);
}

void chatMaid(Request& r) {
    const auto request = requestAs<proto::m_chat_get_nvpu_tos>(r);
    proto::m_chat_get_nvpu_toc reply;
    store::Transaction tx(r.db());
    // The link carries just the maid's unique number, so the search is not limited to the asking
    // player's own maids.
    auto rows = tx.prepare(std::string(kMaidColumns) + "WHERE uid = ?");
    rows.bind(1, request.m_link_id);
    if (!rows.step()) {
        // A missing maid is reported inside the normal reply, through its success flag and reason.
        reply.m_succ = false;
        reply.m_reason = "That maid is no longer there.";
    } else {
        reply.m_nvpu = maidOf(rows, today(r));
    }
    r.session.push(reply);
}

/// The maids a player links into a chat line: its own, each once; the link carries the maid's unique number.
void showMaids(Request& r) {
    const auto request = requestAs<proto::m_nvpu_show_tos>(r);
    proto::m_nvpu_show_toc reply;
    // A maid's unique number is her owner's role id and her kind.
    std::vector<int> kinds;
    // Splits the number into owner and kind: 5042007 is role 5042 with kind 7. This works only
    // while kinds stay below 1000. A number of another role becomes kind 0, which the lookup below
    // finds only if this role has a maid with that id.
    for (const int uid : request.m_nvpu_ids) kinds.push_back(uid / 1000 == r.session.roleId ? uid % 1000 : 0);
    // unique() removes only neighbouring duplicates, so the kinds have to be sorted first.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    store::Transaction tx(r.db());
    for (const int kind : kinds) {
        const auto maid = maidOf(tx, r.session.roleId, kind, today(r));
        // One maid who is not found turns down the whole request; the maids gathered so far are
        // not sent.
        if (!maid) {
            proto::m_nvpu_show_toc refused;
            refused.m_succ = false;
            refused.m_reason = "That maid is not yours.";
            return r.session.push(refused);
        }
        reply.m_nvpu_list.push_back(*maid);
    }
    tx.commit();
    r.session.push(reply);
}

// Gives null for an unknown item, an item with another effect, and a card that no maid names. The
// pointer leads into the shared tables, so it must not be kept across MaidTables::reload().
const data::XMaidData* maidOfCard(int typeId) {
    const auto* item = ItemTables::get().items.getData(typeId);
    if (!item || item->effect != kMaidCardEffect) return nullptr;
    for (const auto& maid : MaidTables::get().maids.getAllList()) {
        if (maid.getid == typeId) return MaidTables::get().maids.getData(maid.id);
    }
    return nullptr;
}

// Ties each request to its function by message name; a new request has to be added here to be
// answered.
void install(HandlerSet& set) {
    set.on(proto::m_nvpu_info_tos::kName, info);
    set.on(proto::m_nvpu_shenjiao_tos::kName, interactOne);
    set.on(proto::m_nvpu_akey_shenjiao_tos::kName, interactAll);
    set.on(proto::m_nvpu_load_tos::kName, load);
    set.on(proto::m_nvpu_unload_tos::kName, unloadMaid);
    set.on(proto::m_nvpu_jinhua_tos::kName, levelUp);
    set.on(proto::m_nvpu_chengzhang_tos::kName, growUp);
    set.on(proto::m_nvpu_xilian_tos::kName, washMaid);
    set.on(proto::m_nvpu_xilian_save_tos::kName, keepWash);
    set.on(proto::m_nvpu_query_tos::kName, query);
    set.on(proto::m_nvpu_friend_shenjiao_tos::kName, visit);
    set.on(proto::m_chat_get_nvpu_tos::kName, chatMaid);
    set.on(proto::m_nvpu_show_tos::kName, showMaids);
}

// Exists for its constructor, which hands install() over while the program's static objects are
// being set up.
const FeatureHandlers registered(install);

}  // namespace

bool ownsMaidOfCard(Request& r, int typeId) {
    const auto* maid = maidOfCard(typeId);
    // False also covers a session without a role, so a caller cannot tell that case from an item
    // that is no maid card.
    if (!maid || r.session.roleId == 0) return false;
    store::Transaction tx(r.db());
    return maidOf(tx, r.session.roleId, maid->id, today(r)).has_value();
}

void gainMaidOfCard(Request& r, int typeId) {
    const auto* maid = maidOfCard(typeId);
    if (!maid || r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    const auto day = today(r);
    // Needed although ownsMaidOfCard() exists, because saveMaid() overwrites an existing row:
    // without this check a second card would put a trained maid back to the first level.
    if (maidOf(tx, r.session.roleId, maid->id, day)) return;
    // A maid's number is unique across the world: her owner and her kind.
    const int uid = r.session.roleId * 1000 + maid->id;
    saveMaid(tx, r.session.roleId, maids::newMaid(MaidTables::get(), maid->id, uid, drawBetween), day);
    // Read inside the same transaction after the save, so the list already holds the new maid; it
    // is sent only once the commit has gone through.
    const auto info = infoOf(r, tx);
    tx.commit();
    r.session.push(info);
}

}  // namespace server
