/*
 * Builds a full-screen panel with two or three tabs and keeps at most one page below them. A tab's
 * callback and setPage() both end in setChild(), which takes the old page away before it makes the
 * next. The adventure page is created here, while the other two come from makers registered in a
 * map shared by all hubs, so a maker must be registered before its page is chosen.
 */
#include "features/activities/dungeons/dungeon_hub.h"

#include <map>

#include "data/game_config.h"
#include "features/activities/dungeons/adventure_list.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "ui/button.h"

namespace activities {

namespace {

constexpr float kTabY = 550;
constexpr float kTabX = 42;
constexpr float kTabStep = 200;

// The map is created on first use, so a maker can be registered at any point of start-up, even
// from another file's static initialiser.
std::map<int, XDungeon::PageMaker>& makers() {
    static std::map<int, XDungeon::PageMaker> list;
    return list;
}

bool gateOpen(const data::FeatureGate& gate, bool tips) {
    return XMissionCache::Instance()->isOpen(gate, tips);
}

void addMark(XTabButton* tab, bool shown) {
    auto* mark = XSprite::create("data/commonui/info.png");
    mark->setPosition(cornerTipsCentre(tab->getContentSize()));
    mark->setVisible(shown);
    tab->addChild(mark, 5);
}

}  // namespace

void XDungeon::setPageMaker(int page, PageMaker maker) {
    makers()[page] = std::move(maker);
}

XDungeon* XDungeon::create() {
    return createScreen<XDungeon>();
}

XDungeon::XDungeon() {
    setTag(kTag);
}

XTabButton* XDungeon::addTab(engine::Vec2 at, const char* normal, const char* pressed, const char* disabled, int page) {
    auto* tab = XTabButton::create();
    tab->setup(at, normal, pressed, disabled);
    tab->setGroup(_group);
    tab->_callback = [this, page](engine::Node*) {
        setChild(page);
        return true;
    };
    addChild(tab, 10);
    return tab;
}

bool XDungeon::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    _group = XTabButtonGroup::create();
    // The touch filters keep referring to this object after init() returns, so the configuration
    // must outlive the panel.
    const auto& gates = data::XGameConfigXml::Instance()->openUI;

    const char* shut = "data/dungeon/jhqy3.png";
    // Asked without tips while the panel is built. The touch filter asks the gate again with tips,
    // so a touch goes by the gate's state at that moment, while the pictures keep the state found
    // here.
    const bool adventureOpen = gateOpen(gates.jhqy, false);
    _adventure = addTab({kTabX, kTabY}, adventureOpen ? "data/dungeon/jhqy1.png" : shut,
                        adventureOpen ? "data/dungeon/jhqy2.png" : shut, shut, kPageAdventure);
    _adventure->_touchFilter = [&gates](engine::Node*) { return gateOpen(gates.jhqy, true); };

    // Slot of the world-boss tab. Without the arena tab it stays 1 and the tab stands at x 242;
    // with it, 2 gives x 442, so no gap is left.
    int n = 1;
    if (gateOpen(gates.hslj, false)) {
        _arena =
            addTab({kTabX + kTabStep, kTabY}, "data/dungeon/lunjian1.png", "data/dungeon/lunjian2.png", "", kPageArena);
        addMark(_arena, XRoleCache::Instance()->_tipArena);
        ++n;
    }

    const char* bossShut = "data/dungeon/fyzq3.png";
    const bool bossOpen = gateOpen(gates.fyzq, false);
    _worldBoss =
        addTab({kTabX + kTabStep * static_cast<float>(n), kTabY}, bossOpen ? "data/dungeon/fyzq1.png" : bossShut,
               bossOpen ? "data/dungeon/fyzq2.png" : bossShut, bossShut, kPageWorldBoss);
    _worldBoss->_touchFilter = [&gates](engine::Node*) { return gateOpen(gates.fyzq, true); };
    addMark(_worldBoss, bossOpen && XRoleCache::Instance()->_tipWorldBoss);
    return true;
}

XTabButton* XDungeon::tab(int page) const {
    switch (page) {
        case kPageAdventure:
            return _adventure;
        case kPageArena:
            return _arena;
        case kPageWorldBoss:
            return _worldBoss;
        default:
            return nullptr;
    }
}

void XDungeon::setPage(int page) {
    // There is no tab to focus for an unknown page, or for the arena when its gate was shut in
    // init().
    if (auto* t = tab(page)) t->setFocus();
    setChild(page);
}

void XDungeon::setChild(int page) {
    if (_page != nullptr) {
        _page->removeFromParent();
        // Cleared at once, so that a page without a maker leaves page() null and not pointing at
        // the removed layer.
        _page = nullptr;
    }
    XLayer* next = nullptr;
    if (page == kPageAdventure) {
        next = XJHQY::create();
    } else if (page == kPageArena || page == kPageWorldBoss) {
        const auto it = makers().find(page);
        if (it != makers().end() && it->second) next = it->second();
    }
    if (next == nullptr) return;
    _page = next;
    // Order 1 keeps the page under the tabs, which are added at 10.
    addChild(next, 1);
}

}  // namespace activities

namespace nav {

void openDungeonHub(int page) {
    auto* hub = activities::XDungeon::create();
    if (hub == nullptr) return;
    hub->setPage(page);
    hub->push();
}

}  // namespace nav
