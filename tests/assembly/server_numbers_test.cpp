// The server's numbers at the int limits on the screens that add to them or walk a loop by them, through the real
// receive handlers of the assembled game: a needle and a sword levelled to the limit, a sword whose highest quality
// or whose stars lie at it, a maid's interactions, the meditation counters, a mall row's stock and a bought amount,
// and a family's level. Each attack ends within seconds with its numbers held at the limit; the sanitizers end the
// test at an overflow, and a loop that a number bounds ends it by its deadline.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "features/character/growth/growth_panel.h"
#include "features/character/growth/level_up_panel.h"
#include "features/character/growth/meditation_page.h"
#include "features/commerce/sample_shop.h"
#include "features/commerce/shop/mall.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/commerce/shop/shop_rules.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_other.h"
#include "features/family/family/family_build.h"
#include "features/family/family/family_cache.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/level_up_page.h"
#include "fuzz/game_scene.h"
#include "game/navigation.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_update_toc.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_akey_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "ui/layer_manager.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kNeedleType = 60090001;  // ten levels to the cap of its first quality stage
constexpr int kSwordType = 10010001;   // quality 1 of 6, ten levels to its first step's cap
constexpr int kFrames = 24;            // a second of play

/// Ends the program with a failure when an attack takes more processor time than its limit: a loop that a number
/// bounds would otherwise hold the test for minutes and take gigabytes. Processor time, so that a loaded machine
/// does not count.
class Deadline {
public:
    // The clock is read before the watcher starts, so its start-up counts towards the limit. The
    // thread captures this, so the object has to stay in place until the destructor has joined it.
    Deadline(std::string what, double seconds) : _what(std::move(what)) {
        const std::clock_t began = std::clock();
        _thread = std::thread([this, began, seconds] {
            std::unique_lock lock(_mutex);
            // The wait gives false after each 200 ms without an end, and the body then checks the
            // time. It gives true as soon as _done is set, even if the notification came before
            // the wait began.
            while (!_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return _done; })) {
                // std::clock counts the processor time of the whole process, so the loop on the
                // test's own thread is measured from here. With a check every 200 ms the end can
                // come a little after the limit.
                if (static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC < seconds) continue;
                std::fprintf(stderr, "%s did not end within %.0f s of processor time\n", _what.c_str(), seconds);
                // The test's thread is still inside its loop and cannot be unwound from here, so
                // the process ends at once, with no destructors and no exit handlers run.
                std::_Exit(1);
            }
        });
    }
    ~Deadline() {
        {
            // The flag is set under the mutex, so the watcher cannot test it, miss the
            // notification and then go to sleep. The inner scope frees the mutex before the
            // watcher is woken.
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _wake.notify_one();
        // The watcher uses the members, so it has to be finished before they go. Destroying a
        // thread that is still joinable would also end the program.
        _thread.join();
    }

private:
    std::string _what;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _done = false;
    std::thread _thread;
};

// Sends a message down the path of a received one. The copy lives on the heap because the
// intrusive pointer deletes it at the last release. Callers can therefore pass temporaries, or
// change one message and deliver it again.
template <class M>
void deliver(const M& message) {
    const boost::intrusive_ptr<M> held(new M(message));
    proto::g_dispatch_msg(held.get());
}

void step(int frames = 1) {
    game_scene::Game::step(frames);
}

/// Steps frames until the condition holds, at most `frames` of them.
bool stepUntil(const std::function<bool()>& done, int frames) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // test after the loop also counts a condition that the last frame fulfilled.
    for (int i = 0; i < frames && !done(); ++i) step();
    return done();
}

