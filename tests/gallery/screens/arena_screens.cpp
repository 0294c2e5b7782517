// The escort, world boss and arena screens filled with a sample role of level 27 at noon, inside the double-pay
// window: the escort panel on a purple cart under way and a cart's detail; the world boss's page waiting for the
// serpent, its shop of five goods paid in dovrak, the ranking of eleven fighters with the own line, the countdown and
// buff HUD, and a victory; the arena page with four opponents, the challenge purchase, the titles and score rewards and
// a rank's reward.

#include <ctime>

#include "assembly/welfare_port.h"
#include "data/adventure_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/escort_vip_tables.h"
#include "data/npc_tables.h"
#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "features/activities/arena/arena_buy.h"
#include "features/activities/arena/arena_page.h"
#include "features/activities/arena/arena_rank_reward.h"
#include "features/activities/arena/arena_rewards.h"
#include "features/activities/boss/boss_hud.h"
#include "features/activities/boss/boss_page.h"
#include "features/activities/boss/boss_rank.h"
#include "features/activities/boss/boss_result.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/escort/escort_panel.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/commerce/sample_shop.h"
#include "features/items/sample_bag.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "gallery/screens/sample_clock.h"
#include "protocol/messages/dungeon_arena/m_biaoche_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_buff_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_query_fight_mark_toc.h"
#include "protocol/messages/dungeon_arena/p_fight_mark_info.h"
#include "protocol/messages/dungeon_arena/p_jingji_enemy.h"
#include "protocol/messages/dungeon_arena/p_jingji_self.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "ui/layer_manager.h"

