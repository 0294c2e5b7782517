/*
 * Answers the HUD panels' questions about the world by reading the live singletons at each call,
 * and passes the panels' orders on to the own character, the command links and the login layer.
 * Places leave as XHudTile whether they count tiles or pixels, so the method's name tells the
 * unit. While there is no map or no own character, the reads that need one fall back to a default
 * or an empty list, and the orders to the character do nothing. What is kept between calls
 * concerns the target's head picture alone.
 */
#include "assembly/hud_world_port.h"

#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "features/character/head_picture.h"
#include "game/handlers/game_ports.h"
#include "net/game_link.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/units/monster.h"
#include "world/units/my_character.h"
#include "world/units/npc.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {

XWorld& world() {
    return *XWorld::Instance();
}

MyCharacter* own() {
    return ObjectManager::Instance()->getMyCharacter();
}

XHudTile toHud(const XPoint2D& point) {
    return {point.x, point.y};
}

}  // namespace

int HudWorldPort::mapId() const {
    return world()._mapId;
}

int HudWorldPort::mapKind() const {
    return world()._mapType;
}

int HudWorldPort::mapWidth() const {
    return world().map() ? world().map()->width() : 0;
}

int HudWorldPort::mapHeight() const {
    return world().map() ? world().map()->height() : 0;
}

bool HudWorldPort::inDungeon() const {
    return world()._isInstance;
}

XHudTile HudWorldPort::tileToPixel(XHudTile tile) const {
    // Without a loaded map the base class converts instead. pixelToTile falls back on the same
    // condition, so both directions change over together.
    if (!world().map()) return XHudWorld::tileToPixel(tile);
    return toHud(world().tile2map(tile.x, tile.y));
}

XHudTile HudWorldPort::pixelToTile(XHudTile pixel) const {
    if (!world().map()) return XHudWorld::pixelToTile(pixel);
    return toHud(world().map2tile(pixel.x, pixel.y));
}

std::vector<XHudJump> HudWorldPort::jumpPoints() const {
    std::vector<XHudJump> points;
    if (const auto* map = world().map()) {
        for (const auto& jump : map->jumps()) points.push_back({jump.id, jump.targetMap, {jump.x, jump.y}});
    }
    return points;
}

std::vector<XHudNpc> HudWorldPort::staticNpcs() const {
    std::vector<XHudNpc> npcs;
    for (const auto& [id, npc] : ObjectManager::Instance()->npcs()) {
        // The object manager's table can hold an id with no unit behind it; such an entry is left
        // out of the list.
        if (npc) npcs.push_back({id, toHud(npc->mapPos())});
    }
    return npcs;
}

bool HudWorldPort::hasOwnCharacter() const {
    return own() != nullptr;
}

XHudTile HudWorldPort::ownTile() const {
    return own() ? toHud(own()->tile()) : XHudTile{};
}

XHudTile HudWorldPort::ownPixel() const {
    return own() ? toHud(own()->mapPos()) : XHudTile{};
}

std::vector<XHudTile> HudWorldPort::ownPath() const {
    std::vector<XHudTile> path;
    if (auto* character = own()) {
        for (const auto& tile : character->getRunPath()) path.push_back(toHud(tile));
    }
    return path;
}

bool HudWorldPort::actionLocked() const {
    // Either condition locks alone: a story that plays on a ready map still blocks the player's
    // actions.
    return XGame::Instance()->_storyMode || !world()._mapReady;
}

void HudWorldPort::setHook(bool on) {
    if (auto* character = own()) character->setHook(on);
}

void HudWorldPort::moveTo(XHudTile tile) {
    // The tile is taken to lie on the current map, whose id is read at the moment of the order.
    if (auto* character = own()) character->runToMapTile(world()._mapId, tile.x, tile.y);
}

void HudWorldPort::runToNpc(int npcId) {
    if (auto* character = own()) character->runToNpc(npcId, -1);
}

