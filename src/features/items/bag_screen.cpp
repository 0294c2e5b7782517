/*
 * Shows the bag as a grid of cells with an info panel beside it, and the dialog that sells part of
 * one stack. Tabs, goods and equipment replies and finished sales lead to XBagLayer::setChild,
 * which drops the cells and the info panel and builds both anew from XBagCache. The layer and the
 * panel work in both directions: a touched cell hands its goods to the panel, while the panel's
 * buttons look the layer up by its tag to start multi-sell, tick cells and send the sale. _mode
 * decides whether a touch selects or ticks. Requests leave through itemsHost(), and the listeners
 * redraw the page when replies arrive.
 */
#include "features/items/bag_screen.h"

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/details_rules.h"
#include "features/items/info_pages.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "features/items/source_panels.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_sell_tos.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/items/p_sell_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kNothingToSell{11001027};
constexpr TextId kSelectedCount{11000310};
constexpr TextId kGateClosed{12000002};
constexpr TextId kBagFull{11002100};
constexpr TextId kStaminaLeft{17000005};
[[maybe_unused]] constexpr TextId kAmountLine{11000047};  // not shown yet
constexpr TextId kOwned{11000318};
// The grid has four cells to a row, so 17 is the first count that needs a fifth row. A page with
// fewer cells starts at the top again after a rebuild.
constexpr int kKeepScrollFrom = 17;
constexpr float kMoneySize = 22;
constexpr float kGoldWidth = 52;     // from the gold label to the right end of the money plate
constexpr float kSilverWidth = 292;  // from the silver label to the used cells' count
const engine::Rect kGridArea{{40, 156}, {436, 375}};
constexpr float kBoostOrUseX = 31;
constexpr float kNeedleLevelUpX = 150;
constexpr engine::Size kGridCell{100, 125};

// The option bits a cell is drawn with. The worn flag counts on the equipment page alone; the
// other pages ask for the amount and ignore it.
std::uint64_t pageOptions(int page, bool worn) {
    if (page == kBagEquipment) return kCellLevel | kCellQualityAnimation | (worn ? std::uint64_t{kCellWorn} : 0);
    return kCellAmount;
}

// Looked up at each use, so the info panel and the sell dialog hold no pointer to a screen that
// may have closed. The result is null when no bag screen is found under the tag, and callers have
// to test it.
XBagLayer* bagScreen() {
    return dynamic_cast<XBagLayer*>(LayerManager::Instance()->getDialogByTag(XBagLayer::kTag));
}

}  // namespace

XBagLayer* XBagLayer::create() {
    return createScreen<XBagLayer>();
}

XBagLayer::XBagLayer() {
    setTag(kTag);
    // Off for as long as this screen lives. The destructor sets the flag to true, not to the value
    // it had before.
    XBagCache::_showNewItemTips = false;
    listen(&XBagLayer::recv_goods_update);
    listen(&XBagLayer::recv_bag_update);
    listen(kMoneyChangeEvent, [this](void* data) { event_money_change(data); });
    listen(&XBagLayer::recv_equip_unload);
    listen(&XBagLayer::recv_equip_load);
    listen(&XBagLayer::recv_equip_akey_replace);
}

XBagLayer::~XBagLayer() {
    XBagCache::_showNewItemTips = true;
}

