// The family and the country: the held family and country records, the own role's family and country, the family
// red dots, and the country system lines of the chat.

#include <algorithm>

#include "data/country_tables.h"
#include "data/map_trap_tables.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_cache.h"
#include "features/family/family/family_cache.h"
#include "features/social/chat/chat_manager.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "protocol/messages/family_country/m_faction_brick_change_toc.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_commit_reward_toc.h"
#include "protocol/messages/family_country/m_faction_family_change_toc.h"
#include "protocol/messages/family_country/m_faction_help_toc.h"
#include "protocol/messages/family_country/m_faction_leave_cabinet_toc.h"
#include "protocol/messages/family_country/m_faction_qizi_change_toc.h"
#include "protocol/messages/family_country/m_faction_select_toc.h"
#include "protocol/messages/family_country/m_faction_single_change_toc.h"
#include "protocol/messages/family_country/m_faction_unappointed_toc.h"
#include "protocol/messages/family_country/m_family_add_event_toc.h"
#include "protocol/messages/family_country/m_family_apply_add_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_faction_change_toc.h"
#include "protocol/messages/family_country/m_family_fire_toc.h"
#include "protocol/messages/family_country/m_family_get_benefit_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/family_country/m_family_member_change_faction_toc.h"
#include "protocol/messages/family_country/m_family_member_change_faction_tos.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/family_country/m_family_member_devote_toc.h"
#include "protocol/messages/family_country/m_family_member_info_toc.h"
#include "protocol/messages/family_country/m_family_member_invite_toc.h"
#include "protocol/messages/family_country/m_family_member_level_down_toc.h"
#include "protocol/messages/family_country/m_family_member_level_up_toc.h"
#include "protocol/messages/family_country/m_family_memberuplevel_toc.h"
#include "protocol/messages/family_country/m_family_notice_to_member_toc.h"
#include "protocol/messages/family_country/m_family_quit_toc.h"
#include "protocol/messages/family_country/m_family_quit_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_toc.h"
#include "protocol/messages/family_country/m_family_skill_level_up_toc.h"
#include "protocol/messages/family_country/p_faction_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "protocol/messages/role/m_role2_ruqing_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Names ending in Base are first ids of a run of texts and go to game::textAt together with a
// country or job number. The other kText ids each name one text and are used as they stand, so the
// two kinds must not be swapped.
constexpr int kTextCountryBase = 12000050;
constexpr int kTextCountryJoined = 12000070;
constexpr int kTextCommitReward = 11005333;
constexpr int kTextFollowFamily = 11005036;
constexpr int kTextFamilyLeft = 11000146;
constexpr int kTextFamilyCall = 11000731;
constexpr int kTextInvasion = 11000820;
constexpr int kTextInvasionNear = 11000821;
constexpr int kTextInvasionOver = 11000822;
constexpr int kTextOfficerSelf = 11005297;
constexpr int kTextKingAppointed = 11005285;
constexpr int kTextKingTitleBase = 11005309;
constexpr int kTextJobBase = 11005311;
constexpr int kTextAppointedYou = 11005298;
constexpr int kTextAppointedLine = 11005296;
constexpr int kTextDismissedYou = 11005292;
constexpr int kTextDismissedLine = 11005293;
constexpr int kTextResignedLine = 11005288;
constexpr int kTextHelpSelf = 11005291;
constexpr int kTextHelpLine = 11005330;
// The three panel tags that g_recv_m_family_quit_toc closes once the role has no family left.
constexpr int kPanelFamilyHub = 21000;
constexpr int kPanelFamilyMembers = 21008;
constexpr int kPanelFamilyInfo = 21005;
// Appointing or dismissing job 1 takes its own path below; the other job numbers share the general
// wording.
constexpr int kJobKing = 1;
// Values of m_notice_type. Each selects a different configured link, and a notice with another
// value is dropped.
constexpr int kNoticeOutMap = 1006;
constexpr int kNoticeInMap = 1012;
// Compared with <=, so member level 3 still counts and level 4 does not: a smaller level means
// more rights.
constexpr int kMaxApplyDealer = 3;

