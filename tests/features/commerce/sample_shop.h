/*
 * Builds shop replies, promotions and stalls in memory and gives the commerce code a host that
 * records calls instead of acting on them. Prices go into goods, and goods into a reply that a
 * test can deliver as if the server had sent it. A test registers the host, lets a screen act and
 * then reads the host's public fields. The role data goes into shared singletons instead, so it
 * stays set until something writes it again, and it should be filled in before a screen that reads
 * it opens.
 */
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/escort_vip_tables.h"
#include "data/iap_table.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/items/sample_bag.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_stall_goods_info.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/p_promotion_goods_info.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"

// A shop for the gallery and the screen tests: the mall's goods of several kinds (fixed, rising by a percentage and
// by a step, limited and not, with VIP prices), two promotions, and a role at VIP level 1 on the sample bag. The host
// keeps what the screens pay and toast.

namespace commerce_sample {

// With the defaults, mode 0 and step 0, the line is a fixed price. The other modes use step to
// raise it.
inline proto::p_shop_currency price(int kind, int base, int mode = 0, int step = 0) {
    proto::p_shop_currency line;
    line.m_currency = kind;
    line.m_base = base;
    line.m_price_mode = mode;
    line.m_step = step;
    return line;
}

inline proto::p_shop_goods_info goods(int shop, int entry, int typeId, std::vector<proto::p_shop_currency> normal,
                                      std::vector<proto::p_shop_currency> vip = {}, int stock = -1, int bought = 0) {
    proto::p_shop_goods_info g;
    g.m_shop_id = shop;
    g.m_entry_id = entry;
    g.m_type_id = typeId;
    g.m_price = std::move(normal);
    g.m_vip_price = std::move(vip);
    // A negative stock means unlimited, and the message then carries a stock of 0. A stock of 0
    // passed in also gives 0, but with m_limited set: that is sold out. A reader must therefore
    // look at m_limited before m_stock.
    g.m_limited = stock >= 0;
    g.m_stock = stock < 0 ? 0 : stock;
    g.m_bought = bought;
    return g;
}

inline proto::m_shop_all_goods_toc mallGoods() {
    proto::m_shop_all_goods_toc reply;
    reply.m_shop_id = 10001;
    // Entry 5 passes a stock of 0 and is sold out, while entries 1, 4 and 6 leave it at -1 and are
    // unlimited. Entry 2 has 5 left and 1 bought already, so its rising price is past the first
    // step.
    reply.m_goods = {
        goods(10001, 1, 20010002, {price(2, 10)}, {price(2, 8)}),
        goods(10001, 2, 40010002, {price(2, 100, 1, 20)}, {}, 5, 1),
        goods(10001, 3, 30010001, {price(4, 50, 2, 5)}, {}, 10, 3),
        goods(10001, 4, 20010001, {price(1, 5000)}, {price(1, 4000)}),
        goods(10001, 5, 92000001, {price(2, 300)}, {}, 0, 2),
        goods(10001, 6, 80010002, {price(4, 99)}),
    };
    return reply;
}

// The list price comes before the price to pay, and both are plain ints, so a swap would compile.
// endTime is stored as given, not counted from now.
inline proto::p_promotion_goods_info promotion(int id, int typeId, int stock, int listPrice, int price, int endTime,
                                               int badge = 0) {
    proto::p_promotion_goods_info offer;
    offer.m_entry_id = id;
    offer.m_type_id = typeId;
    offer.m_stock = stock;
    offer.m_list_price = listPrice;
    offer.m_price = price;
    offer.m_end_time = endTime;
    offer.m_badge = badge;
    return offer;
}

/// Keeps the payments and help pages the screens ask for.
class SampleCommerceHost : public commerce::CommerceHost {
public:
    // Returns a copy, so changing facts affects the next call and not what a caller already holds.
    commerce::PaymentFacts paymentFacts() const override { return facts; }
    std::string devicePayTime() const override { return payTime; }
    void pay(commerce::PayPartner partner, const std::string& orderId, const std::string& name, int amount,
             const std::string& /*subject*/, const std::string& notifyUrl) override {
        // The braces fill Payment in the order of its fields, so the two must change together. The
        // subject is left out of the record.
        payments.push_back({partner, orderId, name, amount, notifyUrl});
    }
    void fatalError(const std::string& text) override { errors.push_back(text); }
    void silverDropEffect() override { ++silverDrops; }
    bool restrictedMap() const override { return restricted; }
    int roleState() const override { return state; }
    std::vector<MapStall> mapStalls() const override { return stalls; }
    // Adds the two axis distances instead of taking the straight line: from the default place 0, 0
    // to 3, -4 it is 7.
    int distanceTo(int x, int y) const override { return std::abs(x - ownX) + std::abs(y - ownY); }
    void walkTo(int x, int y, int stopShort, std::function<void()> arrived) override {
        walks.push_back({x, y, stopShort});
        // The walk doesn't arrive by itself. The test calls onArrival when the role should be
        // there, which lets it check the state in between. A second walk replaces the first one's
        // callback, and before any walk it is empty, so calling it would throw.
        onArrival = std::move(arrived);
    }

