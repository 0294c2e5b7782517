#pragma once

#include "ui/panel.h"

// The preview of the reward of one arena place (the first fifty have one): the row's description and a cell per
// reward in a list that scrolls sideways. It sends and receives nothing.

namespace activities {

class XHSLJRankRewardLayer : public XPanel {
public:
    static XHSLJRankRewardLayer* create();
    bool init() override;
    void SetReward(int rank);

    XTextNode* description() const { return _description; }
    CCXList* list() const { return _list; }

private:
    XTextNode* _description = nullptr;
    CCXList* _list = nullptr;
};

}  // namespace activities
