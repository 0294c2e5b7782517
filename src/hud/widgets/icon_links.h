#pragma once

#include <array>

#include "hud/widgets/icon_bar_rules.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/layer.h"

namespace proto {
class m_system_reward_online_reward_panel_toc;
}

// The foldable row of function icons in the HUD's top-right corner: map, mail, recharge, daily tasks, guide book,
// activities with the online-reward countdown, tomorrow's reward and sharing, plus the adventure-event icon. The
// shown icons are packed into a fixed grid in a fixed order; an icon plays its green aura while something waits.
class XIconLinksLayer : public XLayer {
public:
    /// The live widget; null outside the game scene.
    static inline XIconLinksLayer* instance = nullptr;
    /// The launch flag that offers sharing; the shell copies its own flag here at launch.
    static inline bool wxShared = false;

    static XIconLinksLayer* create();
    XIconLinksLayer();
    ~XIconLinksLayer() override;
    bool init() override;

    void reset();
    void updateActivyTips();
    void updateIAPTips();
    void resetOnlineReward();
    void recv_system_reward_online_reward_panel(const proto::m_system_reward_online_reward_panel_toc& panel);
    void update(float dt) override;
    void onButtonIconLinks();
    void onButtonFYZQ();
    XAniButton* dailyActivityButton() const { return _icons[IconDaily]; }

    bool expanded() const { return _expanded; }
    XButton* icon(XIconLink which) const { return _icons[which]; }
    XButton* adventureButton() const { return _adventure; }
    int secondsLeft() const { return _countdown.secondsLeft; }
    XTextNode* countdownLabel() const { return _onlineLabel; }

private:
    XAniButton* addIcon(const XButtonPictures& frames, std::function<void()> action, bool aura);
    void addStripAndToggle();
    void addPackedIcons();
    void addOnlineLabel();
    void addStandingIcons();

    bool _expanded = true;
    XOnlineCountdown _countdown;
    float _accumulator = 0;
    engine::Sprite* _strip = nullptr;
    XButton* _toggle = nullptr;
    std::array<XAniButton*, kPackedIcons> _icons{};
    XAniButton* _adventure = nullptr;
    XAniButton* _worldBoss = nullptr;
    XAniButton* _escort = nullptr;
    XTextNode* _onlineLabel = nullptr;
};
