#pragma once

#include <array>
#include <vector>

#include "features/character/growth/meridian_rules.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/layer.h"

// The meridian page of the growth panel: the nine-cell grid the needles are inserted into, the attribute totals they
// and the completed meridians give, and on the right the list of meridians with the needle-bag button.

namespace proto {
class m_jingmai_attr_info_toc;
class m_jingmai_jinzhen_load_toc;
class m_jingmai_jinzhen_unload_toc;
class m_jingmai_jinzhen_level_up_toc;
}  // namespace proto

namespace items {
class XBagItem;
}

namespace growth {

/// One meridian row: its icon and name, the stars of its needles, its bonus rate and its attribute lines.
class XJingMaiAttrItem : public XLayer {
public:
    static XJingMaiAttrItem* create();
    bool init() override;
    void setData(const std::vector<int>& group, int typeId);
    /// Mode 1 shows the values and their growth by the rate; mode 2 only the names.
    void setAttrData(proto::p_jingmai_info record, int mode);

    XTextNode* starSum() const { return _starSum; }
    const engine::Sprite* icon() const { return _icon; }
    XTextNode* rateLabel() const { return _rateLabel; }
    engine::Node* lines() const { return _lines; }

private:
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _name = nullptr;
    XTextNode* _starSum = nullptr;
    XTextNode* _rateLabel = nullptr;
    engine::Node* _lines = nullptr;
    float _rate = 0;
};

/// The list of meridians beside the grid, with the button to the needle bag.
class XJingMaiAttrLayer : public XLayer {
public:
    static constexpr int kTag = 15004;
    static XJingMaiAttrLayer* create();
    bool init() override;
    void InitJingMaiInfo();
    void onButtonBag();
    const std::vector<XJingMaiAttrItem*>& rows() const { return _rows; }

private:
    CCXList* _list = nullptr;
    std::vector<XJingMaiAttrItem*> _rows;
};

class XJingMai : public XLayer {
public:
    static XJingMai* create();
    XJingMai();
    bool init() override;

    void setPanleInfo();
    void onBagItemSelect(items::XBagItem* cell);
    void OnButtonClickFy(int cell);

    void recv_jingmai_attr_info(const proto::m_jingmai_attr_info_toc& reply);
    void recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& reply);
    void recv_jingmai_jinzhen_unload(const proto::m_jingmai_jinzhen_unload_toc& reply);
    void recv_jingmai_jinzhen_level_up(const proto::m_jingmai_jinzhen_level_up_toc& reply);

    static void send_jingmai_attr_info();

    const std::array<items::XBagItem*, kGridCells>& cells() const { return _cells; }
    const std::array<XButton*, kGridCells>& locks() const { return _locks; }
    XTextNode* valueLabel(std::size_t box) const { return _values[box]; }
    XJingMaiAttrLayer* attrList() const { return _attrList; }
    const proto::p_jinzhen_info& lastTapped() const { return _tapped; }

private:
    void redraw();

    std::array<std::int32_t, kGridCells> _unlock{};
    std::array<items::XBagItem*, kGridCells> _cells{};
    std::array<XButton*, kGridCells> _locks{};
    std::array<std::int32_t, kGridCells> _open{};
    std::array<XTextNode*, 5> _values{};
    MeridianTotals _shown;
    proto::p_jinzhen_info _tapped;
    engine::Node* _grid = nullptr;
    XJingMaiAttrLayer* _attrList = nullptr;
};

}  // namespace growth
