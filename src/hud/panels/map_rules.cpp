/*
 * Converts between map pixels, whose y grows downwards, and picture points, whose y grows upwards,
 * and picks path dots and team marks. On a 5920 x 5200 map, pixel (2960, 1300) becomes point (296,
 * 390) with the default top, and pictureToMap turns that point back into the same pixel.
 */
#include "hud/panels/map_rules.h"

std::optional<XHudTile> mapToPicture(XHudTile pixel, XMapSize map, int top) {
    if (map.empty()) return std::nullopt;
    return XHudTile{pixel.x * kMapPictureWidth / map.width, top - pixel.y * kMapPictureHeight / map.height};
}

std::optional<XHudTile> pictureToMap(XHudTile point, XMapSize map) {
    if (map.empty()) return std::nullopt;
    if (point.x < 0 || point.x > kMapPictureWidth || point.y < 0 || point.y > kMapPictureHeight) return std::nullopt;
    return XHudTile{map.width * point.x / kMapPictureWidth,
                    map.height * (kMapPictureHeight - point.y) / kMapPictureHeight};
}

std::vector<XHudTile> pathDots(const std::vector<XHudTile>& path) {
    std::vector<XHudTile> dots;
    // Counts back from the end with a signed index, so an empty path starts at -1 and gives no
    // dots; 8 tiles give indices 7, 4 and 1.
    for (auto i = static_cast<long>(path.size()) - 1; i >= 0; i -= 3) dots.push_back(path[static_cast<std::size_t>(i)]);
    return dots;
}

std::vector<std::optional<XHudTile>> teamMarks(const std::vector<XMapMember>& members, int currentMap) {
    std::vector<std::optional<XHudTile>> slots(4);
    // A slot keeps its member's index: the own role or a member on another map leaves a gap, and
    // later marks don't move up.
    for (std::size_t i = 0; i < slots.size() && i < members.size(); ++i) {
        if (!members[i].self && members[i].mapId == currentMap) slots[i] = members[i].tile;
    }
    return slots;
}
