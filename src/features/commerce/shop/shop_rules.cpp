/*
 * Settles what a shop window needs to know around a purchase. The parts fit in a chain:
 * chosenPrice gives a currency kind and a price rule, purchaseBalance turns the kind into a
 * balance, and purchaseAllowed weighs that balance against a total and the stock. After the
 * server's reply, matchingRow finds the row and applyPurchase brings it up to date. Nothing is
 * stored here; balances and configuration are read afresh on each call.
 */
#include "features/commerce/shop/shop_rules.h"

#include <algorithm>

#include "data/game_config.h"
#include "features/commerce/commerce_host.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "foundation/saturating.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/shop/p_shop_goods_info.h"

namespace commerce {

CurrencyLook currencyLook(int kind) {
    switch (kind) {
        case kCurrencySilver:
            return {"data/shop/shop/silver.png", "data/shop/shop/silver_vip1.png", "data/shop/shop/silver_vip2.png"};
        case kCurrencyGold:
            return {"data/shop/shop/gold.png", "data/shop/shop/gold_vip1.png", "data/shop/shop/gold_vip2.png"};
        case kCurrencyBoundGold:
            return {"data/shop/shop/gold_bind.png", "data/shop/shop/gold_bind_vip1.png",
                    "data/shop/shop/gold_bind_vip2.png"};
        case kCurrencyDovrak:
            return {"data/shop/shop/dvk.png", "", ""};
        case kCurrencyPoints:
            return {"data/shop/shop/jifen.png", "", ""};
        case kCurrencyFamilyScore:
            return {"data/family/main/familyscore.png", "", ""};
        case kCurrencyCrystal:
            return {"data/shop/shop/xjsp.png", "", ""};
        default:
            return {};
    }
}

std::string priceText(int kind, std::int64_t price) {
    if (kind == kCurrencySilver) return items::itemsHost().formatSilver(price);
    return std::to_string(price);
}

std::int64_t purchaseBalance(int kind) {
    const auto* bag = items::XBagCache::Instance();
    switch (kind) {
        case kCurrencySilver:
            return bag->silver();
        case kCurrencyGold:
        case kCurrencyBoundGold:
            // Summed wide: two large balances never wrap into a small one.
            return static_cast<std::int64_t>(bag->gold()) + bag->goldBind();
        case kCurrencyDovrak:
            return commerceHost().dovrak();
        case kCurrencyFamilyScore:
            return commerceHost().familyScore();
        case kCurrencyCrystal:
            return bag->GetBagGoodNumByTypeId(kCrystalTypeId);
        default:
            return 0;
    }
}

ChosenPrice chosenPrice(const proto::p_shop_goods_info& goods, int vipLevel) {
    // Tested before the price lists, because this row carries its price in m_bought, where
    // silverExchangeGoods puts it, and not a count of units.
    if (goods.m_type_id == kSilverExchangeTypeId) {
        return {.kind = kCurrencyBoundGold, .rule = {.base = goods.m_bought, .mode = kPriceFixed}, .vipFlag = 0};
    }
    // A role with a VIP level still falls through to the normal price when the goods have no VIP
    // line.
    if (!goods.m_vip_price.empty() && vipLevel != 0) {
        const auto& line = goods.m_vip_price.front();
        return {.kind = line.m_currency, .rule = priceRule(line), .vipFlag = 1};
    }
    if (!goods.m_price.empty()) {
        const auto& line = goods.m_price.front();
        return {.kind = line.m_currency, .rule = priceRule(line), .vipFlag = 0};
    }
    return {};
}

int purchaseAmount(const proto::p_shop_goods_info& goods, int amount) {
    // The floor of 1 is applied last, so stock 3 turns 5 into 3 and stock 0 gives 1. std::clamp
    // would not do here: its bounds would cross at stock 0.
    if (goods.m_limited) return std::max(std::min(amount, goods.m_stock), 1);
    return std::clamp(amount, 1, kMaxBuyAmount);
}

bool purchaseAllowed(const proto::p_shop_goods_info& goods, int amount, std::int64_t balance, std::int64_t total) {
    if (!affordable(balance, total)) return false;
    // Sold-out goods are refused here, since purchaseAmount still keeps an amount of 1 for them.
    return !goods.m_limited || (goods.m_stock > 0 && goods.m_stock >= amount);
}

int silverExchangePrice(int price, float vipPrice, float fromVipLevel, int vipLevel) {
    // The VIP level is compared as a float, as the configuration gives it.
    return static_cast<float>(vipLevel) >= fromVipLevel ? static_cast<int>(vipPrice) : price;
}

proto::p_shop_goods_info silverExchangeGoods(int vipLevel) {
    const auto& bank = data::XGameConfigXml::Instance()->bank;
    proto::p_shop_goods_info goods;
    goods.m_type_id = kSilverExchangeTypeId;
    // Marked as limited so that purchaseAmount holds the amount to this stock and not to
    // kMaxBuyAmount.
    goods.m_limited = true;
    goods.m_stock = kSilverExchangeStock;
    goods.m_bought = silverExchangePrice(bank.gold, bank.glodvip, bank.viplevel, vipLevel);
    return goods;
}

bool playsSilverDrop(int entryId) {
    const auto& ids = data::XGameConfigXml::Instance()->silverDrop.shop_goods_id;
    return std::find(ids.begin(), ids.end(), entryId) != ids.end();
}

int matchingRow(const std::vector<proto::p_shop_goods_info>& rows, const proto::m_shop_buy_toc& reply) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].m_shop_id == reply.m_shop_id && rows[i].m_entry_id == reply.m_entry_id) return static_cast<int>(i);
    }
    // The caller has to test for -1 before using the result as an index.
    return -1;
}

void applyPurchase(proto::p_shop_goods_info& goods, int amount) {
    if (goods.m_limited) goods.m_stock = sat::sub(goods.m_stock, amount);
    // unitPrice works from the number of units already bought, so a rising price worked out from
    // this row moves with the count.
    goods.m_bought = sat::add(goods.m_bought, amount);
}

}  // namespace commerce
