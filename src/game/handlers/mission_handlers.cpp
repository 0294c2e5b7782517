// Missions go to the mission cache; the server's general and loudspeaker broadcasts are shown; the small notices
// switch red dots, play effects or open panels.

#include "data/mission_tables.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/missions/mission_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_rules.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/growth/m_goal_update_toc.h"
#include "protocol/messages/login_system/m_broadcast_countdown_toc.h"
#include "protocol/messages/login_system/m_broadcast_general_toc.h"
#include "protocol/messages/login_system/m_broadcast_laba_toc.h"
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
#include "protocol/messages/mission_welfare/m_mission_cancel_auto_toc.h"
#include "protocol/messages/mission_welfare/m_mission_cancel_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_auto_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_auto_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_foreach_mission_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_notify_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

constexpr int kTextLowLevel = 12000024;
// The m_code that shows the level notice; a mission reply with another code goes to the mission
// cache.
constexpr int kCodeLowLevel = 24;
// Stands in for a template that comes back empty and takes the text id as its argument.
constexpr int kTextUnknownAnnouncement = 80000000;
constexpr int kTextLoudspeaker = 11001190;
constexpr int kTextCountryBase = 12000050;
constexpr int kTextNoticeLink = 11001198;
// The highest member level for which an apply notice raises the family tip: 3 still does, 4
// doesn't.
constexpr int kMaxApplyDealer = 3;

}  // namespace

namespace game {

// Walks the template once from left to right, with position just past the last "%s" filled.
// Arguments go only into the result, which is never searched, so a "%s" inside an argument, such
// as a player's name, stays plain text and can't shift the later ones.
std::string fillAnnouncement(const std::string& format, const std::vector<std::string>& args) {
    std::string result;
    std::size_t position = 0;
    for (const auto& arg : args) {
        // For "%s beat %s!" with "A" and "B", the first find gives 0 and position becomes 2; the
        // second gives 8, which adds " beat " and "B" and moves position to 10. The tail "!"
        // follows after the loop, giving "A beat B!".
        const auto at = format.find("%s", position);
        // Position doesn't move here, so the search fails for each further argument too and all of
        // them are passed over.
        if (at == std::string::npos) continue;
        result.append(format, position, at - position);
        result += arg;
        position = at + 2;
    }
    // Position is never past the end of the template, so this append can't throw; at the very end
    // it adds nothing. Without arguments it copies the whole template.
    result.append(format, position);
    return result;
}

}  // namespace game

