/*
 * Owns the units on the current map, one container for each kind, and passes server messages,
 * frame updates, taps and skill checks on to them. On entering a map, methods such as
 * createMonsters() empty a container and refill it from the records in _mapEnter, or for NPCs from
 * the map file, through the single-unit methods that build, attach and store a unit. A repeated id
 * replaces a monster or a drop, but leaves an NPC, stall, cart or trap as it is. update() drives
 * the units once a frame and stacks the roles' name plates last.
 */
#include "world/units/object_manager.h"

#include <algorithm>
#include <cstdlib>

#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "data/monster_table.h"
#include "data/skill_tree_suit_tables.h"
#include "foundation/text_conversion.h"
#include "platform/engine/node.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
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
#include "world/map/map_file.h"
#include "world/units/plate_stack.h"
#include "world/units/unit_context.h"

namespace {

// A killed monster stays for about 1.5 seconds: kDyingSeconds from deadMonster() to setDeading(),
// then kFadingSeconds until it is removed.
constexpr double kDyingSeconds = 0.5;
constexpr double kFadingSeconds = 1.0;

template <class Map>
void updateAll(const Map& map, float dt) {
    // A copy of the references: an update may remove units (a follower's owner, a story sprite).
    std::vector<typename Map::mapped_type> units;
    units.reserve(map.size());
    for (const auto& [key, unit] : map) units.push_back(unit);
    for (const auto& unit : units) unit->update(dt);
}

template <class Map>
bool hasTile(const Map& map, int x, int y) {
    return std::any_of(map.begin(), map.end(), [&](const auto& entry) {
        return entry.second->tile() == XPoint2D{x, y};
    });
}

template <class Map>
XGSprite* selectIn(const Map& map, int x, int y) {
    for (const auto& [key, unit] : map) {
        if (unit->onSelect(x, y)) return unit.get();
    }
    return nullptr;
}

// The pointer is borrowed from the map's counted reference, so it must not be kept across a
// removal; an unknown id gives null.
template <class Map>
auto lookup(const Map& map, int id) -> decltype(map.begin()->second.get()) {
    auto it = map.find(id);
    return it != map.end() ? it->second.get() : nullptr;
}

}  // namespace

ObjectManager* ObjectManager::Instance() {
    static ObjectManager manager;
    return &manager;
}

ObjectManager::ObjectManager() = default;

ObjectManager::~ObjectManager() {
    // At exit the world that filled the context may be gone already; the units' last calls go to the default.
    setUnitContext(nullptr);
    destroy();
    _mapEnter.reset();
    _myCharacter.reset();
    _myPet.reset();
}

// ---- Monsters ----

void ObjectManager::createMonster(proto::p_map_monster* record, bool entered) {
    if (!placeableRecord(record)) return;
    // Reusing an id starts over: the old unit goes together with its death timers, which would
    // otherwise fade and remove the new monster soon after it appeared.
    removeMonster(record->m_monster_id);
    _dyingMonsters.erase(record->m_monster_id);
    _fadingMonsters.erase(record->m_monster_id);
    Owned<XMonster> monster(new XMonster);
    monster->reset(record);
    monster->attachToWorld();
    // Stored under the record's id, which the server's later messages name, even when the table lacks the type.
    _monsters[record->m_monster_id] = monster;

    const auto* data = data::XMonsterXml::Instance()->getData(record->m_type_id);
    if (data == nullptr) return;
    // Monsters from the map-enter list come with entered false, so they show the table's effect
    // only if its loop time is not 0; an effect with loop time 0 is left to monsters created with
    // entered true.
    if ((entered || data->effect_loop_time != 0) && !data->effect_plist.empty()) {
        monster->addEffect(data->effect_plist, 0, static_cast<float>(data->effect_scale), data->effect_offy,
                           data->effect_loop_time, data->effect_frame_time, false, data->effect_behind_sprite, 0);
    }
    if (!data->bubbles.empty()) {
        // lrand48() yields 0 to 2147483647, so the division scales it to an index below n: with n
        // = 4 and a draw of 1610612736 the index is 3. The long long arithmetic keeps the product
        // from overflowing where long has 32 bits.
        const auto n = static_cast<long long>(data->bubbles.size());
        const auto index = static_cast<std::size_t>(n * static_cast<long long>(lrand48()) / 2147483648LL);
        monster->bubble(data->bubbles[std::min(index, data->bubbles.size() - 1)], data->bubble_showtime,
                        data->bubble_delaytime);
    }
    const auto& tutorial = data::XGameConfigXml::Instance()->skillTutorial;
    if (record->m_type_id == tutorial.monsterid1 || record->m_type_id == tutorial.monsterid2) {
        unitContext().armSkillTutorial(record->m_type_id);
    }
}

