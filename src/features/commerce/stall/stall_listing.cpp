/*
 * Builds the dialog that offers one bag goods for sale, lets buttons move its price and amount,
 * and sends the listing request. init makes the widgets, so it has to run before setGoods, which
 * writes the goods' picture, name, starting price and amount into them. The price is held as a
 * percentage of a reference and recomputed at each press, while the amount lives only in its text
 * field and is read back when needed. onButtonOK is the last gate: it tests both fields against
 * the limits before anything goes to the server.
 */
#include "features/commerce/stall/stall_listing.h"

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_rules.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_shangjia_tos.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_entry.h"
#include "ui/text_field.h"
#include "ui/text_format.h"

namespace commerce {

namespace {

constexpr TextId kRatio{11000501};
constexpr TextId kStallFull{11000502};
constexpr TextId kInvalid{11000503};
constexpr TextId kAmountCaption{17000021};
constexpr int kHelpPage = 23;
constexpr int kMaxAmount = 999;
constexpr engine::Color3B kGreen{0, 255, 18};
constexpr engine::Color3B kRed{255, 0, 0};

XTextField* addField(XPanel* panel, engine::Vec2 at, float size) {
    auto* field = XTextField::textFieldWithPlaceHolder("", {120, 30}, XTextAlign::Left, XFontManager::TTFFont(), size);
    field->setAnchorPoint({0, 0});
    field->setPosition(at);
    panel->addChild(field, 3);
    return field;
}

XRunButton* addRunButton(XPanel* panel, engine::Vec2 at, bool add, std::function<void()> onClick) {
    auto* button = XRunButton::create();
    button->setup(at, add ? "data/stall/add1.png" : "data/stall/sub1.png",
                  add ? "data/stall/add2.png" : "data/stall/sub2.png", "");
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        onClick();
        return true;
    };
    panel->addChild(button, 3);
    return button;
}

}  // namespace

XStallUpSettingLayer* XStallUpSettingLayer::create() {
    return createScreen<XStallUpSettingLayer>();
}

bool XStallUpSettingLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/stall/upsettingbg.png");
    addButton({"data/commonui/askcancel1.png", "data/commonui/askcancel2.png", ""}, {400, 25}, [this] { close(); });
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({40, 195});
    _cell->setTarget([this](items::XBagItem*) {
        onBagItemSelect();
        return true;
    });
    addChild(_cell, 3);
    const std::string font = XFontManager::SystemFont();
    auto* plate = addPicture("data/bag/imgname.png", XPlace({90, 165}, {0.5f, 0.5f}));
    plate->setScaleX(0.6f);  // the plate keeps clear of the price buttons
    _name = addLabel("", centre(90, 165), {.size = 20, .font = font, .anchor = {0.5f, 0.5f}});
    _name->setLocalZOrder(2);
    addPicture("data/stall/money.png", {290, 248});
    addPicture("data/stall/input3.png", {342, 240});
    addPicture("data/stall/input3.png", {342, 140});
    _price = addField(this, {355, 244}, 30);
    // The price changes only through stepPrice, so it can't be typed. onButtonOK still reads the
    // number back from this field.
    _price->setReadOnly(true);
    _ratio = addLabel(kRatio, {290, 205}, {.size = 26, .font = font});
    addLabel(kAmountCaption, {245, 152}, {.size = 24, .font = font});
    _amount = addField(this, {355, 144}, 30);
    // The goods isn't known yet, so the field gets a fixed range here. The size of the actual
    // stack is enforced later by OnEditChangeAmount and onButtonOK.
    _amount->setNumberMode(true, 1, kMaxAmount);
    addRunButton(this, {175, 232}, false, [this] { OnButtonClickSubPrice(); });
    addRunButton(this, {480, 232}, true, [this] { OnButtonClickAddPrice(); });
    _amountButtons[0] = addRunButton(this, {175, 132}, false, [this] { OnButtonClickSubNum(); });
    _amountButtons[1] = addRunButton(this, {480, 132}, true, [this] { OnButtonClickAddNum(); });
    addButton({"data/stall/up1.png", "data/stall/up2.png", "data/stall/up3.png"}, {220, 25},
              &XStallUpSettingLayer::onButtonOK);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {560, 270},
              &XStallUpSettingLayer::onButtonHelp);
    return true;
}

