/*
 * Reads meridian points and needles into maps keyed by type plus star or type plus level, and
 * works out the experience a fed needle yields. Star-1 points are also copied into a separate list
 * in file order. Lookups return pointers into the maps, which a reload empties, so callers must
 * fetch them again afterwards.
 */
#include "data/meridian_tables.h"

#include <cmath>

#include "data/table_reader.h"

namespace data {

namespace {

// Turns a percentage into a factor, so 25 in the file becomes 0.25 and can be multiplied directly.
float percent(const XmlRow& row, const char* name) {
    return static_cast<float>(row.real(name) / 100.0);
}

}  // namespace

void XJingMaiXml::loadXml() {
    readRecords(
        {"role_boost_jingmai.xml", "jingmai"},
        [this] {
            // Both containers are emptied together; clearing only the map would make a second load
            // append the star-1 records again.
            _points.clear();
            _firstStars.clear();
        },
        [this](const XmlRow& row) {
            XJingMaiData point{.star = row.integer("star"),
                               .type_id = row.integer("type_id"),
                               .attack = row.integer("attack"),
                               .defence = row.integer("defence"),
                               .attack_ex = row.integer("attack_ex"),
                               .defence_ex = row.integer("defence_ex"),
                               .hp = row.integer("hp"),
                               .name = row.text("name"),
                               .group = row.integers("group")};
            // The copy must be taken before the move below, which may leave the name and group of
            // the point empty. A repeated star-1 key still adds an entry here, although the map
            // keeps only the first.
            if (point.star == 1) _firstStars.push_back(point);
            _points.try_emplace({point.type_id, point.star}, std::move(point));
        });
}

const XJingMaiData* XJingMaiXml::GetJingMaiData(const XJingMaiKey& key) const {
    return findIn(_points, key);
}

void XJingZhenDataXml::loadXml() {
    readRecords(
        {"role_boost_jingzhen.xml", "jingzhen"}, [this] { _needles.clear(); },
        [this](const XmlRow& row) {
            XJingZhenData needle{.type_id = row.integer("type_id"),
                                 .level = row.integer("level"),
                                 .level_max = row.integer("level_max"),
                                 .attack = row.integer("attack"),
                                 .defence = row.integer("defence"),
                                 .attack_ex = row.integer("attack_ex"),
                                 .defence_ex = row.integer("defence_ex"),
                                 .hp = row.integer("hp"),
                                 .base_exp = row.integer("base_exp"),
                                 .need_exp = row.integer("need_exp"),
                                 .silver = row.integer("silver"),
                                 .needrolelevel = row.integer("needrolelevel"),
                                 .rate = percent(row, "rate"),
                                 .sametype_rate = percent(row, "sametype_rate"),
                                 .diftype_rate = percent(row, "diftype_rate")};
            _needles.try_emplace({needle.type_id, needle.level}, needle);
        });
}

const XJingZhenData* XJingZhenDataXml::GetJingMaiData(const XJingZhenKey& key) const {
    return findIn(_needles, key);
}

// Uses the level-1 record whatever the level of the fed needle. With rate 0.25, base_exp 10 and
// ownExp 101 the sum is 35.25, which is rounded up to 36.
int XJingZhenDataXml::feedExp(int type_id, int ownExp) const {
    const auto* first = GetJingMaiData({type_id, 1});
    if (!first) return 0;
    return truncateToInt(std::ceil(static_cast<double>(ownExp) * first->rate + first->base_exp));
}

}  // namespace data