// Gives a reference into the shared role cache, not a copy. An assignment through it, such as the
// new m_faction_id in the handlers below, changes the role that the rest of the client reads.
proto::p_role& role() {
    return XRoleCache::Instance()->_role;
}
// 0 stands for a role without a country, so callers that look something up by this number must
// cope with 0.
int ownCountry() {
    return role().m_base.m_faction_id;
}
std::string countryName(int country) {
    return game::textAt(kTextCountryBase, country);
}
// Takes the name from the text table, whereas cabinetJob asks the country cache. The appointment
// and dismissal lines use this one; the resignation and help lines use the other.
std::string jobName(int job) {
    return game::textAt(kTextJobBase, job);
}
/// The name of a cabinet job; a value far outside the cabinet's jobs has none.
std::string cabinetJob(int job) {
    // The job comes straight from a server message. 0 and 1000 still reach the cache, while -1 or
    // 1001 gives an empty string, which leaves a blank in the finished line instead of stopping
    // it.
    if (job < 0 || job > 1000) return {};
    return XCountryCache::Instance()->getJobString(job);
}

std::string kingName() {
    return XCountryCache::Instance()->getKingName();
}

// Builds a chat message on the client and passes it to the chat manager's receive method, as if
// the server had sent it to the country system channel. The line therefore takes the same path as
// received chat, and nothing goes out to other players.
void countryLine(const std::string& text) {
    proto::m_chat_in_channel_toc line;
    line.m_succ = true;
    line.m_channel = "channel_faction_system";
    line.m_content = text;
    // The message field is an int, so the server time is narrowed here to whole units that fit it.
    line.m_send_time = static_cast<int>(game::shell().serverTime());
    XChatManager::Instance()->recv_chat_in_channel(line);
}

// Without a HUD the request is dropped, not kept for later: a HUD created afterwards learns
// nothing of it from here.
void countryBlink(bool on, bool blink) {
    if (auto* h = game::hud()) h->setCountryBlink(on, blink);
}

void taskInfoReset() {
    if (auto* h = game::hud()) h->taskInfoReset();
}

// Finds a country's entry in the held record by a linear search, the first match winning. The
// result is nullptr while no record is held or when the id isn't listed, so each caller tests it.
// The pointer leads into the record's own list: write through it at once and don't keep it, since
// a replaced record or changed list would leave it dangling.
proto::p_faction_info* faction(int id) {
    auto* record = XCountryCache::Instance()->record();
    if (!record) return nullptr;
    auto& list = record->m_factions;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& f) { return f.m_faction_id == id; });
    return it == list.end() ? nullptr : &*it;
}

// Both places that show the family red dots recompute them from held state, so the flag in the
// role cache has to be written before this call. The hub is refreshed even when there is no HUD.
void refreshFamilyTips() {
    if (auto* h = game::hud()) h->roleHeadUpdateTips();
    game::shell().refreshFamilyHubTips();
}

}  // namespace

