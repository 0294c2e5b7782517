// The local server's shops, stalls and recharge: what a purchase checks, takes and grants; goods and gold moved
// once between two roles at a stall; and orders signed with the deployment's key, credited once per order id.

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <ctime>
#include <string>

#include "features/commerce/recharge/order_request.h"
#include "features/commerce/recharge/recharge_rules.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_buy_tos.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_finish_tos.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_history_tos.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_request_tos.h"
#include "protocol/messages/role/m_role_stall_shangjia_toc.h"
#include "protocol/messages/role/m_role_stall_shangjia_tos.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/role/m_role_stall_xiajia_toc.h"
#include "protocol/messages/role/m_role_stall_xiajia_tos.h"
#include "protocol/messages/shared_records/p_xiajia_goods_info.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_buy_tos.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_promotion_info_tos.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_tos.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_tos.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/core/world.h"
#include "server/handler_call.h"
#include "server/handlers/item_store.h"
#include "server/handlers/world_state.h"

namespace {

using server_testing::CaptureSession;

// Calls the handlers directly on one world shared by two roles. A test reads the messages captured
// by a session and then the stored role, so a reply that claims success without the matching
// change is caught too.
class CommerceHandlersTest : public ::testing::Test {
protected:
    // The sample tables are chosen before the item tables are reloaded, and both before the
    // handlers go in: the prices, limits and shop lines expected below belong to that data. The
    // sessions get their role ids here, so a request made before this would act for no role.
    CommerceHandlersTest() {
        server_testing::useSampleTables();
        server::ItemTables::reload();
        server::FeatureHandlers::installAll(handlers);
        ann.roleId = world.createRole("ann", "Ann");
        bo.roleId = world.createRole("bo", "Bo");
    }
    // Tests that compare names() after several requests rely on the session holding just the
    // messages of the latest request.
    void request(CaptureSession& session, const nudol::Message& message) {
        server_testing::callHandler(handlers, world, session, message);
    }
    // A fresh snapshot on each call, read from the stored role, so it shows what a handler really
    // saved. Editing the returned store changes nothing in the world; use change() for that. The
    // role must exist, as the result of the lookup is dereferenced.
    server::ItemStore store(const CaptureSession& session) const {
        return server::ItemStore::load(*world.role(session.roleId));
    }
    // Loads, edits and saves inside one role update. The store is a copy, so without the save the
    // edit would be lost when the lambda returns.
    void change(const CaptureSession& session, const std::function<void(server::ItemStore&)>& edit) {
        world.updateRole(session.roleId, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            edit(s);
            s.save(role);
        });
    }
    // Fills in the mall's shop id; tests of the other shops overwrite it afterwards. As used
    // below, currency 2 pays in gold with bound gold helping out, 1 pays in silver and 5 in
    // dovrak.
    static proto::m_shop_buy_tos buy(int entry, int amount, int currency, int vip = 0) {
        proto::m_shop_buy_tos b;
        b.m_shop_id = 10001;
        b.m_entry_id = entry;
        b.m_amount = amount;
        b.m_currency = currency;
        b.m_use_vip_price = vip;
        return b;
    }

    /// Ann opens a stall with 6 stones in her bag and puts `amount` of them on sale at 110 gold each; the entry.
    int stallOfStones(int amount) {
        change(ann, [](auto& s) { s.grant(40010002, 6); });
        proto::m_role_stall_request_tos open;
        open.m_name = "Ann's Stones";
        request(ann, open);
        EXPECT_TRUE(ann.last<proto::m_role_stall_request_toc>().m_succ);
        proto::m_role_stall_shangjia_tos list;
        // A new role's bag is empty, so the stones just granted are the first goods in it. A
        // caller that grants something else earlier would put the wrong goods on sale.
        list.m_goods.m_goods_id = store(ann).goods.at(0).m_id;
        list.m_goods.m_amount = amount;
        list.m_goods.m_price = 110;
        request(ann, list);
        EXPECT_TRUE(ann.last<proto::m_role_stall_shangjia_toc>().m_succ);
        // The server picks the entry id, so it is learned from the stall update sent with the
        // listing. With nothing on sale the answer is 0, and the caller's later checks fail
        // instead of reading past the end of an empty list.
        const auto onSale = ann.last<proto::m_role_stall_update_toc>().m_goods;
        return onSale.empty() ? 0 : onSale[0].m_entry_id;
    }

    server::World world;
    server::HandlerSet handlers;
    CaptureSession ann{1};
    CaptureSession bo{2};
};

