#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/texture.h"

// Particles from a plist in the usual emitter format: gravity mode (speed, angle, gravity, radial and tangential
// acceleration) or radius mode (particles circling the emitter), sizes, colours and spins from start to finish,
// the picture from a file or embedded (base64, optionally gzipped). Additive blending comes from the plist's blend
// factors. The system updates itself while it is in the running scene.

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;

    /// An empty system (no particles) when the plist is missing or damaged; it is reported once.
    static ParticleSystem* create(const std::string& plist);
    bool initWithFile(const std::string& plist);

    /// Emits no more; the living particles run out.
    void stopSystem();
    bool isActive() const { return _active; }
    std::size_t getParticleCount() const { return _particles.size(); }
    void setTotalParticles(std::size_t total) { _total = total; }
    std::size_t getTotalParticles() const { return _total; }
    void setDuration(float seconds) { _duration = seconds; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    /// Removes the system from its parent when it has stopped and its last particle is gone.
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }
    void setPositionType(PositionType type) { _positionType = type; }
    bool isBlendAdditive() const;
    BlendFunc getBlendFunc() const { return _blend; }
    void setBlendFunc(BlendFunc blend) { _blend = blend; }
    void setTexture(Ptr<Texture2D> texture) { _texture = std::move(texture); }
    Texture2D* getTexture() const { return _texture.get(); }
    /// Seeds the random draws (tests).
    void setSeed(unsigned seed) { _random.seed(seed); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    struct Particle {
        Vec2 pos, start;
        Color4F color, deltaColor;
        float size, deltaSize, rotation, deltaRotation, life;
        Vec2 dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    void emit();
    float random(float base, float variance);

    std::vector<Particle> _particles;
    std::size_t _total = 0;
    bool _active = false, _autoRemove = false;
    float _duration = kDurationInfinity, _elapsed = 0, _emitCounter = 0, _emissionRate = 0;
    int _mode = 0;
    Vec2 _sourceVariance, _gravity;
    float _angle = 0, _angleVar = 0, _speed = 0, _speedVar = 0, _life = 1, _lifeVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = -1, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0, _rotatePerSecond = 0,
          _rotatePerSecondVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    PositionType _positionType = PositionType::Free;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Ptr<Texture2D> _texture;
    std::mt19937 _random{12345};
};

}  // namespace engine
