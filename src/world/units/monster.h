#pragma once

#include "protocol/messages/map_fight/p_map_monster.h"
#include "world/units/moving_unit.h"

// A monster: a moving, fighting unit filled from the server's monster record and the monster table.

namespace proto {
class p_map_monster;
}
namespace engine {
class Label;
}

/// A monster drawn with role parts like a player, taking its head from the skin.
inline constexpr int kMonsterDrawnAsRole = 10102212;
/// A monster that cannot be selected on the own country's capital.
inline constexpr int kMonsterCapitalGuard = 10102999;

class XMonster : public XRole {
public:
    XMonster();
    ~XMonster() override;

    void reset(proto::p_map_monster* record);
    bool canBeAttack() override { return _status != kStatusDead; }
    void showSelect(bool on) override;
    bool onSelect(int x, int y) override;
    void updateNameNode() override;

    int monsterType() const { return _monsterType; }
    int rarity() const { return _rarity; }
    int attackType() const { return _attackType; }
    int colour() const { return _colour; }
    int deathValue = 0;

private:
    int _monsterType = 0;
    int _rarity = 0;
    int _attackType = 0;
    int _colour = 0;
    engine::Label* _monsterName = nullptr;  // child of the body node
};
