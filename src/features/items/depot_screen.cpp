/*
 * Shows the depot and the bag side by side and redraws them from their caches. Taps on tabs and
 * sort buttons and the replies listened to all end in setChild(), which rebuilds one or both lists
 * for a page. The reply handlers ignore what the reply carries, so the caches must hold the change
 * before these handlers run. Sorting is a flag that a button sets and the next setChild() uses up,
 * writing the new order back to the cache. A tapped cell is highlighted and its goods handed on to
 * the detail pop-up.
 */
#include "features/items/depot_screen.h"

#include "features/items/bag_cache.h"
#include "features/items/bag_rules.h"
#include "features/items/depot_cache.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kStored{11000397};
constexpr engine::Size kCell{100, 125};
// The most cells each list builds: far more than a depot or a bag holds, while a server's list of 100,000 goods
// built a cell for each, every cell laying the list out again.
constexpr std::size_t kMostShownCells = 400;

}  // namespace

XWareHouseLayer* XWareHouseLayer::create() {
    return createScreen<XWareHouseLayer>();
}

XWareHouseLayer::XWareHouseLayer() {
    setTag(kTag);
    // The depot cache itself follows the store and take-out replies in their receive handlers, open screen or not.
    listen(&XWareHouseLayer::recv_goods_update);
    listen(&XWareHouseLayer::recv_depot_store);
    listen(&XWareHouseLayer::recv_depot_out);
    listen(&XWareHouseLayer::recv_depot_extened);
}

void XWareHouseLayer::recv_goods_update(const proto::m_goods_update_toc& /*reply*/) {
    // Passing the current page makes setChild() put the scroll positions back, so a reply doesn't
    // throw the player to the top.
    setChild(_page, kBothLists);
}

void XWareHouseLayer::recv_depot_extened(const proto::m_depot_extened_toc& /*reply*/) {
    setChild(_page, kBothLists);
}

void XWareHouseLayer::recv_depot_store(const proto::m_depot_store_toc& /*reply*/) {
    itemsHost().toast({kStored.value, {}});
    setChild(_page, kBothLists);
}

void XWareHouseLayer::recv_depot_out(const proto::m_depot_out_toc& /*reply*/) {
    setChild(_page, kBothLists);
}

bool XWareHouseLayer::init() {
    if (!XPanel::init()) return false;
    _tabs = dressItemScreen(
        *this, "data/commonui/frame13.png", [this] { OnButtonClickEquip(); }, [this] { OnButtonClickGeneral(); });
    // The titles stand over the counters: the lists reach up to the tabs.
    addPicture("data/bag/warehouse/warehousets.png", {40, 100});
    _depotCount = addLabel("", {80, 40}, {.size = 30});
    addButton({"data/bag/warehouse/sort1.png", "data/bag/warehouse/sort2.png", ""}, {300, 30},
              &XWareHouseLayer::OnButtonClickWareHouseSort);
    addPicture("data/bag/warehouse/bagts.png", {500, 100});
    _bagCount = addLabel("", {544, 40}, {.size = 30});
    addButton({"data/bag/warehouse/sort1.png", "data/bag/warehouse/sort2.png", ""}, {764, 30},
              &XWareHouseLayer::OnButtonClickBagSort);
    _depot = addList({{40, 155}, {430, 380}}, kCell, 4, {10, 10});
    _bag = addList({{500, 155}, {430, 380}}, kCell, 4, {10, 10});
    _depot->setScrollBarVisible(false);
    _bag->setScrollBarVisible(false);
    // Comes last: setChild() uses the tabs, both counters and both lists without checking that
    // they exist.
    setChild(kDepotEquipment, kBothLists);
    return true;
}

