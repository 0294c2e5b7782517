/*
 * Runs the player's own stall on one screen: XStallParentLayer shows the bag goods that may be
 * sold, and the XStallSellingLayer inside it lists those on sale. Goods go up through a dialog
 * opened from a bag cell and come down as a request built from the ticked rows; an update from the
 * server then rebuilds both sides. _stalling decides which of the start and close buttons shows,
 * whether goods can be picked and whether the countdown runs. It turns on with the server's reply
 * or with a stall already open, and off in stallFinished.
 */
#include "features/commerce/stall/own_stall.h"

#include <algorithm>

#include "data/item_table.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/stall/stall_listing.h"
#include "features/commerce/stall/stall_records.h"
#include "features/commerce/stall/stall_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_finish_tos.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_request_tos.h"
#include "protocol/messages/role/m_role_stall_shangjia_toc.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/role/m_role_stall_update_tos.h"
#include "protocol/messages/role/m_role_stall_xiajia_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_stall_goods_info.h"
#include "protocol/messages/shared_records/p_xiajia_goods_info.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_field.h"
#include "ui/text_format.h"
#include "ui/word_filter.h"

namespace commerce {

namespace {

constexpr TextId kNameRefused{11000159};
constexpr TextId kStallName{11000218};
constexpr TextId kDefaultName{11000219};
constexpr TextId kUnitPrice{11000228};
constexpr TextId kStarted{11000320};
constexpr TextId kEnded{11000321};
constexpr TextId kTimeLeft{17000018};
constexpr TextId kStallFull{17000019};
constexpr TextId kNotStalling{17000020};
constexpr TextId kAmountOnSale{17000021};
constexpr int kHelpPage = 1;
constexpr int kFragmentType = 102;
constexpr int kNameLimit = 12;
constexpr engine::Size kRowSize{395, 79};
constexpr engine::Color3B kYellow{255, 230, 0};

// Three goods on sale read as 3 before the slash and the stall's limit after it.
std::string countText(int count) {
    return std::to_string(count) + "/" + std::to_string(kStallMaxGoods);
}

}  // namespace

// Shared by all instances, so a screen opened later goes on from the part of a second that the
// last one left.
float XStallParentLayer::_elapsed = 0;

// ---- A goods on sale ----

XStallSellingItemLayer* XStallSellingItemLayer::create() {
    return createScreen<XStallSellingItemLayer>();
}

bool XStallSellingItemLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize(kRowSize);
    addPicture("data/stall/line.png", {30, 0});
    const std::string font = XFontManager::SystemFont();
    _name = addLabel("", {90, 42}, {.size = 24, .font = font});
    _amount = addLabel(kAmountOnSale, {90, 5}, {.size = 22, .font = font});
    addLabel(kUnitPrice, {210, 5}, {.size = 22, .font = font});
    addPicture("data/commonui/gold.png", {280, 4});
    _price = addLabel("", {315, 5}, {.size = 22, .color = kYellow, .font = font});
    return true;
}

// Meant to run once for a row, since each call adds another cell. Goods with an unknown item type
// leave the row blank, with _info unset.
void XStallSellingItemLayer::setData(const proto::p_stall_goods_info& info) {
    const auto& goods = info.m_goods;
    if (goods.m_type_id <= 0 || data::XItemXml::Instance()->getData(goods.m_type_id) == nullptr) return;
    _info = info;
    auto* cell = items::XBagItem::create(100, 100);
    cell->setGoodsData(goods, items::kCellLevel);
    // At 0.7 the 100-unit cell takes 70 of the row's 79 units of height.
    cell->setScale(0.7f);
    cell->setPosition({4, 4});
    addChild(cell, 5);
    _name->setString(goods.m_display_name);
    _name->setTextColor(engine::Color4B(items::rgb(items::XBagCache::qualityColor(goods.m_quality))));
    _amount->setString(textOf(kAmountOnSale) + std::to_string(info.m_amount));
    _price->setString(std::to_string(info.m_price));
}

