#pragma once

#include <array>
#include <vector>

#include "features/items/boost/equip_boost.h"
#include "features/items/boost/wash_rules.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_equip_xilian_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/layer.h"

class XCheckBox;

namespace proto {
class m_equip_xilian_toc;
class m_equip_xilian_save_toc;
}  // namespace proto

// The wash page of the boost panel: the equipment's wash lines with their locks, the new lines of the last wash
// beside the current ones, the cost in silver or gold with its shortage blink, and the wash and keep requests.

namespace items {

class XBagItem;

class XEquipBoostWashPage : public XLayer, public CSetBagItemCallBack {
public:
    static constexpr int kRows = 4;
    static XEquipBoostWashPage* create();
    XEquipBoostWashPage();
    ~XEquipBoostWashPage() override;
    bool init() override;

    void SetBagItem(const proto::p_goods& goods) override;
    void setData(const proto::p_goods& goods);
    void UpDataUI(const proto::p_goods& goods);
    void OnCheckBoxSelect();
    void OnButtonClickSilver();
    void OnButtonClickGold();
    void OnButtonClickXiLian();
    void OnButtonClickReXilian();
    void OnButtonClickRetaion();
    void send_m_equip_xilian(int currency);
    void send_m_equip_xilian_save(bool keep);
    /// The new lines of a wash, beside the current ones.
    void recv_m_equip_xilian(const proto::m_equip_xilian_toc& reply);
    /// The kept lines, as the bag now holds the equipment.
    void recv_m_equip_xilian_save2(const proto::m_equip_xilian_save_toc& reply);

    const std::vector<int>& locked() const { return _locked; }
    int cost() const { return _cost; }
    XCheckBox* lockBox(int row) const { return _locks[static_cast<std::size_t>(row)]; }

private:
    void updateTiaoMu();
    void UpdateMoney();
    void updateTips();

    proto::p_goods _stored;
    std::vector<int> _rowLines;
    std::vector<int> _locked;
    WashCurrency _currency = kWashSilver;
    int _cost = 0;
    int _blink = 0;
    bool _keep = false;
    XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    engine::Node* _stars = nullptr;
    std::array<XCheckBox*, kRows> _locks{};
    std::array<XTextNode*, kRows> _lineNames{}, _lineValues{}, _lineMax{};
    std::array<XTextNode*, std::size_t{kRows} * 2> _compareNames{}, _compareValues{};
    XButton* _wash = nullptr;
    XButton* _keepButton = nullptr;
    XButton* _rewash = nullptr;
    engine::Sprite* _goldTips = nullptr;
    engine::Sprite* _costIcon = nullptr;
    XTextNode* _costLabel = nullptr;
};

}  // namespace items