// Two units cost 221 together. That sum is odd, so they cannot have had the same whole price, and
// charging a flat unit price would fail here.
TEST_F(CommerceHandlersTest, AMallPurchasePaysEachRisingUnitAndCountsAgainstTheDaysLimit) {
    change(ann, [](auto& s) { s.gold = 300; });
    request(ann, buy(2, 2, 2));
    // Compares the whole sequence: goods, bag, money, then the reply. An extra message or a
    // changed order fails just as a missing one does.
    EXPECT_EQ(ann.names(), (std::vector<std::string>{"m_goods_update_toc", "m_bag_update_toc",
                                                     "m_role2_attr_change_toc", "m_shop_buy_toc"}));
    EXPECT_TRUE(ann.last<proto::m_shop_buy_toc>().m_succ);
    EXPECT_EQ(store(ann).gold, 300 - 221);
    EXPECT_EQ(store(ann).held(40010002), 2);
    proto::m_shop_all_goods_tos list;
    list.m_shop_id = 10001;
    request(ann, list);
    const auto goods = ann.last<proto::m_shop_all_goods_toc>().m_goods;
    ASSERT_GE(goods.size(), 2u);
    // The listing is the buyer's own view: five a day less the two bought leaves 3. The second
    // line of the list is entry 2, the one bought above.
    EXPECT_EQ(goods[1].m_stock, 3);
    EXPECT_EQ(goods[1].m_bought, 2);
    // Four more pass the day's limit of five; Bo's own limit is untouched.
    request(ann, buy(2, 4, 2));
    EXPECT_FALSE(ann.last<proto::m_shop_buy_toc>().m_succ);
    request(bo, list);
    EXPECT_EQ(bo.last<proto::m_shop_all_goods_toc>().m_goods[1].m_stock, 5);
}

// Runs every refusal against one purse and then makes a purchase that needs the whole of it, so
// anything a refusal had taken would show at the end.
TEST_F(CommerceHandlersTest, APurchaseIsRefusedForTheWrongLineTheAmountOrTheBalanceAndTakesNothing) {
    // Gold and bound gold make 10 together, the price of one unit of entry 1. One unit can
    // therefore be paid and two cannot, and 100 silver falls short of entry 4.
    change(ann, [](auto& s) {
        s.gold = 5;
        s.goldBind = 5;
        s.silver = 100;
    });
    struct Case {
        const char* what;
        proto::m_shop_buy_tos request;
    };
    // 201 is the first amount past the limit of 200, and 0 is the first below the smallest
    // purchase. The currency case asks for silver on a line that is sold for gold.
    const Case cases[] = {
        {"unknown goods", buy(99, 1, 2)},
        {"no amount", buy(1, 0, 2)},
        {"past 200", buy(1, 201, 2)},
        {"another currency", buy(1, 1, 1)},
        {"VIP line without a VIP level", buy(1, 1, 2, 1)},
        {"gold and bound gold short", buy(1, 2, 2)},
        {"silver short", buy(4, 1, 1)},
        {"five rising units", buy(2, 5, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        request(ann, c.request);
        // A refusal sends its reply and nothing else: a goods, bag or money update here would mean
        // that something had been touched before the checks were done.
        EXPECT_EQ(ann.names(), std::vector<std::string>{"m_shop_buy_toc"});
        EXPECT_FALSE(ann.last<proto::m_shop_buy_toc>().m_succ);
    }
    EXPECT_EQ(store(ann).gold, 5);
    EXPECT_TRUE(store(ann).goods.empty());
    // Ten from gold and bound gold together: gold first for a gold price.
    request(ann, buy(1, 1, 2));
    EXPECT_TRUE(ann.last<proto::m_shop_buy_toc>().m_succ);
    EXPECT_EQ(store(ann).gold, 0);
    EXPECT_EQ(store(ann).goldBind, 0);
}

// Two stones cost 60 dovrak, 30 each, so a balance of 59 tests the refusal at one short.
TEST_F(CommerceHandlersTest, TheBossShopTakesDovrakAndTellsItBeforeTheGoods) {
    proto::m_shop_buy_tos stone = buy(1, 2, 5);
    // buy() names the mall, so the shop id has to be replaced before the request is sent.
    stone.m_shop_id = 20001;
    change(ann, [](auto& s) { s.dovrak = 59; });
    request(ann, stone);
    EXPECT_EQ(ann.names(), std::vector<std::string>{"m_shop_buy_toc"});
    EXPECT_FALSE(ann.last<proto::m_shop_buy_toc>().m_succ);
    EXPECT_EQ(store(ann).dovrak, 59);
    EXPECT_EQ(store(ann).held(40010002), 0);

    // Ten more than the price, so that the balance left can be told from an emptied one.
    change(ann, [](auto& s) { s.dovrak = 70; });
    request(ann, stone);
    ASSERT_TRUE(ann.last<proto::m_shop_buy_toc>().m_succ);
    // The goods update that follows the amount redraws the screens that show it.
    EXPECT_EQ(ann.names(), (std::vector<std::string>{"m_role2_attr_change_toc", "m_goods_update_toc",
                                                     "m_bag_update_toc", "m_shop_buy_toc"}));
    const auto money = ann.last<proto::m_role2_attr_change_toc>().m_changes;
    // The change carries the new balance, 70 - 60 = 10, and not the 60 taken. It is the single
    // change in the message, under type 43.
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0].m_type, 43);
    EXPECT_EQ(money[0].m_value, 10);
    EXPECT_EQ(store(ann).dovrak, 10);
    EXPECT_EQ(store(ann).held(40010002), 2);

    // The amount comes with the role at login.
    proto::m_login_role_toc login;
    // At login the dovrak travels in the role's m_douqi attribute, filled from the same store that
    // the purchase saved.
    server::fillLogin(store(ann), login);
    EXPECT_EQ(login.m_role.m_attr.m_douqi, 10);
}

