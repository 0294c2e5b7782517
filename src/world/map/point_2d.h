#pragma once

// The integer point in which tiles, map pixels and screen points travel through the world.

struct XPoint2D {
    int x = 0;
    int y = 0;

    bool operator==(const XPoint2D&) const = default;
};
