#pragma once

#include <array>

#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_goto_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_toc.h"
#include "ui/panel.h"

class XAniButton;

// The escort panel: the five carts of the role level's row, today's escort with its reward, the double-reward
// window's countdown, and the buttons that re-roll the colour or give up, walk to the start or end NPC, or collect.
// The server keeps the escort; the panel asks for its state on opening and after each change. A re-roll runs a
// marquee over the carts that ends on the new colour.

namespace activities {

/// One cart: its colour's picture, its light and the normal reward of the colour.
class XYaBiaoItem : public XLayer {
public:
    explicit XYaBiaoItem(int colour) : _colour(colour) {}
    bool init() override;
    void setData(int colour);
    void setCarGray();
    void setCarNormal();
    void setLightVisible(bool visible);
    void onButtonClickInfo();

    bool lit() const;
    bool gray() const { return _gray; }
    XTextNode* rewardLabel() const { return _reward; }

private:
    int _colour = 0;
    bool _gray = false;
    engine::Sprite* _car = nullptr;
    engine::Sprite* _light = nullptr;
    XTextNode* _reward = nullptr;
};

/// The values of one colour.
class XYaBiaoInfo : public XPanel {
public:
    bool init() override;
    void setDate(int colour);

    XTextNode* nameLabel() const { return _name; }
    XTextNode* line(int i) const { return _lines[i]; }

private:
    XTextNode* _name = nullptr;
    std::array<XTextNode*, 3> _lines{};
};

class XYaBiao : public XPanel {
public:
    static constexpr PanelTag kTag = 17006;
    static XYaBiao* create();

    XYaBiao();
    ~XYaBiao() override;
    bool init() override;

    void send_biaoche_panel();
    void send_biaoche_refresh_color();
    void send_biaoche_accept();
    void send_biaoche_goto();
    void send_biaoche_give_up();
    void send_biaoche_get_reward();

    void setData(int colour);
    void checkColor(int colour);
    void refreshDoubleTime();
    void scheduleDoubleTime(float dt);
    void scheduleMarquee(float dt);
    void event_money_change();

    void onButtonLeft();
    void onButtonClickRight();
    void onButtonHelp();
    void onButtonFamilyTip();

    void recv_biaoche_panel(const proto::m_biaoche_panel_toc& reply);
    void recv_biaoche_refresh_color(const proto::m_biaoche_refresh_color_toc& reply);
    void recv_biaoche_accept(const proto::m_biaoche_accept_toc& reply);
    void recv_biaoche_give_up(const proto::m_biaoche_give_up_toc& reply);
    void recv_biaoche_goto(const proto::m_biaoche_goto_toc& reply);
    void recv_biaoche_get_reward(const proto::m_biaoche_get_reward_toc& reply);

    /// The reward shown and collected now.
    int reward() const;
    /// The text of the family tip box.
    std::string familyTipText() const;

    XYaBiaoItem* cart(int colour) const { return _carts[colour - 1]; }
    XButton* leftButton() const { return _left; }
    XAniButton* rightButton() const;
    XTextNode* line1() const { return _line1; }
    XTextNode* line2() const { return _line2; }
    XTextNode* costLabel() const { return _cost; }
    XTextNode* countdown() const { return _countdown; }
    XTextNode* startNpc() const { return _startNpc; }
    XTextNode* endNpc() const { return _endNpc; }
    const std::string& statusPicture() const { return _statusPicture; }
    const proto::m_biaoche_panel_toc& held() const { return _panel; }
    int marqueeLeft() const { return _marqueeSteps; }

private:
    void showLines(int first, int firstValue, int second, const std::string& secondValue);
    void setRightPictures(const char* normal, const char* pressed);
    void setLeftPictures(const char* normal, const char* pressed, const char* disabled);
    long long purse() const;

    proto::m_biaoche_panel_toc _panel;
    bool _panelReceived = false;
    const data::XYaBiaoData* _row = nullptr;
    std::array<XYaBiaoItem*, 5> _carts{};
    XButton* _left = nullptr;
    XButton* _right = nullptr;
    engine::Sprite* _status = nullptr;
    std::string _statusPicture;
    XTextNode* _countdown = nullptr;
    XTextNode* _line1 = nullptr;
    XTextNode* _line2 = nullptr;
    engine::Sprite* _costIcon = nullptr;
    XTextNode* _cost = nullptr;
    XTextNode* _startNpc = nullptr;
    engine::Sprite* _arrow = nullptr;
    XTextNode* _endNpc = nullptr;
    int _marqueePosition = 0;
    int _marqueeSteps = 0;
    data::GCWindowState _window;
};

}  // namespace activities
