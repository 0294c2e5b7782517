/*
 * Takes the player from a list of the map's stalls to one stall's goods and on to a purchase.
 * Choosing a stall stores its role id, name and tile in statics; within reach the browser opens at
 * once, otherwise the role walks there first and a callback opens it from those statics. The
 * browser then asks the server for the goods, and both the browse reply and the buy reply go
 * through the same fill, which rebuilds the rows and selects the first. The purchase dialog works
 * on its own copy of the chosen goods and sends the buy request, whose reply the browser handles.
 */
#include "features/commerce/stall/stall_browser.h"

#include <array>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/commerce/shop/shop_price.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_rules.h"
#include "features/items/bag_cache.h"
#include "features/items/info_pages.h"
#include "features/items/item_cells.h"
#include "features/items/item_rules.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_buy_tos.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_stall_goods_info.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/sound_manager.h"
#include "ui/text_field.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace commerce {

namespace {

constexpr TextId kListTitle{11000235};
constexpr TextId kNoStalls{11000319};
constexpr TextId kKeepsOwnStall{11000601};
constexpr TextId kBelowGate{11000815};
constexpr TextId kOnSale{11000047};
constexpr TextId kWeight{11000220};
constexpr TextId kScore{11000221};
constexpr TextId kBase{11000223};
constexpr TextId kEffect{11000226};
constexpr TextId kDescription{11000227};
constexpr TextId kLevel{17000034};
constexpr engine::Size kStallRow{303, 111};
constexpr engine::Size kGoodsRow{395, 79};
// The row count from which a purchase keeps the scroll position. Four goods rows of 79 take 316 of
// the list's height of 346 and still fit, while five take 395 and have to scroll.
constexpr int kSavedRows = 5;
constexpr engine::Color3B kYellow{255, 230, 0};
constexpr engine::Color3B kBlue{0, 192, 255};
constexpr engine::Color3B kHighlight{255, 200, 80};

// Three goods with a limit of 20 give "3/20".
std::string countText(std::size_t count) {
    return std::to_string(count) + "/" + std::to_string(kStallMaxGoods);
}

// Shared look of one attribute row; only the place and the colour vary, and the name and value
// places are offsets that stay the same for each row.
items::RowLayout attrLayout(engine::Vec2 at, engine::Color3B colour = engine::Color3B::WHITE) {
    return {.origin = at,
            .background = "data/commonui/di4.png",
            .namePlace = {8, 4},
            .valuePlace = {72, 4},
            .colour = colour,
            .size = 20};
}

// Draws a section's dividing line at one place and, when the plate has a place of its own, a
// half-width bar with the heading. A negative plate x stops after the line, and the text is then
// not used.
void header(engine::Node* area, engine::Vec2 line, engine::Vec2 plate, TextId text) {
    auto* rule = engine::Sprite::create("data/bag/line2.png");
    rule->setAnchorPoint({0, 0});
    rule->setPosition(line);
    area->addChild(rule);
    if (plate.x < 0) return;
    auto* back = engine::Sprite::create("data/commonui/lanmu.png");
    back->setAnchorPoint({0, 0});
    back->setPosition(plate);
    back->setScaleX(0.5f);
    area->addChild(back);
    // Dark text reads on the gold bar.
    items::addBarHeading(area, *back, textOf(text), 10, 20, engine::Color3B::BLACK);
}

XRichEdit* richText(engine::Node* area, engine::Vec2 at, engine::Size size, const std::string& text) {
    auto* edit = XRichEdit::create();
    edit->setup(text, size, XFontManager::TTFFont(), 18, 0xFFFFFF);
    edit->setString(text);  // setup only lays out the box
    edit->setPosition(at);
    area->addChild(edit, 2);
    return edit;
}

}  // namespace

// These outlive the list panel, because the walk's callback reads them when no row may be left to
// ask. There is one set for the whole program, so a later choice replaces an earlier one, even one
// whose walk is still under way.
int XStallOtherLayer::_roleID = 0;
std::string XStallOtherLayer::_stallName;
XStallOtherLayer::Tile XStallOtherLayer::_stallTPos;

// ---- The list of the map's stalls ----

XStallOtherItemLayer* XStallOtherItemLayer::create() {
    return createScreen<XStallOtherItemLayer>();
}

// The label texts here are placeholders until setup replaces them, so setup has to follow create.
bool XStallOtherItemLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize(kStallRow);
    addPicture("data/stall/stall.png", {40, 35});
    const std::string font = XFontManager::SystemFont();
    _stallLabel = addLabel("Stall name", {120, 50}, {.size = 24, .color = kYellow, .font = font});
    _roleLabel = addLabel("XRole name", {120, 25}, {.size = 22, .font = font});
    return true;
}