// Gives null when the dialog under the tag is of another type, so each attack asserts on the
// result before using it.
template <class T>
T* dialog(PanelTag tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

// Puts a needle into the cache through the server's update. A second call with the same id changes
// that needle, which is how the attacks move it from level 1 to a limit.
void holdNeedle(int id, int level, int stars = 0) {
    proto::p_jinzhen_info needle;
    needle.m_jinzhen_id = id;
    needle.m_type_id = kNeedleType;
    needle.m_name = "Jade Needle";
    needle.m_quality = 1;
    needle.m_quality_stage = 1;
    needle.m_level = level;
    needle.m_star = stars;
    proto::m_jingmai_jinzhen_update_toc update;
    update.m_jinzhens = {needle};
    deliver(update);
}

// The change is applied after the defaults, so an attack names only the fields it needs. It is a
// plain function pointer: a lambda passed here cannot capture anything.
void holdSword(int id, void (*change)(proto::p_goods&)) {
    proto::p_goods sword;
    sword.m_id = id;
    sword.m_type = 1;
    sword.m_type_id = kSwordType;
    sword.m_amount = 1;
    sword.m_quality = 1;
    sword.m_max_quality = 6;
    sword.m_level = 1;
    sword.m_next_exp = 100;
    sword.m_display_name = "Iron Sword";
    change(sword);
    proto::m_goods_update_toc update;
    update.m_goods = {sword};
    deliver(update);
}

// The needle has to be held before this call, as the panel is opened by its id. One frame runs
// before the panel is looked up.
growth::XJingMaiLevelup* needleLevelUp(int id) {
    game_scene::openNeedleLevelUp(id);
    step();
    return dialog<growth::XJingMaiLevelup>(growth::XJingMaiLevelup::kTag);
}

// The page is reached through its dialog, so null means either that the dialog is not open or that
// it shows another page.
items::XEquipBoostLevelUpPage* boostLevelUp(int id) {
    game_scene::openBoostLevelUp(id);
    step();
    auto* boost = dialog<items::XEquipBoost>(items::XEquipBoost::kTag);
    return boost ? dynamic_cast<items::XEquipBoostLevelUpPage*>(boost->currentPage()) : nullptr;
}

commerce::XMall* mall() {
    nav::openShop(commerce::kPageMall);
    step();
    auto* shop = dialog<commerce::XShop>(commerce::XShop::kTag);
    return shop ? dynamic_cast<commerce::XMall*>(shop->currentPage()) : nullptr;
}

// Lists a single mall row, which the attacks then read as row(0). The stock and the bought amount
// are set on the finished sample row, so they override what the sample gave it.
void deliverMall(int stock, int bought) {
    proto::m_shop_all_goods_toc list;
    list.m_shop_id = commerce::kShopMall;
    list.m_goods = {commerce_sample::goods(commerce::kShopMall, 2, 40010002, {commerce_sample::price(2, 100)}, {}, 5)};
    list.m_goods[0].m_stock = stock;
    list.m_goods[0].m_bought = bought;
    deliver(list);
}

void deliverPurchase(int amount) {
    proto::m_shop_buy_toc bought;
    bought.m_succ = true;
    bought.m_shop_id = commerce::kShopMall;
    // Entry 2 is the row that deliverMall lists; the purchase has to name it for its numbers to
    // change.
    bought.m_entry_id = 2;
    bought.m_amount = amount;
    deliver(bought);
}

// The record's id differs from its kind: maid(2, 0) has the id 200 and the kind 2. The cache is
// asked by kind below, so the two must not be mixed up.
proto::p_nvpu_info maid(int kind, int times) {
    proto::p_nvpu_info m;
    m.m_id = kind * 100;
    m.m_nvpu_id = kind;
    m.m_level = 1;
    m.m_shenjiao_times = times;
    return m;
}

struct Attack {
    // Becomes the end of the test's name, so it has to be unique and made of letters, digits or
    // underscores only.
    const char* id;
    const char* name;
    // A failed ASSERT returns from this function alone. The test body still goes on to close the
    // panels and step the game.
    std::function<void()> run;
};

// GoogleTest finds this overload by its name and namespace and prints the attack's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const Attack& attack, std::ostream* out) {
    *out << attack.name;
}

