/*
 * Keeps copies of the dummy roles in a grid of boxes and puts on the scene only those in the
 * window around the own character. The manager turns tiles into box indices and holds the current
 * window in _visible; each box creates and removes its characters through ObjectManager. init has
 * to build the grid before anything else has an effect, since an empty grid makes the other calls
 * return without doing anything. After that enter shows a whole window, and move changes only the
 * difference between the old window and the new one.
 */
#include "world/box9/box9_manager.h"

#include <algorithm>

#include "data/country_tables.h"
#include "features/character/role_cache.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/core/world.h"
#include "world/map/map_manager.h"
#include "world/units/object_manager.h"

namespace {

bool stalling(int status) {
    return status == 5 || status == 9;
}

bool contains(const std::vector<XPoint2D>& list, const XPoint2D& p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// The column fills the upper 32 bits and the row the lower: tile (3, 5) gives 3 * 2^32 + 5.
// Casting through 32 bits unsigned keeps a negative row from spilling its sign into the column's
// half.
std::uint64_t tileKey(const XPoint2D& tile) {
    return std::uint64_t{static_cast<std::uint32_t>(tile.x)} << 32 | static_cast<std::uint32_t>(tile.y);
}

// Rounds up, so that a partly filled box at the edge still counts: 98 tiles give 7 boxes, 100
// tiles give 113 / 14 = 8.
int boxesFor(int tiles) {
    return (tiles + XBox9Manager::kBoxTiles - 1) / XBox9Manager::kBoxTiles;
}

}  // namespace

bool isBox9Eligible(const proto::p_map_role& role) {
    if (stalling(role.m_status)) return true;
    // A country outside the capital list is of no capital.
    const int capital = data::XCountryXml::Instance()->mainCityOf(role.m_faction_id);
    // The zero test keeps a role without a capital from matching a map id of 0.
    return capital != 0 && capital == XWorld::Instance()->_mapId;
}

bool isOnCapital() {
    const auto& cities = data::XCountryXml::Instance()->main_city;
    return std::find(cities.begin(), cities.end(), XWorld::Instance()->_mapId) != cities.end();
}

void XBox9::add(const proto::p_map_role& role) {
    _roles.push_back(role);
}

void XBox9::show(const proto::p_map_role& role) {
    const XPoint2D tile{role.m_pos.m_tx, role.m_pos.m_ty};
    // A refused role stays in _roles and is tried again at the next enter. Of two eligible roles
    // on one tile, the one added first is shown.
    if (!isBox9Eligible(role) || tileTaken(tile)) return;
    // createCharacter takes a pointer to a changeable role, so it gets a copy and the box's own
    // record stays as it was.
    proto::p_map_role copy = role;
    ObjectManager::Instance()->createCharacter(&copy);
    _shownTiles.insert(tileKey(tile));
}

bool XBox9::tileTaken(const XPoint2D& tile) const {
    return _shownTiles.contains(tileKey(tile));
}

void XBox9::enter() {
    for (const auto& role : _roles) show(role);
}

void XBox9::leave() {
    for (const auto& role : _roles) ObjectManager::Instance()->removeCharacter(role.m_role_id);
    // Without this the next enter would find the old tiles taken and leave their roles off the
    // scene.
    _shownTiles.clear();
}

bool XBox9::del(int id) {
    const auto it = std::find_if(_roles.begin(), _roles.end(), [id](const auto& r) { return r.m_role_id == id; });
    if (it == _roles.end()) return false;
    ObjectManager::Instance()->removeCharacter(id);
    _roles.erase(it);
    return true;
}

XBox9Manager* XBox9Manager::Instance() {
    static XBox9Manager manager;
    return &manager;
}

void XBox9Manager::build(int rows, int columns) {
    _grid.clear();
    // Negative sizes become 0 and give an empty grid.
    _rows = std::max(rows, 0);
    _columns = std::max(columns, 0);
    _grid.resize(static_cast<std::size_t>(_rows));
    for (auto& row : _grid) {
        row.reserve(static_cast<std::size_t>(_columns));
        for (int c = 0; c < _columns; ++c) row.push_back(new XBox9);
    }
}

// Null for an index outside the grid; callers test for it instead of checking the range
// themselves.
XBox9* XBox9Manager::box(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= _grid.size()) return nullptr;
    const auto& line = _grid[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= line.size()) return nullptr;
    return line[static_cast<std::size_t>(column)].get();
}

