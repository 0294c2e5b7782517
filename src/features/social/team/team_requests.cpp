/*
 * Shows the players who want to join the team and those nearby who could be invited, and sends the
 * player's answers and invitations. Both lists are rebuilt from scratch: applications from the
 * team cache after each reply, nearby roles from a provider that other code installs through
 * setNearbyRoles. A row keeps what it needs to send its own request, and a tap leaves the list
 * alone until an update comes. The figure helpers are shared with the member slots of the team
 * page, so that a role looks the same in both places.
 */
#include "features/social/team/team_requests.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/character/character_world.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "features/social/team/team_cache.h"
#include "features/social/team/team_tags.h"
#include "game/navigation.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_tos.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "ui/button.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace team {

namespace {

constexpr TextId kLevelInCell{11005107};
constexpr TextId kAutoCaption{11005113};
constexpr TextId kLevel{11002201};
constexpr TextId kGateLevel{12000002};
constexpr TextId kClassName{12000060};  // plus the school
constexpr int kSchools = 3;
constexpr int kAccept = 2;
constexpr int kRefuse = 3;
constexpr float kHeadSide = 90;
// An applicant's figure fills its cell inside the rim, between the accept button (up to y 130) and the name (y 361).
constexpr engine::Rect kApplicantFigureBox{14, 136, 147, 209};

// Holds the one provider of nearby roles, made at the first use, so it is ready however early
// setNearbyRoles is called.
NearbyRoles& source() {
    static NearbyRoles roles;
    return roles;
}

// Sends one answer, with the applicant's id in both id fields. The cached application is not
// touched here.
void answer(int applicant, int op) {
    proto::m_team_apply_tos reply;
    reply.m_role_id = applicant;
    reply.m_op = op;
    reply.m_applicant_id = applicant;
    features::sendMessage(reply);
}

/// Both the role's level and its main mission reach the gate; otherwise the gate's level is toasted.
bool gateOpen(const data::FeatureGate& gate) {
    // Both parts must hold. With a gate of level 20 and task 100, a role of level 25 whose main
    // mission is 90 is turned away, and the toast names level 20.
    const bool open = XRoleCache::Instance()->_role.m_attr.m_level >= gate.level &&
                      XMissionCache::Instance()->mainMissionID() >= gate.taskid;
    if (!open) features::toastText(kGateLevel.value, gate.level);
    return open;
}

}  // namespace

// Replaces the provider set before, if there was one.
void setNearbyRoles(NearbyRoles roles) {
    source() = std::move(roles);
}

// Picks the sheet of the clothes for the school, or the school's own number when the item table
// gives none. A category of 0 counts as school 1, so with no sheet for the clothes the figure
// asked for is number 1. Callers must be ready for null.
engine::Node* memberFigure(const proto::p_skin& skin) {
    const int school = std::max(skin.m_category, 1);
    const int plist = data::XItemXml::Instance()->GetItemPlist(skin.m_cloth, school);
    return characterWorld().standingFigure(plist > 0 ? plist : school);
}

