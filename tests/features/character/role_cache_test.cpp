// The own-role cache fed through its receive paths.

#include <gtest/gtest.h>

#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/maid_tables.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/social/chat/chat_manager.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_role_attr.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"

namespace {

// Feeds server messages into the own-role cache and checks both the values it stores and the signs
// it gives: chat lines, toasts, requests, effects and the money event. The fixture resets the
// shared role to id 7 and plugs in an event recorder, and its change helper packs kind and value
// pairs into one attribute message. The cache works through the records of a message in order, so
// one test can follow a rise and a fall. Texts appear as a T, the text id and the arguments joined
// by bars, which lets the tests compare them exactly. The cache outlives each test, so the
// recorder and the money listener are taken out again at the end.
constexpr int kOwnId = 7;

// Writes down what the cache reports in place of a real scene. The lists keep the order and number
// of calls, so the tests can also prove that something was not reported.
class Events : public XRoleCacheEvents {
public:
    void showDamage(XDamageTarget target, int unitId, int amount) override {
        damages.push_back({static_cast<int>(target), unitId, amount});
    }
    bool hasOwnCharacter() const override { return ownCharacter; }
    void addExpEffect(int gain) override { expEffects.push_back(gain); }
    void addHpEffect(int delta) override { hpDeltas.push_back(delta); }
    void levelUpShown(int level) override { levelUps.push_back(level); }
    // Keeps the flag of each call, so the length of the list is also the number of refreshes.
    void refreshRoleHead(bool scoreChanged) override { headRefreshes.push_back(scoreChanged); }
    void moneyStored(XMoneyKind kind, int value) override { bag.push_back({static_cast<int>(kind), value}); }
    // Answers from the test's own goods list. The weight test depends on it, as equipment records
    // hold ids and no weights.
    std::optional<proto::p_goods> bagGoods(int goodsId) const override {
        for (const auto& goods : bagItems) {
            if (goods.m_id == goodsId) return goods;
        }
        return std::nullopt;
    }

    bool ownCharacter = true;
    std::vector<std::array<int, 3>> damages;
    std::vector<int> expEffects, hpDeltas, levelUps;
    std::vector<bool> headRefreshes;
    std::vector<std::pair<int, int>> bag;
    std::vector<proto::p_goods> bagItems;
};

class RoleCacheTest : public ModelTest {
protected:
    RoleCacheTest() {
        auto& role = cache()._role;
        // The role is a singleton's field, so it is emptied before the ids are set; otherwise
        // amounts from another test would change the gains computed here.
        role = {};
        role.m_base.m_role_id = kOwnId;
        role.m_attr.m_role_id = kOwnId;
        cache().setEvents(&events);
        XChatManager::Instance()->MessageClear(kChatAll);
        // Leaving the family drops the held record, the starting state that the contribution tests
        // need.
        XFamilyCache::Instance()->recv_family_quit();
        // The handler counts in this fixture and captures its address, so the destructor has to
        // unregister it before the fixture is gone.
        CMessageDispatcher::Instance()->registeMsg("event_money_change", this, [this](void*) { ++moneyEvents; });
    }
    ~RoleCacheTest() override {
        CMessageDispatcher::Instance()->unregisteMsg("event_money_change", this);
        cache().setEvents(nullptr);
    }

    static XRoleCache& cache() { return *XRoleCache::Instance(); }

    // All pairs go into one message, in the given order. Two calls are therefore not the same as
    // one call with two pairs: refreshes and money events are counted by message.
    void change(std::vector<std::pair<int, double>> changes, int roleId = kOwnId) {
        proto::m_role2_attr_change_toc message;
        message.m_role_id = roleId;
        for (const auto& [kind, value] : changes) {
            proto::p_role_attr_change record;
            record.m_type = kind;
            record.m_value = value;
            message.m_changes.push_back(record);
        }
        cache().recv_role2_attr_change(message);
    }

    /// The system chat lines, without their label and time stamp.
    static std::vector<std::string> chatLines() {
        // Each line is cut after its last space, which drops the label and the time stamp. That
        // works because the expected texts hold no spaces; a line without one is kept whole, since
        // npos + 1 wraps to 0.
        std::vector<std::string> lines;
        for (const auto& text : XChatManager::Instance()->systemMessages())
            lines.push_back(text.substr(text.rfind(' ') + 1));
        return lines;
    }

