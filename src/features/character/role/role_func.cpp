/*
 * Carries out the actions on another player and builds the menu that offers them. XRoleFunc turns
 * an action into a server message or a screen opened through nav, with a confirmation box in front
 * of deleting and black-listing. XRoleHeadMenu wraps the same methods in buttons, each holding
 * copies of the player's data from the moment the menu was built. openTargetMenu ties the two
 * together: it looks up the relation in the friend cache, adds the entries that fit, then places
 * and shows the menu.
 */
#include "features/character/role/role_func.h"

#include "features/character/character_world.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/friends/friend_cache.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_state_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/team_ranking/m_team_invite_tos.h"
#include "ui/font_manager.h"
#include "ui/toast.h"

namespace {

constexpr TextId kAskDelete{11000126};
constexpr TextId kAskBlack{11000123};
constexpr TextId kButtonFlower{12000100};
constexpr TextId kButtonMaid{12000101};
constexpr TextId kButtonView{12000102};
constexpr TextId kButtonChat{12000103};
constexpr TextId kButtonBlack{12000104};
constexpr TextId kButtonDelete{12000105};
constexpr TextId kButtonAdd{12000106};
constexpr TextId kButtonFollow{12000107};
constexpr TextId kButtonTeam{12000108};

// These two go out as the type of a query, so that the answer can be told apart by the purpose it
// was asked for.
constexpr int kStateForTeam = 1;
constexpr int kLookupPrivateChat = 2;

}  // namespace

void XRoleFunc::add(const std::string& name) const {
    if (name.empty()) return;
    proto::m_friend_request_tos request;
    request.m_role_name = name;
    features::sendMessage(request);
}

void XRoleFunc::del(std::int32_t roleId, const std::string& name) const {
    if (roleId == 0) return;
    // Nothing is sent until the player confirms; the second, empty function is the refusal. The
    // name serves the question alone, as the request carries only the id.
    messageBox(
        formatText(kAskDelete, name),
        [roleId] {
            proto::m_friend_delete_tos request;
            request.m_role_id = roleId;
            features::sendMessage(request);
        },
        [] {});
}

void XRoleFunc::black(const std::string& name) const {
    if (name.empty()) return;
    // The function keeps its own copy of the name, because the reference may no longer be valid
    // when the player answers the box.
    messageBox(
        formatText(kAskBlack, name),
        [name] {
            proto::m_friend_black_tos request;
            request.m_role_name = name;
            features::sendMessage(request);
        },
        [] {});
}

void XRoleFunc::team(std::int32_t roleId) const {
    if (roleId == 0) return;
    const int ownTeam = XRoleCache::Instance()->_role.m_base.m_team_id;
    // With ownTeam 57 the invitation goes out at once for team 57. With 0 there is no team to
    // name, so the other role's state is asked first.
    if (ownTeam > 0) {
        proto::m_team_invite_tos invite;
        invite.m_role_id = roleId;
        invite.m_kind = 0;
        invite.m_team_id = ownTeam;
        return features::sendMessage(invite);
    }
    // The answer (the game's handler of the role state) applies to the player's team or invites the player.
    proto::m_role2_state_tos query;
    query.m_type = kStateForTeam;
    query.m_role_id = roleId;
    features::sendMessage(query);
}

void XRoleFunc::flower(std::int32_t roleId, const std::string& name, std::int32_t head) const {
    if (roleId == 0) return;
    nav::openSendFlower(roleId, name, head);
}

void XRoleFunc::maid(std::int32_t roleId, const std::string& name) const {
    if (roleId == 0) return;
    nav::openOtherMaids(roleId, name);
}

void XRoleFunc::view(std::int32_t roleId) const {
    if (roleId == 0) return;
    nav::openOtherRole(roleId);
}

void XRoleFunc::chat(std::int32_t roleId, std::int32_t head, const std::string& name, std::int32_t career) const {
    if (roleId == 0) return;
    // The chat is opened with the id alone, so head, name and career have to be stored before it.
    XFriendCache::Instance()->addStranger(roleId, head, name, career);
    nav::openFriendChat(roleId);
}

void XRoleFunc::chat(std::int32_t roleId) const {
    if (roleId == 0) return;
    auto* friends = XFriendCache::Instance();
    // Friends and strangers are already held in the friend cache and need no lookup. For anyone
    // else this call opens nothing by itself.
    if (friends->getFriend(roleId) != nullptr || friends->isStranger(roleId)) return nav::openFriendChat(roleId);
    proto::m_role2_getroleattr_tos lookup;
    lookup.m_role_id = roleId;
    lookup.m_type = kLookupPrivateChat;
    features::sendMessage(lookup);
}

