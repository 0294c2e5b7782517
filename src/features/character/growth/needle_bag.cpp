/*
 * Lists the role's needles in two screens, a browser with a side panel and a dialog for choosing
 * one. Both fill their cells through the same helper from the shared XRoleBoostData store, and a
 * tap on a cell comes back to the screen's onListItemSelected. The dialog sends the chosen id
 * together with the store's _targetPos, so that position has to be set before OK is pressed. When
 * the load reply arrives, both screens rebuild their cells from the store. init makes the list but
 * leaves it empty, so SetBagItem has to follow it.
 */
#include "features/character/growth/needle_bag.h"

#include "features/character/growth/meridian_rules.h"
#include "features/character/growth/needle_info.h"
#include "features/character/growth/needle_store.h"
#include "features/items/bag_screen.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "game/navigation.h"
#include "platform/engine/label.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/layer_manager.h"

namespace growth {

namespace {

constexpr TextId kChooseTitle{11001031};
constexpr TextId kReplaceNeedle{11000032};
constexpr PanelTag kGrowthPanelTag = 15001;
// The side information panel stands where the bag screen has it.
constexpr engine::Vec2 kSidePanel{490, 23};

// The panel is looked up by tag at each call instead of being kept as a pointer, so nothing
// happens when it isn't open.
void showGrowthPanel(bool shown) {
    if (auto* panel = LayerManager::Instance()->getDialogByTag(kGrowthPanelTag)) panel->setVisible(shown);
}

// Appends one cell per needle and returns the needles in the order of the cells. It is a template
// because the two screens share no base class that declares onListItemSelected. The list isn't
// emptied here, so callers reset it first. The tap callback holds a bare pointer to the screen, so
// the cells must not outlive it.
template <class Screen>
std::vector<proto::p_jinzhen_info> fillList(CCXList* list, Screen* screen) {
    const auto* store = XRoleBoostData::Instance();
    auto needles = bagOrder(store->GetGroup(), store->GetNoGroup());
    for (const auto& needle : needles) {
        auto* cell = items::XBagItem2::create(100, 120);
        std::uint64_t options = 0;
        if (store->IsGroups(needle.m_jinzhen_id)) options |= items::kCellWorn;
        cell->setGoodsData(needle, options);
        cell->setTarget([screen](items::XBagItem2* tapped) {
            screen->onListItemSelected(tapped);
            return true;
        });
        list->addItem(cell);
    }
    return needles;
}

}  // namespace

// Items of another type are left out, so an index in the result need not be the index in the list.
// The pointers are borrowed from the list and shouldn't be kept across its reset.
std::vector<items::XBagItem2*> needleCells(CCXList* list) {
    std::vector<items::XBagItem2*> cells;
    for (int i = 0; i < list->size(); ++i) {
        if (auto* cell = dynamic_cast<items::XBagItem2*>(list->getItem(i))) cells.push_back(cell);
    }
    return cells;
}

// ---- The bag ---------------------------------------------------------------------------------------------------

XJingMaiBagLayer* XJingMaiBagLayer::create() {
    return createScreen<XJingMaiBagLayer>();
}

XJingMaiBagLayer::XJingMaiBagLayer() {
    setTag(kTag);
    listen(&XJingMaiBagLayer::recv_jingmai_jinzhen_load);
    showGrowthPanel(false);
}

// Undoes the hiding done in the constructor, so the growth panel comes back however the bag was
// closed.
XJingMaiBagLayer::~XJingMaiBagLayer() {
    showGrowthPanel(true);
}

bool XJingMaiBagLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    _showPos = PANEL_POS_CENTER;
    addIcon({183, 577}, "data/roleboost/jingmai/title_bag.png");
    addPicture("data/commonui/frame4.png", {0, 0});
    _list = addList({40, 30, 436, 500}, {100, 125}, 4, {10, 0});
    _list->setScrollBarVisible(false);
    return true;
}

void XJingMaiBagLayer::recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& /*reply*/) {
    SetBagItem();
}

// Rebuilds the side panel, the cells and the highlight from the store, while the remembered needle
// carries the selection across the rebuild.
void XJingMaiBagLayer::SetBagItem() {
    if (_side) {
        _side->removeFromParent();
        _side = nullptr;
    }
    _list->reset();
    // The highlighted cell belonged to the list just reset, so the pointer is dropped before a
    // later tap could use it.
    _highlighted = nullptr;
    const auto* store = XRoleBoostData::Instance();
    // Read anew because the needle may have changed since. If needle 57 is no longer held, a blank
    // record comes back and the first listed needle takes its place after the fill.
    if (_remembered.m_jinzhen_id > 0) _remembered = store->GetInfoData(_remembered.m_jinzhen_id);
    _listed = fillList(_list, this);
    if (_remembered.m_jinzhen_id < 1 && !_listed.empty()) _remembered = _listed.front();
    // With no needle to show, the side panel is left out and _side stays null, which the tap
    // handler allows for.
    if (_remembered.m_jinzhen_id != 0) {
        _side = items::XInfoLayer::create();
        if (_side) {
            _side->setPosition(kSidePanel);
            addChild(_side, 5);
            _side->setGoodInfo(_remembered);
        }
    }
    for (auto* cell : needleCells(_list)) {
        if (cell->goods().m_id != _remembered.m_jinzhen_id) continue;
        cell->SetSelect(true);
        _highlighted = cell;
        break;
    }
}

