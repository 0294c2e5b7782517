// The commerce screens with the sample shop: the mall with its promotions, the purchase dialogs, the draw and its
// result, recharge with its month cards and the payment choice, and the recharge rewards.

#include "data/table_context.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/recharge/payment_choice.h"
#include "features/commerce/recharge/recharge_page.h"
#include "features/commerce/sample_shop.h"
#include "features/commerce/shop/currency_shop.h"
#include "features/commerce/shop/draw_page.h"
#include "features/commerce/shop/mall.h"
#include "features/commerce/shop/mall_buy.h"
#include "features/commerce/shop/mystery_shop.h"
#include "features/commerce/shop/promotions.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_browser.h"
#include "features/commerce/stall/stall_listing.h"
#include "features/commerce/stall/stall_records.h"
#include "features/items/bag_cache.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_toc.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_toc.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_pay_count.h"
#include "protocol/messages/shared_records/p_stall_history_info.h"
#include "protocol/messages/shop/m_promotion_buy_toc.h"
#include "protocol/messages/shop/m_promotion_info_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_add_toc.h"
#include "protocol/messages/shop/m_shenmi_shop_refresh_toc.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"

namespace {

// Passed to fillSampleRole at the start of each build. Static storage keeps it available for as
// long as the screens run.
items_sample::SampleHost g_items;
// Unlike the other sample host, this one is changed by the builds: some set its state or its
// stalls, and closeAll puts both back.
commerce_sample::SampleCommerceHost g_commerce;

// Names the message by its own type, so a payload cannot be sent under the wrong name. The message
// is passed by address and lives only as long as the calling build.
template <class M>
void deliver(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Closes the panels while the commerce host is still installed, then withdraws it and resets the
// state and stalls that single builds changed, so that a stall screen leaves neither to the next
// one.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
    commerce::setCommerceHost(nullptr);
    g_commerce.state = 0;
    g_commerce.stalls.clear();
}

// Registers a build behind the shared setup. The role is filled and the host installed before
// build() runs, so a build may change either and open its layers. The settle argument is 4 unless
// a screen needs more frames.
void screen(const char* name, std::function<void()> build, int settle = 4) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene&) {
                                           commerce_sample::fillSampleRole(g_items);
                                           commerce::setCommerceHost(&g_commerce);
                                           build();
                                       },
                                   .close = closeAll,
                                   .settleFrames = settle});
}

// The page is chosen before the push, so the shop opens on it at once instead of switching
// afterwards.
commerce::XShop* openShop(int page) {
    auto* shop = commerce::XShop::create();
    shop->setPage(page);
    shop->push();
    return shop;
}

// Reads the clock of the table context when called. The calls sit inside the builds, so times are
// relative to the moment a screen is built and not to the moment it is registered.
int now() {
    return static_cast<int>(data::tableContext().serverTime());
}

// Delivers the three replies the mall needs. The shop must already be open, so callers run
// openShop first.
void fillMall() {
    auto goods = commerce_sample::mallGoods();
    deliver(goods);
    // Left at its defaults; only the arrival of this reply matters here.
    proto::m_system_reward_silver_panel_toc silver;
    deliver(silver);
    proto::m_promotion_info_toc promotions;
    // 3725 seconds is 1 hour, 2 minutes and 5 seconds, so a countdown to this end has a non-zero
    // value in each part.
    promotions.m_goods = {commerce_sample::promotion(1, 40010002, 8, 120, 80, now() + 3725, 2)};
    deliver(promotions);
}

// Builds one pay record; the time is an absolute server time in seconds, as the callers derive it
// from now().
proto::p_pay_count payCount(int id, int time, bool canCollect) {
    proto::p_pay_count record;
    record.m_offer_id = id;
    record.m_time = time;
    record.m_can_collect = canCollect;
    return record;
}