// The tick and the highlight are made together on the first selection, so a row never chosen
// carries neither and one null test covers both. Later calls only show or hide them.
void XStallSellingItemLayer::setSelect(bool selected) {
    _selected = selected;
    if (selected && _check == nullptr) {
        _check = addPicture("data/stall/gou.png", {40, 45}, 10);
        _highlight = addPicture("data/stall/selectbg.png", {0, 0}, -1);  // under the row's texts
    }
    if (_check != nullptr) {
        _check->setVisible(selected);
        _highlight->setVisible(selected);
    }
}

// ---- The selling side ----

XStallSellingLayer* XStallSellingLayer::create() {
    return createScreen<XStallSellingLayer>();
}

// The listener for goods updates is set up here, before init sends the request whose answer it
// takes.
XStallSellingLayer::XStallSellingLayer() {
    setTag(kNodeTag);
    // A listing changes nothing here by itself: the list follows the next goods update.
    listen(proto::m_role_stall_shangjia_toc::kName, [](void*) {});
    listen(&XStallSellingLayer::recv_m_role_stall_update_toc);
}

bool XStallSellingLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({480, 640});
    // The half-screen frame stands inside the panel's own border, from its inner edge to the bag's tabs.
    addPicture("data/commonui/banping_mc.png", {18, 18})->setScale(462.0f / 480, 527.0f / 560);
    const std::string font = XFontManager::SystemFont();
    addLabel(kStallName, {50, 495}, {.size = 22, .font = font});
    addPicture("data/stall/inputname.png", {170, 495});
    _name = XTextField::textFieldWithPlaceHolder("", {208, 30}, XTextAlign::Left, XFontManager::TTFFont(), 26);
    _name->setAnchorPoint({0, 0});
    _name->setPosition({180, 496});
    _name->setTextColor({0, 0, 0, 255});
    _name->setCharCountLimit(kNameLimit);
    _name->setString(textOf(kDefaultName));
    addChild(_name, 3);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {410, 486},
              &XStallSellingLayer::onButtonHelp);
    addButton({"data/stall/info1.png", "data/stall/info2.png", "data/stall/info3.png"}, {50, 32},
              &XStallSellingLayer::OnButtonClickInfo);
    _takeOff = addButton({"data/stall/down1.png", "data/stall/down2.png", "data/stall/down3.png"}, {280, 32},
                         &XStallSellingLayer::OnButtonClickDown);
    // Stays off until a row is touched; onListItemSelected turns it on.
    _takeOff->setEnable(false);
    // One column as wide as a row; the window of 335 units has room for a little over four rows of
    // 79.
    _list = addList({{52, 147}, {395, 335}}, kRowSize, 1);
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node*, int index) { onListItemSelected(index); });
    addPicture("data/commonui/line1.png", {40, 135});
    _countLabel = addLabel(countText(0), {360, 106}, {.size = 22, .font = font});
    // With no stall open there is nothing to ask for, and the list stays empty at a count of 0.
    if (commerceHost().ownStallOpen()) features::sendMessage(proto::m_role_stall_update_tos{});
    return true;
}

std::string XStallSellingLayer::getStallName() const {
    return _name->getString();
}

void XStallSellingLayer::setStallName(const std::string& name) {
    _name->setString(name);
}

// Empties the selling side once the stall has ended. The selection goes with the rows, since its
// lines name entries that are no longer listed.
void XStallSellingLayer::stallFinish() {
    _selection.clear();
    _list->reset();
    _count = 0;
    _countLabel->setString(countText(0));
    _takeOff->setEnable(false);
}

