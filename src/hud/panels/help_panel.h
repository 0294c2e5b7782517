#pragma once

#include "hud/panels/help_open.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "ui/panel.h"

namespace proto {
class m_system_reward_server_level_toc;
}
class XRichEdit;
class XTextNode;

// The common "?" pop-up: a title and a scrolling text of the help table by id, read from the file each time. The
// server-level help asks the server for the level and fills entry 32 with it.
class XHelp : public XPanel {
public:
    static constexpr PanelTag kTag = 18012;
    static constexpr int kServerLevelHelp = 32;

    static XHelp* create();
    XHelp();
    bool init() override;
    void setup(int helpId);
    void send_system_reward_server_level();
    void recv_system_reward_server_level(const proto::m_system_reward_server_level_toc& reply);

private:
    XTextNode* _title = nullptr;
    XRichEdit* _text = nullptr;
};
