/*
 * Turns server role and pet records into characters, pets and cabinet followers, and takes them
 * away again. A map entry clears a kind, feeds the stored message's list through the same creation
 * that a single record uses, then empties the list. Creating a character ends in the cabinet
 * lookup, which may surround it with followers tied to it by role id alone, so removing the
 * character has to remove them as well. The own character and its followers are held apart from
 * the maps of the other players.
 */
#include "world/units/object_manager.h"

#include "data/country_tables.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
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
#include "protocol/messages/shared_records/p_role.h"
#include "world/units/unit_context.h"

// ---- Characters ----

void ObjectManager::createMyCharacter() {
    _myCharacter = new MyCharacter;
    _myCharacter->attachToWorld();
    // Without a stored map-entry message the character exists but stays unfilled.
    if (_mapEnter) _myCharacter->reset(&_mapEnter->m_role);
    applyCabinet(*_myCharacter, true);
}

void ObjectManager::createCharacter(proto::p_map_role* record) {
    if (!placeableRecord(record)) return;
    // A record for the own role refreshes the own character instead of adding a second figure
    // among the other players.
    if (_myCharacter && record->m_role_id == _myCharacter->id()) {
        _myCharacter->reset(record);
        applyCabinet(*_myCharacter, true);
        return;
    }
    if (_characters.count(record->m_role_id) != 0) return;  // the unit already held stays
    XCharacterPtr character(new XCharacter);
    character->reset(record);
    character->attachToWorld();
    // The key is the unit's own id, so `reset` has to run before this.
    _characters.emplace(character->id(), character);
    applyCabinet(*character, false);
}

// Searches the cabinets of all factions for the character and, on a match, sets its job and
// surrounds it with that job's followers. It reads the character's id, tile and direction, so the
// record must be applied first. Without faction info nothing changes.
void ObjectManager::applyCabinet(XCharacter& character, bool own) {
    const auto* factions = unitContext().factionInfo();
    if (factions == nullptr) return;
    for (const auto& faction : factions->m_factions) {
        for (const auto& cabinet : faction.m_cabinet) {
            if (cabinet.m_role_id != character.id()) continue;
            character.setCabinetJob(cabinet.m_job);
            character.updateParts();
            // Followers of a sitting role are laid out as if it faced down, whatever its
            // direction.
            const XDir dir = character.status() == kStatusSitting ? D_DOWN : character.direction();
            if (own) {
                createMyLocalPet(character.id(), character.tile(), dir, cabinet.m_job);
            } else {
                createLocalPet(character.id(), character.tile(), dir, cabinet.m_job);
            }
            // Leaves only this faction's cabinet; the remaining factions are still searched, and a
            // later match replaces both job and followers.
            break;
        }
    }
}

void ObjectManager::createCharacters() {
    removeAllCharacters();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_roles) createCharacter(&record);
    // The records are used up: a second call with the same message only clears the map.
    _mapEnter->m_roles.clear();
}

void ObjectManager::removeCharacter(int id) {
    auto it = _characters.find(id);
    if (it == _characters.end()) return;
    // Followers find their owner by id every frame; left behind, they would stand on the map
    // without one.
    removeLocalPet(id);
    _characters.erase(it);
}

void ObjectManager::removeAllCharacters() {
    // Covers the other players' followers only; those of the own character stay.
    removeAllLocalPets();
    _characters.clear();
}

void ObjectManager::redrawCharacterPlates() {
    for (auto& [id, character] : _characters) character->updateParts();
}

XCharacterPtr ObjectManager::getCharacter(int id) const {
    auto it = _characters.find(id);
    return it != _characters.end() ? it->second : XCharacterPtr{};
}

void ObjectManager::updateCharacterMove(proto::m_move_walk_path_toc* message) {
    if (message == nullptr) return;
    auto it = _characters.find(message->m_role_id);
    // Only characters in this map are moved; the own character is held elsewhere, so its id
    // normally ends here.
    if (it == _characters.end()) return;
    const auto& tiles = message->m_walk_path.m_path;
    // An empty path leaves the walk under way untouched.
    if (tiles.empty()) return;
    std::vector<XPoint2D> path;
    path.reserve(tiles.size());
    for (const auto& tile : tiles) path.push_back({tile.m_tx, tile.m_ty});
    it->second->setPath(path);
}

// ---- Pets and followers ----

void ObjectManager::createMyPet(proto::p_map_pet* record) {
    if (!placeableRecord(record)) return;
    // The assignment lets go of an earlier own pet. `MyPet::reset` is empty, so the id set below
    // is all that is taken from the record here.
    _myPet = new MyPet;
    _myPet->attachToWorld();
    _myPet->reset(record);
    // The own pet's id is known once it is made.
    if (record != nullptr) _myPet->setId(record->m_pet_id);
}

