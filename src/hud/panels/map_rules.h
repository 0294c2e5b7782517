#pragma once

#include <optional>
#include <vector>

#include "hud/panels/hud_world.h"

// The world map screen's arithmetic: map pixels to points of the 592 x 520 picture and back, the path dots and the
// team marks. A map of no size has no picture position: nothing is marked and taps walk nowhere.

inline constexpr int kMapPictureWidth = 592;
inline constexpr int kMapPictureHeight = 520;

struct XMapSize {
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

/// The picture point of a map pixel, `top` above the picture's foot (520 for marks, 543 for entry labels).
std::optional<XHudTile> mapToPicture(XHudTile pixel, XMapSize map, int top = kMapPictureHeight);
/// The map pixel of a point on the picture; nothing outside the picture or on a map of no size.
std::optional<XHudTile> pictureToMap(XHudTile point, XMapSize map);
/// The tiles of a remaining path that get a dot: the last, then every third one back.
std::vector<XHudTile> pathDots(const std::vector<XHudTile>& path);

using XMapMember = XHudMember;
/// The four mark slots: a tile for a slot to show, nothing for one to hide. Members past the fourth are not
/// drawn; slots past the last member stay hidden.
std::vector<std::optional<XHudTile>> teamMarks(const std::vector<XMapMember>& members, int currentMap);
