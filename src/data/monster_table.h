#pragma once

#include <map>
#include <string>
#include <vector>

// Every monster type ("xmllib/monster.xml"): name, the map it lives in per country, skin, rarity, speech bubbles, an
// optional effect and the name colour.

namespace data {

struct XMonsterData {
    int type_id = 0;
    std::string name;
    std::vector<int> map_id;  // by the own country's position, 0 none to 3
    int skin_plist = 0;
    int head = 0;
    int rarity = 0;
    int attack_type = 0;
    std::vector<std::string> bubbles;
    int bubble_showtime = 0;
    int bubble_delaytime = 0;
    std::string effect_plist;  // empty: no effect, and the effect fields stay 0
    int effect_scale = 0;
    int effect_offy = 0;
    int effect_loop_time = 0;
    int effect_frame_time = 0;
    bool effect_behind_sprite = false;
    unsigned color = 0;

    /// The map where the monster lives for a role of that country; 0 none.
    int mapFor(int country) const;
};

class XMonsterXml {
public:
    static XMonsterXml* Instance() {
        static XMonsterXml table;
        return &table;
    }
    void loadXml();
    const XMonsterData* getData(int type_id) const;
    const std::map<int, XMonsterData>& all() const { return _monsters; }

private:
    std::map<int, XMonsterData> _monsters;
};

}  // namespace data
