#pragma once

#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "ui/panel.h"

namespace items {
class XBagItem;
}

// The next-day reward: the two rewards of the next-day table and a claim button that opens, after a countdown,
// when the calendar day after the role's stamp begins. The claim is the server's VIP reward of level 0.

namespace activities {

class XTomorrowReward : public XPanel {
public:
    static constexpr PanelTag kTag = 17012;

    static XTomorrowReward* create();
    XTomorrowReward();
    bool init() override;

    void send_vip_get_reward();
    void onButtonGet();
    void updateTime(float dt);
    void recv_vip_get_reward(const proto::m_vip_get_reward_toc& reply);

    XAniButton* button() const { return _button; }
    const XTextNode* countdown() const { return _countdown; }
    long long wait() const { return _wait; }

private:
    XAniButton* _button = nullptr;
    engine::Sprite* _countdownBg = nullptr;
    XTextNode* _countdown = nullptr;
    long long _elapsed = 0;
    long long _wait = 0;
};

}  // namespace activities
