#pragma once

#include <array>

#include "features/companions/maid_widgets.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/panel.h"

namespace data {
struct XMaidData;
}
namespace proto {
class m_nvpu_info_toc;
class m_nvpu_jinhua_toc;
class p_nvpu_info;
}  // namespace proto

// The maid hub: a full-screen panel with the tabs of the maid list, the formation and the overview. The list
// shows every maid of the table three cards at a time, owned maids first in the maid cache's order; a card shows
// the maid, its interaction countdown and its element, opens the maid's detail and its where-to-get page. The list
// also starts the one-key interaction.

namespace companions {

enum XMaidPages : int { kMaidPageList = 1, kMaidPageFight = 2, kMaidPageOverview = 3 };

class XMaidListItem : public XLayer {
public:
    static constexpr engine::Size kSize{302, 493};
    static XMaidListItem* create();
    bool init() override;

    /// A maid not owned, drawn grey.
    void setData(const data::XMaidData& maid);
    /// An own maid.
    void setData(const proto::p_nvpu_info& maid);
    void updateTime(long long now);
    void onButtonEnter();
    void OnButtonClickGetway();
    void onButtonClick5();

    bool owned() const { return _owned; }
    int maidId() const { return _maidId; }
    bool countdownShown() const { return _timeBg->isVisible(); }
    bool readyShown() const { return _ready->isVisible(); }
    XTextNode* countdown() const { return _time; }

private:
    void dress(const data::XMaidData& maid, const std::string& frame);

    bool _owned = false;
    int _maidId = 0;
    int _maxTimes = 0;
    MaidCardFace _face;
    engine::Sprite* _state = nullptr;
    engine::Node* _badge = nullptr;
    engine::Sprite* _timeBg = nullptr;
    XTextNode* _time = nullptr;
    engine::Sprite* _ready = nullptr;
};

class XMaidListPage : public XLayer {
public:
    static constexpr int kTag = 32007;
    static XMaidListPage* create();
    XMaidListPage();
    ~XMaidListPage() override;
    bool init() override;

    void send_nvpu_info();
    void setMaidBtn(int start);
    void onButtonLeft();
    void onButtonClickRight();
    void onButtonClickOnekey();
    void updateTime();
    void recv_nvpu_info(const proto::m_nvpu_info_toc& reply);
    /// The level-up game changed a maid: the cards are drawn again in the new order.
    void recv_m_nvpu_jinhua_toc(const proto::m_nvpu_jinhua_toc& reply);

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;

    int start() const { return _start; }
    XMaidListItem* card(int slot) const { return _cards[static_cast<std::size_t>(slot)]; }
    XButton* leftArrow() const { return _left; }
    XButton* rightArrow() const { return _right; }

private:
    int _start = 0;
    engine::Ptr<engine::EventListenerTouchOneByOne> _ahead;
    bool _armed = false;
    float _lastX = 0;
    XButton* _left = nullptr;
    XButton* _right = nullptr;
    std::array<XMaidListItem*, 3> _cards{};
};

class XMaidLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32000;
    static XMaidLayer* create();
    XMaidLayer();
    bool init() override;

    void setChild(int page);
    void onButtonClickList();
    void onButtonFight();
    void onButtonClickYanLiuXiang();

    engine::Node* page() const { return _page; }
    int pageNumber() const { return _pageNumber; }

private:
    XTabButton* _tabs[3] = {nullptr, nullptr, nullptr};
    engine::Node* _page = nullptr;
    int _pageNumber = 0;
};

}  // namespace companions
