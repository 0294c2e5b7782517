#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

#include "data/iap_table.h"
#include "protocol/messages/shared_records/p_pay_count.h"

// Which recharge offers the recharge page shows, from the offer table, the role's purchase records and the date:
// the two month cards always, once-only offers until bought, daily offers once a local day, weekday and
// day-of-month offers on their day, ordinary offers always; and the state of a month card.

namespace commerce {

enum XIAPType : int {
    kIapMonthA = 1,
    kIapMonthB = 2,
    kIapOnce = 3,
    kIapDaily = 4,
    kIapWeekday = 5,
    kIapMonthDay = 6,
    kIapOrdinary = 100,
};

/// The first purchase record of an offer id: count, last purchase time, whether a card's gold may be collected.
struct PayRecord {
    bool exists = false;
    int count = 0;
    std::int64_t time = 0;
    bool canCollect = false;
};
PayRecord payRecord(const std::vector<proto::p_pay_count>& records, int offerId);

/// The Gregorian weekday, 0 Sunday to 6 Saturday.
int weekdayOf(int year, int month, int day);

struct OfferRow {
    data::XIAPKey key;
    int count = 0;
    std::int64_t time = 0;
};
struct MonthCardSetup {
    data::XIAPKey key;
    PayRecord record;
};
struct RechargeListing {
    std::vector<OfferRow> rows;
    /// The cards A and B; the last offer of each month type in key order.
    MonthCardSetup cards[2];
    bool hasCard[2] = {false, false};
    /// Set when a bought card's gold of today may be collected.
    bool monthGold = false;
};

/// The listing of the page at server time `now`, broken down by `local` into the device's local time.
RechargeListing rechargeListing(const std::map<data::XIAPKey, data::XIAPData>& offers,
                                const std::vector<proto::p_pay_count>& records, std::int64_t now,
                                const std::function<std::tm(std::int64_t)>& local);

/// A month card as the page shows it.
struct MonthCardState {
    enum class Kind { Never, Active, Expired };
    Kind kind = Kind::Never;
    std::int64_t elapsed = 0;
    /// Days the card still pays, counting today while its gold may still be collected.
    int daysLeft = 0;
    bool collectable = false;
};
MonthCardState monthCardState(std::int64_t purchaseTime, int days, bool canCollectToday, std::int64_t now);

}  // namespace commerce
