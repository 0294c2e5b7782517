/*
 * Lays out the wash page and keeps it in step with the chosen equipment, the ticked locks and the
 * server's replies. SetBagItem fills the equipment and its lockable lines, while UpDataUI fills
 * the two comparison columns and decides which request buttons show. Ticks become line slots in
 * _locked, which sets the price in UpdateMoney and goes out with a wash request. A wash reply
 * refreshes just the comparison; a save reply rereads the equipment from the bag and hands it to
 * the open boost panel too. While the money falls short, a one-second timer blinks the cost label.
 */
#include "features/items/boost/wash_page.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_tos.h"
#include "protocol/messages/items/m_equip_xilian_toc.h"
#include "protocol/messages/items/m_equip_xilian_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/button.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kLockedSlot{11001105};
constexpr TextId kSilverShort{11001210};
constexpr TextId kGoldShort{11001211};
constexpr std::array<float, XEquipBoostWashPage::kRows> kLockY{255, 185, 115, 45};
constexpr std::array<float, XEquipBoostWashPage::kRows> kLineY{260, 195, 130, 65};
constexpr const char* kBlinkKey = "wash_cost_blink";
const engine::Color3B kYellow{255, 230, 0};

engine::Color4B colourOf(const proto::p_fu_hun_attr& line) {
    return engine::Color4B(rgb(washLineColour(line)));
}

}  // namespace

XEquipBoostWashPage* XEquipBoostWashPage::create() {
    return createScreen<XEquipBoostWashPage>();
}

XEquipBoostWashPage::XEquipBoostWashPage() {
    listen(&XEquipBoostWashPage::recv_m_equip_xilian);
    listen(&XEquipBoostWashPage::recv_m_equip_xilian_save2);
}

// _stored is left as it was, so the lockable lines still show the equipment as last set through
// SetBagItem, and the washed lines appear in the comparison alone.
void XEquipBoostWashPage::recv_m_equip_xilian(const proto::m_equip_xilian_toc& reply) {
    UpDataUI(reply.m_goods);
}

void XEquipBoostWashPage::recv_m_equip_xilian_save2(const proto::m_equip_xilian_save_toc& reply) {
    // The reply is read for its id alone; the lines come from the bag, so the bag must already
    // hold the saved equipment when this runs.
    const auto goods = XBagCache::Instance()->GetBagGoodInfo(reply.m_goods_id);
    UpDataUI(goods);
    // The cast also yields null when no dialog has the tag, so this page is updated even without
    // the panel.
    if (auto* panel = dynamic_cast<XEquipBoost*>(LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag))) {
        panel->SetBagItem(goods);
    }
    // The effect plays only once the keep button has been pressed on this page.
    if (_keep) playItemEffect(data::XGameConfigXml::Instance()->uiEffect.Washsuc);
}

// The blink callback captures this page, so it must not outlive it.
XEquipBoostWashPage::~XEquipBoostWashPage() {
    unschedule(kBlinkKey);
}

