#include "assembly/dungeon_port.h"

#include <algorithm>

#include "features/social/mail/mail_cache.h"
#include "game/handlers/game_ports.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/help_panel.h"
#include "hud/tutorial/lock_layer.h"
#include "protocol/messages/login_system.h"
#include "world/links/command_link.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {
/// A teleport that the palace's NPC makes, not a walk.
constexpr int kTransferByNpc = 1;
constexpr int kFightLetter = 3;
/// A letter whose goods wait to be taken.
constexpr int kLetterOpen = 1;
}  // namespace

bool DungeonPort::addToHud(engine::Node* layer) {
    if (XMainUI::instance == nullptr) return false;
    XMainUI::instance->addChild(layer);
    return true;
}

void DungeonPort::pressExit() {
    if (XMainUI::instance != nullptr) XMainUI::instance->onButtonExit(nullptr);
}

void DungeonPort::stopHookAndRoute() {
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
    if (auto* help = XHelp::create()) {
        help->setup(id);
        help->show();
    }
}

void DungeonPort::silverDropEffect() {
    if (XTopLayer::instance != nullptr) XTopLayer::instance->silverDropEffect();
}

activities::XAutoPick DungeonPort::autoPick() const {
    const auto& settings = game::shell().settings();
    // The length of a quality list is the lowest quality picked up.
    return {.equip = settings.m_pick_equip,
            .equipQuality = static_cast<int>(settings.m_pick_equip_quality.size()),
            .goods = settings.m_pick_general,
            .goodsQuality = static_cast<int>(settings.m_pick_general_quality.size())};
}

int DungeonPort::fightMailCount() const {
    const auto& letters = XMailCache::Instance()->_fight.letters;
    return static_cast<int>(std::count_if(letters.begin(), letters.end(), [](const auto& entry) {
        return entry.second.m_kind == kFightLetter && entry.second.m_state == kLetterOpen;
    }));
}

}  // namespace assembly
