/*
 * Declares two layers that work as a pair: the page owns the choice of art and listens to the
 * server, and it creates the detail as its child, passing it the records through setData. Both
 * keep the values they showed last, so that growth can be counted up.
 */
#pragma once

#include <array>
#include <vector>

#include "features/character/growth/xinfa_rules.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "ui/layer.h"

// The mental-art page of the growth panel: the ring of eight arts with the role's trained totals, and the detail of
// the chosen art with its three lines, its costs and the train button.

namespace proto {
class m_xin_fa_xiu_lian_panel_toc;
class m_xin_fa_xiu_lian_xiu_lian_toc;
}  // namespace proto

namespace engine {
class ProgressTimer;
}

namespace items {
class XBagItem;
}

namespace growth {

class XXinFaAttr : public XLayer {
public:
    static XXinFaAttr* create();
    ~XXinFaAttr() override;
    bool init() override;
    // The index counts from 0; the art type is index + 1.
    void setData(int index, const std::vector<proto::p_xin_fa_info>& records);
    void onButtonXiulian();
    void onBagItemSelect();
    // Timer callback of the count-up that setData starts.
    void prossAction(float seconds);

    XButton* trainButton() const { return _train; }
    const std::array<XTextNode*, 3>& currentLabels() const { return _current; }
    const std::array<XTextNode*, 3>& totalLabels() const { return _total; }
    int shownRowId() const { return _rowId; }
    bool animating() const { return _gain > 0; }

private:
    int _index = 0;
    // Id of the table row on show, which may be one level above the trained record; the training
    // request sends it.
    int _rowId = 0;
    std::array<XTextNode*, 3> _captions{};
    std::array<engine::ProgressTimer*, 3> _bars{};
    std::array<XTextNode*, 3> _current{};
    std::array<XTextNode*, 3> _total{};
    // Values of the last complete setData, the base for finding a gain.
    std::array<int, 3> _previous{};
    XTextNode* _name = nullptr;
    XRichEdit* _desc = nullptr;
    items::XBagItem* _cost = nullptr;
    XTextNode* _costName = nullptr;
    XTextNode* _have = nullptr;
    XTextNode* _need = nullptr;
    XTextNode* _silver = nullptr;
    XTextNode* _rate = nullptr;
    engine::Sprite* _breakHint = nullptr;
    XButton* _train = nullptr;
    // State of the count-up: the line, its start value, the amount gained, the part already shown
    // and the maximum for the bar. A _gain of 0 means none is running.
    int _gain = 0, _start = 0, _full = 0, _line = 0, _shown = 0;
    // Keeps setData from scheduling the timer twice.
    bool _scheduled = false;
};

class XXinFa : public XLayer {
public:
    static XXinFa* create();
    XXinFa();
    ~XXinFa() override;
    bool init() override;

    void updateUI();
    void onButtonXinFa(int tag);
    void onButtonHelp();
    void recv_xin_fa_xiu_lian_panel(const proto::m_xin_fa_xiu_lian_panel_toc& reply);
    void recv_xin_fa_xiu_lian_xiu_lian(const proto::m_xin_fa_xiu_lian_xiu_lian_toc& reply);

    int chosen() const { return _chosen; }
    XXinFaAttr* detail() const { return _detail; }
    const std::array<XTextNode*, 5>& totals() const { return _totals; }

private:
    std::array<XButton*, kXinfaArts> _arts{};
    std::array<XTextNode*, kXinfaArts> _levels{};
    std::array<engine::Sprite*, kXinfaArts> _selects{};
    std::array<XTextNode*, 5> _totals{};
    // Totals of the last update, from which the next count-up starts.
    std::array<int, 5> _previous{};
    int _chosen = 0;
    bool _countUp = false;
    // Null until the first update or choice, and replaced when an art is chosen, so do not hold on
    // to the pointer.
    XXinFaAttr* _detail = nullptr;
};

}  // namespace growth