// Keeps the values next to the labels, since the list later reads the role, name and tile back
// from the row that was chosen.
void XStallOtherItemLayer::setup(int roleId, const std::string& stallName, const std::string& roleName, int x, int y) {
    _roleId = roleId;
    _stallName = stallName;
    _x = x;
    _y = y;
    _stallLabel->setString(stallName);
    _roleLabel->setString(roleName);
}

XStallOtherLayer* XStallOtherLayer::create() {
    return createScreen<XStallOtherLayer>();
}

XStallOtherLayer::XStallOtherLayer() {
    setTag(kTag);
}

bool XStallOtherLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/stall/recordbg.png");
    addButton({"data/commonui/close1.png", "data/commonui/close2.png", ""}, {580, 342}, [this] { close(); });
    const std::string font = XFontManager::SystemFont();
    addLabel(kListTitle, centre(325, 380), {.size = 26, .font = font, .anchor = {0.5f, 0.5f}});
    // Two rows of 303 with a gap of 6 make exactly the width of 612, and three of 111 make the
    // height of 333.
    _list = addList({{23, 17}, {612, 333}}, kStallRow, 2, {6, 0});
    _list->setItemBg("data/stall/item.png", "data/stall/itemselect.png");
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node*, int index) { onListItemSelected(index); });
    // The stalls as they stand now; the list is not refreshed while it is open.
    for (const auto& stall : commerceHost().mapStalls()) {
        auto* row = XStallOtherItemLayer::create();
        if (row == nullptr) continue;
        row->setup(stall.roleId, stall.stallName, stall.roleName, stall.x, stall.y);
        _list->addItem(row);
    }
    // Judged by the rows actually added, so the notice also appears when stalls exist but no row
    // could be created for them.
    if (_list->size() == 0) addLabel(kNoStalls, centre(325, 262), {.size = 32, .font = font, .anchor = {0.5f, 0.5f}});
    return true;
}

// Reuses a browser that is already open, so a second choice refills it instead of stacking another
// panel. The cast also gives null when the tag belongs to another kind of dialog, and a new
// browser is made then. The request goes out last because it writes to the title label, which
// exists only after init.
void openStoredStall() {
    auto* browser =
        dynamic_cast<XStallOtherViewLayer*>(LayerManager::Instance()->getDialogByTag(XStallOtherViewLayer::kTag));
    if (browser == nullptr) {
        browser = XStallOtherViewLayer::create();
        if (browser == nullptr) return;
        browser->show();
    }
    browser->send_m_role_stall_guangtan_tos(XStallOtherLayer::_roleID, XStallOtherLayer::_stallName);
}

// The statics are written before any branch, since both ways of opening the browser read them and
// not the row. An index without a stall row changes nothing.
void XStallOtherLayer::onListItemSelected(int index) {
    auto* row = dynamic_cast<XStallOtherItemLayer*>(_list->getItem(index));
    if (row == nullptr) return;
    _roleID = row->roleId();
    _stallName = row->stallName();
    _stallTPos = {row->x(), row->y()};
    auto& host = commerceHost();
    // A stall exactly kStallReach away still counts as near. This test comes before the one for
    // the own stall, so a role that is selling can look at stalls beside it and is only kept from
    // walking away.
    if (host.distanceTo(_stallTPos.x, _stallTPos.y) <= kStallReach) return openStoredStall();
    if (host.ownStallOpen()) return features::toastText(kKeepsOwnStall.value);
    // The callback captures nothing and takes the stall from the statics, so it does not depend on
    // this panel still being there on arrival.
    host.walkTo(_stallTPos.x, _stallTPos.y, kStallReach, [] { openStoredStall(); });
}

// ---- The browser ----

XStallOtherViewLayer* XStallOtherViewLayer::create() {
    return createScreen<XStallOtherViewLayer>();
}

// The listeners are registered in the constructor, ahead of the first request, so that its reply
// finds them in place.
XStallOtherViewLayer::XStallOtherViewLayer() {
    XSoundManager::playNpcEffect("audio/baitan.mp3");
    setTag(kTag);
    listen(&XStallOtherViewLayer::recv_m_role_stall_guangtan_toc);
    listen(&XStallOtherViewLayer::recv_m_role_stall_buy_toc);
}

