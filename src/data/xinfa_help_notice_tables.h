#pragma once

#include <map>
#include <string>
#include <vector>

// The levels of the mental arts ("xmllib/role_boost_xinfa.xml", filled only while the mental-art page exists), and
// two readers that keep nothing: the help texts ("xmllib/help_config.xml") and the update notice
// ("xmllib/notice.xml"), read anew at each call.

namespace data {

struct XXinfaKey {
    int type = 0;
    int level = 0;
    auto operator<=>(const XXinfaKey&) const = default;
};

struct XXinfaData {
    int type = 0;
    int id = 0;
    int level = 0;
    int max_attack = 0;
    int max_defence = 0;
    int max_neigong = 0;
    int max_neifang = 0;
    int max_hp = 0;
    int add_attack = 0;
    int add_defence = 0;
    int add_neigong = 0;
    int add_neifang = 0;
    int add_hp = 0;
    int cl_id = 0;
    int cl_num = 0;
    int silver = 0;
    int pre_roleLevel = 0;
    int jm_id = 0;
    int special = 0;
    float rate = 0.0f;  // the file's int / 100
    std::string name;
    std::string desc;
    std::vector<int> attr_list;  // attribute kinds 1 hp, 5 attack, 7 defence, 9 neigong, 11 neifang
};

class XXinFaXml {
public:
    static XXinFaXml* Instance() {
        static XXinFaXml table;
        return &table;
    }
    void loadXml();
    /// Drops every record (the page's destructor).
    void clear() { _levels.clear(); }
    const XXinfaData* getData(XXinfaKey key) const;
    /// The first record in key order with that id.
    const XXinfaData* getData(int id) const;

private:
    std::map<XXinfaKey, XXinfaData> _levels;
};

struct XHelpData {
    std::string title;
    std::string text;
};

class XHelpXml {
public:
    static XHelpXml* Instance() {
        static XHelpXml table;
        return &table;
    }
    /// The help entry of that id read from the file now; empty when there is none.
    XHelpData easyData(int id) const;
    void loadXml();
    const XHelpData* getData(int id) const;

private:
    std::map<int, XHelpData> _entries;
};

class XNoticeXml {
public:
    static XNoticeXml* Instance() {
        static XNoticeXml table;
        return &table;
    }
    /// The notice text read from the file now; empty when there is none.
    std::string easyData() const;
};

}  // namespace data
