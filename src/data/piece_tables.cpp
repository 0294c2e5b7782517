/*
 * Fills three tables from XML and answers lookups in them. Each loadXml hands loadMap a function
 * that turns one row into a record, and a second one or a member that gives the record's key; the
 * getters search the same map with findIn. The tables share no state, so they can be loaded in any
 * order, but a lookup has nothing to find until its own table is loaded.
 */
#include "data/piece_tables.h"

#include "data/table_reader.h"

namespace data {

void XPieceComposeXml::loadXml() {
    loadMap(
        _pieces, {"piece_compair.xml", "compair"},
        [](const XmlRow& row) {
            // Values go in by position, so their order must match the members of
            // XPieceComposeData; two swapped integers would still compile.
            return XPieceComposeData{row.integer("type_id"),          row.integer("compair_equip_id"),
                                     row.integer("enuse_master_num"), row.integer("need_piece_num"),
                                     row.integer("silver"),           row.text("name")};
        },
        &XPieceComposeData::type_id);
}

const XPieceComposeData* XPieceComposeXml::getPieceCompairData(int type_id) const {
    return findIn(_pieces, type_id);
}

void XPieceResolveXml::loadXml() {
    loadMap(
        _resolves, {"piece_resolve.xml", "resolve"},
        [](const XmlRow& row) {
            return XPieceResolveData{row.integer("type_id"), row.integer("quility"), row.integer("sub_quility"),
                                     row.integer("resolve_num")};
        },
        [](const XPieceResolveData& data) {
            // Keys compare type_id first, then quility, then sub_quility, so {5, 1, 2} comes
            // before {5, 2, 0} when getAllList is walked.
            return XResolveKey{data.type_id, data.quility, data.sub_quility};
        });
}

const XPieceResolveData* XPieceResolveXml::getPieceResolveData(XResolveKey key) const {
    return findIn(_resolves, key);
}

void XPieceSplitXml::loadXml() {
    loadMap(
        _splits, {"piece_split.xml", "split"},
        [](const XmlRow& row) {
            // The 5 equals the number of integer members in XSplitEntry.
            return XPieceSplitData{row.integer("quality"), row.integer("sub_quality"),
                                   row.entries<XSplitEntry, 5>("split_goods")};
        },
        [](const XPieceSplitData& data) {
            return XSplitKey{data.quality, data.sub_quality};
        });
}

const XPieceSplitData* XPieceSplitXml::getPieceSplitData(int quality, int sub_quality) const {
    return findIn(_splits, XSplitKey{quality, sub_quality});
}

}  // namespace data