void XJingMaiBagLayer::onListItemSelected(items::XBagItem2* cell) {
    _remembered = XRoleBoostData::Instance()->GetInfoData(cell->goods().m_id);
    // A cell without an item type changes neither the side panel nor the highlight.
    if (cell->goods().m_type_id < 1) return;
    if (_side) _side->setGoodInfo(_remembered);
    // The old highlight goes before the new one is set. In the other order, a second tap on the
    // same cell would leave it unselected.
    if (_highlighted) _highlighted->SetSelect(false);
    cell->SetSelect(true);
    _highlighted = cell;
}

// ---- The choice dialog -----------------------------------------------------------------------------------------

XJingMaiSelectLayer* XJingMaiSelectLayer::create() {
    return createScreen<XJingMaiSelectLayer>();
}

XJingMaiSelectLayer::XJingMaiSelectLayer() {
    setTag(kTag);
    listen(&XJingMaiSelectLayer::recv_jingmai_jinzhen_load);
}

bool XJingMaiSelectLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screenhalf.png", {370, 470});
    auto* title = addLabel(kChooseTitle, centre(215, 513), {.size = 30, .color = engine::Color3B::BLACK});
    if (auto* text = title->label()) text->enableOutline(engine::Color4B(128, 128, 128, 255), 1);
    title->setLocalZOrder(30);
    _list = addList({5, 90, 414, 390}, {100, 120}, 4, {2, 10});
    _list->setScrollBarVisible(false);
    _ok = addButton({"data/equipboost/btnok1.png", "data/equipboost/btnok2.png", ""}, {119, 16},
                    &XJingMaiSelectLayer::onButtonClickOk);
    return true;
}

void XJingMaiSelectLayer::recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& /*reply*/) {
    SetBagItem();
}

// _chosen isn't touched here, so an id picked before the refill is still the one that OK sends.
void XJingMaiSelectLayer::SetBagItem() {
    _list->reset();
    _listed = fillList(_list, this);
}

// A tap on a selected cell takes the choice back; a tap on another cell replaces it, with at most
// one highlight left after a loose needle is picked.
void XJingMaiSelectLayer::onListItemSelected(items::XBagItem2* cell) {
    if (cell->isSelected()) {
        cell->SetSelect(false);
        // Clearing the id is enough, since no other field of _chosen goes into a request.
        _chosen.m_jinzhen_id = 0;
        return;
    }
    const auto* store = XRoleBoostData::Instance();
    _chosen = store->GetInfoData(cell->goods().m_id);
    // A needle of the grid stays chosen without a highlight.
    if (store->IsGroups(_chosen.m_jinzhen_id)) return;
    for (auto* other : needleCells(_list)) {
        if (other->isSelected()) other->SetSelect(false);
    }
    cell->SetSelect(true);
}

void XJingMaiSelectLayer::send_jingmai_jinzhen_load() {
    proto::m_jingmai_jinzhen_load_tos request;
    // The chosen id goes as it stands, 0 included: the server refuses what isn't a needle of the role.
    request.m_jinzhen_id = _chosen.m_jinzhen_id;
    request.m_grid_pos = XRoleBoostData::Instance()->_targetPos;
    items::itemsHost().send(request);
}

// An empty target cell gets the request at once, an occupied one only after the question is
// confirmed, and a position that no grid cell has sends nothing. With _targetPos 4, a cell 4
// holding id 0 is filled directly, while one holding id 57 brings up the message box.
void XJingMaiSelectLayer::onButtonClickOk() {
    const auto* store = XRoleBoostData::Instance();
    const auto target = store->_targetPos;
    const auto cell = std::find_if(store->_grids.begin(), store->_grids.end(),
                                   [&](const auto& grid) { return grid.m_grid_pos == target; });
    if (cell != store->_grids.end()) {
        if (cell->m_jinzhen_id == 0) {
            send_jingmai_jinzhen_load();
        } else {
            // The request is filled in before the box opens and captured by value. The dialog
            // closes right below, so the callback must not reach back into it, and a later change
            // of _targetPos doesn't affect the answer.
            proto::m_jingmai_jinzhen_load_tos request;
            request.m_jinzhen_id = _chosen.m_jinzhen_id;
            request.m_grid_pos = target;
            items::itemsHost().messageBox({kReplaceNeedle.value, {}},
                                          [request]() mutable { items::itemsHost().send(request); });
        }
    }
    close();
}

void openNeedleBagPanel() {
    auto* bag = dynamic_cast<XJingMaiBagLayer*>(LayerManager::Instance()->getDialogByTag(XJingMaiBagLayer::kTag));
    if (!bag) {
        bag = XJingMaiBagLayer::create();
        if (!bag) return;
        bag->push();
    }
    // Needed for a new bag as well as an open one, because creating the screen doesn't fill its
    // list.
    bag->SetBagItem();
}

}  // namespace growth

namespace nav {

void openNeedleBag() {
    growth::openNeedleBagPanel();
}

}  // namespace nav
