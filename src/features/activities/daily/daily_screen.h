#pragma once

#include <array>
#include <vector>

#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_toc.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "ui/panel.h"

namespace engine {
class ProgressTimer;
}
namespace items {
class XBagItem;
}

// The daily activity screen: the day's activities on three tabs (always open, time-limited, not yet unlocked) with
// how often each was done today, the day's points on a bar, and five reward boxes that open at 20 to 100 points.

namespace activities {

class XDaily : public XPanel {
public:
    static constexpr PanelTag kTag = 17001;

    static XDaily* create();
    XDaily();
    ~XDaily() override;
    bool init() override;

    void send_huo_yue_task_panel();
    void onButtonClickDaily1();
    void onButtonClickDaily2();
    void onButtonClickDaily3();
    void recv_huo_yue_task_panel(const proto::m_huo_yue_task_panel_toc& reply);
    void setTaskData(const std::vector<proto::p_task_info>& tasks, const std::vector<int>& done);
    void onBagItemSelectGet(items::XBagItem* cell);
    void recv_huo_yue_task_reward(const proto::m_huo_yue_task_reward_toc& reply);
    void onListItemSelected(engine::Node* row, int index);

    int tab() const { return _tab; }
    int points() const { return _points; }
    CCXList* list() const { return _list; }
    items::XBagItem* box(int k) const { return _boxes[static_cast<std::size_t>(k)]; }
    const XTextNode* pointsLabel() const { return _pointsLabel; }

private:
    void chooseTab(int tab);

    int _tab = 1;
    int _points = 0;
    std::vector<int> _done;
    XTabHost* _tabs = nullptr;
    CCXList* _list = nullptr;
    engine::ProgressTimer* _bar = nullptr;
    engine::Sprite* _marker = nullptr;
    XTextNode* _pointsLabel = nullptr;
    std::array<items::XBagItem*, 5> _boxes{};
};

}  // namespace activities
