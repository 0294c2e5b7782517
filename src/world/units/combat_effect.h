#pragma once

#include <string>

#include "platform/engine/node.h"
#include "world/map/point_2d.h"

// The short-lived pictures of a fight on the map: floating numbers for damage, healing, mana and experience, frame
// animations that fly from the attacker to the target or play in place, and one-shot scene animations such as the
// tap marker. The world puts the lower root below the units and the upper root above them; the fight playback's
// per-frame update drives them.

/// Kinds of floating number.
enum FightType : int {
    FT_Dodge = -1,
    FT_HpLoss = 1,
    FT_MpLoss = 2,
    FT_MpGain = 5,
    FT_Exp = 6,
    FT_Reflect = 7,
    FT_HpGain = 8,
};

enum FightEvent : int { FE_Normal = 0, FE_Dodge = 1, FE_Critical = 2, FE_Third = 3 };

/// A floating number.
class DamageEffect : public engine::Node {
public:
    static DamageEffect* create();
    bool init() override;
    /// Builds the pictures and the rise; false when the type has no pictures (then it finishes at once).
    bool build(int type, int value, int delayMs, int mapX, int mapY, int event, bool ownUnit, int rise);
    void finish();
    bool finished() const { return _finished; }

private:
    bool _finished = false;
};

/// A frame animation on the map: flies from a start point to an end point, or plays in place.
class ArrowEffect : public engine::Node {
public:
    static ArrowEffect* create();
    void showArrowEffect(const std::string& name, int delayMs, float scale, int x1, int y1, int x2, int y2, int flyMs,
                         int loopMs, int frameMs, bool turnToTarget);
    void update(float dt) override;
    bool finished() const { return _finished; }
    bool started() const { return _started; }
    const std::string& effectName() const { return _name; }

private:
    void start();
    void finish() { _finished = true; }

    std::string _name;
    float _delay = 0;
    float _scale = 1;
    float _x1 = 0, _y1 = 0, _x2 = 0, _y2 = 0;
    int _flyMs = 0;
    int _loopMs = 0;
    int _frameMs = 100;
    bool _turnToTarget = false;
    bool _finished = false;
    bool _started = false;
};

class Effect {
public:
    static Effect* Instance();

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    void showDamageEffect(FightType type, int value, int delayMs, int mapX, int mapY, FightEvent event, bool ownUnit);
    void showArrowEffect(const std::string& name, int delayMs, float scale, int x1, int y1, int x2, int y2, int flyMs,
                         int loopMs, int frameMs, bool turnToTarget, bool belowUnits, int tag);
    void showSceneEffect(const char* name, const XPoint2D& point, bool belowUnits, int tag);
    void delArrowEffect(int tag);
    void delAllArrowEffects();
    void destory();
    void update(float dt);

    engine::Node* upperRoot() const { return _upperRoot.get(); }
    engine::Node* lowerRoot() const { return _lowerRoot.get(); }
    engine::Node* damageLayer() const { return _damage.get(); }
    engine::Node* upperArrowLayer() const { return _upperArrow.get(); }
    engine::Node* lowerArrowLayer() const { return _lowerArrow.get(); }
    engine::Node* upperSceneLayer() const { return _upperScene.get(); }
    engine::Node* lowerSceneLayer() const { return _lowerScene.get(); }

private:
    Effect();
    ~Effect();

    boost::intrusive_ptr<engine::Node> _upperArrow;
    boost::intrusive_ptr<engine::Node> _damage;
    boost::intrusive_ptr<engine::Node> _upperScene;
    boost::intrusive_ptr<engine::Node> _upperRoot;
    boost::intrusive_ptr<engine::Node> _lowerArrow;
    boost::intrusive_ptr<engine::Node> _lowerDamage;
    boost::intrusive_ptr<engine::Node> _lowerScene;
    boost::intrusive_ptr<engine::Node> _lowerRoot;
};