bool XStallOtherViewLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addFrame("data/commonui/frame4.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    _empty = addPicture("data/stall/none.png", {150, 300}, 2);
    _list = addList({{52, 176}, {395, 346}}, kGoodsRow, 1);
    _list->setTarget([this](engine::Node*, int index) { onListItemSelected(index); });
    const std::string font = XFontManager::SystemFont();
    _title =
        addLabel("Stall name", centre(480, 580), {.size = 36, .color = kYellow, .font = font, .anchor = {0.5f, 0.5f}});
    _count = addLabel(countText(0), {360, 130}, {.size = 22, .font = font});
    addPicture("data/commonui/line1.png", {60, 160});
    addPicture("data/commonui/di1.png", {30, 40})->setScale(0.7f, 0.8f);
    addPicture("data/commonui/gold.png", {50, 50}, 1);
    _gold = addLabel(std::to_string(items::XBagCache::Instance()->gold()), {92, 52},
                     {.size = 22, .color = kYellow, .font = font});
    _gold->setLocalZOrder(1);
    _buy = addButton({"data/stall/buy1.png", "data/stall/buy2.png", "data/stall/buy3.png"}, {275, 40},
                     &XStallOtherViewLayer::onButtonBuy);
    // Nothing is chosen yet; filling the list with goods, or choosing a row, enables buying.
    _buy->setEnable(false);
    // A node of its own for everything that describes the chosen goods, so the details can be
    // thrown away and rebuilt without touching the rest of the panel.
    _details = engine::Node::create();
    addChild(_details, 3);
    _more = addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {870, 380},
                      &XStallOtherViewLayer::OnButtonClickMore);
    // Above the details node at 3, or the details drawn there would cover the button.
    _more->setLocalZOrder(10);
    _more->setVisible(false);
    return true;
}

// Remembers the seller for the later purchase, which needs the role id. The title comes from the
// caller's name at once and does not wait for the reply.
void XStallOtherViewLayer::send_m_role_stall_guangtan_tos(int roleId, const std::string& stallName) {
    proto::m_role_stall_guangtan_tos request;
    request.m_role_id = roleId;
    features::sendMessage(request);
    _seller = roleId;
    _title->setString(stallName);
}

// Rebuilds the whole list from a reply, for browsing and after a purchase alike. Earlier rows are
// dropped, and the selection moves to the first row whatever was chosen before.
void XStallOtherViewLayer::fill(const std::vector<proto::p_stall_goods_info>& all) {
    // A stall holds at most its 20 entries; a longer list from the server is cut there before rows are made.
    const auto goods = sat::firstOf(all, static_cast<std::size_t>(kStallMaxGoods));
    _list->reset();
    for (const auto& info : goods) {
        auto* row = XStallSellingItemLayer::create();
        if (row == nullptr) continue;
        row->setData(info);
        _list->addItem(row);
        // The size is 1 only right after the first row went in, so this runs once per fill. If
        // creating a row fails, the next one that succeeds becomes row 0 and is selected instead.
        if (_list->size() == 1) onListItemSelected(0);
    }
    const bool any = !goods.empty();
    _empty->setVisible(!any);
    _more->setVisible(any);
    _buy->setEnable(any);
    // With no goods no row gets selected, so the details of the previous selection would stay on
    // screen without this.
    if (!any) _details->removeAllChildren();
    // Counts the goods after the cut: a reply with 23 entries shows "20/20".
    _count->setString(countText(goods.size()));
}

void XStallOtherViewLayer::recv_m_role_stall_guangtan_toc(const proto::m_role_stall_guangtan_toc& reply) {
    fill(reply.m_goods);
}

// A purchase answers with the stall's goods, so the list is rebuilt from it and the player's gold
// is shown anew from the bag cache.
void XStallOtherViewLayer::recv_m_role_stall_buy_toc(const proto::m_role_stall_buy_toc& reply) {
    // Both values must be read before fill, which resets the list. The old row count decides: with
    // 7 rows before the purchase the position is put back, with 3 the list goes to its top.
    const bool keep = _list->size() >= kSavedRows;
    const auto at = _list->getContainerPos();
    fill(reply.m_goods);
    keep ? _list->setContainerPos(at) : _list->gotoTop();
    _gold->setString(std::to_string(items::XBagCache::Instance()->gold()));
}

