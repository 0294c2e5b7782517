#pragma once

#include <map>
#include <string>

// What the world needs of each map it enters ("xmllib/map.xml": name, kind, tile folder, pictures, music, level
// gates, movement and fight rules, size) and the look of each trap kind ("xmllib/trap.xml").

namespace data {

struct XMapData {
    int id = 0;
    std::string name;
    int type = 0;
    std::string url;  // ground tiles "%s/%d_%d.jpg"
    std::string title;
    std::string mini_map;
    std::string music;
    std::string event;
    int auto_hook = 0;
    int enter_level = 0;
    int ignore_cd = 0;
    int special_skill = 0;
    int monster_mask = 0;
    int character_mask = 0;
    int monsterlevel = 0;
    int row = 0;
    int col = 0;
    int width = 0;
    int height = 0;
};

class XMapXml {
public:
    static XMapXml* Instance() {
        static XMapXml table;
        return &table;
    }
    void loadXml();
    const XMapData* getMapData(int id) const;
    const std::map<int, XMapData>& all() const { return _maps; }

private:
    std::map<int, XMapData> _maps;
};

struct TrapData {
    std::string name_png;  // "data/uiframe/trapname/%s.png"; empty: no name picture
    float sprite_scale = 0.0f;
};

class XTrapXml {
public:
    static XTrapXml* Instance() {
        static XTrapXml table;
        return &table;
    }
    void loadXml();
    const TrapData* getTrap(int id) const;
    const std::map<int, TrapData>& all() const { return _traps; }

private:
    std::map<int, TrapData> _traps;
};

}  // namespace data
