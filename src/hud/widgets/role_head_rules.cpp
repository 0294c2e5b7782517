/*
 * Pure arithmetic for the head's figures, with no drawing; `XExpRing` is the one piece with state,
 * advanced a step per call.
 */
#include "hud/widgets/role_head_rules.h"

#include <limits>

int barPercent(std::int64_t value, std::int64_t max) {
    if (max <= 0) return 0;
    return static_cast<int>(value * 100 / max);
}

int expPercent(double experience, double needed) {
    if (!(needed > 0)) return 0;
    // Needed experience below 1 would truncate to 0 and divide by it, hence the floor of 1.
    return static_cast<int>(static_cast<std::int64_t>(experience) * 100 /
                            static_cast<std::int64_t>(needed < 1 ? 1 : needed));
}

int countedValue(int from, int to, float fraction) {
    const double clamped = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    return static_cast<int>(from + (static_cast<double>(to) - from) * clamped);
}

bool XExpRing::step(int targetLevel, double targetExp, double neededExp) {
    if (shownLevel < targetLevel) {
        // Below the target level the ring ignores the goal and fills by 1 a step; after 100 it
        // restarts at 0, one level up.
        float next = static_cast<float>(static_cast<int>(percent) + 1);
        if (next > 100) {
            ++shownLevel;
            next = 0;
        }
        percent = next;
        return true;
    }
    const int goal = expPercent(targetExp, neededExp);
    if (shownLevel > targetLevel) {
        shownLevel = targetLevel;
        percent = static_cast<float>(goal);
        return false;
    }
    // On the target level it climbs by 2 and lands exactly: with goal 45, 40 goes to 42, 44, then
    // 45 and false.
    if (static_cast<int>(percent) + 1 >= goal) {
        percent = static_cast<float>(goal);
        return false;
    }
    percent += 2;
    return true;
}

std::string wifiFrame(std::int64_t delay, const std::vector<int>& thresholds) {
    static const char* const kFrames[] = {"data_uiframe_mainui_wifi.png", "data_uiframe_mainui_wifi1.png",
                                          "data_uiframe_mainui_wifi2.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t limit = i < thresholds.size() ? thresholds[i] : std::numeric_limits<std::int64_t>::max();
        if (delay < limit) return kFrames[i];
    }
    return "data_uiframe_mainui_wifi3.png";
}
