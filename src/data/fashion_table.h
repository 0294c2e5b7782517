#pragma once

#include <map>
#include <string>
#include <vector>

// The fashions ("xmllib/fashion.xml"): price, VIP price, duration, the attributes they add and their texts. Kept by
// type id for lookups and in file order for the fashion screen.

namespace data {

struct XFashionData {
    int type_id = 0;
    int price_type = 0;
    int maxdays = 0;
    int buy_type = 0;
    int price = 0;
    int vipprice = 0;
    std::string ico;
    std::vector<int> attrtype;
    std::vector<int> attrvalue;
    std::string name;
    std::string desc;
    std::string getwaydesc;
    std::string getway;
    std::string timelimit;
};

class XFashionXml {
public:
    static XFashionXml* Instance() {
        static XFashionXml table;
        return &table;
    }
    /// Replaces the map and the list with the file's records.
    void loadXml();
    const XFashionData* GetFashionData(int type_id) const;
    std::vector<XFashionData> GetFahionsVec() const { return _list; }

private:
    std::map<int, XFashionData> _fashions;
    std::vector<XFashionData> _list;
};

}  // namespace data
