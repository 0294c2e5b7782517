#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/equip_tables.h"

// Every item type ("xmllib/item.xml"): kind, names, quality range, users, icons and skin sheets, prices, base
// attributes, growth factors and extra quality-up materials. Beside it, the healing potions by sort order that the
// shortcut bar picks from.

namespace data {

struct XItemData {
    int type = 0;  // 1 to 99 equipment, 107 the healing potions
    int type_id = 0;
    std::string name;
    int quality = 0;
    int sub_quality = 0;
    int max_quality = 0;
    bool is_qualityup = false;
    int sex = 0;
    int resolve_master = 0;
    std::vector<int> category;  // role classes; 0 allows every class
    int minLevel = 0;
    int maxLevel = 0;
    std::vector<int> suit;
    std::string ico;  // shown as "data_uiframe_item_%s.png"
    std::string big_ico;
    std::vector<int> plist;  // one skin sheet per role class
    int sell_type = 0;
    int sell_price = 0;
    std::string desc;
    std::string ex_desc;
    std::string desc_effect;
    int weight = 0;
    int base_attack = 0;
    int base_defence = 0;
    int base_hp = 0;
    int effect = 0;
    std::array<std::array<int, 5>, 5> stallPrices{};
    int sort = 0;
    std::vector<int> fly_contain;
    std::vector<float> getup;  // growth factors, the file's values / 100
    std::vector<XEquipQualityupNeedItem> special_item;
    int is_box = 0;
    std::string protagonist_suit_desc;
    int cd = 0;

    /// Whether a role of that sex and class may have it as a reward: anything but equipment, and equipment made
    /// for both sexes or the role's, for every class (a list led by 0) or one that names the role's.
    bool suitsRole(int roleSex, int roleCategory) const;
};

class XItemXml {
public:
    static XItemXml* Instance() {
        static XItemXml table;
        return &table;
    }
    void loadXml();
    const XItemData* getData(int type_id) const;
    /// The n-th (from 1) skin sheet of an item type; 0 for no such item or position.
    int GetItemPlist(int type_id, int n) const;
    const std::map<int, XItemData>& all() const { return _items; }

    /// Sort value -> type id of the healing potions; the shortcut bar walks it from the highest sort down.
    std::map<int, int> hpItems;

private:
    std::map<int, XItemData> _items;
};

}  // namespace data
