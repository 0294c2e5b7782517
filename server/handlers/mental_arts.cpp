// The mental-art requests: the role's trained arts, and a training step of an art's current level, paid with the
// level's item and silver. The arts live in the feature's own table, one row per role and art.

#include "server/handlers/mental_arts.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "data/xinfa_help_notice_tables.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_tos.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_tos.h"
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNoSuchLevel = "That is not the level this art trains now.";
constexpr const char* kLocked = "Your level is too low for this art.";
constexpr const char* kMastered = "This art is mastered.";
constexpr const char* kNoSilver = "Not enough silver.";
constexpr const char* kNoItems = "You lack the items this training needs.";
constexpr const char* kFailed = "The training did not take hold this time.";

// The key of role and type gives a role one row per art, so storing a new level replaces the old
// level's row instead of adding a second. The row_id column holds the id of a level row in the art
// table, and finished is 0 or 1.
const store::FeatureSchema schema(
    "mental_arts",
    {
        // 1: the art each role trains, at its current level row, with the trained values
        "CREATE TABLE mental_arts(role_id INTEGER NOT NULL, type INTEGER NOT NULL, row_id INTEGER NOT NULL,"
        " attack INTEGER NOT NULL, defence INTEGER NOT NULL, hp INTEGER NOT NULL, inner_attack INTEGER NOT NULL,"
        " inner_defence INTEGER NOT NULL, finished INTEGER NOT NULL, PRIMARY KEY(role_id, type))",
    });

// Guards g_draw and, because draw() holds it throughout, the random engine as well.
std::mutex g_drawMutex;
std::function<int()> g_draw;

// Runs a replacement draw with the lock held, so a replacement must not call setTrainingDraw
// itself: the mutex is not recursive. Without one, the engine is seeded on first use and gives 0
// to 9999, both ends included.
int draw() {
    std::lock_guard lock(g_drawMutex);
    if (g_draw) return g_draw();
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 9999)(engine);
}

// Loads the table on the first call, under the lock, and then keeps it unchanged, which is why
// callers can go on using its rows after the lock is released.
const data::XXinFaXml& table() {
    static std::mutex mutex;
    static std::unique_ptr<data::XXinFaXml> loaded;
    std::lock_guard lock(mutex);
    if (!loaded) {
        loaded = std::make_unique<data::XXinFaXml>();
        loaded->loadXml();
    }
    return *loaded;
}

// Returns a pointer into info, so that train() raises the value in place; the pointer lasts only
// as long as info does. A code without a field here gives null, and train() skips it.
int* valueOf(proto::p_xin_fa_info& info, int code) {
    switch (code) {
        case 1:
            return &info.m_max_hp;
        case 5:
            return &info.m_attack;
        case 7:
            return &info.m_defense;
        case 9:
            return &info.m_neigong_attack;
        case 11:
            return &info.m_neigong_defense;
        default:
            return nullptr;
    }
}

// Gives the ceiling and the gain of one success for the codes that valueOf() knows. A new code
// belongs in both switches: known to valueOf() alone, it would get a ceiling of 0 here and its
// value would stay at 0.
std::pair<int, int> maxAndStep(const data::XXinfaData& row, int code) {
    switch (code) {
        case 1:
            return {row.max_hp, row.add_hp};
        case 5:
            return {row.max_attack, row.add_attack};
        case 7:
            return {row.max_defence, row.add_defence};
        case 9:
            return {row.max_neigong, row.add_neigong};
        case 11:
            return {row.max_neifang, row.add_neifang};
        default:
            return {0, 0};
    }
}

std::vector<proto::p_xin_fa_info> artsOf(store::Transaction& tx, int roleId) {
    auto rows = tx.prepare(
        "SELECT row_id, attack, defence, hp, inner_attack, inner_defence, finished FROM mental_arts"
        " WHERE role_id = ? ORDER BY type");
    rows.bind(1, roleId);
    std::vector<proto::p_xin_fa_info> arts;
    while (rows.step()) {
        proto::p_xin_fa_info info;
        // Columns are read by position, so these numbers must follow the order of the SELECT list.
        info.m_xin_fa_id = static_cast<int>(rows.integer(0));
        info.m_attack = static_cast<int>(rows.integer(1));
        info.m_defense = static_cast<int>(rows.integer(2));
        info.m_max_hp = static_cast<int>(rows.integer(3));
        info.m_neigong_attack = static_cast<int>(rows.integer(4));
        info.m_neigong_defense = static_cast<int>(rows.integer(5));
        info.m_field7 = rows.integer(6) != 0;
        arts.push_back(info);
    }
    return arts;
}

