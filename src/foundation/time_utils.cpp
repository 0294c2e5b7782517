/*
 * Gives the time and formats it, each through its own override held in an atomic. The overrides
 * are independent: holding the clock does not change what FormatTime prints for a given time, and
 * the offset does not move the clock.
 */
#include "foundation/time_utils.h"

#include <fmt/format.h>
#include <sys/time.h>

#include <atomic>
#include <ctime>
#include <limits>

namespace {

// No value held: the sentinel is a time no clock gives.
constexpr std::int64_t kNoMillis = std::numeric_limits<std::int64_t>::min();
// Offsets are set from 32-bit values, so none can equal this; 0 stays a real offset, meaning UTC.
constexpr std::int64_t kNoOffset = std::numeric_limits<std::int64_t>::min();

std::atomic<std::int64_t> heldMillis{kNoMillis};
std::atomic<std::int64_t> localOffset{kNoOffset};

}  // namespace

std::int64_t CurrentTimeMillis() {
    const std::int64_t held = heldMillis.load(std::memory_order_relaxed);
    if (held != kNoMillis) return held;
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

std::string FormatTime(long t) {
    std::tm local{};
    const std::int64_t offset = localOffset.load(std::memory_order_relaxed);
    bool converted = false;
    if (offset == kNoOffset) {
        const std::time_t at = t;
        converted = localtime_r(&at, &local) != nullptr;
    } else {
        // Shifting the time and reading it as UTC gives the local fields: with an offset of 28800,
        // t = 0 prints "1970-1-1 8:0".
        const std::time_t at = static_cast<std::time_t>(t) + offset;
        converted = gmtime_r(&at, &local) != nullptr;
    }
    if (!converted) return {};
    return fmt::format("{}-{}-{} {}:{}", local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min);
}

void setCurrentTimeMillis(std::optional<std::int64_t> millis) {
    heldMillis.store(millis.value_or(kNoMillis), std::memory_order_relaxed);
}

void setLocalTimeOffset(std::optional<std::int32_t> secondsEastOfUtc) {
    localOffset.store(secondsEastOfUtc ? *secondsEastOfUtc : kNoOffset, std::memory_order_relaxed);
}
