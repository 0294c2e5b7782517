/*
 * Runs the equipment boost panel, whose three tabs are level-up, quality-up and wash, and sends
 * experience icons flying over a given node. The panel keeps one page at a time and speaks to it
 * as a CSetBagItemCallBack, so goods and refreshes pass through without regard to the page's type.
 * The chosen equipment lies in XRoleCache behind boostSelection(), outside the pages, and so
 * carries over from tab to tab until the panel's destructor clears its id. A page must be built
 * with setPage before SetBagItem can reach it.
 */
#include "features/items/boost/equip_boost.h"

#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "features/items/boost/level_up_page.h"
#include "features/items/boost/quality_up_page.h"
#include "features/items/boost/wash_page.h"
#include "features/items/item_host.h"
#include "features/items/item_rules.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/tab_button.h"

namespace items {

namespace {

constexpr TextId kGateClosed{12000002};
constexpr float kFlySeconds = 1.0f;
constexpr float kFlyFrameSeconds = 0.05f;
constexpr int kFlyZ = 999999999;

struct TabPictures {
    const char* normal;
    const char* pressed;
    const char* locked;
};
// In page order: entry 0 belongs to page 1. The first entry needs no locked picture because gateOf
// knows no gate for its page; giving it one would call for a picture here.
constexpr std::array<TabPictures, 3> kTabs{{
    {"data/equipboost/levelup1.png", "data/equipboost/levelup2.png", nullptr},
    {"data/equipboost/qualityup1.png", "data/equipboost/qualityup2.png", "data/equipboost/qualityup3.png"},
    {"data/equipboost/wash1.png", "data/equipboost/wash2.png", "data/equipboost/wash3.png"},
}};

// Null means that the page is open to everyone. The pointers lead into the config singleton, and
// the tabs' touch filters hold on to them.
const data::FeatureGate* gateOf(int page) {
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    if (page == kBoostQualityUp) return &gates.qualityup;
    if (page == kBoostWash) return &gates.wash;
    return nullptr;
}

}  // namespace

// The icon removes itself after its flight, so the caller keeps nothing. A scale of 0 or less
// leaves the starting size alone, and an empty animation name flies the bare icon.
void ExpFlyEffect(engine::Node* parent, engine::Vec2 from, engine::Vec2 to, const std::string& animation, float scale) {
    auto* icon = engine::Sprite::create("data/equipboost/expico.png");
    if (!icon) return;
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(from);
    if (scale > 0) icon->setScale(scale);
    parent->addChild(icon, kFlyZ);
    if (!animation.empty()) {
        if (auto* animate = XCreateAnimateByPlists(animation, kFlyFrameSeconds)) {
            auto* player = engine::Sprite::create();
            player->setPosition({icon->getContentSize().width / 2, icon->getContentSize().height / 2});
            // As a child of the icon the animation moves, shrinks and disappears with it.
            icon->addChild(player);
            player->runAction(engine::RepeatForever::create(animate));
        }
    }
    // The flight and the shrinking below run side by side for the same second. The removal stands
    // behind the move in the sequence, so the icon goes once it has arrived.
    icon->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(engine::MoveTo::create(kFlySeconds, to)), engine::RemoveSelf::create()}));
    icon->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(kFlySeconds, 0.35f)));
}

void expFlyFrom(engine::Node* parent, const std::vector<engine::Vec2>& from, engine::Vec2 to) {
    const auto& fly = data::XGameConfigXml::Instance()->uiEffect.EquipsExpFly;
    for (const auto& start : from) ExpFlyEffect(parent, start, to, fly.ani, fly.scale);
}

// A reference into the role cache, so writing through it changes the selection for everyone who
// reads it. An id of 0 means that nothing is chosen.
proto::p_goods& boostSelection() {
    return XRoleCache::Instance()->_boostGoods;
}

XEquipBoost* XEquipBoost::create() {
    return createScreen<XEquipBoost>();
}

