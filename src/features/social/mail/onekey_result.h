#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "ui/panel.h"

// The result of the mail panel's one-key take: one take request every 0.3 seconds for the letters collected, and
// the cells of what each reply brought. Closing it rebuilds the mail page it was started from.

namespace mail {

class XGetResultLayer : public XPanel {
public:
    static constexpr int kTag = 16038;
    static constexpr float kTakeInterval = 0.3f;

    static XGetResultLayer* create();
    XGetResultLayer();
    ~XGetResultLayer() override;
    bool init() override;

    void setType(int page, std::vector<std::int32_t> ids, std::vector<std::int32_t> keys);
    void autoGetItem(float dt);
    void recv_letter_accept_goods(const proto::m_letter_accept_goods_toc& reply);

    CCXList* cells() const { return _cells; }
    const std::vector<std::int32_t>& remaining() const { return _ids; }
    bool running() const { return _running; }

private:
    void stop();

    int _page = 0;
    std::vector<std::int32_t> _ids;
    std::vector<std::int32_t> _keys;
    XTextNode* _title = nullptr;
    CCXList* _cells = nullptr;
    bool _running = false;
};

}  // namespace mail