// Takes no player: the leader is followed whoever the menu was opened on.
void XRoleFunc::follow() const {
    characterWorld().followLeader();
}

// --- XRoleHeadMenu -------------------------------------------------------------------------------------------------

XRoleHeadMenu* XRoleHeadMenu::create() {
    return createScreen<XRoleHeadMenu>();
}

XRoleHeadMenu::XRoleHeadMenu() {
    setTag(kTag);
}

XRoleHeadMenu::~XRoleHeadMenu() = default;

// The common path of the methods below: the text is resolved now, while the action is moved into
// the entry and runs when the entry is chosen. The node passed to the callback is not needed,
// since the action already holds its arguments.
void XRoleHeadMenu::addButton(TextId text, std::function<void()> action) {
    auto* entry = XDropDownButton::create();
    entry->setup("data/commonui/tipsba1.png", "data/commonui/tipsba2.png", "");
    entry->setString(textOf(text), XFontManager::TTFFont(), 20, XTextFontType::TTF, engine::Color3B::WHITE, {0, 0});
    entry->_callback = [action = std::move(action)](engine::Node*) {
        action();
        return true;
    };
    addMenuItem(entry);
}

void XRoleHeadMenu::addButtonFlower(std::int32_t roleId, const std::string& name, std::int32_t head) {
    // The functions of these entries hold this along with copies of the arguments, so they must
    // not run once the menu is gone. The name is copied because the reference may end before the
    // player chooses.
    addButton(kButtonFlower, [this, roleId, name, head] { flower(roleId, name, head); });
}

void XRoleHeadMenu::addButtonMaid(std::int32_t roleId, const std::string& name) {
    addButton(kButtonMaid, [this, roleId, name] { maid(roleId, name); });
}

void XRoleHeadMenu::addButtonView(std::int32_t roleId) {
    addButton(kButtonView, [this, roleId] { view(roleId); });
}

void XRoleHeadMenu::addButtonChat(std::int32_t roleId, std::int32_t head, const std::string& name,
                                  std::int32_t career) {
    // Four arguments select the chat that records the player as a stranger first, so no lookup is
    // sent.
    addButton(kButtonChat, [this, roleId, head, name, career] { chat(roleId, head, name, career); });
}

void XRoleHeadMenu::addButtonBlack(const std::string& name) {
    addButton(kButtonBlack, [this, name] { black(name); });
}

void XRoleHeadMenu::addButtonDelete(std::int32_t roleId, const std::string& name) {
    addButton(kButtonDelete, [this, roleId, name] { del(roleId, name); });
}

void XRoleHeadMenu::addButtonAdd(const std::string& name) {
    addButton(kButtonAdd, [this, name] { add(name); });
}

void XRoleHeadMenu::addButtonFollow() {
    addButton(kButtonFollow, [this] { follow(); });
}

void XRoleHeadMenu::addButtonTeam(std::int32_t roleId) {
    addButton(kButtonTeam, [this, roleId] { team(roleId); });
}

namespace nav {

namespace {
constexpr int kRelationFriend = 1;
constexpr int kRelationEnemy = 2;
}  // namespace

void openTargetMenu(int roleId, const std::string& name, int head, int career, float x, float y) {
    auto* menu = XRoleHeadMenu::create();
    if (menu == nullptr) return;
    const auto* known = XFriendCache::Instance()->getFriend(roleId);
    // A player the friend cache does not hold counts as relation 0 and gets the last list below,
    // as does any relation other than 1 and 2.
    const int relation = known ? known->m_relation : 0;
    if (relation == kRelationFriend) {
        menu->addButtonFlower(roleId, name, head);
        menu->addButtonMaid(roleId, name);
        menu->addButtonView(roleId);
        menu->addButtonTeam(roleId);
        menu->addButtonChat(roleId, head, name, career);
        menu->addButtonBlack(name);
        menu->addButtonDelete(roleId, name);
        menu->addButtonFollow();
    } else if (relation == kRelationEnemy) {
        // An enemy gets four entries: flowers, maids, team and black list are left out.
        menu->addButtonView(roleId);
        menu->addButtonChat(roleId, head, name, career);
        menu->addButtonDelete(roleId, name);
        menu->addButtonFollow();
    } else {
        menu->addButtonFlower(roleId, name, head);
        menu->addButtonAdd(name);
        menu->addButtonView(roleId);
        menu->addButtonTeam(roleId);
        menu->addButtonChat(roleId, head, name, career);
        menu->addButtonBlack(name);
        menu->addButtonFollow();
    }
    // The point lies one getMenuButtonHeight below the given y: y 300 with a height of 240 gives
    // 60.
    menu->_showPos = {x, y - menu->getMenuButtonHeight()};
    menu->_touchClose = true;
    menu->show();
}

}  // namespace nav
