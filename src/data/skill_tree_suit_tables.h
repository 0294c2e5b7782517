#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

// Every skill of every role category at every level ("xmllib/skill_tree.xml", kept in file order) with the queries
// that combine it with the own role's skills, bag and silver; and the equipment suits ("xmllib/suit.xml").

namespace data {

struct XSkillTreeData {
    int id = 0;
    int level = 0;
    int type = 0;
    int max_level = 0;
    std::string name;
    std::string desc;
    std::vector<int> next_skill;  // the combo chain
    int category = 0;
    int show_in_panel = 0;
    int cooldown = 0;  // milliseconds
    int consume_mp = 0;
    int distance = 0;
    int action_type = 0;
    int kind = 0;
    int effect_type = 0;
    int attack_type = 0;
    int target_type = 0;
    int need_cosume_id = 0;
    int need_cosume_num = 0;
    int need_role_level = 0;
    int need_silver = 0;
    std::string sound_effect;
    int skill_type = 0;
    std::string name_png1;
    std::string name_png2;
    std::string name_png3;
    int skill_range = 0;
    std::string skill_attr;
    int shake = 0;
    int levelup_rate = 0;  // ten-thousandths
};

/// A skill the role has learned, as the server reports it.
struct XLearnedSkill {
    int id = 0;
    int level = 0;
};

class XSkillTreeXml {
public:
    static XSkillTreeXml* Instance() {
        static XSkillTreeXml table;
        return &table;
    }
    void loadXml();
    const XSkillTreeData* skillTreeData(int id, int level) const;
    /// At the level the own role has learned it; level 1 when it has not.
    const XSkillTreeData* skillTreeData(int id) const;
    /// The first skill of the category that begins a combo chain; 0 when none.
    int comboSkillId(int category) const;
    std::set<int> categorySkills(int category) const;
    std::set<int> GetAllSkills() const;
    /// Whether some skill of the category can be learned or raised now (bag and silver from the game).
    bool hasNewSkill(std::span<const XLearnedSkill> roleSkills, int category, int roleLevel) const;
    /// Whether a skill learned at that level can be raised one level now.
    bool SkillCanLevelUp(const XSkillTreeData* current, int level) const;
    const std::vector<XSkillTreeData>& all() const { return _skills; }

private:
    std::vector<XSkillTreeData> _skills;
};

struct XSuitData {
    int suit_id = 0;
    int attr_type = 0;
    int ratio = 0;
    std::string type_desc;
    std::string suitName;
    std::vector<int> type_id;  // the member item types
};

class XSuitXml {
public:
    static XSuitXml* Instance() {
        static XSuitXml table;
        return &table;
    }
    void loadXml();
    const XSuitData* GetSuitData(int suit_id) const;
    const std::map<int, XSuitData>& all() const { return _suits; }

private:
    std::map<int, XSuitData> _suits;
};

}  // namespace data
