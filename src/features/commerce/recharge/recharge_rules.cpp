/*
 * Decides what the recharge page offers by matching the offer table against the role's purchase
 * records and the clock. rechargeListing looks up each offer with payRecord and sorts it into a
 * card slot or a grid row, using weekdayOf for offers tied to a weekday. monthCardState works
 * separately, from a purchase time alone. Nothing is stored between calls, and all times are in
 * seconds.
 */
#include "features/commerce/recharge/recharge_rules.h"
#include "protocol/messages/shared_records/p_pay_count.h"

#include <algorithm>
#include <set>

namespace commerce {

namespace {

constexpr std::int64_t kDay = 86400;

}  // namespace

PayRecord payRecord(const std::vector<proto::p_pay_count>& records, int offerId) {
    for (const auto& r : records) {
        if (r.m_offer_id == offerId) {
            return {.exists = true, .count = r.m_count, .time = r.m_time, .canCollect = r.m_can_collect};
        }
    }
    // An offer without a record has time 0, which monthCardState takes as never bought and which
    // puts a daily offer's last purchase far in the past.
    return {};
}

// January and February count as months 11 and 12 of the year before, so a leap day falls at the
// end of the counted year. For 1 March 2024, a is 0 and m is 1: 1 + 2024 + 506 - 20 + 5 + 2 =
// 2518, and 2518 % 7 = 5, a Friday.
int weekdayOf(int year, int month, int day) {
    const int a = (14 - month) / 12;
    const int y = year - a;
    const int m = month + 12 * a - 2;
    return (day + y + y / 4 - y / 100 + y / 400 + 31 * m / 12) % 7;
}

RechargeListing rechargeListing(const std::map<data::XIAPKey, data::XIAPData>& offers,
                                const std::vector<proto::p_pay_count>& records, std::int64_t now,
                                const std::function<std::tm(std::int64_t)>& local) {
    RechargeListing listing;
    std::set<int> shown;
    const std::tm today = local(now);
    for (const auto& [key, offer] : offers) {
        const auto record = payRecord(records, key.id);
        if (key.type == kIapMonthA || key.type == kIapMonthB) {
            const int card = key.type - kIapMonthA;
            listing.cards[card] = {key, record};
            listing.hasCard[card] = true;
            if (record.exists && record.canCollect) listing.monthGold = true;
            continue;
        }
        // Daily, weekday and month-day rows claim their id, so a later key with the same id adds
        // no second row.
        if (shown.contains(key.id)) continue;
        switch (key.type) {
            case kIapOnce:
                if (!record.exists) listing.rows.push_back({key, 0, 0});
                break;
            case kIapDaily: {
                const std::tm bought = local(record.time);
                // Both tests are needed: the day of the month alone would match a purchase a month
                // ago, and the elapsed time alone would hide an offer bought at 23:00 until 23:00
                // the next day.
                const bool sameDay = now - record.time <= kDay - 1 && bought.tm_mday == today.tm_mday;
                if (sameDay) break;
                listing.rows.push_back({key, record.count, record.time});
                shown.insert(key.id);
                break;
            }
            case kIapWeekday:
                if (weekdayOf(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday) == offer.day) {
                    listing.rows.push_back({key, 0, 0});
                    shown.insert(key.id);
                }
                break;
            case kIapMonthDay:
                if (today.tm_mday == offer.day) {
                    listing.rows.push_back({key, 0, 0});
                    shown.insert(key.id);
                }
                break;
            case kIapOrdinary:
                listing.rows.push_back({key, record.count, record.time});
                break;
            default:
                break;
        }
    }
    return listing;
}

MonthCardState monthCardState(std::int64_t purchaseTime, int days, bool canCollectToday, std::int64_t now) {
    if (purchaseTime == 0) return {};
    MonthCardState state;
    state.elapsed = now - purchaseTime;
    if (state.elapsed >= static_cast<std::int64_t>(days) * kDay) {
        state.kind = MonthCardState::Kind::Expired;
        return state;
    }
    state.kind = MonthCardState::Kind::Active;
    state.collectable = canCollectToday;
    // Days are full 24-hour spans since the purchase. With 30 days and 2.5 elapsed, left is 28, or
    // 27 once today's gold is taken; on the last day it goes from 1 to 0 while the card is still
    // Active.
    const int left = days - static_cast<int>(state.elapsed / kDay);
    state.daysLeft = canCollectToday ? left : left - 1;
    return state;
}

}  // namespace commerce
