/*
 * Fills two maps from XML tables and answers lookups on them. Each loadXml hands loadMap a file
 * name, a function that turns one row into a record, and the member that serves as key. The
 * getters then search the filled map, so loading has to come first; the level query walks the
 * dungeon map instead.
 */
#include "data/adventure_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

XJHQYData readAdventure(const XmlRow& row) {
    return {.id = row.integer("id"),
            .group = row.integer("group"),
            .type = row.integer("type"),
            .namepic = row.text("namepic"),
            .bgpic = row.text("bgpic"),
            .hardpic = row.text("hardpic"),
            .openlv = row.integer("openlv"),
            .silver = row.integer("silver"),
            .exp = row.integer("exp"),
            .item = row.integers("item"),
            .count = row.integer("count"),
            .tilicost = row.integer("tilicost"),
            .describ = row.text("describ"),
            .monster_attr = row.text("monster_attr"),
            .monster_skill = row.text("monster_skill"),
            .best_role = row.text("best_role"),
            .condition_desc = row.text("condition_desc"),
            .condition_num = row.integer("condition_num"),
            .item_ext = row.integer("item_ext")};
}

XFYZQData readBoss(const XmlRow& row) {
    // Values are matched by position, so their order must follow the fields of XFYZQData; two
    // swapped texts would still compile.
    return {row.integer("id"),    row.text("bg"),      row.text("title"), row.text("activity"),
            row.text("describe"), row.text("success"), row.text("failed")};
}

}  // namespace

void XJHQYXml::loadXml() {
    loadMap(_dungeons, {"dungeon_jhqy.xml"}, readAdventure, &XJHQYData::id);
}

const XJHQYData* XJHQYXml::getJHQYData(int id) const {
    return findIn(_dungeons, id);
}

std::map<int, int> XJHQYXml::getJHQYDungeons(int level) const {
    std::map<int, int> byGroup;
    for (const auto& [id, dungeon] : _dungeons) {
        // The map runs in ascending id, so a later match overwrites an earlier one: open dungeons
        // 4 and 7 of group 2 leave {2: 7}. A group with nothing open gets no entry.
        if (dungeon.openlv <= level) byGroup[dungeon.group] = id;
    }
    return byGroup;
}

void XFYZQXml::loadXml() {
    loadMap(_entries, {"fyzq.xml"}, readBoss, &XFYZQData::id);
}

const XFYZQData* XFYZQXml::getData(int id) const {
    return findIn(_entries, id);
}

}  // namespace data
