// The welfare screens filled with a sample role of level 32 on a fixed clock (a Saturday at 12:30): the hub on its
// sign-in page (a month with signed and unsigned days) and each of its pages, the sign-in reward popup, the daily
// activity screen and its detail, the next-day, sharing and rating panels, and the ranking screen with a list of
// twelve players, the arena list, the weapon list and the secret manuals.

#include <ctime>

#include "data/daily_activity_table.h"
#include "data/equip_tables.h"
#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "data/title_cheats_tables.h"
#include "features/activities/daily/daily_rows.h"
#include "features/activities/daily/daily_screen.h"
#include "features/activities/rankings/rank_layer.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/activities/welfare/rate_prompt.h"
#include "features/activities/welfare/shared_reward.h"
#include "features/activities/welfare/signed_page.h"
#include "features/activities/welfare/tomorrow_reward.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/activities/welfare_sample.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "gallery/screens/sample_clock.h"
#include "game/navigation.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/shared_records/p_type_info.h"
#include "protocol/messages/shop/m_weapon_bags_info_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "ui/layer_manager.h"

namespace {

// Answers for the game while a screen of this file is up: fill() installs the one instance as the
// welfare host and closeAll() takes it out again. Both answers are constant, so a page that asks
// the host gets the same reply on each run.
class SampleWelfare : public activities::WelfareHost {
public:
    bool keyReward() const override { return true; }
    activities::ShareContent shareContent() const override {
        return {.description = "Mirewood", .rewards = {{91000002, 2, 0, 50}, {40010002, 3, 0, 2}}};
    }
};

// fill() hands out this object's address as the table context, and the next-day screen reads its
// server time, so it has to live as long as the screens do. A file-level object does.
mirewood_test::SampleClock g_clock(12, 30, 32);
SampleWelfare g_welfare;

// Sends a sample message through the dispatcher under its own type's kName, so whatever listens
// for that name gets it. The messages are local variables of the build functions and end with
// them. Each build function opens its screen first and dispatches afterwards.
template <class M>
void dispatch(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Sets up the shared state before a screen is built. The HUD sample goes first, so that what is
// written below stands over its values and is not overwritten by them.
void fill(engine::Scene& scene) {
    hud_sample::fill(scene);
    data::setTableContext(&g_clock);
    activities::setWelfareHost(&g_welfare);
    data::XDailyActivityXml::Instance()->loadXml();
    data::XTomorrowXml::Instance()->loadXml();
    data::XCheatsXml::Instance()->loadXml();
    data::XEquipsRankDataXml::Instance()->loadXml();
    data::XEquipBoostQualityupXml::Instance()->loadXml();
    auto* role = XRoleCache::Instance();
    // rankRows() gives this same id to its second row, which makes that row the own role's. Change
    // both together.
    role->_role.m_attr.m_role_id = 10021;
    role->_tipSignIn = role->_tipLevelGift = role->_tipOnlineReward = true;
    auto* panel = new proto::m_system_reward_online_reward_panel_toc();
    panel->m_taken = {1, 2};
    // The online reward page starts from this value; welfare_online_reward_ready raises it to 1800
    // after fill() has run. As fill() makes a new panel for each screen, the raised value does not
    // carry over to the next one.
    panel->m_next_time = 1300;
    role->_onlineRewardPanel = panel;
    // A main mission past the stamina page's gate.
    boost::intrusive_ptr<proto::m_mission_list_toc> missions(new proto::m_mission_list_toc());
    missions->m_missions = {hud_sample::missionRecord(1006, 2, 0)};
    XMissionCache::Instance()->setMissionList(missions);
}

// Takes back what fill() installed. The panels close first, while the clock and the host are still
// in place, so that no open panel is left to ask for them once they are null. What fill() wrote
// into the role cache stays there until the next fill() writes it again.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
    XMissionCache::Instance()->setMissionList({});
    activities::setWelfareHost(nullptr);
    data::setTableContext(nullptr);
}

// Shared by the hub and the reward popup, so that both show the same month. The day list leaves
// out 4, 7, 11 and 13, which puts gaps between the signed days.
proto::m_qian_dao_info_toc signInInfo() {
    return welfare_sample::signInInfo({1, 2, 3, 5, 6, 8, 9, 10, 12, 14}, {1}, true);
}

// Opens the hub on the given page and then looks it up by its tag. The result is null when the
// dialog under that tag is not an XActivity; callers that just want the page up ignore it.
activities::XActivity* hubOn(activities::XActivityItemType type) {
    nav::openActivity(type);
    return dynamic_cast<activities::XActivity*>(LayerManager::Instance()->getDialogByTag(activities::XActivity::kTag));
}

// Registers a screen whose build step runs fill() before the screen's own function. That function
// is captured by value, because it is called long after this call has returned.
void screen(const char* name, std::function<void()> build) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           build();
                                       },
                                   .close = closeAll,
                                   .settleFrames = 3});
}

