#pragma once

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/chat_friend_mail/m_friend_recommend_toc.h"
#include "ui/panel.h"

class XEditBox;

// The add-friend panel: a role asked for friendship by name, or picked from a page of roles the server recommends;
// the roles asked from a page are remembered, so that a later page shows them as asked.

class XAddFriend : public XPanel {
public:
    static XAddFriend* create();
    XAddFriend();
    bool init() override;

    void onButtonAdd();
    void onButtonNext();
    void onButtonApply(int index);
    void recv_friend_recommend(const proto::m_friend_recommend_toc& reply);

    XEditBox* nameBox() const { return _name; }
    engine::Node* cells() const { return _cells; }

private:
    proto::m_friend_recommend_toc _page;
    XEditBox* _name = nullptr;
    XLayer* _cells = nullptr;
};
