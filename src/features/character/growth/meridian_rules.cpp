/*
 * Holds the arithmetic and ordering behind the needle grid, working on lists that the caller
 * passes in; only meridianTotals reads a table besides. Needles and grid cells are separate lists
 * joined by the needle's id, and a cell with id 0 is empty. Meridians refer to cells by position,
 * so the grid list is searched by m_grid_pos and its order does not matter here.
 */
#include "features/character/growth/meridian_rules.h"

#include <algorithm>

#include "data/meridian_tables.h"
#include "foundation/saturating.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

namespace growth {

namespace {

// A position that the list does not contain counts as empty.
bool holdsNeedle(const std::vector<proto::p_jinzhen_grid>& grid, int position) {
    return std::any_of(grid.begin(), grid.end(),
                       [&](const auto& cell) { return cell.m_grid_pos == position && cell.m_jinzhen_id != 0; });
}

// The rate grows the bonus alone, not the total: 1000 with a bonus of 200 at 0.125 becomes 1225. A
// bonus of 0 returns early, which keeps the total out of float, where whole numbers above 16777216
// may be rounded.
std::int32_t grown(std::int32_t total, int bonus, float rate) {
    if (bonus == 0) return total;
    return sat::toInt(static_cast<double>(static_cast<float>(total) + static_cast<float>(bonus) * (1.0f + rate)));
}

}  // namespace

std::array<std::int32_t, kGridCells> unlockLevels(const std::vector<int>& configured) {
    std::array<std::int32_t, kGridCells> levels{};
    for (std::size_t i = 0; i < kGridCells && i < configured.size(); ++i) levels[i] = configured[i];
    return levels;
}

// Equal needles compare false both ways, as the sort requires.
bool arrangeBag(const proto::p_jinzhen_info& a, const proto::p_jinzhen_info& b) {
    if (a.m_star != b.m_star) return a.m_star > b.m_star;
    if (a.m_level != b.m_level) return a.m_level > b.m_level;
    return a.m_type_id < b.m_type_id;
}

std::vector<proto::p_jinzhen_info> bagOrder(std::vector<proto::p_jinzhen_info> inGrid,
                                            std::vector<proto::p_jinzhen_info> loose) {
    // Stable, so needles equal in all three fields keep the order they came in. The two lists are
    // sorted apart: a one-star needle in the grid still comes before a loose one with five.
    std::stable_sort(inGrid.begin(), inGrid.end(), arrangeBag);
    std::stable_sort(loose.begin(), loose.end(), arrangeBag);
    inGrid.insert(inGrid.end(), loose.begin(), loose.end());
    return inGrid;
}

MeridianTotals meridianTotals(const std::vector<proto::p_jinzhen_info>& inGrid,
                              const std::vector<proto::p_jinzhen_grid>& grid,
                              const std::vector<proto::p_jingmai_info>& bonusRecords) {
    MeridianTotals totals;
    // The needles are summed first; the bonuses are then added one meridian after another on top.
    for (const auto& needle : inGrid) {
        totals.attack = sat::add(totals.attack, needle.m_attack);
        totals.defence = sat::add(totals.defence, needle.m_defense);
        totals.hp = sat::add(totals.hp, needle.m_max_hp);
        totals.attackEx = sat::add(totals.attackEx, needle.m_neigong_attack);
        totals.defenceEx = sat::add(totals.defenceEx, needle.m_neigong_defense);
    }
    for (const auto& meridian : data::XJingMaiXml::Instance()->GetJingMaiData2()) {
        const auto filled = std::count_if(meridian.group.begin(), meridian.group.end(),
                                          [&](int position) { return holdsNeedle(grid, position); });
        // Three is fixed here rather than taken from the group's size, so a group with fewer
        // positions gives no bonus.
        if (filled != 3) continue;
        const auto record = std::find_if(bonusRecords.begin(), bonusRecords.end(),
                                         [&](const auto& r) { return r.m_jingmai_id == meridian.type_id; });
        // A full meridian without a record adds nothing.
        if (record == bonusRecords.end()) continue;
        const float rate = static_cast<float>(record->m_rate) / 10000.0f;
        totals.attack = grown(totals.attack, record->m_attack, rate);
        totals.defence = grown(totals.defence, record->m_defense, rate);
        totals.hp = grown(totals.hp, record->m_max_hp, rate);
        totals.attackEx = grown(totals.attackEx, record->m_neigong_attack, rate);
        totals.defenceEx = grown(totals.defenceEx, record->m_neigong_defense, rate);
    }
    return totals;
}

// Walks the grid rather than the group, so each matching entry counts once.
GroupFill groupFill(const std::vector<int>& group, const std::vector<proto::p_jinzhen_grid>& grid,
                    const std::vector<proto::p_jinzhen_info>& needles) {
    GroupFill fill;
    for (const auto& cell : grid) {
        if (cell.m_jinzhen_id == 0) continue;
        if (std::find(group.begin(), group.end(), cell.m_grid_pos) == group.end()) continue;
        ++fill.filled;
        const auto needle = std::find_if(needles.begin(), needles.end(),
                                         [&](const auto& held) { return held.m_jinzhen_id == cell.m_jinzhen_id; });
        // A needle in the grid that is missing from the list still counts as filled but adds no
        // stars.
        if (needle != needles.end()) fill.stars = sat::add(fill.stars, needle->m_star);
    }
    return fill;
}

// The rows step down by 35, and each line more, up to three, starts 15 higher, which keeps them
// around one middle: 50, then 65 and 30, then 80, 45 and 10.
float firstAttrLineY(std::size_t lines) {
    switch (lines) {
        case 1:
            return 50;
        case 2:
            return 65;
        case 3:
            return 80;
        default:
            return 10;
    }
}

}  // namespace growth
