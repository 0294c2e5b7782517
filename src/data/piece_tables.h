#pragma once

#include <map>
#include <string>
#include <vector>

// The fragment screen's tables: composing fragments into an item ("xmllib/piece_compair.xml", filled only while the
// compose page exists), the fragments that decomposing gives ("xmllib/piece_resolve.xml") and what splitting an
// item of a quality step gives ("xmllib/piece_split.xml").

namespace data {

struct XPieceComposeData {
    int type_id = 0;
    int compair_equip_id = 0;
    int enuse_master_num = 0;  // universal fragments that may stand in
    int need_piece_num = 0;
    int silver = 0;
    std::string name;
};

class XPieceComposeXml {
public:
    static XPieceComposeXml* Instance() {
        static XPieceComposeXml table;
        return &table;
    }
    void loadXml();
    void clear() { _pieces.clear(); }
    const XPieceComposeData* getPieceCompairData(int type_id) const;
    const std::map<int, XPieceComposeData>& all() const { return _pieces; }

private:
    std::map<int, XPieceComposeData> _pieces;
};

struct XResolveKey {
    int type_id = 0;
    int quility = 0;
    int sub_quility = 0;
    auto operator<=>(const XResolveKey&) const = default;
};

struct XPieceResolveData {
    int type_id = 0;
    int quility = 0;
    int sub_quility = 0;
    int resolve_num = 0;
};

class XPieceResolveXml {
public:
    static XPieceResolveXml* Instance() {
        static XPieceResolveXml table;
        return &table;
    }
    void loadXml();
    const XPieceResolveData* getPieceResolveData(XResolveKey key) const;
    const std::map<XResolveKey, XPieceResolveData>& getAllList() const { return _resolves; }

private:
    std::map<XResolveKey, XPieceResolveData> _resolves;
};

struct XSplitKey {
    int quality = 0;
    int sub_quality = 0;
    auto operator<=>(const XSplitKey&) const = default;
};

/// What a split gives. Type 0 is the type of the item being split.
struct XSplitEntry {
    int type_id = 0;
    int quality = 0;
    int sub_quality = 0;
    int amount = 0;
    int level = 0;
};

struct XPieceSplitData {
    int quality = 0;
    int sub_quality = 0;
    std::vector<XSplitEntry> split_goods;
};

class XPieceSplitXml {
public:
    static XPieceSplitXml* Instance() {
        static XPieceSplitXml table;
        return &table;
    }
    void loadXml();
    const XPieceSplitData* getPieceSplitData(int quality, int sub_quality) const;
    const std::map<XSplitKey, XPieceSplitData>& getAllList() const { return _splits; }

private:
    std::map<XSplitKey, XPieceSplitData> _splits;
};

}  // namespace data
