/*
 * Declares the plain records of two tables and, for each table, a shared holder that owns its
 * records in a map ordered by id. loadXml fills that map, and the lookups and all() give read-only
 * access to the same stored records.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

// The adventure dungeons ("xmllib/dungeon_jhqy.xml") and the world-boss entries ("xmllib/fyzq.xml").

namespace data {

struct XJHQYData {
    int id = 0;
    int group = 0;
    int type = 0;
    std::string namepic;
    std::string bgpic;
    std::string hardpic;
    // Compared inclusively by getJHQYDungeons: a role whose level equals this value already has
    // the dungeon open.
    int openlv = 0;
    int silver = 0;
    int exp = 0;
    std::vector<int> item;
    int count = 0;
    int tilicost = 0;
    std::string describ;
    std::string monster_attr;
    std::string monster_skill;
    std::string best_role;
    std::string condition_desc;
    int condition_num = 0;
    int item_ext = 0;
};

class XJHQYXml {
public:
    // The table is built on the first call and lives until the program ends, but it stays empty
    // until loadXml runs.
    static XJHQYXml* Instance() {
        static XJHQYXml table;
        return &table;
    }
    void loadXml();
    const XJHQYData* getJHQYData(int id) const;
    /// For each group, the open dungeon of the highest id at that role level.
    std::map<int, int> getJHQYDungeons(int level) const;
    const std::map<int, XJHQYData>& all() const { return _dungeons; }

private:
    std::map<int, XJHQYData> _dungeons;
};

struct XFYZQData {
    int id = 0;
    std::string bg;
    std::string title;
    std::string activity;
    std::string describe;
    std::string success;
    std::string failed;
};

class XFYZQXml {
public:
    static XFYZQXml* Instance() {
        static XFYZQXml table;
        return &table;
    }
    void loadXml();
    const XFYZQData* getData(int id) const;
    const std::map<int, XFYZQData>& all() const { return _entries; }

private:
    std::map<int, XFYZQData> _entries;
};

}  // namespace data
