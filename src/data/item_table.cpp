/*
 * Loads the item types into a map by type id and derives from it the index of healing potions by
 * sort value. The index holds type ids, not items, so it has to be rebuilt whenever the map is
 * replaced. The role check and the skin lookup work on the loaded records.
 */
#include "data/item_table.h"

#include <algorithm>

#include "data/table_reader.h"

namespace data {

namespace {

constexpr int kHealingPotion = 107;

XItemData readItem(const XmlRow& row) {
    // The "level" attribute holds two numbers, the minimum and then the maximum level.
    const auto level = row.values<2>("level");
    XItemData item{.type = row.integer("type"),
                   .type_id = row.integer("type_id"),
                   .name = row.text("name"),
                   .quality = row.integer("quality"),
                   .sub_quality = row.integer("sub_quality"),
                   .max_quality = row.integer("max_quality"),
                   .is_qualityup = row.integer("is_qualityup") != 0,
                   .sex = row.integer("sex"),
                   .resolve_master = row.integer("resolve_master"),
                   .category = row.integers("category"),
                   .minLevel = level[0],
                   .maxLevel = level[1],
                   .suit = row.integers("suit"),
                   .ico = row.text("ico"),
                   .big_ico = row.text("big_ico"),
                   .plist = row.integers("plist"),
                   .sell_type = row.integer("sell_type"),
                   .sell_price = row.integer("sell_price"),
                   .desc = row.text("desc"),
                   .ex_desc = row.text("ex_desc"),
                   .desc_effect = row.text("desc_effect"),
                   .weight = row.integer("weight"),
                   .base_attack = row.integer("base_attack"),
                   .base_defence = row.integer("base_defence"),
                   .base_hp = row.integer("base_hp"),
                   .effect = row.integer("effect"),
                   .sort = row.integer("sort"),
                   .fly_contain = row.integers("fly_contain"),
                   .special_item = row.entries<XEquipQualityupNeedItem, 5>("special_item"),
                   .is_box = row.integer("is_box"),
                   .protagonist_suit_desc = row.text("protagonist_suit_desc"),
                   .cd = row.integer("cd")};
    const char* stallNames[] = {"stallprice1", "stallprice2", "stallprice3", "stallprice4", "stallprice5"};
    // Each of the five attributes supplies one row of five prices; the name array must have as
    // many entries as stallPrices has rows.
    for (std::size_t i = 0; i < item.stallPrices.size(); ++i) item.stallPrices[i] = row.values<5>(stallNames[i]);
    // The file holds whole percentages: 125 becomes a factor of 1.25.
    for (const int factor : row.integers("getup")) item.getup.push_back(static_cast<float>(factor / 100.0));
    return item;
}

}  // namespace

void XItemXml::loadXml() {
    const bool loaded = loadMap(_items, {"item.xml", "item"}, readItem, &XItemData::type_id);
    // After a failed load the potion index is left as it was.
    if (!loaded) return;
    // A later potion of the same sort replaces an earlier one.
    hpItems.clear();
    // The map is walked by ascending type id, so of potions 3001 and 3005 with the same sort, 3005
    // is kept.
    for (const auto& [typeId, item] : _items) {
        if (item.type == kHealingPotion) hpItems[item.sort] = typeId;
    }
}

bool XItemData::suitsRole(int roleSex, int roleCategory) const {
    // This test comes first so that the sex and category of anything but equipment are ignored.
    if (type < 1 || type > 99) return true;
    if (sex != 0 && sex != roleSex) return false;
    // An empty list also allows every class. A 0 counts only in front: {0, 2} admits all, while
    // {1, 3} admits class 3 and refuses class 2.
    return category.empty() || category.front() == 0 ||
           std::find(category.begin(), category.end(), roleCategory) != category.end();
}

const XItemData* XItemXml::getData(int type_id) const {
    return findIn(_items, type_id);
}

int XItemXml::GetItemPlist(int type_id, int n) const {
    const auto* item = getData(type_id);
    // Positions start at 1 for the caller and at 0 in the list, so n = 1 reads the first sheet.
    return item ? valueAt(item->plist, n - 1) : 0;
}

}  // namespace data
