/*
 * Carries the dungeon screens' requests to the HUD, the tutorial layer, the own character, the
 * player's settings and the mail cache. The HUD layers are reached through instance pointers that
 * may be null, and then the request is dropped, not kept for later. stopHookAndRoute and autoPick
 * go through the game's world and shell ports, so those must be installed before they are called.
 */
#include "assembly/dungeon_port.h"

#include <algorithm>

#include "features/social/mail/mail_cache.h"
#include "game/handlers/game_ports.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/help_open.h"
#include "hud/tutorial/lock_layer.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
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
#include "world/links/command_link.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {
/// A teleport that the palace's NPC makes, not a walk.
constexpr int kTransferByNpc = 1;
// The kind of letter that fightMailCount looks for.
constexpr int kFightLetter = 3;
/// A letter whose goods wait to be taken.
constexpr int kLetterOpen = 1;
}  // namespace

// On false the layer has not been attached to anything, and the caller still has to deal with it.
bool DungeonPort::addToHud(engine::Node* layer) {
    if (XMainUI::instance == nullptr) return false;
    XMainUI::instance->addChild(layer);
    return true;
}

void DungeonPort::pressExit() {
    // Runs the exit button's own handler with no sender, so that handler must not rely on its
    // argument.
    if (XMainUI::instance != nullptr) XMainUI::instance->onButtonExit(nullptr);
}

void DungeonPort::stopHookAndRoute() {
    // Only switching off auto-battle needs the own character; the route is cleared even when there
    // is none.
    if (auto* own = game::world().ownCharacter()) own->setHook(false);
    game::world().clearMoveWayPoints();
}

void DungeonPort::transfer(int mapId, int x, int y) {
    if (auto* own = ObjectManager::Instance()->getMyCharacter()) own->transfer(mapId, x, y, kTransferByNpc);
}

void DungeonPort::runLink(const std::string& link) {
    event::parse(link);
}

void DungeonPort::showBattlePickTutorial(int id) {
    if (XLockLayer::instance != nullptr) XLockLayer::instance->showBattlePickTutorial(id);
}

void DungeonPort::showTutorial(int id) {
    if (XLockLayer::instance != nullptr) XLockLayer::instance->showTutorial(id);
}

void DungeonPort::openHelp(int id) {
    openHelpPanel(id);
}

void DungeonPort::silverDropEffect() {
    if (XTopLayer::instance != nullptr) XTopLayer::instance->silverDropEffect();
}

activities::XAutoPick DungeonPort::autoPick() const {
    // Only the length of each quality list matters here, not its contents: three entries give 3
    // and an empty list gives 0. The casts are required, since braces do not accept a narrowing
    // from size_t to int.
    const auto& settings = game::shell().settings();
    // The length of a quality list is the lowest quality picked up.
    return {.equip = settings.m_pick_equip,
            .equipQuality = static_cast<int>(settings.m_pick_equip_quality.size()),
            .goods = settings.m_pick_general,
            .goodsQuality = static_cast<int>(settings.m_pick_general_quality.size())};
}

int DungeonPort::fightMailCount() const {
    // Both conditions must hold. Letters with kind and state (3, 1), (3, 2) and (1, 1) give a
    // count of 1, because the second is in another state and the third is of another kind.
    const auto& letters = XMailCache::Instance()->_fight.letters;
    return static_cast<int>(std::count_if(letters.begin(), letters.end(), [](const auto& entry) {
        return entry.second.m_kind == kFightLetter && entry.second.m_state == kLetterOpen;
    }));
}

}  // namespace assembly
