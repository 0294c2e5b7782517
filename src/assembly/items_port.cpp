#include "assembly/items_port.h"

#include <limits>

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/items/bag_screen.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/chat_manager.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "ui/layer_manager.h"
#include "world/core/world.h"
#include "world/links/command_link.h"

namespace assembly {

int ItemsPort::mainMissionId() const {
    return XMissionCache::Instance()->mainMissionID();
}

bool ItemsPort::inDungeon() const {
    return XWorld::Instance()->_isInstance;
}

std::string ItemsPort::formatSilver(long long amount) const {
    if (amount > std::numeric_limits<int>::max()) amount = std::numeric_limits<int>::max();
    return XGame::formatSilver(static_cast<int>(amount));
}

void ItemsPort::systemChat(const items::ItemText& text) {
    XChatManager::Instance()->addSystemMessage(items::formatItemText(text));
}

bool ItemsPort::bagScreenOpen() const {
    return LayerManager::Instance()->getDialogByTag(items::XBagLayer::kTag) != nullptr;
}

void ItemsPort::showGoodsGain(const std::vector<proto::p_goods>& goods) {
    XGetGoodsEffectLayer::Instance()->showFix(goods);
}

void ItemsPort::refreshShortcutPotion() {
    auto* hud = XMainUI::instance;
    if (hud != nullptr && hud->_shortcutLayer != nullptr) {
        hud->_shortcutLayer->setupHpTypeID(SystemConfig::Instance()->autoUseHpTypeId);
    }
}

void ItemsPort::runLink(const std::string& link) {
    event::parse(link);
}

bool ItemsPort::hasDungeonPanel() const {
    return XFBData::Instance()->progress() != nullptr;
}

}  // namespace assembly
