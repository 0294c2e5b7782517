#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The wall clock in milliseconds and the short local date-and-time text of the trace lines. Tests hold the clock and
// choose the time zone through the two setters.

/// Milliseconds since 1 January 1970 (seconds x 1000 + microseconds / 1000).
std::int64_t CurrentTimeMillis();

/// The local time t (seconds since 1970) as year-month-day hour:minute without leading zeros: "2016-3-7 9:5".
/// Empty when t cannot be converted.
std::string FormatTime(long t);

/// Holds CurrentTimeMillis at the given value; std::nullopt gives the system clock back.
void setCurrentTimeMillis(std::optional<std::int64_t> millis);

/// Makes local time a fixed number of seconds east of UTC; std::nullopt gives the system's time zone back.
void setLocalTimeOffset(std::optional<std::int32_t> secondsEastOfUtc);
