#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "protocol/messages/shared_records/p_actor_buf.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "world/units/scene_unit.h"

// The base of every unit that walks and fights: hit points and mana, a walking speed, a path of tiles walked step by
// step with smooth pixel movement and an arrival action, the buffs with their effects, a small hit-point bar, speech
// bubbles and emote texts over the head, death and revival. Only the own character asks the server to walk; the
// others walk the paths the server sends.

namespace engine {
class Sprite;
class ProgressTimer;
}  // namespace engine

/// Buff kinds with behaviour of their own.
inline constexpr int kBuffKinds = 64;
inline constexpr int kBuffGreen = 31;
inline constexpr int kBuffNoPotion = 33;
inline constexpr int kBuffHoldA = 38;
inline constexpr int kBuffHoldB = 40;
inline constexpr int kBuffTransform = 43;
/// The name-node tag of a bubble or emote text.
inline constexpr int kBubbleTag = 87878787;

class XRole : public XGSprite {
public:
    XRole();
    ~XRole() override;

    bool canBeAttack() override;
    void update(float dt) override;

    virtual void doStatus(XStatus status);
    virtual void setDeading();
    virtual void setTilePos(int x, int y);
    virtual void changeTile(const XPoint2D& tile);

    /// Walks to the target, stopping `stopShort` tiles before it; false (and the arrival action at once) when no
    /// walk starts.
    bool moveTo(XPoint2D target, int stopShort, const std::function<void()>& onArrive);
    void setPath(const std::vector<XPoint2D>& tiles);
    void clearMoving();
    void move(float dt);
    void generalRunValue();
    static float getRealSpeed(float speed, int dir);

    void relive(int unused, int hp, int mana, const proto::p_pos& pos, XStatus status);
    void attack(XDir dir, XPoint2D point, XAction action, int skillId, double targetId, int extra);
    void hurt(XDir dir, XAction action, int skillId, double attackerId, int extra);
    void updateSmallHpPct();
    void createBuff(const std::vector<proto::p_actor_buf>& buffs);
    void bubble(const std::string& text, int fadeInMs, int stayMs);
    void face(const std::string& text, int unused, int stayMs);
    virtual void sunBath(bool) {}
    virtual void sunBathing(bool) {}
    virtual void onMoving() {}

    /// Whether a buff of kind 38 or 40 holds the unit in place.
    bool isHeld() const;
    bool hasBuffShown(int kind) const { return kind >= 0 && kind < kBuffKinds && _buffShown[kind] != 0; }

    int hp() const { return _hp; }
    int maxHp() const { return _maxHp; }
    int mana() const { return _mana; }
    int maxMana() const { return _maxMana; }
    void setHp(int hp) { _hp = hp; }
    void setMaxHp(int maxHp) { _maxHp = maxHp; }
    int speed() const { return _speed; }
    void setSpeed(int speed) { _speed = speed; }
    /// 88000 divided by a record's move time; 0 when that is 0.
    static int speedFromMoveTime(int moveTime) { return moveTime != 0 ? 88000 / moveTime : 0; }
    const std::vector<proto::p_actor_buf>& buffs() const { return _buffs; }
    bool isMoving() const { return _moving != 0; }
    const std::vector<XPoint2D>& path() const { return _path; }
    const XPoint2D& lastTile() const { return _lastTile; }
    const XPoint2D& stepTarget() const { return _stepTarget; }
    bool hpBarShown() const { return _hpBarShown != 0; }
    void setHpBarShown(bool on) { _hpBarShown = on ? 1 : 0; }
    /// The percentage the small hp bar shows; 0 when the maximum is not above 0.
    int hpPercent() const;
    bool hasArrivalAction() const { return static_cast<bool>(_onArrive); }

protected:
    /// Tile and last tile on the position's tile, map point by the map, opacity by the tile.
    void placeAt(const XPoint2D& tile);
    /// The height above the unit at which bubbles and emotes stand.
    int textHeight() const;

    int _hp = 0;
    int _maxHp = 0;
    int _mana = 0;
    int _maxMana = 0;
    int _speed = 250;
    std::vector<proto::p_actor_buf> _buffs;
    std::array<std::uint8_t, kBuffKinds> _buffShown{};
    engine::Sprite* _hpBarBack = nullptr;     // child of the body node
    engine::ProgressTimer* _hpBar = nullptr;  // child of the body node
    std::uint8_t _hpBarShown = 0;
    std::function<void()> _onArrive;
    std::uint8_t _moving = 0;
    std::vector<XPoint2D> _path;
    int _stepTimeLeft = 0;
    float _stepDx = 0;
    float _stepDy = 0;
    XPoint2D _lastTile;
    XPoint2D _stepTarget;
};
