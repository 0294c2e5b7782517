#pragma once

#include <array>

// The goods kinds (a goods' type, equal to the type of its item-table record) and the attribute codes of
// equipment with their names, stat lines, base slots and combat-power weights.

namespace items {

enum XItemType : int {
    kEquipFirst = 1,
    kEquipLast = 99,
    kGoodsFirst = 100,
    kGoodsLast = 199,
    kFragment = 102,
    kNeedle = 104,
    kEquipExpMaterial = 105,
    kHpPotion = 107,
    kSpecialAmountGoods = 111,
    kLoudspeaker = 188,
    kIgnoredGoods = 998,
};

/// The item type id of silver handed out as a goods, and of the universal fragment.
constexpr int kSilverTypeId = 91000001;
constexpr int kUniversalFragmentTypeId = 30010001;
/// An item-table effect: a companion's card.
constexpr int kEffectMaidCard = 11;
/// The local event raised after every goods update, which screens showing money listen to.
constexpr const char* kMoneyChangeEvent = "event_money_change";

constexpr bool isEquipment(int type) {
    return type >= kEquipFirst && type <= kEquipLast;
}
constexpr bool isGoods(int type) {
    return type >= kGoodsFirst && type <= kGoodsLast;
}

/// The attribute codes of equipment.
enum GoodsAttrType : int {
    kAttrHp = 1,
    kAttrAttack = 5,
    kAttrDefence = 7,
    kAttrInnerAttack = 9,
    kAttrInnerDefence = 11,
    kAttrCritical = 13,
    kAttrHit = 15,
    kAttrDodge = 17,
    kAttrToughness = 19,
};

struct GoodsAttrInfo {
    int type = 0;
    int nameText = 0;
    int lineText = 0;
    int baseSlot = -1;  // 0 attack, 1 defence, 2 HP, -1 none
    float weight = 0.0f;
};

constexpr std::array<GoodsAttrInfo, 9> kGoodsAttrs{{
    {kAttrHp, 11000101, 11000135, 2, 0.05f},
    {kAttrAttack, 11000099, 11000136, 0, 0.25f},
    {kAttrDefence, 11000100, 11000137, 1, 0.5f},
    {kAttrInnerAttack, 11000102, 11000142, 0, 0.25f},
    {kAttrInnerDefence, 11000103, 11000143, 1, 0.5f},
    {kAttrCritical, 11000104, 11000138, -1, 0.4f},
    {kAttrHit, 11000105, 11000139, -1, 0.4f},
    {kAttrDodge, 11000106, 11000140, -1, 0.4f},
    {kAttrToughness, 11000107, 11000141, -1, 0.4f},
}};

/// The attribute's entry, or null for a code that equipment doesn't carry.
constexpr const GoodsAttrInfo* goodsAttr(int type) {
    for (const auto& attr : kGoodsAttrs) {
        if (attr.type == type) return &attr;
    }
    return nullptr;
}

/// The name text of an attribute, 0 for none. The level-up and quality-up rows name no HP line.
constexpr int attrNameText(int type, bool withHp = true) {
    if (type == kAttrHp && !withHp) return 0;
    const auto* attr = goodsAttr(type);
    return attr ? attr->nameText : 0;
}

/// The base slot of an attribute (0 attack, 1 defence, 2 HP), -1 for none.
constexpr int baseSlotOf(int type) {
    const auto* attr = goodsAttr(type);
    return attr ? attr->baseSlot : -1;
}

}  // namespace items
