#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "data/iap_table.h"
#include "features/commerce/recharge/recharge_rules.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "ui/layer.h"

namespace proto {
class m_vip_pay_count_toc;
class m_vip_get_gold_toc;
}  // namespace proto

class XAniButton;
class XLabel;
class XRichEdit;

// The recharge page, page 3 of the shop: two month cards above a grid of gold offers from the offer table. The
// server tells which offers the role bought and when; the page shows what the rules allow. Buying an offer opens
// the payment choice; an active month card collects the day's gold through the game server instead.

namespace commerce {

/// One gold offer of the grid.
class XIAPItem : public XLayer {
public:
    using Callback = std::function<void(XIAPItem*)>;
    static XIAPItem* create();
    bool init() override;

    void setup(const data::XIAPKey& key, const data::XIAPData& offer, int count, std::int64_t time);
    void setCallback(Callback callback) { _callback = std::move(callback); }
    void showBuyButton(bool shown);

    const data::XIAPKey& key() const { return _key; }
    int count() const { return _count; }
    XAniButton* buyButton() const { return _buy; }
    XTextNode* typeLabel() const { return _type; }

private:
    data::XIAPKey _key;
    int _count = 0;
    std::int64_t _time = 0;
    int _day = 0;
    XAniButton* _buy = nullptr;
    engine::Sprite* _icon = nullptr;
    XLabel* _gold = nullptr;
    XTextNode* _bonus = nullptr;
    XRichEdit* _intro = nullptr;
    XTextNode* _type = nullptr;
    Callback _callback;
};

/// One month card.
class XIAPMonthItem : public XLayer {
public:
    using Callback = std::function<void(XIAPMonthItem*)>;
    static XIAPMonthItem* create();
    bool init() override;

    void setup(const data::XIAPKey& key, const data::XIAPData& offer, int count, std::int64_t time,
               bool canCollectToday);
    void setCallback(Callback callback) { _callback = std::move(callback); }
    void showBuyButton(bool shown);

    const data::XIAPKey& key() const { return _key; }
    int count() const { return _count; }
    std::int64_t purchaseTime() const { return _time; }
    const MonthCardState& state() const { return _state; }
    XAniButton* button() const { return _button; }
    XTextNode* daysLeftLabel() const { return _daysLeft; }

private:
    void setButtonPictures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    int _count = 0;
    std::int64_t _time = 0;
    data::XIAPKey _key{0, kIapOrdinary};
    int _days = 30;
    MonthCardState _state;
    XAniButton* _button = nullptr;
    engine::Sprite* _icon = nullptr;
    XLabel* _gold = nullptr;
    engine::Sprite* _introPlate = nullptr;
    XRichEdit* _intro = nullptr;
    engine::Sprite* _daysLeftPlate = nullptr;
    XTextNode* _daysLeft = nullptr;
    Callback _callback;
};

class XIAP : public XLayer {
public:
    XIAP();
    ~XIAP() override;
    bool init() override;

    void send_vip_pay_count();
    void recv_vip_pay_count(const proto::m_vip_pay_count_toc& reply);
    void send_vip_get_gold(int id);
    void recv_vip_get_gold(const proto::m_vip_get_gold_toc& reply);
    void onButtonIAP(XIAPItem* item);
    void onButtonIAPMonth(XIAPMonthItem* card);
    /// Shows or hides the buy buttons of the cards and of every grid row.
    void enableItems(bool shown);

    /// Opens what buying the selected offer leads to.
    virtual void click() {}
    /// An order reply handed to the page; the payment choice handles the recharge's own.
    virtual void order(const std::string& /*reply*/) {}

    /// The live page, or null.
    static XIAP* instance;

    const data::XIAPKey& selected() const { return _selected; }
    bool rechargeOpen() const { return _open; }
    CCXList* grid() const { return _grid; }
    XIAPMonthItem* card(int index) const { return _cards[index]; }
    XIAPItem* row(int index) const;

protected:
    bool _open = false;
    data::XIAPKey _selected{-1, kIapOrdinary};
    int _selectedCount = 0;
    std::set<int> _shownIds;
    XIAPMonthItem* _cards[2] = {nullptr, nullptr};
    CCXList* _grid = nullptr;
};

/// The recharge page whose offers open the payment choice.
class XIAPPage_Mirewood : public XIAP {
public:
    void click() override;
};

}  // namespace commerce
