#pragma once

#include <array>
#include <functional>
#include <vector>

#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"

// The rules of the character screen's equipment: the group the suit switch goes to, what the equipment list shows
// for all slots and for one slot, and the worn goods of a group. Plain functions over the worn-equipment entries and
// the bag, tested without a window.

namespace character {

/// The seven equipment slots: 1 weapon, 2 body, 3 trousers, 4 shoes, 5 ring, 6 bracers, 7 belt.
inline constexpr int kSlotCount = 7;
/// The empty-cell pictures of the slots, by slot - 1.
inline constexpr std::array<const char*, kSlotCount> equipTypeMaskX = {
    "data/role/weapon.png", "data/role/cloth.png",     "data/role/trousers.png", "data/role/shoes.png",
    "data/role/ring.png",   "data/role/handguard.png", "data/role/belt.png"};
/// The empty-cell picture of a slot (1 to 7).
const char* equipTypeMask(int slot);

/// The group after `current`: the next one, back to 1 after group 3.
int nextEquipGroup(int current);

/// The bag's copy of a goods by id (a goods id of 0 or below when the bag lacks it).
using GoodsLookup = std::function<proto::p_goods(int goodsId)>;

/// The goods of a group's entries, in entry order.
std::vector<proto::p_goods> groupGoods(const std::vector<proto::p_equip_info>& equips, int group,
                                       const GoodsLookup& lookup);
/// Whether a goods id is worn in the group.
bool wornInGroup(const std::vector<proto::p_equip_info>& equips, int group, int goodsId);

/// The equipment list for every slot: the worn group's goods (each with the worn mark), then the bag's equipment
/// and the goods of the other two groups that are not worn in the group, each part in the bag's second order.
struct XEquipList {
    std::vector<proto::p_goods> worn;
    std::vector<proto::p_goods> others;
};
XEquipList allSlotsList(const std::vector<proto::p_equip_info>& equips, int group,
                        const std::vector<proto::p_goods>& bagEquipment, const GoodsLookup& lookup);

/// The equipment list of one slot: the bag's equipment in its second order, then the other groups' goods not worn in
/// the group; only goods of the slot's type with an item record, once for every entry of the record's career list
/// that is 0 or the role's career (so a record listing both shows its goods twice).
std::vector<proto::p_goods> slotList(const std::vector<proto::p_equip_info>& equips, int group, int slot, int career,
                                     const std::vector<proto::p_goods>& sortedBagEquipment, const GoodsLookup& lookup);

}  // namespace character