bool XEquipBoostWashPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame4.png");
    addPicture("data/equipboost/wash/box2.png", {40, 345});
    // The name's plate sits over the top edge of the item's box, in front of it, with the name on the plate.
    addPicture("data/equipboost/name.png", {130, 478}, 1);
    _name = addLabel("", centre(240, 500), {.size = 24, .anchor = {0.5f, 0.5f}});
    _name->setLocalZOrder(2);
    addPicture("data/equipboost/wash/box1.png", {40, 20});
    addPicture("data/equipboost/wash/max.png", {370, 300});
    _cell = XBagItem::create(100, 100);
    _cell->setPosition({170, 370});
    addChild(_cell, 2);
    _stars = engine::Node::create();
    addChild(_stars, 3);
    for (std::size_t row = 0; row < kRows; ++row) {
        auto* lock = XCheckBox::create();
        lock->setup(engine::Vec2{70, kLockY[row]}, "data/equipboost/wash/lock1.png", "data/equipboost/wash/lock2.png",
                    "data/equipboost/wash/lock3.png");
        // The target ignores which box was clicked, because OnCheckBoxSelect reads all the boxes
        // again.
        lock->setTarget([this](engine::Node*) { OnCheckBoxSelect(); });
        addChild(lock, 3);
        _locks[row] = lock;
        _lineNames[row] = addLabel("", {140, kLineY[row]}, {.size = 22});
        _lineValues[row] = addLabel("", {250, kLineY[row]}, {.size = 22});
        _lineMax[row] = addLabel("", {380, kLineY[row] + 10}, {.size = 22, .color = engine::Color3B::RED});
    }
    addPicture("data/equipboost/wash/box3.png", {490, 220});
    addPicture("data/equipboost/wash/box3.png", {730, 220});
    addPicture("data/equipboost/wash/cur.png", {536, 447});
    addPicture("data/equipboost/wash/new.png", {773, 447});
    addPicture("data/equipboost/wash/right.png", {690, 290});
    // The first four labels form the column of current lines, the next four the column of new
    // ones. For i = 5 the label lands at x 745 and y 400 - 40 * 1 = 360, the second row of the new
    // lines.
    for (std::size_t i = 0; i < std::size_t{kRows} * 2; ++i) {
        const float x = i < kRows ? 505 : 745;
        const float y = 400 - 40.0f * static_cast<float>(i % kRows);
        _compareNames[i] = addLabel("", {x, y}, {.size = 20});
        _compareValues[i] = addLabel("", {x + 110, y}, {.size = 20});
    }
    _goldTips = addPicture("data/equipboost/wash/goldtips.png", {505, 175});
    _goldTips->setVisible(false);
    addPicture("data/commonui/di1.png", {490, 60});
    _costIcon = addPicture("data/commonui/silver.png", {510, 76});
    _costLabel = addLabel("", {552, 80}, {.size = 22, .color = kYellow});
    addButton({"data/equipboost/wash/silver1.png", "data/equipboost/wash/silver2.png", ""}, {538, 130},
              &XEquipBoostWashPage::OnButtonClickSilver);
    addButton({"data/equipboost/wash/gold1.png", "data/equipboost/wash/gold2.png", ""}, {640, 130},
              &XEquipBoostWashPage::OnButtonClickGold);
    // The wash and keep buttons share one position, so exactly one of them may be visible;
    // UpDataUI switches between them.
    _wash = addButton({"data/equipboost/wash/xilian1.png", "data/equipboost/wash/xilian2.png", ""}, {742, 120},
                      &XEquipBoostWashPage::OnButtonClickXiLian);
    _keepButton = addButton({"data/equipboost/wash/baoliu1.png", "data/equipboost/wash/baoliu2.png", ""}, {742, 120},
                            &XEquipBoostWashPage::OnButtonClickRetaion);
    _rewash = addButton({"data/maid/maid/btn_rewash1.png", "data/maid/maid/btn_rewash2.png", ""}, {742, 40},
                        &XEquipBoostWashPage::OnButtonClickReXilian);
    _keepButton->setVisible(false);
    _rewash->setVisible(false);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {860, 540}, [] {});
    // Runs last because it writes to the cost icon and label created above.
    UpdateMoney();
    return true;
}

// The ids must be compared before _stored is overwritten, and _rowLines must be empty before
// updateTiaoMu, which otherwise keeps the slots of the previous equipment.
void XEquipBoostWashPage::SetBagItem(const proto::p_goods& goods) {
    _stars->removeAllChildren();
    _rowLines.clear();
    // The locks hold while the same equipment stays chosen.
    if (goods.m_id != _stored.m_id) _locked.clear();
    _stored = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    _name->setString(item ? item->name : goods.m_display_name);
    _cell->setGoodsData(goods, kCellLevel | kCellQualityAnimation);
    const int stars = std::min(boostStarCount(goods, item), kMostStars);
    // Each star moves the start left by 16, half the spacing of 32, so the row stays centred: 3
    // stars start at x 172 and 5 stars at x 140.
    addStars(_stars, stars, {static_cast<float>(220 - 16 * stars), 430}, {32, 0});
    updateTiaoMu();
    boostSelection() = goods;
}

// Fills the comparison and the buttons but leaves the name, the cell and the lockable lines alone;
// SetBagItem covers those.
void XEquipBoostWashPage::setData(const proto::p_goods& goods) {
    _stored = goods;
    UpDataUI(_stored);
}

// Every row is first put into its closed look, then rows that have a wash line are opened over it,
// so equipment with fewer lines leaves nothing behind from the last one.
void XEquipBoostWashPage::updateTiaoMu() {
    for (std::size_t row = 0; row < kRows; ++row) {
        _locks[row]->setSelected(false);
        _locks[row]->setEnable(false);
        _lineNames[row]->setString(textOf(kLockedSlot));
        _lineNames[row]->setTextColor({255, 0, 0, 255});
        _lineValues[row]->setString("");
        _lineMax[row]->setString("");
    }
    const auto& lines = _stored.m_wash_attrs;
    for (std::size_t row = 0; row < kRows && row < lines.size(); ++row) {
        const auto& line = lines[row];
        _locks[row]->setEnable(true);
        // Remembers which line slot a row shows. Locks are kept by this slot, not by row number,
        // so a tick on the first row stores that line's slot value.
        if (_rowLines.size() <= row) _rowLines.push_back(line.m_slot);
        const bool locked = std::find(_locked.begin(), _locked.end(), line.m_slot) != _locked.end();
        _locks[row]->setSelected(locked);
        // A text id of 0 means the attribute has no name, and the label stays empty.
        const int name = attrNameText(line.m_attr_type);
        _lineNames[row]->setString(name ? textOf(TextId{name}) : "");
        _lineNames[row]->setTextColor(colourOf(line));
        _lineValues[row]->setString(std::to_string(line.m_attr_value));
        _lineValues[row]->setTextColor(colourOf(line));
        _lineMax[row]->setString(std::to_string(line.m_max_value));
    }
}