namespace {

/// Noon, in the double-pay window of the escort.
mirewood_test::SampleClock g_clock(12, 20, 27);
// Shared by the builds in this group, which each pass it to fillSampleBag through fill; it has
// static storage, so it is still there when a screen's frames run after its build has returned.
items_sample::SampleHost g_items;
// Installed by address as the welfare host in fill and withdrawn in closeAll, so it has to outlive
// each screen that uses it.
assembly::WelfarePort g_figures;

// Takes the dispatch name from the message type itself, so name and payload cannot be mismatched
// by a caller. The address of the caller's local is passed on, so a handler must not keep that
// pointer after the build returns.
template <class M>
void dispatch(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Common first step of each build below. It has to run before a layer is created, since it
// supplies the bag, clock, host, tables and role, and before a build's own changes to the role,
// which would otherwise risk being overwritten.
void fill(engine::Scene& scene) {
    hud_sample::fill(scene);
    items_sample::fillSampleBag(g_items);
    // The tables get the same clock that the builds read through g_clock.serverTime(), so the end
    // times computed in the builds and the time seen through the table context agree.
    data::setTableContext(&g_clock);
    activities::setWelfareHost(&g_figures);
    // The five tables are loaded here rather than in the single builds, so a screen can be built
    // on its own, in whatever order the gallery picks.
    data::XYaBiaoXml::Instance()->loadXml();
    data::XFYZQXml::Instance()->loadXml();
    data::XDungeonTitleXml::Instance()->loadXml();
    data::XHSLJRewardXml::Instance()->loadXml();
    data::XVipXml::Instance()->loadXml();
    auto& role = XRoleCache::Instance()->_role;
    // Set after the sample fills, so these two values stand whatever the fills wrote into the same
    // role.
    role.m_attr.m_level = 27;
    // The ranking and the result screen use 10021 again for the role's own line. Changing it here
    // alone would leave those screens without an own entry.
    role.m_attr.m_role_id = 10021;
}

// Panels go first and the welfare host afterwards, so a panel that is being closed still finds the
// host installed. The Driver argument is unused and is there to fit the close callback.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
    activities::setWelfareHost(nullptr);
}

// Only the category varies between figures; cloth and weapon are the same for the own role and for
// the opponents.
proto::p_skin skin(int category) {
    proto::p_skin s;
    s.m_category = category;
    s.m_cloth = 10031101;
    s.m_weapon = 10011301;
    return s;
}

/// A full-screen panel that holds a page of the dungeon hub.
XPanel* hubFrame() {
    auto* frame = createScreen<XPanel>();
    frame->dressFullScreen("data/commonui/screenfull.png");
    frame->push();
    // The frame is pushed empty and returned, and the caller then attaches its page as a child.
    // Since the frame is the pushed panel, closing it takes the page with it.
    return frame;
}

// Fills one ranking line. The ranking, its kill and lucky lines and the result screen all go
// through here, so a further field needs to be set in one place only.
proto::p_fight_mark_info mark(int rank, int roleId, const char* name, int realm, int damage, int total, int reward) {
    proto::p_fight_mark_info m;
    m.m_rank = rank;
    m.m_role_id = roleId;
    m.m_role_name = name;
    m.m_faction_id = realm;
    m.m_mark_value = damage;
    m.m_mark_total = total;
    // The reward argument travels in m_field8, which is easy to miss when matching the parameters
    // to the message.
    m.m_field8 = reward;
    return m;
}

// Returned by value and used by both the arena page and the reward list. The page changes
// m_last_fight_time on its own copy, which leaves the reward list's data as it is here.
proto::p_jingji_self arenaSelf() {
    proto::p_jingji_self self;
    self.m_role_name = "Lin Feng";
    // Rank 12 is chosen against the opponents' ranks 2, 9, 14 and 30 on the arena page, so two
    // stand ahead of the own role and two behind.
    self.m_rank = 12;
    self.m_skin = skin(1);
    self.m_title_points = 140;
    self.m_reward_count = 320;
    self.m_win_num = 7;
    self.m_lose_num = 3;
    self.m_field10 = 2;
    self.m_left_times = 3;
    self.m_buy_times = 0;
    self.m_title_level = 1;
    self.m_is_get_title_reward = false;
    // Reward id 1 is the only one listed as already got.
    self.m_got_reward_ids = {1};
    return self;
}

// The build lambdas capture nothing and reach the clock, bag and host through the globals, so they
// can run long after this function has returned. Each calls fill first and then either sets its
// layer up directly or shows it and dispatches a server reply.
void registerScreens() {
    mirewood_test::registerScreen({.name = "arena_escort",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* escort = activities::XYaBiao::create();
                                           // The panel is pushed before the reply is dispatched,
                                           // so it is in place when the message arrives.
                                           escort->push();
                                           proto::m_biaoche_panel_toc panel;
                                           // Under way means started and not finished: m_is_yabiao
                                           // is true while m_is_finish stays false.
                                           panel.m_is_yabiao = true;
                                           panel.m_is_finish = false;
                                           panel.m_reduce_num = 2;
                                           panel.m_today_num = 1;
                                           panel.m_color = 4;
                                           dispatch(panel);
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_escort_info",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* info = createScreen<activities::XYaBiaoInfo>();
                                           // The detail gets its value before it is shown; no
                                           // reply is dispatched for this screen.
                                           info->setDate(5);
                                           info->show();
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_boss_page",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* frame = hubFrame();
                                           auto* page = activities::XFYZQPage::create();
                                           // The page is attached to the frame first, and the
                                           // reply is then handed straight to its handler instead
                                           // of going through the dispatcher.
                                           frame->addChild(page);
                                           proto::m_world_boss_fb_panel_toc panel;
                                           panel.m_state = 1;
                                           // 7 * 3600 + 40 * 60 + 5 is 27605 seconds, so counted
                                           // from noon the time falls at 19:40:05. Hours, minutes
                                           // and seconds are all non-zero, which exercises each
                                           // part of a countdown.
                                           panel.m_time = g_clock.serverTime() + 7 * 3600 + 40 * 60 + 5;
                                           panel.m_boss_id = 1;
                                           page->recv_world_boss_fb_panel(panel);
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_boss_shop",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           // Has to follow fill, which prepares the role. The
                                           // amount 260 is above the 30, 5, 60 and 8 asked first
                                           // in the prices below and under the 500 of the second
                                           // good.
                                           XRoleCache::Instance()->_role.m_attr.m_douqi = 260;
                                           // Pushed before the goods reply, which therefore
                                           // reaches a layer that is already open.
                                           activities::XFYZQShopLayer::create()->push();
                                           using commerce_sample::goods;
                                           using commerce_sample::price;
                                           proto::m_shop_all_goods_toc reply;
                                           // The same shop id is the first argument of each good
                                           // in the list, so a change has to be made in all of
                                           // them.
                                           reply.m_shop_id = 20001;
                                           // The rows differ on purpose in their trailing
                                           // arguments: 7 and 3, then 1, then 16 and 4, then 5,
                                           // and none for the last. The third also has a price
                                           // built from four arguments instead of two.
                                           reply.m_goods = {goods(20001, 1, 40010002, {price(5, 30)}, {}, 7, 3),
                                                            goods(20001, 2, 10021401, {price(5, 500)}, {}, 1),
                                                            goods(20001, 3, 20010002, {price(5, 5, 2, 1)}, {}, 16, 4),
                                                            goods(20001, 4, 30010001, {price(5, 60)}, {}, 5),
                                                            goods(20001, 5, 40010001, {price(5, 8)})};
                                           dispatch(reply);
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_boss_rank",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* rank = activities::XFYZQRankLayer::create();
                                           // The boss type is set before show, and the ranking
                                           // itself arrives only with the reply dispatched at the
                                           // end.
                                           rank->setWorldBosstype(1);
                                           rank->show();
                                           const char* names[] = {"Zhao Ren", "Mei Lin", "Sun Ce",  "Old Hu",
                                                                  "Zhou Yan", "Bai Xue", "Lu Qing", "Tang Yi",
                                                                  "Ma Tian",  "Ku Rong", "Lin Feng"};
                                           proto::m_world_boss_fb_query_fight_mark_toc reply;
                                           const int total = 500000;
                                           // The bound 11 must match the number of names, since
                                           // names[i] is read without a check.
                                           for (int i = 0; i < 11; ++i) {
                                               // Indexes 0 to 9 get the ids 20000 to 20009, and the
                                               // last one gets 10021, the id fill gave the own
                                               // role, which makes the eleventh line the own line.
                                               const int roleId = i == 10 ? 10021 : 20000 + i;
                                               // Damage and reward fall evenly with the rank: index
                                               // 0 has 90000 and 300, index 10 has 15000 and 100.
                                               // The realm cycles through 1, 2, 3, so index 10
                                               // lands in realm 2, as 10 % 3 + 1.
                                               reply.m_marks.push_back(mark(i + 1, roleId, names[i], i % 3 + 1,
                                                                            90000 - 7500 * i, total, 300 - 20 * i));
                                           }
                                           // Repeats the identity of index 0: rank 1, id 20000,
                                           // realm 1. Damage, total and reward are 0 because this
                                           // line only names a fighter.
                                           reply.m_kill_mark = mark(1, 20000, "Zhao Ren", 1, 0, 0, 0);
                                           // Repeats index 5 from the loop: rank 6, id 20005 and
                                           // realm 5 % 3 + 1 = 3. If the names or the id formula
                                           // change, this line has to follow.
                                           reply.m_lucky_mark = mark(6, 20005, "Bai Xue", 3, 0, 0, 0);
                                           dispatch(reply);
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_boss_hud",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           // Written before the layers are entered, so the end
                                           // time is in place when they start. 14 * 60 + 9 is 849
                                           // seconds, which leaves 14:09 on the countdown.
                                           XFBData::Instance()->_worldBossTime =
                                               static_cast<int>(g_clock.serverTime() + 14 * 60 + 9);
                                           // Both layers are entered on the scene itself instead
                                           // of being pushed as panels, and this is the one entry
                                           // here that does not use closeAll.
                                           activities::XFYZQTimeDownLayer::EnterFB(&scene);
                                           activities::XFYZQFightLayer::EnterFB(&scene);
                                           proto::m_world_boss_fb_panel_toc panel;
                                           // State 2 here against state 1 on the boss page. The
                                           // message goes through the dispatcher because EnterFB's
                                           // result is not kept, so the build has no layer to
                                           // call.
                                           panel.m_state = 2;
                                           dispatch(panel);
                                           proto::m_world_boss_fb_buff_toc buff;
                                           buff.m_tips = "undefined";
                                           buff.m_buff_percent = 20;
                                           buff.m_left_num = 3;
                                           // Sent after the panel reply, so the buff values reach
                                           // the layers once the state has been delivered.
                                           dispatch(buff);
                                       },
                                   .close = {}});
    mirewood_test::registerScreen({.name = "arena_boss_result",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* result = activities::XFYZQResultLayer::create();
                                           proto::m_world_boss_fb_fight_stop_toc stop;
                                           stop.m_succ = true;
                                           // Id 10021, the name and realm 2 match the own line of
                                           // the ranking, but rank, damage and total are
                                           // independent of it: 61234 out of 480000 at rank 4.
                                           stop.m_mark = mark(4, 10021, "Lin Feng", 2, 61234, 480000, 180);
                                           // The three numbered fields carry text: two fighters'
                                           // names that also occur in the ranking, and a time
                                           // already written out as a sentence.
                                           stop.m_field4 = "Zhao Ren";
                                           stop.m_field5 = "Bai Xue";
                                           stop.m_field6 = "Tomorrow at 20:00";
                                           stop.m_boss_id = 1;
                                           // The result is handed over before show, the reverse of
                                           // the ranking, so the layer is already filled when it
                                           // appears.
                                           result->recv_world_boss_fb_fight_stop(stop);
                                           result->show();
                                       },
                                   .close = closeAll,
                                   .settleFrames = 3});
    mirewood_test::registerScreen({.name = "arena_page",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* frame = hubFrame();
                                           // The page is attached first and filled afterwards by
                                           // the dispatched info message, which carries the own
                                           // role and the opponents together.
                                           frame->addChild(activities::XHSLJPage::create());
                                           proto::m_jingji_info_toc info;
                                           info.m_self = arenaSelf();
                                           // Taken relative to the sample clock, so the last fight
                                           // is 22 seconds ago at the moment of building, whatever
                                           // the real time is.
                                           info.m_self.m_last_fight_time = static_cast<int>(g_clock.serverTime() - 22);
                                           const char* names[] = {"Zhao Ren", "Mei Lin", "Sun Ce", "Old Hu"};
                                           const int ranks[] = {2, 9, 14, 30};
                                           const int power[] = {25000, 16800, 9000, 15820};
                                           // The loop reads names, ranks and power in parallel, so
                                           // another opponent needs an entry in all three arrays
                                           // as well as a higher bound.
                                           for (int i = 0; i < 4; ++i) {
                                               proto::p_jingji_enemy enemy;
                                               enemy.m_role_id = 30000 + i;
                                               enemy.m_role_name = names[i];
                                               enemy.m_rank = ranks[i];
                                               enemy.m_score = power[i];
                                               // Categories run 1, 2, 3 and then 1 again, so the
                                               // four opponents cover three categories.
                                               enemy.m_skin = skin(i % 3 + 1);
                                               // Gives the values 25 to 28, one for each opponent
                                               // in turn.
                                               enemy.m_field6 = 25 + i;
                                               info.m_enemies.push_back(enemy);
                                           }
                                           dispatch(info);
                                       },
                                   .close = closeAll,
                                   .settleFrames = 3});
    mirewood_test::registerScreen({.name = "arena_buy_times",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* buy = activities::XHSLJBuyTimesLayer::create();
                                           // The limit goes in before the add button's handler is
                                           // called directly, so the press acts on a dialog that
                                           // already knows its number; show comes last and
                                           // presents the state after that press.
                                           buy->SetBuyTimes(2);
                                           buy->onButtonAdd();
                                           buy->show();
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_rewards",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* rewards = activities::XHSLJRewardLayer::create();
                                           // The list takes the own role's data directly and
                                           // before push, so no server reply is needed.
                                           rewards->set(arenaSelf());
                                           rewards->push();
                                       },
                                   .close = closeAll});
    mirewood_test::registerScreen({.name = "arena_rank_reward",
                                   .build =
                                       [](mirewood_test::Driver&, engine::Scene& scene) {
                                           fill(scene);
                                           auto* preview = activities::XHSLJRankRewardLayer::create();
                                           // The rank is chosen before show; the table it belongs
                                           // to has been loaded by fill.
                                           preview->SetReward(1);
                                           preview->show();
                                       },
                                   .close = closeAll});
}

// Runs once during static initialization. It only registers the screens; no layer is created until
// the gallery calls a build.
[[maybe_unused]] const bool registered = [] {
    registerScreens();
    return true;
}();

}  // namespace
