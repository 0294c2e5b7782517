/*
 * Loads the skill tree and the equipment suits, and works out which skills a role can learn or
 * raise. Skills stay in a vector in file order with one record per skill and level, so lookups are
 * linear scans and the first match wins. The upgrade checks combine these records with the role's
 * bag, silver and levels, which tableContext supplies at the moment of the call. Suits are a plain
 * map keyed by suit_id.
 */
#include "data/skill_tree_suit_tables.h"

#include <limits>

#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

XSkillTreeData readSkill(const XmlRow& row) {
    return {.id = row.integer("id"),
            .level = row.integer("level"),
            .type = row.integer("type"),
            .max_level = row.integer("max_level"),
            .name = row.text("name"),
            .desc = row.text("desc"),
            .next_skill = row.integers("next_skill"),
            .category = row.integer("category"),
            .show_in_panel = row.integer("show_in_panel"),
            .cooldown = row.integer("cooldown"),
            .consume_mp = row.integer("consume_mp"),
            .distance = row.integer("distance"),
            .action_type = row.integer("action_type"),
            .kind = row.integer("kind"),
            .effect_type = row.integer("effect_type"),
            .attack_type = row.integer("attack_type"),
            .target_type = row.integer("target_type"),
            .need_cosume_id = row.integer("need_cosume_id"),
            .need_cosume_num = row.integer("need_cosume_num"),
            .need_role_level = row.integer("need_role_level"),
            .need_silver = row.integer("need_silver"),
            .sound_effect = row.text("sound_effect"),
            .skill_type = row.integer("skill_type"),
            .name_png1 = row.text("name_png1"),
            .name_png2 = row.text("name_png2"),
            .name_png3 = row.text("name_png3"),
            .skill_range = row.integer("skill_range"),
            .skill_attr = row.text("skill_attr"),
            .shake = row.integer("shake"),
            .levelup_rate = row.integer("levelup_rate")};
}

XSuitData readSuit(const XmlRow& row) {
    return {.suit_id = row.integer("suit_id"),
            .attr_type = row.integer("attr_type"),
            .ratio = row.integer("ratio"),
            .type_desc = row.text("type_desc"),
            .suitName = row.text("suitName"),
            .type_id = row.integers("type_id")};
}

}  // namespace

// Reloading clears the vector and pushes into it again, so pointers returned by skillTreeData are
// no longer valid afterwards.
void XSkillTreeXml::loadXml() {
    readRecords(
        {"skill_tree.xml", "skill"}, [this] { _skills.clear(); },
        [this](const XmlRow& row) { _skills.push_back(readSkill(row)); });
}

const XSkillTreeData* XSkillTreeXml::skillTreeData(int id, int level) const {
    for (const auto& skill : _skills) {
        if (skill.id == id && skill.level == level) return &skill;
    }
    return nullptr;
}

const XSkillTreeData* XSkillTreeXml::skillTreeData(int id) const {
    const int learned = tableContext().learnedSkillLevel(id);
    // A learned level of 0 or less falls back to 1, so an unlearned skill shows its first level.
    // The result is still null if the table has no such record.
    return skillTreeData(id, learned > 0 ? learned : 1);
}

int XSkillTreeXml::comboSkillId(int category) const {
    for (const auto& skill : _skills) {
        if (skill.category == category && !skill.next_skill.empty()) return skill.id;
    }
    return 0;
}

// A skill has a record for each level; the set reduces them to one id, in ascending order.
std::set<int> XSkillTreeXml::categorySkills(int category) const {
    std::set<int> ids;
    for (const auto& skill : _skills) {
        if (skill.category == category) ids.insert(skill.id);
    }
    return ids;
}

std::set<int> XSkillTreeXml::GetAllSkills() const {
    std::set<int> ids;
    for (const auto& skill : _skills) ids.insert(skill.id);
    return ids;
}

// Goes through the records of the category and returns true at the first one that is affordable
// and is exactly the next step for the role. With skill 12 learned at level 3, only its level 4
// record can count; an unlearned skill counts with a record of level 1 or lower.
bool XSkillTreeXml::hasNewSkill(std::span<const XLearnedSkill> roleSkills, int category, int roleLevel) const {
    const auto& context = tableContext();
    for (const auto& record : _skills) {
        if (record.category != category) continue;
        // This can't be null, because the record itself matches its own id and level. If the pair
        // is repeated in the file, the first record's needs apply.
        const auto* needs = skillTreeData(record.id, record.level);
        // The role level, not the skill's, is held against the highest level: the red dot has always shown so.
        if (roleLevel < needs->need_role_level || roleLevel > needs->max_level) continue;
        if (context.bagAmount(needs->need_cosume_id) < needs->need_cosume_num) continue;
        if (context.silver() < needs->need_silver) continue;
        const XLearnedSkill* learned = nullptr;
        for (const auto& skill : roleSkills) {
            if (skill.id == record.id) {
                learned = &skill;
                break;
            }
        }
        // 1LL makes the sum a long long, so a reported level at the top of the int range can't
        // overflow.
        if (learned ? learned->level + 1LL == record.level : record.level <= 1) return true;
    }
    return false;
}

// The level argument is the role's level in the skill; current gives only the id and the highest
// level. The costs come from the record of the next level, so raising from 3 to 4 is checked
// against the needs of level 4.
bool XSkillTreeXml::SkillCanLevelUp(const XSkillTreeData* current, int level) const {
    // The null test must come first, as the next one reads through current. The last test keeps
    // level + 1 below from overflowing.
    if (!current || level == current->max_level || level == std::numeric_limits<int>::max()) return false;
    const auto* next = skillTreeData(current->id, level + 1);
    if (!next) return false;
    const auto& context = tableContext();
    if (context.roleLevel() < next->need_role_level || context.silver() < next->need_silver) return false;
    // Item id 0 means that no item is needed, and the amount is then not looked at.
    return next->need_cosume_id == 0 || context.bagAmount(next->need_cosume_id) >= next->need_cosume_num;
}

void XSuitXml::loadXml() {
    loadMap(_suits, {"suit.xml", "suit"}, readSuit, &XSuitData::suit_id);
}

const XSuitData* XSuitXml::GetSuitData(int suit_id) const {
    return findIn(_suits, suit_id);
}

}  // namespace data
