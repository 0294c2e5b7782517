#pragma once

#include <vector>

#include "world/map/point_2d.h"

// Name plates of roles that stand on one spot: each later plate rises above the one before it, so that every name
// reads instead of all being written over each other.

/// One plate: the spot its unit stands on (a map point) and its lower and upper edge over that spot.
struct XPlateSpan {
    XPoint2D at;
    float bottom = 0;
    float top = 0;
};

/// Points between two stacked plates.
inline constexpr float kPlateGap = 4;

/// The lift of each plate, in order: 0 for the first on its spot; a later one on the same spot rises until its lower
/// edge stands `kPlateGap` above the upper edge of the plate before it, as lifted.
std::vector<float> stackPlates(const std::vector<XPlateSpan>& plates);
