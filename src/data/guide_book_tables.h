#pragma once

#include <map>
#include <string>
#include <vector>

// Tables that lead the player somewhere: the guide book's two groups ("xmllib/guide_book.xml") and, per item type,
// the places where the item is got ("xmllib/item_superlink.xml").

namespace data {

struct XGuideBookDataItem {
    std::string desc;
    int open_level = 0;
    int open_taskid = 0;
    std::string icon;
    int icon_type = 0;
    std::string event;
};

struct XGuideBookData {
    int id = 0;
    std::string name;
    std::string type;
    std::vector<XGuideBookDataItem> items;
};

/// Loaded by the guide-book screen each time it is built.
class XGuideBookXml {
public:
    static XGuideBookXml* Instance() {
        static XGuideBookXml table;
        return &table;
    }
    void loadXml();
    /// The "miji" entry of that id, else the "lilian" one.
    const XGuideBookData* getGuildBookData(int id) const;
    const std::map<int, XGuideBookData>& miji() const { return _miji; }
    const std::map<int, XGuideBookData>& lilian() const { return _lilian; }
    void clear() {
        _miji.clear();
        _lilian.clear();
    }

private:
    std::map<int, XGuideBookData> _miji;
    std::map<int, XGuideBookData> _lilian;
};

struct XItemSuperLinkData {
    int hard = 0;
    std::string desc;
    std::string event;
    std::string icon;
    int lv = 0;
    int mission = 0;
};

class XItemSuperLinkXml {
public:
    static XItemSuperLinkXml* Instance() {
        static XItemSuperLinkXml table;
        return &table;
    }
    void loadXml();
    /// The places of an item type (possibly none), or null when the type has no record.
    const std::vector<XItemSuperLinkData>* GetItemSuperLinkData(int type_id) const;
    const std::map<int, std::vector<XItemSuperLinkData>>& all() const { return _links; }

private:
    std::map<int, std::vector<XItemSuperLinkData>> _links;
};

}  // namespace data
