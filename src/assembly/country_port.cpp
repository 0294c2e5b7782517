/*
 * Lets the country feature act on the characters of the map, and opens its links and help panel. A
 * role id is resolved on each call, and the own character is treated apart from the others,
 * because ObjectManager has separate calls for it and for its followers.
 */
#include "assembly/country_port.h"

#include "hud/panels/help_open.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/links/command_link.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {

// Tries the own character first, then the table, and gives null when the id is in neither. The
// pointer is borrowed: use it at once and do not store it.
XCharacter* characterOf(std::int32_t roleId) {
    auto* objects = ObjectManager::Instance();
    if (auto* own = objects->getMyCharacter(); own && own->id() == roleId) return own;
    return objects->getCharacter(roleId).get();
}

bool isOwn(std::int32_t roleId) {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    return own && own->id() == roleId;
}

}  // namespace

void CountryPort::runLink(const std::string& link) {
    event::parse(link);
}

void CountryPort::openHelp(int id) {
    openHelpPanel(id);
}

std::int32_t CountryPort::ownCharacterId() const {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    return own ? own->id() : 0;
}

// Copies the ids out, so the caller can change characters or followers while going through the
// list without disturbing the table.
std::vector<std::int32_t> CountryPort::otherCharacterIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& [id, character] : ObjectManager::Instance()->characters()) ids.push_back(id);
    return ids;
}

void CountryPort::setOfficerJob(std::int32_t roleId, int job) {
    if (auto* character = characterOf(roleId)) {
        // The job is set before the parts are updated, so the avatar is refreshed with the new job
        // in place. An id that is not on the map is ignored.
        character->setCabinetJob(job);
        character->updateParts();
    }
}

void CountryPort::createFollowers(std::int32_t roleId, int job) {
    auto* objects = ObjectManager::Instance();
    if (isOwn(roleId)) {
        objects->createMyLocalPet(roleId, job);
    } else {
        objects->createLocalPet(roleId, job);
    }
}

// Must tell own from other in the same way as createFollowers, so that the removal reaches the
// followers which that call made.
void CountryPort::removeFollowers(std::int32_t roleId) {
    auto* objects = ObjectManager::Instance();
    if (isOwn(roleId)) {
        // No job has followers: the own table is emptied.
        objects->createMyLocalPet(roleId, 0);
    } else {
        objects->removeLocalPet(roleId);
    }
}

}  // namespace assembly
