// Instanced play: story dungeons, the four adventure dungeons, the world boss, the arena and the escort. The
// current-dungeon state is kept in XFBData; the in-dungeon layers of the HUD are added and removed, result panels
// shown, and the player returned to the screen chosen on the failure panel.

#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/map_trap_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/dungeon_arena/m_biaoche_accept_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_give_up_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_goto_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_notify_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_biaoche_refresh_color_toc.h"
#include "protocol/messages/dungeon_arena/m_hero_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_do_buy_count_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_do_reset_cold_time_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_event_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_fight_result_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_star_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_fight_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_level_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_result_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_update_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_event_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_fight_result_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_info_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_faraway_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_event_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_fight_result_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_quit_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_event_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_fight_result_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_quit_toc.h"
#include "protocol/messages/items/m_equip_fb_enter_toc.h"
#include "protocol/messages/items/m_equip_fb_event_toc.h"
#include "protocol/messages/items/m_equip_fb_fight_result_toc.h"
#include "protocol/messages/items/m_equip_fb_panel_toc.h"
#include "protocol/messages/items/m_equip_fb_quit_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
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
#include "protocol/messages/role/m_role2_pkmodemodify_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_ranking_equip_join_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_pet_join_rank_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

constexpr int kPanelDungeonExit = 13040;
constexpr int kPanelDungeonInfo = 13041;
constexpr int kPanelStoryDungeon = 13101;
constexpr int kPanelStoryDungeonInfo = 13102;
constexpr int kPanelArena = 13001;
constexpr int kPanelArenaMatch = 10001;
constexpr int kPanelAdventureTips = 15062;
constexpr int kTextStarReward = 11000375;
// For a dungeon with this condition type, g_recv_m_jh_fb_event_toc counts _conditionRemaining down
// and leaves _eventCount alone.
constexpr int kConditionCountdown = 9;
constexpr int kAlarmLastKill = 7;
// While this is the main mission, a story dungeon result also starts the tutorial
// kTutorialAfterDungeon.
constexpr int kTutorialMission = 11000170;
constexpr int kTutorialAfterDungeon = 5401;
// The page handed to openReturnScreen after an adventure dungeon; the arena hands over kArenaPage
// and a story dungeon 0.
constexpr int kAdventurePage = 1;
constexpr int kArenaPage = 2;
constexpr int kMapKindFamilyWar = 10;
constexpr int kPkModeFamily = 1;
constexpr int kPkModeBattle = 2;

// The one state object that the handlers here share. Enter replies start a run in it, event
// replies count in it, result replies mark _resultReceived, and most quit replies take the return
// target out of it.
XFBData& fb() {
    return *XFBData::Instance();
}
// May be null, so every use tests it first; state changes are kept outside that test so that they
// happen without a HUD too.
game::GameHud* hud() {
    return game::hud();
}

void closeDungeonPanels() {
    game::shell().closePanel(kPanelDungeonExit);
    game::shell().closePanel(kPanelDungeonInfo);
}

// Keeps a hook or a route set inside the dungeon from carrying on after it. The way points are
// cleared even when there is no own character.
void stopHookAndRoute() {
    if (auto* own = game::world().ownCharacter()) own->setHook(false);
    game::world().clearMoveWayPoints();
}

// Only sends the request. The mode in the role record is not changed here, so code that follows
// must not expect to read the new one from it.
void setPkMode(int mode) {
    proto::m_role2_pkmodemodify_tos request;
    request.m_pk_mode = mode;
    game::send(request);
}

void taskInfoReset() {
    if (auto* h = hud()) h->taskInfoReset();
}

// The dungeon id comes as an argument because the messages name it differently, m_dungeon_id in
// two of them and m_fb_id in the other two. A refusal leaves the state and the HUD as they were.
template <class M>
void adventureEnter(M* m, int dungeonId) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Not the enterDungoen of the story dungeons, which takes the dungeon's condition: the two
    // names differ only in the case of the first letter. It runs before the layers are added and
    // the reply is broadcast, so both meet the new run.
    fb().EnterDungoen();
    if (auto* h = hud()) {
        h->dropDownLayer(true);
        h->adventureDungeonLayer(true, m->m_end_time, dungeonId);
    }
    game::broadcast(m);
}

