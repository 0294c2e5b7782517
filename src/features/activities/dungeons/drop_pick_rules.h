#pragma once

#include <functional>
#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"

// What the map-drop pick list shows: the drops that monsters left on the map for the own role, as goods records.

namespace activities {

/// The drops of the map in the object manager's order and the own role's id, as the pick list reads them.
struct XMapDrops {
    std::vector<proto::p_map_dropthing> drops;
    int ownId = 0;
};

/// Where the pick list reads the map's drops; the game installs the object manager's at launch. Until then, and
/// in tests that install none, the map holds no drops.
void setMapDropSource(std::function<XMapDrops()> source);
XMapDrops mapDrops();

/// Whether the own role is among the drop's owners (an empty owner list names nobody here).
bool ownsDrop(const proto::p_map_dropthing& drop, int ownId);

/// The drop as the goods record of its cell: the drop id in the goods id, the property's quality, sub-quality,
/// level and extra value; a zero quality takes the item table's quality and sub-quality of the type.
proto::p_goods dropGoods(const proto::p_map_dropthing& drop);

/// The cells of the list: the drops that the own role owns, in the map's order; other players' drops are left out.
std::vector<proto::p_goods> pickListGoods(const XMapDrops& map);

}  // namespace activities