namespace proto {

// The cache takes the change before the broadcast, so a screen that answers by reading the cache
// finds the new cabinet. The family handlers below that update a cache and broadcast keep the same
// order.
void g_recv_m_faction_cabinet_change_toc(m_faction_cabinet_change_toc* m) {
    XCountryCache::Instance()->recv_faction_cabinet_change(*m);
    game::broadcast(m);
}

// Patches one field of the held country entry. If the record isn't held or lacks this country, the
// message has no effect, and no broadcast follows either way.
void g_recv_m_faction_qizi_change_toc(m_faction_qizi_change_toc* m) {
    if (auto* f = faction(m->m_faction_id)) f->m_qizi_time = m->m_qizi_time;
}

void g_recv_m_faction_brick_change_toc(m_faction_brick_change_toc* m) {
    if (auto* f = faction(m->m_faction_id)) {
        f->m_brick = m->m_brick;
        f->m_baozang_level = m->m_baozang_level;
    }
}

void g_recv_m_faction_commit_reward_toc(m_faction_commit_reward_toc* m) {
    // A refusal shows the server's reason and leaves before any held state is touched. Returning
    // the call is legal because toast gives void, and the handlers with an m_succ check share this
    // form.
    if (!m->m_succ) return game::toast(m->m_reason);
    role().m_attr.m_country_collect = m->m_commit_num;
    const int limit = data::XCountryXml::Instance()->tmbz_limit_count_everyday;
    // The text takes what is left of the daily limit first, then the count already handed in. With
    // a limit of 10 and 3 handed in, it gets 7 and 3.
    game::toastText(kTextCommitReward, game::differenceClamped(limit, m->m_commit_num), m->m_commit_num);
}

// Only announces the chosen country. The role's own m_faction_id is not written here but in the
// single-change and member-change handlers.
void g_recv_m_faction_select_toc(m_faction_select_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    game::toastText(kTextCountryJoined, countryName(m->m_faction_id));
    countryBlink(true, false);
}

void g_recv_m_faction_single_change_toc(m_faction_single_change_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Stored before the task info is reset, so whatever that reset reads from the role already
    // sees the new country.
    role().m_base.m_faction_id = m->m_faction_id;
    game::toastText(kTextCountryJoined, countryName(m->m_faction_id));
    taskInfoReset();
    countryBlink(true, false);
}

// Changes the country of the held family alone; the role's own country stays as it was.
void g_recv_m_faction_family_change_toc(m_faction_family_change_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFamilyCache::Instance()->setFactionId(m->m_faction_id);
}

// The answer to the request sent from the confirm box in g_recv_m_family_faction_change_toc. Role
// and family move together, so both caches are written before anything is shown, and the country
// blink is switched off instead of on.
void g_recv_m_family_member_change_faction_toc(m_family_member_change_faction_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    role().m_base.m_faction_id = m->m_faction_id;
    XFamilyCache::Instance()->setFactionId(m->m_faction_id);
    game::toastText(kTextCountryJoined, countryName(m->m_faction_id));
    taskInfoReset();
    countryBlink(false, false);
}

// The family has changed country and the member must choose: the first callback asks the server to
// follow it, the second to quit the family. Nothing is changed locally here; the held state moves
// only when the server's answer arrives. The callbacks capture nothing, so they may run long after
// the message is gone.
void g_recv_m_family_faction_change_toc(m_family_faction_change_toc* m) {
    const auto name = countryName(m->m_faction_id);
    game::shell().confirmBox(
        game::textOf(kTextFollowFamily, name, name), [] { game::send(m_family_member_change_faction_tos{}); },
        [] { game::send(m_family_quit_tos{}); });
}

void g_recv_m_family_info_toc(m_family_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The cache is given the result of game::held instead of a plain reference, and the same
    // message is still broadcast afterwards, so it must remain usable after this call.
    XFamilyCache::Instance()->recv_family_info(game::held(m));
    game::broadcast(m);
}

void g_recv_m_family_create_toc(m_family_create_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Set before the hub opens, so the panel already finds the role in its new family.
    role().m_base.m_family_id = m->m_family_id;
    game::shell().openFamilyHub();
    game::broadcast(m);
}

// Clears the held family first, then the id and name on the role, and only then closes the family
// panels, so nothing that closing triggers can still read the old family. An id of 0 means no
// family.
void g_recv_m_family_quit_toc(m_family_quit_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFamilyCache::Instance()->recv_family_quit();
    role().m_base.m_family_id = 0;
    role().m_base.m_family_name.clear();
    for (int tag : {kPanelFamilyHub, kPanelFamilyMembers, kPanelFamilyInfo}) game::shell().closePanel(tag);
    game::toastText(kTextFamilyLeft);
}

void g_recv_m_family_member_change_toc(m_family_member_change_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Without a held family record there is nothing to change; the screens still hear it.
    XFamilyCache::Instance()->recv_member_change(m->m_role_id, m->m_member_level);
    game::broadcast(m);
}

// Removal goes by role id in the held family; the broadcast then lets open screens follow.
void g_recv_m_family_fire_toc(m_family_fire_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFamilyCache::Instance()->recv_fire(m->m_role_id);
    game::broadcast(m);
}

void g_recv_m_family_event_list_toc(m_family_event_list_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFamilyCache::Instance()->recv_family_event_list(*m);
    game::broadcast(m);
}

// This message is handled without a success check, so each one received goes into the event list.
void g_recv_m_family_add_event_toc(m_family_add_event_toc* m) {
    XFamilyCache::Instance()->recv_family_add_event(*m);
    game::broadcast(m);
}

void g_recv_m_family_apply_info_toc(m_family_apply_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The red dot needs both a role that may deal with applications and at least one waiting.
    // Level 3 with one application lights it; level 4 with five, or level 1 with an empty list,
    // clears it. The flag is assigned each time, so an emptied list also turns an old dot off.
    XRoleCache::Instance()->_tipFamilyApply =
        XFamilyCache::Instance()->getMyMemberLevel() <= kMaxApplyDealer && !m->m_applies.empty();
    refreshFamilyTips();
    game::broadcast(m);
}

void g_recv_m_family_notice_to_member_toc(m_family_notice_to_member_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    const auto& family = data::XGameConfigXml::Instance()->family;
    std::string link;
    if (m->m_notice_type == kNoticeOutMap) link = family.faminly_invite_outmap;
    if (m->m_notice_type == kNoticeInMap) link = family.faminly_invite_inmap;
    // Any other type leaves before the box opens, so the link in the callback always comes from
    // one of the two configured entries.
    if (m->m_notice_type != kNoticeOutMap && m->m_notice_type != kNoticeInMap) return;
    // The link is captured by value because the box is answered after this handler has returned,
    // when a reference to the local string would dangle. The empty second callback makes declining
    // do nothing.
    game::shell().confirmBox(game::plainText(kTextFamilyCall), [link] { game::world().runEvent(link); }, {});
}

void g_recv_m_role2_ruqing_toc(m_role2_ruqing_toc* m) {
    // A role without a country (0) has no capital: the lookup gives 0 rather than reading before the list.
    const int capital = data::XCountryXml::Instance()->mainCityOf(ownCountry());
    const int x = m->m_pos.m_tx;
    const int y = m->m_pos.m_ty;
    // Type 1 names the intruder and the place, type 2 gives only the place, and type 3 reports the
    // end. The coordinates are passed twice because the text takes them in two places.
    switch (m->m_type) {
        case 1:
            countryLine(game::textOf(kTextInvasion, m->m_role_name, capital, x, y, countryName(ownCountry()), x, y));
            break;
        case 2:
            countryLine(game::textOf(kTextInvasionNear, capital, x, y, x, y));
            break;
        case 3:
            countryLine(game::plainText(kTextInvasionOver));
            break;
        default:
            // Returning instead of breaking keeps an unknown type from starting the blink below,
            // which the three known types share.
            return;
    }
    countryBlink(true, true);
}

void g_recv_m_faction_appointed_toc(m_faction_appointed_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The message is matched to the own role by name, as the role id isn't consulted here.
    const bool named = role().m_base.m_role_name == m->m_role_name;
    // Tested before the job, so with this flag set there is a toast but no country line, even for
    // job 1.
    if (m->m_is_self) {
        game::toastText(kTextOfficerSelf);
    } else if (m->m_job == kJobKing) {
        // Built once because the same sentence serves as toast for the appointed role and as chat
        // line for the country. The title is picked by the own country, not by a field of the
        // message.
        const auto text =
            game::textOf(kTextKingAppointed, m->m_role_name, game::textAt(kTextKingTitleBase, ownCountry()));
        if (named) game::toast(text);
        countryLine(text);
    } else {
        if (named) game::toastText(kTextAppointedYou, kingName(), jobName(m->m_job));
        countryLine(
            game::textOf(kTextAppointedLine, m->m_role_name, kingName(), countryName(ownCountry()), jobName(m->m_job)));
    }
    game::broadcast(m);
}

void g_recv_m_faction_unappointed_toc(m_faction_unappointed_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // For job 1 nothing is shown and only the broadcast remains. For other jobs the dismissed role
    // gets the toast as well as the country line.
    if (m->m_job != kJobKing) {
        if (m->m_is_self) game::toastText(kTextDismissedYou, kingName(), jobName(m->m_job));
        countryLine(game::textOf(kTextDismissedLine, m->m_role_name, kingName(), jobName(m->m_job)));
    }
    game::broadcast(m);
}

void g_recv_m_faction_leave_cabinet_toc(m_faction_leave_cabinet_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    const auto job = cabinetJob(m->m_job);
    // Toast or chat line, never both, unlike a dismissal. No broadcast follows here.
    if (m->m_is_self) {
        game::toastText(kTextOfficerSelf, job);
    } else {
        countryLine(game::textOf(kTextResignedLine, job, m->m_role_name, countryName(ownCountry())));
    }
}

void g_recv_m_faction_help_toc(m_faction_help_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    if (m->m_is_self) game::toastText(kTextHelpSelf);
    const int mapId = game::world().currentMapId();
    // The line needs the map's name, so a map without data yields no chat line. The toast before
    // and the broadcast after don't depend on it.
    if (const auto* map = data::XMapXml::Instance()->getMapData(mapId)) {
        const int x = m->m_pos.m_tx;
        const int y = m->m_pos.m_ty;
        countryLine(game::textOf(kTextHelpLine, cabinetJob(m->m_job), m->m_role_name, mapId, x, y, map->name, x, y));
    }
    game::broadcast(m);
}

}  // namespace proto

