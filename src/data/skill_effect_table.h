#pragma once

#include <map>
#include <string>
#include <vector>

// What a fight event shows for each skill effect id ("xmllib/skill_effect.xml"): actions with target and delay, and
// effect animations, some of which are alternatives grouped by a shared non-zero "random" value.

namespace data {

struct XActionsItem {
    int target_type = 0;
    int action_type = 0;
    int delay = 0;
    bool done = false;
};

struct XEffectsItem {
    std::string plist;
    bool hasDir = false;
    int delay = 0;
    float scale = 0.0f;
    int offset = 0;
    int moveTime = 0;
    int loopTime = 0;
    int frameTime = 0;
    int random = 0;  // 0: always played; else the group of alternatives
    int rangeNum = 0;
    int effect_type = 0;
    int target_type = 0;
    int layer_type = 0;
};

struct XSkillEffectData {
    int id = 0;
    std::string name;
    std::vector<XActionsItem> actions;
    std::vector<XEffectsItem> items;
    std::map<int, std::vector<XEffectsItem>> randomGroups;
};

class XSkillEffectXml {
public:
    static XSkillEffectXml* Instance() {
        static XSkillEffectXml table;
        return &table;
    }
    void loadXml();
    const XSkillEffectData* GetEffectData(int id) const;
    /// Writes the whole table back to its file; a failed save is not reported.
    void SaveXml() const;

private:
    std::map<int, XSkillEffectData> _effects;
};

}  // namespace data
