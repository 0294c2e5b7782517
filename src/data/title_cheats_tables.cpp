/*
 * Loads the titles and the guide groups through loadMap, which files each record under its id and
 * keeps the first of equal ids.
 */
#include "data/title_cheats_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

XTitleData readTitle(const XmlRow& row) {
    // Filled by position, so the order must follow the fields of XTitleData; swapped strings would
    // still compile.
    return {row.integer("id"), row.text("name"), row.text("name_png"), row.text("getway"), row.texts("attr", '|')};
}

XCheatData readGroup(const XmlRow& row) {
    XCheatData group{.id = row.integer("id"), .group = row.text("group")};
    for (const auto& item : rowsFrom(row, "item")) {
        group.items.push_back({item.text("name"), item.text("type"), item.text("ico"), item.text("desc")});
    }
    return group;
}

}  // namespace

void XTitleXml::loadXml() {
    loadMap(_titles, {"title.xml", "title"}, readTitle, &XTitleData::id);
}

const XTitleData* XTitleXml::getData(int id) const {
    return findIn(_titles, id);
}

void XCheatsXml::loadXml() {
    loadMap(_groups, {"cheats.xml", "cheats"}, readGroup, &XCheatData::id);
}

std::vector<XCheatData> XCheatsXml::getCheatsData() const {
    std::vector<XCheatData> groups;
    // Copies each group, so the result stays usable after a reload.
    for (const auto& [id, group] : _groups) groups.push_back(group);
    return groups;
}

}  // namespace data
