/*
 * Works out what letters hold and books taken ones in the mail cache, without touching a window.
 * Positive currency amounts are put into one fixed order, which serves both the attachment cells
 * and the list of gains. The one-key collection reads a cache page and returns ids with their
 * keys, ready to be requested. In the other direction, a take reply passes through one lasting
 * subscription to bookTaken, which updates the cache.
 */
#include "features/social/mail/mail_rules.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "data/item_table.h"
#include "data/table_context.h"
#include "features/social/mail/mail_cache.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/subscription.h"
#include "ui/text_format.h"

namespace mail {

namespace {

constexpr int kStateOpen = 1;

bool isQualityUp(const proto::p_goods& goods) {
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    // An item missing from the table counts as not quality-up and so sorts behind those that are.
    return item != nullptr && item->is_qualityup;
}

}  // namespace

std::vector<XLetterCurrency> letterCurrencies(const proto::p_letter_info& letter) {
    const std::array<XLetterCurrency, 6> all{{
        {kItemGold, letter.m_attach_91000002, false},
        {kItemGold, letter.m_attach_91000002_bound, true},
        {kItemSilver, letter.m_attach_91000001, false},
        {kItemSilver, letter.m_attach_91000001_bound, true},
        {kItemJade, letter.m_attach_91000003, false},
        {kItemCopper, letter.m_attach_91000000, false},
    }};
    std::vector<XLetterCurrency> shown;
    for (const auto& currency : all) {
        // Bound and unbound amounts stay separate entries: 120 gold, 0 bound gold and 50 copper
        // give two, gold first.
        if (currency.amount > 0) shown.push_back(currency);
    }
    return shown;
}

bool SortBag(const proto::p_goods& a, const proto::p_goods& b) {
    // Tuples compare from the left, and negated fields run downwards: quality 5 becomes -5 and
    // precedes quality 4 at -4, whatever the later fields say.
    const auto key = [](const proto::p_goods& g) {
        // Higher first for quality, quality-up, sub-quality, level and id; lower first for type and type id.
        return std::make_tuple(-g.m_quality, isQualityUp(g) ? 0 : 1, -g.m_sub_quality, g.m_type, g.m_type_id,
                               -g.m_level, -g.m_id);
    };
    return key(a) < key(b);
}

std::vector<proto::p_goods> letterGains(const proto::p_letter_info& letter) {
    std::vector<proto::p_goods> gains;
    for (const auto& currency : letterCurrencies(letter)) {
        proto::p_goods goods;
        goods.m_type_id = currency.typeId;
        goods.m_amount = currency.amount;
        goods.m_bind = currency.bound;
        // A currency missing from the item table is still listed, with the record's default
        // quality.
        if (const auto* item = data::XItemXml::Instance()->getData(currency.typeId)) {
            goods.m_quality = item->quality;
            goods.m_sub_quality = item->sub_quality;
        }
        gains.push_back(goods);
    }
    gains.insert(gains.end(), letter.m_goods.begin(), letter.m_goods.end());
    return gains;
}

XOnekeyTakes collectOnekey(int page) {
    XOnekeyTakes takes;
    const auto* held = XMailCache::Instance()->page(page);
    if (held == nullptr) return takes;
    // The map is ordered by id, so the takes go in ascending id.
    for (const auto& [id, letter] : held->letters) {
        // Letters already taken, or with nothing to take, would only cause useless requests.
        if (letter.m_state != kStateOpen || !XMailCache::hasContent(letter)) continue;
        takes.ids.push_back(id);
        takes.keys.push_back(letter.m_take_key);
    }
    return takes;
}

std::string letterDate(std::int32_t sendTime) {
    const std::tm t = data::tableContext().localTime(sendTime);
    // tm_mon counts from 0, hence the added 1: 5 March at 7:08:09 reads "3/5  07:08:09".
    return formatText("%d/%d  %02d:%02d:%02d", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::optional<proto::p_letter_info> bookTaken(std::int32_t letterId) {
    auto* cache = XMailCache::Instance();
    std::optional<proto::p_letter_info> copy;
    // Only the id is known here, so all three pages are searched, without stopping at the first
    // hit.
    for (const int page : {kMailSystem, kMailFight, kMailSocial}) {
        auto& letters = cache->page(page)->letters;
        const auto held = letters.find(letterId);
        if (held == letters.end()) continue;
        cache->letterDone(page, letterId, false);
        // Read after letterDone, so the copy carries state 3. This needs letterDone to leave the
        // entry in the map, or the iterator would be invalid.
        copy = held->second;
    }
    cache->UpdataMailTips();
    return copy;
}

void installTakeBooking() {
    // Kept for the whole run: a late reply, after the screens that asked for it have closed, is booked as well.
    static auto* booking = [] {
        // The static's initialiser runs on the first call only, so reopening the mailbox adds no
        // second booking of the same reply.
        auto* subscriptions = new XSubscriptions();
        subscriptions->on<proto::m_letter_accept_goods_toc>(
            [](const proto::m_letter_accept_goods_toc& reply) { bookTaken(reply.m_letter_id); });
        return subscriptions;
    }();
    (void)booking;
}

}  // namespace mail
