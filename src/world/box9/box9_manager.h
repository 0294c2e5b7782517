#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "foundation/ref_counted.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "world/map/point_2d.h"

// The dummy roles of the crowded capitals. They are sorted into boxes of 14 x 14 tiles and only the roles of the
// 3 x 3 boxes around the own character are on the scene, at most one a tile, and only those of the capital's own
// country or keeping a stall. As the own character walks, boxes leaving the window are emptied from the scene and
// boxes coming into it are shown.

/// One box of dummy roles, with the tiles that already carry one of its shown roles.
class XBox9 : public iPtr {
public:
    void add(const proto::p_map_role& role);
    /// Puts the role on the scene when it may be shown and its tile is free in this box.
    void show(const proto::p_map_role& role);
    void enter();
    /// Takes the box's roles off the scene; they stay in the box.
    void leave();
    /// Takes the role off the scene and out of the box; false when the box does not hold it.
    bool del(int id);

    const std::vector<proto::p_map_role>& roles() const { return _roles; }
    /// Whether one of the box's shown roles stands on the tile.
    bool tileTaken(const XPoint2D& tile) const;

private:
    std::vector<proto::p_map_role> _roles;
    std::unordered_set<std::uint64_t> _shownTiles;  // the tiles, each as column and row in one number
};

class XBox9Manager {
public:
    static constexpr int kBoxTiles = 14;
    static XBox9Manager* Instance();

    /// Builds the grid anew, a box for every 14 x 14 tiles of the largest capital, and sorts the roles into it.
    void init(const std::vector<proto::p_map_role>& roles);
    /// The own character arrives on a tile: the window is shown anew.
    void enter(int x, int y);
    /// The own character moved to a tile: only boxes entering or leaving the window change.
    void move(XPoint2D tile);
    void add(const proto::p_map_role& role);
    void del(int id);
    /// Empties the grid.
    void reset();
    /// The boxes (column, row) of the 3 x 3 window around a box, inside the grid, row by row.
    std::vector<XPoint2D> nearBox9(int row, int column) const;

    const std::vector<XPoint2D>& visible() const { return _visible; }
    XBox9* box(int row, int column) const;
    int rows() const { return _rows; }
    int columns() const { return _columns; }

private:
    XBox9Manager() = default;
    /// Sizes the grid and makes every box.
    void build(int rows, int columns);
    XBox9* boxOfTile(int x, int y) const;
    friend struct XBox9ManagerTestAccess;

    std::vector<std::vector<boost::intrusive_ptr<XBox9>>> _grid;
    std::vector<XPoint2D> _visible;
    int _rows = 0;
    int _columns = 0;
};

/// Whether a dummy role belongs on the current map: a role of the capital's country, or one keeping a stall.
bool isBox9Eligible(const proto::p_map_role& role);
/// Whether the current map is one of the capitals.
bool isOnCapital();