// The goods is stored before the table lookup. If the item has no table record, a fresh dialog
// keeps _max at 0, and onButtonOK then refuses any amount.
void XStallUpSettingLayer::setGoods(const proto::p_goods& goods) {
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (item == nullptr) return;
    _cell->setGoodsData(goods, items::kCellStars | items::kCellLevel | items::kCellQualityAnimation);
    _name->setString(goods.m_display_name);
    _max = goods.m_amount;
    // With a single piece there is no amount to choose, so both step buttons go.
    if (_max == 1) {
        _amountButtons[0]->setVisible(false);
        _amountButtons[1]->setVisible(false);
    }
    // For equipment the reference may reach ten times kStallMaxPrice, so the proposed price can
    // lie above what onButtonOK accepts. A reference of 1200000 passes only once it is stepped
    // down, for example to 960000 at 80 percent.
    _reference = stallReferencePrice(goods, *item);
    _price->setString(std::to_string(_reference));
    _amount->setString("1");
    _percent = 100;
}

// The direction is -1 or 1 and is scaled by the configured step. With a step of 10 and a reference
// of 250, one press up from 100 gives 110 percent, a price of 275 and the label "+10%".
void XStallUpSettingLayer::stepPrice(int direction) {
    const auto& limits = data::XGameConfigXml::Instance()->stallLimit;
    const auto step = stepStallPercent(_percent, direction * limits.percent, limits.min, limits.max);
    _percent = step.percent;
    // A step past a bound stores the bound but leaves price and label as drawn. The price sent is
    // read from the field, so it is the one the player sees.
    if (!step.redraw) return;
    _price->setString(std::to_string(stallPriceAt(_reference, _percent)));
    const std::string ratio = textOf(kRatio);
    if (_percent >= 101) {
        _ratio->setString(formatText("%s+%d%%", ratio, _percent - 100));
        _ratio->setTextColor(engine::Color4B(kGreen));
    } else if (_percent == 100) {
        _ratio->setString(ratio);
        _ratio->setTextColor(engine::Color4B(engine::Color3B::WHITE));
    } else {
        _ratio->setString(formatText("%s-%d%%", ratio, 100 - _percent));
        _ratio->setTextColor(engine::Color4B(kRed));
    }
}

// The field itself is the counter, so a press continues from a typed amount. At 1 the press does
// nothing.
void XStallUpSettingLayer::OnButtonClickSubNum() {
    const int value = _amount->getInt();
    if (value != 1) _amount->setString(std::to_string(value - 1));
}

void XStallUpSettingLayer::OnButtonClickAddNum() {
    const int value = _amount->getInt();
    if (value != _max) _amount->setString(std::to_string(value + 1));
}

void XStallUpSettingLayer::OnEditChangeAmount(const std::string& text) {
    // The saturating conversion keeps a very long number large instead of letting it wrap, so it
    // is still capped. With a stack of 20, "250" becomes "20". The lower bound is left to
    // onButtonOK.
    if (saturatingAtoi(text) > _max) _amount->setString(std::to_string(_max));
}

void XStallUpSettingLayer::onButtonOK() {
    // The full-stall test needs the stall dialog open with its selling layer as a child. If either
    // isn't found, the test is skipped and the request goes ahead.
    if (auto* owner = LayerManager::Instance()->getDialogByTag(XStallParentLayer::kTag)) {
        auto* selling = dynamic_cast<XStallSellingLayer*>(owner->getChildByTag(XStallSellingLayer::kNodeTag));
        if (selling != nullptr && selling->getItemNum() > kStallMaxGoods - 1) {
            features::toastText(kStallFull.value);
            return close();
        }
    }
    const int amount = _amount->getInt();
    const int price = _price->getInt();
    // Both ranges include their ends. A refused value leaves the dialog open for another try,
    // while a full stall closes it.
    if (amount < 1 || amount > _max || price < kStallMinPrice || price > kStallMaxPrice) {
        return features::toastText(kInvalid.value);
    }
    proto::m_role_stall_shangjia_tos request;
    request.m_goods.m_goods_id = _goods.m_id;
    request.m_goods.m_amount = amount;
    request.m_goods.m_price = price;
    features::sendMessage(request);
    close();
}

void XStallUpSettingLayer::onBagItemSelect() {
    items::openItemDetails(_goods, 0);
}

void XStallUpSettingLayer::onButtonHelp() {
    commerceHost().openHelp(kHelpPage);
}

}  // namespace commerce
