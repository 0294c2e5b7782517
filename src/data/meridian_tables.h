#pragma once

#include <map>
#include <string>
#include <vector>

// Growth: the meridian points of each type by star ("xmllib/role_boost_jingmai.xml") and the needles of each type by
// level ("xmllib/role_boost_jingzhen.xml").

namespace data {

struct XJingMaiKey {
    int type_id = 0;
    int star = 0;
    auto operator<=>(const XJingMaiKey&) const = default;
};

struct XJingMaiData {
    int star = 0;
    int type_id = 0;
    int attack = 0;
    int defence = 0;
    int attack_ex = 0;
    int defence_ex = 0;
    int hp = 0;
    std::string name;
    std::vector<int> group;
};

class XJingMaiXml {
public:
    static XJingMaiXml* Instance() {
        static XJingMaiXml table;
        return &table;
    }
    /// Replaces the map and the list of star-1 records with the file's.
    void loadXml();
    const XJingMaiData* GetJingMaiData(const XJingMaiKey& key) const;
    /// The star-1 records in file order: every meridian type.
    const std::vector<XJingMaiData>& GetJingMaiData2() const { return _firstStars; }

private:
    std::map<XJingMaiKey, XJingMaiData> _points;
    std::vector<XJingMaiData> _firstStars;
};

struct XJingZhenKey {
    int type_id = 0;
    int level = 0;
    auto operator<=>(const XJingZhenKey&) const = default;
};

struct XJingZhenData {
    int type_id = 0;
    int level = 0;
    int level_max = 0;
    int attack = 0;
    int defence = 0;
    int attack_ex = 0;
    int defence_ex = 0;
    int hp = 0;
    int base_exp = 0;
    int need_exp = 0;
    int silver = 0;
    int needrolelevel = 0;
    float rate = 0.0f;  // the file's value / 100
    float sametype_rate = 0.0f;
    float diftype_rate = 0.0f;
};

class XJingZhenDataXml {
public:
    static XJingZhenDataXml* Instance() {
        static XJingZhenDataXml table;
        return &table;
    }
    void loadXml();
    const XJingZhenData* GetJingMaiData(const XJingZhenKey& key) const;
    /// The experience a fed needle of that type and own experience gives: ceil(own x rate + base_exp) of the
    /// type's level-1 record, 0 without it.
    int feedExp(int type_id, int ownExp) const;

private:
    std::map<XJingZhenKey, XJingZhenData> _needles;
};

}  // namespace data
