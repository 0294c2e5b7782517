#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

// The companions: "xmllib/maid.xml" (one record per companion), "xmllib/maidsuit.xml" (sets and their bonus),
// "xmllib/maidfriendly.xml" (friendliness steps), "xmllib/maidattrib.xml" (the elements), "xmllib/maidlevel.xml"
// (levels: costs, success, growth) and "xmllib/maidgrid.xml" (formation slots).

namespace data {

struct XMaidData {
    int id = 0;
    int attrib = 0;  // the element: a key of XMaidAttribXml
    int quality = 0;
    int star = 0;
    int maxfriendly = 0;
    int getid = 0;  // item type of the companion's card
    int img = 0;    // "data/maid/img/%d.png"
    int staradd = 0;
    int maxtimes = 0;
    std::vector<int> reward;
    std::map<int, int> attr;      // attribute kind -> share in ten-thousandths
    std::map<int, int> attr_add;  // attribute kind -> flat addition
    std::vector<int> suit;
    std::vector<std::string> effectsucc;
    std::vector<std::string> effectfail;
    std::string head;
    std::string name;
    std::string describe;
    std::string getway;

    /// The share of that kind; 0 when absent.
    int getAttrByType(int kind) const;
};

class XMaidXml {
public:
    static XMaidXml* Instance() {
        static XMaidXml table;
        return &table;
    }
    void loadXml();
    const XMaidData* getData(int id) const;
    std::vector<XMaidData> getAllList() const;

private:
    std::map<int, XMaidData> _maids;
};

struct XMaidSuitData {
    int suit_id = 0;
    int attr_type1 = 0;
    float attr1 = 0.0f;
    int attr_type2 = 0;
    float attr2 = 0.0f;
    std::string suitName;
    std::string desc;
    std::vector<int> type_id;  // the member companions
};

class XMaidSuitXml {
public:
    static XMaidSuitXml* Instance() {
        static XMaidSuitXml table;
        return &table;
    }
    void loadXml();
    const XMaidSuitData* GetMaidSuitData(int id) const;
    const std::map<int, XMaidSuitData>& all() const { return _suits; }

private:
    std::map<int, XMaidSuitData> _suits;
};

struct XMaidFriendlyData {
    int id = 0;
    int min = 0;
    int max = 0;
    int color = 0;
    float add = 0.0f;
    std::string name;
};

class XMaidFriendlyXml {
public:
    static XMaidFriendlyXml* Instance() {
        static XMaidFriendlyXml table;
        return &table;
    }
    /// Replaces the steps and the two bound lists, which hold one entry per record element read.
    void loadXml();
    const XMaidFriendlyData* getData(int id) const;
    /// The first step in id order that holds the value.
    const XMaidFriendlyData* getDataByFriendly(int value) const;
    const std::vector<int>& mins() const { return _mins; }
    const std::vector<int>& maxes() const { return _maxes; }
    const std::map<int, XMaidFriendlyData>& all() const { return _steps; }

private:
    std::map<int, XMaidFriendlyData> _steps;
    std::vector<int> _mins;
    std::vector<int> _maxes;
};

struct XMaidAttribData {
    int id = 0;
    int addtype = 0;
    float add = 0.0f;
    std::string name;
};

class XMaidAttribXml {
public:
    static XMaidAttribXml* Instance() {
        static XMaidAttribXml table;
        return &table;
    }
    void loadXml();
    const XMaidAttribData* getData(int id) const;
    const std::map<int, XMaidAttribData>& all() const { return _elements; }

private:
    std::map<int, XMaidAttribData> _elements;
};

struct XMaidLevelData {
    int id = 0;  // the level
    int quality = 0;
    float add = 0.0f;
    int succ = 0;
    std::array<int, 2> costitem{};      // item type, count
    std::array<int, 2> costsuccitem{};  // item type, count
    int costsilver = 0;
    int cz1 = 0;
    int cz2 = 0;
    int cz3 = 0;
    int cz4 = 0;
    int cz5 = 0;
    std::string desc;
};

class XMaidLevelXml {
public:
    static XMaidLevelXml* Instance() {
        static XMaidLevelXml table;
        return &table;
    }
    void loadXml();
    const XMaidLevelData* getData(int level) const;
    const std::map<int, XMaidLevelData>& all() const { return _levels; }

private:
    std::map<int, XMaidLevelData> _levels;
};

struct XMaidGridData {
    int id = 0;
    std::string name;
    std::string path;
    int max = 0;
    int level = 0;
    int vip = 0;
};

class XMaidGridXml {
public:
    static XMaidGridXml* Instance() {
        static XMaidGridXml table;
        return &table;
    }
    void loadXml();
    const XMaidGridData* getData(int id) const;
    const std::map<int, XMaidGridData>& all() const { return _grids; }

private:
    std::map<int, XMaidGridData> _grids;
};

}  // namespace data