// Builds the fixed parts before the first page, because setChild writes to the grid, the labels,
// the sort button and the empty picture without testing them.
bool XBagLayer::init() {
    if (!XPanel::init()) return false;
    _tabs = dressItemScreen(
        *this, "data/commonui/frame4.png", [this] { OnButtonClickEquip(); }, [this] { OnButtonClickGeneral(); });
    addPicture("data/commonui/line1.png", {79, 138});
    _used = addLabel("99/99", {400, 110}, {.size = 20});
    // The gold on the plate, the silver above it and the sort button beside it, each clear of the plate's edge.
    addPicture("data/commonui/di1.png", {60, 25});
    addPicture("data/commonui/goldbind.png", {65, 35});
    _goldBind = addLabel("0", {100, 39}, {.size = 22});
    addPicture("data/commonui/gold.png", {287, 32});
    _gold = addLabel("0", {322, 36}, {.size = kMoneySize});
    addPicture("data/commonui/silver.png", {65, 95});
    _silver = addLabel("0", {100, 99}, {.size = kMoneySize});
    _grid = addList(kGridArea, kGridCell, 4, {10, 10});
    _grid->setScrollBarVisible(false);
    _empty = addPicture("data/bag/nogood.png", {40, 310});
    _empty->setVisible(false);
    _sortButton = addButton({"data/bag/sort1.png", "data/bag/sort2.png", ""}, {385, 30}, &XBagLayer::OnButtonClickSort);
    // Has to come before setChild: _page already starts as the equipment page, and setChild
    // returns at once when asked for the current page of a hidden screen. The first page would
    // stay unbuilt.
    _shown = true;
    setChild(kBagEquipment);
    ResetMoney();
    return true;
}

// A hidden screen skips refreshes of its current page, so showing it again rebuilds that page from
// the cache. _shown is set first because setChild reads it, and the test of _grid covers a call
// made before init has built the grid.
void XBagLayer::setVisible(bool visible) {
    XPanel::setVisible(visible);
    _shown = visible;
    if (visible && _grid) upDataBagItem();
}

// The goods cells in grid order; items of another type are left out. The list is collected afresh
// at each use because every reset of the grid replaces the cells.
std::vector<XBagItem2*> XBagLayer::cells() const {
    std::vector<XBagItem2*> list;
    for (int i = 0; i < _grid->size(); ++i) {
        if (auto* cell = dynamic_cast<XBagItem2*>(_grid->getItem(i))) list.push_back(cell);
    }
    return list;
}

// Serves both the tabs and the refresh, which passes the page already shown. It also ends
// multi-sell: the mode goes back to 0, and the grid gets the page's normal cells.
void XBagLayer::setChild(int page) {
    if (page == _page && !_shown) return;
    // The grid still holds the old cells here, so the count is the one before the change. Sorting
    // a page of 20 keeps its scroll position, sorting a page of 16 jumps to the top, and so does a
    // change of page. The pair -1, -1 means that nothing was saved.
    if (page == _page && _grid->size() >= kKeepScrollFrom) {
        _savedPosition = _grid->getContainerPos();
    } else {
        _savedPosition = {-1, -1};
    }
    _page = page;
    auto* bag = XBagCache::Instance();
    _used->setString(formatText("%d/%d", bag->GetBagUseAmount(), bag->maxCells()));
    // The pointer is cleared along with the node, since a touch on a cell and reportTicks both
    // take a set _info for a living panel.
    if (_info) {
        _info->removeFromParent();
        _info = nullptr;
    }
    _mode = 0;
    _used->setVisible(true);
    _sortButton->setVisible(true);
    _grid->reset();
    // The old cells went with the reset, so the pointer to the selected one must go too. It is
    // found again by goods id once the new cells are in.
    _selectedCell = nullptr;
    // Reads the selection again by id, as its amount or other values may have changed. If what
    // comes back has no id, the first goods of the page takes its place below.
    if (_selected.m_id > 0) _selected = bag->GetBagGoodInfo(_selected.m_id);
    _empty->setVisible(false);

    std::vector<int> sortedIds;
    std::vector<BagCell> list;
    // The equipment page of a hidden screen gets no cells; the other pages are filled even then.
    if (page != kBagEquipment || _shown) list = bagPageCells(static_cast<XBagPages>(page), _sort, &sortedIds);
    for (const auto& entry : list) {
        auto* cell = XBagItem2::create(100, 120);
        cell->setGoodsData(entry.goods, pageOptions(page, entry.worn));
        cell->setTarget([this](XBagItem2* touched) {
            onListItemSelected(touched);
            return true;
        });
        _grid->addItem(cell);
    }
    // Applies after a tab was pressed or when the selected goods has gone. A selection the bag
    // still holds is kept even if this page does not list it; the info panel then shows it while
    // no cell is marked.
    if (_selected.m_id <= 0 && !list.empty()) _selected = list.front().goods;
    if (_selected.m_id > 0) {
        _info = XInfoLayer::create();
        _info->setPosition({490, 23});
        addChild(_info, 5);
        _info->setGoodInfo(_selected);
    } else {
        // The picture says the whole bag is empty: a page without goods of its kind is only blank while the bag holds
        // others.
        _empty->setVisible(bag->goods().empty());
    }
    // Comes after the cells were added, because a scroll position means something only in a filled
    // grid.
    if (_savedPosition.x != -1 || _savedPosition.y != -1) {
        _grid->setContainerPos(_savedPosition);
    } else {
        _grid->gotoTop();
    }
    for (auto* cell : cells()) {
        if (cell->goods().m_id == _selected.m_id && _selected.m_id > 0) {
            _selectedCell = cell;
            cell->SetSelect(true);
        }
    }
    // The grid already shows the sorted order; the ids collected with it now carry that order over
    // to the client's own cells. _sort is cleared so that the next refresh does not sort again.
    if (!sortedIds.empty()) bag->moveCellsToEnd(sortedIds);
    _sort = false;
}

