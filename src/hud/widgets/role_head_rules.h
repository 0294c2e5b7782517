#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The role head's arithmetic: bar percentages, the experience ring's goal and its climbing steps, the network
// icon by heartbeat delay, the battle power's count.

/// 100 x value / max in whole numbers, multiplied in 64 bits; 0 when max is 0 or less (a role record not yet held).
int barPercent(std::int64_t value, std::int64_t max);
/// The ring's percentage of experience; 0 when the needed experience is 0 or less.
int expPercent(double experience, double needed);

/// A figure counting from one value to another, `fraction` (0 to 1) of the way there, in whole numbers.
int countedValue(int from, int to, float fraction);

/// The experience ring as it climbs towards a target level and experience.
struct XExpRing {
    int shownLevel = 0;
    float percent = 0;
    /// One step of the climb; false when the ring has reached its goal and the step should stop.
    bool step(int targetLevel, double targetExp, double neededExp);
};

/// The network icon's frame for a heartbeat delay: below the first threshold the full icon, and so on; every
/// threshold is exclusive. Missing thresholds count as unreachable.
std::string wifiFrame(std::int64_t delay, const std::vector<int>& thresholds);