// The texts are an argument because their field is m_tips, m_msgs or m_texts depending on the
// message.
template <class M>
void adventureEvent(M* m, const std::vector<std::string>& texts) {
    for (const auto& text : texts) game::toast(text);
    // An event is counted as an event: the adventure strip shows the event count against the goal.
    if (++fb()._eventCount == 1) {
        // Only the first event of a run plays the effect, which relies on the count standing at 0
        // when the run starts.
        if (auto* h = hud()) h->fightEffect(true);
    }
    game::broadcast(m);
}

// Shared by the four result replies, whose outcome field is m_win in one and m_succ in the others.
// A lost fight is a normal result here, not a refusal, so it goes through the same steps; the fail
// type is given as 0.
void adventureResult(bool won) {
    fb().levelDungoen(won);
    game::shell().showDungeonResult(won, 0, false);
    fb()._resultReceived = true;
    // The strip goes as soon as the fight is decided, while the drop-down layer stays until
    // adventureQuit.
    if (auto* h = hud()) h->adventureDungeonLayer(false, 0, 0);
}

template <class M>
void adventureQuit(M* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    closeDungeonPanels();
    stopHookAndRoute();
    if (auto* h = hud()) {
        h->dropDownLayer(false);
        // Repeated from adventureResult, because the player may quit before any result has come.
        h->adventureDungeonLayer(false, 0, 0);
    }
    // Comes last, so that the chosen screen opens after the dungeon's own panels and layers have
    // gone.
    game::shell().openReturnScreen(fb().takeReturnTarget(), kAdventurePage);
}

}  // namespace

