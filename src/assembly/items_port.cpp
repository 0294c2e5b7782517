/*
 * Gives the item rules one door to the game's caches, screens and HUD: each method looks up the
 * singleton or open dialog it needs at the moment of the call and passes the request on. The port
 * keeps no state of its own, so a screen may open or close between two calls. Requests to the top
 * layer, the shortcut bar or an open dialog are dropped when that target is not there, and callers
 * are not told.
 */
#include "assembly/items_port.h"

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "data/game_config.h"
#include "data/maid_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/growth/needle_details.h"
#include "features/character/growth/needle_info.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_levelup.h"
#include "features/items/bag_screen.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/chat_manager.h"
#include "game/navigation.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/new_func_tips.h"
#include "hud/tutorial/guide_panels.h"
#include "hud/widgets/shortcut_bar.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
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

namespace {

/// The new-item prompt. At a level-up the new-function card and this prompt come together: the prompt waits until
/// the card is gone.
void openWearPrompt(const proto::p_goods& goods, bool cancelDisabled) {
    if (auto* card = dynamic_cast<XNewFuncTips*>(LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag))) {
        // The goods are captured by value, because the caller's reference may be gone when the
        // card closes. The callback enters this function again and not the lines below, so if
        // another card is open by then, the prompt waits once more.
        card->openAfterClose([goods, cancelDisabled] { openWearPrompt(goods, cancelDisabled); });
        return;
    }
    auto* prompt = createScreen<XNewHandPutonLayer>();
    if (prompt == nullptr) return;
    // The flags, the goods and the cancel button are all set before show, so the prompt appears in
    // its final form.
    prompt->_allowDuplicate = true;
    // The reward that brings it often opens the next NPC's dialog too: the prompt stays in front of it.
    prompt->_aboveDialogs = true;
    prompt->SetGoods(goods);
    if (cancelDisabled) prompt->setBtnCancleDisEnable();
    prompt->show();
}

}  // namespace

std::string ItemsPort::formatSilver(long long amount) const {
    return XGame::formatSilver(amount);
}

void ItemsPort::systemChat(const items::ItemText& text) {
    XChatManager::Instance()->addSystemMessage(items::formatItemText(text));
}

void ItemsPort::promptWear(const proto::p_goods& goods, bool cancelDisabled) {
    openWearPrompt(goods, cancelDisabled);
}

bool ItemsPort::ownsMaidOfCard(int cardTypeId) const {
    for (const auto& maid : XMaidCache::Instance()->_own.m_nvpu_list) {
        // A maid in the cache carries the id of its table row, and the card's type id stands in
        // that row: a maid with id 12 counts for card 3001 if row 12 has getid 3001. A maid
        // without a row is passed over.
        const auto* record = data::XMaidXml::Instance()->getData(maid.m_nvpu_id);
        if (record != nullptr && record->getid == cardTypeId) return true;
    }
    return false;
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
        // An empty particle name must stay empty; wrapped like the others it would become
        // "plist/particle/.plist". A name such as "star" becomes "plist/particle/star.plist". The
        // picture is passed on as it comes, so the caller gives its full path.
        top->Effect(effect.particle.empty() ? "" : "plist/particle/" + effect.particle + ".plist", effect.ani, picture,
                    effect.scale);
    }
}

void ItemsPort::refreshShortcutPotion() {
    auto* hud = XMainUI::instance;
    // The HUD can exist without its shortcut bar, so both are checked. The potion shown is the one
    // saved in the settings, which must hold the new type before this is called.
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
    // Asks whether the dungeon data has a progress object, which is a different question from
    // inDungeon: that one reads the world's flag.
    return XFBData::Instance()->progress() != nullptr;
}

void ItemsPort::refreshMaidLevelUpConfirm() {
    auto* panel = LayerManager::Instance()->getDialogByTag(companions::XMaidLevelupSuccLayer::kTag);
    // The cast gives null for a null panel as well as for a dialog of another type, so one check
    // covers both.
    if (auto* dialog = dynamic_cast<companions::XMaidLevelupSuccLayer*>(panel)) dialog->updateData();
}

// Fills a page and hands it back without showing it; the caller puts it in place. The result is
// null when the page cannot be created.
engine::Node* ItemsPort::makeNeedlePage(const proto::p_jinzhen_info& needle) {
    auto* page = growth::XJingZhenInfoAttrPage::create();
    if (page) page->setData(needle);
    return page;
}

void ItemsPort::openNeedleLevelUp(const proto::p_jinzhen_info& needle) {
    // The namespace is needed: a bare openNeedleLevelUp would name this method and call itself
    // without end.
    growth::openNeedleLevelUp(needle);
}

void ItemsPort::openNeedleGrowth(int needleId) {
    if (auto* popup = growth::XJinzhenGrowupLayer::create()) {
        // The popup gets its needle before it is shown.
        popup->setup(needleId);
        popup->show();
    }
}

}  // namespace assembly
