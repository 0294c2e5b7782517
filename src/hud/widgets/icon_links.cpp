/*
 * Builds the HUD's function buttons once, then shows, hides and places them again whenever
 * something they depend on changes. reset() derives one flag per packed icon from the fold state,
 * the config's gates and the role cache, and passes the flags through packIcons() and
 * iconSlotPoint(). The online reward takes its own path: resetOnlineReward() computes the
 * countdown from the cached panel, and update() then runs it down second by second. The auras
 * follow tip flags in the role cache, which are read only when one of the update methods or
 * reset() is called.
 */
#include "hud/widgets/icon_links.h"

#include <string>

#include "data/daily_activity_table.h"
#include "data/game_config.h"
#include "data/reward_price_tables.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/navigation.h"
#include "hud/panels/guide_book_open.h"
#include "hud/panels/hud_sheets.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/world_map_open.h"
#include "platform/engine/director.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/toast.h"
#include "ui/ui_environment.h"

namespace {
constexpr TextId kInDungeon{11000175};

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}
}  // namespace

XIconLinksLayer* XIconLinksLayer::create() {
    return createScreen<XIconLinksLayer>();
}

XIconLinksLayer::XIconLinksLayer() {
    instance = this;
    listen(&XIconLinksLayer::recv_system_reward_online_reward_panel);
}

XIconLinksLayer::~XIconLinksLayer() {
    // The pointer is cleared only while it still names this layer, so a successor created before
    // this one is destroyed stays reachable.
    if (instance == this) instance = nullptr;
}

// The button is left at the origin, and reset() or the caller places it afterwards. The action
// returns nothing, so the wrapper supplies the callback's true.
XAniButton* XIconLinksLayer::addIcon(const XButtonPictures& frames, std::function<void()> action, bool aura) {
    auto* button = XAniButton::create();
    button->setup(engine::Vec2{0, 0}, frames.normal, frames.pressed, "", XTextureResType::Frame);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setScale(uiEnvironment().uiScale);
    button->_callback = [action = std::move(action)](engine::Node*) {
        action();
        return true;
    };
    if (aura) {
        // Without the animation the button still works, just with no aura bound.
        if (auto* animate = XCreateAnimateByPlists("auragreen", 0.2f)) button->bindAni(animate, false);
    }
    addChild(button, 1);
    return button;
}

bool XIconLinksLayer::init() {
    XLayer::init();
    // The sheets come first, because the builders below create their pictures by frame name.
    loadHudSheets();
    setContentSize(window());
    addStripAndToggle();
    addPackedIcons();
    // The label becomes a child of the activity icon, so the packed icons must exist by now.
    addOnlineLabel();
    addStandingIcons();

    // These calls use the icons and the label directly, without null checks, so they have to
    // follow all four builders.
    updateActivyTips();
    updateIAPTips();
    resetOnlineReward();
    reset();
    scheduleUpdate();
    return true;
}

/// The strip behind the packed icons and the button that folds them.
void XIconLinksLayer::addStripAndToggle() {
    const auto size = window();
    const float s = uiEnvironment().uiScale;
    _strip = engine::Sprite::createWithSpriteFrameName("data_uiframe_mainui_activitys.png");
    _strip->setPosition({size.width - 220 * s, size.height - 20 * s});
    _strip->setScale(s);
    addChild(_strip);
    _toggle = XButton::create();
    _toggle->setup(engine::Vec2{0, 0}, "data_uiframe_mainui_hide1.png", "data_uiframe_mainui_hide1.png", "",
                   XTextureResType::Frame);
    _toggle->setAnchorPoint({0.5f, 0.5f});
    _toggle->setPosition({size.width - 50 * s, size.height - 50 * s});
    _toggle->_callback = [this](engine::Node*) {
        onButtonIconLinks();
        return true;
    };
    addChild(_toggle, 2);
}

