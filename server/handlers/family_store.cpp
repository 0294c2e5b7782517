// What the other features of the server ask of the families.

#include "server/handlers/family_store.h"

#include <string>
#include <utility>
#include <vector>

#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handlers/family_records.h"
#include "server/store/database.h"

namespace server::family_store {

using namespace family_records;

// Answers questions about family membership, contribution and standings from the family tables for
// code outside the family handlers. Membership is read straight from the database, so it needs
// only a World, while contribution goes through the loaded member record and is saved back. The
// ranking builds on both, since its member rows look up each role's family through membershipOf.
Membership membershipOf(World& world, int roleId) {
    store::Transaction tx(world.database());
    auto read = tx.prepare(
        "SELECT f.id, f.name FROM family_members m JOIN families f ON f.id = m.family_id WHERE m.role_id = ?");
    read.bind(1, roleId);
    Membership membership;
    if (read.step()) membership = {.familyId = static_cast<int>(read.integer(0)), .familyName = read.text(1)};
    tx.commit();
    return membership;
}

// A negative total is refused, as is a role without a member record.
bool holdsContribution(Request& r, int roleId, std::int64_t total) {
    const auto member = loadMember(r, roleId);
    return member && total >= 0 && member->devote >= total;
}

// The amount is subtracted without comparing it to the balance, so holdsContribution must have
// accepted the same total first.
void takeContribution(Request& r, int roleId, std::int64_t total) {
    auto member = loadMember(r, roleId);
    if (!member) return;
    member->devote -= total;
    saveMember(r, *member);
    // The record is built from the member already reduced, so the client sees the new balance.
    if (const auto family = loadFamily(r, member->familyId)) sendTo(r, roleId, infoFor(r, *family, *member));
}

bool isFamilyRanking(int rankingId) {
    return rankingId == kFamilyRanking || rankingId == kMemberRanking;
}

proto::m_ranking_get_rank_toc familyRanking(Request& r, int rankingId) {
    proto::m_ranking_get_rank_toc reply;
    reply.m_rank_id = rankingId;
    store::Transaction tx(r.db());
    // Any id other than kFamilyRanking selects the member query, so callers ask isFamilyRanking
    // first. The id in the ordering keeps ties stable.
    auto read =
        tx.prepare(rankingId == kFamilyRanking ? "SELECT id, funds FROM families ORDER BY funds DESC, id LIMIT ?"
                                               : "SELECT role_id, history_funds FROM family_members"
                                                 " ORDER BY history_funds DESC, role_id LIMIT ?");
    read.bind(1, kRankingRows);
    std::vector<std::pair<int, std::int64_t>> ranked;
    while (read.step()) ranked.emplace_back(static_cast<int>(read.integer(0)), read.integer(1));
    // The rows are copied out and the transaction ended here because membershipOf opens its own in
    // the loop below.
    tx.commit();
    // Ties do not share a place: families 3 and 8 with 500 funds each become first and second.
    int place = 0;
    for (const auto& [id, value] : ranked) {
        proto::p_rank_row row;
        row.m_place = ++place;
        row.m_id = id;
        if (rankingId == kFamilyRanking) {
            const auto family = loadFamily(r, id);
            row.m_columns = {family ? family->name : std::string(), family ? roleName(r, family->leaderId) : "",
                             std::to_string(value)};
        } else {
            row.m_columns = {roleName(r, id), membershipOf(r.world, id).familyName, std::to_string(value)};
        }
        reply.m_rows.push_back(row);
    }
    return reply;
}

}  // namespace server::family_store