XBox9* XBox9Manager::boxOfTile(int x, int y) const {
    // Division rounds towards zero, so without this test a tile at -5 would fall into box 0. Tile
    // (30, 17) lies in row 17 / 14 = 1, column 30 / 14 = 2.
    if (x < 0 || y < 0) return nullptr;
    return box(y / kBoxTiles, x / kBoxTiles);
}

void XBox9Manager::init(const std::vector<proto::p_map_role>& roles) {
    // Cleared before the early returns, so that a failed set-up leaves an empty grid and not the
    // previous one.
    _grid.clear();
    const auto& cities = data::XCountryXml::Instance()->main_city;
    if (cities.empty()) return;
    // Boxes enough for the largest capital, so that every box index of every capital fits.
    int across = 0;
    int down = 0;
    for (const int city : cities) {
        if (const auto map = XMapManager::Instance()->loadMapMCM(city)) {
            // Width and height are taken separately and may come from different maps: 200 x 100
            // and 150 x 180 give 200 x 180, which is 13 rows of 15 boxes.
            across = std::max(across, map->nx());
            down = std::max(down, map->ny());
        }
    }
    if (across == 0 || down == 0) return;
    build(boxesFor(down), boxesFor(across));
    for (const auto& role : roles) {
        // A role whose position lies outside the grid is dropped.
        if (XBox9* b = boxOfTile(role.m_pos.m_tx, role.m_pos.m_ty)) b->add(role);
    }
    if (isOnCapital()) {
        if (MyCharacter* own = ObjectManager::Instance()->getMyCharacter()) enter(own->tile().x, own->tile().y);
    }
}

std::vector<XPoint2D> XBox9Manager::nearBox9(int row, int column) const {
    std::vector<XPoint2D> window;
    for (int i = row - 1; i <= row + 1; ++i) {
        if (i < 0 || i >= _rows) continue;
        for (int j = column - 1; j <= column + 1; ++j) {
            if (j < 0 || j >= _columns) continue;
            // The column goes into x and the row into y, so users of the window call box(p.y,
            // p.x). In the grid's corner at row 0, column 0 the window shrinks to at most 4 boxes.
            window.push_back({j, i});
        }
    }
    return window;
}

void XBox9Manager::enter(int x, int y) {
    if (_grid.empty() || x < 0 || y < 0) return;
    // Every old box is left before the new window is shown, even one that belongs to both, so its
    // characters are created afresh.
    for (const auto& p : _visible) {
        if (XBox9* b = box(p.y, p.x)) b->leave();
    }
    _visible = nearBox9(y / kBoxTiles, x / kBoxTiles);
    for (const auto& p : _visible) {
        if (XBox9* b = box(p.y, p.x)) b->enter();
    }
}

void XBox9Manager::move(XPoint2D tile) {
    // Only the capitals hold dummy roles; elsewhere a step changes nothing.
    if (_grid.empty() || tile.x < 0 || tile.y < 0 || !isOnCapital()) return;
    // A step from tile (27, 5) to (28, 5) goes from box column 1 to 2: column 0 is left, column 3
    // is entered if the grid has it, and columns 1 and 2 are not touched.
    const auto window = nearBox9(tile.y / kBoxTiles, tile.x / kBoxTiles);
    for (const auto& p : _visible) {
        if (!contains(window, p)) {
            if (XBox9* b = box(p.y, p.x)) b->leave();
        }
    }
    for (const auto& p : window) {
        if (!contains(_visible, p)) {
            if (XBox9* b = box(p.y, p.x)) b->enter();
        }
    }
    // Stored last, because both loops compare against the old window.
    _visible = window;
}

void XBox9Manager::add(const proto::p_map_role& role) {
    XBox9* b = boxOfTile(role.m_pos.m_tx, role.m_pos.m_ty);
    if (!b) return;
    b->add(role);
    // Column first, as in nearBox9, or the search in _visible would compare the wrong axes. A role
    // outside the window is only stored and appears when its box is entered.
    const XPoint2D where{role.m_pos.m_tx / kBoxTiles, role.m_pos.m_ty / kBoxTiles};
    if (isOnCapital() && contains(_visible, where)) b->show(role);
}

// Only the id is known, not the position, so the boxes are asked one after another until one held
// the role.
void XBox9Manager::del(int id) {
    for (auto& row : _grid) {
        for (auto& b : row) {
            if (b->del(id)) return;
        }
    }
}

void XBox9Manager::reset() {
    _grid.clear();
}
