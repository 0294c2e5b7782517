#pragma once

#include <optional>
#include <vector>

#include "data/daily_activity_table.h"
#include "protocol/messages/shared_records/p_task_info.h"

// The rules of the daily activity screen apart from its widgets: the order of the activities, which tab keeps
// which, the four groups of rows, the points bar and the opening windows of a row.

namespace activities {

/// The screen's tabs.
enum XDailyTab : int { kDailyAlways = 1, kDailyTimed = 2, kDailyLocked = 3 };
/// The row modes: completed for today, in progress or untouched, finished by the server's list.
enum XDailyMode : int { kDailyCompleted = 1, kDailyOpen = 2, kDailyFinished = 3 };

inline constexpr int kDailyBoxes = 5;
/// The points of box k (0..4).
constexpr int boxPoints(int k) {
    return 20 * (k + 1);
}

bool sortDayData(const data::XDailyActivityDate& a, const data::XDailyActivityDate& b);

/// One row to show: the activity, the value and the mode `setData` takes.
struct DailyRow {
    int id = 0;
    int value = 0;
    XDailyMode mode = kDailyOpen;
    bool operator==(const DailyRow&) const = default;
};

/// The rows of a tab, in group order: in progress, finished, untouched, completed. `points` is the points record
/// (the smallest id), which is left out.
std::vector<DailyRow> dailyRows(const std::vector<data::XDailyActivityDate>& sorted, int pointsId, XDailyTab tab,
                                int level, int weekday, const std::vector<proto::p_task_info>& tasks,
                                const std::vector<int>& done);

/// The x of the points marker and label.
int pointsMarkerX(int points);

/// Whether one of the opening days (taken mod 7) is the weekday.
bool opensOnDay(const std::vector<int>& days, int weekday);

/// The opening windows of a record as minutes of the day; a pair without its closing pair is left out.
struct DailyWindow {
    int start = 0, end = 0;
    int startHour = 0, startMinute = 0;
};
std::vector<DailyWindow> dailyWindows(const data::XDailyActivityDate& record);
/// The first window holding the minute of the day (both ends included).
std::optional<DailyWindow> windowAt(const std::vector<DailyWindow>& windows, int minute);
/// The hour and minute a locked row names: the first window's, or the first later one's.
std::optional<DailyWindow> nextOpening(const std::vector<DailyWindow>& windows, int minute);

}  // namespace activities
