/*
 * Answers the questions that the handlers and the scene units ask beyond the world itself, and
 * passes their wishes on to the HUD, the caches and the sound manager. WorldPort adds scale, story
 * mode and notices to the object manager's world; UnitContextPort serves the units. The HUD and
 * its parts may be absent, so the calls on them test the pointers first and otherwise do nothing.
 * Both classes share XGame's scale fields: WorldPort writes the player's scale, while
 * UnitContextPort reports the base scale.
 */
#include "assembly/world_port.h"

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/npc_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/story_map.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/map_frame.h"
#include "hud/panels/npc_dialog.h"
#include "hud/widgets/shortcut_bar.h"
#include "platform/engine/director.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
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
#include "protocol/messages/shared_records/p_role.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/tips.h"
#include "ui/ui_environment.h"
#include "world/core/world.h"
#include "world/units/npc.h"

namespace assembly {

void WorldPort::applySceneScale(int percent) {
    // The percentage applies to the base scale and not to the last result, so repeated calls do
    // not add up. With a base of 1.5, 80 percent gives 1.2; if the lower limit is 1.3, the result
    // is 1.3. There is no upper limit here.
    XGame::_sceneUserSetScale =
        std::max(XGame::_sceneScale * static_cast<float>(percent) / 100.0f, XGame::_sceneScaleMinLimit);
    auto* world = XWorld::Instance();
    // Camera and scene must receive the same value, or the view and the drawn world would disagree
    // about size.
    world->camera().setUserScale(XGame::_sceneUserSetScale);
    world->setSceneScale(XGame::_sceneUserSetScale);
}

bool WorldPort::storyMode() const {
    return XGame::Instance()->_storyMode;
}

void WorldPort::showStrongholdNotice() {
    if (auto* tips = activities::XJHLLOpenTips::create()) tips->show();
}

int WorldPort::mapKind() const {
    return mapType();
}

void WorldPort::playEffect(const data::GCUiEffect& effect, const std::string& picture) {
    items::playItemEffect(effect, picture);
}

float UnitContextPort::uiScale() const {
    return XGame::_uiScale;
}

// This is the base scale, without the player's own zoom that applySceneScale stores in
// _sceneUserSetScale.
float UnitContextPort::sceneScale() const {
    return XGame::_sceneScale;
}

// Asked of the director on each call and not remembered, so a changed window size is picked up.
float UnitContextPort::screenWidth() const {
    return engine::Director::getInstance()->getWinSize().width;
}

float UnitContextPort::screenHeight() const {
    return engine::Director::getInstance()->getWinSize().height;
}

std::string UnitContextPort::ttfFont() const {
    return uiEnvironment().ttfFont;
}

bool UnitContextPort::hideOthers() const {
    return SystemConfig::Instance()->hideOthers;
}

// Hands out the country cache's own record, not a copy; the cache keeps ownership.
const proto::m_faction_info_toc* UnitContextPort::factionInfo() const {
    return XCountryCache::Instance()->record();
}

int UnitContextPort::familyMemberLevel() const {
    return XFamilyCache::Instance()->getMyMemberLevel();
}

bool UnitContextPort::showJoinFaction() const {
    return XMissionCache::Instance()->showJoinFaction();
}

bool UnitContextPort::isChapterOpen(int chapter) const {
    return XFBData::Instance()->isChapterOpen(chapter) != 0;
}

// The escort counts as open when the mission cache says so for the entry that the game
// configuration names, so the condition is changed in the configuration and not here.
bool UnitContextPort::escortOpen() const {
    return XMissionCache::Instance()->isOpen(data::XGameConfigXml::Instance()->openUI.yabiao);
}

int UnitContextPort::escortTargetNpc() const {
    // A running escort is handed in at the second escort NPC of the record for the own level.
    const auto* record = data::XYaBiaoXml::Instance()->getYaBiaoData(XRoleCache::Instance()->_role.m_attr.m_level);
    // Index 1 is the second NPC, so at least two entries are needed. A list of 11 and 12 gives 12;
    // a list with 11 alone, or no record for the level, gives 0, which callers must read as no
    // target.
    return record && record->biaoshi.size() > 1 ? record->biaoshi[1] : 0;
}

// Adds to one of the two counters of the current dungeon: a rare kill raises the boss count and
// leaves the monster count as it is.
void UnitContextPort::countKill(bool rare) {
    auto& dungeon = *XFBData::Instance();
    // The choice yields the counter itself and not its value, so the increment lands in the
    // dungeon data.
    ++(rare ? dungeon._bossKills : dungeon._monsterKills);
}

// The result tells the caller whether the HUD took the node. On false the node was not attached,
// and the caller still has to deal with it.
bool UnitContextPort::addToHud(engine::Node* node) {
    auto* hud = XMainUI::instance;
    if (hud == nullptr || node == nullptr) return false;
    hud->addChild(node);
    return true;
}

void UnitContextPort::showStallButton(bool shown) {
    // The button is tested apart from the HUD because the HUD can exist without it.
    if (auto* hud = XMainUI::instance; hud != nullptr && hud->_buttonStall != nullptr)
        hud->_buttonStall->setVisible(shown);
}

void UnitContextPort::showDropListButton(bool shown) {
    if (auto* hud = XMainUI::instance; hud != nullptr && hud->_buttonDropDown != nullptr) {
        hud->_buttonDropDown->setVisible(shown);
    }
}

void UnitContextPort::refreshRoleHead() {
    if (auto* hud = XMainUI::instance; hud != nullptr && hud->_roleHeadLayer != nullptr) hud->_roleHeadLayer->reset();
}

// Takes the same place twice, as a point on the map and as a tile, and the frame needs both.
// Without an open frame the update is dropped.
void UnitContextPort::updateMapFrame(const XPoint2D& mapPoint, const XPoint2D& tile) {
    if (auto* frame = XMapFrame::instance) {
        frame->setMainCharacter(mapPoint.x, mapPoint.y, tile.x, tile.y);
        // The path is drawn after the character has been moved, so that it is based on the new
        // place.
        frame->drawPath();
    }
}

// Lets a unit find out beforehand whether updateMapFrame would have any effect.
bool UnitContextPort::hasMapFrame() const {
    return XMapFrame::instance != nullptr;
}

// Passes the monster type to the shortcut layer; if that layer is not there yet, the request is
// not remembered.
void UnitContextPort::armSkillTutorial(int monsterType) {
    if (auto* hud = XMainUI::instance; hud != nullptr && hud->_shortcutLayer != nullptr) {
        hud->_shortcutLayer->armSkillTutorial(monsterType);
    }
}

void UnitContextPort::updateMissionSigns() {
    XMissionCache::Instance()->updateMission();
}

// Opens the dialog from three sources: the NPC's table entry, the missions the unit carries and
// the actions the caller offers.
void UnitContextPort::openNpcDialog(XNpc& npc, const std::vector<int>& offeredActions) {
    const auto* base = data::XNpcXml::Instance()->getNpcBase(npc.id());
    // This check comes before any change, so an NPC without a table entry leaves the open panels
    // and the current mission NPC as they were.
    if (base == nullptr) return;
    LayerManager::Instance()->closeAllPanel({XTipsLayer::kTag});
    // Set before the dialog opens, so that code run during the opening already finds this NPC and
    // not the previous one.
    XMissionCache::curMissionNpcID = npc.id();
    ::openNpcDialog(*base, npc.missions, offeredActions);
}

void UnitContextPort::playEffect(const std::string& file) {
    XSoundManager::playEffect(file);
}

void UnitContextPort::playNpcEffect(const std::string& effect) {
    XSoundManager::playNpcEffect(effect);
}

}  // namespace assembly
