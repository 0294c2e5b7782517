// The screen functions of the family: the family panel on a page (or the family shop), and the family list.

#include "features/family/family/family_hub.h"
#include "features/family/family/family_list.h"
#include "features/family/family/family_shop.h"
#include "game/navigation.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"

namespace nav {

void openFamily(int childPage, int subIndex) {
    if (childPage == family::kPageShop) {
        if (auto* shop = family::XFamilyShop::create()) {
            shop->SetFamilyShopType(family::kFamilyShopType);
            shop->push();
        }
        return;
    }
    // A family just founded leaves the list behind it: the panel takes its place.
    if (auto* list = LayerManager::Instance()->getDialogByTag(family::kTagList)) list->close();
    auto* hub = family::XFamily::create();
    if (!hub) return;
    if (childPage != 0) hub->setChild(childPage, subIndex);
    hub->push();
}

void openFamilyList() {
    if (auto* list = family::XFamilyListLayer::create()) list->push();
}

}  // namespace nav