// Follows six stones through a sale: 4 go on the stall and 2 stay in the bag, Bo buys 3 for 3 *
// 110 = 330 gold, and the one left over returns to Ann when she closes, giving her 3.
TEST_F(CommerceHandlersTest, AStallSaleMovesTheGoldAndTheGoodsOnceAndRecordsIt) {
    change(ann, [](auto& s) { s.grant(40010002, 6); });
    change(bo, [](auto& s) { s.gold = 500; });
    proto::m_role_stall_request_tos open;
    open.m_name = "Ann's Stones";
    request(ann, open);
    ASSERT_TRUE(ann.last<proto::m_role_stall_request_toc>().m_succ);
    proto::m_role_stall_shangjia_tos list;
    list.m_goods.m_goods_id = store(ann).goods.at(0).m_id;
    list.m_goods.m_amount = 4;
    list.m_goods.m_price = 110;
    request(ann, list);
    ASSERT_TRUE(ann.last<proto::m_role_stall_shangjia_toc>().m_succ);
    // Listing takes the goods out of the bag at once, 6 - 4 = 2. If they stayed there until sold,
    // the same stones could be used or listed a second time.
    EXPECT_EQ(store(ann).held(40010002), 2);
    const auto onSale = ann.last<proto::m_role_stall_update_toc>().m_goods;
    ASSERT_EQ(onSale.size(), 1u);

    proto::m_role_stall_guangtan_tos browse;
    browse.m_role_id = ann.roleId;
    request(bo, browse);
    ASSERT_EQ(bo.last<proto::m_role_stall_guangtan_toc>().m_goods.size(), 1u);
    proto::m_role_stall_buy_tos purchase;
    purchase.m_role_id = ann.roleId;
    purchase.m_id = onSale[0].m_entry_id;
    purchase.m_num = 3;
    request(bo, purchase);
    ASSERT_TRUE(bo.last<proto::m_role_stall_buy_toc>().m_succ);
    // The reply shows what is left on the stall, 4 - 3 = 1, not what the buyer received.
    EXPECT_EQ(bo.last<proto::m_role_stall_buy_toc>().m_goods.at(0).m_amount, 1);
    EXPECT_EQ(store(bo).gold, 500 - 330);
    EXPECT_EQ(store(bo).held(40010002), 3);
    // The seller is paid in full although she sent no request: the buyer's request changes both
    // roles.
    EXPECT_EQ(store(ann).gold, 330);
    // More than is left, the own stall, and gold short are refused and move nothing.
    purchase.m_num = 2;
    // One stone is left and two are asked for. The purchase is refused whole rather than cut down
    // to what remains.
    request(bo, purchase);
    EXPECT_FALSE(bo.last<proto::m_role_stall_buy_toc>().m_succ);
    purchase.m_num = 1;
    request(ann, purchase);
    EXPECT_FALSE(ann.last<proto::m_role_stall_buy_toc>().m_succ);
    // 1000 bound gold would cover the 110 asked many times over, but 100 gold does not. Unlike the
    // mall, a stall does not accept bound gold for the difference.
    change(bo, [](auto& s) {
        s.gold = 100;
        s.goldBind = 1000;
    });
    request(bo, purchase);
    EXPECT_FALSE(bo.last<proto::m_role_stall_buy_toc>().m_succ);
    EXPECT_EQ(store(ann).gold, 330);

    // Four purchases were tried and one went through, so one record is kept. Its gold is the total
    // of the sale, 330, not the price of a stone.
    request(ann, proto::m_role_stall_history_tos{});
    const auto records = ann.last<proto::m_role_stall_history_toc>().m_history;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_buyer, "Bo");
    EXPECT_EQ(records[0].m_amount, 3);
    EXPECT_EQ(records[0].m_gold, 330);
    // Closing gives the goods left back to the bag, and the stall can no longer be browsed.
    request(ann, proto::m_role_stall_finish_tos{});
    EXPECT_TRUE(ann.last<proto::m_role_stall_finish_toc>().m_succ);
    EXPECT_EQ(store(ann).held(40010002), 3);
    request(bo, browse);
    EXPECT_FALSE(bo.last<proto::m_role_stall_guangtan_toc>().m_succ);
}

// The largest balance a role can hold is 2147483647, the top of a signed 32-bit number. Ann stands
// 100 below it and a stone costs 110, so the sale would carry her 10 past it and has to be refused
// before either side is touched.
TEST_F(CommerceHandlersTest, ASaleTheSellerCannotHoldIsRefusedAndDestroysNoGold) {
    change(ann, [](auto& s) { s.gold = 2147483647LL - 100; });
    change(bo, [](auto& s) { s.gold = 500; });
    proto::m_role_stall_buy_tos purchase;
    purchase.m_role_id = ann.roleId;
    // The helper opens the stall and lists the stones after her gold was set. Her balance is still
    // the same at the end, which also shows that opening and listing cost nothing.
    purchase.m_id = stallOfStones(4);
    purchase.m_num = 1;
    request(bo, purchase);
    EXPECT_FALSE(bo.last<proto::m_role_stall_buy_toc>().m_succ);
    // The text is compared word for word, which shows that the seller's ceiling was the ground for
    // the refusal; a new wording in the handler must be repeated here.
    EXPECT_EQ(bo.last<proto::m_role_stall_buy_toc>().m_reason, "The seller cannot hold that much more gold.");
    EXPECT_EQ(store(bo).gold, 500);
    EXPECT_EQ(store(bo).held(40010002), 0);
    EXPECT_EQ(store(ann).gold, 2147483647LL - 100);
}

