/*
 * Serves the character screens by passing their requests on to the world, the HUD and the phone
 * side, and keeps no state of its own. What concerns the own character is looked up afresh on each
 * call, and without one the call does nothing or answers 0 or false. Map facts come straight from
 * XWorld. photoPicked runs the other way: it brings the path that follows a pickPhoto request back
 * into the character feature.
 */
#include "assembly/character_port.h"

#include "app/core/xjni.h"
#include "app/shell/game.h"
#include "features/character/role/change_head_open.h"
#include "foundation/text_conversion.h"
#include "hud/panels/help_open.h"
#include "hud/widgets/shortcut_cache.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "protocol/messages/login_system/p_shortcut.h"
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
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/core/world.h"
#include "world/units/avatar_part.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {
constexpr int kFacingViewer = 4;
}  // namespace

void CharacterPort::followLeader() {
    auto* own = ObjectManager::Instance()->getMyCharacter();
    if (own == nullptr) return;
    const int status = own->status();
    // A character that is dead, keeping a stall or held is left as it is, so its route and
    // auto-battle stay untouched too.
    if (status == kStatusDead || status == kStatusStalling || status == kStatusStallSitting || own->isHeld()) return;
    // The old route and auto-battle are switched off before following starts, so neither is left
    // on to compete with it for the character's movement.
    XWorld::Instance()->clearMoveWayPoints();
    own->setHook(false);
    own->setFollow(true);
}

// Gives null for a look of 0 or less, so the caller must check before adding the figure to a
// screen.
engine::Node* CharacterPort::standingFigure(int plist) {
    if (plist <= 0) return nullptr;
    auto* figure = XRoleAnimation::create();
    figure->createRoleAni(plist, kFacingViewer, A_STAND, "role", 0);
    return figure;
}

void CharacterPort::pickPhoto(int source) {
    XJni::uploadPhoto(source);
}

std::string CharacterPort::randomName(int sex) const {
    return GBK2UTF(XGame::randName(sex));
}

// The result is a copy: changing it leaves the cache alone, and placeShortcut is the way to store
// an entry. An empty list can also mean that the cache has no layout yet.
std::vector<proto::p_shortcut> CharacterPort::shortcuts() const {
    const auto* layout = XShortcutCache::Instance()->layout();
    return layout ? layout->m_shortcuts : std::vector<proto::p_shortcut>{};
}

void CharacterPort::placeShortcut(const proto::p_shortcut& entry) {
    XShortcutCache::Instance()->update(entry);
}

void CharacterPort::openHelp(int page) {
    openHelpPanel(page);
}

// The leading :: in the body is needed: without it the name finds this very method, which would
// call itself without end.
void CharacterPort::openServerLevelHelp() {
    ::openServerLevelHelp();
}

int CharacterPort::ownStatus() const {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    return own ? own->status() : 0;
}

int CharacterPort::mapId() const {
    return XWorld::Instance()->_mapId;
}

int CharacterPort::mapKind() const {
    return XWorld::Instance()->_mapType;
}

bool CharacterPort::onMeditationTile() const {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    return own && own->canRoleBoost();
}

std::pair<int, int> CharacterPort::meditationTile() const {
    const XPoint2D tile = XWorld::Instance()->getRoleBoostTile();
    return {tile.x, tile.y};
}

void CharacterPort::walkToMeditate(int map, int x, int y) {
    if (auto* own = ObjectManager::Instance()->getMyCharacter()) own->runToRoleBoost(map, x, y);
}

void photoPicked(const std::string& path) {
    character::changeHeadPhotoPicked(path);
}

}  // namespace assembly