    struct Payment {
        commerce::PayPartner partner;
        std::string orderId;
        std::string name;
        int amount;
        std::string notifyUrl;
    };
    // Designated initializers must keep the order in which PaymentFacts declares its fields. The
    // signature and body tests spell these values out, so a change here needs a change there.
    commerce::PaymentFacts facts{.signingKey = "k3Y9f0Qa7LmZ2xW4",
                                 .gameName = "mirewood",
                                 .serverId = "1",
                                 .userId = "10086",
                                 .account = "qev125001",
                                 .gameAccount = "g10086",
                                 .roleId = 7,
                                 .orderUrl = "http://127.0.0.1:1/pay/order",
                                 .alipayNotifyUrl = "http://127.0.0.1:1/pay/alipay_notify",
                                 .wxpayNotifyUrl = "http://127.0.0.1:1/pay/wxpay_notify"};
    // Date and time run together without a space, the same shape the order tests sign.
    std::string payTime = "2015-03-0712:30:05";
    std::vector<Payment> payments;
    std::vector<std::string> errors;
    int silverDrops = 0;
    bool restricted = false;
    int state = 0;
    std::vector<MapStall> stalls;
    int ownX = 0;
    int ownY = 0;
    struct Walk {
        int x, y, stopShort;
    };
    std::vector<Walk> walks;
    std::function<void()> onArrival;
};

/// The sample bag, the shop tables and a role of level 40 at VIP level 1 that recharged 420 gold.
inline void fillSampleRole(items_sample::SampleHost& items, int vipLevel = 1) {
    // The bag is filled and the tables are loaded before the role's fields are set.
    items_sample::fillSampleBag(items);
    data::XVipXml::Instance()->loadXml();
    data::XIAPXml::Instance()->loadXml();
    auto* role = XRoleCache::Instance();
    // Level 40 is above the 32 at which the mental-art test opens art 8, but the two samples are
    // independent.
    role->_role.m_attr.m_level = 40;
    role->_vip.m_vip_level = vipLevel;
    role->_vip.m_total_gold = 420;
    // Clears what an earlier test may have left in the shared cache, so no VIP reward counts as
    // taken.
    role->_vip.m_rewarded_levels = {};
    // The shop tests expect this number as the text 260 in the Dovrak amount.
    role->_role.m_attr.m_douqi = 260;
}

inline proto::p_stall_goods_info stallGoods(int entry, const proto::p_goods& goods, int amount, int price) {
    proto::p_stall_goods_info info;
    info.m_entry_id = entry;
    // The goods are copied into the entry, so later changes to the argument don't reach it.
    info.m_goods = goods;
    info.m_amount = amount;
    info.m_price = price;
    return info;
}

/// A stall of equipment, potions and stones.
inline std::vector<proto::p_stall_goods_info> sampleStall() {
    auto staff = items_sample::sampleGoods(31, 10011401, 1, 30);
    // Has to be set before the return below, where stallGoods copies the staff.
    staff.m_sub_quality = 5;
    auto robe = items_sample::sampleGoods(32, 10021301, 1, 18);
    // Each amount repeats the count given to sampleGoods, as with 20 and 20 here. stallGoods
    // doesn't compare them, so keep the two equal when changing one.
    return {stallGoods(1, staff, 1, 1200), stallGoods(2, items_sample::sampleGoods(33, 20010002, 20), 20, 15),
            stallGoods(3, robe, 1, 640), stallGoods(4, items_sample::sampleGoods(34, 40010002, 6), 6, 88),
            stallGoods(5, items_sample::sampleGoods(35, 30010001, 3), 3, 260)};
}

}  // namespace commerce_sample
