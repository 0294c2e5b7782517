/*
 * Builds the quantity dialog from its layout and keeps the chosen amount in _amount. The plus and
 * minus buttons and the text field all change _amount first and then call updateInfo, where the
 * derived dialog applies its limits and total. The show functions are what a derived dialog draws
 * the result with. They use widgets that init creates, so init has to succeed before any of them
 * is called.
 */
#include "features/commerce/shop/amount_dialog.h"

#include <algorithm>
#include <climits>

#include "features/items/item_cells.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"
#include "ui/text_field.h"
#include "ui/text_format.h"

namespace commerce {

namespace {

constexpr TextId kStockTitle{11000240};
constexpr engine::Color3B kRed{255, 0, 0};

// The button keeps the click handler, so whatever the handler captures must live as long as the
// button.
XRunButton* addRunButton(XLayer* parent, const XButtonPictures& pictures, engine::Vec2 at,
                         std::function<void()> onClick) {
    auto* button = XRunButton::create();
    button->setup(at, pictures.normal, pictures.pressed, pictures.disabled);
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        onClick();
        return true;
    };
    parent->addChild(button, 2);
    return button;
}

}  // namespace

bool XAmountDialog::init() {
    if (!XPanel::init()) return false;
    dressSmall(_layout.background);
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition(_layout.cellAt);
    addChild(_cell, 2);
    // An empty plate path leaves the plate out; the name label is built either way.
    if (!_layout.namePlate.empty()) addPicture(_layout.namePlate, _layout.namePlateAt);
    _name = addLabel("", XPlace(_layout.nameAt, {0.5f, 0.5f}), {.size = 22, .anchor = {0.5f, 0.5f}});
    addPicture("data/shop/shop/edit.png", _layout.editAt);
    _field = XTextField::textFieldWithPlaceHolder("", {70, 40}, XTextAlign::Center, XFontManager::TTFFont(),
                                                  _layout.fieldFontSize);
    _field->setAnchorPoint({0, 0.5f});
    _field->setPosition(_layout.fieldAt);
    // The range stays 1 to 1 until showAmount sets the real maximum.
    _field->setNumberMode(true, 1, 1);
    _field->setString("1");
    _field->_delegate = this;
    addChild(_field, 2);
    addRunButton(this, {"data/shop/shop/buysub1.png", "data/shop/shop/buysub2.png", ""}, _layout.minusAt,
                 [this] { onButtonSub(); });
    addRunButton(this, {"data/shop/shop/buyadd1.png", "data/shop/shop/buyadd2.png", ""}, _layout.plusAt,
                 [this] { onButtonAdd(); });
    _icon = addPicture(_layout.icon.empty() ? "data/shop/shop/gold.png" : _layout.icon, _layout.iconAt);
    _price = addLabel("0", _layout.priceAt, {.size = 22});
    _stockTitle = addLabel(kStockTitle, XPlace(_layout.stockTitleAt, {1, 0}), {.size = 22, .anchor = {1, 0}});
    _stock = addLabel("", _layout.stockAt, {.size = 22});
    // Title and stock start hidden, so a dialog that has a stock to show must make both visible
    // itself.
    _stockTitle->setVisible(false);
    _stock->setVisible(false);
    _buy = addButton(_layout.buy, _layout.buyAt, [this] { onButtonBuy(); });
    addButton(_layout.cancel, _layout.cancelAt, [this] { close(); });
    return true;
}

// A goods record, when given, fills the cell and typeId is ignored; with null the cell is filled
// from typeId alone.
void XAmountDialog::showGoods(int typeId, const proto::p_goods* goods, std::uint64_t options, const std::string& name) {
    if (goods != nullptr) {
        _cell->setGoodsData(*goods, options);
    } else {
        _cell->setGoodsData(typeId, 0, 1, 0, false, options);
    }
    _name->setString(name);
}

// Only the field's range is limited here, not _amount, so the caller clamps _amount first. A max
// of 0 still gives the range 1 to 1.
void XAmountDialog::showAmount(int max) {
    _field->setNumberMode(true, 1, std::max(max, 1));
    _field->setString(std::to_string(_amount));
}

// The two flags are independent: the button can be disabled while the total stays white.
void XAmountDialog::showAffordable(bool enabled, bool covered) {
    _price->setTextColor(engine::Color4B(covered ? engine::Color3B::WHITE : kRed));
    _buy->setEnable(enabled);
}

void XAmountDialog::onButtonAdd() {
    // The guard only prevents integer overflow; the real upper limit is applied in updateInfo.
    if (_amount < INT_MAX) ++_amount;
    updateInfo();
}

void XAmountDialog::onButtonSub() {
    if (_amount > 1) --_amount;
    updateInfo();
}

bool XAmountDialog::onTextFieldInputText(XTextField* /*field*/, const std::string& text) {
    // The typed number is taken over unchecked, so _amount may be 0 or above the maximum until
    // updateInfo has run.
    _amount = saturatingAtoi(text);
    updateInfo();
    return true;  // the field shows the amount as updateInfo left it
}

// Deleting a character takes the same path as typing: the passed text becomes the amount and
// updateInfo corrects it.
bool XAmountDialog::onTextFieldInputBackward(XTextField* /*field*/, const std::string& text) {
    _amount = saturatingAtoi(text);
    updateInfo();
    return false;
}

}  // namespace commerce
