#pragma once

#include <array>
#include <vector>

#include "data/game_config.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace data {
struct XItemData;
}

// Rules that several item screens share: feature gates, star counts, the sub-quality mark, and the attribute rows
// (level-up extras and wash lines) that detail pop-ups and boost pages draw alike.

namespace items {

/// Open when the role's level and main mission have reached the gate's.
bool gateOpen(const data::FeatureGate& gate);

/// Stars of an equipment on the detail pop-ups and attribute pages: quality + 1, or 1 for an item that can't rise
/// above quality 1.
int detailStarCount(const proto::p_goods& goods, const data::XItemData* item);
/// Stars on the boost pages: the quality, one more for an item that can rise in quality.
int boostStarCount(const proto::p_goods& goods, const data::XItemData* item);
/// The "+n" mark: sub-quality above the first of its quality, less one; 0 draws no mark.
int subQualityPlus(const proto::p_goods& goods);
/// Sub-quality steps above the first of the quality (0 at the first step, negative off the table).
int subQualitySteps(int quality, int subQuality);

/// One attribute row: its code, the name's text id (0 for none) and the value shown.
struct AttrRow {
    int type = 0;
    int nameText = 0;
    int value = 0;
    bool operator==(const AttrRow&) const = default;
};

/// The level-up extras, each with the first extra attribute of its type added; an HP row has no name.
std::vector<AttrRow> levelUpExtraRows(const proto::p_goods& goods);
/// Wash lines as rows.
std::vector<AttrRow> washRows(const std::vector<proto::p_fu_hun_attr>& lines);

/// The three base totals shown on detail views (attack, defence, HP), with the names' text ids. Each base
/// attribute adds the first growth attribute of its type. Without base attributes the names are the fallback texts
/// and the totals start at the given values.
struct BaseBlock {
    std::array<int, 3> values{};
    std::array<int, 3> nameTexts{};
};
BaseBlock baseBlock(const proto::p_goods& goods, const std::array<int, 3>& fallbackNames,
                    const std::array<int, 3>& fallbackValues);

}  // namespace items
