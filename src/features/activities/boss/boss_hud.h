#pragma once

#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "ui/button.h"
#include "ui/layer.h"

// The world boss's two HUD layers. The countdown runs to the end of the phase that the last panel reply announced
// and goes with a toast at 0, or earlier when the fight stops or an ordinary map is entered. The buff HUD shows the
// damage bonus bought with gold and the purchases left and buys one more; leaving through it reopens the dungeon
// hub on the world boss's page. Each has one instance at a time, which the HUD adds and removes.

namespace activities {

class XFYZQTimeDownLayer : public XLayer {
public:
    static XFYZQTimeDownLayer* instance;
    /// Adds the countdown to the HUD node.
    static void EnterFB(engine::Node* hud);
    static void LeaveFB();

    XFYZQTimeDownLayer();
    ~XFYZQTimeDownLayer() override;
    bool init() override;

    void SetTime();
    void UpdateTime(float dt);
    void recv_world_boss_fb_panel(const proto::m_world_boss_fb_panel_toc& reply);

    int remaining() const { return _remaining; }
    XTextNode* label() const { return _label; }

private:
    int _remaining = 0;
    XTextNode* _label = nullptr;
};

class XFYZQFightLayer : public XLayer {
public:
    static XFYZQFightLayer* instance;
    static void EnterFB(engine::Node* hud);
    static void setHide();
    /// Removes the buff HUD and opens the dungeon hub on the world boss's page.
    static void LeaveFB();

    XFYZQFightLayer();
    ~XFYZQFightLayer() override;
    bool init() override;

    void send_world_boss_fb_buff(int kind);
    void OnButtonClickGold();
    void recv_world_boss_fb_buff(const proto::m_world_boss_fb_buff_toc& reply);

    XButton* buyButton() const { return _buy; }
    XTextNode* leftLabel() const { return _left; }
    XTextNode* bonusLabel() const { return _bonus; }

private:
    XButton* _buy = nullptr;
    XTextNode* _left = nullptr;
    XTextNode* _bonus = nullptr;
};

}  // namespace activities