/// The icons that fold into the strip; reset() places them.
void XIconLinksLayer::addPackedIcons() {
    _icons[IconMap] = addIcon(
        {"data_uiframe_mainui_map1.png", "data_uiframe_mainui_map2.png"}, [] { openWorldMap(); }, false);
    _icons[IconMail] = addIcon(
        {"data_uiframe_mainui_mail1.png", "data_uiframe_mainui_mail2.png"},
        [this] {
            _icons[IconMail]->showAni(false);
            nav::openMail(1);
        },
        true);
    _icons[IconRecharge] = addIcon(
        {"data_uiframe_mainui_charge1.png", "data_uiframe_mainui_charge2.png"},
        [this] {
            // The flag is cleared before the aura is worked out again. The aura then stays lit
            // only if one of the other three recharge flags is still set.
            XRoleCache::Instance()->_tipRechargeIcon = false;
            updateIAPTips();
            nav::openShop(3);
        },
        true);
    _icons[IconDaily] = addIcon(
        {"data_uiframe_mainui_daily1.png", "data_uiframe_mainui_daily2.png"},
        [this] {
            _icons[IconDaily]->showAni(false);
            nav::openDaily();
        },
        true);
    _icons[IconGuide] = addIcon(
        {"data_uiframe_mainui_guide1.png", "data_uiframe_mainui_guide2.png"}, [] { openGuideBook(); }, true);
    _icons[IconActivity] = addIcon(
        {"data_uiframe_mainui_activy1.png", "data_uiframe_mainui_activy2.png"}, [] { nav::openActivity(-1); }, true);
    _icons[IconTomorrow] = addIcon(
        {"data_uiframe_mainui_tomorrow1.png", "data_uiframe_mainui_tomorrow2.png"}, [] { nav::openTomorrowReward(); },
        true);
    _icons[IconShare] = addIcon(
        {"data_uiframe_mainui_shared1.png", "data_uiframe_mainui_shared2.png"}, [] { nav::openSharedReward(); }, true);
}

/// The online reward's countdown under the gift icon.
void XIconLinksLayer::addOnlineLabel() {
    _onlineLabel = XTextNode::create("", XFontManager::TTFFont(), 16);
    _onlineLabel->setTextColor({0, 255, 0, 255});
    // Under the gift icon, not over its picture, outlined so that it reads over the map.
    _onlineLabel->setAnchorPoint({0.5f, 1.0f});
    _onlineLabel->setPosition({35, 2});
    if (auto* label = _onlineLabel->label()) label->enableOutline({0, 0, 0, 255}, 2);
    // As a child of the activity icon, the label moves, scales and hides with it, so folding the
    // bar hides the countdown too.
    _icons[IconActivity]->addChild(_onlineLabel, 5);
}

/// The icons that stand on their own places: the story dungeons, the world boss and the escort.
void XIconLinksLayer::addStandingIcons() {
    const auto size = window();
    const float s = uiEnvironment().uiScale;
    _adventure = addIcon(
        {"data_uiframe_mainui_jhll1.png", "data_uiframe_mainui_jhll2.png"},
        [] {
            const auto& link = data::XGameConfigXml::Instance()->jhll.icon_event;
            // A link set in the config takes the place of the built-in chapter screen, which opens
            // only when the link is empty.
            if (!link.empty()) return XHudWorld::current().runEvent(link);
            nav::openStoryDungeonChapters();
        },
        false);
    _adventure->setPosition({size.width - 110 * s, size.height - 170 * s});
    _worldBoss = addIcon(
        {"data_uiframe_mainui_fyzq1.png", "data_uiframe_mainui_fyzq2.png"}, [this] { onButtonFYZQ(); }, true);
    _worldBoss->setPosition({size.width - 375 * s, size.height - 145 * s});
    _escort = addIcon(
        {"data_uiframe_mainui_yabiao1.png", "data_uiframe_mainui_yabiao2.png"}, [] { nav::openEscort(); }, true);
}

// Each flag includes the fold state, so a folded bar gives no icon a slot and hides them all.
// Unfolded with only mail closed, map takes slot 0, recharge 1, daily 2, guide 3 and activity 4.
// Sharing and tomorrow's reward then fall into the second row, with tomorrow's reward first
// because it precedes sharing in the enum.
void XIconLinksLayer::reset() {
    const bool e = _expanded;
    auto* missions = XMissionCache::Instance();
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    const auto* role = XRoleCache::Instance();
    const int level = role->_role.m_attr.m_level;
    std::array<bool, kPackedIcons> shown{};
    shown[IconMap] = shown[IconGuide] = e;
    shown[IconMail] = e && missions->isOpen(gates.Mail);
    shown[IconRecharge] = e && missions->isOpen(gates.Shop);
    shown[IconActivity] = shown[IconDaily] = e;
    shown[IconShare] = e && wxShared && role->_tipShare && !role->_tipShareReward;
    // Both gates must be reached. The mission gate compares ids, so it relies on main mission ids
    // rising as the story advances.
    shown[IconTomorrow] =
        e && level >= gates.tomorrowreward.level && missions->mainMissionID() >= gates.tomorrowreward.taskid;
    _adventure->setVisible(e && missions->isOpen(gates.jhll));
    _worldBoss->setVisible(false);
    _escort->setVisible(false);
    _icons[IconShare]->showAni(shown[IconShare]);
    auto* daily = data::XDailyActivityXml::Instance();
    _icons[IconDaily]->showAni(role->_role.m_is_huoyue || daily->isInOpenTime());

    const auto slots = packIcons(shown);
    const auto size = window();
    const float s = uiEnvironment().uiScale;
    for (int i = 0; i < kPackedIcons; ++i) {
        auto* icon = _icons[static_cast<std::size_t>(i)];
        const auto& slot = slots[static_cast<std::size_t>(i)];
        icon->setVisible(slot.has_value());
        // A hidden icon keeps its old position. That does no harm, because the reset() that shows
        // it again also places it.
        if (!slot) continue;
        const auto point = iconSlotPoint(*slot, size.width, size.height, s);
        icon->setPosition({point.x, point.y});
    }
}

