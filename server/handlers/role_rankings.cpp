// The rankings computed from the roles the server keeps (the families' and the charm ranking come from their own
// features), and the register of the weapons a role holds.
#include <string>

#include "protocol/messages/shared_records/p_type_info.h"
#include "protocol/messages/shop/m_weapon_bags_info_toc.h"
#include "protocol/messages/shop/m_weapon_bags_info_tos.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/family_store.h"
#include "server/handlers/friends_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/welfare_store.h"

namespace server::welfare {

namespace {

// Family rankings are answered whole by their own store, the charm ranking supplies its rows ready
// made, and the rest are queried here by the key that belongs to the id. An id without a key still
// gets a reply, with no rows.
void ranking(Request& r) {
    if (r.session.roleId == 0) return;
    const int id = requestAs<proto::m_ranking_get_rank_tos>(r).m_rank_id;
    if (family_store::isFamilyRanking(id)) return r.session.push(family_store::familyRanking(r, id));
    proto::m_ranking_get_rank_toc reply;
    reply.m_rank_id = id;
    if (id == kCharmRanking) {
        reply.m_rows = friends_store::charmRanking(r.db(), kRankingRows);
        return r.session.push(reply);
    }
    if (const char* key = rankingKey(id)) {
        // The left joins keep roles that lack a saved value: a missing category reads as 1, a
        // missing ranked value or experience as 0. Ties fall to the higher experience and then to
        // the lower id, so the order is fully determined.
        store::Transaction tx(r.db());
        // The SQL text is fixed; the ranked value's key is bound like every other value.
        auto select = tx.prepare(
            "SELECT r.id, r.name, COALESCE(c.value, 1), COALESCE(v.value, 0), COALESCE(x.value, 0) FROM roles r"
            " LEFT JOIN role_numbers c ON c.role_id = r.id AND c.key = 'category'"
            " LEFT JOIN role_numbers v ON v.role_id = r.id AND v.key = ?"
            " LEFT JOIN role_numbers x ON x.role_id = r.id AND x.key = 'exp'"
            " ORDER BY COALESCE(v.value, 0) DESC, COALESCE(x.value, 0) DESC, r.id LIMIT ?");
        select.bind(1, key).bind(2, kRankingRows);
        int place = 0;
        while (select.step()) {
            proto::p_rank_row row;
            // Places follow the sorted order, so equal values do not share one: two leading roles
            // at 40, with experience 900 and 700, get places 1 and 2.
            row.m_place = ++place;
            row.m_id = static_cast<int>(select.integer(0));
            // The columns go by position: name, category, ranked value. Experience only settles
            // the order and is not sent.
            row.m_columns = {select.text(1), std::to_string(select.integer(2)), std::to_string(select.integer(3))};
            reply.m_rows.push_back(row);
        }
        tx.commit();
    }
    r.session.push(reply);
}

// Works on the saved role without changing it. A session without a role, or a role that cannot be
// found, gets no reply at all.
void weaponRegister(Request& r) {
    if (r.session.roleId == 0) return;
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    proto::m_weapon_bags_info_toc reply;
    // The three values of a piece are passed on by position, so their order in heldEquipment is
    // part of what the client receives.
    for (const auto& piece : heldEquipment(ItemStore::load(*role))) {
        proto::p_type_info info;
        info.m_field1 = piece[0];
        info.m_field2 = piece[1];
        info.m_field3 = piece[2];
        reply.m_weapons.push_back(info);
    }
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_ranking_get_rank_tos::kName, ranking);
    set.on(proto::m_weapon_bags_info_tos::kName, weaponRegister);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::welfare