// When time runs out the goods should go back to the seller, but here there is no room for them.
// They stay with the expired stall, unsellable, until she opens it again.
TEST_F(CommerceHandlersTest, AStallPastItsTimeWithTheSellersBagFullSellsNothingAndOpensAgain) {
    std::int64_t now = 1'700'000'000;
    // The clock reads the local variable by reference, so assigning to now moves the world's time.
    // The variable must stay alive for as long as the world may ask for the time.
    world.setClock([&now] { return now; });
    change(bo, [](auto& s) { s.gold = 500; });
    const int entry = stallOfStones(6);
    // Cuts the bag down to the cells already in use. With all six stones on the stall there is
    // then no free cell for them to return to.
    change(ann, [](auto& s) { s.maxCells = s.usedCells(); });
    // A stall runs for two hours, and this is one second past its end.
    now += 2 * 3600 + 1;

    proto::m_role_stall_guangtan_tos browse;
    browse.m_role_id = ann.roleId;
    request(bo, browse);
    EXPECT_FALSE(bo.last<proto::m_role_stall_guangtan_toc>().m_succ);
    proto::m_role_stall_buy_tos purchase;
    purchase.m_role_id = ann.roleId;
    purchase.m_id = entry;
    purchase.m_num = 1;
    request(bo, purchase);
    EXPECT_FALSE(bo.last<proto::m_role_stall_buy_toc>().m_succ);
    EXPECT_EQ(store(bo).gold, 500);
    // The seller can't finish with a full bag, but opens the stall again with its goods.
    request(ann, proto::m_role_stall_finish_tos{});
    // Finishing is refused rather than carried out with the goods dropped, so the reopened stall
    // below still has them.
    EXPECT_FALSE(ann.last<proto::m_role_stall_finish_toc>().m_succ);
    proto::m_role_stall_request_tos open;
    open.m_name = "Ann's Stones";
    request(ann, open);
    ASSERT_TRUE(ann.last<proto::m_role_stall_request_toc>().m_succ);
    // The new period is counted from the reopening and lasts the full two hours again, without
    // anything carried over from the first one.
    EXPECT_EQ(ann.last<proto::m_role_stall_request_toc>().m_finish_time, now + 2 * 3600);
    ASSERT_EQ(ann.last<proto::m_role_stall_update_toc>().m_goods.size(), 1u);
    // The very purchase refused above now passes, so the goods kept their entry id while the stall
    // was closed.
    request(bo, purchase);
    EXPECT_TRUE(bo.last<proto::m_role_stall_buy_toc>().m_succ);
}

// Each refused listing differs from an accepted one in a single respect, so the refusal can be
// pinned to the binding, the price or the amount.
TEST_F(CommerceHandlersTest, AStallRefusesBadNamesBoundGoodsPricesAndRepeatedTakeOffs) {
    proto::m_role_stall_request_tos open;
    // Empty, too long, broken UTF-8, an overlong zero, a delete character.
    for (const std::string name : {"", "thirteen char", "\xff\xfe", "a\xc0\x80", "a\x7f"}) {
        // The thirteen characters are one past the limit: the twelve of "Ann's Stones" are
        // accepted in the other tests. No stall has been opened yet, so an earlier success cannot
        // be what refuses these.
        open.m_name = name;
        request(ann, open);
        EXPECT_FALSE(ann.last<proto::m_role_stall_request_toc>().m_succ) << name;
    }
    // Two characters that take six bytes in UTF-8: text outside ASCII is accepted as long as it is
    // well formed.
    open.m_name = "\u6797\u8bb0";
    request(ann, open);
    ASSERT_TRUE(ann.last<proto::m_role_stall_request_toc>().m_succ);
    change(ann, [](auto& s) {
        s.grant(40010002, 2);
        s.grant(20010002, 5);
        // The goods granted last stand at the end of the bag, so this binds the second kind and
        // leaves the first free to sell.
        s.goods.back().m_bind = true;
    });
    const auto goods = store(ann).goods;
    proto::m_role_stall_shangjia_tos list;
    list.m_goods.m_goods_id = goods.back().m_id;
    list.m_goods.m_amount = 1;
    list.m_goods.m_price = 10;
    request(ann, list);
    EXPECT_FALSE(ann.last<proto::m_role_stall_shangjia_toc>().m_succ);
    // Now the unbound goods with a valid amount, so the price alone is at fault.
    list.m_goods.m_goods_id = goods.front().m_id;
    list.m_goods.m_price = 1000000;
    request(ann, list);
    EXPECT_FALSE(ann.last<proto::m_role_stall_shangjia_toc>().m_succ);
    // The price is good again, but three are offered while the bag holds two.
    list.m_goods.m_price = 10;
    list.m_goods.m_amount = 3;
    request(ann, list);
    EXPECT_FALSE(ann.last<proto::m_role_stall_shangjia_toc>().m_succ);
    list.m_goods.m_amount = 2;
    request(ann, list);
    ASSERT_TRUE(ann.last<proto::m_role_stall_shangjia_toc>().m_succ);
    const int entry = ann.last<proto::m_role_stall_update_toc>().m_goods.at(0).m_entry_id;
    proto::m_role_stall_xiajia_tos off;
    proto::p_xiajia_goods_info line;
    line.m_entry_id = entry;
    // The same entry twice in one message would hand the goods back twice if each line were
    // handled without looking at the others. The whole request is refused, so the single line sent
    // next still finds its goods on sale.
    off.m_goods = {line, line};
    request(ann, off);
    EXPECT_FALSE(ann.last<proto::m_role_stall_xiajia_toc>().m_succ);
    off.m_goods = {line};
    request(ann, off);
    EXPECT_TRUE(ann.last<proto::m_role_stall_xiajia_toc>().m_succ);
    // Both stones are back, once: the refused request returned nothing.
    EXPECT_EQ(store(ann).held(40010002), 2);
}

