/*
 * Shows the teams on offer beside a column of goals. A query goes out through send_team_info, and
 * its reply is stored whole, fills the goal column and picks the entry of goal 0. Choosing an
 * entry, by that step or by a tap, rebuilds the team rows from the stored reply, so changing the
 * goal needs no new request. Each row keeps its leader's id, which its apply button sends with the
 * player's own.
 */
#include "features/social/team/fast_team.h"

#include "data/social_tables.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/team/team_tags.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_query_toc.h"
#include "protocol/messages/team_ranking/m_team_query_tos.h"
#include "protocol/messages/team_ranking/p_team_nearby.h"
#include "ui/list.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace team {

namespace {

constexpr TextId kClass{12000060};
constexpr TextId kLevel{11002201};
constexpr int kApply = 1;
constexpr float kHeadSide = 90;
constexpr float kGoalX = 362;
constexpr float kGoalSize = 20;
constexpr float kApplyX = 425;

}  // namespace

bool XFastTeamItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kSize);
    addPicture("data/team/fastteam/33.png", {0, 0});
    _name = addLabel("", centre(85, 28), {.size = 22, .anchor = {0.5f, 0.5f}});
    _name->setLocalZOrder(2);
    return true;
}

// An id without a table record still sets the goal but leaves the label as it was.
void XFastTeamItem::setData(int goal) {
    _goal = goal;
    if (const auto* entry = data::XTeamMubiaoXml::Instance()->getData(goal)) _name->setString(entry->name);
}

// The highlight picture is made at the first selection and afterwards only shown or hidden, so an
// entry never chosen has none.
void XFastTeamItem::setSelect(bool selected) {
    _selected = selected;
    if (selected && _highlight == nullptr) _highlight = addPicture("data/team/fastteam/34.png", {0, 0}, 1);
    if (_highlight != nullptr) _highlight->setVisible(selected);
}

bool XTeamListItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/team/fastteam/28.png");
    // The texts stand clear of the leader's head: its name, school and level from its right edge, the goal and
    // the members in a column of their own before the apply button.
    const auto label = [this](XPlace at, engine::Color3B color, float size = 22) {
        return addLabel("", at, {.size = size, .color = color, .anchor = at.anchor});
    };
    _name = label({120, 75}, engine::Color3B::YELLOW);
    _career = label({120, 45}, engine::Color3B::WHITE);
    _level = label({120, 15}, engine::Color3B::WHITE);
    _goal = label(centre(kGoalX, 80), engine::Color3B::WHITE, kGoalSize);
    _members = label(centre(kGoalX, 30), engine::Color3B::WHITE);
    addButton({"data/team/fastteam/29.png", "data/team/fastteam/30.png", ""}, {kApplyX, 32},
              &XTeamListItem::onButtonApply);
    return true;
}

// Needs init() to have run, since it writes into the labels made there.
void XTeamListItem::setInfo(proto::p_team_nearby team) {
    _leaderId = team.m_leader_id;
    const auto path = XHeadPicture::headIcon(team.m_leader_id, team.m_skin.m_head, team.m_category);
    // A school without a picture of its own shows no head.
    if (!path.empty() && engine::FileUtils::Instance()->isFileExist(path)) {
        _head = addPicture(path, centre(65, 60), 1);
        const auto size = _head->getContentSize();
        // Each axis is scaled by itself to fill a 90 by 90 square: a 180 by 120 picture gets 0.5
        // and 0.75. The size test avoids dividing by zero.
        if (size.width > 0 && size.height > 0) _head->setScale(kHeadSide / size.width, kHeadSide / size.height);
    }
    _name->setString(team.m_leader_name);
    _career->setString(textOf(kClass) + ":" + textOf(textIdAt(kClass.value, team.m_category)));
    _level->setString(formatText(kLevel, team.m_leader_level));
    const auto* goal = data::XTeamMubiaoXml::Instance()->getData(team.m_goal_id);
    _goal->setString(goal == nullptr ? std::string() : goal->name);
    // A long goal is set smaller to end short of the apply button, as wide on either side of its column's centre.
    _goal->setFontSize(kGoalSize);
    // The width allowed is 2 * (425 - 6 - 362) = 114, or 57 on either side of 362, which ends the
    // text at 419. Setting the full size first keeps an earlier shrinking from carrying over.
    _goal->shrinkToWidth(2 * (kApplyX - 6 - kGoalX), 14);
    _members->setString(std::to_string(team.m_member_count) + "/" + std::to_string(team.m_member_max));
}

// The request is addressed by the leader's id, not a team id, and names the player as the
// applicant.
void XTeamListItem::onButtonApply() {
    proto::m_team_apply_tos apply;
    apply.m_role_id = _leaderId;
    apply.m_op = kApply;
    apply.m_applicant_id = XRoleCache::Instance()->_role.m_base.m_role_id;
    features::sendMessage(apply);
}

XFastTeamLayer* XFastTeamLayer::create() {
    return createScreen<XFastTeamLayer>();
}

XFastTeamLayer::XFastTeamLayer() {
    setTag(kQuickTeamTag);
    listen(&XFastTeamLayer::recv_team_info);
}

bool XFastTeamLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/team/fastteam/27.png", {704, 443});
    _teams = addList({192, 20, 561, 420}, XTeamListItem::kSize, 1, {6, 6});
    _teams->setScrollBarVisible(false);
    _goals = addList({10, 20, 171, 420}, XFastTeamItem::kSize, 1, {6, 6});
    _goals->setScrollBarVisible(false);
    // A node that isn't a goal entry casts to null, which selectGoal ignores.
    _goals->setTarget([this](engine::Node* node, int) { selectGoal(dynamic_cast<XFastTeamItem*>(node)); });
    return true;
}

void XFastTeamLayer::send_team_info() {
    proto::m_team_query_tos query;
    query.m_kind = 1;
    features::sendMessage(query);
}

void XFastTeamLayer::recv_team_info(const proto::m_team_query_toc& reply) {
    // The copy outlives the message because selectGoal reads it again at every later choice.
    _reply = reply;
    _goals->reset();
    // The old entries have just left the list, so the pointer is dropped before selectGoal could
    // call setSelect on one of them.
    _selected = nullptr;
    XFastTeamItem* all = nullptr;
    for (const int goal : data::XTeamMubiaoXml::Instance()->getAllID()) {
        auto* entry = engine::make<XFastTeamItem>();
        if (!entry->init()) continue;
        entry->setData(goal);
        _goals->addItem(entry);
        // Only the first entry with goal 0 is remembered, and it is chosen after the loop, once
        // the column is complete.
        if (goal == 0 && all == nullptr) all = entry;
    }
    if (all != nullptr) selectGoal(all);
}

// The old entry is switched off before the new one is switched on, so choosing the same entry
// twice leaves it highlighted. The rows are rebuilt in the reply's order.
void XFastTeamLayer::selectGoal(XFastTeamItem* entry) {
    if (entry == nullptr) return;
    if (_selected != nullptr) _selected->setSelect(false);
    _selected = entry;
    entry->setSelect(true);
    _teams->reset();
    for (const auto& offered : _reply.m_teams) {
        // With goal 3 chosen, a team of goal 5 is skipped; with goal 0 the first test fails and no
        // team is.
        if (entry->goal() != 0 && offered.m_goal_id != entry->goal()) continue;
        auto* row = engine::make<XTeamListItem>();
        if (!row->init()) continue;
        row->setInfo(offered);
        _teams->addItem(row);
    }
}

}  // namespace team
