/*
 * Loads four tables that add detail to dungeons, each with its own row reader and key: an id, a
 * title level, or a chapter together with a difficulty. The lookups search the maps that the
 * matching loadXml has filled. Only the position reader reshapes its data, splitting coordinate
 * pairs and turning the route into points.
 */
#include "data/dungeon_detail_tables.h"

namespace data {

namespace {

XDungeonPosData readPosition(const XmlRow& row) {
    const auto position = row.values<2>("position");
    const auto maid = row.values<2>("maid_position");
    XDungeonPosData data{.id = row.integer("id"),
                         .chapter = row.integer("chapter"),
                         .posX = position[0],
                         .posY = position[1],
                         .maidX = maid[0],
                         .maidY = maid[1],
                         .is_left = row.integer("is_left") != 0,
                         .vehicle = row.text("vehicle"),
                         .effect = row.text("effect")};
    // Each inner list is one point, and the points keep their order in the row. Only the first two
    // numbers are used, so {120, 45} becomes x 120.0 and y 45.0.
    for (const auto& point : row.integerLists("route")) {
        const auto xy = firstValues<2>(point);
        data.route.push_back({static_cast<float>(xy[0]), static_cast<float>(xy[1])});
    }
    return data;
}

XDungeonTitleData readTitle(const XmlRow& row) {
    return {.level = row.integer("level"),
            .max_score = row.integer("max_score"),
            .silver = row.integer("silver"),
            .add_hp = row.integer("add_hp"),
            .add_tili = row.integer("add_tili"),
            .get_gold = row.integer("get_gold"),
            .name = row.text("name")};
}

XDungeonStarData readStar(const XmlRow& row) {
    return {.id = row.integer("id"),
            .chapter = row.integer("chapter"),
            .hard = row.integer("hard"),
            .rewards = row.rewards("star_reward")};
}

XDungeonDiGongData readPalace(const XmlRow& row) {
    return {.id = row.integer("id"),
            .map = row.text("map"),
            .desc = row.text("desc"),
            .drops = row.integers("drops"),
            .map_id = row.integers("map_id"),
            .map_x = row.integer("map_x"),
            .map_y = row.integer("map_y")};
}

}  // namespace

void XDungeonPosXml::loadXml() {
    loadMap(_positions, {"dungeon_position.xml", "dungoen"}, readPosition, &XDungeonPosData::id);
}

const XDungeonPosData* XDungeonPosXml::getDungenPosData(int id) const {
    return findIn(_positions, id);
}

void XDungeonTitleXml::loadXml() {
    // The level is the key, so the title after level 3 is found with getTitleData(4).
    loadMap(_titles, {"dungeon_title.xml", "title"}, readTitle, &XDungeonTitleData::level);
}

const XDungeonTitleData* XDungeonTitleXml::getTitleData(int level) const {
    return findIn(_titles, level);
}

void XDungeonStarXml::loadXml() {
    // The key is put together from two fields; the record's own id takes no part in the lookup.
    // Keys sort by chapter first and then by difficulty, so {1, 3} comes before {2, 1}.
    loadMap(_stars, {"dungeon_star.xml", "star"}, readStar, [](const XDungeonStarData& data) {
        return XStarR{data.chapter, data.hard};
    });
}

const XDungeonStarData* XDungeonStarXml::getChapterData(const XStarR& key) const {
    // Chapter comes first in the key and difficulty second. Both are ints, so a swapped pair
    // compiles and asks for another record.
    return findIn(_stars, key);
}

int XDungeonDiGongData::mapFor(int country) const {
    // The list has no slot for "no country", unlike the one in XCollectData: map_id {301, 302,
    // 303} gives 302 for country 2, at index 1.
    return valueAt(map_id, country - 1);
}

void XDungeonDiGongXml::loadXml() {
    loadMap(_palaces, {"dungeon_digong.xml", "digong"}, readPalace, &XDungeonDiGongData::id);
}

const XDungeonDiGongData* XDungeonDiGongXml::getData(int id) const {
    // The record belongs to the table, so the pointer must not be used after clear() has emptied
    // the map.
    return findIn(_palaces, id);
}

}  // namespace data
