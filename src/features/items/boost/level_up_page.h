#pragma once

#include <array>
#include <vector>

#include "features/items/boost/equip_boost.h"
#include "features/items/boost/level_up_rules.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "ui/layer.h"

namespace engine {
class ProgressTimer;
}
namespace proto {
class m_equip_level_up_toc;
class p_item;
}  // namespace proto

// The level-up page of the boost panel: six feed cells, the preview of the level, attributes and cost they give,
// the level-up request, and after the reply the experience bar counting up. Beside it the selection screen lists
// what can be fed.

namespace items {

class XBagItem;
class XBagItem2;

class XEquipBoostLevelUpPage : public XLayer, public CSetBagItemCallBack {
public:
    static XEquipBoostLevelUpPage* create();
    XEquipBoostLevelUpPage();
    bool init() override;
    void update(float seconds) override;

    void SetBagItem(const proto::p_goods& goods) override;
    void UpdateUI() override;
    /// Fills the feed cells from the selection screen's picked list.
    void UpdataCarials(const std::vector<proto::p_goods>& picked);
    void OnButtonClickAutoSelect();
    /// Fills the cells with the feed that reaches the cap, or empties them when they already hold exactly that.
    void autoSelect();
    void OnButtonClickLevelup();
    void onBagItemSelect(int cell);

    /// The feed cells as (goods, amount) groups in first-appearance order.
    std::vector<FeedGroup> GetCarialVec() const;
    /// What one unit is worth on this page.
    static int getEquipExp(const proto::p_goods& unit);
    long long getSelectEquipsExp() const;
    /// The level and experience the current feed reaches.
    Reach calcSelectEquipsInfo() const;
    void send_equip_level_up(const std::vector<proto::p_item>& feed);
    /// A successful level-up: the effect, then the equipment as the bag now holds it, with the numbers counting up.
    void recv_equip_level_up(const proto::m_equip_level_up_toc& reply);
    void ExpFlyEffect(engine::Vec2 from, engine::Vec2 to, const std::string& animation, float scale);

    const std::vector<proto::p_goods>& feed() const { return _feed; }
    XBagItem* feedCell(int index) const { return _cells[static_cast<std::size_t>(index)]; }
    /// Whether the experience bar still counts up after a level-up.
    bool animating() const { return _bar.running(); }

private:
    void fillCells(const std::vector<proto::p_goods>& units);

    proto::p_goods _chosen;
    proto::p_goods _stored;
    std::vector<proto::p_goods> _feed = std::vector<proto::p_goods>(kFeedCells);
    int _cap = 0;
    bool _animateNumbers = false;
    ExpBarAnimation _bar;
    int _countFrom = 0;
    XBagItem* _chosenCell = nullptr;
    std::array<XBagItem*, kFeedCells> _cells{};
    XTextNode* _name = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _capLabel = nullptr;
    XTextNode* _expLabel = nullptr;
    XTextNode* _totalExp = nullptr;
    XTextNode* _cost = nullptr;
    std::array<XTextNode*, 3> _baseNames{}, _baseValues{}, _basePreview{};
    engine::ProgressTimer* _current = nullptr;
    engine::ProgressTimer* _preview = nullptr;
    engine::Node* _marks = nullptr;
    engine::Node* _extras = nullptr;
    XButton* _levelUp = nullptr;
};

class XBoostLevelUpSelectLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 15022;
    static XBoostLevelUpSelectLayer* create();
    XBoostLevelUpSelectLayer();
    bool init() override;

    void setSelectGoods(const proto::p_goods& chosen, const std::vector<FeedGroup>& groups);
    void onListItemSelected(XBagItem2* cell);
    void onButtonClickOk();
    /// The chosen equipment as the bag holds it after a level-up, and the list again.
    void recv_equip_level_up(const proto::m_equip_level_up_toc& reply);
    /// What one unit is worth on this screen (its cap check and amount clamp).
    static int getEquipExp(const proto::p_goods& unit);
    long long getSelectEquipsExp() const;
    Reach calcSelectEquipsInfo() const;
    const std::vector<proto::p_goods>& picked() const { return _picked; }
    CCXList* list() const { return _list; }

private:
    void fillList();

    proto::p_goods _chosen;
    std::vector<proto::p_goods> _picked;
    int _cap = 0;
    CCXList* _list = nullptr;
};

}  // namespace items
