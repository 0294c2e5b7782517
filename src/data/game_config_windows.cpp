// The time windows of the game configuration: the escort double reward, the adventure dungeons' weekly and
// repeating windows and the low-experience band of meditation, answered for the server's time.

#include <cstdlib>
#include <ctime>
#include <string>

#include "data/game_config.h"
#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

// This is the length of a calendar day in seconds, used as the step between days in each window
// calculation below.
constexpr long long kDay = 86400;

/// HH:MM:SS as seconds; also a duration.
long long secondsOf(const std::string& text) {
    const auto parts = splitIntegers(text, ':');
    // Text with fewer parts leaves the remaining ones at 0, so "01:30:00" gives 5400 and "02"
    // alone gives 7200.
    return valueAt(parts, 0) * 3600LL + valueAt(parts, 1) * 60LL + valueAt(parts, 2);
}

/// Days since 1970-01-01 of a civil date.
long long daysFromCivil(long long year, unsigned month, unsigned day) {
    // Years are counted from March, which puts the leap day at the end of a year. January and
    // February therefore belong to the year before: 2024-02-10 is computed in 2023.
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months run from March = 0 to February = 11, and (153 * m + 2) / 5 is the number of days
    // before month m, e.g. 31 for April (m = 1). Adding -3 to an unsigned month wraps round to the
    // right value.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // A 400-year era has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01, which
    // itself yields 0.
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

/// The server's time and its local calendar.
struct Now {
    long long time;
    std::tm local;
    long long sinceMidnight;
    long long midnight;
    int weekday;  // 1 Monday to 7 Sunday

    // Each query takes one snapshot, so all of its comparisons and remaining seconds refer to the
    // same instant.
    static Now take() {
        const auto& context = tableContext();
        Now now{};
        now.time = context.serverTime();
        now.local = context.localTime(now.time);
        now.sinceMidnight = now.local.tm_hour * 3600LL + now.local.tm_min * 60LL + now.local.tm_sec;
        now.midnight = now.time - now.sinceMidnight;
        // tm_wday has Sunday as 0. Moving it to 7 keeps Sunday at the end of a week that starts on
        // Monday, which the subtraction in GetJHQYEffectTime_week depends on.
        now.weekday = now.local.tm_wday == 0 ? 7 : now.local.tm_wday;
        return now;
    }

    /// A local "YYYY-MM-DD HH:MM:SS" on the same calendar as now.
    long long instantOf(const std::string& dateTime) const {
        const auto pieces = splitTexts(dateTime, ' ');
        const auto date = splitIntegers(pieces.empty() ? std::string{} : pieces[0], '-');
        const long long days = daysFromCivil(valueAt(date, 0), static_cast<unsigned>(valueAt(date, 1)),
                                             static_cast<unsigned>(valueAt(date, 2)));
        const long long today = daysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                              static_cast<unsigned>(local.tm_mday));
        // Only the distance in days from today's date is used, so the time zone is already
        // contained in midnight. On 2024-05-03, "2024-05-01 10:00:00" becomes midnight - 172800 +
        // 36000.
        return midnight + (days - today) * kDay + secondsOf(pieces.size() > 1 ? pieces[1] : std::string{});
    }
};

int toInt(long long seconds) {
    return static_cast<int>(seconds);
}

}  // namespace

GCWindowState XGameConfigXml::GetYaBiaoDoubleTime() const {
    if (yaBiaoTimers.empty()) return {};
    const auto now = Now::take();
    for (const auto& window : yaBiaoTimers) {
        const long long start = now.midnight + secondsOf(window.begin_time);
        const long long end = now.midnight + secondsOf(window.end_time);
        // The end is exclusive: a window from 14:00 to 15:00 has 2400 seconds left at 14:20 and is
        // closed at 15:00:00.
        if (start <= now.time && now.time < end) return {.open = true, .seconds = toInt(end - now.time)};
    }
    // The first listed window still ahead is taken, so the wait is the shortest one only if the
    // windows are listed in ascending order.
    for (const auto& window : yaBiaoTimers) {
        const long long start = now.midnight + secondsOf(window.begin_time);
        if (start > now.time) return {.seconds = toInt(start - now.time)};
    }
    // The rest of today is added to the first window's start. At 23:00 with a first window at
    // 14:00 that is 86400 - 82800 + 50400 = 54000 seconds.
    return {.next_cycle = true,
            .seconds = toInt(kDay - now.sinceMidnight + secondsOf(yaBiaoTimers.front().begin_time))};
}

