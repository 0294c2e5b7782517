// The mail and team screens with sample letters and a sample party: the mailbox on each page with a letter open,
// a friend request, an empty page and the one-key result.

#include "assembly/character_port.h"
#include "data/social_tables.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/character_world.h"
#include "features/character/role_cache.h"
#include "features/items/sample_bag.h"
#include "features/social/mail/mail_layer.h"
#include "features/social/mail/onekey_result.h"
#include "features/social/phone/friend_invited.h"
#include "features/social/phone/friend_push.h"
#include "features/social/phone/friend_rewards.h"
#include "features/social/phone/phone_host.h"
#include "features/social/sample_mail.h"
#include "features/social/team/fast_team.h"
#include "features/social/team/team_cache.h"
#include "features/social/team/team_layer.h"
#include "features/social/team/team_requests.h"
#include "features/social/team/team_tags.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "protocol/messages/team_ranking/m_team_query_toc.h"
#include "protocol/messages/team_ranking/p_team_nearby.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace {

// Both objects live as long as the program, so the pointers handed out on each build do not dangle
// between screens.
items_sample::SampleHost g_items;
assembly::CharacterPort g_world;

// Panels are closed first and the hosts withdrawn after, so a panel that is closing can still
// reach its host. It also runs ahead of each build, so it has to cope with nothing being open. The
// team and mail caches are left alone; fillTeam() and the mail screens refill them.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
    phone::setPhoneHost(nullptr);
    phone::clearPhoneState();
    activities::setWelfareHost(nullptr);
    setCharacterWorld(nullptr);
}

void screen(const char* name, std::function<void()> build, int settle = 4) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver& driver, engine::Scene&) {
                                           // A screen before this one may have left its panels open.
                                           closeAll(driver);
                                           items_sample::fillSampleBag(g_items);
                                           // Must follow closeAll(), which sets the character
                                           // world to null.
                                           setCharacterWorld(&g_world);
                                           build();
                                       },
                                   .close = closeAll,
                                   .settleFrames = settle});
}

proto::p_team_role member(int id, const char* name, int level, bool leader) {
    proto::p_team_role role;
    role.m_role_id = id;
    role.m_role_name = name;
    role.m_level = level;
    role.m_is_leader = leader;
    // Spreads the members over categories 1 to 3 by id: id 1 gives 1 + 1 = 2, id 2 gives 3, id 3
    // gives 1. The skin and the role carry the same value so that they agree.
    role.m_skin.m_category = 1 + id % 3;
    role.m_category = role.m_skin.m_category;
    return role;
}

/// The player (role 1) leads a team of three, or is in none; two players have asked to join.
void fillTeam(bool inTeam) {
    data::XTeamMubiaoXml::Instance()->loadXml();
    auto* cache = XTeamCache::Instance();
    // Drops the team and the applications of an earlier screen. The case without a team depends on
    // this, as it returns before writing either.
    cache->clearData();
    auto& base = XRoleCache::Instance()->_role.m_base;
    base.m_role_id = 1;
    base.m_faction_id = 1;
    // Has to agree with the cache's team id set below; 0 stands for no team.
    base.m_team_id = inTeam ? 7 : 0;
    if (!inTeam) return;
    cache->_team.m_team_id = 7;
    cache->_team.m_leader_id = 1;
    cache->_team.m_goal_id = 2;
    // The first entry is the player: its id equals both the role's id and m_leader_id, and it
    // alone has the leader flag.
    cache->_team.m_members = {member(1, "Lin Yue", 32, true), member(2, "Li Mubai", 30, false),
                              member(3, "Hanna", 28, false)};
    cache->_applications = {member(4, "Su Xiao", 25, false), member(5, "Orrin", 27, false)};
}

// Handed to setNearbyRoles() as a function, so the list is built anew whenever it is asked for.
std::vector<proto::p_map_role> sampleNearby() {
    std::vector<proto::p_map_role> roles;
    const std::vector<std::pair<const char*, int>> people{{"Wang Yang", 1}, {"Tamsin", 3}, {"Zhao Min", 2}};
    int id = 20;
    for (const auto& [name, career] : people) {
        proto::p_map_role role;
        // The counter moves on here, before the level is worked out from it: the first role gets
        // id 20 and level 20 + 21 = 41, the next id 21 and level 42.
        role.m_role_id = id++;
        role.m_role_name = name;
        role.m_faction_id = 1;
        role.m_level = 20 + id;
        role.m_skin.m_category = career;
        roles.push_back(role);
    }
    return roles;
}

