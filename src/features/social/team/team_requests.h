#pragma once

#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "ui/layer.h"
#include "ui/panel.h"

class XCheckBox;

// The leader's two ways to fill the team besides the quick-team panel: the applications page with accept, refuse
// all and the auto-accept box, and the invitation panel with the players around who are of the own country and in
// no team.

namespace team {

class XTeamRequestItem : public XLayer {
public:
    bool init() override;
    void setData(proto::p_team_role applicant);
    void onButtonAccept();
    const proto::p_team_role& applicant() const { return _applicant; }
    XTextNode* nameLabel() const { return _name; }
    engine::Node* acceptButton() const { return _accept; }
    engine::Node* figure() const { return _figure; }

private:
    proto::p_team_role _applicant;
    XTextNode* _name = nullptr;
    XTextNode* _level = nullptr;
    engine::Node* _accept = nullptr;
    engine::Node* _figure = nullptr;
};

class XTeamRequestLayer : public XLayer {
public:
    XTeamRequestLayer();
    bool init() override;

    void updateList();
    void onButtonRefuseAll();
    void onCheckAuto();

    CCXList* list() const { return _list; }
    XCheckBox* autoBox() const { return _auto; }

private:
    void recv_team_apply(const proto::m_team_apply_toc& reply);

    CCXList* _list = nullptr;
    XCheckBox* _auto = nullptr;
};

class XTeamInviteItem : public XLayer {
public:
    bool init() override;
    void setData(const proto::p_map_role& unit);
    void onButtonInvite();
    int roleId() const { return _roleId; }
    XTextNode* careerLabel() const { return _career; }

private:
    int _roleId = 0;
    XTextNode* _name = nullptr;
    XTextNode* _career = nullptr;
    XTextNode* _level = nullptr;
};

class XTeamInviteLayer : public XPanel {
public:
    static XTeamInviteLayer* create();
    XTeamInviteLayer();
    bool init() override;

    void updateList();
    void onButtonFriends();
    void onButtonFamily();

    CCXList* list() const { return _list; }

private:
    void recv_team_invite(const proto::m_team_invite_toc& reply);

    CCXList* _list = nullptr;
};

}  // namespace team
