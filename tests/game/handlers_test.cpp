/*
 * Delivers server messages to the registered handlers and checks what they leave behind in the
 * caches, the toasts, the broadcasts and the fake world, HUD and shell. Many cases feed input at
 * or past a limit: records not held yet, positions off the map, huge lists, half-formed voice
 * texts. The caches are singletons that outlive a test, so a test first puts the state it depends
 * on into a known form. The last two tests call rule functions directly, with no message.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "data/social_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/growth/needle_store.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "foundation/message_dispatcher.h"
#include "game/handlers/handler_rules.h"
#include "game/support/game_fixture.h"
#include "net/game_link.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_title_change_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "protocol/messages/map_fight/m_map_change_pos_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_enter_toc.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_enter_toc.h"
#include "protocol/messages/map_fight/m_move_sync_toc.h"
#include "protocol/messages/role/m_role2_datou_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/role/m_role2_ruqing_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shop/m_shop_shops_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"

namespace {

constexpr int kOwnRoleId = 3;

/// Counts the broadcasts of the names it listens to.
class Broadcasts {
public:
    // Each name is registered with this object as the owner, and the callback writes through the
    // same pointer, so the object has to stay where it was built. The names are kept as bare
    // pointers, which suits the string literals passed in.
    explicit Broadcasts(std::initializer_list<const char*> names) : _names(names) {
        for (const char* name : _names) {
            CMessageDispatcher::Instance()->registeMsg(name, this, [this, name](void*) { ++counts[name]; });
        }
    }
    ~Broadcasts() {
        // The same name and owner pair as at registration. Without this the dispatcher would keep
        // callbacks into a destroyed object.
        for (const char* name : _names) CMessageDispatcher::Instance()->unregisteMsg(name, this);
    }
    std::map<std::string, int> counts;

private:
    std::vector<const char*> _names;
};

class Handlers : public HandlerTest {
protected:
    // Gives the client a known identity, so that tests can tell messages about the own role (id 3)
    // from those about others.
    Handlers() { XRoleCache::Instance()->_role.m_base.m_role_id = kOwnRoleId; }
};

TEST_F(Handlers, CommonShapesBroadcastOrToastByTheFlag) {
    Broadcasts heard{"m_depot_store_toc", "m_shop_shops_toc", "m_friend_request_toc"};
    proto::m_depot_store_toc store;
    store.m_succ = false;
    store.m_reason = "full";
    deliver(store);
    store.m_succ = true;
    deliver(store);
    // Sent with its default fields: this shape broadcasts without looking at a success flag.
    deliver(proto::m_shop_shops_toc{});
    proto::m_friend_request_toc request;
    request.m_succ = false;
    request.m_reason = "no";
    deliver(request);
    request.m_succ = true;
    deliver(request);

    // Two depot replies give one broadcast, as the failed one only toasts its reason. The friend
    // reply toasts on failure too, but its success is silent, so its count stays 0.
    EXPECT_EQ(heard.counts["m_depot_store_toc"], 1);
    EXPECT_EQ(heard.counts["m_shop_shops_toc"], 1);
    EXPECT_EQ(heard.counts["m_friend_request_toc"], 0);
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"full", "no"}));
}

TEST_F(Handlers, DepotRepliesChangeTheDepotCacheWithNoScreenOpen) {
    auto& depot = *items::XWareHouseCache::Instance();
    // The cache is a singleton and may still hold goods from an earlier test, which would upset
    // the size checks.
    depot.clear();
    proto::p_goods potion;
    potion.m_id = 41;
    potion.m_amount = 3;
    proto::m_depot_store_toc store;
    store.m_succ = true;
    store.m_goods = {potion};
    deliver(store);
    // The same id 41 comes again with another amount. The new record replaces the old one: one
    // entry with 5, not two entries and not 3 + 5 = 8.
    potion.m_amount = 5;
    store.m_goods = {potion};
    deliver(store);
    ASSERT_EQ(depot.goods().size(), 1u);
    EXPECT_EQ(depot.goods()[0].m_amount, 5);

    proto::m_depot_out_toc out;
    out.m_succ = false;
    out.m_reason = "no room";
    out.m_goods = {potion};
    deliver(out);
    // A refused withdrawal leaves the goods in the cache, although the reply names them.
    EXPECT_EQ(depot.goods().size(), 1u);
    out.m_succ = true;
    deliver(out);
    EXPECT_TRUE(depot.goods().empty());
    EXPECT_EQ(services.toasts, std::vector<std::string>{"no room"});
}

// Replies that write into a record the client holds may come before that record: the write is skipped, the rest
// of the reply is done.
TEST_F(Handlers, RepliesBeforeTheirRecordIsHeldSkipTheWriteAndDoTheRest) {
    Broadcasts heard{"m_title_load_toc",           "m_title_unload_toc",   "m_title_change_toc",
                     "m_family_member_change_toc", "m_jh_fb_sao_dang_toc", "m_system_reward_online_reward_toc",
                     "m_flower_send_toc"};
    // These calls bring about the state of a client that has not received the title list, the
    // family or the reward panel.
    XFBData::Instance()->_titleList.reset();
    XFamilyCache::Instance()->recv_family_quit();
    XRoleCache::Instance()->_onlineRewardPanel.reset();
    // Raised beforehand so that the false expected at the end can only come from the reward reply,
    // which has to lower it even with no panel held.
    XRoleCache::Instance()->_tipOnlineReward = true;

    proto::m_title_load_toc load;
    deliver(load);
    deliver(proto::m_title_unload_toc{});
    proto::m_title_change_toc change;
    change.m_type = 1;
    change.m_load_title_id = 5;
    deliver(change);
    proto::m_family_member_change_toc member;
    member.m_member_level = 1;
    member.m_role_id = kOwnRoleId;
    deliver(member);
    deliver(proto::m_jh_fb_sao_dang_toc{});
    deliver(proto::m_system_reward_online_reward_toc{});

    // The flower message looks up its item type 8001 in this table, so the row is loaded first.
    // The two charm values differ, so a toast built from the wrong one would not match.
    files.rows("flower.xml", R"(<flower type="1" add_self_charm="1" add_target_charm="2" item_type_id="8001"/>)");
    data::XFlowerXml::Instance()->loadXml();
    proto::m_flower_send_toc flower;
    flower.m_record.m_sender_id = kOwnRoleId;
    flower.m_record.m_item_type_id = 8001;
    deliver(flower);

    for (const char* name :
         {"m_title_load_toc", "m_title_unload_toc", "m_title_change_toc", "m_family_member_change_toc",
          "m_jh_fb_sao_dang_toc", "m_system_reward_online_reward_toc", "m_flower_send_toc"}) {
        EXPECT_EQ(heard.counts[name], 1) << name;
    }
    EXPECT_FALSE(XRoleCache::Instance()->_tipOnlineReward);
    // An exact list: the flower reply gives the only toast, and the six replies before it add
    // none.
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"T11000554|1"}));
}

TEST_F(Handlers, OneMessageBringsAtMostAFewThousandUnits) {
    inGame();
    proto::m_monster_enter_toc monsters;
    monsters.m_monsters.resize(5000);
    deliver(monsters);
    // The limit cuts 5000 monsters down to 2000.
    EXPECT_EQ(world.created, 2000);

    world.created = 0;
    proto::m_map_slice_enter_toc slice;
    slice.m_monsters.resize(3000);
    slice.m_roles.resize(2500);
    // Distinct ids from 100 up, so that no role is taken for the own one (id 3), which a slice
    // does not create.
    for (int i = 0; i < 2500; ++i) slice.m_roles[static_cast<std::size_t>(i)].m_role_id = 100 + i;
    deliver(slice);
    // Each list is cut by itself: 3000 monsters and 2500 roles both shrink to 2000, which makes
    // 4000 units from one message.
    EXPECT_EQ(world.created, 4000);
}

TEST_F(Handlers, TitleRecordKeepsTheWornTitle) {
    proto::m_title_info_toc info;
    // The info reply creates the record that the next two replies write into. Without it their
    // writes would be skipped, as in the test of replies that come too early.
    deliver(info);
    proto::m_title_load_toc load;
    load.m_title_id = 12;
    deliver(load);
    ASSERT_NE(XFBData::Instance()->_titleList, nullptr);
    EXPECT_EQ(XFBData::Instance()->_titleList->m_load_title_id, 12);
    deliver(proto::m_title_unload_toc{});
    // Taking the title off is stored as id 0; the record itself stays.
    EXPECT_EQ(XFBData::Instance()->_titleList->m_load_title_id, 0);
}

TEST_F(Handlers, NeedleGridCellsOutsideTheGridAreNotWritten) {
    auto* boost = XRoleBoostData::Instance();
    boost->_grids.assign(2, proto::p_jinzhen_grid{});
    // Positions count from 1, so a grid of two cells takes 1 and 2. Tried here are the values just
    // below and just above that range, a negative one and the largest int.
    for (int position : {0, -1, 3, 2147483647}) {
        proto::m_jingmai_jinzhen_load_toc load;
        load.m_grid.m_grid_pos = position;
        load.m_grid.m_jinzhen_id = 9;
        deliver(load);
        proto::m_jingmai_jinzhen_unload_toc unload;
        unload.m_grid = load.m_grid;
        deliver(unload);
    }
    proto::m_jingmai_jinzhen_load_toc inside;
    // Position 2 is the last valid one and lands at index 1.
    inside.m_grid.m_grid_pos = 2;
    inside.m_grid.m_jinzhen_id = 9;
    deliver(inside);
    // The size is asserted first: it shows that no stray position made the grid grow, and it
    // guards the indexing below.
    ASSERT_EQ(boost->_grids.size(), 2u);
    EXPECT_EQ(boost->_grids[0].m_jinzhen_id, 0);
    EXPECT_EQ(boost->_grids[1].m_jinzhen_id, 9);
}

TEST_F(Handlers, InvasionNoticeOfARoleWithoutCountryHasNoCapital) {
    inGame();
    // None of these ids belongs to a country with a capital: none at all, one past the known
    // countries and a negative one. The notice still blinks the HUD once for each.
    for (int country : {0, 9, -1}) {
        XRoleCache::Instance()->_role.m_base.m_faction_id = country;
        proto::m_role2_ruqing_toc notice;
        notice.m_type = 2;
        deliver(notice);
    }
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(hud.blinks, (std::vector<std::pair<bool, bool>>(3, {true, true})));
}

TEST_F(Handlers, SpeechOverARoleIsPlainTextUnlessItIsAWholeVoiceMessage) {
    inGame();
    // Speech reaches only roles that are on the map, so the speaker has to be there before the
    // first message.
    world.others.try_emplace(8, "Lin");
    shell.autoVoice = true;
    struct Case {
        std::string text;
        std::string shown;
        std::vector<std::string> played;
    };
    // A voice message needs the marker, an address, a length and the spoken text. With all four
    // the bubble shows the text and the address is played; with fewer parts the raw string is
    // shown and nothing is played.
    const Case cases[] = {
        {"hello", "hello", {}},
        {"yv_voice_msg_", "yv_voice_msg_", {}},
        {"yv_voice_msg_|url", "yv_voice_msg_|url", {}},
        {"yv_voice_msg_|url|5", "yv_voice_msg_|url|5", {}},
        {"yv_voice_msg_|url|5|spoken", "spoken", {"url"}},
        {"|yv_voice_msg_|url|5|spoken", "spoken", {"url"}},  // as the voice button over the map sends it
    };
    for (const auto& c : cases) {
        world.others.at(8).bubbles.clear();
        shell.voices.clear();
        proto::m_role2_datou_toc speech;
        speech.m_role_id = 8;
        speech.m_type = 2;
        speech.m_content = c.text;
        deliver(speech);
        EXPECT_EQ(world.others.at(8).bubbles, std::vector<std::string>{c.shown}) << c.text;
        EXPECT_EQ(shell.voices, c.played) << c.text;
    }
    // The own voice is never played back.
    proto::m_role2_datou_toc own;
    own.m_role_id = kOwnRoleId;
    own.m_type = 2;
    own.m_content = "yv_voice_msg_|mine|5|me";
    // The last case above left an entry in this list, which would hide whether the own message
    // adds one.
    shell.voices.clear();
    deliver(own);
    EXPECT_TRUE(shell.voices.empty());
    EXPECT_EQ(world.own->bubbles, std::vector<std::string>{"me"});
}

TEST_F(Handlers, SpeechForARoleNotOnTheMapChangesNothing) {
    inGame();
    proto::m_role2_datou_toc speech;
    speech.m_role_id = 44;
    speech.m_type = 2;
    speech.m_content = "hi";
    deliver(speech);
    // Role 44 was never added to the map, so its line does not reach the chat either.
    EXPECT_TRUE(hud.chatLines.empty());
}

TEST_F(Handlers, HeartbeatSetsTheClockAndTheDelay) {
    proto::m_login_role_toc login;
    login.m_server_time = 500;
    deliver(login);
    // The server clock runs from the login reply; the last sample stays 0 until the first heartbeat reply.
    EXPECT_EQ(shell.serverTime(), 500);
    EXPECT_EQ(shell.lastServerTime(), 0);

    // The delay is server time minus echoed time: 103 - 100 = 3. An echo of 0 gives 0 instead of
    // 103. The last case would be 5 + 2147483648, more than an int holds, so it is held at
    // 2147483647. The smallest int is written as a subtraction because 2147483648 is no int
    // literal.
    const std::tuple<int, int, int> cases[] = {{100, 103, 3}, {0, 103, 0}, {-2147483647 - 1, 5, 2147483647}};
    for (const auto& [echoed, server, delay] : cases) {
        proto::m_system_heartbeat_toc beat;
        beat.m_time = echoed;
        beat.m_server_time = server;
        deliver(beat);
        EXPECT_EQ(Client::Instance()->m_delay, delay);
        // The sample is taken over as it comes, even when it goes back, as from 103 to 5 in the
        // last case.
        EXPECT_EQ(shell.lastServerTime(), server);
    }
}

TEST_F(Handlers, DropPickUpTellsSilverFromGoods) {
    Broadcasts heard{"m_map_dropthing_pick_toc"};
    proto::m_map_dropthing_pick_toc pick;
    pick.m_money = 40;
    pick.m_goods_num = 0;
    // Taken before delivery, since the cache may already hold silver and only the gain of 40
    // matters.
    const auto silver = items::XBagCache::Instance()->silver();
    deliver(pick);
    EXPECT_EQ(heard.counts["m_map_dropthing_pick_toc"], 0);
    EXPECT_EQ(items::XBagCache::Instance()->silver(), silver + 40);
    EXPECT_TRUE(services.toasts.empty()) << "the bag tells the gain once, not the handler a second time";
    // The money stays at 40, so the goods count alone decides that the pick-up is broadcast this
    // time.
    pick.m_goods_num = 1;
    deliver(pick);
    EXPECT_EQ(heard.counts["m_map_dropthing_pick_toc"], 1);
}

TEST_F(Handlers, TheOwnCharacterGoesOnlyToPlacesOnTheMap) {
    inGame();
    ASSERT_NE(world.own, nullptr);
    constexpr int kMin = std::numeric_limits<int>::min();
    proto::m_map_change_pos_toc change;
    change.m_tx = 12;
    change.m_ty = 30;
    deliver(change);
    EXPECT_EQ(world.own->tile, std::make_pair(12, 30));
    // Each pair is off the map in at least one coordinate, with the smallest int on either axis to
    // catch arithmetic that overflows. The first element spells out std::pair because the type of
    // the whole list is deduced from it.
    for (auto [x, y] : {std::pair{kMin, 5}, {5, kMin}, {100, 5}, {-1, -1}}) {
        change.m_tx = x;
        change.m_ty = y;
        deliver(change);
        proto::m_move_sync_toc sync;
        sync.m_role_id = kOwnRoleId;
        sync.m_pos.m_tx = x;
        sync.m_pos.m_ty = y;
        deliver(sync);
        proto::m_role2_relive_toc relive;
        // Both flags are set so that only the position can be the reason why the character stays
        // at 12, 30.
        relive.m_succ = true;
        relive.m_is_self = true;
        relive.m_pos.m_tx = x;
        relive.m_pos.m_ty = y;
        deliver(relive);
        EXPECT_EQ(world.own->tile, std::make_pair(12, 30)) << x << " " << y;
    }
}

TEST_F(Handlers, AMillionDropsInOneMessageAreCutBeforeTheyAreShuffled) {
    inGame();
    const boost::intrusive_ptr<proto::m_map_dropthing_enter_toc> drops(new proto::m_map_dropthing_enter_toc);
    drops->m_dropthings.resize(1000000);
    for (std::size_t i = 0; i < drops->m_dropthings.size(); ++i) {
        drops->m_dropthings[i].m_drop_id = static_cast<int>(i) + 1;
    }
    // Dispatched by pointer, so that the list of this very object can be measured afterwards.
    proto::g_dispatch_msg(drops.get());
    // The message itself is cut, before the handler copies and shuffles what it creates.
    EXPECT_EQ(drops->m_dropthings.size(), game::kMaxObjectsPerMessage);
    EXPECT_EQ(world.created, static_cast<int>(game::kMaxObjectsPerMessage));
}

TEST_F(Handlers, MapEntryOfAnotherPlayerOnlyCreatesIt) {
    inGame();
    proto::m_map_enter_toc entry;
    entry.m_is_new_map = false;
    deliver(entry);
    // The entry of another player adds one unit and leaves the splash screen alone.
    EXPECT_EQ(world.created, 1);
    EXPECT_EQ(hud.splash, 0);

    // An own entry into a map the table lacks stops after the first splash step.
    entry.m_is_new_map = true;
    entry.m_map_id = 99999;
    deliver(entry);
    EXPECT_EQ(hud.splash, 2);
}

TEST_F(Handlers, SliceDoesNotRecreateTheOwnCharacter) {
    proto::m_map_slice_enter_toc slice;
    slice.m_roles.resize(2);
    slice.m_roles[0].m_role_id = kOwnRoleId;
    slice.m_roles[1].m_role_id = 8;
    deliver(slice);
    // Of roles 3 and 8 only 8 is created, as 3 is the own role.
    EXPECT_EQ(world.created, 1);
}

TEST(HandlerRules, AnnouncementsTakeTheirArgumentsInOrder) {
    const std::tuple<std::string, std::vector<std::string>, std::string> cases[] = {
        {"A%sB%sC", {"x", "y"}, "AxByC"},
        {"A%sB%sC", {"x", "y", "z"}, "AxByC"},
        {"A%sB%sC", {"x"}, "AxB%sC"},
        {"plain", {"x"}, "plain"},
        {"%s", {}, "%s"},
    };
    // Spare arguments are dropped, and placeholders without an argument stay in the text as they
    // are.
    for (const auto& [format, args, expected] : cases) {
        EXPECT_EQ(game::fillAnnouncement(format, args), expected) << format;
    }
}

TEST(HandlerRules, StaminaGiftFollowsTheTwoWindows) {
    auto& tili = data::XGameConfigXml::Instance()->tiLi;
    tili.activateTime1 = {11, 13};
    tili.activateTime2 = {17, 19};
    // The list holds the numbers of the windows already used. At 12 o'clock the first window (11
    // to 13) is open, so a 1 in the list refuses the gift and a 2 does not; at 18 it is the other
    // way round.
    EXPECT_FALSE(game::staminaAvailable(12, {1}));
    EXPECT_TRUE(game::staminaAvailable(12, {2}));
    EXPECT_TRUE(game::staminaAvailable(18, {1}));
    EXPECT_FALSE(game::staminaAvailable(18, {2}));
    // The end hour no longer belongs to the window: at 13 the gift is gone even with nothing used.
    EXPECT_FALSE(game::staminaAvailable(13, {}));
    EXPECT_FALSE(game::staminaAvailable(3, {}));
    // A window with a begin but no end never opens. Hour 18 lies outside the first window, so the
    // refusal comes from the second one.
    tili.activateTime2 = {17};
    EXPECT_FALSE(game::staminaAvailable(18, {}));
}

}  // namespace