// Runs during static initialization and stores the builds for later. They capture nothing and work
// on the globals and the singletons.
[[maybe_unused]] const bool registered = [] {
    screen("commerce_shop_mall", [] {
        openShop(commerce::kPageMall);
        fillMall();
    });
    screen("commerce_mall_buy", [] {
        openShop(commerce::kPageMall);
        fillMall();
        auto* dialog = commerce::XMallBuy::create();
        // Calls mallGoods again and takes the entry at index 1, so that list needs at least two
        // goods. It is the same source the mall behind the dialog was filled from.
        dialog->SetBuyGood(commerce_sample::mallGoods().m_goods[1]);
        // Called before show and after the good is set, so the dialog appears with the amount
        // already raised by one press.
        dialog->onButtonAdd();
        dialog->show();
    });
    screen("commerce_promotion_buy", [] {
        openShop(commerce::kPageMall);
        fillMall();
        auto* dialog = commerce::XPromotionBuy::create();
        // Repeats the arguments used in fillMall so that the dialog and the mall behind it show
        // the same promotion; a change belongs in both places.
        dialog->SetBuyGood(commerce_sample::promotion(1, 40010002, 8, 120, 80, now() + 3725, 2));
        dialog->onButtonAdd();
        dialog->show();
    });
    screen("commerce_shop_draw", [] {
        openShop(commerce::kPageDraw);
        proto::m_shop_draw_info_toc info;
        info.m_succ = true;
        // Read as seconds, 3661 is 1 hour, 1 minute and 1 second, which gives each part of a clock
        // a leading zero.
        info.m_free.m_wait = 3661;
        info.m_single_count = 5;
        info.m_ten_count = 1;
        deliver(info);
    });
    // Passes 24 * 12 = 288 settle frames instead of the usual 4, so the result has far longer to
    // play out than the other screens.
    screen(
        "commerce_draw_result",
        [] {
            openShop(commerce::kPageDraw);
            auto* result = commerce::XShenBingActiveLayer::create();
            std::vector<proto::p_goods> won;
            // Ten types, to fit the kDrawTen passed below; adding or removing one would break that
            // match.
            for (int type :
                 {10011401, 40010002, 20010002, 30010001, 10021301, 40010001, 80010001, 20010001, 10012501, 92000001}) {
                // Types that start with 1 come as one piece and the others as three: 10011401
                // gives 1, while 92000001 / 10000000 is 9 and gives 3.
                won.push_back(items_sample::sampleGoods(0, type, type / 10000000 == 1 ? 1 : 3));
            }
            result->setDrawInfo(won, commerce::kDrawTen);
            result->show();
        },
        24 * 12);
    screen("commerce_shop_recharge", [] {
        openShop(commerce::kPageRecharge);
        proto::m_vip_pay_count_toc counts;
        counts.m_is_open = true;
        // 86400 is the number of seconds in a day, so the two records are three and two days old.
        // Both can be collected.
        counts.m_pay_counts = {payCount(1, now() - 3 * 86400, true), payCount(4, now() - 2 * 86400, true)};
        deliver(counts);
    });
    screen("commerce_payment_choice", [] {
        openShop(commerce::kPageRecharge);
        // Opens recharge without a single pay record, in contrast to the recharge screen above,
        // and the payment choice is then shown on top of it.
        proto::m_vip_pay_count_toc counts;
        counts.m_is_open = true;
        deliver(counts);
        auto* choice = commerce::XIAPChoose::create();
        choice->setup(6, 100);
        choice->show();
    });
    screen("commerce_charge_rewards", [] {
        // The cached role is changed before the page opens. Level 2 is reached but only level 1 is
        // listed as rewarded, so the two levels differ in state.
        XRoleCache::Instance()->_vip.m_rewarded_levels = {1};
        XRoleCache::Instance()->_vip.m_vip_level = 2;
        openShop(commerce::kPageChargeReward);
    });
    screen("commerce_mystery_shop", [] {
        // Count and state are set before the layer is created, since the reply below carries only
        // the goods.
        XRoleCache::Instance()->_shenmiRefreshCount = 4;
        XRoleCache::Instance()->_shenmiState = 1;
        commerce::XShopShenmiLayer::create()->show();
        using commerce_sample::goods;
        using commerce_sample::price;
        proto::m_shop_all_goods_toc reply;
        reply.m_shop_id = commerce::kShopMystery;
        // The five goods use five different first numbers in their prices, 2, 1, 5, 8 and 4, and
        // the last argument of the fourth is 0, which brings the zero case into the list.
        reply.m_goods = {
            goods(30001, 1, 40010002, {price(2, 60)}, {}, 5), goods(30001, 2, 20010002, {price(1, 8000)}, {}, 10),
            goods(30001, 3, 30010001, {price(5, 40)}, {}, 2), goods(30001, 4, 10011401, {price(8, 3)}, {}, 0),
            goods(30001, 5, 80010001, {price(4, 20)}, {}, 9)};
        deliver(reply);
    });
    screen("commerce_currency_shop", [] {
        // The currency shop is added as a child here, so this panel supplies the background and
        // close button and is what gets pushed; closing it removes the shop as well.
        auto* host = createScreen<XPanel>();
        host->addBackground("data/commonui/screenfull.png");
        host->addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
        host->addChild(commerce::XMallDVKT::create(), 1);
        host->push();
        using commerce_sample::goods;
        using commerce_sample::price;
        proto::m_shop_all_goods_toc reply;
        reply.m_shop_id = commerce::kShopCurrency;
        reply.m_goods = {goods(20001, 1, 40010002, {price(5, 30)}, {}, 10), goods(20001, 2, 10021401, {price(5, 500)}),
                         goods(20001, 3, 20010002, {price(5, 5, 2, 1)}, {}, 20, 4)};
        deliver(reply);
    });
    // Uses 30 settle frames in place of 4.
    screen(
        "commerce_own_stall",
        [] {
            // The host's state is set before the layer is created. closeAll sets it back to 0, so
            // the next screen starts without it.
            g_commerce.state = 5;
            g_commerce.setStallFinishTime(now() + 3725);
            XRoleCache::Instance()->_stallName = "Bo's Bargains";
            commerce::XStallParentLayer::create()->push();
            proto::m_role_stall_update_toc update;
            update.m_goods = commerce_sample::sampleStall();
            deliver(update);
            // Fetched by tag because the pointer from create was not kept. The cast has to
            // succeed, as the result is used without a check.
            auto* stall = dynamic_cast<commerce::XStallParentLayer*>(
                LayerManager::Instance()->getDialogByTag(commerce::XStallParentLayer::kTag));
            // A row can be selected only once the update above has delivered the goods.
            stall->selling()->onListItemSelected(1);
        },
        30);
    screen("commerce_stall_listing", [] {
        g_commerce.state = 5;
        commerce::XStallParentLayer::create()->push();
        auto* dialog = commerce::XStallUpSettingLayer::create();
        // Looks up goods 7 in the bag cache, so the sample role filled by the wrapper has to hold
        // goods with that id.
        dialog->setGoods(items::XBagCache::Instance()->GetBagGoodInfo(7));
        // Two price presses and one amount press come after the goods are set and before show, so
        // the dialog appears with both values already changed.
        dialog->OnButtonClickAddPrice();
        dialog->OnButtonClickAddPrice();
        dialog->OnButtonClickAddNum();
        dialog->show();
    });
    screen("commerce_stall_records", [] {
        g_commerce.state = 5;
        commerce::XStallParentLayer::create()->push();
        // Shown ahead of the history reply, so the record layer is there to receive the lines.
        commerce::XStallRecordLayer::create()->show();
        proto::m_role_stall_history_toc history;
        const std::pair<const char*, const char*> sales[] = {
            {"Lin Mei", "Great Elixir"}, {"Bo", "Star Stone"}, {"Wang Dawei", "Rare Robe"}};
        int minutes = 0;
        for (const auto& [buyer, goods] : sales) {
            proto::p_stall_history_info line;
            // The counter steps up inside this line, so the time uses the old value and the amount
            // and gold use the new one. The first sale is 3600 seconds old with 2 pieces for 30,
            // the second 3000 with 4 for 60, the third 2400 with 6 for 90.
            line.m_time = now() - 3600 + 600 * minutes++;
            line.m_buyer = buyer;
            line.m_goods_name = goods;
            line.m_amount = minutes * 2;
            line.m_gold = 30 * minutes;
            history.m_history.push_back(line);
        }
        deliver(history);
    });
    screen("commerce_stall_list", [] {
        // The stalls are put into the host before the layer is created, and no reply is delivered.
        // closeAll empties the list again.
        g_commerce.stalls = {{101, "Bo's Bargains", "Bo", 20, 30},
                             {102, "Lin's Sundries", "Lin Mei", 40, 12},
                             {103, "Fine Blades", "Wang Dawei", 8, 9}};
        commerce::XStallOtherLayer::create()->show();
    });
    screen("commerce_stall_browser", [] {
        auto* browser = commerce::XStallOtherViewLayer::create();
        browser->show();
        // The request is made directly for stall 101, so the browser has been given the stall's id
        // and name before the goods arrive. Delivering the goods first would reverse the order of
        // request and reply.
        browser->send_m_role_stall_guangtan_tos(101, "Bo's Bargains");
        proto::m_role_stall_guangtan_toc goods;
        goods.m_goods = commerce_sample::sampleStall();
        deliver(goods);
    });
    screen("commerce_stall_buy", [] {
        auto* browser = commerce::XStallOtherViewLayer::create();
        browser->show();
        browser->send_m_role_stall_guangtan_tos(101, "Bo's Bargains");
        proto::m_role_stall_guangtan_toc goods;
        goods.m_goods = commerce_sample::sampleStall();
        deliver(goods);
        // The goods have to be delivered first, then a row selected, then the buy button pressed:
        // the purchase acts on the selected row, and a row exists only once the reply has filled
        // the list.
        browser->onListItemSelected(1);
        browser->onButtonBuy();
    });
    return true;
}();

}  // namespace
