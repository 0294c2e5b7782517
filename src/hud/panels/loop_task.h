#pragma once

#include <optional>
#include <vector>

#include "ui/panel.h"

// The loop-task panel of an NPC: starts a new cycle of loop missions for a gold price that rises with the cycles
// already opened.

/// The price of the next cycle after `opened` cycles; nothing when every cycle of the price list is used.
std::optional<int> loopTaskPrice(const std::vector<int>& prices, int opened);
/// The cycles left to open; never below 0.
int loopTaskCyclesLeft(const std::vector<int>& prices, int opened);

class XLoopTask : public XPanel {
public:
    static constexpr PanelTag kTag = 33002;
    static XLoopTask* create();
    XLoopTask() { setTag(kTag); }
    bool init() override;
    void onButtonOpen();
    void send_role2_foreach_mission();
    XButton* openButton() const { return _open; }

private:
    XButton* _open = nullptr;
};
