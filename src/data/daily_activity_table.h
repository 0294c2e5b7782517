#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_reader.h"

// The daily activities ("xmllib/daily_active.xml"): texts, level range, points, the hours and weekdays of timed
// activities and their rewards; also today's opening windows for the own role and whether one is open now.

namespace data {

using XDailyActivityReward = XRewardEntry;

struct XDailyActivityDate {
    int id = 0;
    int minLevel = 0;
    int maxLevel = 0;
    int total_check = 0;
    int huoyue_once = 0;
    std::vector<int> opentime;   // pairs hour, minute
    std::vector<int> closetime;  // matching opentime pair by pair
    int gold = 0;
    int mission = 0;
    std::vector<int> opendays;  // value modulo 7: 0 Sunday to 6 Saturday; empty: every day
    std::vector<XDailyActivityReward> rewards;
    std::string name;
    std::string ico;
    std::string desc;
    std::string ex_desc;
    std::string strType;
    std::string strLevel;
    std::string event;
};

/// One day's windows of an activity, in seconds of the day.
struct XDailyActivityLimitOpen {
    int id = 0;
    std::vector<int> openSeconds;
    std::vector<int> closeSeconds;
    bool closed = false;
};

class XDailyActivityXml {
public:
    static XDailyActivityXml* Instance() {
        static XDailyActivityXml table;
        return &table;
    }
    void loadXml();
    const XDailyActivityDate* GetItemByTypeId(int id) const;
    /// Rebuilds today's windows for the own role's level and today's weekday.
    void refreshOpenTimeData();
    /// Whether the server's time of day lies in one of today's windows.
    bool isInOpenTime();
    const std::map<int, XDailyActivityDate>& all() const { return _activities; }

    bool lastShownOpen = false;  // written by the HUD
    bool inOpenTime = false;
    std::vector<XDailyActivityLimitOpen> openWindows;

private:
    std::map<int, XDailyActivityDate> _activities;
};

}  // namespace data
