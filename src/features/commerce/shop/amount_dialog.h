#pragma once

#include <cstdint>
#include <string>

#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"
#include "ui/text_entry.h"

class XTextField;

namespace proto {
class p_goods;
}
class XRunButton;

namespace items {
class XBagItem;
}

// The small dialog in which a player chooses how many units of one goods to buy: the goods' cell and name, the
// amount field with its minus and plus buttons (repeating while held), the currency icon and the total, the stock
// left, and the buy and cancel buttons. The mall's, the promotions' and the stall's purchase dialogs give its layout
// and their own rules: what the total is, what it is compared with and what buying sends.

namespace commerce {

/// Where the dialog's widgets stand; a field left at its default is not built.
struct AmountDialogLayout {
    std::string background = "data/shop/shop/buybg.png";
    engine::Vec2 cellAt{50, 157};
    engine::Vec2 namePlateAt{33, 100};
    std::string namePlate = "data/shop/shop/name.png";
    engine::Vec2 nameAt{123, 125};  // the name's centre, on its plate
    engine::Vec2 editAt{260, 170};
    engine::Vec2 fieldAt{275, 200};
    float fieldFontSize = 36;
    engine::Vec2 minusAt{150, 170};
    engine::Vec2 plusAt{365, 170};
    engine::Vec2 iconAt{290, 130};
    std::string icon;
    engine::Vec2 priceAt{335, 132};
    engine::Vec2 stockTitleAt{325, 95};
    engine::Vec2 stockAt{340, 95};
    XButtonPictures buy{"data/shop/shop/askok1.png", "data/shop/shop/askok2.png", "data/shop/shop/askok3.png"};
    engine::Vec2 buyAt{40, 20};
    XButtonPictures cancel{"data/shop/shop/askcan1.png", "data/shop/shop/askcan2.png", ""};
    engine::Vec2 cancelAt{255, 20};
};

class XAmountDialog : public XPanel, public XTextFieldDelegate {
public:
    explicit XAmountDialog(AmountDialogLayout layout) : _layout(std::move(layout)) {}
    bool init() override;

    /// Clamps the amount, writes it into the field and shows the total.
    virtual void updateInfo() = 0;
    virtual void onButtonBuy() = 0;
    virtual void onButtonAdd();
    virtual void onButtonSub();

    bool onTextFieldInputText(XTextField* field, const std::string& text) override;
    bool onTextFieldInputBackward(XTextField* field, const std::string& text) override;

    int amount() const { return _amount; }
    XButton* buyButton() const { return _buy; }
    XTextNode* priceLabel() const { return _price; }
    XTextNode* stockLabel() const { return _stock; }
    XTextField* amountField() const { return _field; }
    engine::Sprite* currencyIcon() const { return _icon; }

protected:
    /// Shows the goods: its cell and its name.
    void showGoods(int typeId, const proto::p_goods* goods, std::uint64_t options, const std::string& name);
    /// The field's range and text.
    void showAmount(int max);
    /// The buy button enabled or not, and the total white or red.
    void showAffordable(bool enabled, bool covered);

    AmountDialogLayout _layout;
    int _amount = 1;
    items::XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    XTextField* _field = nullptr;
    engine::Sprite* _icon = nullptr;
    XTextNode* _price = nullptr;
    XTextNode* _stockTitle = nullptr;
    XTextNode* _stock = nullptr;
    XButton* _buy = nullptr;
};

}  // namespace commerce