void XWareHouseLayer::setChild(int page, int lists) {
    // Pages count from 1 and tabs from 0, so page 2 focuses tab 1.
    if (auto* tab = _tabs->tab(page - 1)) tab->setFocus();
    const bool samePage = page == _page;
    // Read before fill() resets the lists, as the reset may lose the positions to put back.
    const auto depotAt = _depot->getContainerPos();
    const auto bagAt = _bag->getContainerPos();
    _page = page;
    // The remembered cell may belong to a list that is about to be reset, so the pointer is
    // dropped before the rebuild.
    _selected = nullptr;
    const std::uint64_t options = page == 1 ? kCellLevel | kCellQualityAnimation : std::uint64_t{kCellAmount};
    const auto fill = [&](CCXList* list, const std::vector<proto::p_goods>& goods, bool depot) {
        list->reset();
        for (const auto& g : sat::firstOf(goods, kMostShownCells)) {
            auto* cell = XBagItem2::create(100, 120);
            cell->setGoodsData(g, options);
            cell->setTarget([this, depot](XBagItem2* touched) {
                depot ? onListItemSelectedWareHouse(touched) : onListItemSelectedBag(touched);
                return true;
            });
            list->addItem(cell);
        }
    };
    auto* depot = XWareHouseCache::Instance();
    auto* bag = XBagCache::Instance();
    if (lists == kBothLists || lists == kDepotListOnly) {
        std::vector<proto::p_goods> sorted;
        // The counter covers the whole depot, not just the page: 37 goods with 100 + 20 cells read
        // 37/120.
        _depotCount->setString(formatText("%d/%d", static_cast<int>(depot->goods().size()), depot->cells()));
        // The page function gets the sort flag and a vector for the sorted goods. What comes back
        // in the vector goes to the end of the cache in that order, so the order outlives this
        // redraw.
        fill(_depot, depotPageGoods(page, _sort, &sorted), true);
        if (!sorted.empty()) depot->moveToEnd(sorted);
        samePage ? _depot->setContainerPos(depotAt) : _depot->gotoTop();
    }
    if (lists == kBothLists || lists == kBagListOnly) {
        std::vector<proto::p_goods> sorted;
        _bagCount->setString(formatText("%d/%d", bag->GetBagUseAmount(), bag->maxCells()));
        fill(_bag, depotBagGoods(page, _sort, &sorted), false);
        std::vector<int> ids;
        // The bag cache is told the new order by ids alone, where the depot cache takes whole
        // goods.
        for (const auto& g : sorted) ids.push_back(g.m_id);
        if (!ids.empty()) bag->moveCellsToEnd(ids);
        samePage ? _bag->setContainerPos(bagAt) : _bag->gotoTop();
    }
    // One sort per tap: left set, the flag would make the next reply's redraw sort again.
    _sort = false;
}

void XWareHouseLayer::OnButtonClickWareHouseSort() {
    _sort = true;
    setChild(_page, kDepotListOnly);
}

void XWareHouseLayer::OnButtonClickBagSort() {
    _sort = true;
    setChild(_page, kBagListOnly);
}

void XWareHouseLayer::onListItemSelectedWareHouse(XBagItem2* cell) {
    onListItemSelected(cell, true);
}

void XWareHouseLayer::onListItemSelectedBag(XBagItem2* cell) {
    onListItemSelected(cell, false);
}

void XWareHouseLayer::onListItemSelected(XBagItem2* cell, bool depot) {
    const auto goods = cell->goods();
    // A cell with no goods id is ignored before the highlight moves, so the earlier selection
    // stays.
    if (goods.m_id <= 0) return;
    if (_selected) _selected->SetSelect(false);
    cell->SetSelect(true);
    _selected = cell;
    // A bag piece for which IsInGroups() holds is highlighted but opens no pop-up; depot goods
    // skip this test.
    if (!depot && isEquipment(goods.m_type) && XBagCache::Instance()->IsInGroups(goods.m_id)) return;
    openItemDetails(goods, depot ? kFormDepotList : kFormDepotBag);
}

}  // namespace items

namespace nav {

void openDepot() {
    if (auto* depot = items::XWareHouseLayer::create()) depot->push();
}

}  // namespace nav