// Emptying the selection makes setChild take the first goods of the new page. If it were kept, the
// info panel would go on showing goods from the page just left.
void XBagLayer::OnButtonClickEquip() {
    _selected = {};
    setChild(kBagEquipment);
}

void XBagLayer::OnButtonClickGeneral() {
    _selected = {};
    setChild(kBagGoods);
}

void XBagLayer::OnButtonClickSuiPian() {
    _selected = {};
    setChild(kBagFragments);
}

// The reply's contents are not read in this or the next four handlers. The refresh takes
// everything from XBagCache, so the cache must hold the change before the handler runs.
void XBagLayer::recv_bag_update(const proto::m_bag_update_toc& /*reply*/) {
    upDataBagItem();
}
void XBagLayer::recv_goods_update(const proto::m_goods_update_toc& /*reply*/) {
    upDataBagItem();
}
void XBagLayer::recv_equip_load(const proto::m_equip_load_toc& /*reply*/) {
    upDataBagItem();
}
void XBagLayer::recv_equip_unload(const proto::m_equip_unload_toc& /*reply*/) {
    upDataBagItem();
}
void XBagLayer::recv_equip_akey_replace(const proto::m_equip_akey_replace_toc& /*reply*/) {
    upDataBagItem();
}
void XBagLayer::event_money_change(void* /*data*/) {
    ResetMoney();
}

// _sort is an order for one rebuild: setChild passes it to bagPageCells and clears it at its end.
void XBagLayer::OnButtonClickSort() {
    _sort = true;
    setChild(_page);
}

void XBagLayer::ResetMoney() {
    const auto* bag = XBagCache::Instance();
    // The gold stands at the plate's right end: a large sum is set smaller rather than run past the plate.
    _gold->setFontSize(kMoneySize);
    _gold->setString(std::to_string(bag->gold()));
    _gold->shrinkToWidth(kGoldWidth, 12);
    _goldBind->setString(std::to_string(bag->goldBind()));
    // Back to full size before the new text, as with the gold: shrinkToWidth may have left the
    // label smaller for the last sum, and a short sum would otherwise stay small.
    _silver->setFontSize(kMoneySize);
    _silver->setString(itemsHost().formatSilver(bag->silver()));
    _silver->shrinkToWidth(kSilverWidth, 14);
}

void XBagLayer::onListItemSelected(XBagItem2* cell) {
    // Mode 0 moves the single selection and fills the info panel. A cell whose goods has no type
    // id changes nothing, so the earlier selection stays.
    if (_mode == 0) {
        const auto goods = cell->goods();
        if (goods.m_type_id == 0) return;
        _selected = goods;
        if (_info) _info->setGoodInfo(goods);
        // The old cell is unmarked before the new one is marked. In the other order, touching the
        // selected cell a second time would leave it unmarked.
        if (_selectedCell) _selectedCell->SetSelect(false);
        cell->SetSelect(true);
        _selectedCell = cell;
        return;
    }
    // In multi-sell a touch flips this cell's tick and leaves the others alone; the info panel's
    // goods does not change.
    cell->SetSelect(!cell->isSelected());
    reportTicks();
}

