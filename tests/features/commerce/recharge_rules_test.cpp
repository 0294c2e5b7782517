// The recharge rules without a window: which offers the page lists by type, purchase record and date, the month
// cards' states, and the order request's signature, body and replies.

#include <gtest/gtest.h>

#include <ctime>

#include "features/commerce/recharge/order_request.h"
#include "features/commerce/recharge/recharge_rules.h"
#include "features/commerce/sample_shop.h"
#include "foundation/digest.h"
#include "protocol/messages/shared_records/p_pay_count.h"

namespace {

using namespace commerce;

constexpr std::int64_t kDay = 86400;

// Passed to the rules as their calendar, so that days and weekdays don't depend on the time zone
// of the machine running the tests.
std::tm utc(std::int64_t t) {
    const std::time_t time = static_cast<std::time_t>(t);
    std::tm out{};
    gmtime_r(&time, &out);
    return out;
}

/// Server seconds of a UTC date and time.
std::int64_t at(int year, int month, int day, int hour = 12, int minute = 0) {
    // The fields start at zero. tm_year counts from 1900 and tm_mon from 0, so March 2015 is 115
    // and 2. timegm reads them as UTC, which makes this the inverse of utc().
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return timegm(&tm);
}

proto::p_pay_count record(int id, std::int64_t time, bool canCollect = true, int count = 1) {
    proto::p_pay_count r;
    r.m_offer_id = id;
    r.m_time = static_cast<int>(time);
    r.m_can_collect = canCollect;
    r.m_count = count;
    return r;
}

// Gives just the keys of the listed rows, in listing order, so a comparison checks both which
// offers show and their order.
std::vector<data::XIAPKey> listed(const std::map<data::XIAPKey, data::XIAPData>& offers,
                                  const std::vector<proto::p_pay_count>& records, std::int64_t now) {
    std::vector<data::XIAPKey> keys;
    for (const auto& row : rechargeListing(offers, records, now, utc).rows) keys.push_back(row.key);
    return keys;
}

TEST(RechargeRules, OffersShowByTheirTypeAndTheDate) {
    std::map<data::XIAPKey, data::XIAPData> offers;
    // The map sorts by key, so the rows come out by id here whatever the order of these lines.
    offers[{1, kIapMonthA}] = {.day = 30};
    offers[{2, kIapOnce}] = {};
    offers[{3, kIapDaily}] = {};
    offers[{4, kIapWeekday}] = {.day = 0};  // Sunday
    offers[{5, kIapWeekday}] = {.day = 7};  // no such weekday
    offers[{6, kIapMonthDay}] = {.day = 8};
    offers[{7, kIapOrdinary}] = {};
    offers[{8, 42}] = {};
    const auto sunday8 = at(2015, 3, 8);  // a Sunday, the 8th
    using Keys = std::vector<data::XIAPKey>;
    // Five of eight remain: the month card is kept apart from the rows, weekday 7 matches no day
    // from 0 to 6, and type 42 is not a known type.
    EXPECT_EQ(listed(offers, {}, sunday8),
              (Keys{{2, kIapOnce}, {3, kIapDaily}, {4, kIapWeekday}, {6, kIapMonthDay}, {7, kIapOrdinary}}));
    // A once-only offer goes with any record of its id; a daily one bought at 23:59 is back at 00:00.
    const auto lateSaturday = at(2015, 3, 7, 23, 59);
    // The record of offer 2 is dated one second after the epoch: for a once-only offer its age
    // doesn't matter. The daily one compares calendar days, not 24 hours, so a single minute is
    // enough here.
    EXPECT_EQ(listed(offers, {record(2, 1), record(3, lateSaturday)}, at(2015, 3, 8, 0, 0)),
              (Keys{{3, kIapDaily}, {4, kIapWeekday}, {6, kIapMonthDay}, {7, kIapOrdinary}}));
    // Bought at 9:00, the daily offer is still gone at 20:00 the same day. Offer 2 shows again
    // because this call has no record of it.
    EXPECT_EQ(listed(offers, {record(3, at(2015, 3, 8, 9))}, at(2015, 3, 8, 20)),
              (Keys{{2, kIapOnce}, {4, kIapWeekday}, {6, kIapMonthDay}, {7, kIapOrdinary}}));
    // The same day of another month, 86,400 seconds or more ago, shows again.
    EXPECT_EQ(listed(offers, {record(3, at(2015, 2, 8, 20))}, at(2015, 3, 8, 9)).size(), 5u);
    EXPECT_EQ(weekdayOf(2015, 3, 8), 0);
    // A leap day, which was a Thursday.
    EXPECT_EQ(weekdayOf(2024, 2, 29), 4);
}

TEST(RechargeRules, ADailyOfferHidesTheOtherOffersOfItsIdAfterIt) {
    std::map<data::XIAPKey, data::XIAPData> offers;
    offers[{9, kIapOnce}] = {};
    offers[{9, kIapDaily}] = {};
    // Day 0 fits the Sunday asked for below, so only the daily offer can be what hides this one.
    offers[{9, kIapWeekday}] = {.day = 0};
    offers[{9, kIapOrdinary}] = {};
    const auto keys = listed(offers, {}, at(2015, 3, 8));
    ASSERT_EQ(keys.size(), 2u);
    // The once-only offer stays because its key sorts before the daily one's. Hiding works forward
    // only, so the order of the types decides the result.
    EXPECT_EQ(keys[0].type, kIapOnce);
    EXPECT_EQ(keys[1].type, kIapDaily);
}

TEST(RechargeRules, MonthCardsTakeTheirRecordsAndRaiseTheGoldFlag) {
    std::map<data::XIAPKey, data::XIAPData> offers;
    offers[{1, kIapMonthA}] = {.day = 30};
    offers[{2, kIapMonthB}] = {.day = 30};
    const auto now = at(2015, 3, 8);
    auto listing = rechargeListing(offers, {record(1, now - 3 * kDay, true, 4)}, now, utc);
    // Index 0 is the card of kIapMonthA and index 1 that of kIapMonthB. The test stops here if
    // either is missing, as the lines below read both.
    ASSERT_TRUE(listing.hasCard[0] && listing.hasCard[1]);
    EXPECT_EQ(listing.cards[0].record.count, 4);
    EXPECT_FALSE(listing.cards[1].record.exists);
    EXPECT_TRUE(listing.monthGold);
    // The same purchase with nothing left to collect. The second card has no record at all, and
    // that doesn't raise the flag either.
    listing = rechargeListing(offers, {record(1, now - 3 * kDay, false)}, now, utc);
    EXPECT_FALSE(listing.monthGold);
}

TEST(RechargeRules, AMonthCardIsNewActiveOrExpired) {
    const std::int64_t now = 100 * kDay;
    // A purchase time of 0 means the card was never bought, even with the collect flag set.
    EXPECT_EQ(monthCardState(0, 30, true, now).kind, MonthCardState::Kind::Never);
    // Three days and five seconds ago counts as three full days, so 30 - 3 = 27 are left.
    const auto active = monthCardState(now - 3 * kDay - 5, 30, true, now);
    EXPECT_EQ(active.kind, MonthCardState::Kind::Active);
    EXPECT_EQ(active.daysLeft, 27);
    EXPECT_TRUE(active.collectable);
    // Collected today: one day less, and nothing to collect.
    const auto collected = monthCardState(now - 3 * kDay - 5, 30, false, now);
    EXPECT_EQ(collected.daysLeft, 26);
    EXPECT_FALSE(collected.collectable);
    // Exactly 30 days after the purchase the card has expired; one second earlier it is still
    // active.
    EXPECT_EQ(monthCardState(now - 30 * kDay, 30, true, now).kind, MonthCardState::Kind::Expired);
    EXPECT_EQ(monthCardState(now - 30 * kDay + 1, 30, true, now).kind, MonthCardState::Kind::Active);
}

TEST(OrderRequest, TheSignatureCoversTheValuesInOrderBeforeEncoding) {
    commerce_sample::SampleCommerceHost host;
    auto facts = host.facts;
    // The space and the ampersand change under form encoding, so this account shows whether the
    // signature took the raw or the encoded value.
    facts.account = "qev 125&1";
    const std::string payTime = "2015-03-0712:30:05";
    // The values are joined without separators, the signing key first. The end is the game account
    // g10086, then status 0, then money 30. Changing the order of any two changes the digest.
    EXPECT_EQ(orderSignatureText(facts, "zfb", payTime, 30),
              "k3Y9f0Qa7LmZ2xW4mirewood1zfb2015-03-0712:30:0510086qev 125&1g1008603"
              "0");
    // 32 hexadecimal digits and the closing null.
    char digest[33];
    formatMD5(digest, orderSignatureText(facts, "zfb", payTime, 30).c_str());
    // The encoder is passed in and applies to the values: the space becomes a plus, the ampersand
    // %26, the colon %3A and the at sign %40. The field name sgin is expected exactly as spelled.
    const auto body = orderBody(facts, "zfb", payTime, 30, 1, [&](const std::string& v) { return host.formEncode(v); });
    EXPECT_EQ(body,
              "p_name=mirewood&p_region=1&p_type=zfb&pay_time=2015-03-0712%3A30%3A05&uid=10086&account=qev+125%261"
              "&gid=g10086&status=0&money=30&subject=1%40%40%407%40%40%40mosk%40%40%40g10086&sgin=" +
                  std::string(digest) + "&offer=1");
    EXPECT_EQ(orderSubject(facts), "1@@@7@@@mosk@@@g10086");
}

TEST(OrderRequest, OnlyATextSuccOfAnObjectMeansAnything) {
    struct Case {
        const char* body;
        OrderReply::Kind kind;
        std::string orderId;
        int textId;
    };
    // Both fields must be JSON strings. An orderid that is the number 17 is treated like a missing
    // one and leaves the order pending, while a succ that is the number 1 makes the whole reply
    // ignored. An unlisted code such as 2, a body that isn't an object and text that doesn't parse
    // are ignored as well, with no text id.
    const Case cases[] = {
        {R"({"succ":"1","orderid":"A1001"})", OrderReply::Kind::Paid, "A1001", 0},
        {R"({"succ":"1"})", OrderReply::Kind::Pending, "", 0},
        {R"({"succ":"1","orderid":17})", OrderReply::Kind::Pending, "", 0},
        {R"({"succ":"0"})", OrderReply::Kind::Error, "", 10000106},
        {R"({"succ":"3"})", OrderReply::Kind::Error, "", 10000107},
        {R"({"succ":"-2"})", OrderReply::Kind::Error, "", 10000104},
        {R"({"succ":"2"})", OrderReply::Kind::Ignored, "", 0},
        {R"({"succ":1,"orderid":"A1001"})", OrderReply::Kind::Ignored, "", 0},
        {R"(["succ","1"])", OrderReply::Kind::Ignored, "", 0},
        {R"("1")", OrderReply::Kind::Ignored, "", 0},
        {"not json", OrderReply::Kind::Ignored, "", 0},
        {"", OrderReply::Kind::Ignored, "", 0},
    };
    for (const auto& c : cases) {
        // Names the failing body in the output, since all cases share the same checks.
        SCOPED_TRACE(c.body);
        const auto reply = parseOrderReply(c.body);
        EXPECT_EQ(reply.kind, c.kind);
        EXPECT_EQ(reply.orderId, c.orderId);
        EXPECT_EQ(reply.textId, c.textId);
    }
}

}  // namespace