// Fills the cache before the panel is created, and returns the panel already pushed so that
// callers can go on to its pages.
team::XTeamLayer* openTeam(bool inTeam) {
    fillTeam(inTeam);
    auto* panel = team::XTeamLayer::create();
    panel->push();
    return panel;
}

/// An address book of six, two of them with the spaces and dashes phones keep.
class SamplePhone : public phone::PhoneHost {
public:
    int contactsCount() const override { return static_cast<int>(book.size()); }
    // The index is not checked, so callers have to stay within 0 and contactsCount() - 1.
    std::string contactName(int i) const override { return book[static_cast<std::size_t>(i)].first; }
    std::string contactNumber(int i) const override { return book[static_cast<std::size_t>(i)].second; }
    // Three entries tie in with other sample values and should change together with them. Without
    // prefix and dashes the first is the number used as the player's own, the second is the friend
    // phoneInfo() reports as invited, and the third, without its spaces, is the number
    // phone_contacts lists as being invited.
    std::vector<std::pair<std::string, std::string>> book{{"Wang Ming", "+86 138-0013-8000"}, {"Mira", "13900139000"},
                                                          {"Li Xue", "137 0013 7000"},        {"Tobin", "13600136000"},
                                                          {"Chen Jing", "13500135000"},       {"Ayla", "13400134000"}};
};
SamplePhone g_phone;

/// The activity screen offers the invitation entry.
class SampleWelfare : public activities::WelfareHost {
public:
    bool friendInvited() const override { return true; }
};
SampleWelfare g_welfare;

// Opens the invitation page inside the activity hub and switches it to the given child page. The
// result is null if the hub's current page is not an XFriendPush, so callers that go on to use it
// check first.
phone::XFriendPush* openPhone(int page) {
    data::XFriendPushBindXml::Instance()->loadXml();
    data::XFriendPushInviteXml::Instance()->loadXml();
    data::XFriendPushReceiveXml::Instance()->loadXml();
    // closeAll() has just cleared both hosts, so they are set again on each opening, before the
    // hub is created.
    phone::setPhoneHost(&g_phone);
    activities::setWelfareHost(&g_welfare);
    auto* hub = activities::XActivity::create();
    hub->push();
    hub->selectPageByType(activities::kActivityFriendInvite);
    auto* push = dynamic_cast<phone::XFriendPush*>(hub->page());
    if (push != nullptr) push->setChild(page);
    return push;
}

// Returned by value, so a screen can alter its own copy, as phone_receive_rewards does with the
// inviter.
proto::m_phone_info_toc phoneInfo() {
    proto::m_phone_info_toc info;
    info.m_phone = "13800138000";
    proto::p_friend_info joined;
    joined.m_role_id = 9;
    joined.m_role_name = "Mira";
    joined.m_phone = "13900139000";
    info.m_invited = {joined};
    proto::p_task_info progress;
    progress.m_id = 201;
    progress.m_num = 1;
    info.m_invite_progress = {progress};
    info.m_claimed = {101};
    return info;
}

// The letters are put in the cache before the panel exists, so it opens with them in place.
mail::XMailLayer* openMail(int page) {
    mail_sample::fillMail();
    auto* panel = mail::XMailLayer::create();
    panel->push();
    panel->setChild(page);
    return panel;
}