GCWindowState XGameConfigXml::GetJHQYEffectTime_week(int id) const {
    std::vector<const GCEffectWTimer*> taken;
    for (const auto& window : weekTimers) {
        if (window.bind == id) taken.push_back(&window);
    }
    if (taken.empty()) return {};
    const auto now = Now::take();
    const auto startOf = [&](const GCEffectWTimer& window) {
        // This is the window's start within the current week, which may be past or ahead: on a
        // Wednesday (3), a Friday window (5) starts two days after today's midnight and a Monday
        // one two days before.
        return now.midnight - (now.weekday - window.weekday) * kDay + secondsOf(window.time);
    };
    for (const auto* window : taken) {
        // An opentype of 1 counts as open without a look at the times, hence no remaining seconds.
        if (window->opentype == 1) return {.open = true, .opentype = 1};
        const long long start = startOf(*window);
        const long long end = start + secondsOf(window->open_dur_time);
        if (start <= now.time && now.time < end) {
            return {.open = true, .seconds = toInt(end - now.time), .opentype = window->opentype};
        }
    }
    for (const auto* window : taken) {
        const long long start = startOf(*window);
        if (start > now.time) return {.seconds = toInt(start - now.time), .opentype = window->opentype};
    }
    // Each start of this week has passed, so the first listed window is moved on by a week. On
    // Friday at 12:00, a window of Wednesday 10:00 is 4 days 22 hours away, 424800 seconds.
    return {.next_cycle = true, .seconds = toInt(startOf(*taken.front()) + 7 * kDay - now.time)};
}

GCWindowState XGameConfigXml::GetJHQYEffectTime_loop(int id) const {
    GCWindowState state;
    const auto now = Now::take();
    for (const auto& window : loopTimers) {
        if (window.bind != id) continue;
        if (window.opentype == 1) {
            state.opentype = 1;
            return state;
        }
        const int weekday = now.local.tm_wday;
        // The raw tm_wday is compared here, where Sunday is 0, not the 1 to 7 weekday of Now.
        if (window.weekend_open && (weekday == 6 || weekday == 0)) {
            state.open = true;
            // The weekend opening lasts until Monday's midnight: on Saturday at 18:00 that is
            // 172800 - 64800 = 108000 seconds.
            state.seconds = toInt((weekday == 6 ? 2 * kDay : kDay) - now.sinceMidnight);
            continue;
        }
        state.opentype = window.opentype;
        const long long opened = secondsOf(window.open_dur_time);
        const long long cycle = opened + secondsOf(window.close_dur_time);
        const long long elapsed = now.time - now.instantOf(window.begin_time);
        // This test must come before the modulo below, which would otherwise divide by zero.
        if (cycle <= 0) {
            // A window without length never opens.
            state.open = false;
            state.seconds = 0;
        } else if (elapsed < 0) {
            // Before the first cycle: closed until it begins.
            state.open = false;
            state.seconds = toInt(-elapsed);
        } else {
            // With 2 hours open and 1 closed, 7 hours after the start the phase is 1 hour, so it
            // is open for 3600 more seconds; after 8.5 hours the phase is 2.5 hours and it opens
            // again in 1800.
            const long long phase = elapsed % cycle;
            state.open = phase < opened;
            state.seconds = toInt(state.open ? opened - phase : cycle - phase);
        }
    }
    return state;
}

bool XGameConfigXml::IsLowExpTime() const {
    // Both ends of the band are needed; a setting with fewer entries means no low-experience time.
    if (roleboost.low_exp_time.size() < 2) return false;
    const auto now = Now::take();
    const long long start = secondsOf(roleboost.low_exp_time[0]);
    const long long end = secondsOf(roleboost.low_exp_time[1]);
    return start <= now.sinceMidnight && now.sinceMidnight < end;
}

}  // namespace data
