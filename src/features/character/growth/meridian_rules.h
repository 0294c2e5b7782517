#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "protocol/messages/growth/p_jingmai_info.h"
#include "protocol/messages/shared_records/p_jinzhen_grid.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

// The rules of the meridian grid, without a window: which cells the role level opens, the order needles are listed
// in, and the attribute totals that the inserted needles and the completed meridians give.

namespace growth {

inline constexpr std::size_t kGridCells = 9;

/// The five attributes a needle or a meridian gives, as the totals hold them.
struct MeridianTotals {
    std::int32_t attack = 0;
    std::int32_t defence = 0;
    std::int32_t hp = 0;
    std::int32_t attackEx = 0;
    std::int32_t defenceEx = 0;
    bool operator==(const MeridianTotals&) const = default;
};

/// The unlock level of each of the nine cells from the configured list: entries past the ninth are ignored, and a
/// missing entry leaves its cell at 0 (open at any level).
std::array<std::int32_t, kGridCells> unlockLevels(const std::vector<int>& configured);

/// Whether the role level opens a cell of that unlock level.
inline bool cellOpen(int roleLevel, int unlockLevel) {
    return roleLevel >= unlockLevel;
}

/// The bag order: more stars first, then the higher level, then the lower type id.
bool arrangeBag(const proto::p_jinzhen_info& a, const proto::p_jinzhen_info& b);

/// The needles as the bag and the choice dialog list them: those in the grid, then the loose ones, each sorted.
std::vector<proto::p_jinzhen_info> bagOrder(std::vector<proto::p_jinzhen_info> inGrid,
                                            std::vector<proto::p_jinzhen_info> loose);

/// The totals of the needles in the grid plus, for every star-1 meridian whose group positions all hold a needle
/// (exactly three of them), its bonus grown by the rate of its meridian record.
MeridianTotals meridianTotals(const std::vector<proto::p_jinzhen_info>& inGrid,
                              const std::vector<proto::p_jinzhen_grid>& grid,
                              const std::vector<proto::p_jingmai_info>& bonusRecords);

/// How many of the group's positions hold a needle, and the sum of those needles' stars.
struct GroupFill {
    int filled = 0;
    int stars = 0;
};
GroupFill groupFill(const std::vector<int>& group, const std::vector<proto::p_jinzhen_grid>& grid,
                    const std::vector<proto::p_jinzhen_info>& needles);

/// The y of the first attribute line of a meridian row for a count of lines.
float firstAttrLineY(std::size_t lines);

}  // namespace growth