// Old texts are cleared first because the new goods may have fewer lines. New lines waiting on the
// goods mean an undecided wash, so keep and rewash replace the plain wash button until those lines
// are gone.
void XEquipBoostWashPage::UpDataUI(const proto::p_goods& goods) {
    for (std::size_t i = 0; i < std::size_t{kRows} * 2; ++i) {
        _compareNames[i]->setString("");
        _compareValues[i]->setString("");
    }
    const auto show = [this](const std::vector<proto::p_fu_hun_attr>& lines, std::size_t first) {
        // At most four lines fit a column; without this bound the current lines would run into the
        // labels of the new ones.
        for (std::size_t i = 0; i < kRows && i < lines.size(); ++i) {
            const int name = attrNameText(lines[i].m_attr_type);
            _compareNames[first + i]->setString(name ? textOf(TextId{name}) : "");
            _compareNames[first + i]->setTextColor(colourOf(lines[i]));
            _compareValues[first + i]->setString(std::to_string(lines[i].m_attr_value));
            _compareValues[first + i]->setTextColor(colourOf(lines[i]));
        }
    };
    show(goods.m_wash_attrs, 0);
    show(goods.m_new_wash_attrs, kRows);
    const bool pending = !goods.m_new_wash_attrs.empty();
    _wash->setVisible(!pending);
    _keepButton->setVisible(pending);
    _rewash->setVisible(pending);
    UpdateMoney();
}

// Rebuilds the whole lock list from the boxes. With rows showing slots 1, 2 and 3 and the first
// and third ticked, _locked becomes 1 and 3, and the price is that for two locks.
void XEquipBoostWashPage::OnCheckBoxSelect() {
    std::vector<bool> ticked;
    for (std::size_t row = 0; row < _rowLines.size() && row < kRows; ++row)
        ticked.push_back(_locks[row]->getSelected());
    _locked = lockedLines(ticked, _rowLines);
    UpdateMoney();
}

void XEquipBoostWashPage::UpdateMoney() {
    _cost = washCost(static_cast<int>(_locked.size()));
    _costIcon->setTexture(_currency == kWashGold ? "data/commonui/gold.png" : "data/commonui/silver.png");
    const int price = washPrice(_currency, _cost);
    const std::string shown = _currency == kWashGold ? std::to_string(price) : itemsHost().formatSilver(price);
    // A blink may still be running from the last price or currency, so it is stopped before
    // deciding whether a new one is needed.
    unschedule(kBlinkKey);
    _costLabel->setString(shown);
    if (washAffordable(_currency, price)) {
        _costLabel->setTextColor(engine::Color4B(kYellow));
        return;
    }
    _costLabel->setTextColor({255, 0, 0, 255});
    // Called once directly so that the label changes at once instead of after the first second.
    updateTips();
    schedule([this](float) { updateTips(); }, kBlinkKey, 1.0f);
}

// _blink flips between 1, which shows the price, and 0, which shows the shortage text. Money is
// checked again on every tick, so the blink ends by itself once the bag can pay.
void XEquipBoostWashPage::updateTips() {
    _blink = 1 - _blink;
    const int price = washPrice(_currency, _cost);
    const std::string shown = _currency == kWashGold ? std::to_string(price) : itemsHost().formatSilver(price);
    if (washAffordable(_currency, price)) {
        _costLabel->setString(shown);
        _costLabel->setTextColor(engine::Color4B(kYellow));
        unschedule(kBlinkKey);
        return;
    }
    _costLabel->setString(_blink == 1 ? shown : textOf(_currency == kWashGold ? kGoldShort : kSilverShort));
}

void XEquipBoostWashPage::OnButtonClickSilver() {
    _currency = kWashSilver;
    _goldTips->setVisible(false);
    UpdateMoney();
}

void XEquipBoostWashPage::OnButtonClickGold() {
    _currency = kWashGold;
    _goldTips->setVisible(true);
    UpdateMoney();
}

void XEquipBoostWashPage::OnButtonClickXiLian() {
    // The server decides whether the money suffices.
    send_m_equip_xilian(_currency);
}

// Sends the same request as a first wash, with no save before it, so the page itself does nothing
// to keep the waiting lines.
void XEquipBoostWashPage::OnButtonClickReXilian() {
    send_m_equip_xilian(_currency);
}

void XEquipBoostWashPage::OnButtonClickRetaion() {
    // Set before sending, so the reply handler finds it.
    _keep = true;
    send_m_equip_xilian_save(true);
}

void XEquipBoostWashPage::send_m_equip_xilian(int currency) {
    proto::m_equip_xilian_tos request;
    request.m_goods_id = _stored.m_id;
    request.m_currency = currency;
    // These are line slots as stored in _rowLines, not row numbers.
    request.m_locked = _locked;
    itemsHost().send(request);
}

void XEquipBoostWashPage::send_m_equip_xilian_save(bool keep) {
    proto::m_equip_xilian_save_tos request;
    request.m_goods_id = _stored.m_id;
    request.m_save = keep;
    itemsHost().send(request);
}

}  // namespace items