// The needles, swords and stones of one attack have ids that no other attack uses, so an item left
// in the cache does not change a later attack.
const Attack kAttacks[] = {
    {"NeedlesLevelled", "every needle at the int limit's level after a level-up and after a quality-up",
     [] {
         holdNeedle(71, 1);
         auto* panel = needleLevelUp(71);
         ASSERT_NE(panel, nullptr);
         // The new level arrives first and the level-up after it, so the bar starts towards a
         // needle that is already at the limit.
         holdNeedle(71, kMax);
         // Ten levels at a second each take about 240 frames. The wait below allows 12 * 24 = 288,
         // which leaves two seconds over.
         deliver(proto::m_jingmai_jinzhen_level_up_toc{});
         // The bar fills the levels of the table up to the cap, a second each, and then stands still.
         EXPECT_TRUE(stepUntil([&] { return !panel->animating(); }, 12 * kFrames));
         // Only the bar stops at the cap; the needle keeps the level that the server sent.
         EXPECT_EQ(panel->needle().m_level, kMax);
         // No frame runs between these four deliveries, so the quality-up arrives while the
         // level-up before it has had no time to play.
         holdNeedle(71, 1);
         deliver(proto::m_jingmai_jinzhen_level_up_toc{});
         holdNeedle(71, kMax);
         deliver(proto::m_jingmai_jinzhen_quality_toc{});
         EXPECT_TRUE(stepUntil([&] { return !panel->animating(); }, 12 * kFrames));
     }},
    {"NeedleExpBeyondSpan", "a needle whose experience lies far beyond its level's span",
     [] {
         holdNeedle(72, 1);
         auto* panel = needleLevelUp(72);
         ASSERT_NE(panel, nullptr);
         // A copy of the shown needle keeps its level at 1, so the bar has no levels to climb.
         // Only the share is extreme: 2147483647 points against a span of 1, to be settled within
         // 48 frames.
         proto::p_jinzhen_info far = panel->needle();
         far.m_exp = kMax;
         far.m_next_exp = 1;
         proto::m_jingmai_jinzhen_update_toc update;
         update.m_jinzhens = {far};
         deliver(update);
         deliver(proto::m_jingmai_jinzhen_level_up_toc{});
         EXPECT_TRUE(stepUntil([&] { return !panel->animating(); }, 2 * kFrames));
     }},
    {"NeedleLeastLevelFed", "a needle of the least int's level previewed with a feed",
     [] {
         holdNeedle(74, kMin);
         // The feed has to be in the cache before the preview, which is given the cached needle
         // 75.
         holdNeedle(75, 1);
         auto* panel = needleLevelUp(74);
         ASSERT_NE(panel, nullptr);
         // Counting up from the least int would take more than two billion steps before the
         // table's first level is reached.
         panel->UpdataCarials({XRoleBoostData::Instance()->GetInfoData(75)});
         // The levels below the table's first need nothing: the preview starts at the first.
         EXPECT_EQ(panel->predictedLevel(), 1);
     }},
    {"NeedleStars", "a needle of the int limit's stars",
     [] {
         // It is enough that the panel opens. Laying out a picture for each of 2147483647 stars
         // would run into the deadline first.
         holdNeedle(73, 1, kMax);
         EXPECT_NE(needleLevelUp(73), nullptr);
     }},
    {"RouteHighestQuality", "a sword whose highest quality is the int limit, on its quality route",
     [] {
         holdSword(81, [](proto::p_goods& g) { g.m_max_quality = kMax; });
         game_scene::openQualityRoute(81);
         step();
         auto* route = dialog<items::XBoostQualityUpLineLayer>(items::XBoostQualityUpLineLayer::kTag);
         ASSERT_NE(route, nullptr);
         // One cell a step of the table at the most.
         EXPECT_LE(static_cast<std::size_t>(route->route()->size()),
                   data::XEquipBoostQualityupXml::Instance()->all().size());
         // The upper bound alone would also pass with an empty route, so the route must have more
         // than one cell.
         EXPECT_GT(route->route()->size(), 1);
     }},
    {"RouteLowestQuality", "a sword whose lowest quality is the least int, on its quality route",
     [] {
         holdSword(82, [](proto::p_goods& g) { g.m_type_id = 0, g.m_quality = kMin; });
         game_scene::openQualityRoute(82);
         step();
         auto* route = dialog<items::XBoostQualityUpLineLayer>(items::XBoostQualityUpLineLayer::kTag);
         ASSERT_NE(route, nullptr);
         // Only the upper bound is checked here: an empty route passes too.
         EXPECT_LE(static_cast<std::size_t>(route->route()->size()),
                   data::XEquipBoostQualityupXml::Instance()->all().size());
     }},
    {"SwordBoosted", "a sword at the int limit's level after a boost",
     [] {
         holdSword(83, [](proto::p_goods&) {});
         auto* page = boostLevelUp(83);
         ASSERT_NE(page, nullptr);
         // 1e300 is beyond the range of every integer type, so turning it into one without a clamp
         // would be undefined behaviour.
         holdSword(83, [](proto::p_goods& g) { g.m_level = kMax, g.m_exp = 1e300; });
         // Ten levels at half a second each take about 120 frames; 8 * 24 = 192 are allowed.
         deliver(proto::m_equip_level_up_toc{});
         // Half a second a level up to the cap of the sword's step.
         EXPECT_TRUE(stepUntil([&] { return !page->animating(); }, 8 * kFrames));
     }},
    {"SwordExpBeyondNeed", "a sword whose experience lies far beyond its level's need after a boost",
     [] {
         holdSword(85, [](proto::p_goods&) {});
         auto* page = boostLevelUp(85);
         ASSERT_NE(page, nullptr);
         // 2e9 still fits an int, but it is 20 million times the need of 100. The level stays at
         // 1, so the bar has to stop within a second instead of running through the surplus.
         holdSword(85, [](proto::p_goods& g) { g.m_exp = 2e9; });
         deliver(proto::m_equip_level_up_toc{});
         EXPECT_TRUE(stepUntil([&] { return !page->animating(); }, kFrames));
     }},
    {"SwordLeastLevelAutoSelect", "a sword of the least int's level whose feed is chosen for it",
     [] {
         // The page opens on this level at once, unlike in the boosts above, where the sword
         // starts at level 1.
         holdSword(86, [](proto::p_goods& g) { g.m_level = kMin; });
         auto* page = boostLevelUp(86);
         ASSERT_NE(page, nullptr);
         // The experience to the cap counts the levels of the table only.
         page->OnButtonClickAutoSelect();
     }},
    {"QualityStepMaterials", "two stacks of a quality step's material, each of the int limit's amount",
     [] {
         proto::p_goods stone;
         stone.m_type = 105;
         stone.m_type_id = 40010001;
         stone.m_quality = 1;
         stone.m_amount = kMax;
         proto::m_goods_update_toc stones;
         // Both stacks are copies of one record and get their own ids afterwards, so that they
         // count as two. Together they hold 4294967294, twice what an int can.
         stones.m_goods = {stone, stone};
         stones.m_goods[0].m_id = 91;
         stones.m_goods[1].m_id = 92;
         deliver(stones);
         holdSword(88, [](proto::p_goods& g) { g.m_level = 10; });
         nav::openEquipBoost(2);
         step();
         auto* boost = dialog<items::XEquipBoost>(items::XEquipBoost::kTag);
         ASSERT_NE(boost, nullptr);
         // The sword has to be delivered before it can be looked up here. Nothing is expected of
         // the page's numbers: the sanitizers and the deadline judge the frame that follows.
         boost->SetBagItem(items::XBagCache::Instance()->GetBagGoodInfo(88));
         step();
     }},
    {"SwordStars", "a sword of the int limit's quality on its boost page",
     [] {
         holdSword(84, [](proto::p_goods& g) { g.m_quality = kMax; });
         EXPECT_NE(boostLevelUp(84), nullptr);
     }},
    {"MaidInteractions", "an own maid's interactions at the int limit, then the one-key interaction naming it",
     [] {
         proto::m_nvpu_info_toc info;
         info.m_nvpu_list = {maid(1, kMax), maid(2, 0)};
         deliver(info);
         // The answer names the touched maids with a count of 0. That count is not taken over: the
         // cache adds one to its own, so maid 2 goes from 0 to 1 and maid 1 stays at the limit.
         proto::m_nvpu_akey_shenjiao_toc touched;
         touched.m_nvpu_list = {maid(1, 0), maid(2, 0)};
         deliver(touched);
         auto* maids = XMaidCache::Instance();
         ASSERT_NE(maids->getMaidInfo(1), nullptr);
         EXPECT_EQ(maids->getMaidInfo(1)->m_shenjiao_times, kMax);
         EXPECT_EQ(maids->getMaidInfo(2)->m_shenjiao_times, 1);
     }},
    {"FriendMaidInteractions", "a friend's maid and the own count of visits at the int limit, then a visit",
     [] {
         proto::m_nvpu_info_toc info;
         // Sets the own count of visits; the friend's maid brings her own count with the query
         // below. One visit touches both, so both start at the limit.
         info.m_friend_shenjiao_times = kMax;
         deliver(info);
         proto::p_friend_nvpu_info other;
         other.m_nvpu_id = 3;
         other.m_level = 1;
         other.m_shenjiao_times = kMax;
         proto::m_nvpu_query_toc query;
         query.m_role_id = 9;
         query.m_nvpu_list = {other};
         deliver(query);
         // The layer is opened after the query, when the cache already has the friend's maid to
         // show.
         auto* detail = companions::XMaidOtherAttrLayer::create();
         ASSERT_NE(detail, nullptr);
         detail->push();
         step();
         proto::m_nvpu_friend_shenjiao_toc visit;
         visit.m_nvpu_id = 3;
         deliver(visit);
         auto* maids = XMaidCache::Instance();
         EXPECT_EQ(maids->_own.m_friend_shenjiao_times, kMax);
         ASSERT_NE(maids->getOtherMaidInfo(3), nullptr);
         EXPECT_EQ(maids->getOtherMaidInfo(3)->m_shenjiao_times, kMax);
     }},
    {"MeditationCounters", "the meditation counters at opposite limits",
     [] {
         nav::openRoleBoost(growth::kPageXiuLian);
         step();
         proto::m_zazen_info_toc counters;
         // The difference between the two counters overflows an int in either order, so they are
         // delivered once each way round. The second then runs for a second of play on the open
         // page.
         counters.m_award_count = kMin;
         counters.m_low_count = kMax;
         deliver(counters);
         counters.m_award_count = kMax;
         counters.m_low_count = kMin;
         deliver(counters);
         step(kFrames);
     }},
    {"MallStock", "a confirmed purchase of a mall row whose stock is the least int",
     [] {
         auto* page = mall();
         ASSERT_NE(page, nullptr);
         deliverMall(kMin, 0);
         // One less than the least int does not exist, so the stock stays where it is, while the
         // bought amount still goes from 0 to 1.
         deliverPurchase(1);
         ASSERT_NE(page->row(0), nullptr);
         EXPECT_EQ(page->row(0)->goods().m_stock, kMin);
         EXPECT_EQ(page->row(0)->goods().m_bought, 1);
     }},
    {"MallAmount", "a confirmed purchase of the least int after an honest list",
     [] {
         auto* page = mall();
         ASSERT_NE(page, nullptr);
         deliverMall(5, -1);
         // Taking the least int from a stock of 5 gives 2147483653, just over the upper limit.
         // Adding it to -1 gives -2147483649, just under the lower one. Each is held at the limit
         // it passes.
         deliverPurchase(kMin);
         ASSERT_NE(page->row(0), nullptr);
         EXPECT_EQ(page->row(0)->goods().m_stock, kMax);
         EXPECT_EQ(page->row(0)->goods().m_bought, kMin);
     }},
    {"FamilyLevel", "a family at the int limit's level whose hall is raised",
     [] {
         // The role has to belong to family 5 before the record arrives, so that the record is
         // that of its own family.
         XRoleCache::Instance()->_role.m_base.m_family_id = 5;
         proto::m_family_info_toc record;
         record.m_summary.m_family_id = 5;
         record.m_summary.m_level = kMax;
         deliver(record);
         auto* build = family::XFamilyBuildLayer::create();
         ASSERT_NE(build, nullptr);
         build->push();
         step();
         // One level more than the limit would wrap to the least int; the record has to keep its
         // level. The open layer receives the same message.
         deliver(proto::m_family_build_level_up_toc{});
         ASSERT_NE(XFamilyCache::Instance()->record(), nullptr);
         EXPECT_EQ(XFamilyCache::Instance()->record()->m_summary.m_level, kMax);
     }},
};

class ServerNumbers : public ::testing::TestWithParam<Attack> {};

TEST_P(ServerNumbers, EndsInTimeWithItsNumbersHeldAtTheLimits) {
    const Attack& attack = GetParam();
    auto& game = game_scene::game();
    // A frame of logic each step; every eighth is drawn, as in the sweep: the attacks need no pictures.
    engine::Director::getInstance()->setDrawInterval(8);
    // The map is entered before the deadline starts, so loading it is not charged to the attack.
    game.enterMapIfGone();
    SCOPED_TRACE(attack.name);
    // Declared before the attack runs and destroyed at the end of the body, so the limit also
    // covers the closing of the panels and the last frame.
    const Deadline deadline(attack.name, 20.0);
    attack.run();
    // Panels are looked up by tag, so one left open could be taken for the next attack's. The
    // frame after the call lets the closing finish.
    LayerManager::Instance()->closeAllPanel();
    step();
}

// The lambda replaces the running index in the test names with the attack's id, so a single attack
// can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Attacks, ServerNumbers, ::testing::ValuesIn(kAttacks),
                         [](const ::testing::TestParamInfo<Attack>& info) { return std::string(info.param.id); });

}  // namespace
