// The screen functions of the items feature: each screen is made, set to the asked page and pushed as a page.

#include "features/items/bag_screen.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/depot_screen.h"
#include "features/items/piece_screens.h"
#include "game/navigation.h"

namespace nav {

void openBag() {
    if (auto* bag = items::XBagLayer::create()) bag->push();
}

void openDepot() {
    if (auto* depot = items::XWareHouseLayer::create()) depot->push();
}

void openPiece(int childPage) {
    if (auto* piece = items::XPiece::create()) {
        piece->setChild(childPage);
        piece->push();
    }
}

void openEquipBoost(int page) {
    if (auto* boost = items::XEquipBoost::create()) {
        boost->setPage(page);
        boost->push();
    }
}

}  // namespace nav
