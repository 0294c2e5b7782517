#pragma once

#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "ui/layer.h"

// The silver exchange of the activity hub: a fixed offer of silver for bound gold, one request per touch. The page
// ignores the replies: refusals come as toasts and the money through the usual attribute changes.

namespace activities {

class XBank : public XLayer {
public:
    XBank();
    bool init() override;

    void send_system_reward_silver_panel();
    void send_system_reward_silver_exchange();
    void onButtonBuy();
    void recv_system_reward_silver_panel(const proto::m_system_reward_silver_panel_toc&) {}
    void recv_system_reward_silver_exchange(const proto::m_system_reward_silver_exchange_toc&) {}
};

}  // namespace activities