// Runs at static initialization, like any namespace-scope constant with such an initializer. The
// unnamed namespace keeps this file's screen(), closeAll() and registered apart from those of the
// same name in other gallery files.
const bool registered [[maybe_unused]] = [] {
    screen("mail_system_letter", [] {
        auto* panel = openMail(1);
        // Rows count from 0, so this is the second letter. The item and the index passed with it
        // have to name the same row.
        panel->onListItemSelected(panel->list()->getItem(1), 1);
    });
    screen("mail_fight_report", [] { openMail(3); });
    screen("mail_friend_request", [] {
        auto* panel = openMail(2);
        // The request is the older of the two social letters, so the second row.
        panel->onListItemSelected(panel->list()->getItem(1), 1);
    });
    screen("mail_social_gift", [] { openMail(2); });
    screen("mail_empty_page", [] {
        auto* panel = openMail(1);
        // Has to come after openMail(), which fills the cache. Changing the page afterwards makes
        // the panel show one with no letters left.
        XMailCache::Instance()->reset();
        panel->setChild(3);
    });
    screen("mail_onekey_result", [] {
        mail_sample::fillMail();
        auto* result = mail::XGetResultLayer::create();
        result->show();
        proto::m_letter_accept_goods_toc reply;
        reply.m_letter_id = 11;
        // Plays the server's answer through the dispatcher, so the pop-up has to be open by now.
        // The reply is a local object, so a handler must not keep the pointer.
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_letter_accept_goods_toc::kName, &reply);
    });
    screen("team_panel_leader", [] { openTeam(true); });
    screen("team_panel_no_team", [] { openTeam(false); });
    screen("team_goal_list", [] {
        auto* panel = openTeam(true);
        dynamic_cast<team::XTeamInfoLayer*>(panel->page())->onButtonGoal();
    });
    screen("team_member_menu", [] {
        auto* panel = openTeam(true);
        auto* page = dynamic_cast<team::XTeamInfoLayer*>(panel->page());
        page->slot(1)->onTouched();
    });
    // Needs the case with a team, because fillTeam(false) leaves no applications to list.
    screen("team_requests", [] { openTeam(true)->setPage(1); });
    screen("team_quick_team", [] {
        fillTeam(false);
        auto* quick = team::XFastTeamLayer::create();
        quick->show();
        proto::m_team_query_toc reply;
        const std::vector<std::tuple<const char*, int, int, int>> teams{
            {"Lin Yue", 32, 2, 1}, {"Orrin", 27, 3, 2}, {"Su Xiao", 41, 4, 3}};
        int id = 40;
        for (const auto& [name, level, members, goal] : teams) {
            proto::p_team_nearby nearby;
            nearby.m_leader_id = id++;
            nearby.m_leader_name = name;
            nearby.m_leader_level = level;
            nearby.m_member_count = members;
            // Above each of the member counts 2, 3 and 4, so none of the teams is full.
            nearby.m_member_max = 5;
            // The counter has already moved on: leader 40 gets 1 + 41 % 3 = 3, and the next two
            // get 1 and 2.
            nearby.m_category = 1 + id % 3;
            nearby.m_goal_id = goal;
            reply.m_teams.push_back(nearby);
        }
        // Sent once, after the loop, so the open pop-up receives the complete list.
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_team_query_toc::kName, &reply);
    });
    screen("team_invite", [] {
        fillTeam(true);
        // The source is in place only while the pop-up is created and shown. It is emptied right
        // after, even if create() gives null, because closeAll() does not reset it and a later
        // screen could find these people.
        team::setNearbyRoles(sampleNearby);
        if (auto* invite = team::XTeamInviteLayer::create()) invite->show();
        team::setNearbyRoles({});
    });
    screen("phone_bind", [] {
        if (auto* push = openPhone(phone::kPageInvite)) {
            dynamic_cast<phone::XFriendInvited*>(push->page())->bindPanel()->setVisible(true);
        }
    });
    screen("phone_contacts", [] {
        // Set before openPhone(), so the page is created with both numbers known. The closeAll()
        // that clears this state has already run at the start of the build.
        phone::phoneState()._localPhoneNum = "13800138000";
        phone::phoneState()._invitingPhoneNumbersThisTime = {"13700137000"};
        auto* push = openPhone(phone::kPageInvite);
        if (push == nullptr) return;
        auto* page = dynamic_cast<phone::XFriendInvited*>(push->page());
        page->onContactSelected(page->row(3));
        page->onContactSelected(page->row(4));
        // Sent last, so the reply reaches a page on which two contacts have already been selected.
        auto info = phoneInfo();
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_phone_info_toc::kName, &info);
    });
    screen("phone_bind_rewards", [] {
        // Written straight to the shared role and not put back on closing. phone_receive_rewards
        // sets it again, so neither screen depends on the other having run.
        XRoleCache::Instance()->_role.m_attr.m_level = 32;
        openPhone(phone::kPageBind);
        auto info = phoneInfo();
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_phone_info_toc::kName, &info);
    });
    screen("phone_invite_rewards", [] {
        openPhone(phone::kPageInviteReward);
        auto info = phoneInfo();
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_phone_info_toc::kName, &info);
    });
    // No phone info is dispatched here, so the page stays as it is before the server has named an
    // inviter.
    screen("phone_receive_inviter", [] {
        phone::phoneState()._localPhoneNum = "13800138000";
        openPhone(phone::kPageReceiveReward);
    });
    screen("phone_receive_rewards", [] {
        XRoleCache::Instance()->_role.m_attr.m_level = 32;
        openPhone(phone::kPageReceiveReward);
        auto info = phoneInfo();
        // phoneInfo() leaves the inviter unset; giving it an id is what sets this reply apart from
        // those of the other phone screens.
        info.m_inviter.m_role_id = 5;
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_phone_info_toc::kName, &info);
    });
    return true;
}();

}  // namespace