// The reply is taken as the full list and not as a change to it, so the rows are built again from
// nothing. The new rows come without ticks; a selection kept from before would let
// OnButtonClickDown send entries that nobody sees ticked.
void XStallSellingLayer::recv_m_role_stall_update_toc(const proto::m_role_stall_update_toc& reply) {
    _selection.clear();
    _list->reset();
    _count = 0;
    // The own stall holds at most its 20 entries too.
    for (const auto& info : sat::firstOf(reply.m_goods, static_cast<std::size_t>(kStallMaxGoods))) {
        auto* row = XStallSellingItemLayer::create();
        if (row == nullptr) continue;
        // A row left blank by setData is still added and counted, so the count follows the
        // server's entries.
        row->setData(info);
        _list->addItem(row);
        ++_count;
    }
    _countLabel->setString(countText(_count));
    // The selling layer finds its screen by tag; without one, only the list is brought up to date.
    // The bag is drawn again on the tab that was open, because goods may have moved between bag
    // and stall, and the gold because a sale may have changed it.
    if (auto* owner =
            dynamic_cast<XStallParentLayer*>(LayerManager::Instance()->getDialogByTag(XStallParentLayer::kTag))) {
        owner->showBag(owner->getChildType());
        owner->refreshGold();
    }
}

// A touch flips the row's tick and keeps _selection in step with it. An item that is not a selling
// row is ignored.
void XStallSellingLayer::onListItemSelected(int index) {
    auto* row = dynamic_cast<XStallSellingItemLayer*>(_list->getItem(index));
    if (row == nullptr) return;
    row->setSelect(!row->getSelect());
    const auto info = row->getgoodsinfo();
    if (row->getSelect()) {
        proto::p_xiajia_goods_info line;
        line.m_entry_id = info.m_entry_id;
        line.m_amount = info.m_amount;
        line.m_price = info.m_price;
        _selection.push_back(line);
    } else {
        // Lines are matched by entry id, so the order of ticking does not matter: ticking 5 and 8
        // and then unticking 5 leaves 8.
        std::erase_if(_selection, [&](const auto& line) { return line.m_entry_id == info.m_entry_id; });
    }
    // Stays on even when the last tick is removed; OnButtonClickDown turns an empty selection
    // away.
    _takeOff->setEnable(true);
}

// Sends the ticked entries and leaves the rows and the selection as they are. They change when the
// next goods update arrives.
void XStallSellingLayer::OnButtonClickDown() {
    if (_selection.empty()) return;
    proto::m_role_stall_xiajia_tos request;
    request.m_goods = _selection;
    features::sendMessage(request);
}

void XStallSellingLayer::OnButtonClickInfo() {
    if (auto* records = XStallRecordLayer::create()) records->show();
}

void XStallSellingLayer::onButtonHelp() {
    commerceHost().openHelp(kHelpPage);
}

// ---- The screen ----

XStallParentLayer* XStallParentLayer::create() {
    return createScreen<XStallParentLayer>();
}

XStallParentLayer::XStallParentLayer() {
    setTag(kTag);
    listen(&XStallParentLayer::recv_m_role_stall_request_toc);
    listen(&XStallParentLayer::recv_m_role_stall_finish_toc);
}