// Draw kind 1 is the free draw, 2 a single paid one and 3 ten paid ones.
TEST_F(CommerceHandlersTest, TheFreeDrawComesEverySixHoursAndPaidDrawsTakeTheirPrice) {
    std::int64_t now = 1'700'000'000;
    world.setClock([&now] { return now; });
    // Prices come from the loaded tables instead of being written out, so the test still holds
    // when the sample prices change.
    const auto& prices = server::ItemTables::get().config.shenBing;
    request(ann, proto::m_shop_draw_info_tos{});
    // A role that has never drawn does not have to wait for its first free draw.
    EXPECT_EQ(ann.last<proto::m_shop_draw_info_toc>().m_free.m_wait, 0);
    proto::m_shop_draw_get_tos draw;
    draw.m_draw_kind = 1;
    request(ann, draw);
    ASSERT_TRUE(ann.last<proto::m_shop_draw_get_toc>().m_succ);
    EXPECT_EQ(ann.last<proto::m_shop_draw_get_toc>().m_goods.size(), 1u);
    request(ann, draw);
    EXPECT_FALSE(ann.last<proto::m_shop_draw_get_toc>().m_succ);
    request(ann, proto::m_shop_draw_info_tos{});
    // The wait is given in seconds still to go. The test's clock has not moved since the draw, so
    // it is the full six hours.
    EXPECT_EQ(ann.last<proto::m_shop_draw_info_toc>().m_free.m_wait, 6 * 3600);
    EXPECT_EQ(ann.last<proto::m_shop_draw_info_toc>().m_single_count, 9);
    // A paid draw without gold is refused; ten draws take the ten-draw price and give ten prizes.
    draw.m_draw_kind = 2;
    request(ann, draw);
    EXPECT_FALSE(ann.last<proto::m_shop_draw_get_toc>().m_succ);
    // Gives exactly the price and no bound gold, so an end balance of 0 shows that the full price
    // was taken in gold.
    change(ann, [&](auto& s) {
        s.gold = prices.lotteryten;
        s.goldBind = 0;
    });
    draw.m_draw_kind = 3;
    request(ann, draw);
    ASSERT_TRUE(ann.last<proto::m_shop_draw_get_toc>().m_succ);
    EXPECT_EQ(ann.last<proto::m_shop_draw_get_toc>().m_goods.size(), 10u);
    EXPECT_EQ(store(ann).gold, 0);
    // Exactly six hours are enough; the wait does not need one second more.
    now += 6 * 3600;
    draw.m_draw_kind = 1;
    request(ann, draw);
    EXPECT_TRUE(ann.last<proto::m_shop_draw_get_toc>().m_succ);
}

// The fourth renewal is refused for lack of gold, then passes with exactly its price.
TEST_F(CommerceHandlersTest, MysteryRenewalsAreFreeThriceADayThenPaid) {
    const auto& config = server::ItemTables::get().config.shopShenmi;
    for (int i = 0; i < 3; ++i) {
        request(ann, proto::m_shenmi_shop_refresh_tos{});
        EXPECT_TRUE(ann.last<proto::m_shenmi_shop_refresh_toc>().m_succ) << i;
    }
    request(ann, proto::m_shenmi_shop_refresh_tos{});
    EXPECT_FALSE(ann.last<proto::m_shenmi_shop_refresh_toc>().m_succ);
    // The argument is the number of renewals already made. The refused fourth is not among them:
    // the retry costs refreshPrice(3) and leaves 0, so a refusal does not raise the price.
    change(ann, [&](auto& s) { s.gold = config.refreshPrice(3); });
    request(ann, proto::m_shenmi_shop_refresh_tos{});
    EXPECT_TRUE(ann.last<proto::m_shenmi_shop_refresh_toc>().m_succ);
    EXPECT_EQ(store(ann).gold, 0);
}

// A period follows the calendar and not the first visit: the clock starts one hour into day 1000
// since the epoch, and the offer ends where day 1001 begins, 23 hours later.
TEST_F(CommerceHandlersTest, PromotionsEndWithTheirPeriodAndOfferTheirUnitsAgainInTheNext) {
    std::int64_t now = 24 * 3600 * 1000 + 3600;
    world.setClock([&now] { return now; });
    change(ann, [](auto& s) { s.gold = 1000; });
    request(ann, proto::m_promotion_info_tos{});
    const auto first = ann.last<proto::m_promotion_info_toc>().m_goods.at(0);
    EXPECT_EQ(first.m_end_time, 24 * 3600 * 1001);
    EXPECT_EQ(first.m_stock, 8);
    proto::m_promotion_buy_tos buy;
    buy.m_entry_id = first.m_entry_id;
    // One more than the 8 in stock. The request is refused whole, and the next one can still buy
    // all 8.
    buy.m_amount = 9;
    request(ann, buy);
    EXPECT_FALSE(ann.last<proto::m_promotion_buy_toc>().m_succ);
    buy.m_amount = 8;
    request(ann, buy);
    ASSERT_TRUE(ann.last<proto::m_promotion_buy_toc>().m_succ);
    EXPECT_EQ(store(ann).gold, 1000 - 8 * first.m_price);
    request(ann, proto::m_promotion_info_tos{});
    EXPECT_EQ(ann.last<proto::m_promotion_info_toc>().m_goods.at(0).m_stock, 0);
    // The end time itself already belongs to the next period, so the units are back at that very
    // second.
    now = first.m_end_time;
    request(ann, proto::m_promotion_info_tos{});
    EXPECT_EQ(ann.last<proto::m_promotion_info_toc>().m_goods.at(0).m_stock, 8);
}