// Any one of the four flags keeps the aura lit. Nothing polls them, so code that changes one has
// to call this for the icon to follow.
void XIconLinksLayer::updateIAPTips() {
    const auto* role = XRoleCache::Instance();
    _icons[IconRecharge]->showAni(role->_tipRechargeIcon || role->_tipRechargeReward || role->_tipVipReward ||
                                  role->_tipDraw);
}

void XIconLinksLayer::updateActivyTips() {
    const auto* role = XRoleCache::Instance();
    _icons[IconActivity]->showAni(role->_tipLevelGift || role->_tipSignIn || role->_tipStamina ||
                                  role->_tipOnlineReward || role->_tipPhoneInviteReward || role->_tipPhoneBindReward ||
                                  role->_tipPhoneReceiveReward);
}

void XIconLinksLayer::resetOnlineReward() {
    auto* role = XRoleCache::Instance();
    const auto* panel = role->_onlineRewardPanel.get();
    std::optional<int> needTime;
    // With no panel held there is no next number, and the table is not asked. With two rewards
    // taken the third row is read: a needtime of 600 against an m_next_time of 540 leaves 60
    // seconds, shown as 00:01:00.
    if (const auto next = nextOnlineReward(panel)) {
        if (const auto* reward = data::XOnlineRewardXml::Instance()->getData(*next)) needTime = reward->needtime;
    }
    _countdown = onlineCountdown(panel, needTime);
    // A new countdown starts with a full second, not with the remainder of the previous one.
    _accumulator = 0;
    // The flag is written before updateActivyTips() reads it below.
    role->_tipOnlineReward = _countdown.ready;
    _onlineLabel->setString(_countdown.running ? countdownText(_countdown.secondsLeft) : std::string());
    if (_countdown.ready) updateActivyTips();
}

// The message itself is not used: the countdown reads the panel held in the role cache, so the
// cache must already hold the new one when this runs.
void XIconLinksLayer::recv_system_reward_online_reward_panel(const proto::m_system_reward_online_reward_panel_toc&) {
    resetOnlineReward();
    reset();
}

void XIconLinksLayer::update(float dt) {
    // Zero stands both for no countdown and for a reward that is ready, and neither has anything
    // left to count.
    if (_countdown.secondsLeft == 0) return;
    _accumulator += dt;
    if (_accumulator <= 1.0f) return;
    // The excess over a second is dropped: a long frame moves the countdown one second only.
    _accumulator = 0;
    --_countdown.secondsLeft;
    auto* role = XRoleCache::Instance();
    // The cached panel ages together with the label. If 10 of 60 seconds have passed, a later
    // resetOnlineReward() computes 600 - 550 and goes on from 50; without this line it would jump
    // back to 60.
    if (role->_onlineRewardPanel) ++role->_onlineRewardPanel->m_next_time;
    _onlineLabel->setString(countdownText(_countdown.secondsLeft));
    // This happens once per countdown, as the next frame returns at the top. The label stays at
    // 00:00:00 until the next resetOnlineReward().
    if (_countdown.secondsLeft == 0) {
        role->_tipOnlineReward = true;
        updateActivyTips();
    }
}

void XIconLinksLayer::onButtonIconLinks() {
    _expanded = !_expanded;
    const char* look = _expanded ? "data_uiframe_mainui_hide1.png" : "data_uiframe_mainui_hide2.png";
    _toggle->setTexture(XButtonState::Normal, look, XTextureResType::Frame);
    _toggle->setTexture(XButtonState::Pressed, look, XTextureResType::Frame);
    _strip->setVisible(_expanded);
    // This comes after the fold state has changed, since reset() reads it to show or hide the
    // packed icons and the adventure icon.
    reset();
}

void XIconLinksLayer::onButtonFYZQ() {
    // Inside a dungeon the tap only brings up a message and the hub stays closed.
    if (XHudWorld::current().inDungeon()) return toast(kInDungeon);
    nav::openDungeonHub(3);
}