namespace proto {

void g_recv_m_mission_list_toc(m_mission_list_toc* m) {
    // Cut before the cache gets the message: it is handed a counted pointer to this same object,
    // not a copy, so cache and screens both see the shortened list.
    game::keepFirst(m->m_missions);
    XMissionCache::Instance()->setMissionList(game::held(m));
    game::broadcast(m);
}

void g_recv_m_mission_update_toc(m_mission_update_toc* m) {
    // Each list has its own limit, so one update can bring 2000 deletions and 2000 missions
    // besides. Of 2500 missions the last 500 are dropped.
    game::keepFirst(m->m_del_list);
    game::keepFirst(m->m_missions);
    XMissionCache::Instance()->updateMission(*m);
    game::broadcast(m);
}

void g_recv_m_mission_listener_toc(m_mission_listener_toc* m) {
    XMissionCache::Instance()->UpdateMissionData(*m);
    game::broadcast(m);
}

void g_recv_m_mission_do_toc(m_mission_do_toc* m) {
    // The cache deals with every code but the low level one, success included. Nothing is
    // broadcast from this handler.
    if (m->m_code != kCodeLowLevel) return XMissionCache::Instance()->recv_mission_do(*m);
    // Name and level in the notice come from the mission's table row, so an id without a row shows
    // nothing.
    if (const auto* mission = data::XMissionXml::Instance()->getData(m->m_mission_id)) {
        game::toastText(kTextLowLevel, mission->name, mission->min_level);
    }
}

// Builds the text first, from a template or from the bare parameters, and lets m_kind choose where
// it appears. A kind not listed in the switch shows nothing.
void g_recv_m_broadcast_general_toc(m_broadcast_general_toc* m) {
    std::string text;
    if (m->m_text_id != 0) {
        const auto format = game::plainText(m->m_text_id);
        // An empty template is treated as an unknown id: the notice then carries the id itself and
        // the parameters are left out.
        text = format.empty() ? game::textOf(kTextUnknownAnnouncement, m->m_text_id)
                              : game::fillAnnouncement(format, m->m_params);
    } else {
        // With text id 0 the parameters are the text, joined without a separator: "ab" and "cd"
        // become "abcd".
        for (const auto& arg : m->m_params) text += arg;
    }
    switch (m->m_kind) {
        case 2912:
        case 2932:
            game::shell().marquee(text);
            break;
        case 2930:
            game::toast(text);
            break;
        case 2931:
            game::shell().messageBox(text);
            break;
        default:
            break;
    }
}

void g_recv_m_broadcast_laba_toc(m_broadcast_laba_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // A message meant for no marquee, or one lacking its content or its sender, is dropped without
    // a notice to the player.
    if (m->m_no_marquee || m->m_content.empty() || m->m_sender_name.empty()) return;
    // The faction id picks the country's text from a series: 3 gives 12000053. If the sum leaves
    // the range of ids, textAt gives an empty string and the marquee still runs, without a
    // country.
    game::shell().marquee(game::textOf(kTextLoudspeaker, game::textAt(kTextCountryBase, m->m_faction_id),
                                       m->m_sender_name, m->m_content));
}

// Most cases only set a flag in the role cache; the refresh after the switch then runs for every
// type, an unknown one included. The HUD may be absent, so each use of it is checked, while the
// flags are set regardless.
void g_recv_m_role2_notify_toc(m_role2_notify_toc* m) {
    auto* role = XRoleCache::Instance();
    auto* h = game::hud();
    switch (m->m_type) {
        case 2:
            role->_role.m_is_huoyue = true;
            if (h) h->iconsReset();
            break;
        // The braces keep the reference gate inside this case; without them the jumps to the later
        // cases would cross its initialisation and not compile.
        case 3: {
            const auto& gate = data::XGameConfigXml::Instance()->openUI.fyzq;
            // Both thresholds must be met: if the gate asked for level 40 and mission 300, level
            // 45 with main mission 299 would set nothing. Mission ids are compared by size, so
            // this relies on later main missions having larger ids.
            if (role->_role.m_attr.m_level >= gate.level && XMissionCache::Instance()->mainMissionID() >= gate.taskid) {
                role->_tipWorldBoss = true;
            }
            break;
        }
        case 4:
            role->_tipLevelGift = true;
            break;
        case 5:
            // Assigned rather than just set: a notice that arrives while the member level is above
            // the limit also clears a tip raised earlier.
            role->_tipFamilyApply = XFamilyCache::Instance()->getMyMemberLevel() <= kMaxApplyDealer;
            break;
        case 6:
            if (h) h->silverDropEffect();
            break;
        case 7:
            game::shell().showDungeonResult(true, 0, true);
            break;
        case 999:
            // This text is not shown: the world runs it as an event, so changing the entry in the
            // text table changes what the notice does.
            game::world().runEvent(game::plainText(kTextNoticeLink));
            break;
        default:
            break;
    }
    // Comes after the switch so that the flags are already set when the tips are refreshed.
    // Without a HUD, only the family hub is refreshed.
    if (h) h->roleHeadUpdateTips();
    game::shell().refreshFamilyHubTips();
}

}  // namespace proto

namespace game {

void registerMissionHandlers(HandlerTable& table) {
    table.toastOnFailure<proto::m_role2_foreach_mission_toc>();
    // None of these reaches the mission cache; in this area only the list, update, listener and do
    // messages are passed to it.
    table.empty<proto::m_mission_cancel_toc, proto::m_mission_list_auto_toc, proto::m_mission_do_auto_toc,
                proto::m_mission_cancel_auto_toc, proto::m_broadcast_countdown_toc, proto::m_goal_update_toc>();

    // Defining a g_recv_ function doesn't register it; a new handler of this area also needs its
    // line here.
    table.on(proto::g_recv_m_mission_list_toc);
    table.on(proto::g_recv_m_mission_update_toc);
    table.on(proto::g_recv_m_mission_listener_toc);
    table.on(proto::g_recv_m_mission_do_toc);
    table.on(proto::g_recv_m_broadcast_general_toc);
    table.on(proto::g_recv_m_broadcast_laba_toc);
    table.on(proto::g_recv_m_role2_notify_toc);
}

}  // namespace game