XEquipBoost::XEquipBoost() {
    setTag(kTag);
}

XEquipBoost::~XEquipBoost() {
    // The next panel starts without an equipment.
    boostSelection().m_id = 0;
}

bool XEquipBoost::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    std::vector<XTabHost::Tab> tabs;
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const auto* gate = gateOf(static_cast<int>(i) + 1);
        // Decides the picture once, when the tabs are built. The touch filters below test the gate
        // again at each touch.
        const bool locked = gate && !gateOpen(*gate);
        tabs.push_back({locked ? kTabs[i].locked : kTabs[i].normal, locked ? kTabs[i].locked : kTabs[i].pressed});
    }
    _tabs = addTabs(tabs, {32, 550}, {145, 0}, [this](int index) { setChild(index + 1); });
    // Starts at quality-up because level-up has no gate. Both pages in the loop have one, which
    // the filter relies on when it follows the pointer.
    for (int page = kBoostQualityUp; page <= kBoostWash; ++page) {
        const auto* gate = gateOf(page);
        _tabs->tab(page - 1)->_touchFilter = [gate](engine::Node*) {
            if (gateOpen(*gate)) return true;
            itemsHost().toast({kGateClosed.value, {std::int64_t{gate->level}}});
            return false;
        };
    }
    return true;
}

// Marks the tab and builds its page. The gates are tested in the tabs' touch filters, not here.
void XEquipBoost::setPage(int page) {
    if (auto* tab = _tabs->tab(page - 1)) tab->setFocus();
    setChild(page);
}

void XEquipBoost::setChild(int page) {
    if (_current) {
        _current->removeFromParent();
        _current = nullptr;
    }
    _page = page;
    engine::Node* created = nullptr;
    // Set to the same object as created, seen as the type that takes goods. The wash page is also
    // kept under its own type, since it alone needs setData.
    CSetBagItemCallBack* callback = nullptr;
    XEquipBoostWashPage* wash = nullptr;
    if (page == kBoostLevelUp) {
        auto* p = XEquipBoostLevelUpPage::create();
        created = p, callback = p;
    } else if (page == kBoostQualityUp) {
        auto* p = XEquipBoostQualityUpPage::create();
        created = p, callback = p;
    } else if (page == kBoostWash) {
        wash = XEquipBoostWashPage::create();
        created = wash, callback = wash;
    }
    // An unknown page number leaves the panel without a page, and _current stays null.
    if (!created) return;
    addChild(created, 1);
    _current = created;
    if (boostSelection().m_id != 0) {
        // Copied first, so that a page writing to the shared selection cannot change the goods
        // while it is being handed over.
        const auto chosen = boostSelection();
        callback->SetBagItem(chosen);
        if (wash) wash->setData(chosen);
    }
}

void XEquipBoost::SetBagItem(const proto::p_goods& goods) {
    // Without a page the cast gives null, and the goods is dropped.
    if (auto* page = dynamic_cast<CSetBagItemCallBack*>(_current)) page->SetBagItem(goods);
}

void XEquipBoost::UpdateUI() {
    if (auto* page = dynamic_cast<CSetBagItemCallBack*>(_current)) page->UpdateUI();
}

// An open panel keeps its current page: with the wash tab showing, the goods goes to the wash
// page. Only a new panel starts at level-up.
void openEquipBoost(const proto::p_goods& goods) {
    auto* panel = dynamic_cast<XEquipBoost*>(LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag));
    if (!panel) {
        panel = XEquipBoost::create();
        if (!panel) return;
        panel->setPage(kBoostLevelUp);
        panel->push();
    }
    panel->SetBagItem(goods);
}

}  // namespace items

namespace nav {

// Makes a new panel without looking for an open one and hands over no goods; the page starts from
// boostSelection() if that holds an id.
void openEquipBoost(int page) {
    if (auto* boost = items::XEquipBoost::create()) {
        boost->setPage(page);
        boost->push();
    }
}

}  // namespace nav
