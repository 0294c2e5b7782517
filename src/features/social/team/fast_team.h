#pragma once

#include "protocol/messages/team_ranking/m_team_query_toc.h"
#include "protocol/messages/team_ranking/p_team_nearby.h"
#include "ui/layer.h"
#include "ui/panel.h"

// The quick-team panel: the teams the server offers, filtered by goal in a column of goal entries, each with an
// apply button. The goal entries also make the team page's goal picker.

namespace team {

/// A goal entry: the goal's name, highlighted while chosen.
class XFastTeamItem : public XLayer {
public:
    static constexpr engine::Size kSize{171, 57};

    bool init() override;
    void setData(int goal);
    void setSelect(bool selected);
    bool getSelect() const { return _selected; }
    int goal() const { return _goal; }

private:
    int _goal = 0;
    XTextNode* _name = nullptr;
    engine::Sprite* _highlight = nullptr;
    bool _selected = false;
};

/// A team offered: its leader's head, name, school and level, its goal and members, and the apply button.
class XTeamListItem : public XLayer {
public:
    static constexpr engine::Size kSize{561, 119};

    bool init() override;
    void setInfo(proto::p_team_nearby team);
    void onButtonApply();

    XTextNode* goalLabel() const { return _goal; }
    XTextNode* membersLabel() const { return _members; }

private:
    int _leaderId = 0;
    engine::Sprite* _head = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _career = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _goal = nullptr;
    XTextNode* _members = nullptr;
};

class XFastTeamLayer : public XPanel {
public:
    static XFastTeamLayer* create();
    XFastTeamLayer();
    bool init() override;

    void send_team_info();
    void recv_team_info(const proto::m_team_query_toc& reply);
    /// Chooses a goal entry and lists the teams of its goal (goal 0: every team).
    void selectGoal(XFastTeamItem* entry);

    CCXList* teams() const { return _teams; }
    CCXList* goals() const { return _goals; }
    XFastTeamItem* selected() const { return _selected; }

private:
    proto::m_team_query_toc _reply;
    CCXList* _teams = nullptr;
    CCXList* _goals = nullptr;
    XFastTeamItem* _selected = nullptr;
};

}  // namespace team