void ObjectManager::createMonsters() {
    removeMonsters();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_monsters) createMonster(&record, false);
    // The list is emptied once used, so a second call clears the monsters without bringing back
    // those of an old message.
    _mapEnter->m_monsters.clear();
}

void ObjectManager::removeMonster(int id) {
    _monsters.erase(id);
}

void ObjectManager::quitMonster(int id) {
    if (_dyingMonsters.count(id) != 0) return;  // a dying monster is removed by its timers
    removeMonster(id);
}

void ObjectManager::removeMonsters() {
    _monsters.clear();
    _dyingMonsters.clear();
    _fadingMonsters.clear();
}

XMonster* ObjectManager::getMonster(int id) const {
    return lookup(_monsters, id);
}

void ObjectManager::deadMonster(int monsterId, int /*unused*/) {
    auto* monster = getMonster(monsterId);
    if (monster == nullptr) return;
    const auto* data = data::XMonsterXml::Instance()->getData(monster->monsterType());
    unitContext().countKill(data != nullptr && data->rarity == 3);
    // emplace() leaves a running timer alone, so a repeated death message does not prolong this
    // phase. The unit stays in _monsters, and goes on being updated, until it is removed.
    _dyingMonsters.emplace(monsterId, kDyingSeconds);
}

void ObjectManager::updateMonsters(float dt) {
    updateAll(_monsters, dt);
    // Both timers end strictly below zero, and a monster that moves to the fading map here loses
    // this same dt again in the loop below. With dt = 0.3 the first timer runs 0.5, 0.2, -0.1, so
    // fading starts in the second frame; 0.7 is left at the end of that frame, and the monster is
    // removed in the fifth.
    for (auto it = _dyingMonsters.begin(); it != _dyingMonsters.end();) {
        it->second -= dt;
        if (it->second < 0) {
            // The monster may have been removed in the meantime; then its timer simply ends and no
            // fading starts.
            if (auto* monster = getMonster(it->first)) {
                monster->setDeading();
                _fadingMonsters.emplace(it->first, kFadingSeconds);
            }
            it = _dyingMonsters.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _fadingMonsters.begin(); it != _fadingMonsters.end();) {
        it->second -= dt;
        if (it->second < 0) {
            removeMonster(it->first);
            it = _fadingMonsters.erase(it);
        } else {
            ++it;
        }
    }
}

void ObjectManager::updateMonsterMove(proto::m_monster_walk_toc* message) {
    if (message == nullptr) return;
    if (auto* monster = getMonster(message->m_monster.m_monster_id)) {
        // The server's position becomes the whole path, a single tile; unlike a cart's move, no
        // route is searched here.
        monster->setPath({{message->m_pos.m_tx, message->m_pos.m_ty}});
    }
}

// ---- NPCs and server NPCs ----

void ObjectManager::createNpc(int npcId, int tileX, int tileY) {
    if (_npcs.count(npcId) != 0) return;
    XNpcPtr npc(new XNpc);
    npc->reset(npcId, tileX, tileY);
    npc->attachToWorld();
    _npcs.emplace(npcId, npc);
}

void ObjectManager::createNpcs() {
    removeAllNpcs();
    if (auto* map = unitContext().currentMap()) {
        for (const auto& element : map->elements()) {
            if (element.kind == 4) createNpc(element.id, element.x, element.y);
        }
    }
    unitContext().updateMissionSigns();
}

void ObjectManager::removeNpc(int id) {
    _npcs.erase(id);
}

void ObjectManager::removeAllNpcs() {
    _npcs.clear();
}

// Hands out a counted reference, unlike getServerNpc() or getMonster(), so the caller's NPC stays
// alive after a removeNpc().
XNpcPtr ObjectManager::getNpc(int id) const {
    auto it = _npcs.find(id);
    return it != _npcs.end() ? it->second : XNpcPtr{};
}

void ObjectManager::createServerNpc(proto::p_map_server_npc* record) {
    if (!placeableRecord(record)) return;
    const int id = record->m_npc_id;
    if (_serverNpcs.count(id) != 0) return;
    Owned<ServerNPC> npc(new ServerNPC);
    npc->reset(record);
    // Its record gives it an id, a place and a speed; the look follows with the server's updates.
    npc->setId(id);
    npc->setTilePos(record->m_pos.m_tx, record->m_pos.m_ty);
    npc->setMapServerNPC(record);
    npc->attachToWorld();
    _serverNpcs.emplace(id, npc);
}

void ObjectManager::createServerNpcs() {
    removeAllServerNpcs();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_server_npcs) createServerNpc(&record);
    _mapEnter->m_server_npcs.clear();
}