TEST_F(CommerceHandlersTest, TheMysteryShopRestocksAtItsRenewalHours) {
    // Broken-down time counts years from 1900 and months from 0, so this is 7 March 2015, 5:30.
    // The renewal hours are local ones, hence mktime, and -1 lets it work out daylight saving for
    // itself.
    std::tm local{};
    local.tm_year = 2015 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 5;
    local.tm_min = 30;
    local.tm_isdst = -1;
    std::int64_t now = std::mktime(&local);
    world.setClock([&now] { return now; });
    change(ann, [](auto& s) { s.gold = 10000; });
    // Five units use up the line until the next renewal. The same order passes after 6 without any
    // gold being added, so the one refused in between failed on the stock and not on the balance.
    proto::m_shop_buy_tos pack = buy(1, 5, 2);
    pack.m_shop_id = 30001;
    request(ann, pack);
    ASSERT_TRUE(ann.last<proto::m_shop_buy_toc>().m_succ);
    request(ann, pack);
    EXPECT_FALSE(ann.last<proto::m_shop_buy_toc>().m_succ);
    now += 3600;  // 6:30, past the renewal at 6
    request(ann, pack);
    EXPECT_TRUE(ann.last<proto::m_shop_buy_toc>().m_succ);
}

// Runs the whole server and talks to its payment pages over HTTP, as a client placing orders and
// as a partner reporting payments. The results are read straight from the server's world and
// database.
class PaymentServiceTest : public ::testing::Test {
protected:
    // The two keys are set before the server starts, and the client is made after it, when the web
    // port can be asked for. A failed start ends the set-up, and the test body is then skipped.
    void SetUp() override {
        server_testing::useSampleTables();
        local.settings().signingKey = "k3Y9f0Qa7LmZ2xW4";
        local.settings().paymentNoticeKey = kNoticeKey;
        ASSERT_TRUE(local.start());
        server::FeatureHandlers::installAll(handlers);
        web = std::make_unique<httplib::Client>("127.0.0.1", local.web().port());
        // The account is the one that facts() names, so the orders are placed for a role that
        // belongs to it.
        roleId = local.world().createRole("qev125001", "Ann");
    }
    void TearDown() override { local.stop(); }

    // The key is the one fact a test varies, which lets it sign an otherwise correct order with
    // the wrong key.
    commerce::PaymentFacts facts(const std::string& key) const {
        return {.signingKey = key,
                .gameName = "mirewood",
                .serverId = "1",
                .userId = "100001",
                .account = "qev125001",
                .gameAccount = "qev125001",
                .roleId = roleId};
    }
    /// An order of the offer at its price; by default the plain gold offer of that price.
    rapidjson::Document order(const std::string& key, int money, const std::string& payType = "zfb", int offer = 0) {
        commerce::PaymentFacts f = facts(key);
        // Price 30 stands for offer 5, 98 for offer 6 and anything else for offer 7. An order for
        // 31 therefore names offer 7 and is refused for its price.
        if (offer == 0) offer = money == 30 ? 5 : money == 98 ? 6 : 7;
        const auto body = commerce::orderBody(f, payType, "2015-03-0712:30:05", money, offer, [](const std::string& v) {
            return httplib::detail::encode_query_param(v);
        });
        rapidjson::Document doc;
        const auto result = web->Post("/pay/order/pay_welk.jsp", body, "application/x-www-form-urlencoded");
        // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
        // value. Without an answer the document stays null, so a caller has to check it before
        // reading a member.
        EXPECT_TRUE(result);
        if (result) doc.Parse(result->body.c_str());
        return doc;
    }
    // Reports a payment and gives the HTTP status, or 0 when no answer came. The signature covers
    // the order id and the amount, so it always fits the two sent; another key makes it a wrong
    // one.
    int notify(const std::string& path, const std::string& orderId, int amount, const std::string& key = kNoticeKey) {
        const auto sign = commerce::noticeSignature(key, orderId, amount);
        const auto result =
            web->Post(path, "orderid=" + orderId + "&amount=" + std::to_string(amount) + "&sign=" + sign,
                      "application/x-www-form-urlencoded");
        return result ? result->status : 0;
    }
    // The order id, or an empty string when the order was refused, so that tests can check either
    // outcome with empty().
    std::string placed(int money, int offer) {
        const auto reply = order("k3Y9f0Qa7LmZ2xW4", money, "zfb", offer);
        return reply.IsObject() && reply.HasMember("orderid") ? reply["orderid"].GetString() : std::string{};
    }
    std::int64_t gold() { return server::ItemStore::load(*local.world().role(roleId)).gold; }
    std::int64_t goldBind() { return server::ItemStore::load(*local.world().role(roleId)).goldBind; }
    // Asks the handler directly with a session of its own, on the world the server runs on, so it
    // sees what a notice has just credited.
    std::vector<proto::p_pay_count> payCounts() {
        CaptureSession session{1};
        session.roleId = roleId;
        server_testing::callHandler(handlers, local.world(), session, proto::m_vip_pay_count_tos{});
        return session.last<proto::m_vip_pay_count_toc>().m_pay_counts;
    }