    Events events;
    int moneyEvents = 0;
};

TEST_F(RoleCacheTest, MoneyKindsWriteALineStoreTheValueAndRaiseTheMoneyEvent) {
    struct Case {
        int kind;
        int old;
        double value;
        std::vector<std::string> lines;
    };
    // A rise and a fall use different text ids, and the amount is always told without a sign: from
    // 100 to 40 reads as 60.
    const Case cases[] = {
        {35, 100, 150, {"T11000980|T11001011|50"}},
        {35, 100, 40, {"T11000981|T11001011|60"}},
        {35, 100, 100, {}},  // unchanged: no line, but the event still goes
        {36, 0, 5, {"T11000980|T11001010|5"}},
        {37, 10, 12, {"T11000984|T11000983|2"}},
        {38, 10, 7, {"T11000985|T11000982|3"}},
        // A change wider than an int still reads as its whole amount.
        {37, -2000000000, 2000000000, {"T11000984|T11000983|4000000000"}},
    };
    for (const auto& c : cases) {
        XChatManager::Instance()->MessageClear(kChatAll);
        events.bag.clear();
        moneyEvents = 0;
        auto& attr = cache()._role.m_attr;
        // The kinds 35 to 38 select these four fields in order, so kind minus 35 is the index. The
        // bag is told the same number as its money kind.
        int proto::p_role_attr::*fields[] = {&proto::p_role_attr::m_gold, &proto::p_role_attr::m_gold_bind,
                                             &proto::p_role_attr::m_silver, &proto::p_role_attr::m_silver_bind};
        attr.*fields[c.kind - 35] = c.old;
        change({{c.kind, c.value}});
        EXPECT_EQ(chatLines(), c.lines) << c.kind << " " << c.value;
        EXPECT_EQ(attr.*fields[c.kind - 35], static_cast<int>(c.value));
        EXPECT_EQ(events.bag, (std::vector<std::pair<int, int>>{{c.kind - 35, static_cast<int>(c.value)}}));
        // One event for each message, also for the case where the value stays at 100.
        EXPECT_EQ(moneyEvents, 1);
        // Money alone does not redraw the role's head.
        EXPECT_TRUE(events.headRefreshes.empty());
    }
}

TEST_F(RoleCacheTest, EnergyExperienceAndHpShowTheirGains) {
    auto& attr = cache()._role.m_attr;
    attr.m_cur_energy = 100;
    attr.m_max_energy = 200;
    // Reaching the maximum of 200 gives the toast for full energy and not the one that names the
    // gain.
    change({{39, 200}});
    // Both steps go down, from 200 to 150 to 120, and stay silent: the list still holds the single
    // toast.
    change({{39, 150}, {39, 120}});
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"T11000386"}));
    attr.m_cur_energy = 100;
    change({{39, 150}});
    EXPECT_EQ(services.toasts.back(), "T11000131|50");

    attr.m_exp = 1000;
    // From 1000 to 1500 is a gain of 500 with an effect and a chat line. The fall to 1200 is
    // stored but not shown.
    change({{30, 1500}, {30, 1200}});
    EXPECT_EQ(events.expEffects, std::vector<int>{500});
    EXPECT_EQ(chatLines(), std::vector<std::string>{"T11000980|T17000040|500"});
    EXPECT_DOUBLE_EQ(attr.m_exp, 1200);

    cache()._role.m_base.m_hp = 80;
    change({{33, 50}});
    // Unlike experience, a loss of hit points is shown as well, as a signed number: 50 - 80 = -30.
    EXPECT_EQ(events.hpDeltas, std::vector<int>{-30});
    EXPECT_EQ(cache()._role.m_base.m_hp, 50);
    // Five messages with seven records were sent, so the head is refreshed once for each message
    // and not for each record.
    EXPECT_EQ(events.headRefreshes.size(), 5u);
    EXPECT_EQ(moneyEvents, 0);
}

