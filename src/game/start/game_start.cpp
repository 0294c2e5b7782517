/*
 * Sets the game going once loading is over and renews the daily data after midnight. onLoadingOver
 * turns the server's time into seconds of the day, plans the configured daily timers from it and
 * hands them to the HUD's scheduler together with one timer for the new day. It then brings the
 * HUD up to date and sends the first requests. updateForNewDay serves both moments, at entry and
 * at each new day, and asks only for features that the player's level and main mission have
 * opened. The time calculations take the current time as a parameter and touch no shared state.
 */
#include "game/start/game_start.h"

#include <sstream>

#include "data/daily_activity_table.h"
#include "data/table_context.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "features/social/friends/friend_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_frame.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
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
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace game {

namespace {

// A reference into the role cache, not a copy, so each call sees the present values.
const proto::p_role& role() {
    return XRoleCache::Instance()->_role;
}

// A null gate means that the request is always sent. The message goes out as constructed, with no
// field set, so a request that needs a value cannot use this helper.
template <class M>
void sendGated(const data::FeatureGate* gate, int level, int mainMission) {
    if (!gate || newDayGateOpen(*gate, level, mainMission)) send(M{});
}

}  // namespace

// Reads up to three parts split by colons; missing parts count as zero. "12:30" gives 12 * 3600 +
// 30 * 60 = 45000, and an empty text gives 0. Ranges are not checked.
int secondsOfDay(const std::string& time) {
    std::istringstream in(time);
    int parts[3] = {0, 0, 0};
    std::string piece;
    for (int i = 0; i < 3 && std::getline(in, piece, ':'); ++i) {
        try {
            parts[i] = std::stoi(piece);
        } catch (const std::exception&) {
            // std::stoi throws on text without a leading number and on a number too large for an
            // int. Such a part counts as zero, so a bad table entry cannot stop the start of the
            // game.
            parts[i] = 0;
        }
    }
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// Gives exactly one plan per timer, in the same order; onLoadingOver relies on this when it pairs
// them by index.
std::vector<DailyTimerPlan> planDailyTimers(const std::vector<data::GCDTimer>& timers, int nowOfDay) {
    std::vector<DailyTimerPlan> plans;
    for (const auto& timer : timers) {
        const int begin = secondsOfDay(timer.begin_time);
        // A timer without an end is a single moment: with end equal to begin, the branch for a
        // running period cannot be reached.
        const int end = timer.end_time.empty() ? begin : secondsOfDay(timer.end_time);
        const int tomorrow = kSecondsPerDay - nowOfDay + begin;
        // Take a period from 36000 to 43200. At 50000 it is over and next starts in 86400 - 50000
        // + 36000 = 72400 seconds. At 40000 it is running, so it fires at once and again in 82400.
        // At 30000 it starts in 6000. Exactly at its beginning it gets a delay of 0 instead of
        // fireNow.
        if (end < nowOfDay) {
            plans.push_back({timer.key, tomorrow, false});
        } else if (begin < nowOfDay) {
            plans.push_back({timer.key, tomorrow, true});
        } else {
            plans.push_back({timer.key, begin - nowOfDay, false});
        }
    }
    return plans;
}

// Aims at one minute past the next midnight plus the draw: at 86000 with a draw of 100 the delay
// is 560 seconds. Clients with different draws therefore send their requests at different moments.
int newDayDelay(int nowOfDay, int draw) {
    return kSecondsPerDay + 60 - nowOfDay + draw;
}

bool newDayGateOpen(const data::FeatureGate& gate, int level, int mainMission) {
    // Both limits are inclusive. Missions are compared by number, which relies on main mission ids
    // growing as the story advances.
    return level >= gate.level && mainMission >= gate.taskid;
}

void updateForNewDay() {
    const int level = role().m_attr.m_level;
    const int mission = XMissionCache::Instance()->mainMissionID();
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    sendGated<proto::m_vip_pay_count_tos>(nullptr, level, mission);
    sendGated<proto::m_title_info_tos>(nullptr, level, mission);
    sendGated<proto::m_zaxiang_weixin_info_tos>(nullptr, level, mission);
    sendGated<proto::m_nvpu_info_tos>(&gates.Maid, level, mission);
    sendGated<proto::m_shop_draw_info_tos>(&gates.SBCQ, level, mission);
    sendGated<proto::m_system_reward_tili_panel_tos>(&gates.motel, level, mission);
    sendGated<proto::m_level_gift_info_tos>(&gates.levelgift, level, mission);
    sendGated<proto::m_qian_dao_info_tos>(&gates.signed_, level, mission);
    sendGated<proto::m_zazen_info_tos>(&gates.roleboost, level, mission);
    sendGated<proto::m_jingji_info_tos>(&gates.hslj, level, mission);
    sendGated<proto::m_system_reward_online_reward_panel_tos>(&gates.onlinereward, level, mission);
    const int family = role().m_base.m_family_id;
    // Stands apart from the gated calls above because this request must carry the family id. A
    // player without a family sends nothing, even with the gate open.
    if (family > 0 && newDayGateOpen(gates.Group, level, mission)) {
        proto::m_family_info_tos request;
        request.m_family_id = family;
        send(request);
    }
    if (auto* h = hud()) h->updateWidgetVisable();
}

// The daily timers are planned from the server's time, not the device clock, so a wrong clock on
// the device does not shift them.
void onLoadingOver(GameStartHud& start, const std::function<int(int)>& draw) {
    const auto now = data::tableContext().localTime(shell().serverTime());
    const int nowOfDay = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec;

    const auto& config = *data::XGameConfigXml::Instance();
    const auto plans = planDailyTimers(config.timers, nowOfDay);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        // Copied, and captured by value below, because the scheduler keeps the function long after
        // this loop has ended.
        const auto timer = config.timers[i];
        auto fire = [timer] {
            // While a story plays the toast is dropped by the toast layer; the command still runs.
            toast(timer.tips);
            world().runEvent(timer.event);
        };
        // A period already running fires here, and its first delay then points to tomorrow, so the
        // event is not run a second time today.
        if (plans[i].fireNow) fire();
        start.scheduleDaily(plans[i].key, plans[i].firstDelay, fire);
    }
    // Without a draw function the delay has no random part and the renewal comes at one minute
    // past midnight.
    start.scheduleDaily("newday", newDayDelay(nowOfDay, draw ? draw(240) : 0), [] { updateForNewDay(); });

    auto* h = hud();
    if (h) {
        h->setCountryBlink(false, false);
        h->setTeamInfo();
    }
    data::XDailyActivityXml::Instance()->refreshOpenTimeData();
    XFriendCache::Instance()->send_friend_list();
    XFBData::Instance()->send_jh_fb_panel();
    updateForNewDay();

    if (h) h->roleHeadReset();
    start.setupHpTypeID(shell().settings().m_hp_item_id);
    start.setTaskTipVisible(role().m_attr.m_level <= config.openUI.TaskBlink.level);
    // The pictures offer the opposite of the present setting: while roles are hidden the button
    // carries the show pictures, otherwise the hide pictures.
    if (shell().settings().m_hide_roles) {
        start.setRoleDisplayButton("data_uiframe_mainui_roleshow1.png", "data_uiframe_mainui_roleshow2.png");
    } else {
        start.setRoleDisplayButton("data_uiframe_mainui_rolehide1.png", "data_uiframe_mainui_rolehide2.png");
    }
    start.finishLoadingScreen();

    // On a dungeon map or during a story the notice waits for a later entry to the game.
    if (shell().noticePending() && !world().mapIsDungeon() && !world().storyMode()) {
        // Cleared before the notice is shown, so a later entry to the game does not show it again.
        shell().clearNoticePending();
        shell().showUpdateNotice();
    }
    start.clearFirstLoading();
}

}  // namespace game
