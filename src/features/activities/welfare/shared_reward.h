#pragma once

#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_toc.h"
#include "ui/panel.h"

// The one-time sharing reward: the player shares the game once through the phone and may then claim a fixed set of
// goods. The share request goes to the server as the share starts, before the phone reports anything.

namespace activities {

class XSharedReward : public XPanel {
public:
    static constexpr PanelTag kTag = 17009;
    static constexpr int kMinCells = 3;

    static XSharedReward* create();
    XSharedReward();
    bool init() override;

    void send_zaxiang_weixin_fenxiang();
    void send_zaxiang_weixin_reward();
    void onButtonSahred();
    void onButtonGet();
    void recv_zaxiang_weixin_fenxiang(const proto::m_zaxiang_weixin_fenxiang_toc& reply);
    void recv_zaxiang_weixin_reward(const proto::m_zaxiang_weixin_reward_toc& reply);

    CCXList* list() const { return _list; }

private:
    void startShare();

    XAniButton* _share = nullptr;
    XAniButton* _claim = nullptr;
    CCXList* _list = nullptr;
};

}  // namespace activities
