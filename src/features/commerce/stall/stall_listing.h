#pragma once

#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

class XTextField;

namespace items {
class XBagItem;
}

// The listing dialog of the own stall: one bag goods, a unit price proposed from the item table's stall prices and
// moved in configured percentage steps within configured bounds, the amount, and the listing.

namespace commerce {

class XStallUpSettingLayer : public XPanel {
public:
    static XStallUpSettingLayer* create();
    bool init() override;

    void setGoods(const proto::p_goods& goods);
    void OnButtonClickSubPrice() { stepPrice(-1); }
    void OnButtonClickAddPrice() { stepPrice(1); }
    void OnButtonClickSubNum();
    void OnButtonClickAddNum();
    void onButtonOK();
    void onBagItemSelect();
    void onButtonHelp();
    /// Writes the maximum into the amount field when the text asks for more.
    void OnEditChangeAmount(const std::string& text);

    int percent() const { return _percent; }
    int reference() const { return _reference; }
    XTextField* priceField() const { return _price; }
    XTextField* amountField() const { return _amount; }
    XTextNode* ratioLabel() const { return _ratio; }
    XButton* amountMinus() const { return _amountButtons[0]; }

private:
    void stepPrice(int direction);

    proto::p_goods _goods;
    items::XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    XTextField* _price = nullptr;
    XTextNode* _ratio = nullptr;
    XTextField* _amount = nullptr;
    XButton* _amountButtons[2] = {nullptr, nullptr};
    int _max = 0;
    int _reference = 0;
    int _percent = 100;
};

}  // namespace commerce
