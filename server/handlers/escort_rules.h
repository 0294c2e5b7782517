#pragma once

#include "data/escort_vip_tables.h"

// The escort's pay, apart from its requests.

namespace server::escort_rules {

/// The silver of an escort: the colour's reward (the double list in the double hours), less 10 % a reduction unit,
/// worked out in floating point: 50,000 less 6 units is 20,000. 0 for a colour outside the table.
int reward(const data::XYaBiaoData& row, int colour, bool doubled, int reduction);

}  // namespace server::escort_rules
