/*
 * Loads the map and trap tables from XML and answers lookups by id from std::map members. Maps go
 * through a row reader and a key member, traps through a clearing step and a row callback. The
 * getters hand out pointers into the stored records, so a trap pointer must not be kept across
 * another load, which empties that map.
 */
#include "data/map_trap_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

// Designated initializers must follow the field order of XMapData, so reordering the struct alone
// breaks the build.
XMapData readMap(const XmlRow& row) {
    return {.id = row.integer("id"),
            .name = row.text("name"),
            .type = row.integer("type"),
            .url = row.text("url"),
            .title = row.text("title"),
            .mini_map = row.text("mini_map"),
            .music = row.text("music"),
            .event = row.text("event"),
            .auto_hook = row.integer("auto_hook"),
            .enter_level = row.integer("enter_level"),
            .ignore_cd = row.integer("ignore_cd"),
            .special_skill = row.integer("special_skill"),
            .monster_mask = row.integer("monster_mask"),
            .character_mask = row.integer("character_mask"),
            .monsterlevel = row.integer("monsterlevel"),
            .row = row.integer("row"),
            .col = row.integer("col"),
            .width = row.integer("width"),
            .height = row.integer("height")};
}

}  // namespace

void XMapXml::loadXml() {
    loadMap(_maps, {"map.xml", "map"}, readMap, &XMapData::id);
}

const XMapData* XMapXml::getMapData(int id) const {
    return findIn(_maps, id);
}

void XTrapXml::loadXml() {
    readRecords(
        {"trap.xml", "skill"}, [this] { _traps.clear(); },
        [this](const XmlRow& row) {
            // The first row with an id wins, since try_emplace ignores a repeated key.
            _traps.try_emplace(row.integer("id"), TrapData{row.text("name_png"), row.real("sprite_scale")});
        });
}

const TrapData* XTrapXml::getTrap(int id) const {
    return findIn(_traps, id);
}

}  // namespace data
