#pragma once

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "ui/panel.h"

class XRichEdit;
namespace commerce {
class XMallDVKT;
}

// The world boss's page of the dungeon hub: the boss and its two descriptions, the phase with its countdown, and by
// phase the shop and ranking buttons or the way in. It listens only while it is in the scene, so replies that come
// while another page of the hub shows pass it by. The shop panel frames the currency shop.

namespace activities {

class XFYZQPage : public XLayer {
public:
    static XFYZQPage* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~XFYZQPage() override;

    void send_world_boss_fb_panel();
    void send_world_boss_fb_enter();
    void UpdateTime(float dt);
    void onButtonEnter();
    void OnButtonClickDouqi();
    void OnButtonClickResult();
    void onButtonHelp();

    void recv_world_boss_fb_panel(const proto::m_world_boss_fb_panel_toc& reply);
    void recv_world_boss_fb_enter(const proto::m_world_boss_fb_enter_toc& reply);

    int remaining() const { return _remaining; }
    XButton* shopButton() const { return _shop; }
    XButton* rankButton() const { return _rank; }
    XButton* enterButton() const { return _enter; }
    XButton* helpButton() const { return _help; }
    XTextNode* countdown() const { return _countdown; }

private:
    int _remaining = 0;
    boost::intrusive_ptr<proto::m_world_boss_fb_panel_toc> _held;
    engine::Sprite* _boss = nullptr;
    engine::Sprite* _title = nullptr;
    engine::Sprite* _phase = nullptr;
    XTextNode* _countdown = nullptr;
    XRichEdit* _text1 = nullptr;
    XRichEdit* _text2 = nullptr;
    XButton* _shop = nullptr;
    XButton* _rank = nullptr;
    XButton* _enter = nullptr;
    XButton* _help = nullptr;
};

class XFYZQShopLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13013;
    static XFYZQShopLayer* create();
    XFYZQShopLayer() { setTag(kTag); }
    bool init() override;

    commerce::XMallDVKT* page() const { return _page; }

private:
    commerce::XMallDVKT* _page = nullptr;
};

}  // namespace activities
