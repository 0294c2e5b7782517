/*
 * Loads the maid tables, namely maids, suits, friendliness steps, elements, levels and grids, each
 * into a map keyed by the record's own id. Most loaders pass a row reader and the key member to
 * loadMap; the friendliness table uses readRecords because it fills two more lists from the same
 * rows. Lookups by id go through findIn and return a pointer into the map, so callers must not
 * hold one while its table is reloaded.
 */
#include "data/maid_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

/// "kind,value|kind,value": the first piece of a kind stays, a lone kind maps to 0.
std::map<int, int> readKindValues(const XmlRow& row, const char* name) {
    std::map<int, int> values;
    for (const auto& piece : row.integerLists(name)) {
        const auto kindValue = firstValues<2>(piece);
        // "1,50|2,30|1,70" gives 1 -> 50 and 2 -> 30, because try_emplace does not overwrite the
        // 50.
        values.try_emplace(kindValue[0], kindValue[1]);
    }
    return values;
}

XMaidData readMaid(const XmlRow& row) {
    // Designated initialisers must follow the declaration order of XMaidData, so a new field has
    // to be added at the matching place here.
    return {.id = row.integer("id"),
            .attrib = row.integer("attrib"),
            .quality = row.integer("quality"),
            .star = row.integer("star"),
            .maxfriendly = row.integer("maxfriendly"),
            .getid = row.integer("getid"),
            .img = row.integer("img"),
            .staradd = row.integer("staradd"),
            .maxtimes = row.integer("maxtimes"),
            .reward = row.integers("reward"),
            .attr = readKindValues(row, "attr"),
            .attr_add = readKindValues(row, "attr_add"),
            .suit = row.integers("suit"),
            .effectsucc = row.texts("effectsucc", ','),
            .effectfail = row.texts("effectfail", ','),
            .head = row.text("head"),
            .name = row.text("name"),
            .describe = row.text("describe"),
            .getway = row.text("getway")};
}

XMaidSuitData readSuit(const XmlRow& row) {
    // The two attribute values are whole numbers in the file but floats in the record; braces
    // forbid that narrowing without the explicit cast.
    return {.suit_id = row.integer("suit_id"),
            .attr_type1 = row.integer("attr_type1"),
            .attr1 = static_cast<float>(row.integer("attr1")),
            .attr_type2 = row.integer("attr_type2"),
            .attr2 = static_cast<float>(row.integer("attr2")),
            .suitName = row.text("suitName"),
            .desc = row.text("desc"),
            .type_id = row.integers("type_id")};
}

XMaidLevelData readLevel(const XmlRow& row) {
    // Only "add" is read as a real number; the two item costs are pairs of integers.
    return {.id = row.integer("id"),
            .quality = row.integer("quality"),
            .add = row.real("add"),
            .succ = row.integer("succ"),
            .costitem = row.values<2>("costitem"),
            .costsuccitem = row.values<2>("costsuccitem"),
            .costsilver = row.integer("costsilver"),
            .cz1 = row.integer("cz1"),
            .cz2 = row.integer("cz2"),
            .cz3 = row.integer("cz3"),
            .cz4 = row.integer("cz4"),
            .cz5 = row.integer("cz5"),
            .desc = row.text("desc")};
}

}  // namespace

int XMaidData::getAttrByType(int kind) const {
    // Only the base attributes in attr are searched, not attr_add. A result of 0 can mean a
    // missing kind or one stored as 0.
    const auto found = attr.find(kind);
    return found == attr.end() ? 0 : found->second;
}

void XMaidXml::loadXml() {
    loadMap(_maids, {"maid.xml", "maid"}, readMaid, &XMaidData::id);
}

const XMaidData* XMaidXml::getData(int id) const {
    return findIn(_maids, id);
}

std::vector<XMaidData> XMaidXml::getAllList() const {
    std::vector<XMaidData> maids;
    // The records are copied in ascending id order, so the caller may sort or change the list
    // without touching the table.
    for (const auto& [id, maid] : _maids) maids.push_back(maid);
    return maids;
}

void XMaidSuitXml::loadXml() {
    loadMap(_suits, {"maidsuit.xml", "suit"}, readSuit, &XMaidSuitData::suit_id);
}

const XMaidSuitData* XMaidSuitXml::GetMaidSuitData(int id) const {
    return findIn(_suits, id);
}

void XMaidFriendlyXml::loadXml() {
    readRecords(
        {"maidfriendly.xml", "maid"},
        [this] {
            // The three containers describe the same steps and are emptied together, so that no
            // bounds of an earlier load remain beside new steps.
            _steps.clear();
            _mins.clear();
            _maxes.clear();
        },
        [this](const XmlRow& row) {
            XMaidFriendlyData step{row.integer("id"),    row.integer("min"), row.integer("max"),
                                   row.integer("color"), row.real("add"),    row.text("name")};
            // The bounds are appended in row order, whereas _steps is ordered by id, so a position
            // in these lists is not a step's id.
            _mins.push_back(step.min);
            _maxes.push_back(step.max);
            _steps.try_emplace(step.id, std::move(step));
        });
}

const XMaidFriendlyData* XMaidFriendlyXml::getData(int id) const {
    return findIn(_steps, id);
}

const XMaidFriendlyData* XMaidFriendlyXml::getDataByFriendly(int value) const {
    // Both bounds are inclusive and the steps are tried in id order. If step 1 covers 0 to 100 and
    // step 2 covers 100 to 200, a value of 100 belongs to step 1. A value outside all steps gives
    // null.
    return firstWhere(_steps,
                      [value](const XMaidFriendlyData& step) { return step.min <= value && value <= step.max; });
}

void XMaidAttribXml::loadXml() {
    loadMap(
        _elements, {"maidattrib.xml", "maidattrib"},
        [](const XmlRow& row) {
            // The values fill XMaidAttribData by position. The two integers come first, and
            // swapping them would still compile.
            return XMaidAttribData{row.integer("id"), row.integer("addtype"), row.real("add"), row.text("name")};
        },
        &XMaidAttribData::id);
}

const XMaidAttribData* XMaidAttribXml::getData(int id) const {
    return findIn(_elements, id);
}

void XMaidLevelXml::loadXml() {
    loadMap(_levels, {"maidlevel.xml", "maidlevel"}, readLevel, &XMaidLevelData::id);
}

const XMaidLevelData* XMaidLevelXml::getData(int level) const {
    // The level passed in is matched against the "id" of the records, not against their quality.
    return findIn(_levels, level);
}

void XMaidGridXml::loadXml() {
    loadMap(
        _grids, {"maidgrid.xml", "grid"},
        [](const XmlRow& row) {
            // This too is filled by position, with "max", "level" and "vip" as three neighbouring
            // integers whose order the compiler cannot check.
            return XMaidGridData{row.integer("id"),  row.text("name"),     row.text("path"),
                                 row.integer("max"), row.integer("level"), row.integer("vip")};
        },
        &XMaidGridData::id);
}

const XMaidGridData* XMaidGridXml::getData(int id) const {
    return findIn(_grids, id);
}

}  // namespace data
