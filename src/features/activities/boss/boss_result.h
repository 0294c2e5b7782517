#pragma once

#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_toc.h"
#include "ui/panel.h"

// The world boss's result: beaten or escaped, the player's damage, share, place and reward and three texts of the
// server. Its exit button asks to leave the boss's map; the leave reply closes it.

namespace activities {

class XFYZQResultLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13015;
    static XFYZQResultLayer* create();
    XFYZQResultLayer();
    bool init() override;

    void recv_world_boss_fb_fight_stop(const proto::m_world_boss_fb_fight_stop_toc& stop);
    static void send_world_boss_fb_quit();
    void recv_world_boss_fb_quit(const proto::m_world_boss_fb_quit_toc& reply);
    void onButtonClose();

    XTextNode* shareLabel() const { return _share; }
    XTextNode* text(int i) const { return _texts[i]; }
    const std::string& resultPicture() const { return _resultPicture; }
    bool lightShown() const;

private:
    std::string _resultPicture;
    engine::Sprite* _result = nullptr;
    engine::Sprite* _light = nullptr;
    engine::Sprite* _boss = nullptr;
    XTextNode* _damage = nullptr;
    XTextNode* _share = nullptr;
    XTextNode* _rank = nullptr;
    XTextNode* _reward = nullptr;
    std::array<XTextNode*, 3> _texts{};
};

}  // namespace activities
