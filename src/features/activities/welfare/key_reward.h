#pragma once

#include <string>

#include "protocol/messages/chat_friend_mail/m_newcomer_activate_code_toc.h"
#include "ui/layer.h"

class XEditBox;
class XRichEdit;

// The gift-code page of the activity hub: a code typed as handed out, sent as it stands; the server checks it and
// delivers the goods. An explanation from the game configuration and a help button go with it.

namespace activities {

class XKeyReward : public XLayer {
public:
    static constexpr int kMaxLength = 27;

    XKeyReward();
    bool init() override;

    void OnButtonClickActive();
    void send_newcomer_activate_code(const std::string& code);
    void recv_newcomer_activate_code(const proto::m_newcomer_activate_code_toc& reply);
    void onButtonHelp();

    XEditBox* editBox() const { return _edit; }

private:
    XEditBox* _edit = nullptr;
    XRichEdit* _tips = nullptr;
};

}  // namespace activities