void HudWorldPort::attackWith(int skillId) {
    if (auto* character = own()) character->dpadAttack(skillId);
}

void HudWorldPort::goToStall(int stallMap) {
    auto* character = own();
    if (character == nullptr) return;
    // The caller names only the map; the stall's tile comes from the world.
    const XPoint2D tile = world().getStallTile();
    character->runToStall(stallMap, tile.x, tile.y);
}

std::string HudWorldPort::headOf(int roleId, int head, int career) const {
    return foundHead({.shipped = false, .head = head, .career = career}, roleId);
}

// Finds the picture's path for a key, or gives an empty string. The role id is not part of the
// key, as it serves only to ask for a missing photo: two roles with the same head and career share
// one answer.
std::string HudWorldPort::foundHead(HeadKey key, int roleId) const {
    if (key == _headKey) return _headPath;
    std::string path;
    if (key.shipped) {
        const auto shipped = XHeadPicture::shippedPicture(key.head);
        // The path stays empty when the shipped file does not exist. That empty answer is stored
        // below too, so a head without a picture costs one search and not one a frame.
        if (!engine::FileUtils::Instance()->fullPathForFilename(shipped).empty()) path = shipped;
    } else {
        XHeadChoice choice = XHeadPicture::choose(key.head, key.career);
        if (choice.request) {
            // Only the last head asked for is remembered. With head 7 missing, the first call
            // sends the request and the next calls for 7 send nothing; a call for missing head 9
            // sends its own, and 7 would then be asked for again.
            if (key.head != _askedHead) {
                _askedHead = key.head;
                XHeadPicture::send_role2_head_get(roleId, key.head);
            }
            // Leaves before the key is stored, so the next call runs choose again and can pick up
            // the photo once it has come.
            return {};
        }
        path = std::move(choice.path);
    }
    // Key and path must change together, since the check at the top returns the path on the
    // strength of the key alone.
    _headKey = key;
    _headPath = path;
    return path;
}

XHudTarget HudWorldPort::target() const {
    const auto* unit = MyCharacter::target();
    if (unit == nullptr) return {};
    XHudTarget target;
    target.kind = unit->kind();
    target.name = unit->name();
    target.level = unit->level();
    // Hit points are filled in only for units that are an XRole; for others the target keeps its
    // default figures.
    if (const auto* role = dynamic_cast<const XRole*>(unit)) {
        target.hp = role->hp();
        target.maxHp = role->maxHp();
    }
    // Roles show their own head, and the arena opponent (a monster) the opponent's: a photo is asked for once and
    // shown once it is cached. Other monsters, pets and NPCs show a shipped head, where the game has one. Without a
    // picture the plate keeps the head it showed.
    const auto* monster = dynamic_cast<const XMonster*>(unit);
    // roleId, headId and career are set in this branch alone, so they stay at their defaults for
    // an arena opponent, a monster or an NPC.
    if (target.kind == XSU_Character || target.kind == XSU_Self) {
        target.roleId = unit->id();
        target.headId = unit->head();
        target.career = unit->skin().m_category;
        target.head = headOf(unit->id(), unit->head(), unit->skin().m_category);
    } else if (monster != nullptr && monster->monsterType() == kMonsterDrawnAsRole) {
        // The opponent is drawn from a monster unit, so the role to ask the photo of comes from
        // the shell and not from the unit's own id.
        target.head = headOf(game::shell().arenaTarget(), unit->head(), 0);
    } else {
        // Career stays 0 in a shipped key, so units with the same head number match the same
        // stored answer.
        target.head = foundHead({.shipped = true, .head = unit->head()}, 0);
    }
    return target;
}

std::int64_t HudWorldPort::heartbeatDelay() const {
    return Client::Instance()->m_delay.load();
}

void HudWorldPort::runEvent(const std::string& link) {
    event::parse(link);
}

void HudWorldPort::logout() {
    XLogin::logout();
}

}  // namespace assembly
