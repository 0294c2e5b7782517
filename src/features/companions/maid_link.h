#pragma once

#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/panel.h"

namespace proto {
class m_chat_get_nvpu_toc;
}

// The card of a maid that a player showed in chat: the link asks the server for her record, and the card draws
// her picture, stars, level, friendliness, her wash lines with the friendliness and element bonus of each, and her
// suits.

namespace companions {

class XMaidInfoLink : public XPanel {
public:
    static constexpr PanelTag kTag = 32010;
    static XMaidInfoLink* create();
    XMaidInfoLink();
    bool init() override;

    void send_chat_get_nvpu(int id);
    void recv_chat_get_nvpu(const proto::m_chat_get_nvpu_toc& reply);
    void setup(const proto::p_nvpu_info& maid);
    void onButtonClick5();
    void AttribBtnEnable();

    const proto::p_nvpu_info& maid() const { return _maid; }
    engine::Node* content() const { return _content; }

private:
    proto::p_nvpu_info _maid;
    engine::Node* _content = nullptr;
    XButton* _element = nullptr;
};

}  // namespace companions
