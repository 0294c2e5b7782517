// The adventure dungeons (inner art, needles, treasure, equipment): their panels and entries per day, with extra
// entries by item as many times as the role's VIP row allows, and the same instanced fight as the story's.

#include <algorithm>

#include "data/adventure_tables.h"
#include "data/escort_vip_tables.h"
#include "features/activities/dungeons/adventure_rules.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_quit_tos.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_tos.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_tos.h"
#include "protocol/messages/growth/m_jin_zhen_fb_quit_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_quit_tos.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_tos.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_tos.h"
#include "protocol/messages/growth/m_xin_fa_fb_quit_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_quit_tos.h"
#include "protocol/messages/items/m_equip_fb_enter_toc.h"
#include "protocol/messages/items/m_equip_fb_enter_tos.h"
#include "protocol/messages/items/m_equip_fb_panel_toc.h"
#include "protocol/messages/items/m_equip_fb_panel_tos.h"
#include "protocol/messages/items/m_equip_fb_quit_toc.h"
#include "protocol/messages/items/m_equip_fb_quit_tos.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/dungeon_fight.h"
#include "server/handlers/dungeon_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/play_road.h"

namespace server::dungeons {

using namespace world_sim;

namespace {

// Serves four dungeon families through two templates, one answering panel requests and one
// admitting a role, each instantiated per family with that family's reply message. Admission runs
// in a fixed order: checks that cost nothing, then the day's counters, then stamina and perhaps an
// item, then the counter row, and last the fight itself. The counters live in the database keyed
// by role, dungeon and day, while running fights sit in a shared in-memory table behind its own
// mutex. Handlers are attached by message name in install.
constexpr const char* kNoEntries = "No entries are left today.";
constexpr const char* kTooLow = "Your level is too low for this dungeon.";
constexpr const char* kNoExtraEntries = "No extra entries are left today.";
constexpr const char* kNoExtraItem = "You have no item for an extra entry.";

// Toc is the family's reply type. The replies name their fields differently, so the body asks at
// compile time which ones exist; a new family must have either m_use_count or m_extra_num.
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
    // This works only because reply's type depends on the template parameter: a missing field
    // makes the condition false and drops the branch instead of failing the build.
    if constexpr (requires { reply.m_use_count; }) {
        reply.m_use_count = e.extra;
    } else {
        reply.m_extra_num = e.extra;
    }
    // Replies without this field simply skip it.
    if constexpr (requires { reply.m_is_open; }) reply.m_is_open = true;
    r.session.push(reply);
}

/// The extra entries a day that the role's VIP row allows in the dungeon; none without a row or for a dungeon the
/// VIP table doesn't list.
int extraEntryCap(const Role& role, const data::XJHQYData& dungeon) {
    const auto* vip = tables().vip.getQualityupData(commerce_money::vipLevel(role));
    if (vip == nullptr) return 0;
    // A negative cap becomes 0, and with 0 the very first extra entry is already refused, since 0
    // used >= 0 allowed.
    return std::max(0, activities::vipExtraCap(activities::adventureKind(dungeon.type), dungeon.id, *vip));
}

/// The inner-art panel asks for no dungeon: the role's first inner-art dungeon answers.
int innerArtDungeon() {
    // First means first in the table's own iteration order; 0 is returned when no row is of that
    // kind.
    for (const auto& [id, d] : tables().adventures.all()) {
        if (adventureKind(d.type) == Kind::InnerArt) return id;
    }
    return 0;
}

// Every refusal is sent as the same Toc the client awaits on success. The tests up to the map
// check spend nothing, so their order only decides which reason the player sees.
template <class Toc>
void adventureEnter(Request& r, int dungeonId) {
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* dungeon = adventure(dungeonId);
    if (dungeon == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    const auto role = r.world.role(r.session.roleId);
    // A role that can't be loaded gets the same answer as one below openlv, and a role without a
    // stored level counts as level 1.
    if (!role || role->number("level", 1) < dungeon->openlv) return refuse<Toc>(r, kTooLow);
    if (inFight(r)) return refuse<Toc>(r, kInside);
    if (stalling(r)) return refuse<Toc>(r, kStalling);
    if (!onMap(r)) return refuse<Toc>(r, kNotOnMap);
    {
        // The transaction spans reading and writing the counters; a refusal inside this block
        // returns before the commit, so no counter row is recorded for it.
        store::Transaction tx(r.db());
        // Taken once, so the row read and the row written belong to the same day even if midnight
        // passes in between.
        const int day = today(r.world);
        auto e = entriesOf(tx, r.session.roleId, dungeon->id, day);
        // The counter holds entries already used: with a count of 2, the entries made at 0 and 1
        // are free and the one made at 2 needs an item.
        const bool free = e.entries < dungeon->count;
        if (!free) {
            // Beyond the free entries one extra-entry item is spent, as many times a day as the VIP row allows.
            if (dungeon->item_ext < 1) return refuse<Toc>(r, kNoEntries);
            // With a cap of 3, extra values 0, 1 and 2 pass and 3 is refused.
            if (e.extra >= extraEntryCap(*role, *dungeon)) return refuse<Toc>(r, kNoExtraEntries);
            // Tested before stamina is taken, so a role that visibly lacks the item is turned away
            // without paying stamina.
            if (ItemStore::load(*role).held(dungeon->item_ext) < 1) return refuse<Toc>(r, kNoExtraItem);
        }
        if (!takeStamina(r, dungeon->tilicost)) return refuse<Toc>(r, kNoStamina);
        if (free) {
            ++e.entries;
        } else {
            BagChange change;
            bool paid = false;
            // The bag is loaded afresh from the role being updated, not from the earlier read, so
            // the result of take decides. The bag is saved only when the item was really removed.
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
        // The replace writes the whole row, so both counters are bound although just one of them
        // changed.
        tx.prepare(
              "INSERT OR REPLACE INTO adventure_entries(role_id, dungeon_id, day, entries, extra)"
              " VALUES(?, ?, ?, ?, ?)")
            .bind(1, r.session.roleId)
            .bind(2, dungeon->id)
            .bind(3, day)
            .bind(4, e.entries)
            .bind(5, e.extra)
            .run();
        // Committed before the fight is set up, so the entry stays counted however the fight ends.
        tx.commit();
    }
    auto& all = fights(r.world);
    // The goal is kept within 1 to 10: a configured 0 becomes 1 and 25 becomes 10.
    Fight fight{.kind = adventureKind(dungeon->type),
                .dungeon = dungeon->id,
                .goal = std::clamp(dungeon->condition_num, 1, 10)};
    {
        // The map's mutex is taken before the fights' mutex; code that needs both must keep this
        // order or risk a deadlock. The block ends before the replies are pushed, which releases
        // both.
        MapWorld& w = mapWorld(r.world);
        std::lock_guard mapLock(w.mutex);
        std::lock_guard lock(all.mutex);
        startFight(r, w, all, fight, true);
        // Copied back while the lock is held, because the reply below reads the end time after it
        // is released.
        fight = all.byRole[r.session.roleId];
    }
    Toc reply;
    reply.m_end_time = static_cast<int>(fight.ends);
    if constexpr (requires { reply.m_fb_id; }) {
        reply.m_fb_id = dungeon->id;
    } else {
        reply.m_dungeon_id = dungeon->id;
    }
    r.session.push(reply);
    pushBase(r);
}

// The inner-art panel alone ignores its request and looks its dungeon up; entering one still uses
// the id the client sends. Quitting passes no dungeon id, so those handlers are registered without
// a wrapper.
void install(HandlerSet& set) {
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
}

// Constructing this object during static initialization hands install over; nothing else here
// refers to it.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::dungeons
