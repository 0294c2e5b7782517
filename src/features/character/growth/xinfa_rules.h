#pragma once

#include <array>
#include <vector>

#include "protocol/messages/growth/p_xin_fa_info.h"

// The rules of the mental arts, without a window: an art's level, the totals the role has trained, whether an
// art's button pulses, and the three lines of the chosen art.

namespace data {
struct XXinfaData;
}

namespace growth {

inline constexpr int kXinfaArts = 8;

/// The highest level among the records of the art's type; at least 1.
int xinfaLevel(int type, const std::vector<proto::p_xin_fa_info>& records);
/// The trained value of an attribute code in a record, and the row's maximum for it; 0 for another code.
int xinfaValue(const proto::p_xin_fa_info& record, int code);
int xinfaMax(const data::XXinfaData& row, int code);

/// The attack, defence, attack_ex, defence_ex and HP summed over the records of the unlocked arts.
std::array<int, 5> xinfaTotals(const std::vector<proto::p_xin_fa_info>& records, int roleLevel);

/// What the pulse and the detail ask of the role: the bag's count of an item type and the silver.
struct XinfaPurse {
    int (*held)(int typeId) = nullptr;
    long long silver = 0;
};
/// Whether the art's button pulses: its costs are met and it has something left to train.
bool isShowEffect(int index, const std::vector<proto::p_xin_fa_info>& records, const XinfaPurse& purse);

/// The detail's three lines of an art.
struct XinfaLines {
    const data::XXinfaData* row = nullptr;
    std::array<int, 3> current{};
    std::array<int, 3> total{};
    std::array<int, 3> percent{};
    std::array<int, 3> full{};
    bool finished = false;
    /// The last level is finished: training ends.
    bool ended = false;
};
XinfaLines xinfaLines(int index, const std::vector<proto::p_xin_fa_info>& records);

}  // namespace growth