namespace game {

void registerFamilyCountryHandlers(HandlerTable& table) {
    // Messages that change no held state in this file are registered by type alone and have no
    // function above. The chosen group decides how they are treated, so one that starts to need a
    // cache update must leave its group and get a handler with its own on() line.
    table.conditionalBroadcast<proto::m_role2_pkmodemodify_toc, proto::m_family_get_benefit_toc,
                               proto::m_family_set_notice_toc, proto::m_family_apply_add_toc,
                               proto::m_family_apply_deal_toc, proto::m_family_member_level_up_toc,
                               proto::m_family_member_level_down_toc, proto::m_family_build_level_up_toc,
                               proto::m_family_member_devote_toc, proto::m_family_skill_level_up_toc>();
    table.plainBroadcast<proto::m_family_list_toc, proto::m_family_member_info_toc>();
    table.toastOnFailure<proto::m_family_member_invite_toc>();
    table.empty<proto::m_family_memberuplevel_toc>();

    // Each handler above is bound here one by one. A new one has no effect until it is added,
    // since defining the function doesn't register it.
    table.on(proto::g_recv_m_faction_cabinet_change_toc);
    table.on(proto::g_recv_m_faction_qizi_change_toc);
    table.on(proto::g_recv_m_faction_brick_change_toc);
    table.on(proto::g_recv_m_faction_commit_reward_toc);
    table.on(proto::g_recv_m_faction_select_toc);
    table.on(proto::g_recv_m_faction_single_change_toc);
    table.on(proto::g_recv_m_faction_family_change_toc);
    table.on(proto::g_recv_m_family_member_change_faction_toc);
    table.on(proto::g_recv_m_family_faction_change_toc);
    table.on(proto::g_recv_m_family_info_toc);
    table.on(proto::g_recv_m_family_create_toc);
    table.on(proto::g_recv_m_family_quit_toc);
    table.on(proto::g_recv_m_family_member_change_toc);
    table.on(proto::g_recv_m_family_fire_toc);
    table.on(proto::g_recv_m_family_event_list_toc);
    table.on(proto::g_recv_m_family_add_event_toc);
    table.on(proto::g_recv_m_family_apply_info_toc);
    table.on(proto::g_recv_m_family_notice_to_member_toc);
    table.on(proto::g_recv_m_role2_ruqing_toc);
    table.on(proto::g_recv_m_faction_appointed_toc);
    table.on(proto::g_recv_m_faction_unappointed_toc);
    table.on(proto::g_recv_m_faction_leave_cabinet_toc);
    table.on(proto::g_recv_m_faction_help_toc);
}

}  // namespace game
