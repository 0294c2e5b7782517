#pragma once

#include "features/items/details_rules.h"

// The ways into the detail pop-ups of one goods, for code that opens one and needs nothing else of them.

namespace items {

/// Opens the pop-up that fits the goods' kind.
void openItemDetails(const proto::p_goods& goods, int form);
/// Opens the equipment pop-up, whatever the goods' kind says.
void openEquipDetails(const proto::p_goods& goods, int form);
/// Opens the pop-up of goods that are not equipment: the goods `id` of the type `typeId`, `amount` of them.
void openGoodsDetails(int id, int typeId, int amount, int form);

}  // namespace items