    // Static because it is the default key of notify(), and a default argument cannot name a
    // non-static member.
    static constexpr const char* kNoticeKey = "N0t1ceKeyOfTheServerAndPartner00";
    server::HandlerSet handlers;

    server::LocalServer local{server::LocalServer::Options{}};
    std::unique_ptr<httplib::Client> web;
    int roleId = 0;
};

// The answer's succ is a string: "1" for an accepted order, "0" for a wrong signature and "3" for
// an offer and price that do not belong together.
TEST_F(PaymentServiceTest, AnOrderSignedWithAnotherKeyIsRefused) {
    EXPECT_STREQ(order("0000000000000000", 30)["succ"].GetString(), "0");
    EXPECT_STREQ(order("k3Y9f0Qa7LmZ2xW4", 31)["succ"].GetString(), "3");
    const auto placed = order("k3Y9f0Qa7LmZ2xW4", 98);
    ASSERT_STREQ(placed["succ"].GetString(), "1");
    EXPECT_TRUE(placed["orderid"].IsString());
}

// An order paid by "wx" is reported in hundredths, 98 as 9800, while the other partner reports
// whole units. A notice on the wrong partner's path or in the wrong unit gets 400 and leaves the
// order open.
TEST_F(PaymentServiceTest, AnOrderIsCreditedOnceWhateverTheNoticesAndItsPartnerKeepsItsAmount) {
    const auto placed = order("k3Y9f0Qa7LmZ2xW4", 98, "wx");
    ASSERT_STREQ(placed["succ"].GetString(), "1");
    const std::string id = placed["orderid"].GetString();
    EXPECT_EQ(notify("/pay/alipay_notify", id, 98), 400);
    EXPECT_EQ(notify("/pay/wxpay_notify", id, 98), 400);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(notify("/pay/wxpay_notify", id, 9800), 200);
    EXPECT_EQ(gold(), 980);
    // The repeated notice is answered with 200 like the first but adds nothing, either to the gold
    // or to the lifetime total below.
    EXPECT_EQ(notify("/pay/wxpay_notify", id, 9800), 200);
    EXPECT_EQ(gold(), 980);
    EXPECT_EQ(local.world().role(roleId)->number("vip.total_gold"), 980);
    // The signature is good here, so the 404 is for the order id that nobody placed.
    EXPECT_EQ(notify("/pay/alipay_notify", "MW0000000000000000", 98), 404);
}

TEST_F(PaymentServiceTest, AnOrderBuysTheOfferItNamesThoughAnotherSharesItsPrice) {
    // The month card and the pouch of 300 gold both cost 30.
    const auto pouch = placed(30, 5);
    ASSERT_FALSE(pouch.empty());
    EXPECT_EQ(notify("/pay/alipay_notify", pouch, 30), 200);
    EXPECT_EQ(gold(), 300);
    EXPECT_EQ(goldBind(), 30);
    ASSERT_EQ(payCounts().size(), 1u);
    EXPECT_EQ(payCounts()[0].m_offer_id, 5);
    // Offer 1 at the same price of 30. Had the order been matched by price alone, it could have
    // been credited as a second pouch.
    const auto card = placed(30, 1);
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(notify("/pay/alipay_notify", card, 30), 200);
    EXPECT_EQ(commerce::payRecord(payCounts(), 1).count, 1);
    EXPECT_EQ(goldBind(), 30) << "a card's ext is its daily gold";
    // An offer at another price, an unknown offer and an order naming none are refused.
    EXPECT_STREQ(order("k3Y9f0Qa7LmZ2xW4", 98, "zfb", 5)["succ"].GetString(), "3");
    EXPECT_STREQ(order("k3Y9f0Qa7LmZ2xW4", 30, "zfb", 99)["succ"].GetString(), "3");
    // order() always names an offer, so this body is built by hand and cut from the offer field to
    // its end. If the field were renamed, find() would give npos and erase() would throw.
    auto none = commerce::orderBody(facts("k3Y9f0Qa7LmZ2xW4"), "zfb", "2015-03-0712:30:05", 30, 5,
                                    [](const std::string& v) { return httplib::detail::encode_query_param(v); });
    none.erase(none.find("&offer="));
    const auto reply = web->Post("/pay/order/pay_welk.jsp", none, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->body.find(R"("succ":"3")"), std::string::npos);
}

