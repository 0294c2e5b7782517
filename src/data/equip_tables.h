#pragma once

#include <map>
#include <string>
#include <vector>

// Equipment: the experience of each quality and boost level ("xmllib/equip_boost_levelup.xml"), the quality steps
// with their materials ("xmllib/equip_boost_qualityup.xml"), the looks of complete sets ("xmllib/equip_skin.xml")
// and the item types of the ranking's equipment page ("xmllib/rank_equips.xml").

namespace data {

struct XLevelUpKey {
    int quility = 0;
    int level = 0;
    auto operator<=>(const XLevelUpKey&) const = default;
};

struct XEquipBoostLevelupData {
    int level = 0;
    int exp = 0;
    int quility = 0;
};

class XEquipBoostLevelupXml {
public:
    static XEquipBoostLevelupXml* Instance() {
        static XEquipBoostLevelupXml table;
        return &table;
    }
    void loadXml();
    const XEquipBoostLevelupData* getLevelupData(const XLevelUpKey& key) const;
    const std::map<XLevelUpKey, XEquipBoostLevelupData>& all() const { return _levels; }

private:
    std::map<XLevelUpKey, XEquipBoostLevelupData> _levels;
};

/// A material of a quality raise. Type 0 stands for the boosted item's own type.
struct XEquipQualityupNeedItem {
    int type_id = 0;
    int quality = 0;
    int sub_quality = 0;
    int count = 0;
    int extra = 0;
};

struct XEquipBoostQualityupKey {
    int quality = 0;
    int sub_quality = 0;
    auto operator<=>(const XEquipBoostQualityupKey&) const = default;
};

struct XEquipBoostQualityupData {
    float qua_factor = 0.0f;
    int quality = 0;
    int sub_quality = 0;
    int min_level = 0;
    int max_level = 0;
    int wash_entry_count = 0;
    int weight = 0;
    std::vector<XEquipQualityupNeedItem> need_item;
};

class XEquipBoostQualityupXml {
public:
    static XEquipBoostQualityupXml* Instance() {
        static XEquipBoostQualityupXml table;
        return &table;
    }
    void loadXml();
    const XEquipBoostQualityupData* getQualityupData(int quality, int sub_quality) const;
    /// The largest and smallest sub-quality of a quality; 0 when it has none.
    int getMaxSubQuality(int quality) const;
    int getMinSubQuality(int quality) const;
    const std::map<XEquipBoostQualityupKey, XEquipBoostQualityupData>& all() const { return _steps; }

private:
    std::map<XEquipBoostQualityupKey, XEquipBoostQualityupData> _steps;
};

/// The item types of a worn set.
struct XEquipSkinKey {
    int weapon = 0;
    int cloth = 0;
    int trousers = 0;
    int shoes = 0;
    int ring = 0;
    int hand_guard = 0;
    int belt = 0;
    auto operator<=>(const XEquipSkinKey&) const = default;
};

struct XEquipSkinData {
    int skin_plist_shaolin = 0;  // class 1
    int skin_plist_emei = 0;     // class 2
    int skin_plist_gaibang = 0;  // class 3
    std::string effect_plist;
    float effect_scale = 0.0f;
    int effect_offset_y = 0;
    int effect_frame_time = 0;
    bool effect_is_rotation = false;
    bool effect_behind_sprit = false;
};

class XEquipSkinXml {
public:
    static XEquipSkinXml* Instance() {
        static XEquipSkinXml table;
        return &table;
    }
    void loadXml();
    const XEquipSkinData* GetEquipSkinPlist(const XEquipSkinKey& key) const;
    const std::map<XEquipSkinKey, XEquipSkinData>& all() const { return _skins; }

private:
    std::map<XEquipSkinKey, XEquipSkinData> _skins;
};

/// One list of item types; each record of the file replaces it, so the last one stays.
class XEquipsRankDataXml {
public:
    static XEquipsRankDataXml* Instance() {
        static XEquipsRankDataXml table;
        return &table;
    }
    void loadXml();
    const std::vector<int>& GetEquipsData() const { return _typeIds; }

private:
    std::vector<int> _typeIds;
};

}  // namespace data
