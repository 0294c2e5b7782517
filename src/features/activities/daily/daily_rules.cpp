/*
 * Decides which activities a tab lists and when they are open, from the arguments alone. dailyRows
 * takes the table already sorted, filters it by tab and weekday and splits the rest into four
 * groups. For opening times, dailyWindows turns a record's hour and minute pairs into minutes of
 * the day, which windowAt and nextOpening then search.
 */
#include "features/activities/daily/daily_rules.h"
#include "protocol/messages/shared_records/p_task_info.h"

#include <algorithm>

namespace activities {

namespace {

bool holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool timed(const data::XDailyActivityDate& r) {
    return !r.opentime.empty() || !r.opendays.empty();
}

bool onTab(const data::XDailyActivityDate& r, XDailyTab tab, int level) {
    switch (tab) {
        case kDailyAlways:
            return level >= r.minLevel && !timed(r);
        case kDailyTimed:
            return level >= r.minLevel && timed(r);
        // Level outranks timing: a timed activity is listed here too until its level is reached.
        case kDailyLocked:
            return level < r.minLevel;
    }
    return false;
}

}  // namespace

bool sortDayData(const data::XDailyActivityDate& a, const data::XDailyActivityDate& b) {
    // Strictly less, as standard sorting requires of a comparison; equal levels count as
    // equivalent.
    return a.minLevel < b.minLevel;
}

std::vector<DailyRow> dailyRows(const std::vector<data::XDailyActivityDate>& sorted, int pointsId, XDailyTab tab,
                                int level, int weekday, const std::vector<proto::p_task_info>& tasks,
                                const std::vector<int>& done) {
    std::vector<DailyRow> progress, finished, untouched, completed;
    for (const auto& r : sorted) {
        if (r.id == pointsId || !onTab(r, tab, level)) continue;
        // This holds on the locked tab as well: an activity closed today is left out there too.
        if (!r.opendays.empty() && !opensOnDay(r.opendays, weekday)) continue;
        // The done list is asked before the tasks, so such a row shows its full total whatever its
        // task says.
        if (holds(done, r.id)) {
            finished.push_back({r.id, r.total_check, kDailyFinished});
            continue;
        }
        // With a total of 3, no task means untouched, a count of 2 in progress, and 3 or more
        // completed.
        const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.m_id == r.id; });
        if (task == tasks.end()) {
            untouched.push_back({r.id, 0, kDailyOpen});
        } else if (task->m_num < r.total_check) {
            progress.push_back({r.id, task->m_num, kDailyOpen});
        } else {
            completed.push_back({r.id, task->m_num, kDailyCompleted});
        }
    }
    // Within each group the rows keep the order of the sorted input.
    std::vector<DailyRow> rows = progress;
    rows.insert(rows.end(), finished.begin(), finished.end());
    rows.insert(rows.end(), untouched.begin(), untouched.end());
    rows.insert(rows.end(), completed.begin(), completed.end());
    return rows;
}

int pointsMarkerX(int points) {
    // 50 points give 210 + 33350 / 100 = 543, and 100 points land exactly on 877, where higher
    // values stay.
    return std::clamp(210 + points * 667 / 100, 210, 877);
}

bool opensOnDay(const std::vector<int>& days, int weekday) {
    // Day 7 becomes 0, the Sunday of tm_wday, and -1 becomes 6; the added 7 is needed because the
    // remainder of a negative number is not positive.
    return std::any_of(days.begin(), days.end(), [&](int d) { return ((d % 7) + 7) % 7 == weekday; });
}

std::vector<DailyWindow> dailyWindows(const data::XDailyActivityDate& r) {
    std::vector<DailyWindow> windows;
    // Both lists hold hour, minute, hour, minute. Opening {12, 30, 20, 0} with closing {13, 0}
    // gives one window, 750 to 780.
    for (std::size_t i = 0; i + 1 < r.opentime.size() && i + 1 < r.closetime.size(); i += 2) {
        windows.push_back({.start = r.opentime[i] * 60 + r.opentime[i + 1],
                           .end = r.closetime[i] * 60 + r.closetime[i + 1],
                           .startHour = r.opentime[i],
                           .startMinute = r.opentime[i + 1]});
    }
    return windows;
}

std::optional<DailyWindow> windowAt(const std::vector<DailyWindow>& windows, int minute) {
    for (const auto& w : windows) {
        if (w.start <= minute && w.end >= minute) return w;
    }
    return std::nullopt;
}

std::optional<DailyWindow> nextOpening(const std::vector<DailyWindow>& windows, int minute) {
    if (windows.empty()) return std::nullopt;
    // With windows starting at 12:30 and 20:00, minute 800 gives 20:00, while minute 1300 finds
    // none later and falls back to 12:30. The windows must be in ascending order for the first hit
    // to be the nearest.
    for (const auto& w : windows) {
        if (w.start > minute) return w;
    }
    return windows.front();
}

}  // namespace activities
