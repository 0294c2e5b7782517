#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/text_format.h"

// A needle's attribute lines, as the bag's info page, the growth popup and the growth pages list them.

namespace engine {
class Node;
}
class XTextNode;

namespace growth {

/// The attribute lines of a needle as its views list them: hp, attack, defence, attack_ex, defence_ex, each with its
/// name text and value, only those above 0 when `positiveOnly`, else those not 0. The growth is in 1/10000.
struct NeedleAttr {
    TextId name;
    int attrType = 0;
    std::int32_t value = 0;
    std::int32_t growth = 0;
};
std::vector<NeedleAttr> needleAttrs(const proto::p_jinzhen_info& needle, bool positiveOnly);

/// The y of the first row of the growth popup for a count of rows.
float firstGrowthRowY(std::size_t rows);

/// A label that can count between numbers (an XLabel); a plain label when the font file is missing.
XTextNode* countingLabel(float size);
/// Shows the number `to`, counting from `from` where the label can.
void showCounting(XTextNode* label, int from, int to, float seconds, bool count);

/// Attribute lines with their backing sprite from y down, 40 apart.
void addNeedleAttrLines(engine::Node* container, const proto::p_jinzhen_info& needle, float y);

}  // namespace growth
