#pragma once

#include "features/commerce/shop/shop_open.h"
#include "ui/panel.h"

class XTabButton;
class XTabButtonGroup;

// The shop: a full-screen panel with a row of tabs along its top, each showing one page built when its tab is
// chosen and dropped when another is: the mall, the divine-weapon draw (while its gate is open when the shop is
// built), recharge and the recharge rewards. The frame only builds, switches and marks the pages.

namespace commerce {

class XShop : public XPanel {
public:
    static constexpr PanelTag kTag = 15050;
    static XShop* create();
    XShop();
    bool init() override;

    /// Selects the page's tab (none for the draw page without its tab) and shows the page.
    void setPage(int page);
    /// Replaces the current page; a page outside 1 to 4 only removes it.
    void setChild(int page);

    void onButtonMall() { setChild(kPageMall); }
    void onButtonSBCQ();
    void onButtonIAP();
    void onButtonIAPReward();

    XLayer* currentPage() const { return _page; }
    int currentPageNumber() const { return _pageNumber; }
    XTabButton* mallTab() const { return _mall; }
    XTabButton* drawTab() const { return _draw; }
    XTabButton* rechargeTab() const { return _recharge; }
    XTabButton* rewardTab() const { return _reward; }

private:
    XTabButton* addTab(const std::string& normal, const std::string& selected, float x, void (XShop::*onPick)(),
                       bool tips);
    void refreshDots(int page);

    engine::Ptr<XTabButtonGroup> _group;
    XTabButton* _mall = nullptr;
    XTabButton* _draw = nullptr;
    XTabButton* _recharge = nullptr;
    XTabButton* _reward = nullptr;
    XLayer* _page = nullptr;
    int _pageNumber = 0;
};

}  // namespace commerce