void ObjectManager::removeServerNpc(int id) {
    _serverNpcs.erase(id);
}

void ObjectManager::removeAllServerNpcs() {
    _serverNpcs.clear();
}

ServerNPC* ObjectManager::getServerNpc(int id) const {
    return lookup(_serverNpcs, id);
}

// ---- Stalls, setting roles, carts, gather points, traps ----

void ObjectManager::createStall(proto::p_map_stall* record) {
    if (!placeableRecord(record) || _stalls.count(record->m_stall_id) != 0) return;
    Owned<Stall> stall(new Stall);
    stall->reset(record);
    stall->attachToWorld();
    _stalls.emplace(record->m_stall_id, stall);
}

void ObjectManager::createStalls() {
    removeAllStalls();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_stalls) createStall(&record);
}

void ObjectManager::removeStall(int id) {
    _stalls.erase(id);
}

void ObjectManager::removeAllStalls() {
    _stalls.clear();
}

Stall* ObjectManager::getStall(int id) const {
    return lookup(_stalls, id);
}

void ObjectManager::createSettingRole(proto::p_map_stall* record) {
    if (record == nullptr || _settingRoles.count(record->m_stall_id) != 0) return;
    Owned<SettingRole> role(new SettingRole);
    role->attachToWorld();
    _settingRoles.emplace(record->m_stall_id, role);
}

void ObjectManager::createSettingRoles() {
    removeAllSettingRoles();
}

void ObjectManager::removeSettingRole(int id) {
    _settingRoles.erase(id);
}

void ObjectManager::removeAllSettingRoles() {
    _settingRoles.clear();
}

SettingRole* ObjectManager::getSettingRole(int id) const {
    return lookup(_settingRoles, id);
}

void ObjectManager::createBiaoChe(proto::p_map_ybc* record) {
    if (!placeableRecord(record) || _biaoChes.count(record->m_ybc_id) != 0) return;
    Owned<BiaoChe> cart(new BiaoChe);
    cart->reset(record);
    cart->attachToWorld();
    _biaoChes.emplace(record->m_ybc_id, cart);
}

void ObjectManager::createBiaoChes() {
    removeBiaoChes();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_ybcs) createBiaoChe(&record);
    _mapEnter->m_ybcs.clear();
}

void ObjectManager::removeBiaoChe(int id) {
    _biaoChes.erase(id);
}

void ObjectManager::removeBiaoChes() {
    _biaoChes.clear();
}

BiaoChe* ObjectManager::getBiaoChe(int id) const {
    return lookup(_biaoChes, id);
}

void ObjectManager::updateBiaoCheMove(proto::m_ybc_walk_toc* message) {
    if (message == nullptr) return;
    if (auto* cart = getBiaoChe(message->m_ybc_id)) {
        // The route is searched anew from the cart's present tile to the server's, so a message
        // that arrives in mid-walk sets a route from where the cart is then.
        cart->setPath(unitContext().findPath(cart->tile(), {message->m_pos.m_tx, message->m_pos.m_ty}, true));
    }
}

void ObjectManager::createCollection(proto::p_map_collect* record) {
    if (!placeableRecord(record) || _collections.count(record->m_collect_id) != 0) return;
    Owned<XCollection> point(new XCollection);
    point->reset(record);
    point->attachToWorld();
    _collections.emplace(record->m_collect_id, point);
}

void ObjectManager::createCollections() {
    removeAllCollection();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_collects) createCollection(&record);
    _mapEnter->m_collects.clear();
}

void ObjectManager::removeCollection(int id) {
    auto it = _collections.find(id);
    if (it == _collections.end()) return;
    // The own character gathering here closes its bar with the point.
    if (_myCharacter && MyCharacter::target() == it->second.get()) _myCharacter->stopCollect();
    _collections.erase(it);
}