bool XStallParentLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addFrame("data/commonui/frame4.png");
    addPicture("data/stall/title.png", {50, 560}, 2);
    const char* tabs[3][2] = {{"data/stall/equip1.png", "data/stall/equip2.png"},
                              {"data/stall/item1.png", "data/stall/item2.png"},
                              {"data/stall/suipian1.png", "data/stall/suipian2.png"}};
    // The index doubles as the tab number given to showBag, and the tabs stand at x 500, 630 and
    // 760. The handler copies i, which is gone by the time a tab is pressed.
    for (int i = 0; i < 3; ++i) {
        _tabs[i] = addButton({tabs[i][0], tabs[i][1], ""}, {500.0f + 130.0f * static_cast<float>(i), 537},
                             [this, i] { showBag(i); });
    }
    // Four cells of 100 with three gaps of 10 fill the width of 430; the cell size matches the 100
    // by 120 that showBag creates.
    _bag = addList({{495, 130}, {430, 400}}, {100, 120}, 4, {10, 15});
    _bag->setScrollBarVisible(false);
    addPicture("data/stall/timebg.png", {510, 73});
    const std::string font = XFontManager::SystemFont();
    _countdown = addLabel("", {513, 74}, {.size = 22, .font = font});
    _countdown->setLocalZOrder(1);
    addPicture("data/commonui/di1.png", {510, 25})->setScale(0.6f, 0.7f);
    addPicture("data/commonui/gold.png", {530, 29}, 1);
    _gold = addLabel("", {572, 34}, {.size = 22, .color = kYellow, .font = font});
    _gold->setLocalZOrder(1);
    addPicture("data/commonui/line1.png", {520, 115});
    _start = addButton({"data/stall/btnstall1.png", "data/stall/btnstall2.png", "data/stall/btnstall3.png"}, {750, 40},
                       &XStallParentLayer::onButtonStall);
    // Shares its place with the start button, so one of the two has to be hidden at any time.
    _close = addButton({"data/stall/btnshoutan1.png", "data/stall/btnshoutan2.png", "data/stall/btnshoutan3.png"},
                       {750, 40}, &XStallParentLayer::OnButtonClickShoutan);
    _close->setVisible(false);
    _selling = XStallSellingLayer::create();
    addChild(_selling, 1);
    // A screen opened while the stall runs gets no new start reply, so it takes on the running
    // state here. The name comes from the role cache, as the new text field holds just the
    // default.
    if (commerceHost().ownStallOpen()) {
        _stalling = true;
        _selling->setStallName(XRoleCache::Instance()->_stallName);
        _start->setVisible(false);
        _close->setVisible(true);
    }
    refreshGold();
    // Comes after the tabs and the list are built, because showBag uses both.
    showBag(kStallTabEquipment);
    scheduleUpdate();
    return true;
}

void XStallParentLayer::refreshGold() {
    _gold->setString(std::to_string(items::XBagCache::Instance()->gold()));
}

// Rebuilds the bag side for a tab from the bag cache. It serves the tab buttons and also redraws
// after a goods update or the end of the stall, so it can run again for the same tab.
void XStallParentLayer::showBag(int tab) {
    // Sets all three buttons, which makes them act as one choice: the pressed one stays down and
    // the others come up.
    for (int i = 0; i < 3; ++i) _tabs[i]->setState(i == tab ? XButtonState::Pressed : XButtonState::Normal);
    _tab = tab;
    _bag->reset();
    const auto* bag = items::XBagCache::Instance();
    std::vector<proto::p_goods> goods;
    std::uint64_t options = 0;
    switch (tab) {
        case kStallTabEquipment:
            goods = bag->GetBagEquipItems(0, items::kSortDescending);
            std::sort(goods.begin(), goods.end(), items::SortBag2);
            options = items::kCellStars | items::kCellLevel | items::kCellQualityAnimation;
            break;
        case kStallTabGoods:
            goods = bag->GetBagGeneralItems(true);
            std::sort(goods.begin(), goods.end(), items::SortBag4);
            options = items::kCellStars | items::kCellLevel | items::kCellAmount | items::kCellQualityAnimation;
            break;
        // Any other tab number shows fragments. They keep the order the bag gives them and show an
        // amount but no stars or level.
        default:
            goods = bag->GetBagItemOfType(kFragmentType, items::kSortDescending);
            options = items::kCellAmount;
            break;
    }
    for (const auto& g : goods) {
        // Bound goods cannot be sold to another player.
        if (g.m_bind) continue;
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(g, options);
        // The cell's touch comes back to this screen, which decides whether the goods may go on
        // sale.
        cell->setTarget([this](items::XBagItem2* touched) {
            onListItemSelected(touched);
            return true;
        });
        _bag->addItem(cell);
    }
}