TEST_F(RoleCacheTest, DamageNumbersShowForAnyRoleButOnlyTheOwnRoleChanges) {
    // Builds a record of kind 49, whose parameters are the unit kind, the unit id and the amount.
    auto damage = [](int unit, int id, int amount) {
        proto::p_role_attr_change record;
        record.m_type = 49;
        record.m_params = {unit, id, amount};
        return record;
    };
    proto::m_role2_attr_change_toc message;
    message.m_role_id = 99;
    // Two damage records in one message give one number, that of the first. The second is of a
    // form that does show when it comes alone, as below.
    message.m_changes = {damage(1, 99, 30), damage(2, 5, 40)};
    proto::p_role_attr_change hp;
    hp.m_type = 33;
    // The message belongs to role 99, so its hit points must not reach the own role, which stays
    // at 0.
    hp.m_value = 1;
    message.m_changes.push_back(hp);
    cache().recv_role2_attr_change(message);
    EXPECT_EQ(events.damages, (std::vector<std::array<int, 3>>{{1, 99, 30}}));
    EXPECT_EQ(cache()._role.m_base.m_hp, 0);
    EXPECT_TRUE(events.headRefreshes.empty());

    events.damages.clear();
    // Each record goes in a message of its own, still from role 99. The own id 7 turns unit kind 1
    // into target 0, where id 99 gave target 1. An amount of 0 and unit kind 3 show nothing.
    for (const auto& record : {damage(1, kOwnId, 10), damage(2, 5, 20), damage(2, 5, 0), damage(3, 5, 10)}) {
        message.m_changes = {record};
        cache().recv_role2_attr_change(message);
    }
    message.m_changes[0].m_params = {2, 5};  // too short to name an amount
    cache().recv_role2_attr_change(message);
    EXPECT_EQ(events.damages, (std::vector<std::array<int, 3>>{{0, kOwnId, 10}, {2, 5, 20}}));
}

TEST_F(RoleCacheTest, UnknownAndEmptyChangesMarkNothing) {
    change({});
    // Kinds the cache does not handle, a negative one among them, are passed over without a
    // refresh or an event.
    change({{17, 1}, {29, 1}, {45, 1}, {46, 1}, {54, 1}, {60, 1}, {-3, 1}});
    change({{48, 500}});  // no family record held
    EXPECT_TRUE(events.headRefreshes.empty());
    EXPECT_EQ(moneyEvents, 0);
    EXPECT_TRUE(services.toasts.empty());

    change({{44, 900}});
    // Kind 44 is the one here that refreshes the head with the score flag set.
    EXPECT_EQ(events.headRefreshes, std::vector<bool>{true});
    // Kind 57 with the value 0 is stored in silence: the single toast expected further down comes
    // from the value 2.
    change({{1, 11}, {13, 23}, {16, 5}, {52, 2}, {57, 0}});
    EXPECT_EQ(cache()._role.m_base.m_attack, 11);
    EXPECT_EQ(cache()._role.m_base.m_zi_zhi, 23);
    EXPECT_EQ(cache()._role.m_base.m_load_weight, 5);
    EXPECT_EQ(cache()._role.m_base.m_country_change_count, 2);
    change({{57, 2}});
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11005335"});
}

TEST_F(RoleCacheTest, FamilyContributionNeedsAHeldFamilyRecord) {
    proto::m_family_info_toc family;
    family.m_self_info.m_devote = 10;
    XFamilyCache::Instance()->recv_family_info(shared(family));
    // From 10 to 25 is a gain of 15 and gives a toast; the step down to 20 is stored without one.
    // The two records share a message, so the money event is raised once.
    change({{48, 25}, {48, 20}});
    EXPECT_EQ(XFamilyCache::Instance()->record()->m_self_info.m_devote, 20);
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11000732|15"});
    EXPECT_EQ(moneyEvents, 1);

    // A gain wider than an int is told whole.
    XFamilyCache::Instance()->record()->m_self_info.m_devote = -2000000000;
    change({{48, 2000000000}});
    EXPECT_EQ(services.toasts.back(), "T11000732|4000000000");
}

