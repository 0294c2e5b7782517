/*
 * Keeps two views of the learned skills in step: the server's list in _skills, which answers level
 * queries, and a map of running state built from the skill table. Server messages write both,
 * while updata, CoolDownStart and getUseSkill touch only the running state. Casting takes two
 * calls: getUseSkill picks the skill and moves the chain on, and CoolDownStart later sets the
 * cooldown that updata counts down.
 */
#include "features/character/skills/skill_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/game_config.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_skill_getskills_tos.h"
#include "protocol/messages/growth/p_role_skill.h"

namespace {

// The combo pause keeps falling while nothing runs; held well above the int floor so that it can't wrap.
constexpr std::int32_t kGlobalCooldownFloor = std::numeric_limits<std::int32_t>::min() / 2;

XSkillCacheData entryFrom(const data::XSkillTreeData& row) {
    return {.id = row.id,
            .level = row.level,
            .cooldown = row.cooldown,
            .nextSkills = row.next_skill,
            .remaining = 0,
            .chainIndex = 0,
            .consumeMp = row.consume_mp};
}

}  // namespace

XSkillCache* XSkillCache::Instance() {
    static XSkillCache cache;
    return &cache;
}

XSkillCache::XSkillCache() = default;
XSkillCache::~XSkillCache() = default;

// The cache shares the message object and later edits its list in recv_skill_category_learn, so a
// caller that keeps the pointer sees those edits. A null message empties the role's skills. If an
// id comes twice, try_emplace keeps the first entry.
void XSkillCache::recv_skill_getskills(const boost::intrusive_ptr<proto::m_skill_getskills_toc>& message) {
    _skills = message;
    _roleSkills.clear();
    if (!_skills) return;
    for (const auto& skill : _skills->m_skills) {
        const auto* row = data::XSkillTreeXml::Instance()->skillTreeData(skill.m_skill_id, skill.m_level);
        if (!row) continue;
        _roleSkills.try_emplace(skill.m_skill_id, entryFrom(*row));
    }
}

void XSkillCache::recv_skill_category_learn(const proto::m_skill_category_learn_toc& message) {
    const auto& learned = message.m_skill;
    if (!_skills) _skills = new proto::m_skill_getskills_toc();
    auto& list = _skills->m_skills;
    const auto held = std::find_if(list.begin(), list.end(),
                                   [&](const auto& skill) { return skill.m_skill_id == learned.m_skill_id; });
    if (held != list.end()) {
        *held = learned;
    } else {
        list.push_back(learned);
    }

    // The list is already updated here, so skillInfo reports the new level even when the table has
    // no row for it. An existing entry gets only its table values: remaining and chainIndex stay
    // as they are.
    const auto* row = data::XSkillTreeXml::Instance()->skillTreeData(learned.m_skill_id, learned.m_level);
    if (!row) return;
    if (auto* entry = getSkill(learned.m_skill_id)) {
        entry->level = row->level;
        entry->cooldown = row->cooldown;
        entry->nextSkills = row->next_skill;
        entry->consumeMp = row->consume_mp;
    } else {
        _roleSkills.emplace(learned.m_skill_id, entryFrom(*row));
    }
}

// The pointer leads into the list's vector: a newly learned skill or a new list can invalidate it,
// so use it at once.
const proto::p_role_skill* XSkillCache::skillInfo(std::int32_t id) const {
    if (!_skills) return nullptr;
    const auto& list = _skills->m_skills;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& skill) { return skill.m_skill_id == id; });
    return found == list.end() ? nullptr : &*found;
}

XSkillCacheData* XSkillCache::getSkill(std::int32_t id) {
    if (const auto found = _roleSkills.find(id); found != _roleSkills.end()) return &found->second;
    if (const auto found = _companionSkills.find(id); found != _companionSkills.end()) return &found->second;
    return nullptr;
}

void XSkillCache::updata(float dt) {
    const float ms = dt * 1000.0f;
    const float global = static_cast<float>(_globalCooldown) - ms;
    // The inner limit comes before the cast because converting a float outside the int range is
    // undefined; the outer one then holds the pause at the floor.
    _globalCooldown = std::max(kGlobalCooldownFloor, static_cast<std::int32_t>(std::max(global, -2.0e9f)));
    for (auto* map : {&_roleSkills, &_companionSkills}) {
        for (auto& [id, entry] : *map) {
            (void)id;
            if (entry.remaining <= 0) continue;
            const float left = static_cast<float>(entry.remaining) - ms;
            // The cast drops the fraction: 100 ms less a 16.7 ms frame leaves 83.
            entry.remaining = left < 0.0f ? 0 : static_cast<std::int32_t>(left);
        }
    }
}

void XSkillCache::CoolDownStart(std::int32_t id) {
    auto* entry = getSkill(id);
    // As unsigned, a negative id becomes a huge number, so this one comparison also rules out ids
    // below 0.
    if (!entry && static_cast<std::uint32_t>(id) <= 4u) entry = getSkill(1);
    if (entry) entry->remaining = entry->cooldown;
}

// Not a plain query: each successful pick from a chain moves chainIndex on, so call it once per
// cast. With three stages, three calls return stages 0, 1 and 2; the third sets the index back to
// 0 and starts the combo pause.
std::int32_t XSkillCache::getUseSkill(std::int32_t id) {
    auto* entry = getSkill(id);
    if (!entry) return 0;
    std::int32_t candidate = id;
    if (!entry->nextSkills.empty()) {
        const auto stages = static_cast<std::int32_t>(entry->nextSkills.size());
        // Learning a new level can replace nextSkills with a shorter list while chainIndex stays,
        // so the index is checked before use.
        if (entry->chainIndex < 0 || entry->chainIndex >= stages) entry->chainIndex = 0;
        candidate = entry->nextSkills[static_cast<std::size_t>(entry->chainIndex)];
        // A stage that the role has not learned can't be cast: the chain waits, as for a stage cooling down.
        const auto* stage = getSkill(candidate);
        if (!stage || stage->remaining != 0) return 0;
        if (++entry->chainIndex >= stages) {
            entry->chainIndex = 0;
            _globalCooldown = data::XGameConfigXml::Instance()->xsprite.combo_skill_delay;
        }
    }
    return entry->remaining != 0 ? 0 : candidate;
}

bool XSkillCache::hasNewSkill() const {
    if (!_skills) return false;
    std::vector<data::XLearnedSkill> learned;
    learned.reserve(_skills->m_skills.size());
    for (const auto& skill : _skills->m_skills) learned.push_back({skill.m_skill_id, skill.m_level});
    // The skills belong to the role's career (its category), not to its country.
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    return data::XSkillTreeXml::Instance()->hasNewSkill(learned, attr.m_category, attr.m_level);
}

void XSkillCache::send_skill_getskills() {
    features::sendMessage(proto::m_skill_getskills_tos{});
}
