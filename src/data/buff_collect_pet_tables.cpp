/*
 * Serves lookups by id for buffs, gather points and pets, and fills the first two maps from XML
 * through a row reader and a key member. Both loadXml calls must come before the lookups they
 * feed.
 */
#include "data/buff_collect_pet_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

XBuffData readBuff(const XmlRow& row) {
    XBuffData buff{.id = row.integer("id"),
                   .name = row.text("name"),
                   .desc = row.text("desc"),
                   .icon = row.text("icon"),
                   .plist = row.text("plist")};
    if (!buff.plist.empty()) {
        // Reached only when the row names a plist, so a scale or offset in a row without one is
        // ignored. The scale is read as a float although the field holds an int.
        buff.scale = row.floatAsInt("scale");
        buff.offy = row.integer("offy");
        buff.frame_time = row.integer("frame_time");
        buff.is_rotation = row.flag("is_rotation");
        buff.behind_sprite = row.flag("behind_sprite");
    }
    return buff;
}

XCollectData readCollect(const XmlRow& row) {
    return {.type_id = row.integer("type_id"),
            .plist = row.integer("plist"),
            .type = row.integer("type"),
            .map_id = row.integers("map_id"),
            .name = row.text("name")};
}

}  // namespace

void XBuffXml::loadXml() {
    loadMap(_buffs, {"buff.xml", "buff"}, readBuff, &XBuffData::id);
}

const XBuffData* XBuffXml::getBuff(int id) const {
    return findIn(_buffs, id);
}

int XCollectData::mapFor(int country) const {
    // The country is the index itself, with position 0 kept for no country: map_id {0, 11, 12, 13}
    // gives 12 for country 2.
    return valueAt(map_id, country);
}

void XCollectXml::loadXml() {
    loadMap(_collects, {"collect.xml", "collect"}, readCollect, &XCollectData::type_id);
}

const XCollectData* XCollectXml::GetCollect(int type_id) const {
    return findIn(_collects, type_id);
}

const PetConfigData* PetConfig::GetPetConfigData(int id) const {
    return findIn(_pets, id);
}

}  // namespace data
