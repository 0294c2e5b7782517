#pragma once

#include <cstdint>
#include <string>

#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_goal_toc.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "ui/layer.h"
#include "ui/panel.h"
#include "ui/tap_guard.h"

class XTabHost;

// The team panel: five member slots with the members' figures, the team goal and the buttons to create, leave,
// recruit and look for a team; the leader also gets the applications tab. Everything it shows comes from the team
// cache and the own role; every change goes to the server and the panel redraws from the replies.

namespace team {

class XTeamInfoLayer;

/// One member slot: a member's figure, name and level, or an empty place that opens the invitation panel.
class XTeamItem : public XLayer {
public:
    static constexpr engine::Size kSize{175, 393};

    bool init() override;
    void setData(const proto::p_team_role* member);
    void setData();
    void onTouched();

    int roleId() const { return _roleId; }
    const std::string& name() const { return _name; }
    XTextNode* nameLabel() const { return _nameLabel; }
    XTextNode* levelLabel() const { return _levelLabel; }
    engine::Node* figure() const { return _figure; }

    XTeamInfoLayer* _page = nullptr;

private:
    int _roleId = 0;
    std::string _name;
    engine::Sprite* _bg = nullptr;
    XTextNode* _nameLabel = nullptr;
    XTextNode* _levelLabel = nullptr;
    engine::Node* _figure = nullptr;
};

class XTeamInfoLayer : public XLayer {
public:
    XTeamInfoLayer();
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void updateTeam();
    void showMenu(int roleId, const std::string& name, engine::Vec2 position);

    void onButtonCreate();
    void onButtonLeave();
    void onButtonQuickTeam();
    void onButtonRecruit();
    void onButtonGoal();
    void onGoalChosen(int goal);
    void onMenuKick();
    void onMenuLeader();
    void onMenuFriend();
    void onMenuView();

    XTeamItem* slot(int i) const { return _slots[static_cast<std::size_t>(i)]; }
    XButton* createButton() const { return _create; }
    XButton* leaveButton() const { return _leave; }
    XButton* quickButton() const { return _quick; }
    XButton* recruitButton() const { return _recruit; }
    XButton* goalButton() const { return _goal; }
    CCXList* goalList() const { return _goals; }
    XLayer* menu() const { return _menu; }
    XButton* menuButton(int i) const { return _menuButtons[static_cast<std::size_t>(i)]; }

private:
    void recv_team_goal(const proto::m_team_goal_toc& reply);
    void showGoalName(int goal);

    std::array<XTeamItem*, 5> _slots{};
    XButton* _goal = nullptr;
    XButton* _create = nullptr;
    XButton* _leave = nullptr;
    XButton* _quick = nullptr;
    XButton* _recruit = nullptr;
    CCXList* _goals = nullptr;
    XLayer* _menu = nullptr;
    /// Kick, make leader, add friend, view.
    std::array<XButton*, 4> _menuButtons{};
    int _menuRole = 0;
    std::string _menuName;
    /// Drops the quick taps after the click that opened a popup, which would otherwise close it at once.
    XTapGuard _closeTap;
};

class XTeamLayer : public XPanel {
public:
    static XTeamLayer* create();
    XTeamLayer();
    bool init() override;

    /// 0 the team page, 1 the applications.
    void setPage(int page);

    XTabHost* tabs() const { return _tabs; }
    engine::Node* page() const { return _page; }
    bool requestTabShown() const;
    bool badgeShown() const { return _badge; }

private:
    void recv_team_create(const proto::m_team_create_toc& reply);
    void recv_team_leave(const proto::m_team_leave_toc& reply);
    void recv_team_apply(const proto::m_team_apply_toc& reply);
    void showBadge(bool shown);

    XTabHost* _tabs = nullptr;
    engine::Node* _page = nullptr;
    int _pageIndex = -1;
    bool _badge = false;
};

}  // namespace team