namespace proto {

// Story dungeons.

void g_recv_m_jh_fb_panel_toc(m_jh_fb_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Handed over before the broadcast, so that receivers find the new progress in the state. The
    // sweep handler below later writes its count into the record that progress() gives.
    fb().recv_jh_fb_panel(game::held(m));
    game::broadcast(m);
}

void g_recv_m_jh_fb_enter_toc(m_jh_fb_enter_toc* m) {
    if (!m->m_succ) {
        // The stronghold dialog stays open and lets Fight be pressed again.
        game::toast(m->m_reason);
        // The refused reply is broadcast too, so receivers of this message must look at m_succ
        // themselves.
        return game::broadcast(m);
    }
    game::shell().closePanel(kPanelStoryDungeon);
    game::shell().closePanel(kPanelStoryDungeonInfo);
    // The goal comes from the dungeon table, not from the reply. For an id without a row no goal
    // is set, while the layers and the broadcast still follow.
    if (const auto* d = data::XDungeonXml::Instance()->getDungoenData(m->m_dungeon_id)) {
        fb().enterDungoen(d->dungeon, d->condition_type, d->hard, d->passed, d->condition_num, d->condition_desc);
    }
    if (auto* h = hud()) {
        h->storyDungeonLayer(true, m->m_end_time);
        h->dropDownLayer(true);
    }
    game::broadcast(m);
}

// Shows the texts, then advances the goal in one of two ways: countdown dungeons lower the
// remaining number, all others raise the event count and let the HUD mark the first and the final
// event.
void g_recv_m_jh_fb_event_toc(m_jh_fb_event_toc* m) {
    for (const auto& text : m->m_texts) {
        if (!text.empty()) game::toast(text);
    }
    auto& state = fb();
    if (state._conditionType == kConditionCountdown) {
        --state._conditionRemaining;
        // Leaves before the event count, so a countdown dungeon gets neither the opening effect
        // nor the alarm from here.
        return;
    }
    ++state._eventCount;
    auto* h = hud();
    // The count has already been raised by now, so it stays right even when events arrive without
    // a HUD.
    if (!h) return;
    if (state._eventCount == 1) {
        h->fightEffect(false);
    } else if (state._eventCount == state._conditionTotal) {
        h->alarmOn(kAlarmLastKill);
    }
}

void g_recv_m_jh_fb_sao_dang_toc(m_jh_fb_sao_dang_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Before the first panel there is no record to write the count into.
    if (auto* panel = fb().progress()) panel->m_sao_dang_time = m->m_sao_dang_time;
    // Changes the row in the shared dungeon table itself, so every later reader of timesLeft sees
    // the lower number. Both counts are updated before the broadcast.
    if (auto* d = data::XDungeonXml::Instance()->getDungoenData(m->m_dungeon_id)) --d->timesLeft;
    game::broadcast(m);
}

void g_recv_m_jh_fb_get_star_reward_toc(m_jh_fb_get_star_reward_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The reward is not entered into the local progress; the panel is asked for again, and its
    // reply refreshes the state and the screens through g_recv_m_jh_fb_panel_toc.
    fb().send_jh_fb_panel();
    game::toastText(kTextStarReward);
}

void g_recv_m_jh_fb_get_chapter_reward_toc(m_jh_fb_get_chapter_reward_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Progress is fetched anew as for the star reward, but here the reply itself is broadcast as
    // well, and that happens before the fresh panel can arrive.
    fb().send_jh_fb_panel();
    game::broadcast(m);
}

// Here m_succ tells whether the fight was won, so there is no early return on false: a defeat must
// also close the run, show its panel with the fail type and remove the story layer.
void g_recv_m_jh_fb_fight_result_toc(m_jh_fb_fight_result_toc* m) {
    fb().levelDungoen(m->m_succ);
    game::shell().showDungeonResult(m->m_succ, m->m_fail_type, false);
    fb()._resultReceived = true;
    auto* h = hud();
    if (h) h->storyDungeonLayer(false, 0);
    // Depends on the main mission alone, so it follows a defeat as well as a victory.
    if (h && XMissionCache::Instance()->mainMissionID() == kTutorialMission) h->showTutorial(kTutorialAfterDungeon);
}

void g_recv_m_jh_fb_quit_toc(m_jh_fb_quit_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    closeDungeonPanels();
    stopHookAndRoute();
    if (auto* h = hud()) {
        h->storyDungeonLayer(false, 0);
        h->dropDownLayer(false);
        // The alarm raised by the final event may still be on when the player leaves.
        h->alarmOff();
    }
    game::shell().openReturnScreen(fb().takeReturnTarget(), 0);
    // Set here too, since a player who leaves early has had no result reply to set it.
    fb()._resultReceived = true;
}

// Adventure dungeons: the same four replies for each kind.

void g_recv_m_equip_fb_enter_toc(m_equip_fb_enter_toc* m) {
    adventureEnter(m, m->m_dungeon_id);
}
void g_recv_m_jin_zhen_fb_enter_toc(m_jin_zhen_fb_enter_toc* m) {
    adventureEnter(m, m->m_fb_id);
}
void g_recv_m_nan_gua_fb_enter_toc(m_nan_gua_fb_enter_toc* m) {
    adventureEnter(m, m->m_dungeon_id);
}
void g_recv_m_xin_fa_fb_enter_toc(m_xin_fa_fb_enter_toc* m) {
    adventureEnter(m, m->m_fb_id);
}

void g_recv_m_equip_fb_event_toc(m_equip_fb_event_toc* m) {
    adventureEvent(m, m->m_tips);
}
void g_recv_m_jin_zhen_fb_event_toc(m_jin_zhen_fb_event_toc* m) {
    adventureEvent(m, m->m_msgs);
}
void g_recv_m_nan_gua_fb_event_toc(m_nan_gua_fb_event_toc* m) {
    adventureEvent(m, m->m_texts);
}
void g_recv_m_xin_fa_fb_event_toc(m_xin_fa_fb_event_toc* m) {
    adventureEvent(m, m->m_msgs);
}

void g_recv_m_equip_fb_fight_result_toc(m_equip_fb_fight_result_toc* m) {
    adventureResult(m->m_win);
}
void g_recv_m_jin_zhen_fb_fight_result_toc(m_jin_zhen_fb_fight_result_toc* m) {
    adventureResult(m->m_succ);
}
void g_recv_m_nan_gua_fb_fight_result_toc(m_nan_gua_fb_fight_result_toc* m) {
    adventureResult(m->m_succ);
}
void g_recv_m_xin_fa_fb_fight_result_toc(m_xin_fa_fb_fight_result_toc* m) {
    adventureResult(m->m_succ);
}

void g_recv_m_equip_fb_quit_toc(m_equip_fb_quit_toc* m) {
    adventureQuit(m);
}
void g_recv_m_jin_zhen_fb_quit_toc(m_jin_zhen_fb_quit_toc* m) {
    adventureQuit(m);
}
void g_recv_m_nan_gua_fb_quit_toc(m_nan_gua_fb_quit_toc* m) {
    adventureQuit(m);
}
void g_recv_m_xin_fa_fb_quit_toc(m_xin_fa_fb_quit_toc* m) {
    // This one closes the information panel whatever the answer.
    game::shell().closePanel(kPanelDungeonInfo);
    adventureQuit(m);
}

// Each refusal uses up one of the two open-tip marks, the first before the second. Starting from 1
// and 1, the first refusal leaves 0 and 1 and shows nothing; the second leaves 0 and 0 and brings
// up the tips. The reply is broadcast even when refused, so receivers must check m_succ.
void g_recv_m_jin_zhen_fb_panel_toc(m_jin_zhen_fb_panel_toc* m) {
    auto& state = fb();
    if (!m->m_succ) {
        if (state._openTips1 != 0) {
            state._openTips1 = 0;
        } else {
            state._openTips2 = 0;
        }
    }
    // The panel test keeps a repeated reply from opening the tips again over themselves.
    if (state._openTips1 == 0 && state._openTips2 == 0 && !features::gameServices().isPanelOpen(kPanelAdventureTips)) {
        game::shell().showAdventureOpenTips(2);
    }
    game::broadcast(m);
}

void g_recv_m_xin_fa_fb_panel_toc(m_xin_fa_fb_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Here the reply says directly whether the dungeon is open, so no marks are kept; a closed one
    // is still broadcast after the tips are asked for.
    if (!m->m_is_open && !features::gameServices().isPanelOpen(kPanelAdventureTips)) {
        game::shell().showAdventureOpenTips(1);
    }
    game::broadcast(m);
}

// World boss.

void g_recv_m_world_boss_fb_panel_toc(m_world_boss_fb_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Kept in the shared state so that it can be read after this message has gone.
    fb()._worldBossTime = m->m_time;
    game::broadcast(m);
}

void g_recv_m_world_boss_fb_fight_stop_toc(m_world_boss_fb_fight_stop_toc* m) {
    // The countdown is taken off first, so that it does not run on behind the result panel.
    if (auto* h = hud()) h->worldBossCountdown(false);
    game::shell().showWorldBossResult(*m);
}

void g_recv_m_world_boss_fb_quit_toc(m_world_boss_fb_quit_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    closeDungeonPanels();
    if (auto* h = hud()) h->worldBossFightLayer(false);
    // This quit opens no return screen. Resetting the target keeps one chosen earlier from being
    // picked up by the next quit that calls takeReturnTarget.
    fb()._returnTarget = kReturnNothing;
    fb()._resultReceived = true;
    game::broadcast(m);
}

// Arena.

void g_recv_m_jingji_info_toc(m_jingji_info_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    auto* role = XRoleCache::Instance();
    role->_tipArena = false;
    const auto& self = m->m_self;
    const auto& config = *data::XGameConfigXml::Instance();
    const auto& values = config.scoreRewardValues;
    std::size_t i = 0;
    for (const auto& [level, reward] : config.scoreRewards) {
        // Rewards and their score values are matched by position, so the two must keep the same
        // order; the walk ends when the values run out.
        if (i >= values.size()) break;
        const int value = values[i++];
        // Goes on instead of stopping, so the values need not be sorted. With values 10, 20 and
        // 30, a score of 25 and the first reward taken, the second one sets the flag and ends the
        // walk.
        if (value > self.m_score) continue;
        const auto& taken = self.m_got_reward_ids;
        if (std::find(taken.begin(), taken.end(), level) == taken.end()) {
            role->_tipArena = true;
            break;
        }
    }
    const auto* title = data::XDungeonTitleXml::Instance()->getTitleData(self.m_title_level);
    // Can only switch the flag on, so a score reward found above is kept. A title level without a
    // table row adds nothing.
    if (title && title->get_gold > 0 && !self.m_is_get_title_reward) role->_tipArena = true;
    if (role->_tipArena) {
        if (auto* h = hud()) h->roleHeadShowTips();
    }
    game::broadcast(m);
}

void g_recv_m_jingji_fight_toc(m_jingji_fight_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    game::shell().closePanel(kPanelArena);
    game::shell().closePanel(kPanelArenaMatch);
    if (auto* h = hud()) h->fightEffect(true);
    m_nvpu_query_tos query;
    // The reply to the fight is not read for the opponent: the id is the one the shell holds as
    // the arena target, which must be set before the fight is requested.
    query.m_role_id = game::shell().arenaTarget();
    game::send(query);
    game::broadcast(m);
}

// The outcome comes in m_is_win and there is nothing to refuse. Music, hook and route are stopped
// before the panel appears, and the target's maid is hidden last.
void g_recv_m_jingji_result_toc(m_jingji_result_toc* m) {
    game::shell().stopMusic();
    stopHookAndRoute();
    game::shell().showDungeonResult(m->m_is_win, 0, false);
    fb()._resultReceived = true;
    if (auto* h = hud()) h->setTargetNvpuNodeVisable(false);
}

void g_recv_m_jingji_quit_toc(m_jingji_quit_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    closeDungeonPanels();
    if (auto* h = hud()) h->hideFightJJCPanel();
    // Takes the target chosen on the failure panel, as the dungeon quits do, but with the arena's
    // page.
    game::shell().openReturnScreen(fb().takeReturnTarget(), kArenaPage);
}

// Escort.

void g_recv_m_biaoche_panel_toc(m_biaoche_panel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // Brings the local escort flag in line with the server each time the panel is loaded.
    XRoleCache::Instance()->_role.m_base.m_is_yabiao = m->m_is_yabiao;
    game::broadcast(m);
}

void g_recv_m_biaoche_accept_toc(m_biaoche_accept_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    taskInfoReset();
    auto* role = XRoleCache::Instance();
    // Saved before the change is requested, while the record still holds the player's own mode;
    // the reward and give-up handlers below read it back.
    role->_pkModeBeforeEscort = role->_role.m_base.m_pk_mode;
    setPkMode(kPkModeBattle);
    game::broadcast(m);
}

void g_recv_m_biaoche_get_reward_toc(m_biaoche_get_reward_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    taskInfoReset();
    auto* role = XRoleCache::Instance();
    role->_role.m_base.m_is_yabiao = false;
    const auto* map = data::XMapXml::Instance()->getMapData(game::world().currentMapId());
    // The table row decides when there is one; otherwise the type reported by the world is used.
    const bool familyWar = map ? map->type == kMapKindFamilyWar : game::world().mapType() == kMapKindFamilyWar;
    // On a family war map the player goes to family mode, whatever was saved; on any other map the
    // mode from before the escort returns.
    setPkMode(familyWar ? kPkModeFamily : role->_pkModeBeforeEscort);
    game::broadcast(m);
}

void g_recv_m_biaoche_give_up_toc(m_biaoche_give_up_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    taskInfoReset();
    // Requests the mode that the accept handler saved.
    setPkMode(XRoleCache::Instance()->_pkModeBeforeEscort);
    game::broadcast(m);
}

}  // namespace proto