// Makes one row the chosen goods: clears the mark on all stall rows, sets it on this one and draws
// the details.
void XStallOtherViewLayer::onListItemSelected(int index) {
    auto* row = dynamic_cast<XStallSellingItemLayer*>(_list->getItem(index));
    if (row == nullptr) return;
    // A copy, so the chosen goods stay valid when a refill removes the row they came from.
    _selected = row->getgoodsinfo();
    if (data::XItemXml::Instance()->getData(_selected.m_goods.m_type_id) == nullptr) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* other = dynamic_cast<XStallSellingItemLayer*>(_list->getItem(i))) other->setSelect(false);
    }
    if (_list->size() > 0) {
        // Set before showDetails, which has the last word here and hides the button again for
        // goods with the short layout.
        _more->setVisible(true);
        _buy->setEnable(true);
    }
    row->setSelect(true);
    showDetails();
}

// Rebuilds the details from nothing, in one of two layouts picked by the goods' type. The caller
// has already checked that the item table knows the type id; the entry is used here without
// another check.
void XStallOtherViewLayer::showDetails() {
    _details->removeAllChildren();
    const auto& goods = _selected.m_goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    auto* cell = items::XBagItem::create(100, 100);
    cell->setGoodsData(goods, items::kCellQualityAnimation);
    cell->setPosition({530, 425});
    _details->addChild(cell, 2);
    auto* plate = engine::Sprite::create("data/bag/imgname.png");
    plate->setAnchorPoint({0, 0});
    plate->setPosition({633, 496});
    _details->addChild(plate, 1);
    auto* name = items::addText(_details, item->name, {645, 505}, 22);
    name->setLocalZOrder(2);
    // Types 1 to 99 go on to the long layout with stars, score and attributes. Others, such as 0
    // or 100, get the amount on sale and two texts, then leave early.
    if (goods.m_type < 1 || goods.m_type > 99) {
        items::addText(_details, formatText(kOnSale, _selected.m_amount), {650, 440}, 22);
        header(_details, {625, 378}, {495, 363}, kEffect);
        richText(_details, {510, 270}, {412, 84}, item->desc_effect);
        header(_details, {625, 224}, {495, 209}, kDescription);
        richText(_details, {510, 116}, {412, 84}, item->desc);
        _more->setVisible(false);
        return;
    }
    // The texts at x 810 leave the plate less room than its picture is long: it ends short of them, and the name
    // keeps within it.
    constexpr float kPlateRight = 802;
    // The plate starts at x 633 and may be 802 - 633 = 169 wide. A picture of 200 would be scaled
    // to 0.845, while a narrower one keeps its size.
    if (const float width = plate->getContentSize().width; width > kPlateRight - 633)
        plate->setScaleX((kPlateRight - 633) / width);
    // The name starts at 645 and ends 8 before the plate does, which leaves it 149.
    name->shrinkToWidth(kPlateRight - 8 - 645, 14);
    items::addStars(_details, items::boostStarCount(goods, item), {483, 490}, {0, -35});
    items::addSubQualityMark(_details, items::subQualityPlus(goods), {690, 450});
    items::addText(_details, formatText(kWeight, goods.m_weight), {810, 500}, 22);
    items::addText(_details, formatText(kScore, goods.m_score), {810, 467}, 22);
    items::addText(_details, formatText(kLevel, goods.m_level), {810, 435}, 22, kHighlight);
    header(_details, {660, 398}, {530, 383}, kBase);
    constexpr std::array<int, 3> kBaseNames{11000099, 11000100, 11000101};
    const auto base = items::baseBlock(goods, kBaseNames, {0, 0, 0});
    // The first base attribute has a line to itself; the second and third share the line below,
    // 175 apart, the same step as the columns of the later blocks.
    const engine::Vec2 basePlaces[] = {{535, 350}, {535, 321}, {710, 321}};
    for (int i = 0; i < 3; ++i) {
        // A row without attributes of its kinds still names its kind.
        const int name = base.nameTexts[i] != 0 ? base.nameTexts[i] : kBaseNames[i];
        items::addAttrRows(_details, {{0, name, base.values[i]}}, attrLayout(basePlaces[i]));
    }
    // The negative plate place leaves only the line, without a bar or heading.
    header(_details, {660, 308}, {-1, -1}, kBase);
    items::addAttrRows(_details, items::levelUpExtraRows(goods),
                       {.origin = {535, 265},
                        .columnStep = {175, 0},
                        .columns = 8,
                        .background = "data/commonui/di4.png",
                        .namePlace = {8, 4},
                        .valuePlace = {72, 4},
                        .colour = kBlue,
                        .size = 20});
    header(_details, {660, 250}, {-1, -1}, kBase);
    items::addAttrRows(_details, items::washRows(goods.m_wash_attrs),
                       {.origin = {535, 210},
                        .columnStep = {175, 0},
                        .rowStep = {0, -30},
                        .columns = 2,
                        .background = "data/commonui/di4.png",
                        .namePlace = {8, 4},
                        .valuePlace = {72, 4},
                        .size = 20});
    header(_details, {660, 150}, {530, 135}, kDescription);
    richText(_details, {535, 30}, {420, 100}, item->desc);
    _more->setVisible(true);
}

