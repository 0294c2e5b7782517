#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_reader.h"

// Around the dungeons: where each stands on its chapter map ("xmllib/dungeon_position.xml"), the arena titles
// ("xmllib/dungeon_title.xml"), the star rewards of a chapter and difficulty ("xmllib/dungeon_star.xml") and the
// underground palaces ("xmllib/dungeon_digong.xml").

namespace data {

struct XDungeonPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct XDungeonPosData {
    int id = 0;
    int chapter = 0;
    int posX = 0;
    int posY = 0;
    int maidX = 0;
    int maidY = 0;
    bool is_left = false;
    std::string vehicle;
    std::string effect;
    std::vector<XDungeonPoint> route;
};

class XDungeonPosXml {
public:
    static XDungeonPosXml* Instance() {
        static XDungeonPosXml table;
        return &table;
    }
    void loadXml();
    const XDungeonPosData* getDungenPosData(int id) const;
    const std::map<int, XDungeonPosData>& all() const { return _positions; }

private:
    std::map<int, XDungeonPosData> _positions;
};

struct XDungeonTitleData {
    int level = 0;  // the next title is level + 1
    int max_score = 0;
    int silver = 0;
    int add_hp = 0;
    int add_tili = 0;
    int get_gold = 0;
    std::string name;
};

class XDungeonTitleXml {
public:
    static XDungeonTitleXml* Instance() {
        static XDungeonTitleXml table;
        return &table;
    }
    void loadXml();
    const XDungeonTitleData* getTitleData(int level) const;
    const std::map<int, XDungeonTitleData>& all() const { return _titles; }

private:
    std::map<int, XDungeonTitleData> _titles;
};

struct XStarR {
    int chapter = 0;
    int hard = 0;
    auto operator<=>(const XStarR&) const = default;
};

using XDungeonStarReward = XRewardEntry;

struct XDungeonStarData {
    int id = 0;  // sent when the role claims the reward
    int chapter = 0;
    int hard = 0;
    std::vector<XDungeonStarReward> rewards;
};

class XDungeonStarXml {
public:
    static XDungeonStarXml* Instance() {
        static XDungeonStarXml table;
        return &table;
    }
    void loadXml();
    const XDungeonStarData* getChapterData(const XStarR& key) const;
    const std::map<XStarR, XDungeonStarData>& all() const { return _stars; }

private:
    std::map<XStarR, XDungeonStarData> _stars;
};

struct XDungeonDiGongData {
    int id = 0;
    std::string map;  // shown as "data/dungeon/digong/%s"
    std::string desc;
    std::vector<int> drops;
    std::vector<int> map_id;  // by country 1 to 3, first entry country 1
    int map_x = 0;
    int map_y = 0;

    /// The palace's map for a role of that country (1 to 3); 0 for another value.
    int mapFor(int country) const;
};

/// Loaded by the palace list each time it is built.
class XDungeonDiGongXml {
public:
    static XDungeonDiGongXml* Instance() {
        static XDungeonDiGongXml table;
        return &table;
    }
    void loadXml();
    const XDungeonDiGongData* getData(int id) const;
    const std::map<int, XDungeonDiGongData>& all() const { return _palaces; }
    void clear() { _palaces.clear(); }

private:
    std::map<int, XDungeonDiGongData> _palaces;
};

}  // namespace data
