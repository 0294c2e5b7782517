#include "assembly/items_port.h"

#include <limits>

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "data/game_config.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/items/bag_screen.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/chat_manager.h"
#include "game/navigation.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/tutorial/guide_panels.h"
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

void ItemsPort::promptWear(const proto::p_goods& goods, bool cancelDisabled) {
    auto* prompt = createScreen<XNewHandPutonLayer>();
    if (prompt == nullptr) return;
    prompt->_allowDuplicate = true;
    prompt->SetGoods(goods);
    if (cancelDisabled) prompt->setBtnCancleDisEnable();
    prompt->show();
}

void ItemsPort::showGetMaid(int quality, int picture) {
    if (auto* top = XTopLayer::instance) top->showGetMaid(quality, picture);
}

bool ItemsPort::bagScreenOpen() const {
    return LayerManager::Instance()->getDialogByTag(items::XBagLayer::kTag) != nullptr;
}

void ItemsPort::bagScreenUpdate(float seconds) {
    if (auto* bag = LayerManager::Instance()->getDialogByTag(items::XBagLayer::kTag)) bag->update(seconds);
}

void ItemsPort::showGoodsGain(const std::vector<proto::p_goods>& goods) {
    XGetGoodsEffectLayer::Instance()->showFix(goods);
}

void ItemsPort::effect(const data::GCUiEffect& effect, const std::string& picture) {
    if (auto* top = XTopLayer::instance) {
        top->Effect(effect.particle.empty() ? "" : "plist/particle/" + effect.particle + ".plist", effect.ani, picture,
                    effect.scale);
    }
}

void ItemsPort::refreshShortcutPotion() {
    auto* hud = XMainUI::instance;
    if (hud != nullptr && hud->_shortcutLayer != nullptr) {
        hud->_shortcutLayer->setupHpTypeID(SystemConfig::Instance()->autoUseHpTypeId);
    }
}

void ItemsPort::openLoudspeaker(int goodsId) {
    nav::openLoudspeaker(goodsId);
}

void ItemsPort::runLink(const std::string& link) {
    event::parse(link);
}

bool ItemsPort::hasDungeonPanel() const {
    return XFBData::Instance()->progress() != nullptr;
}

}  // namespace assembly