void ObjectManager::removeAllCollection() {
    // A target of type XCollection is enough, whichever point it is, since all of them go. This
    // has to run before the clear, while the target still exists to be cast; a null target simply
    // fails the cast.
    if (_myCharacter && dynamic_cast<XCollection*>(MyCharacter::target()) != nullptr) _myCharacter->stopCollect();
    _collections.clear();
}

XCollection* ObjectManager::getCollection(int id) const {
    return lookup(_collections, id);
}

void ObjectManager::createTrap(proto::p_map_trap* record) {
    if (!placeableRecord(record) || _traps.count(record->m_trap_id) != 0) return;
    Owned<Trap> trap(new Trap);
    trap->reset(record);
    trap->attachToWorld();
    _traps.emplace(record->m_trap_id, trap);
}

void ObjectManager::createTraps() {
    removeAllTraps();
    if (!_mapEnter) return;
    for (auto& record : _mapEnter->m_traps) createTrap(&record);
    _mapEnter->m_traps.clear();
}

void ObjectManager::removeTrap(int id) {
    _traps.erase(id);
}

void ObjectManager::removeAllTraps() {
    _traps.clear();
}

Trap* ObjectManager::getTrap(int id) const {
    return lookup(_traps, id);
}

// ---- Drops ----

bool ObjectManager::dropsAllowed() const {
    int m = 99999;
    if (const auto* map = data::XMapXml::Instance()->getMapData(unitContext().mapId()); map && map->monsterlevel > 0) {
        m = map->monsterlevel;
    }
    const int level = _myCharacter ? _myCharacter->level() : 0;
    // Drops stop once the role outgrows the map: level 60 against monster level 45 gives 15, which
    // passes a limit of 16 but not one of 15. A map without a monster level uses the large
    // default, which keeps the difference far below zero.
    return level - m < data::XGameConfigXml::Instance()->digong.droplevellimit;
}

void ObjectManager::createDropThing(proto::p_map_dropthing* record) {
    if (!placeableRecord(record) || !dropsAllowed()) return;
    const int own = _myCharacter ? _myCharacter->id() : 0;
    // A drop is listed as pickable if the own id is among its owners or if it has no owners at
    // all. One that belongs to others is still created below, but not listed.
    for (int owner : record->m_owner_ids) {
        if (owner == own) _pickableDropIds.push_back(record->m_drop_id);
    }
    if (record->m_owner_ids.empty()) _pickableDropIds.push_back(record->m_drop_id);
    Owned<DropThing> drop(new DropThing);
    drop->reset(record);
    drop->attachToWorld();
    // A second record with a known id takes the old drop's place in the list, and later entries
    // with that id are removed, so getDropThing() has one match.
    auto first = std::find_if(_drops.begin(), _drops.end(), [&](const auto& d) { return d->id() == drop->id(); });
    if (first == _drops.end()) {
        _drops.push_back(drop);
        return;
    }
    *first = drop;
    _drops.erase(std::remove_if(std::next(first), _drops.end(), [&](const auto& d) { return d->id() == drop->id(); }),
                 _drops.end());
}

void ObjectManager::createDropThings() {
    removeAllDropThings();
    if (!_mapEnter || !dropsAllowed()) return;
    auto& list = _mapEnter->m_dropthings;
    const auto count = static_cast<long>(list.size());
    if (count > 1) {
        for (long i = 0; i < count; ++i) std::swap(list[i], list[lrand48() % count]);
    }
    for (auto& record : list) createDropThing(&record);
    list.clear();
}

void ObjectManager::removeDropThing(int id) {
    // Both lists are searched to the end, because an id can stand more than once in
    // _pickableDropIds, for example after its record came twice.
    std::erase_if(_drops, [&](const auto& drop) { return drop->id() == id; });
    std::erase(_pickableDropIds, id);
}

void ObjectManager::removeAllDropThings() {
    _drops.clear();
    _pickableDropIds.clear();
}

DropThing* ObjectManager::getDropThing(int id) const {
    auto it = std::find_if(_drops.begin(), _drops.end(), [&](const auto& drop) { return drop->id() == id; });
    return it != _drops.end() ? it->get() : nullptr;
}

void ObjectManager::updateDropThings(float dt) {
    // The copy holds its own references, so an update that removes a drop neither breaks this loop
    // nor frees a drop that is still to be updated.
    const auto drops = _drops;
    bool pickable = false;
    for (const auto& drop : drops) {
        drop->update(dt);
        pickable = pickable || drop->pickable();
    }
    // Names are laid out after the updates, from this frame's positions. The button is told the
    // result every frame, also when nothing is pickable, so that it can go away again.
    stackDropNames();
    unitContext().showDropListButton(pickable);
}

