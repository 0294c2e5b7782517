#pragma once

#include <string>

#include "ui/layer.h"

// The layer of short celebrations over every screen of the game scene: a generic effect (particles, a frame
// animation, a picture), the silver rain, the flower rain, the new companion's reveal and the battle-power counter.
// It sits in the dialog stack and lets every touch through.

namespace engine {
class ParticleSystem;
}
class XLabel;

class XTopLayer : public XLayer {
public:
    static inline XTopLayer* instance = nullptr;

    static XTopLayer* create();
    XTopLayer();
    ~XTopLayer() override;
    XTopLayer(const XTopLayer&) = delete;
    XTopLayer& operator=(const XTopLayer&) = delete;

    bool init() override;

    /// Plays the non-empty parts at the centre: particles for 2 s, the animation once, the picture faded in and out.
    void Effect(const std::string& particle, const std::string& animation, const std::string& picture, float scale);
    void silverDropEffect();
    void showFlower();
    void showGetMaid(int quality, int maidId);
    void fightingChangeEffect(int oldValue, int newValue, float scale);
    void fightChange();
    void updataInfo(float dt);
    void fightChangeRemove();

    engine::ParticleSystem* _silverDropParticle = nullptr;
    int _silverDropSound = 0;
    XLabel* _labelPower = nullptr;
    engine::Sprite* _spritePower = nullptr;
    engine::Sprite* _spritePowerArrow = nullptr;
    bool _powerTimedOut = false;
    int _powerTicks = 0;
    int _powerOld = 0;
    int _powerNew = 0;
    bool _busy = false;

private:
    void stopSilverDrop();
};
