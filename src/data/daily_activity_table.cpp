/*
 * Loads the activities, derives today's opening windows from them and tests the server's clock
 * against those windows. The calls build on each other: loadXml, then refreshOpenTimeData, then
 * isInOpenTime, which looks only at openWindows. The windows do not follow a new role level or
 * weekday by themselves, so the refresh has to be repeated after such a change.
 */
#include "data/daily_activity_table.h"

#include "data/table_context.h"

namespace data {

namespace {

XDailyActivityDate readActivity(const XmlRow& row) {
    const auto level = row.values<2>("level");
    return {.id = row.integer("id"),
            .minLevel = level[0],
            .maxLevel = level[1],
            .total_check = row.integer("total_check"),
            .huoyue_once = row.integer("huoyue_once"),
            .opentime = row.integers("opentime"),
            .closetime = row.integers("closetime"),
            .gold = row.integer("gold"),
            .mission = row.integer("mission"),
            .opendays = row.integers("opendays"),
            .rewards = row.rewards("reward"),
            .name = row.text("name"),
            .ico = row.text("ico"),
            .desc = row.text("desc"),
            .ex_desc = row.text("ex_desc"),
            .strType = row.text("strType"),
            .strLevel = row.text("strLevel"),
            .event = row.text("event")};
}

int secondsOfDay(int hour, int minute) {
    // The sum is formed in long long, so a huge hour in the table cannot overflow int before the
    // clamp. 19 and 30 give 68400 + 1800 = 70200.
    return clampToInt(hour * 3600LL + minute * 60LL);
}

}  // namespace

void XDailyActivityXml::loadXml() {
    loadMap(_activities, {"daily_active.xml"}, readActivity, &XDailyActivityDate::id);
}

const XDailyActivityDate* XDailyActivityXml::GetItemByTypeId(int id) const {
    return findIn(_activities, id);
}

void XDailyActivityXml::refreshOpenTimeData() {
    // The list is rebuilt from nothing, so a closed flag set on an earlier window is lost and each
    // new entry starts as not closed.
    openWindows.clear();
    const auto& context = tableContext();
    const int level = context.roleLevel();
    const int weekday = context.localTime(context.serverTime()).tm_wday;
    for (const auto& [id, activity] : _activities) {
        // Both level bounds are inclusive. An activity without opening hours is not a timed one
        // and gets no window.
        if (level < activity.minLevel || level > activity.maxLevel || activity.opentime.empty()) continue;
        XDailyActivityLimitOpen entry{.id = id};
        // An opening without its closing pair would leave the two lists of unequal length: it is left out.
        for (std::size_t i = 0; i + 1 < activity.opentime.size() && i + 1 < activity.closetime.size(); i += 2) {
            // Two list positions make one time: opentime {12, 0, 19, 30} with closetime {13, 0,
            // 20, 0} gives openings 43200 and 70200 and closings 46800 and 72000.
            entry.openSeconds.push_back(secondsOfDay(activity.opentime[i], activity.opentime[i + 1]));
            entry.closeSeconds.push_back(secondsOfDay(activity.closetime[i], activity.closetime[i + 1]));
        }
        if (activity.opendays.empty()) {
            openWindows.push_back(entry);
            continue;
        }
        for (const int day : activity.opendays) {
            // The modulo lets the table write Sunday as 0 or 7, since tm_wday counts it as 0.
            if (day % 7 == weekday) openWindows.push_back(entry);
        }
    }
}

bool XDailyActivityXml::isInOpenTime() {
    inOpenTime = false;
    const auto& context = tableContext();
    const auto local = context.localTime(context.serverTime());
    const int now = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    for (const auto& window : openWindows) {
        for (std::size_t i = 0; i < window.openSeconds.size() && i < window.closeSeconds.size(); ++i) {
            // The opening second counts and the closing second does not: with 70200 to 72000,
            // 71999 is inside and 72000 is outside. An opening must be smaller than its closing,
            // so hours across midnight need two pairs, the first closing at hour 24.
            if (window.openSeconds[i] <= now && now < window.closeSeconds[i] && !window.closed) inOpenTime = true;
        }
    }
    return inOpenTime;
}

}  // namespace data