// Counts from the cells each time instead of keeping a running sum, so hand ticks and select-all
// cannot drift apart. Three ticked goods priced at 50 give a count of 3 and a sum of 150: one
// piece a cell, which is also what SellOkStateLink sends.
void XBagLayer::reportTicks() {
    std::vector<proto::p_goods> ticked;
    for (auto* cell : cells()) {
        if (cell->isSelected() && cell->goods().m_id > 0) ticked.push_back(cell->goods());
    }
    const auto sum = sellSum(ticked);
    if (_info) _info->UpSellState(sum.silver, sum.count);
}

// Puts the goods on offer into the grid, all of them unticked, and leaves the info panel in place.
// The used count and the sort button stay hidden until setChild shows them again.
void XBagLayer::SellStateLink(int type) {
    _mode = 1;
    _selectAll = false;
    _grid->reset();
    for (const auto& goods : multiSellGoods(static_cast<XBagPages>(_page), static_cast<SellType>(type))) {
        auto* cell = XBagItem2::create(100, 120);
        // Fragments are drawn without options here, though setChild gives the same goods their
        // amount.
        cell->setGoodsData(goods, _page == kBagFragments ? 0 : pageOptions(_page, false));
        cell->setTarget([this](XBagItem2* touched) {
            onListItemSelected(touched);
            return true;
        });
        _grid->addItem(cell);
    }
    _used->setVisible(false);
    _sortButton->setVisible(false);
}

// Each press switches between ticking and unticking. The state is kept apart from the ticks
// themselves, so ticking every cell by hand does not change what the next press does.
void XBagLayer::SelectStateLink() {
    _selectAll = !_selectAll;
    int ticked = 0;
    for (auto* cell : cells()) {
        if (cell->goods().m_id < 1) continue;
        const auto* item = data::XItemXml::Instance()->getData(cell->goods().m_type_id);
        // Goods above quality 2, or without an item record, are passed over in both directions, so
        // a tick set on them by hand survives.
        if (!item || item->quality > 2) continue;
        // A goods that got this far but is refused by selectAllTicks is unticked, even if it was
        // ticked by hand.
        const bool tick = _selectAll && selectAllTicks(cell->goods());
        cell->SetSelect(tick);
        if (tick) ++ticked;
    }
    reportTicks();
    if (ticked == 0) itemsHost().toast({kNothingToSell.value, {}});
}

void XBagLayer::SellOkStateLink() {
    std::vector<proto::p_sell_info> sold;
    for (auto* cell : cells()) {
        if (!cell->isSelected() || cell->goods().m_id <= 0) continue;
        proto::p_sell_info line;
        line.m_goods_id = cell->goods().m_id;
        // One piece a line, in keeping with the single pieces that the info panel's sell button
        // asks multi-sell to offer.
        line.m_amount = 1;
        sold.push_back(line);
    }
    // Nothing ticked sells nothing. Either way the grid goes back to the page's goods, on the next frame: the info
    // panel whose OK called this is rebuilt with it.
    if (!sold.empty()) send_bag_sell(sold);
    _mode = 0;
    runAction(engine::CallFunc::create([this] { upDataBagItem(); }));
}

void XBagLayer::send_bag_sell(const std::vector<proto::p_sell_info>& sold) {
    proto::m_bag_sell_tos request;
    request.m_sell = sold;
    itemsHost().send(request);
}

// ---- The info panel ----

XInfoLayer* XInfoLayer::create() {
    return engine::makeInit<XInfoLayer>();
}

