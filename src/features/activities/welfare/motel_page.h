#pragma once

#include "protocol/messages/login_system/m_system_reward_get_tili_toc.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_toc.h"
#include "ui/layer.h"

// The stamina page of the activity hub: two daily hour windows, each with a free stamina gift to collect once, as
// two rows with a state text and one collect button that serves the window now open. The clock is read every second.

namespace activities {

class XMotel : public XLayer {
public:
    static constexpr int kTag = 17005;

    XMotel();
    ~XMotel() override;
    bool init() override;

    void send_system_reward_tili_panel();
    void send_system_reward_get_tili(int window);
    void onButtonGeted();
    void updatetime(float dt);
    void brushFrameShow(int hour);
    void recv_system_reward_tili_panel(const proto::m_system_reward_tili_panel_toc& reply);
    void recv_system_reward_get_tili(const proto::m_system_reward_get_tili_toc& reply);

    int openWindow() const { return _open; }
    XButton* button() const { return _button; }
    const XTextNode* state(int row) const { return row == 1 ? _state1 : _state2; }

private:
    void setState(XTextNode* label, int text, engine::Color3B colour);

    bool _collected1 = false;
    bool _collected2 = false;
    int _open = 0;
    XButton* _button = nullptr;
    XTextNode* _state1 = nullptr;
    XTextNode* _state2 = nullptr;
};

}  // namespace activities
