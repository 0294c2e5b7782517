// The item screens with the sample bag: the bag, the depot, the detail pop-ups, the boost pages and the fragment
// pages.

#include "features/items/bag_screen.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/quality_route.h"
#include "features/items/depot_screen.h"
#include "features/items/details_popups.h"
#include "features/items/info_pages.h"
#include "features/items/item_cells.h"
#include "features/items/piece_screens.h"
#include "features/items/sample_bag.h"
#include "features/items/source_panels.h"
#include "gallery/gallery.h"
#include "ui/layer_manager.h"

namespace {

// Shared by all screens of this file and passed to fillSampleBag() again on each build.
items_sample::SampleHost g_host;

void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
}

// Wraps the given function so that the sample bag is filled first and the panels are closed
// afterwards. The function is captured by copy, because the lambda has to stay usable after this
// call has returned.
void screen(const char* name, std::function<void()> build) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene&) {
                                           // Has to come before build(), whose lookups through
                                           // GetBagGoodInfo() depend on the bag being filled.
                                           items_sample::fillSampleBag(g_host);
                                           build();
                                       },
                                   .close = closeAll,
                                   .settleFrames = 4});
}

// The page is chosen before the panel is pushed and the item is given last, so the item arrives at
// a panel that is already up on the right page.
void openBoost(int page) {
    auto* boost = items::XEquipBoost::create();
    boost->setPage(page);
    boost->push();
    boost->SetBagItem(items::XBagCache::Instance()->GetBagGoodInfo(3));
}

// The lambda runs during static initialization, so linking this file in is enough to register its
// screens. It only records them; the panels are made when a build function is called. The registry
// behind registerScreen() therefore cannot count on globals of other files being constructed yet.
[[maybe_unused]] const bool registered = [] {
    screen("items_bag", [] { items::XBagLayer::create()->show(); });
    screen("items_bag_goods", [] {
        auto* bag = items::XBagLayer::create();
        bag->show();
        bag->OnButtonClickGeneral();  // the Goods tab, as a tap opens it
    });
    // Multi-sell with every offered cell ticked: the count and the sum of their prices.
    screen("items_bag_multi_sell", [] {
        auto* bag = items::XBagLayer::create();
        bag->show();
        bag->setChild(items::kBagGoods);
        // The info layer is looked up by tag once the Goods page is set. If no such child exists,
        // or it has another type, the cast gives null and the screen stays at the open bag.
        auto* info = dynamic_cast<items::XInfoLayer*>(bag->getChildByTag(items::XInfoLayer::kTag));
        if (info == nullptr) return;
        info->setGoodInfo(items::XBagCache::Instance()->GetBagGoodInfo(11));
        info->OnButtonClickSell();
        // The order matters: the sell button first, then the kSellAll choice, and the ticking
        // last, so that it applies to the cells now on offer.
        bag->SellStateLink(items::kSellAll);
        bag->SelectStateLink();
    });
    screen("items_depot", [] { items::XWareHouseLayer::create()->show(); });
    screen("items_equip_details",
           [] { items::openItemDetails(items::XBagCache::Instance()->GetBagGoodInfo(1), items::kFormRoleBag); });
    // The growth help of an equipment's side page, as its help button opens it.
    screen("items_equip_growth_help", [] {
        auto* help = items::XInfoEquipAttrPageHelp::create();
        help->setData(items::XBagCache::Instance()->GetBagGoodInfo(1));
        help->show();
    });
    // Opened with the depot form, where items_equip_details passes the role bag's, so that both
    // variants of the pop-up can be seen.
    screen("items_goods_details",
           [] { items::openItemDetails(items::XBagCache::Instance()->GetBagGoodInfo(6), items::kFormDepotBag); });
    screen("items_sell_dialog", [] {
        auto* dialog = items::XBagSellLayer::create();
        dialog->SetBuyGood(items::XBagCache::Instance()->GetBagGoodInfo(7));
        dialog->show();
    });
    screen("items_boost_level_up", [] { openBoost(items::kBoostLevelUp); });
    screen("items_boost_quality_up", [] { openBoost(items::kBoostQualityUp); });
    // Reaches the wash page by way of the level-up page: the item is set there first and the page
    // is switched afterwards. openBoost() does not fit, since it uses another item and never
    // changes the page after setting it.
    screen("items_boost_wash", [] {
        auto* boost = items::XEquipBoost::create();
        boost->setPage(items::kBoostLevelUp);
        boost->push();
        boost->SetBagItem(items::XBagCache::Instance()->GetBagGoodInfo(1));
        boost->setPage(items::kBoostWash);
    });
    // Creates the pop-up itself instead of calling openItemDetails(), because it needs the pointer
    // to press the suit button once the pop-up is shown.
    screen("items_equip_details_suit", [] {
        auto* popup = items::XEquipDetails::create();
        popup->setData(items::XBagCache::Instance()->GetBagGoodInfo(5), items::kFormRoleBag);
        popup->show();
        popup->onButtonSuit();
    });
    screen("items_equip_details_quality_line", [] {
        auto* popup = items::XEquipDetails::create();
        popup->setData(items::XBagCache::Instance()->GetBagGoodInfo(3), items::kFormRanking);
        popup->show();
        popup->onButtonQualityLine();
    });
    screen("items_goods_details_get_way", [] {
        auto* popup = items::XGeneralDetails::create();
        // This pop-up is filled from plain numbers, not from a bag entry as in the screens above.
        popup->setup(7, 40010001, 30, items::kFormMaterialSlot);
        popup->show();
        popup->onButtonGetWay();
    });
    screen("items_quality_route", [] {
        auto* route = items::XBoostQualityUpLineLayer::create();
        route->setSelectGoods(items::XBagCache::Instance()->GetBagGoodInfo(3));
        route->push();
    });
    // No setChild() here: this is the page the panel opens with. The next two screens switch away
    // from it after the push.
    screen("items_fragments_compose", [] { items::XPiece::create()->push(); });
    screen("items_fragments_decompose", [] {
        auto* panel = items::XPiece::create();
        panel->push();
        panel->setChild(items::kPieceDecompose);
    });
    screen("items_fragments_split", [] {
        auto* panel = items::XPiece::create();
        panel->push();
        panel->setChild(items::kPieceSplit);
    });
    return true;
}();

}  // namespace
