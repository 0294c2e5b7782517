#include "world/units/unit_context.h"

#include "foundation/saturating.h"
#include "world/map/map_file.h"

namespace {
XUnitContext g_defaultContext;
XUnitContext* g_context = &g_defaultContext;
}  // namespace

XUnitContext& unitContext() {
    return *g_context;
}

void setUnitContext(XUnitContext* context) {
    g_context = context != nullptr ? context : &g_defaultContext;
}

XPoint2D XUnitContext::tile2map(const XPoint2D& tile) const {
    if (auto* map = currentMap()) return map->tilePosToMapPos(tile.x, tile.y);
    // The bare diamond grid: +1 in x moves (+44, +22), +1 in y moves (-44, +22).
    return {sat::toInt((std::int64_t{tile.x} - tile.y) * 44), sat::toInt((std::int64_t{tile.x} + tile.y) * 22)};
}

XPoint2D XUnitContext::map2tile(const XPoint2D& point) const {
    if (auto* map = currentMap()) return map->mapPosToTilePos(point.x, point.y);
    // Inverse of the bare grid, rounded to the nearest tile centre.
    const double fx = point.x / 88.0 + point.y / 44.0;
    const double fy = point.y / 44.0 - point.x / 88.0;
    return {static_cast<int>(fx + (fx < 0 ? -0.5 : 0.5)), static_cast<int>(fy + (fy < 0 ? -0.5 : 0.5))};
}
