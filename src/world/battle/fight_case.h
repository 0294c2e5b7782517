#pragma once

#include <functional>
#include <set>
#include <vector>

#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "world/map/point_2d.h"

namespace proto {
class m_fight_attack_toc;
}
namespace data {
struct XActionsItem;
struct XEffectsItem;
}  // namespace data
class XRole;

// Plays back the attacks the server announces: the skill's cool-down for the own role, the attacker's animation,
// the skill-name pictures, the effect animations of the skill-effect table and the floating numbers of every hit.
// It also sends the own character's attacks and remembers which monsters are fighting the player.

class FightCase {
public:
    static FightCase* Instance();

    void send_fight_attack(int skillId, int attackerType, int targetType, int direction, int targetId,
                           XPoint2D targetTile);
    void recv_fight_attack(proto::m_fight_attack_toc* message);
    void showFightEffect(proto::m_fight_attack_toc* message);
    void excAction(proto::m_fight_attack_toc* message, const data::XActionsItem& action);
    void excEffect(proto::m_fight_attack_toc* message, const data::XEffectsItem& item);
    XRole* getSrc(proto::m_fight_attack_toc* message) const;
    std::vector<XRole*> getDest(proto::m_fight_attack_toc* message) const;

    void update(float dt);
    void destroy();

    /// A unit is going: it fights no more.
    void forget(int unitId) { _fightSet.erase(unitId); }
    const std::set<int>& fightSet() const { return _fightSet; }
    /// Random draws for the effect groups and scatter; lrand48 unless a test sets another source in 0 .. 2^31 - 1.
    void setRandom(std::function<long()> random) { _random = std::move(random); }

private:
    FightCase() = default;
    int randomBelow(int bound) const;
    void showSkillName(const proto::m_fight_attack_toc& message, int delayMs);

    std::set<int> _fightSet;
    std::function<long()> _random;
};