void XStallParentLayer::onListItemSelected(items::XBagItem2* cell) {
    if (cell == nullptr) return;
    if (!_stalling) return features::toastText(kNotStalling.value);
    // Equal to asking whether the limit is reached: with a limit of 20, a count of 19 still opens
    // the dialog and 20 gives the toast.
    if (_selling->getItemNum() > kStallMaxGoods - 1) return features::toastText(kStallFull.value);
    if (auto* dialog = XStallUpSettingLayer::create()) {
        dialog->setGoods(cell->goods());
        dialog->setTag(-1);
        dialog->show();
    }
}

// Asks the server to open the stall under the typed name. An empty name is dropped without a
// message and a refused one gives a toast. The buttons stay as they are until
// recv_m_role_stall_request_toc.
void XStallParentLayer::onButtonStall() {
    const auto name = _selling->getStallName();
    if (name.empty()) return;
    if (!XWordfilterManager::Instance()->checkWordAllow(name)) return features::toastText(kNameRefused.value);
    proto::m_role_stall_request_tos request;
    request.m_name = name;
    features::sendMessage(request);
}

void XStallParentLayer::OnButtonClickShoutan() {
    // Only asks; the screen leaves its running state when the finish reply comes or the time runs
    // out.
    if (_stalling) features::sendMessage(proto::m_role_stall_finish_tos{});
}

// The point where the stall counts as open on this screen. The finish time goes to the host, where
// update reads it back for the countdown.
void XStallParentLayer::recv_m_role_stall_request_toc(const proto::m_role_stall_request_toc& reply) {
    commerceHost().setStallFinishTime(reply.m_finish_time);
    // The name it opened under, for the screen opened again while the stall runs.
    XRoleCache::Instance()->_stallName = _selling->getStallName();
    _stalling = true;
    _start->setVisible(false);
    _close->setVisible(true);
    features::toastText(kStarted.value);
}

void XStallParentLayer::recv_m_role_stall_finish_toc(const proto::m_role_stall_finish_toc& /*reply*/) {
    stallFinished();
}

// Both ends of a stall lead here, the server's reply and the countdown in update. If the countdown
// gets here first, the reply that follows finds _stalling false and does not clear the list or
// show the toast a second time.
void XStallParentLayer::stallFinished() {
    // Handled once: a stall that has ended is not ended again, whatever the role's state still says.
    if (!_stalling) return;
    commerceHost().setStallFinishTime(0);
    // Cleared before the bag and list are redrawn, and from then on update returns at once, so the
    // emptied countdown text is not written again.
    _stalling = false;
    _countdown->setString("");
    _start->setVisible(true);
    _close->setVisible(false);
    _selling->stallFinish();
    // Draws the bag again as it now stands, on the tab the player had open.
    showBag(_tab);
    features::toastText(kEnded.value);
}

// Runs each frame but renews the text about once a second: frames of 0.4 s add up to 0.4, 0.8 and
// 1.2, and the third one passes.
void XStallParentLayer::update(float dt) {
    if (!_stalling) return;
    _elapsed += dt;
    if (_elapsed <= 1.0f) return;
    // Dropping the surplus above one second does no harm, because the time left is worked out from
    // the finish time and not counted down.
    _elapsed = 0;
    const std::int64_t left = commerceHost().stallFinishTime() - data::tableContext().serverTime();
    // One second left is still shown; at 0 the stall ends on this screen without waiting for the
    // server's reply.
    if (left < 1) return stallFinished();
    _countdown->setString(textOf(kTimeLeft) + stallTimeLeft(left));
}

}  // namespace commerce

namespace nav {

// Puts a new screen on top without looking for one already open.
void openOwnStall() {
    if (auto* stall = commerce::XStallParentLayer::create()) stall->push();
}

// Does nothing when the stall screen is already open, so repeated calls do not stack a second one.
void openOwnStallPanel() {
    if (LayerManager::Instance()->getDialogByTag(commerce::XStallParentLayer::kTag) != nullptr) return;
    openOwnStall();
}

}  // namespace nav