// The offer closes with its first payment and not with its first order, so two orders can be open
// together. Each pays 6 * 10 = 60 gold, 120 in all, while the bonus of 60 bound gold and the
// purchase count of 1 come from the first alone.
TEST_F(PaymentServiceTest, AOnceOnlyOfferOrderedTwiceBeforePaymentPaysItsBonusOnce) {
    const auto first = placed(6, 3);
    const auto second = placed(6, 3);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(notify("/pay/alipay_notify", first, 6), 200);
    EXPECT_EQ(notify("/pay/alipay_notify", second, 6), 200);
    EXPECT_EQ(gold(), 120) << "both orders were paid: both give their gold";
    EXPECT_EQ(goldBind(), 60) << "the once-only bonus comes once";
    EXPECT_EQ(commerce::payRecord(payCounts(), 3).count, 1);
    EXPECT_TRUE(placed(6, 3).empty()) << "and the offer is gone from the page";
}

TEST_F(PaymentServiceTest, ANoticeWithoutTheNoticeKeysSignatureCreditsNothing) {
    const auto id = placed(98, 6);
    ASSERT_FALSE(id.empty());
    // The order-signing key is every client's: it signs no notice.
    EXPECT_EQ(notify("/pay/alipay_notify", id, 98, "k3Y9f0Qa7LmZ2xW4"), 403);
    // notify() adds a signature to each notice, so the one without any is posted directly.
    const auto bare =
        web->Post("/pay/alipay_notify", "orderid=" + id + "&amount=98", "application/x-www-form-urlencoded");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 403);
    EXPECT_EQ(gold(), 0);
    // The two refused notices did not use the order up: the properly signed one is still credited
    // in full.
    EXPECT_EQ(notify("/pay/alipay_notify", id, 98), 200);
    EXPECT_EQ(gold(), 980);
}

TEST_F(PaymentServiceTest, AnOrderWhoseRoleCannotBeCreditedStaysUnpaid) {
    const auto id = placed(98, 6);
    ASSERT_FALSE(id.empty());
    {
        // Removes the role behind the server's back. The block closes this transaction before the
        // notice makes the server open its own.
        server::store::Transaction tx(local.world().database());
        tx.prepare("DELETE FROM roles WHERE id = ?").bind(1, roleId).run();
        tx.commit();
    }
    EXPECT_EQ(notify("/pay/alipay_notify", id, 98), 500);
    server::store::Transaction tx(local.world().database());
    // The failed credit must not mark the order as paid, or the buyer's money would be recorded as
    // settled with nothing given. The order's row is read directly, as gold() would look up a role
    // that is gone.
    EXPECT_EQ(tx.prepare("SELECT credited FROM pay_orders WHERE order_id = ?").bind(1, id).oneInteger(), 0);
    tx.commit();
}

TEST_F(PaymentServiceTest, AMonthCardRunsFromItsPaymentNotItsOrder) {
    std::int64_t now = 1'700'000'000;
    local.world().setClock([&now] { return now; });
    const auto id = placed(30, 1);
    ASSERT_FALSE(id.empty());
    // Three days pass without another order. An unpaid order this old is still found by its
    // notice; the next test shows old ones gone once a new order has been placed.
    now += 3 * 86400;
    EXPECT_EQ(notify("/pay/alipay_notify", id, 30), 200);
    EXPECT_EQ(commerce::payRecord(payCounts(), 1).time, now);
}

// A role may have five open orders. Paid orders and those more than an hour old do not count
// towards the five, but an older unpaid one can still be paid until it is removed after a day.
TEST_F(PaymentServiceTest, ARoleHoldsAFewOpenOrdersAndAnUnpaidOneIsKeptADay) {
    std::int64_t now = 1'700'000'000;
    local.world().setClock([&now] { return now; });
    // Counts the rows of all orders, paid or not; -1 would mean that the query gave no number.
    const auto stored = [this] {
        server::store::Transaction tx(local.world().database());
        const auto count = tx.prepare("SELECT COUNT(*) FROM pay_orders").oneInteger().value_or(-1);
        tx.commit();
        return count;
    };
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(placed(98, 6));
    for (const auto& id : ids) ASSERT_FALSE(id.empty());
    EXPECT_STREQ(order("k3Y9f0Qa7LmZ2xW4", 98, "zfb", 6)["succ"].GetString(), "-2") << "the service is busy for it";
    // A paid order is open no more; an unpaid one an hour old neither, and is still paid when its notice comes.
    EXPECT_EQ(notify("/pay/alipay_notify", ids[0], 98), 200);
    // The payment freed one place and this order takes it, so the next is refused again. Six
    // orders are stored now, one paid and five open.
    EXPECT_FALSE(placed(98, 6).empty());
    EXPECT_TRUE(placed(98, 6).empty());
    // One second past the hour, the five open orders no longer fill the limit, and a seventh order
    // is accepted.
    now += 3601;
    EXPECT_FALSE(placed(98, 6).empty());
    EXPECT_EQ(notify("/pay/alipay_notify", ids[1], 98), 200);
    EXPECT_EQ(gold(), 2 * 980);
    EXPECT_EQ(stored(), 7);
    // A day on, the unpaid ones of the first hour are gone; the paid ones stay.
    now += 86400 - 3600;
    // 3601 + 82800 = 86401 seconds have passed since the first orders, one more than a day. The
    // seventh order is 82800 seconds old and stays.
    EXPECT_FALSE(placed(98, 6).empty());
    // Two paid orders, the seventh one and the one just placed. The four unpaid ones of the first
    // hour were removed, so the notice for one of them finds nothing.
    EXPECT_EQ(stored(), 2 + 1 + 1);
    EXPECT_EQ(notify("/pay/alipay_notify", ids[2], 98), 404);
}

}  // namespace
