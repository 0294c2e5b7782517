#pragma once

#include <ctime>

#include "data/table_context.h"

// The server's time and the role's level that a gallery screen is drawn at: Saturday 14 March 2026, at a time of the
// device's zone.

namespace mirewood_test {

class SampleClock : public data::TableContext {
public:
    SampleClock(int hour, int minute, int level) : _hour(hour), _minute(minute), _level(level) {}
    long long serverTime() const override {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 14;
        t.tm_hour = _hour;
        t.tm_min = _minute;
        t.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&t));
    }
    int roleLevel() const override { return _level; }

private:
    int _hour;
    int _minute;
    int _level;
};

}  // namespace mirewood_test
