#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <boost/intrusive_ptr.hpp>

// The client's model of the own role's skills: the learned list, and for every learned skill its level, cooldown,
// MP cost and place in a combo chain. The own character asks it which skill to cast and whether the combo pause
// still runs; the fight playback starts cooldowns; the world update advances them every frame. Main thread only.

namespace proto {
class m_skill_getskills_toc;
class m_skill_category_learn_toc;
class p_role_skill;
}  // namespace proto

/// One learned skill with its table values and running state.
struct XSkillCacheData {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t cooldown = 0;  // full cooldown, ms
    std::vector<std::int32_t> nextSkills;
    std::int32_t remaining = 0;  // ms, 0 when ready
    std::int32_t chainIndex = 0;
    std::int32_t consumeMp = 0;
};

class XSkillCache {
public:
    static XSkillCache* Instance();

    XSkillCache(const XSkillCache&) = delete;
    XSkillCache& operator=(const XSkillCache&) = delete;

    /// Holds the list and rebuilds the role skill map: every cooldown and chain starts again.
    void recv_skill_getskills(const boost::intrusive_ptr<proto::m_skill_getskills_toc>& message);
    /// Puts the learned skill into the held list and its entry, keeping a running cooldown. A reply before any list
    /// starts a list of its own.
    void recv_skill_category_learn(const proto::m_skill_category_learn_toc& message);

    /// The learned record of the skill in the held list, or null.
    const proto::p_role_skill* skillInfo(std::int32_t id) const;
    /// The entry of the skill: the role's first, then the companion's; null when neither has one.
    XSkillCacheData* getSkill(std::int32_t id);
    /// Lowers every cooldown by dt seconds, and the combo pause.
    void updata(float dt);
    /// Starts the skill's cooldown; ids 0 to 4 without an entry share skill 1's.
    void CoolDownStart(std::int32_t id);
    /// The skill to cast now for the skill or combo head `id`, advancing its chain; 0 when nothing can be cast.
    std::int32_t getUseSkill(std::int32_t id);
    /// Whether some skill of the role's category can be learned or raised now.
    bool hasNewSkill() const;
    void send_skill_getskills();
    /// The last skill list of the server, in its order; null before the first.
    const proto::m_skill_getskills_toc* skills() const { return _skills.get(); }

    /// The pause after a combo chain has run through, ms; no pause while it is 0 or below.
    std::int32_t _globalCooldown = 0;
    std::map<std::int32_t, XSkillCacheData> _roleSkills;
    /// The companion's skills; nothing fills them yet, but lookups and the frame step include them.
    std::map<std::int32_t, XSkillCacheData> _companionSkills;

private:
    XSkillCache();
    ~XSkillCache();

    boost::intrusive_ptr<proto::m_skill_getskills_toc> _skills;
};
