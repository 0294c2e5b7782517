/*
 * Fills the equipment tables from their XML files and answers lookups in them. Each loadXml names
 * a file and a row element and passes the functions that turn a row into a stored record. The
 * boost levels and quality steps sit in maps ordered by quality first, and the two sub-quality
 * searches depend on that order. Lookups see only what the last load stored, so a table has to be
 * loaded before it is asked.
 */
#include "data/equip_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

XEquipBoostQualityupData readQualityStep(const XmlRow& row) {
    // The names must follow the field order of the struct, and a field left out here silently
    // keeps its default of 0. The 5 matches the five int fields of XEquipQualityupNeedItem.
    return {.qua_factor = row.real("qua_factor"),
            .quality = row.integer("quality"),
            .sub_quality = row.integer("sub_quality"),
            .min_level = row.integer("min_level"),
            .max_level = row.integer("max_level"),
            .wash_entry_count = row.integer("wash_entry_count"),
            .weight = row.integer("weight"),
            .need_item = row.entries<XEquipQualityupNeedItem, 5>("need_item")};
}

XEquipSkinKey readSkinKey(const XmlRow& row) {
    // Filled by position from seven ints: reordering the fields of XEquipSkinKey would still
    // compile but put item types in the wrong slots.
    return {row.integer("weapon"), row.integer("cloth"),      row.integer("trousers"), row.integer("shoes"),
            row.integer("ring"),   row.integer("hand_guard"), row.integer("belt")};
}

XEquipSkinData readSkin(const XmlRow& row) {
    return {.skin_plist_shaolin = row.integer("skin_plist_shaolin"),
            .skin_plist_emei = row.integer("skin_plist_emei"),
            .skin_plist_gaibang = row.integer("skin_plist_gaibang"),
            .effect_plist = row.text("effect_plist"),
            .effect_scale = row.real("effect_scale"),
            .effect_offset_y = row.integer("effect_offset_y"),
            .effect_frame_time = row.integer("effect_frame_time"),
            .effect_is_rotation = row.flag("effect_is_rotation"),
            .effect_behind_sprit = row.flag("effect_behind_sprit")};
}

}  // namespace

void XEquipBoostLevelupXml::loadXml() {
    loadMap(
        _levels, {"equip_boost_levelup.xml", "levelup"},
        [](const XmlRow& row) {
            return XEquipBoostLevelupData{row.integer("level"), row.integer("exp"), row.integer("quility")};
        },
        [](const XEquipBoostLevelupData& data) {
            // The key leads with quility, unlike the record, so the levels of one quility lie
            // together in the map.
            return XLevelUpKey{data.quility, data.level};
        });
}

const XEquipBoostLevelupData* XEquipBoostLevelupXml::getLevelupData(const XLevelUpKey& key) const {
    return findIn(_levels, key);
}

void XEquipBoostQualityupXml::loadXml() {
    loadMap(_steps, {"equip_boost_qualityup.xml", "qualityup"}, readQualityStep,
            [](const XEquipBoostQualityupData& data) {
                return XEquipBoostQualityupKey{data.quality, data.sub_quality};
            });
}

const XEquipBoostQualityupData* XEquipBoostQualityupXml::getQualityupData(int quality, int sub_quality) const {
    return findIn(_steps, XEquipBoostQualityupKey{quality, sub_quality});
}

int XEquipBoostQualityupXml::getMaxSubQuality(int quality) const {
    int found = 0;
    for (const auto& [key, step] : _steps) {
        // The walk goes on after a match: sub-qualities rise within a quality, so the last match
        // is the largest. Keys (1,0), (1,3), (2,1) give 3 for quality 1.
        if (key.quality == quality) found = key.sub_quality;
    }
    return found;
}

int XEquipBoostQualityupXml::getMinSubQuality(int quality) const {
    for (const auto& [key, step] : _steps) {
        // By the same order the first match is already the smallest.
        if (key.quality == quality) return key.sub_quality;
    }
    return 0;
}

void XEquipSkinXml::loadXml() {
    // With try_emplace the first record of a set stays and a later one with the same seven types
    // is dropped.
    readRecords(
        {"equip_skin.xml", "equip2skin"}, [this] { _skins.clear(); },
        [this](const XmlRow& row) { _skins.try_emplace(readSkinKey(row), readSkin(row)); });
}

const XEquipSkinData* XEquipSkinXml::GetEquipSkinPlist(const XEquipSkinKey& key) const {
    return findIn(_skins, key);
}

void XEquipsRankDataXml::loadXml() {
    readRecords(
        {"rank_equips.xml", "items"}, [this] { _typeIds.clear(); },
        [this](const XmlRow& row) { _typeIds = row.integers("id"); });
}

}  // namespace data