// Takes the level's item and silver, all or nothing, and tells the client its bag and money.
std::string pay(Request& r, const data::XXinfaData& row) {
    // Stands until the callback below replaces it, so a role that the update doesn't reach is
    // refused instead of passing as paid.
    std::string refusal = kNoRole;
    BagChange change;
    std::int64_t left = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        if (store.silver < row.silver) {
            refusal = kNoSilver;
            return;
        }
        // A level with no item id, or with an amount of zero, costs silver alone. Both refusals
        // return before save().
        if (row.cl_id != 0 && row.cl_num > 0 && !store.take(row.cl_id, row.cl_num, change.changed, change.deleted)) {
            refusal = kNoItems;
            return;
        }
        change.cellsOut = change.deleted;
        store.silver -= row.silver;
        // The client is told the new balance, not the price, so it is kept for the message after
        // the update.
        left = store.silver;
        store.save(role);
        refusal.clear();
    });
    if (!refusal.empty()) return refusal;
    change.push(r.session);
    commerce_money::pushMoney(r.session, commerce_money::kKindSilver, left);
    return {};
}

void panel(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_xin_fa_xiu_lian_panel_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    proto::m_xin_fa_xiu_lian_panel_toc reply;
    reply.m_xin_fas = artsOf(tx, r.session.roleId);
    r.session.push(reply);
}

void train(Request& r) {
    const auto request = requestAs<proto::m_xin_fa_xiu_lian_xiu_lian_tos>(r);
    using Toc = proto::m_xin_fa_xiu_lian_xiu_lian_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* row = table().getData(request.m_xin_fa_id);
    if (!row) return refuse<Toc>(r, kNoSuchLevel);
    // The requested id names one level row, and its type leads to the art's level 1. That first
    // row's pre_roleLevel gates the art, whichever level was asked for.
    const auto* first = table().getData(data::XXinfaKey{row->type, 1});
    const auto role = r.world.role(r.session.roleId);
    if (!role || !first || role->number("level", 1) < first->pre_roleLevel) return refuse<Toc>(r, kLocked);
    store::Transaction tx(r.db());
    proto::p_xin_fa_info art;
    art.m_field7 = false;
    bool held = false;
    for (const auto& a : artsOf(tx, r.session.roleId)) {
        // A saved art has its level row's id but not its type, so the type is looked up. An id
        // that the table lacks counts as not held.
        const auto* at = table().getData(a.m_xin_fa_id);
        if (at && at->type == row->type) art = a, held = true;
    }
    // The level the art trains now: its held level, or the next one once that is finished; level 1 to begin.
    int expected = first->id;
    if (held) {
        // Can't be null: held was set only after this same lookup succeeded.
        const auto* at = table().getData(art.m_xin_fa_id);
        // An art held at level 3 and unfinished expects the row of level 3 again; once finished it
        // expects level 4, and if the table has no level 4 it is mastered.
        if (art.m_field7) {
            const auto* next = table().getData(data::XXinfaKey{row->type, at->level + 1});
            if (!next) return refuse<Toc>(r, kMastered);
            expected = next->id;
        } else {
            expected = art.m_xin_fa_id;
        }
    }
    if (row->id != expected) return refuse<Toc>(r, kNoSuchLevel);
    // Comes after the other checks, so a refused request costs nothing. From here on, a failed
    // draw still costs the payment.
    if (auto refusal = pay(r, *row); !refusal.empty()) return refuse<Toc>(r, refusal);
    // Holds for an art just begun and for one moving to its next level; both start from a fresh
    // record. Nothing is stored until a draw succeeds, so after a failure the old finished row
    // still leads to this same level.
    if (art.m_xin_fa_id != row->id) {
        art = proto::p_xin_fa_info{};
        art.m_xin_fa_id = row->id;
        art.m_field7 = false;
    }
    // With a rate of 80 the bound is 8000, so draws from 0 to 7999 succeed and 8000 to 9999 fail.
    // A rate of 100 succeeds on every draw from 0 to 9999.
    if (draw() < static_cast<int>(row->rate * 100)) {
        bool full = true;
        for (const int code : row->attr_list) {
            int* value = valueOf(art, code);
            if (!value) continue;
            const auto [max, step] = maxAndStep(*row, code);
            // A breakthrough fills its lines at once.
            *value = row->special ? max : std::min(max, *value + std::max(1, step));
            full = full && *value >= max;
        }
        art.m_field7 = full;
    } else {
        // The payment stands; the art stays as it was.
        tx.commit();
        return refuse<Toc>(r, kFailed);
    }
    tx.prepare(
          "INSERT OR REPLACE INTO mental_arts(role_id, type, row_id, attack, defence, hp, inner_attack,"
          " inner_defence, finished) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, row->type)
        .bind(3, art.m_xin_fa_id)
        .bind(4, art.m_attack)
        .bind(5, art.m_defense)
        .bind(6, art.m_max_hp)
        .bind(7, art.m_neigong_attack)
        .bind(8, art.m_neigong_defense)
        .bind(9, art.m_field7 ? 1 : 0)
        .run();
    tx.commit();
    Toc reply;
    reply.m_xin_fa = art;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_xin_fa_xiu_lian_panel_tos::kName, panel);
    set.on(proto::m_xin_fa_xiu_lian_xiu_lian_tos::kName, train);
}

const FeatureHandlers registered(install);

}  // namespace

// Takes the same lock as draw(), so a swap waits for a draw that is running.
void setTrainingDraw(std::function<int()> next) {
    std::lock_guard lock(g_drawMutex);
    g_draw = std::move(next);
}

}  // namespace server