void ObjectManager::stackDropNames() {
    // Drops that lie close together would write their names over each other: from the front row of the map back,
    // each name keeps its place or climbs a line at a time above the names already placed until it is clear.
    std::vector<DropThing*> order;
    for (const auto& drop : _drops) order.push_back(drop.get());
    // Larger y comes first, and equal rows run by rising x. The stable sort keeps drops at the
    // same point in list order, so their names do not swap places between frames.
    std::stable_sort(order.begin(), order.end(), [](const DropThing* a, const DropThing* b) {
        return a->mapPos().y != b->mapPos().y ? a->mapPos().y > b->mapPos().y : a->mapPos().x < b->mapPos().x;
    });
    std::vector<engine::Rect> placed;
    for (auto* drop : order) {
        // The box is asked for at lift 0, so lifts do not build up from frame to frame. A drop
        // with an empty box takes up no space and is skipped.
        const auto box = drop->nameBox(0);
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        float lift = 0;
        auto at = box;
        // The loop makes at most one try more than there are placed names. Three names of height
        // 20 on one spot get lifts 0, 20 and 40: the third overlaps the first, then the second,
        // and is clear on its third try.
        for (std::size_t guard = 0; guard <= placed.size(); ++guard) {
            // Names that only touch are clear of each other.
            const bool clear = std::none_of(placed.begin(), placed.end(), [&](const engine::Rect& r) {
                return r.getMaxX() > at.getMinX() && at.getMaxX() > r.getMinX() && r.getMaxY() > at.getMinY() &&
                       at.getMaxY() > r.getMinY();
            });
            if (clear) break;
            lift += box.size.height;
            at = drop->nameBox(lift);
        }
        drop->liftName(lift);
        placed.push_back(at);
    }
}

// ---- Lookups ----

XGSprite* ObjectManager::getXSprite(int id, XSceneUnit kind) const {
    // The own character and pet live in members of their own, so they are matched first and by id,
    // whatever the kind; only XSU_Pet rules the character out, as a pet could share its id.
    if (_myCharacter && id == _myCharacter->id() && kind != XSU_Pet) return _myCharacter.get();
    if (_myPet && id == _myPet->id()) return _myPet.get();
    switch (kind) {
        case XSU_Character:
        case XSU_Self:
            return lookup(_characters, id);
        case XSU_Monster:
            return getMonster(id);
        case XSU_Pet:
            return lookup(_pets, id);
        case XSU_Npc:
            return lookup(_npcs, id);
        case XSU_ServerNpc:
            return getServerNpc(id);
        default:
            return nullptr;
    }
}

XGSprite* ObjectManager::selectXSprite(int x, int y) const {
    // The order in the braces is the priority where units overlap, NPCs first. All seven searches
    // run before the loop starts, so onSelect() is also called on other kinds when an NPC is hit.
    for (XGSprite* found :
         {selectIn(_npcs, x, y), selectIn(_traps, x, y), selectIn(_monsters, x, y), selectIn(_characters, x, y),
          selectIn(_collections, x, y), selectIn(_stalls, x, y), selectIn(_serverNpcs, x, y)}) {
        if (found != nullptr) return found;
    }
    return nullptr;
}

bool ObjectManager::hasMonster(int x, int y) const {
    return hasTile(_monsters, x, y);
}

bool ObjectManager::hasCharacter(int x, int y) const {
    return hasTile(_characters, x, y);
}

bool ObjectManager::checkAttack(XGSprite* unit, const data::XSkillTreeData* skill) const {
    if (unit == nullptr || skill == nullptr) return false;
    if (skill->target_type == 2) return true;
    const int e = skill->effect_type;
    // Types 3 and 5 are for opponents, 2 and 4 for allies. Type 1 passes only on the own
    // character, so on a monster it is refused.
    const bool hostile = e == 3 || e == 5;
    const bool friendly = e == 2 || e == 4;
    const int own = _myCharacter ? _myCharacter->id() : 0;
    switch (unit->kind()) {
        case XSU_Monster:
            return hostile;
        case XSU_Character:
        case XSU_Self:
            if (unit->id() == own) return e == 1 || friendly;
            return hostile;
        case XSU_ServerNpc: {
            auto* npc = static_cast<ServerNPC*>(unit);
            // Asked first because it is also true for a unit without a record; past this line the
            // record can be read.
            if (npc->isDialogNPC()) return friendly;
            const int country = npc->getMapServerNPC()->m_faction_id;
            const int mine = _myCharacter ? _myCharacter->country() : 0;
            // Country 0 is hostile even to a role whose country is also 0, while country 2 against
            // 2 makes the NPC an ally.
            return (country != mine || country == 0) ? hostile : friendly;
        }
        case XSU_Pet: {
            auto* pet = static_cast<Pet*>(unit);
            // A pet is judged by its owner's country, so one whose owner is not found cannot be a
            // target. Two countries of 0 count as equal here, unlike for a server NPC.
            auto owner = getCharacter(pet->ownerId());
            if (!owner) return false;
            return owner->country() != (_myCharacter ? _myCharacter->country() : 0) ? hostile : friendly;
        }
        default:
            return friendly;
    }
}

