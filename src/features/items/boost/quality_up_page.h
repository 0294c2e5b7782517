#pragma once

#include <array>
#include <vector>

#include "features/items/boost/equip_boost.h"
#include "features/items/boost/quality_up_rules.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/layer.h"

namespace proto {
class m_equip_quality_up_toc;
class m_goods_update_toc;
}  // namespace proto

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
    /// What a slot's material may be swapped for.
    std::vector<proto::p_goods> GetEnSelectGoods(int slot) const;
    /// At the top step of quality 3: false when an equipment material is below its own cap.
    bool calcSuccRate() const;
    void OnButtonClickQuilityUp();
    void send_equip_quality_up(const std::vector<int>& materials);
    /// Opens the quality route of the chosen equipment.
    void OnButtonClickUpLx();
    void ExpFlyEffect(engine::Vec2 from, engine::Vec2 to, const std::string& animation, float scale);

    /// Success flies the materials in and shows the equipment as the bag now holds it; a refusal is shown here,
    /// since this reply comes through whatever its flag.
    void recv_equip_quality_up(const proto::m_equip_quality_up_toc& reply);
    /// The bag changed: the requirement is counted again.
    void recv_goods_update(const proto::m_goods_update_toc& reply);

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