namespace game {

// Gives every reply of this area one entry: lists for those that need no work of their own, then
// the handlers above. The arena and escort replies that only refresh a screen sit in the lists,
// next to a few ranking replies.
void registerDungeonHandlers(HandlerTable& table) {
    table.conditionalBroadcast<
        proto::m_biaoche_goto_toc, proto::m_biaoche_refresh_color_toc, proto::m_jh_fb_do_reset_cold_time_toc,
        proto::m_jh_fb_do_buy_count_toc, proto::m_world_boss_fb_enter_toc, proto::m_world_boss_fb_buff_toc,
        proto::m_jingji_update_toc, proto::m_jingji_clear_fight_time_toc, proto::m_jingji_buy_times_toc,
        proto::m_jingji_get_reward_toc, proto::m_jingji_level_toc>();
    // Broadcast without a look at any success flag, so a receiver must judge the content itself.
    table.plainBroadcast<proto::m_biaoche_notify_toc, proto::m_world_boss_fb_query_fight_mark_toc,
                         proto::m_equip_fb_panel_toc, proto::m_nan_gua_fb_panel_toc, proto::m_jingji_cur_reward_toc,
                         proto::m_ranking_get_rank_toc, proto::m_world_boss_fb_fight_info_toc>();
    // Accepted without any action.
    table.empty<proto::m_ranking_equip_join_rank_toc, proto::m_ranking_pet_join_rank_toc, proto::m_hero_fb_panel_toc,
                proto::m_ybc_faraway_toc>();

    // A new handler must be added here to be called, since defining the function alone does not
    // connect it to its message.
    table.on(proto::g_recv_m_jh_fb_panel_toc);
    table.on(proto::g_recv_m_jh_fb_enter_toc);
    table.on(proto::g_recv_m_jh_fb_event_toc);
    table.on(proto::g_recv_m_jh_fb_sao_dang_toc);
    table.on(proto::g_recv_m_jh_fb_get_star_reward_toc);
    table.on(proto::g_recv_m_jh_fb_get_chapter_reward_toc);
    table.on(proto::g_recv_m_jh_fb_fight_result_toc);
    table.on(proto::g_recv_m_jh_fb_quit_toc);
    table.on(proto::g_recv_m_equip_fb_enter_toc);
    table.on(proto::g_recv_m_jin_zhen_fb_enter_toc);
    table.on(proto::g_recv_m_nan_gua_fb_enter_toc);
    table.on(proto::g_recv_m_xin_fa_fb_enter_toc);
    table.on(proto::g_recv_m_equip_fb_event_toc);
    table.on(proto::g_recv_m_jin_zhen_fb_event_toc);
    table.on(proto::g_recv_m_nan_gua_fb_event_toc);
    table.on(proto::g_recv_m_xin_fa_fb_event_toc);
    table.on(proto::g_recv_m_equip_fb_fight_result_toc);
    table.on(proto::g_recv_m_jin_zhen_fb_fight_result_toc);
    table.on(proto::g_recv_m_nan_gua_fb_fight_result_toc);
    table.on(proto::g_recv_m_xin_fa_fb_fight_result_toc);
    table.on(proto::g_recv_m_equip_fb_quit_toc);
    table.on(proto::g_recv_m_jin_zhen_fb_quit_toc);
    table.on(proto::g_recv_m_nan_gua_fb_quit_toc);
    table.on(proto::g_recv_m_xin_fa_fb_quit_toc);
    table.on(proto::g_recv_m_jin_zhen_fb_panel_toc);
    table.on(proto::g_recv_m_xin_fa_fb_panel_toc);
    table.on(proto::g_recv_m_world_boss_fb_panel_toc);
    table.on(proto::g_recv_m_world_boss_fb_fight_stop_toc);
    table.on(proto::g_recv_m_world_boss_fb_quit_toc);
    table.on(proto::g_recv_m_jingji_info_toc);
    table.on(proto::g_recv_m_jingji_fight_toc);
    table.on(proto::g_recv_m_jingji_result_toc);
    table.on(proto::g_recv_m_jingji_quit_toc);
    table.on(proto::g_recv_m_biaoche_panel_toc);
    table.on(proto::g_recv_m_biaoche_accept_toc);
    table.on(proto::g_recv_m_biaoche_get_reward_toc);
    table.on(proto::g_recv_m_biaoche_give_up_toc);
}

}  // namespace game
