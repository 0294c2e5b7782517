/*
 * Answers who is speaking, who is online and which group a role is in, and carries a message to a
 * role's client. The online list and the sending both read the map world's players under its
 * mutex, while names come from the roles table. Group questions go through two replaceable
 * finders.
 */
#include "server/handlers/chat_delivery.h"

#include <mutex>
#include <set>

#include "protocol/messages/chat_friend_mail/p_chat_role.h"
#include "server/core/world.h"
#include "server/handlers/family_store.h"
#include "server/handlers/world_state.h"

namespace server::chat_delivery {

namespace {

std::mutex g_findersMutex;
// Until a finder is set, families come from the family store, and the empty team finder puts each
// role in team 0.
GroupOf g_familyOf = [](World& world, int roleId) { return family_store::membershipOf(world, roleId).familyId; };
GroupOf g_teamOf;

int groupOf(const GroupOf& finder, World& world, int roleId) {
    GroupOf copy;
    {
        // Only the copy is made under the lock; the finder runs after it is released, so it may
        // itself use the functions here that take this mutex.
        std::lock_guard lock(g_findersMutex);
        copy = finder;
    }
    return copy ? copy(world, roleId) : 0;
}

}  // namespace

proto::p_chat_role speakerOf(World& world, int roleId) {
    proto::p_chat_role record;
    record.m_role_id = roleId;
    const auto role = world.role(roleId);
    // An unknown role yields a record with just its id set.
    if (!role) return record;
    record.m_role_name = role->name;
    record.m_category = static_cast<int>(role->number("category", 1));
    record.m_head = static_cast<int>(role->number("head", 0));
    // A stored head of 0 means none was chosen, so category 2 without a head gives head 2.
    if (record.m_head == 0) record.m_head = record.m_category;
    return record;
}

std::vector<int> onlineRoles(Request& r) {
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    std::vector<int> ids;
    for (const auto& [id, player] : w.players) {
        if (player.session != 0) ids.push_back(id);
    }
    return ids;
}

bool sendToRole(Request& r, int roleId, const nudol::Message& message) {
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    // Checked again here because a role listed by onlineRoles may have lost its link since that
    // lock was released.
    if (it == w.players.end() || it->second.session == 0) return false;
    world_sim::sendTo(r, it->second, message);
    return true;
}

int roleByName(Request& r, const std::string& name) {
    if (name.empty()) return 0;
    store::Transaction tx(r.db());
    const auto id = tx.prepare("SELECT id FROM roles WHERE name = ?").bind(1, name).oneInteger();
    tx.commit();
    return id ? static_cast<int>(*id) : 0;
}

void setFamilyOf(GroupOf finder) {
    std::lock_guard lock(g_findersMutex);
    g_familyOf = std::move(finder);
}

void setTeamOf(GroupOf finder) {
    std::lock_guard lock(g_findersMutex);
    g_teamOf = std::move(finder);
}

int familyOf(World& world, int roleId) {
    return groupOf(g_familyOf, world, roleId);
}

int teamOf(World& world, int roleId) {
    return groupOf(g_teamOf, world, roleId);
}

}  // namespace server::chat_delivery