TEST_F(RoleCacheTest, EveryLevelRecordRunsTheLevelUpSequence) {
    // The thresholds differ so that the cases can tell them apart: 10 for the gift and the motel,
    // 11 for the online reward, 12 for the signing and 20 for the shop. The motel and the online
    // reward also need their mission, 3 and 9.
    files.write("game_config.xml", R"(<config><OpenUI tutorial_level="5">
        <motel level="10" taskid="3"/><levelgift level="10"/><signed level="12"/>
        <Shop><SBCQ level="20"/></Shop><onlinereward level="11" taskid="9"/></OpenUI></config>)");
    data::XGameConfigXml::Instance()->loadXml();
    // Two grids open at level 12, but one has no name; a single toast, for East, is expected.
    files.rows("maidgrid.xml",
               R"(<grid id="1" level="1"/><grid id="2" level="12" name="East"/><grid id="3" level="12"/>)");
    data::XMaidGridXml::Instance()->loadXml();

    struct Case {
        int level;
        int mission;
        std::vector<std::string> sent;
        std::vector<std::string> toasts;
    };
    // At level 10 with mission 2 the motel request is held back, as it needs mission 3. At level
    // 12 the online reward waits for mission 9. Level 20 sends the gift request again, but neither
    // the signing request nor the grid toast, so those two belong to the exact level 12.
    const Case cases[] = {
        {9, 0, {}, {}},
        {10, 2, {"m_level_gift_info_tos"}, {}},
        {12, 3, {"m_system_reward_tili_panel_tos", "m_level_gift_info_tos", "m_qian_dao_info_tos"}, {"T11000694|East"}},
        {20,
         9,
         {"m_system_reward_tili_panel_tos", "m_level_gift_info_tos", "m_shop_draw_info_tos",
          "m_system_reward_online_reward_panel_tos"},
         {}},
    };
    for (const auto& c : cases) {
        services.sent.clear();
        services.toasts.clear();
        events.levelUps.clear();
        game.mainMission = c.mission;
        cache()._role.m_attr.m_level = c.level;  // the same level again still runs it
        change({{32, c.level}});
        EXPECT_EQ(services.sentNames(), c.sent) << c.level;
        EXPECT_EQ(services.toasts, c.toasts) << c.level;
        // The level-up is shown exactly once for each record, also at level 9, where nothing is
        // requested.
        EXPECT_EQ(events.levelUps, std::vector<int>{c.level});
    }

    proto::m_login_role_toc login;
    login.m_role.m_attr.m_level = 3;
    login.m_role.m_base.m_role_id = kOwnId;
    // Login data replaces the role as a whole, so the level can also go down, here from 20 to 3.
    cache().SetRoleData(login);
    EXPECT_EQ(cache()._role.m_attr.m_level, 3);
}

TEST_F(RoleCacheTest, VipRewardFlagLooksForAnUntakenLevelUpToTheOwn) {
    files.rows("vip.xml", R"(<vip level="0"/><vip level="1"/><vip level="2"/><vip level="3"/><vip level="4"/>
                             <vip level="5"/>)");
    data::XVipXml::Instance()->loadXml();
    struct Case {
        int level;
        std::vector<int> taken;
        bool flag;
    };
    // The flag is set when some level from 1 up to the own is not yet taken. For level 5 with 2
    // taken, level 1 already decides it. Level 0 has nothing to take, so it is false even with an
    // empty list.
    const Case cases[] = {{3, {1, 2}, true}, {3, {1, 2, 3}, false}, {0, {}, false}, {1, {}, true}, {5, {2}, true}};
    for (const auto& c : cases) {
        cache()._vip.m_vip_level = c.level;
        cache()._vip.m_rewarded_levels = c.taken;
        cache().updataVipTips();
        EXPECT_EQ(cache()._tipVipReward, c.flag) << c.level;
    }
}

TEST_F(RoleCacheTest, WeightOfAGroupWithTheNewGoodsInPlace) {
    auto goods = [](int id, int type, int weight) {
        proto::p_goods item;
        item.m_id = id;
        item.m_type = type;
        item.m_weight = weight;
        return item;
    };
    // No type is set here, so the cache has to find the type of a worn piece through its goods
    // record to know what the new goods replaces.
    auto equip = [](int group, int goodsId) {
        proto::p_equip_info info;
        info.m_group = group;
        info.m_goods_id = goodsId;
        return info;
    };
    // Goods 1 and 3 share type 10 but are worn in different groups, so a mix-up of groups would
    // change the sums.
    events.bagItems = {goods(1, 10, 30), goods(2, 11, 30), goods(3, 10, 50)};
    auto& attr = cache()._role.m_attr;
    attr.m_equips = {equip(1, 1), equip(1, 2), equip(2, 3)};
    attr.m_cur_equip_group_id = 1;
    cache()._role.m_base.m_load_weight = 100;

    EXPECT_FALSE(cache().IsRoleTooWeight(goods(9, 10, 70), true));  // replaces goods 1: 70 + 30
    // One unit more than the case above: 71 + 30 = 101 is over the limit of 100, while exactly 100
    // still counts as bearable.
    EXPECT_TRUE(cache().IsRoleTooWeight(goods(9, 10, 71), true));
    EXPECT_TRUE(cache().IsRoleTooWeight(goods(9, 12, 41), true));    // a type not worn: 30 + 30 + 41
    // Group 2 wears goods 3 alone, so its new weight of 60 takes the place of the old 50 and is
    // the whole sum.
    EXPECT_FALSE(cache().IsRoleTooWeight(goods(3, 10, 60), false));  // its own group 2
    cache().reset();
    EXPECT_TRUE(cache()._tipRechargeIcon);
}

}  // namespace
