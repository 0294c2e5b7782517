#pragma once

#include <array>
#include <vector>

#include "features/items/boost/equip_boost.h"
#include "features/items/boost/quality_up_rules.h"
#include "ui/layer.h"

// The quality-up page of the boost panel: the equipment now and after the next step, six material slots with
// owned and needed counts, the silver cost, and the request. The slot picker swaps a slot's material.

namespace items {

class XBagItem;

class XEquipBoostQualityUpPage : public XLayer, public CSetBagItemCallBack {
public:
    static XEquipBoostQualityUpPage* create();
    XEquipBoostQualityUpPage();
    bool init() override;

    void SetBagItem(const proto::p_goods& goods) override;
    void setSelectGoods(const proto::p_goods& goods);
    /// A slot received a material from the picker.
    void updateSuccRate(const proto::p_goods& goods, int slot);
    void onBagItemSelect(int slot);
    void OnButtonClickQuilityUp();

    const XUpQuilityData& data() const { return _data; }
    const std::vector<proto::p_goods>& slots() const { return _slots; }
    bool qualityUpEnabled() const;

private:
    void drawColumn(engine::Node* column, const proto::p_goods& goods, float x, int capShown);
    void recount();

    proto::p_goods _chosen;
    XUpQuilityData _data;
    std::vector<proto::p_goods> _slots = std::vector<proto::p_goods>(kQualityUpSlots);
    std::array<XBagItem*, kQualityUpSlots> _slotCells{};
    std::array<XTextNode*, kQualityUpSlots> _slotLabels{};
    XBagItem* _now = nullptr;
    XBagItem* _next = nullptr;
    engine::Node* _columns = nullptr;
    engine::Sprite* _max = nullptr;
    XTextNode* _cost = nullptr;
    XButton* _qualityUp = nullptr;
};

class XBoostQualityUpSelectLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15023;
    static XBoostQualityUpSelectLayer* create();
    XBoostQualityUpSelectLayer();
    bool init() override;
    void setSelectGoods(std::vector<proto::p_goods> candidates, const proto::p_goods& current, int slot);

private:
    std::vector<proto::p_goods> _candidates;
    proto::p_goods _choice;
    int _slot = 0;
    CCXList* _list = nullptr;
};

}  // namespace items
