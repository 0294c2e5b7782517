#pragma once

#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "ui/panel.h"
#include "ui/text_field.h"

// The purchase of extra arena challenges: a count typed or stepped within today's allowance, its silver price and
// the confirm button, which only a covered and allowed count enables. The server makes the purchase; a successful
// reply closes the dialog, and the arena page adds the count to its challenges left.

namespace activities {

class XHSLJBuyTimesLayer : public XPanel, public XTextFieldDelegate {
public:
    static constexpr PanelTag kTag = 13031;
    static XHSLJBuyTimesLayer* create();
    XHSLJBuyTimesLayer();
    bool init() override;

    void SetBuyTimes(int allowed);
    void updateInfo();
    void updateMoney(long long cost);
    void onButtonAdd();
    void onButtonSub();
    void onButtonBuy();
    void send_jingji_buy_times(int count);
    bool onTextFieldInputText(XTextField* field, const std::string& text) override;
    bool onTextFieldInputBackward(XTextField* field, const std::string& text) override;
    void recv_jingji_buy_times(const proto::m_jingji_buy_times_toc& reply);

    int chosen() const { return _chosen; }
    int allowed() const { return _allowed; }
    XTextField* field() const { return _field; }
    XTextNode* priceLabel() const { return _price; }
    XButton* confirmButton() const { return _confirm; }

private:
    int _unitPrice = 0;
    int _chosen = 1;
    int _allowed = 10;
    XTextField* _field = nullptr;
    XTextNode* _price = nullptr;
    XTextNode* _allowCaption = nullptr;
    XTextNode* _allowValue = nullptr;
    XButton* _confirm = nullptr;
};

}  // namespace activities