void ObjectManager::createPet(proto::p_map_pet* record) {
    if (!placeableRecord(record)) return;
    // The record names its owner; the own character's pet is the own pet.
    if (_myPet && _myCharacter && record->m_owner_id == _myCharacter->id()) {
        _myPet->reset(record);
        _myPet->attachToWorld();
        return;
    }
    // A pet already held is kept as it is; the new record does not refresh it.
    if (_pets.count(record->m_pet_id) != 0) return;
    PetPtr pet(new Pet);
    pet->reset(record);
    pet->attachToWorld();
    _pets.emplace(record->m_pet_id, pet);
}

void ObjectManager::createPets() {
    removeAllPets();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_pets) createPet(&record);
    _mapEnter->m_pets.clear();
}

void ObjectManager::removePet(int id) {
    _pets.erase(id);
}

void ObjectManager::removeAllPets() {
    _pets.clear();
}

PetPtr ObjectManager::getPet(int id) const {
    auto it = _pets.find(id);
    return it != _pets.end() ? it->second : PetPtr{};
}

// Gives the tile of one follower slot around an owner. Example: an owner on (10, 10) with
// direction 2 uses the `right` row, so slot 1 lies at (10, 6) and slot 4 at (12, 10).
XPoint2D ObjectManager::getLocalPetPos(XPoint2D tile, XDir dir, XLocalPetPos pos) {
    const int x = tile.x, y = tile.y;
    // An unknown direction or slot falls back to the owner's own tile, which also keeps the table
    // index within 0 to 3.
    if (dir < 0 || dir > 7 || pos < 1 || pos > 4) return tile;
    static const XPoint2D up[4] = {{0, 2}, {2, 0}, {0, 4}, {4, 0}};
    static const XPoint2D right[4] = {{0, -4}, {4, 0}, {0, -2}, {2, 0}};
    static const XPoint2D down[4] = {{-2, 0}, {0, -2}, {-4, 0}, {0, -4}};
    static const XPoint2D left[4] = {{-4, 0}, {0, 4}, {-2, 0}, {0, 2}};
    // Eight directions share four rows: 0 takes `up`, 1 to 3 `right`, 4 `down` and 5 to 7 `left`.
    const XPoint2D* row = dir == 0 ? up : dir <= 3 ? right : dir == 4 ? down : left;
    return {x + row[pos - 1].x, y + row[pos - 1].y};
}

void ObjectManager::createLocalPet(int ownerRoleId, XPoint2D tile, XDir dir, int job) {
    // The owner's earlier followers go first, so a repeated call does not double them, and a job
    // without entries leaves none.
    removeLocalPet(ownerRoleId);
    const auto* jobs = data::XCountryJobPetsXml::Instance()->getJobs(job);
    if (jobs == nullptr) return;
    for (const auto& entry : *jobs) {
        const XPoint2D at = getLocalPetPos(tile, dir, entry.location);
        XLocalPetPtr follower(new XLocalPet);
        follower->reset(at, ownerRoleId, dir, entry.location, entry.name, entry.plist);
        follower->attachToWorld();
        while (_localPets.count(_nextFollowerKey) != 0) ++_nextFollowerKey;
        // One owner has several followers, so its role id cannot be the key. A running number is
        // used, and removal goes by the owner id stored in each follower.
        _localPets.emplace(_nextFollowerKey++, follower);
    }
}

void ObjectManager::createLocalPet(int ownerRoleId, int job) {
    auto owner = getCharacter(ownerRoleId);
    if (!owner) return;
    createLocalPet(ownerRoleId, owner->tile(), owner->status() == kStatusSitting ? D_DOWN : owner->direction(), job);
}

void ObjectManager::createMyLocalPet(int ownerRoleId, XPoint2D tile, XDir dir, int job) {
    _myLocalPets.clear();
    const auto* jobs = data::XCountryJobPetsXml::Instance()->getJobs(job);
    if (jobs == nullptr) return;
    // Keys can restart at 1 because the map was just cleared and holds the followers of one owner.
    int key = 1;
    for (const auto& entry : *jobs) {
        const XPoint2D at = getLocalPetPos(tile, dir, entry.location);
        MyLocalPetPtr follower(new MyLocalPet);
        follower->reset(at, ownerRoleId, dir, entry.location, entry.name, entry.plist);
        follower->attachToWorld();
        _myLocalPets.emplace(key++, follower);
    }
}

void ObjectManager::createMyLocalPet(int ownerRoleId, int job) {
    if (!_myCharacter) return;
    createMyLocalPet(ownerRoleId, _myCharacter->tile(),
                     _myCharacter->status() == kStatusSitting ? D_DOWN : _myCharacter->direction(), job);
}

void ObjectManager::removeLocalPet(int ownerRoleId) {
    // Scans the whole map, since the keys say nothing about the owner.
    _localPets.eraseIf([&](const auto& entry) { return entry.second->ownerRoleId() == ownerRoleId; });
}

void ObjectManager::removeAllLocalPets() {
    _localPets.clear();
}
