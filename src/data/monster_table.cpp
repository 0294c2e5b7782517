/*
 * Reads the monster types into a map keyed by type_id and answers lookups from it. The row reader
 * fills the common fields first, then the effect fields if an effect is named, and the colour
 * last. The map a monster lives in depends on the country, so it is picked at query time from the
 * stored list.
 */
#include "data/monster_table.h"

#include "data/table_reader.h"

namespace data {

namespace {

XMonsterData readMonster(const XmlRow& row) {
    XMonsterData monster{.type_id = row.integer("type_id"),
                         .name = row.text("name"),
                         .map_id = row.integers("map_id"),
                         .skin_plist = row.integer("skin_plist"),
                         .head = row.integer("head"),
                         .rarity = row.integer("rarity"),
                         .attack_type = row.integer("attack_type"),
                         .bubbles = row.texts("bubbles", '|'),
                         .bubble_showtime = row.integer("bubble_showtime"),
                         .bubble_delaytime = row.integer("bubble_delaytime"),
                         .effect_plist = row.text("effect_plist")};
    // The effect settings count only together with an effect name; without one they keep their
    // zero and false defaults, even if the row has values for them.
    if (!monster.effect_plist.empty()) {
        monster.effect_scale = row.floatAsInt("effect_scale");
        monster.effect_offy = row.integer("effect_offy");
        monster.effect_loop_time = row.integer("effect_loop_time");
        monster.effect_frame_time = row.integer("effect_frame_time");
        monster.effect_behind_sprite = row.flag("effect_behind_sprite");
    }
    monster.color = row.hex("color");
    return monster;
}

}  // namespace

int XMonsterData::mapFor(int country) const {
    // The country is the index itself: with {0, 5, 6, 7}, country 2 gives map 6.
    return valueAt(map_id, country);
}

void XMonsterXml::loadXml() {
    loadMap(_monsters, {"monster.xml", "monster"}, readMonster, &XMonsterData::type_id);
}

const XMonsterData* XMonsterXml::getData(int type_id) const {
    return findIn(_monsters, type_id);
}

}  // namespace data
