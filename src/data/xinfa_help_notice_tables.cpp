/*
 * Serves its data in two ways. The mental arts and the help entries can be loaded into maps, whose
 * lookups return pointers that die once the records are cleared or replaced. The easyData
 * functions instead parse their file again on each call and return a copy, so they need no loadXml
 * first and leave stored entries alone.
 */
#include "data/xinfa_help_notice_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

// The rate is divided by 100.0, not 100, to keep the fraction: 25 becomes 0.25.
XXinfaData readArt(const XmlRow& row) {
    return {.type = row.integer("type"),
            .id = row.integer("id"),
            .level = row.integer("level"),
            .max_attack = row.integer("max_attack"),
            .max_defence = row.integer("max_defence"),
            .max_neigong = row.integer("max_neigong"),
            .max_neifang = row.integer("max_neifang"),
            .max_hp = row.integer("max_hp"),
            .add_attack = row.integer("add_attack"),
            .add_defence = row.integer("add_defence"),
            .add_neigong = row.integer("add_neigong"),
            .add_neifang = row.integer("add_neifang"),
            .add_hp = row.integer("add_hp"),
            .cl_id = row.integer("cl_id"),
            .cl_num = row.integer("cl_num"),
            .silver = row.integer("silver"),
            .pre_roleLevel = row.integer("pre_roleLevel"),
            .jm_id = row.integer("jm_id"),
            .special = row.integer("special"),
            .rate = static_cast<float>(row.integer("rate") / 100.0),
            .name = row.text("name"),
            .desc = row.text("desc"),
            .attr_list = row.integers("attr_list")};
}

constexpr TableFile kHelpFile{"help_config.xml", "help"};

}  // namespace

void XXinFaXml::loadXml() {
    // The key is built from type and level, so the same level of two arts can coexist; of two
    // records equal in both, the first in the file stays.
    loadMap(_levels, {"role_boost_xinfa.xml", "xinfa"}, readArt, [](const XXinfaData& data) {
        return XXinfaKey{data.type, data.level};
    });
}

const XXinfaData* XXinFaXml::getData(XXinfaKey key) const {
    return findIn(_levels, key);
}

const XXinfaData* XXinFaXml::getData(int id) const {
    // The id is not part of the key, so this walks the map, unlike the lookup by key.
    return firstWhere(_levels, [id](const XXinfaData& data) { return data.id == id; });
}

XHelpData XHelpXml::easyData(int id) const {
    XHelpData found;
    bool done = false;
    readRecords(
        kHelpFile, [] {},
        [&](const XmlRow& row) {
            // readRecords cannot be stopped early, so `done` makes the remaining rows pass without
            // effect and the first entry of an id wins, as try_emplace does in loadXml.
            if (done || row.integer("id") != id) return;
            found = {row.text("title"), row.text("text")};
            done = true;
        });
    return found;
}

void XHelpXml::loadXml() {
    readRecords(
        kHelpFile, [this] { _entries.clear(); },
        [this](const XmlRow& row) {
            _entries.try_emplace(row.integer("id"), XHelpData{row.text("title"), row.text("text")});
        });
}

const XHelpData* XHelpXml::getData(int id) const {
    return findIn(_entries, id);
}

std::string XNoticeXml::easyData() const {
    std::string text;
    // A missing file never runs the callback and a missing element reads as an absent row, so both
    // end in empty text.
    readDocument("notice.xml", [&](const XmlRow& root) { text = root.child("notice").text("text"); });
    return text;
}

}  // namespace data
