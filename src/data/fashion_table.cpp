/*
 * Reads the fashions in one pass into two stores, a map for lookups by type id and a list in file
 * order.
 */
#include "data/fashion_table.h"

#include "data/table_reader.h"

namespace data {

void XFashionXml::loadXml() {
    readRecords(
        {"fashion.xml", "fashion"},
        [this] {
            // Both stores are emptied together. If the map kept its old records, try_emplace would
            // refuse the new ones, and an uncleared list would grow with each load.
            _fashions.clear();
            _list.clear();
        },
        [this](const XmlRow& row) {
            XFashionData fashion{.type_id = row.integer("type_id"),
                                 .price_type = row.integer("price_type"),
                                 .maxdays = row.integer("maxdays"),
                                 .buy_type = row.integer("buy_type"),
                                 .price = row.integer("price"),
                                 .vipprice = row.integer("vipprice"),
                                 .ico = row.text("ico"),
                                 .attrtype = row.integers("attrtype"),
                                 .attrvalue = row.integers("attrvalue"),
                                 .name = row.text("name"),
                                 .desc = row.text("desc"),
                                 .getwaydesc = row.text("getwaydesc"),
                                 .getway = row.text("getway"),
                                 .timelimit = row.text("timelimit")};
            // The map takes its copy before the list moves the record away. Of two records with
            // type id 7 the map keeps the first, while the list holds both.
            _fashions.try_emplace(fashion.type_id, fashion);
            _list.push_back(std::move(fashion));
        });
}

const XFashionData* XFashionXml::GetFashionData(int type_id) const {
    return findIn(_fashions, type_id);
}

}  // namespace data
