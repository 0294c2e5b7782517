/*
 * Shows one growth page at a time under a row of tabs. A local table in init ties each tab's
 * position to its pictures, its gate and its page number, and the tab callback goes through that
 * table to setChild, which swaps the child node. Opening from outside goes through setPage, which
 * also moves the tab focus, and the panel is pushed once its page is in place. The switches share
 * one piece of state, _current.
 */
#include "features/character/growth/growth_panel.h"

#include "data/game_config.h"
#include "features/character/growth/meditation_page.h"
#include "features/character/growth/meridian_page.h"
#include "features/character/growth/xinfa_page.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "ui/tab_button.h"

namespace growth {

namespace {

// A null gate marks a tab without a lock. Its locked picture is null as well, so that picture may
// be used only after the gate has been checked.
struct TabPictures {
    const char* normal;
    const char* selected;
    const char* locked;
    const data::FeatureGate* gate;
    int page;
};

}  // namespace

XRoleBoost* XRoleBoost::create() {
    return createScreen<XRoleBoost>();
}

XRoleBoost::XRoleBoost() {
    setTag(kTag);
}

bool XRoleBoost::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    _showPos = PANEL_POS_CENTER;
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    // In the order the tabs stand, from the left.
    const std::array<TabPictures, 3> tabs{{
        {"data/roleboost/xiulian1.png", "data/roleboost/xiulian2.png", nullptr, nullptr, kPageXiuLian},
        {"data/roleboost/xinfa1.png", "data/roleboost/xinfa2.png", "data/roleboost/xinfa3.png", &gates.xinfa,
         kPageXinFa},
        {"data/roleboost/jingmai1.png", "data/roleboost/jingmai2.png", "data/roleboost/jingmai3.png", &gates.jingmai,
         kPageJingMai},
    }};
    std::vector<XTabHost::Tab> pictures;
    for (const auto& tab : tabs) {
        // Judged once, while the panel is built; a locked tab gets the same picture for both
        // states. The touch filters below ask the gate again at each touch.
        const bool locked = tab.gate && !XMissionCache::Instance()->isOpen(*tab.gate);
        pictures.push_back({locked ? tab.locked : tab.normal, locked ? tab.locked : tab.selected});
    }
    // The callback holds its own copy of tabs, since the array ends with init. It turns a position
    // into a page number: index 0 gives kPageXiuLian, which is 3.
    _tabs = addTabs(pictures, {34, 549}, {144, 0},
                    [this, tabs](int index) { setChild(tabs[static_cast<std::size_t>(index)].page); });
    // Nothing is selected until a page is asked for.
    for (int i = 0; i < _tabs->count(); ++i) _tabs->tab(i)->setState(XButtonState::Normal);
    if (auto* meditation = _tabs->tab(0)) {
        // On the tab's upper right corner, above its name.
        meditation->bindTips("data/commonui/info.png", {100, 44});
        meditation->showTips(XRoleCache::Instance()->_tipMeditation);
    }
    // Starts at 1 because tab 0 has no gate and the filter dereferences its pointer. The pointers
    // lead into the config singleton, not into the local table.
    for (int i = 1; i < 3; ++i) {
        const auto* gate = tabs[static_cast<std::size_t>(i)].gate;
        _tabs->tab(i)->_touchFilter = [gate](engine::Node*) { return XMissionCache::Instance()->isOpen(*gate, true); };
    }
    return true;
}

void XRoleBoost::setPage(int page) {
    const int index = page == kPageXiuLian ? 0 : page == kPageXinFa ? 1 : page == kPageJingMai ? 2 : -1;
    if (auto* tab = _tabs->tab(index)) tab->setFocus();
    setChild(page);
}

// The old page goes before the new one is built, so an unknown number or a failed create leaves
// the panel empty with _current null.
void XRoleBoost::setChild(int page) {
    if (_current) {
        _current->removeFromParent();
        _current = nullptr;
    }
    engine::Node* built = nullptr;
    if (page == kPageXinFa) built = XXinFa::create();
    if (page == kPageJingMai) built = XJingMai::create();
    if (page == kPageXiuLian) built = XXiuLian::create();
    if (!built) return;
    _current = built;
    addChild(built, 1);
}

}  // namespace growth

namespace nav {

void openRoleBoost(int page) {
    if (auto* panel = growth::XRoleBoost::create()) {
        panel->setPage(page);
        panel->push();
    }
}

}  // namespace nav