// Takes the smaller of the two ratios, so the frame fits both ways and keeps its proportions, and
// puts the figure's position at the middle of the box. For the applicant's box, from (14, 136) and
// 147 by 209, that is (87.5, 240.5).
void fitFigure(engine::Node& figure, engine::Rect box) {
    const float scale = std::min(box.size.width / kFigureFrame.width, box.size.height / kFigureFrame.height);
    figure.setScale(scale);
    figure.setPosition({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
}

// An empty list when no provider has been set, so the invitation panel then simply shows no rows.
std::vector<proto::p_map_role> nearbyRoles() {
    return source() ? source()() : std::vector<proto::p_map_role>{};
}

// --- Applications --------------------------------------------------------------------------------------------

bool XTeamRequestItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/team/info/1.png");
    _name = addLabel("", centre(87, 361), {.size = 22, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    _level = addLabel("", centre(87, 40), {.size = 20, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    _accept = addButton({"data/team/request/2.png", "data/team/request/3.png", ""}, {42, 80},
                        &XTeamRequestItem::onButtonAccept);
    return true;
}

// The record is moved into the row first, and everything after reads the row's own copy, as the
// parameter no longer holds it.
void XTeamRequestItem::setData(proto::p_team_role applicant) {
    _applicant = std::move(applicant);
    _name->setString(_applicant.m_role_name);
    _level->setString(formatText(kLevelInCell, _applicant.m_level));
    if (_figure != nullptr) _figure->removeFromParent();
    // Assigned even when the result is null, so the pointer to the figure just removed does not
    // stay behind.
    _figure = memberFigure(_applicant.m_skin);
    if (_figure != nullptr) {
        fitFigure(*_figure, kApplicantFigureBox);
        addChild(_figure, 1);
    }
}

// Only sends the answer; the row stays until the reply makes the page rebuild its list.
void XTeamRequestItem::onButtonAccept() {
    answer(_applicant.m_role_id, kAccept);
}

XTeamRequestLayer::XTeamRequestLayer() {
    listen(&XTeamRequestLayer::recv_team_apply);
}

bool XTeamRequestLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    _list = addList({30, 135, 900, 393}, {175, 393}, 1, {6, 6});
    // The list is exactly one cell high, 393, so the applicants run sideways.
    _list->_horizontal = true;
    _list->setScrollBarVisible(false);
    _auto = XCheckBox::create();
    _auto->setup(engine::Vec2{600, 30}, "data/setting/check1.png", "data/setting/check2.png", "");
    // The choice lives in the cache, so it outlasts this page and is read back each time the page
    // is built.
    _auto->setSelected(XTeamCache::Instance()->_autoAccept);
    _auto->setTarget([this](engine::Node*) { onCheckAuto(); });
    addChild(_auto, 2);
    addButton({"data/team/request/4.png", "data/team/request/5.png", ""}, {100, 40},
              &XTeamRequestLayer::onButtonRefuseAll);
    addLabel(kAutoCaption, {660, 40}, {.size = 22, .font = XFontManager::SystemFont()});
    updateList();
    return true;
}

// Turns the cached flag round and then sets the box from it, so the two cannot drift apart.
// Nothing is sent to the server.
void XTeamRequestLayer::onCheckAuto() {
    auto* cache = XTeamCache::Instance();
    cache->_autoAccept = !cache->_autoAccept;
    _auto->setSelected(cache->_autoAccept);
}

// The loop walks the cache's own list, so sending an answer must not remove entries before the
// loop is over.
void XTeamRequestLayer::onButtonRefuseAll() {
    // Each answer takes its entry off when the server's reply comes back.
    for (const auto& applicant : XTeamCache::Instance()->_applications) answer(applicant.m_role_id, kRefuse);
}

void XTeamRequestLayer::updateList() {
    _list->reset();
    for (const auto& applicant : XTeamCache::Instance()->_applications) {
        auto* row = engine::make<XTeamRequestItem>();
        if (!row->init()) continue;
        // The row gets a copy of the application, so it can still answer after the cache has
        // dropped the entry.
        row->setData(applicant);
        _list->addItem(row);
    }
}

// The reply itself is not read: the cache has already taken it in, and the rows come from there.
void XTeamRequestLayer::recv_team_apply(const proto::m_team_apply_toc& /*reply*/) {
    updateList();
}

// --- Invitations ---------------------------------------------------------------------------------------------

bool XTeamInviteItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/team/invite/24.png");
    // The texts stand clear of the head, from its right edge.
    _name = addLabel("", {120, 75}, {.size = 22, .color = engine::Color3B::YELLOW});
    _career = addLabel("", {120, 45}, {.size = 22});
    _level = addLabel("", {120, 15}, {.size = 22});
    addButton({"data/team/invite/22.png", "data/team/invite/23.png", ""}, {290, 32}, &XTeamInviteItem::onButtonInvite);
    return true;
}

// Meant to be called once per row, because the head is added without removing an earlier one.
// updateList keeps to this by making new rows.
void XTeamInviteItem::setData(const proto::p_map_role& unit) {
    _roleId = unit.m_role_id;
    const int career = unit.m_skin.m_category;
    const auto path = XHeadPicture::headIcon(unit.m_role_id, unit.m_skin.m_head, career);
    // A school without a picture of its own shows no head.
    if (!path.empty() && engine::FileUtils::Instance()->isFileExist(path)) {
        auto* head = addPicture(path, centre(65, 60), 1);
        const auto size = head->getContentSize();
        // Each axis gets its own scale, so any picture becomes 90 by 90: one of 120 by 100 is
        // scaled by 0.75 and 0.9. The test avoids a division by zero for a picture without a size.
        if (size.width > 0 && size.height > 0) head->setScale(kHeadSide / size.width, kHeadSide / size.height);
    }
    _name->setString(unit.m_role_name);
    // The names of the three schools, from the class names that the team list shows too (text 11000230, once
    // named for the second school, is the escort's refusal of a dungeon); any other school leaves the label as it is.
    if (career >= 1 && career <= kSchools) _career->setString(textOf(TextId{kClassName.value + career}));
    _level->setString(formatText(kLevel, unit.m_level));
}

// The team id comes from the cache at the moment of the tap, not from when the row was made, so a
// team formed in the meantime is the one named.
void XTeamInviteItem::onButtonInvite() {
    proto::m_team_invite_tos invite;
    invite.m_role_id = _roleId;
    invite.m_kind = 0;
    invite.m_team_id = XTeamCache::Instance()->_team.m_team_id;
    features::sendMessage(invite);
}

XTeamInviteLayer* XTeamInviteLayer::create() {
    return createScreen<XTeamInviteLayer>();
}

XTeamInviteLayer::XTeamInviteLayer() {
    setTag(kTeamInviteTag);
    listen(&XTeamInviteLayer::recv_team_invite);
}

bool XTeamInviteLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/team/invite/25.png", {377, 440});
    _list = addList({12, 25, 412, 400}, {412, 117}, 1, {6, 6});
    _list->setScrollBarVisible(false);
    // The same method fills the list at the start and serves this button, which asks the provider
    // for the nearby roles again.
    addButton({"data/team/invite/35.png", "data/team/invite/36.png", ""}, {432, 189}, &XTeamInviteLayer::updateList);
    addButton({"data/team/invite/37.png", "data/team/invite/38.png", ""}, {432, 117},
              &XTeamInviteLayer::onButtonFriends);
    addButton({"data/team/invite/39.png", "data/team/invite/40.png", ""}, {432, 45}, &XTeamInviteLayer::onButtonFamily);
    updateList();
    return true;
}

// Lists nearby roles of the player's own faction that have no team yet. A role with team id 7 is
// passed over, one with 0 is kept if the faction matches.
void XTeamInviteLayer::updateList() {
    _list->reset();
    const int country = XRoleCache::Instance()->_role.m_base.m_faction_id;
    for (const auto& unit : nearbyRoles()) {
        if (unit.m_faction_id != country || unit.m_team_id > 0) continue;
        auto* row = engine::make<XTeamInviteItem>();
        if (!row->init()) continue;
        row->setData(unit);
        _list->addItem(row);
    }
}

// The friends panel opens only past its gate; otherwise gateOpen has already told the player the
// level needed.
void XTeamInviteLayer::onButtonFriends() {
    if (gateOpen(data::XGameConfigXml::Instance()->openUI.Friend)) nav::openFriends();
}

void XTeamInviteLayer::onButtonFamily() {
    if (!gateOpen(data::XGameConfigXml::Instance()->openUI.Group)) return;
    // A family id of 0 means the player belongs to none, so the list of families opens instead of
    // the player's own.
    if (XRoleCache::Instance()->_role.m_base.m_family_id != 0) {
        nav::openFamily(0, 0);
    } else {
        nav::openFamilyList();
    }
}

void XTeamInviteLayer::recv_team_invite(const proto::m_team_invite_toc& /*reply*/) {}

}  // namespace team
