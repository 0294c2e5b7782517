#pragma once

#include <map>
#include <string>
#include <vector>

// The honorific titles ("xmllib/title.xml") and the game guide of the ranking screen ("xmllib/cheats.xml").

namespace data {

struct XTitleData {
    int id = 0;
    std::string name;
    std::string name_png;  // "data/title/title/%s"; empty: the name is drawn as text
    std::string getway;
    std::vector<std::string> attr;
};

class XTitleXml {
public:
    static XTitleXml* Instance() {
        static XTitleXml table;
        return &table;
    }
    void loadXml();
    const XTitleData* getData(int id) const;
    const std::map<int, XTitleData>& all() const { return _titles; }

private:
    std::map<int, XTitleData> _titles;
};

struct XCheatItem {
    std::string name;
    std::string type;
    std::string ico;
    std::string desc;
};

struct XCheatData {
    int id = 0;
    std::string group;
    std::vector<XCheatItem> items;
};

class XCheatsXml {
public:
    static XCheatsXml* Instance() {
        static XCheatsXml table;
        return &table;
    }
    void loadXml();
    /// Every group in id order.
    std::vector<XCheatData> getCheatsData() const;

private:
    std::map<int, XCheatData> _groups;
};

}  // namespace data
