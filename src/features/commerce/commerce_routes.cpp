// The screen functions of the commerce feature: the shop at a page, the mystery shop, the own stall, the stall
// list and another player's stall.

#include "features/commerce/shop/mystery_shop.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_browser.h"
#include "game/navigation.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"

namespace nav {

void openShop(int page) {
    commerce::openShopAt(page, false);
}

// Nothing opens when the layer cannot be created; the two functions below do the same.
void openMysteryShop() {
    if (auto* shop = commerce::XShopShenmiLayer::create()) shop->show();
}

void openStallList() {
    if (auto* list = commerce::XStallOtherLayer::create()) list->show();
}

void openOwnStall() {
    if (auto* stall = commerce::XStallParentLayer::create()) stall->push();
}

// Does nothing while a dialog with the stall's tag is up. openOwnStall makes a new layer without
// that check.
void openOwnStallPanel() {
    if (LayerManager::Instance()->getDialogByTag(commerce::XStallParentLayer::kTag) != nullptr) return;
    openOwnStall();
}

// Reuses a browser that is already open, so going from one owner's stall to the next asks for new
// contents in the same dialog.
void openOtherStall(int ownerId, const std::string& stallName) {
    // The cast gives null both when no dialog has the tag and when the one found is of another
    // type; either way a new browser is made.
    auto* browser = dynamic_cast<commerce::XStallOtherViewLayer*>(
        LayerManager::Instance()->getDialogByTag(commerce::XStallOtherViewLayer::kTag));
    if (browser == nullptr) {
        browser = commerce::XStallOtherViewLayer::create();
        if (browser == nullptr) return;
        browser->show();
    }
    browser->send_m_role_stall_guangtan_tos(ownerId, stallName);
}

}  // namespace nav
