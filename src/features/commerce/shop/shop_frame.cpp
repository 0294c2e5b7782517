/*
 * Builds the shop panel and swaps one page at a time under its tabs. A touched tab ends in
 * setChild, which drops the page on show, has buildPage make the next and then sets the reminder
 * dots again from the flags in XRoleCache. setPage is the way in by number: it moves the tab focus
 * first and then takes the same path. Other code opens the shop through openShopAt, or through
 * openShopFromPrompt, which can reuse a shop that is already open.
 */
#include "features/commerce/shop/shop_frame.h"

#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/recharge/recharge_page.h"
#include "features/commerce/shop/charge_reward.h"
#include "features/commerce/shop/draw_page.h"
#include "features/commerce/shop/mall.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"
#include "ui/tab_button.h"

namespace commerce {

namespace {

constexpr TextId kRestrictedMap{11000175};
constexpr float kTabY = 548;
constexpr float kFirstTabX = 28;
// The tabs stand at x 28, 218, 408 and 598; without the draw tab, recharge and rewards move up to
// 218 and 408.
constexpr float kTabStep = 190;

// A null result, for a number without a page or a page that could not be made, leaves the frame
// empty; setChild tests for it.
XLayer* buildPage(int page) {
    switch (page) {
        case kPageMall: {
            auto* mall = XMall::create();
            if (mall != nullptr) mall->SetShopType(kShopMall);
            return mall;
        }
        case kPageDraw:
            return XShenBingPage::create();
        case kPageRecharge:
            return createScreen<XIAPPage_Mirewood>();
        case kPageChargeReward:
            return XChargeReward::create();
        default:
            return nullptr;
    }
}

}  // namespace

XShop* XShop::create() {
    return createScreen<XShop>();
}

XShop::XShop() {
    setTag(kTag);
}

XTabButton* XShop::addTab(const std::string& normal, const std::string& selected, float x, void (XShop::*onPick)(),
                          bool tips) {
    auto* tab = XTabButton::create();
    tab->setup({x, kTabY}, normal, selected, "");
    tab->setGroup(_group);
    // The handler keeps a plain pointer to the shop, which holds because the tab is the shop's own
    // child.
    tab->_callback = [this, onPick](engine::Node*) {
        (this->*onPick)();
        return true;
    };
    if (tips) tab->bindCornerTips("data/commonui/info.png");
    addChild(tab, 10);
    return tab;
}

bool XShop::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    // The group has to exist before the first addTab, which hands it to the tab.
    _group = XTabButtonGroup::create();
    float x = kFirstTabX;
    _mall = addTab("data/shop/shop1.png", "data/shop/shop2.png", x, &XShop::onButtonMall, false);
    // A gate that opens while the shop is shown adds no tab: the frame keeps the tabs it was built with.
    if (commerceHost().gateOpen(data::XGameConfigXml::Instance()->openUI.SBCQ, false)) {
        // x moves on only when the draw tab is built, so a closed gate leaves no gap in the row.
        x += kTabStep;
        _draw = addTab("data/shop/sbcq1.png", "data/shop/sbcq2.png", x, &XShop::onButtonSBCQ, true);
    }
    x += kTabStep;
    _recharge = addTab("data/shop/recharge1.png", "data/shop/recharge2.png", x, &XShop::onButtonIAP, true);
    _recharge->_touchFilter = [](engine::Node*) {
        if (!commerceHost().restrictedMap()) return true;
        features::toastText(kRestrictedMap.value);
        return false;
    };
    x += kTabStep;
    _reward = addTab("data/shop/torecharge1.png", "data/shop/torecharge2.png", x, &XShop::onButtonIAPReward, true);
    const auto* role = XRoleCache::Instance();
    if (_draw != nullptr) _draw->showTips(role->_tipDraw);
    _recharge->showTips(role->_tipRechargeReward);
    _reward->showTips(role->_tipVipReward);
    return true;
}

void XShop::setPage(int page) {
    XTabButton* tabs[] = {_mall, _draw, _recharge, _reward};
    if (page >= kPageMall && page <= kPageChargeReward) {
        // Page numbers start at 1 and the array at 0: recharge, page 3, is tabs[2]. The draw entry
        // is null when its gate was closed, and then the group is reset so that no other tab stays
        // lit over the draw page.
        if (auto* tab = tabs[page - 1]) {
            tab->setFocus();
        } else {
            _group->reset();
        }
    }
    setChild(page);
}

// Hides the dot on screen but leaves the role's flag alone, so choosing another page brings the
// dot back while the flag is still set.
void XShop::onButtonSBCQ() {
    if (_draw != nullptr) _draw->showTips(false);
    setChild(kPageDraw);
}

void XShop::onButtonIAP() {
    _recharge->showTips(false);
    setChild(kPageRecharge);
}

void XShop::onButtonIAPReward() {
    _reward->showTips(false);
    setChild(kPageChargeReward);
}

// Choosing the page already on show builds it afresh. _page and _pageNumber change together: a
// null page goes with number 0, also when building fails.
void XShop::setChild(int page) {
    if (_page != nullptr) {
        _page->removeFromParent();
        _page = nullptr;
        _pageNumber = 0;
    }
    if (page < kPageMall || page > kPageChargeReward) return;
    _page = buildPage(page);
    if (_page == nullptr) return;
    _pageNumber = page;
    addChild(_page, 1);
    refreshDots(page);
}

void XShop::refreshDots(int page) {
    const auto* role = XRoleCache::Instance();
    // The chosen page's own dot is left alone: its tab has just hidden it.
    if (_draw != nullptr && page != kPageDraw) _draw->showTips(role->_tipDraw);
    if (page != kPageRecharge) _recharge->showTips(role->_tipRechargeReward);
    if (page != kPageChargeReward) _reward->showTips(role->_tipVipReward);
}

void openShopFromPrompt(int page, bool replace) {
    if (page == kPageRecharge) {
        // The cast gives null when no shop is open, and the call then goes on to open a new one.
        // When one is found, `replace` has no effect.
        if (auto* open = dynamic_cast<XShop*>(LayerManager::Instance()->getDialogByTag(XShop::kTag))) {
            return open->setPage(kPageRecharge);
        }
    }
    openShopAt(page, replace);
}

void openShopAt(int page, bool replace) {
    auto* shop = XShop::create();
    if (shop == nullptr) return;
    // The page is put in before the shop is shown, so the panel does not come up empty first.
    shop->setPage(page);
    replace ? shop->replace() : shop->push();
}

}  // namespace commerce

namespace nav {

void openShop(int page) {
    commerce::openShopAt(page, false);
}

}  // namespace nav
