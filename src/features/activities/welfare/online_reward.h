#pragma once

#include <array>

#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "ui/layer.h"

namespace items {
class XBagItem;
}

// The online reward page of the activity hub: six rewards around a clock face, earned one after another by time
// online. The hand advances with the waiting time, the countdown runs down, the reward that is ready blinks and a
// touch on it, or on the hand that points at it, claims it. The seconds already counted come from the reply the
// own-role cache keeps.

namespace activities {

class XOnlineReward : public XLayer {
public:
    static constexpr int kRewards = 6;

    XOnlineReward();
    bool init() override;
    void update(float dt) override;

    void send_system_reward_online_reward(int index);
    void onBagItemSelect(items::XBagItem* cell);
    /// A tap on the hand: as a tap on the reward it points at, the next one to take.
    void onButtonHand();
    void recv_system_reward_online_reward(const proto::m_system_reward_online_reward_toc& reply);

    int remaining() const { return _remaining; }
    float handAngle() const;
    XButton* handTouch() const { return _handTouch; }
    const XTextNode* countdown() const { return _countdown; }
    items::XBagItem* cell(int index) const { return _cells[static_cast<std::size_t>(index)]; }
    bool doneShown(int index) const;
    bool doubleShown(int index) const;

private:
    int taken() const;
    void placeHand();

    std::array<items::XBagItem*, kRewards> _cells{};
    std::array<engine::Sprite*, kRewards> _doubles{};
    std::array<engine::Sprite*, kRewards> _dones{};
    engine::Sprite* _hand = nullptr;
    XButton* _handTouch = nullptr;
    XTextNode* _countdown = nullptr;
    int _needed = 0;
    int _remaining = 0;
    float _fraction = 0;
};

}  // namespace activities