// Makes rows whose figures fall from place to place, as a ranking's do. In the heroes' list the
// twelfth row has 98000 - 11 * 4170 = 52130. The arena's rows carry a fourth column.
std::vector<proto::p_rank_row> rankRows(int count, bool arena) {
    const char* names[] = {"Su Wan",   "Lin Feng", "Zhao Tian",  "Wang Qing", "Chen Xue",  "Li Mu",
                           "Zhou Lan", "Wu Yue",   "Zheng Yuan", "Sun Yao",   "Qian Ning", "Feng Ling"};
    std::vector<proto::p_rank_row> rows;
    for (int i = 0; i < count; ++i) {
        // The arena row at i = 4 reads "Chen Xue", 4 % 3 + 1 = 2, 5 - 4 / 3 = 4 and, from the line
        // below, 3200 - 4 * 140 = 2640. The names start over after twelve rows.
        std::vector<std::string> columns{names[i % 12], std::to_string(i % 3 + 1),
                                         arena ? std::to_string(5 - i / 3) : std::to_string(98000 - i * 4170)};
        if (arena) columns.push_back(std::to_string(3200 - i * 140));
        // Places count from 1 while i counts from 0, so the row at i = 1 stands second and is the
        // own role's.
        rows.push_back(welfare_sample::rankRow(i + 1, i == 1 ? 10021 : 20000 + i, columns));
    }
    return rows;
}

// Setting up this constant is what registers the screens, before main() runs; its value is not
// read. The names are keys: the layout tests ask for "rank_arena" by name.
[[maybe_unused]] const bool registered = [] {
    screen("welfare_hub_signed", [] {
        hubOn(activities::kActivitySignIn);
        auto info = signInInfo();
        dispatch(info);
    });
    screen("welfare_signed_reward", [] {
        auto* hub = hubOn(activities::kActivitySignIn);
        auto info = signInInfo();
        dispatch(info);
        // The popup is opened as a player would, by a click on a reward group. When the hub shows
        // another kind of page the cast gives null and no popup opens.
        if (auto* page = dynamic_cast<activities::XSigned*>(hub->page())) page->OnButtonClickSelectRewardGroup(1);
    });
    screen("welfare_level_gifts", [] {
        hubOn(activities::kActivityLevelGift);
        proto::m_level_gift_info_toc gifts;
        gifts.m_gift_list = {welfare_sample::gift(10, 20, 1), welfare_sample::gift(20, 50, 0),
                             welfare_sample::gift(30, 80, 0), welfare_sample::gift(40, 120, 0)};
        dispatch(gifts);
    });
    screen("welfare_stamina", [] {
        hubOn(activities::kActivityStamina);
        proto::m_system_reward_tili_panel_toc panel;
        dispatch(panel);
    });
    screen("welfare_silver", [] { hubOn(activities::kActivityBank); });
    screen("welfare_gift_code", [] { hubOn(activities::kActivityGiftCode); });
    screen("welfare_online_reward", [] { hubOn(activities::kActivityOnlineReward); });
    // The third reward's time is reached: it shows as ready.
    screen("welfare_online_reward_ready", [] {
        // This has to stand between fill(), which makes the panel, and the opening of the hub, so
        // that the page is built from the raised value.
        XRoleCache::Instance()->_onlineRewardPanel->m_next_time = 1800;
        hubOn(activities::kActivityOnlineReward);
    });
    screen("welfare_daily", [] {
        nav::openDaily();
        proto::m_huo_yue_task_panel_toc panel;
        panel.m_reward_list = {1, 2, 101};
        // A full bar, and a hunt counted on past its total.
        panel.m_task_list = {welfare_sample::task(100, 102), welfare_sample::task(101, 10),
                             welfare_sample::task(102, 41), welfare_sample::task(103, 2), welfare_sample::task(106, 1)};
        dispatch(panel);
    });
    screen("welfare_daily_info", [] {
        auto* info = engine::make<activities::XDailyInfo>();
        info->init();
        info->setData(104);
        info->show();
    });
    screen("welfare_tomorrow", [] {
        // One hour before the fixed clock, that is 11:30, so the role counts as created on the
        // same day.
        XRoleCache::Instance()->_role.m_base.m_create_time = static_cast<int>(g_clock.serverTime() - 3600);
        nav::openTomorrowReward();
    });
    screen("welfare_shared", [] { nav::openSharedReward(); });
    screen("welfare_rate", [] { nav::openRate(); });
    screen("rank_heroes", [] {
        nav::openRank();
        proto::m_ranking_get_rank_toc reply;
        reply.m_rank_id = 1000;
        reply.m_rows = rankRows(12, false);
        dispatch(reply);
    });
    screen("rank_arena", [] {
        nav::openRank();
        auto* rank = dynamic_cast<activities::XRankLayer*>(
            LayerManager::Instance()->getDialogByTag(activities::XRankLayer::kTag));
        // The list is switched before the reply is dispatched, so that the reply, which carries
        // the arena's id 1002, finds the arena page in front and not the one the screen opens on.
        rank->onListItemSelectedPage(activities::kRankArena);
        proto::m_ranking_get_rank_toc reply;
        reply.m_rank_id = 1002;
        reply.m_rows = rankRows(11, true);
        dispatch(reply);
    });
    screen("rank_weapons", [] {
        nav::openRank();
        auto* rank = dynamic_cast<activities::XRankLayer*>(
            LayerManager::Instance()->getDialogByTag(activities::XRankLayer::kTag));
        rank->tabs()->select(1);
        // The weapon list takes its goods from this message, not from a ranking reply with rows.
        proto::m_weapon_bags_info_toc reply;
        proto::p_type_info piece;
        piece.m_field1 = 10011301;
        piece.m_field2 = 3;
        piece.m_field3 = 0;
        reply.m_weapons = {piece};
        dispatch(reply);
    });
    screen("rank_manuals", [] {
        nav::openRank();
        auto* rank = dynamic_cast<activities::XRankLayer*>(
            LayerManager::Instance()->getDialogByTag(activities::XRankLayer::kTag));
        rank->tabs()->select(3);
    });
    return true;
}();

}  // namespace