bool XInfoLayer::init() {
    if (!XLayer::init()) return false;
    setTag(kTag);
    setContentSize({440, 550});
    _boostOrUse = addButton({"data/bag/infodazao1.png", "data/bag/infodazao2.png", "data/bag/infodazao3.png"},
                            {kBoostOrUseX, 20}, &XInfoLayer::onButtonDaZao);
    _sell = addButton({"data/bag/sellmony1.png", "data/bag/sellmony2.png", "data/bag/sellmony3.png"}, {232, 20},
                      &XInfoLayer::OnButtonClickSell);
    // Select-all stands where boost-or-use stands, and OK where sell stands. showMultiSell
    // therefore shows one pair and hides the other.
    _selectAll = addButton({"data/bag/sellselect1.png", "data/bag/sellselect2.png", ""}, {31, 20},
                           &XInfoLayer::OnButtonClickSelectAll);
    _confirm = addButton({"data/commonui/askok1.png", "data/commonui/askok2.png", ""}, {232, 20},
                         &XInfoLayer::OnButtonClickAskOk);
    // Well above the page, which setChild adds at order 2, so a page cannot cover the buttons.
    for (auto* button : {_boostOrUse, _sell, _selectAll, _confirm}) button->setLocalZOrder(1000);
    _tabs = addTabs({{"data/bag/title_attr1.png", "data/bag/title_attr2.png"},
                     {"data/bag/title_get1.png", "data/bag/title_get2.png"},
                     {"data/bag/title_group1.png", "data/bag/title_group2.png"}},
                    {20, 510}, {119, 0}, [this](int index) {
                        if (index == 0) return OnButtonClickAttr();
                        if (index == 1) return onButtonGet();
                        onButtonFamily();
                    });
    // Starts hidden; setGoodInfo shows it for equipment that has at least one suit to list.
    _tabs->tab(2)->setVisible(false);
    _multiSell.push_back(addPicture("data/bag/sellnpc.png", {0, 100}, 20));
    _count = addLabel(formatText(kSelectedCount, 0), {20, 462}, {.size = 24});
    _multiSell.push_back(_count);
    _multiSell.push_back(addPicture("data/commonui/di1.png", {8, 400}, 20));
    _multiSell.push_back(addPicture("data/commonui/silver.png", {28, 404}, 21));
    _sum = addLabel("0", {70, 409}, {.size = 24});
    _multiSell.push_back(_sum);
    // The count and the sum are written over the pictures they stand on.
    _count->setLocalZOrder(22);
    _sum->setLocalZOrder(22);
    showMultiSell(false);
    return true;
}

// Swaps the panel between its normal look and multi-sell. init calls it before there is a page,
// hence the test of _page.
void XInfoLayer::showMultiSell(bool on) {
    for (auto* node : _multiSell) node->setVisible(on);
    // One way only: switching off does not bring the tabs back, because this also runs for each
    // attributes page, where the suit tab may have to stay hidden. OnButtonClickAskOk shows them
    // itself.
    if (on && _tabs) {
        for (int i = 0; i < 3; ++i) _tabs->tab(i)->setVisible(false);
    }
    _selectAll->setVisible(on);
    _confirm->setVisible(on);
    _boostOrUse->setVisible(!on);
    _sell->setVisible(!on);
    if (_page) _page->setVisible(!on);
}

// The panel holds either a goods or a needle. The setter of one empties the other, because the
// pages and the buttons choose by whichever id is not 0. Both are set before setChild, which reads
// them.
void XInfoLayer::setGoodInfo(const proto::p_goods& goods) {
    _needle = {};
    _goods = goods;
    setChild(1);
    // Other goods keep the suit tab as it was.
    if (isEquipment(goods.m_type)) _tabs->tab(2)->setVisible(!usableSuits(goods.m_type_id).empty());
}

// With _goods emptied its id is 0, which leads setChild to the needle page and the boost button to
// the needle's level-up.
void XInfoLayer::setGoodInfo(const proto::p_jinzhen_info& needle) {
    _needle = needle;
    _goods = {};
    setChild(1);
}

