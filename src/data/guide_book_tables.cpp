/*
 * Fills the guide book and the item source tables from XML and looks up their records by id. Each
 * loader gives readRecords one callback that empties its maps and one that stores a row with its
 * nested elements. Lookups return pointers into those maps, so a pointer must not be kept across a
 * clear or reload.
 */
#include "data/guide_book_tables.h"

#include "data/table_reader.h"

namespace data {

void XGuideBookXml::loadXml() {
    readRecords(
        {"guide_book.xml", "guide"},
        [this] {
            _miji.clear();
            _lilian.clear();
        },
        [this](const XmlRow& row) {
            const auto group = row.text("group");
            XGuideBookData entry{.id = row.integer("id"), .name = row.text("name"), .type = row.text("type")};
            for (const auto& line : rowsFrom(row, "item")) {
                // The values are matched to the fields of XGuideBookDataItem by position, so both
                // orders must change together.
                entry.items.push_back({line.text("desc"), line.integer("open_level"), line.integer("open_taskid"),
                                       line.text("icon"), line.integer("icon_type"), line.text("event")});
            }
            // The first entry of an id within a group stays, and a row of any other group is
            // dropped.
            if (group == "miji") {
                _miji.try_emplace(entry.id, std::move(entry));
            } else if (group == "lilian") {
                _lilian.try_emplace(entry.id, std::move(entry));
            }
        });
}

const XGuideBookData* XGuideBookXml::getGuildBookData(int id) const {
    const auto* entry = findIn(_miji, id);
    return entry ? entry : findIn(_lilian, id);
}

void XItemSuperLinkXml::loadXml() {
    readRecords(
        {"item_superlink.xml", "item"}, [this] { _links.clear(); },
        [this](const XmlRow& row) {
            std::vector<XItemSuperLinkData> places;
            for (const auto& place : rowsFrom(row, "superlink")) {
                places.push_back({place.integer("hard"), place.text("desc"), place.text("event"), place.text("icon"),
                                  place.integer("lv"), place.integer("mission")});
            }
            // A type without places is still stored with an empty list, which lets the lookup tell
            // it from an unknown type.
            _links.try_emplace(row.integer("type_id"), std::move(places));
        });
}

const std::vector<XItemSuperLinkData>* XItemSuperLinkXml::GetItemSuperLinkData(int type_id) const {
    return findIn(_links, type_id);
}

}  // namespace data