// A role exactly at the gate's level may buy; one below it gets a message and no dialog.
void XStallOtherViewLayer::onButtonBuy() {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.Stall;
    if (commerceHost().roleLevel() < gate.level) return features::toastText(kBelowGate.value);
    if (auto* dialog = XStallBuyLayer::create()) {
        // The dialog copies the goods and the seller, so a refill of the browser behind it does
        // not change what is being bought. It is filled before it is shown.
        dialog->setGoods(_selected, _seller);
        dialog->setTag(-1);
        dialog->show();
    }
}

void XStallOtherViewLayer::OnButtonClickMore() {
    if (auto* more = items::XInfoEquipAttrPageHelp::create()) {
        more->setData(_selected.m_goods);
        more->show();
    }
}

// ---- The purchase dialog ----

XStallBuyLayer* XStallBuyLayer::create() {
    return createScreen<XStallBuyLayer>();
}

XStallBuyLayer::XStallBuyLayer()
    : XAmountDialog(
          AmountDialogLayout{.background = "data/commonui/screensmall.png",
                             .cellAt = {40, 155},
                             .namePlateAt = {30, 100},
                             .namePlate = "data/bag/imgname.png",
                             .nameAt = {140, 122},
                             .fieldAt = {275, 200},
                             .fieldFontSize = 30,
                             .icon = "data/shop/shop/gold.png",
                             .buy = {"data/stall/buy1.png", "data/stall/buy2.png", "data/stall/buy3.png"},
                             .cancel = {"data/commonui/askcancel1.png", "data/commonui/askcancel2.png", ""}}) {}

// Starts a purchase at an amount of 1. The goods and seller are stored first because updateInfo,
// called last, works out the limit and the total from them. An item the table does not know leaves
// the display as it was.
void XStallBuyLayer::setGoods(const proto::p_stall_goods_info& goods, int sellerRoleId) {
    _goods = goods;
    _seller = sellerRoleId;
    if (data::XItemXml::Instance()->getData(goods.m_goods.m_type_id) == nullptr) return;
    showGoods(goods.m_goods.m_type_id, &goods.m_goods,
              items::kCellStars | items::kCellLevel | items::kCellQualityAnimation, goods.m_goods.m_display_name);
    _amount = 1;
    _stockTitle->setVisible(true);
    _stock->setVisible(true);
    _stock->setString(std::to_string(goods.m_amount));
    updateInfo();
}

// Brings the amount into range before anything is shown. With 5 on sale, 7 becomes 5 and 0 becomes
// 1. The lower bound is applied last, so a stock of 0 still gives 1, which onButtonBuy then
// refuses.
void XStallBuyLayer::updateInfo() {
    _amount = std::max(std::min(_amount, _goods.m_amount), 1);
    showAmount(_goods.m_amount);
    updateMoney(stallTotal(_goods.m_price, _amount));
}

// Shows the total and compares it with the gold in the bag cache at this moment. It runs again
// with each updateInfo, so the mark follows the amount. The total is 64-bit, as price times amount
// can outgrow an int.
void XStallBuyLayer::updateMoney(std::int64_t total) {
    _price->setString(std::to_string(total));
    // Only gold pays at a stall, not bound gold.
    const bool covered = affordable(items::XBagCache::Instance()->gold(), total);
    showAffordable(covered, covered);
}

void XStallBuyLayer::onButtonBuy() {
    // Needed besides the clamp in updateInfo: with a stock of 0 the amount is 1, and this keeps
    // that request from being sent.
    if (_amount <= 0 || _amount > _goods.m_amount) return;
    proto::m_role_stall_buy_tos request;
    request.m_role_id = _seller;
    // The entry's id within the stall, not the item's type id, tells the server which goods are
    // meant.
    request.m_id = _goods.m_entry_id;
    request.m_num = _amount;
    features::sendMessage(request);
    // Closes without waiting for the answer; the browser listens for the reply and refreshes its
    // list and gold.
    close();
}

}  // namespace commerce

namespace nav {

void openStallList() {
    if (auto* list = commerce::XStallOtherLayer::create()) list->show();
}

// Opens a stall whose owner the caller already knows, with no distance check or walk. It reuses an
// open browser as openStoredStall does, but takes the owner and name from its arguments and leaves
// the stored stall untouched.
void openOtherStall(int ownerId, const std::string& stallName) {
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