void XInfoLayer::setChild(int page) {
    if (_page) _page->removeFromParent();
    _page = nullptr;
    // The growth button was a child of the page just removed, so its pointer goes as well. Tabs
    // count from 0 and pages from 1, hence the minus one below.
    _growth = nullptr;
    if (auto* tab = _tabs->tab(page - 1)) tab->setFocus();
    // These two pages have no use for the lower buttons. Going back to the attributes shows them
    // again through showMultiSell or showNeedlePage.
    if (page == kInfoGetWay || page == kInfoSuits) {
        _boostOrUse->setVisible(false);
        _sell->setVisible(false);
        if (page == kInfoGetWay) {
            auto* way = XItemGetWay::create();
            way->setInfo(_goods.m_id != 0 ? _goods.m_type_id : _needle.m_type_id, kLinkBagInfo);
            _page = way;
        } else {
            auto* suit = XEquipSuit::create();
            suit->setInfo(_goods.m_type_id, kLinkBagInfo);
            _page = suit;
        }
        addChild(_page, 2);
        return;
    }
    if (page != kInfoAttributes) return;
    // Without a goods the needle decides; with neither, no page is made and _page stays null.
    if (_goods.m_id == 0) {
        if (_needle.m_jinzhen_id != 0) showNeedlePage();
        return;
    }
    showMultiSell(false);
    // showNeedlePage may have moved the button to 150, so a goods puts it back in its own place.
    _boostOrUse->setPositionX(kBoostOrUseX);
    if (isEquipment(_goods.m_type)) {
        auto* attributes = XInfoEquipAttrPage::create();
        attributes->setData(_goods);
        _page = attributes;
        const auto& gate = data::XGameConfigXml::Instance()->openUI.equipboost;
        // Below the gate's level the button wears its disabled picture but still takes touches, so
        // that a press can name the level needed.
        const bool locked = itemsHost().roleLevel() < gate.level;
        _boostOrUse->setTexture(XButtonState::Normal, locked ? "data/bag/infodazao3.png" : "data/bag/infodazao1.png");
        _boostOrUse->setTexture(XButtonState::Pressed, locked ? "data/bag/infodazao3.png" : "data/bag/infodazao2.png");
        _boostOrUse->setTexture(XButtonState::Disabled, "data/bag/infodazao3.png");
        _sell->setTexture(XButtonState::Normal, "data/bag/sellmony1.png");
        _sell->setTexture(XButtonState::Pressed, "data/bag/sellmony2.png");
        _sell->setTexture(XButtonState::Disabled, "data/bag/sellmony3.png");
    } else {
        auto* attributes = XInfoGeneralAttrPage::create();
        attributes->setData(_goods);
        _page = attributes;
        _boostOrUse->setTexture(XButtonState::Normal, "data/bag/use1.png");
        _boostOrUse->setTexture(XButtonState::Pressed, "data/bag/use2.png");
        _boostOrUse->setTexture(XButtonState::Disabled, "data/bag/use3.png");
        // The same test as sellOpensDialog, and the two must change together: an amount of 2 gets
        // the dialog's picture, an amount of 1 that of multi-sell.
        const bool stack = _goods.m_amount >= 2;
        _sell->setTexture(XButtonState::Normal, stack ? "data/bag/sell1.png" : "data/bag/sellmony1.png");
        _sell->setTexture(XButtonState::Pressed, stack ? "data/bag/sell2.png" : "data/bag/sellmony2.png");
        _sell->setTexture(XButtonState::Disabled, stack ? "data/bag/sell3.png" : "data/bag/sellmony3.png");
    }
    addChild(_page, 2);
}

void XInfoLayer::showNeedlePage() {
    _boostOrUse->setPositionX(kNeedleLevelUpX);
    _boostOrUse->setTexture(XButtonState::Normal, "data/roleboost/jingmai/infodazao1.png");
    _boostOrUse->setTexture(XButtonState::Pressed, "data/roleboost/jingmai/infodazao2.png");
    _boostOrUse->setVisible(true);
    _sell->setVisible(false);
    _selectAll->setVisible(false);
    _confirm->setVisible(false);
    // The host may give no page. The buttons are set before this, so the level-up button is there
    // even then.
    _page = itemsHost().makeNeedlePage(_needle);
    if (!_page) return;
    addChild(_page, 2);
    _growth = XButton::create();
    // Below the page's name plate, whose lower edge stands at y 464 (at 415 the button's top lay over the plate).
    _growth->setup(engine::Vec2{310, 404}, "data/roleboost/jingmai/growup1.png", "data/roleboost/jingmai/growup2.png",
                   "");
    _growth->_callback = [this](engine::Node*) {
        onButtonJinzhenGrowup();
        return true;
    };
    // Hung on the page and not on the panel, so that it leaves with the page at the next setChild.
    _page->addChild(_growth, 10);
}