// ---- Path searches ----

std::optional<XMapSearchRules> ObjectManager::searchRules(int mapId) const {
    const auto* map = data::XMapXml::Instance()->getMapData(mapId);
    if (map == nullptr) return std::nullopt;
    return XMapSearchRules{map->monster_mask != 0, map->character_mask != 0};
}

void ObjectManager::appendMonsterTiles(std::vector<XPoint2D>& tiles) const {
    for (const auto& [id, monster] : _monsters) tiles.push_back(monster->tile());
}

void ObjectManager::appendCharacterTiles(std::vector<XPoint2D>& tiles) const {
    for (const auto& [id, character] : _characters) tiles.push_back(character->tile());
}

// ---- Frame and teardown ----

void ObjectManager::update(float dt) {
    // The local copy holds a second reference, so the object outlives its own update even if that
    // call empties the member. The pet is handled the same way.
    if (_myCharacter) {
        MyCharacterPtr own = _myCharacter;
        own->update(dt);
    }
    if (_myPet) {
        MyPetPtr pet = _myPet;
        pet->update(dt);
    }
    updateAll(_myLocalPets, dt);
    updateAll(_characters, dt);
    updateAll(_npcs, dt);
    updateMonsters(dt);
    updateAll(_biaoChes, dt);
    updateAll(_serverNpcs, dt);
    updateDropThings(dt);
    updateAll(_collections, dt);
    updateAll(_pets, dt);
    updateAll(_localPets, dt);
    updateAll(_stalls, dt);
    updateAll(_traps, dt);
    updateStorySprites(dt);
    stackRolePlates();
}

void ObjectManager::stackRolePlates() {
    // The own role first, then the others by id: a role that comes to a taken spot shows its name above.
    std::vector<XGSprite*> roles;
    std::vector<XPlateSpan> spans;
    const auto add = [&](XGSprite* role) {
        XPlateSpan span{.at = role->mapPos()};
        // A role that is detached, hidden or without plate edges takes no spot and pushes nobody
        // up. Its lift is reset, or it would come back with the one from an earlier frame.
        if (!role->attached() || !role->nameNode()->isVisible() || !role->plateEdges(span.bottom, span.top)) {
            role->liftPlate(0);
            return;
        }
        roles.push_back(role);
        spans.push_back(span);
    };
    if (_myCharacter) add(_myCharacter.get());
    for (const auto& [id, character] : _characters) add(character.get());
    const auto lifts = stackPlates(spans);
    // add() extends roles and spans together, so lifts[i] belongs to roles[i]; this relies on
    // stackPlates() returning one lift for each span, in the same order.
    for (std::size_t i = 0; i < roles.size(); ++i) roles[i]->liftPlate(lifts[i]);
}

void ObjectManager::destroy() {
    // The own character goes first, so removeAllCollection() below finds _myCharacter empty and
    // does not call stopCollect() during the teardown.
    _myCharacter.reset();
    _myPet.reset();
    _myLocalPets.clear();
    removeAllCharacters();
    removeMonsters();
    removeAllNpcs();
    removeAllPets();
    removeAllDropThings();
    removeAllServerNpcs();
    removeAllCollection();
    removeAllStalls();
    removeAllTraps();
}

void ObjectManager::leaveGame() {
    destroy();
    // destroy() does not touch the story sprites, carts, setting roles or the map-enter message,
    // so they are cleared here. With _mapEnter gone, the methods that read it create nothing until
    // a new message is stored.
    removeAllStorySprite();
    removeBiaoChes();
    removeAllSettingRoles();
    _mapEnter.reset();
}