void XInfoLayer::onButtonJinzhenGrowup() {
    if (_needle.m_jinzhen_id != 0) itemsHost().openNeedleGrowth(_needle.m_jinzhen_id);
}

void XInfoLayer::UpSellState(int silver, int count) {
    _count->setString(formatText(kSelectedCount, count));
    _sum->setString(itemsHost().formatSilver(silver));
}

// One button for every content: a needle opens its level-up, and for a goods infoAction picks the
// case while this method carries it out.
void XInfoLayer::onButtonDaZao() {
    if (_goods.m_id == 0) {
        if (_needle.m_jinzhen_id != 0) itemsHost().openNeedleLevelUp(_needle);
        return;
    }
    auto& host = itemsHost();
    switch (infoAction(_goods)) {
        case InfoAction::kGateRefused:
            host.toast({kGateClosed.value, {std::int64_t{data::XGameConfigXml::Instance()->openUI.equipboost.level}}});
            break;
        case InfoAction::kOpenBoost: {
            auto* panel = XEquipBoost::create();
            if (!panel) break;
            // The page must exist before the goods is handed over, since XEquipBoost::SetBagItem
            // passes it to the current page and does nothing without one.
            panel->setPage(kBoostLevelUp);
            panel->SetBagItem(_goods);
            panel->push();
            break;
        }
        case InfoAction::kUse:
            XBagCache::Instance()->useItem(_goods);
            break;
        case InfoAction::kAskStamina: {
            // The answer can come after a refresh has thrown this panel away, so the callback
            // holds its own copy of the goods and not the panel.
            const auto goods = _goods;
            host.messageBox({kStaminaLeft.value, {}}, [goods] { XBagCache::Instance()->useItem(goods); });
            break;
        }
        case InfoAction::kBagFull:
            host.toast({kBagFull.value, {}});
            break;
        case InfoAction::kOpenFriends:
            nav::openFriends();
            break;
        case InfoAction::kNothing:
            break;
    }
}

// A stack of 5 opens the dialog; an amount of 1, or none, starts multi-sell. The goods shown in
// the panel is not ticked in advance, so the count and the sum start at 0.
void XInfoLayer::OnButtonClickSell() {
    if (sellOpensDialog(_goods)) {
        if (auto* dialog = XBagSellLayer::create()) {
            dialog->SetBuyGood(_goods);
            dialog->show();
        }
        return;
    }
    showMultiSell(true);
    UpSellState(0, 0);
    if (auto* bag = bagScreen()) bag->SellStateLink(kSellSinglePieces);
}

void XInfoLayer::OnButtonClickSelectAll() {
    if (auto* bag = bagScreen()) bag->SelectStateLink();
}

void XInfoLayer::OnButtonClickAskOk() {
    showMultiSell(false);
    // Leaving multi-sell shows all three tabs, whatever the suit tab showed before.
    for (int i = 0; i < 3; ++i) _tabs->tab(i)->setVisible(true);
    _count->setString("");
    _sum->setString("");
    // Comes last: the bag screen sends the ticked goods and then rebuilds the page, and this panel
    // with it, on the next frame.
    if (auto* bag = bagScreen()) bag->SellOkStateLink();
}

// ---- The sell dialog ----

XBagSellLayer* XBagSellLayer::create() {
    return createScreen<XBagSellLayer>();
}

XBagSellLayer::XBagSellLayer() {
    setTag(kTag);
}

bool XBagSellLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    addPicture("data/shop/shop/name.png", {33, 100});
    _name = addLabel("", centre(105, 130), {.size = 24, .anchor = {0.5f, 0.5f}});  // centred on its plate
    // Holds the place of the goods' cell, so that SetBuyGood can change the cell without touching
    // the layout.
    _cellHolder = engine::Node::create();
    _cellHolder->setPosition({50, 157});
    addChild(_cellHolder, 2);
    addButton({"data/shop/shop/buysub1.png", "data/shop/shop/buysub2.png", ""}, {150, 170},
              &XBagSellLayer::onButtonSub);
    addButton({"data/shop/shop/buyadd1.png", "data/shop/shop/buyadd2.png", ""}, {365, 170},
              &XBagSellLayer::onButtonAdd);
    addPicture("data/shop/shop/edit.png", {260, 170});
    _countField = XTextField::textFieldWithPlaceHolder("", {80, 40}, XTextAlign::Left, XFontManager::TTFFont(), 32);
    _countField->setAnchorPoint({0, 0.5f});
    _countField->setPosition({270, 200});
    _countField->setString("1");
    _countField->_delegate = this;
    addChild(_countField, 2);
    addPicture("data/shop/shop/silver.png", {225, 130});
    _priceLabel = addLabel("0", {260, 132}, {.size = 22});
    addLabel(kOwned, {225, 95}, {.size = 22});
    _owned = addLabel("", {340, 97}, {.size = 22});
    addButton({"data/shop/shop/askcan1.png", "data/shop/shop/askcan2.png", ""}, {255, 20},
              &XBagSellLayer::onButtonClose);
    addButton({"data/bag/sell1.png", "data/bag/sell2.png", "data/bag/sell3.png"}, {40, 20},
              &XBagSellLayer::OnButtonClickSell);
    return true;
}

// Can be called again for another goods, as the old cell is removed before the new one goes in.
// The price has to be known before updateInfo, which multiplies it. Without an item record the
// goods' own display name is shown.
void XBagSellLayer::SetBuyGood(const proto::p_goods& goods) {
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    _name->setString(item ? item->name : goods.m_display_name);
    auto* cell = XBagItem::create(100, 100);
    cell->setGoodsData(goods, 0);
    _cellHolder->removeAllChildren();
    _cellHolder->addChild(cell);
    _price = sellPrice(goods);
    updateInfo();
}

// Takes any number, because updateInfo brings it back into range. On a stack of 5 the plus button
// at 5 asks for 6 and gets 5, and the minus button at 1 asks for 0 and gets 1.
void XBagSellLayer::setCount(int count) {
    _count = count;
    updateInfo();
}

void XBagSellLayer::updateInfo() {
    _count = sellDialogCount(_count, _goods.m_amount);
    _owned->setString(std::to_string(_goods.m_amount));
    // The field takes 1 up to the stack's amount, or up to the dialog's limit for a goods without one.
    _countField->setNumberMode(true, 1, _goods.m_amount > 0 ? _goods.m_amount : kSellCountLimit);
    _countField->setString(std::to_string(_count));
    // Widened before the multiplication, since the product can outgrow an int: 200 pieces at
    // 20000000 each make 4000000000, above the 2147483647 a 32-bit int holds.
    updateMoney(static_cast<long long>(_price) * _count);
}

bool XBagSellLayer::onTextFieldInputText(XTextField* /*field*/, const std::string& text) {
    // The text is taken as the whole new count, not as the part just typed, and setCount limits it
    // like a press of the buttons.
    setCount(saturatingAtoi(text));
    return true;  // the field shows the count as updateInfo left it
}

bool XBagSellLayer::onTextFieldInputBackward(XTextField* /*field*/, const std::string& text) {
    setCount(saturatingAtoi(text));
    return false;
}

void XBagSellLayer::updateMoney(long long total) {
    _priceLabel->setString(itemsHost().formatSilver(total));
}

// Leaving without a sale redraws the bag page here. After a sale the bag screen's listeners do it
// when the replies come.
void XBagSellLayer::onButtonClose() {
    if (auto* bag = bagScreen()) bag->upDataBagItem();
    close();
}

void XBagSellLayer::OnButtonClickSell() {
    proto::m_bag_sell_tos request;
    proto::p_sell_info line;
    line.m_goods_id = _goods.m_id;
    // updateInfo has already limited the count, so for a goods with an amount this is never more
    // than the stack shown.
    line.m_amount = _count;
    request.m_sell = {line};
    itemsHost().send(request);
    close();
}

}  // namespace items

namespace nav {

void openBag() {
    if (auto* bag = items::XBagLayer::create()) bag->push();
}

}  // namespace nav
