/*
 * Loads an emitter description from a plist, then simulates and draws its particles. initWithFile
 * fills the base values and variances, update turns elapsed time into births through emit and
 * moves the living particles, and draw builds a quad for each and sends them in one call. The
 * random draws happen at birth; after that a particle only follows its stored rates. The methods
 * share _particles, whose order means nothing because a dead entry is overwritten by the last one.
 * onEnter schedules update, so the simulation runs only once the node has entered a running scene.
 */
#include "platform/engine/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/plist.h"
#include "platform/engine/renderer.h"

namespace engine {

namespace {

constexpr std::uint32_t kGlOne = 1, kGlSrcAlpha = 0x0302, kGlOneMinusSrcAlpha = 0x0303;

// Gathers six bits per character and puts out a byte whenever eight are ready. Characters outside
// the alphabet, such as line breaks and the closing '=', are skipped, and leftover bits are
// dropped. For "TW" the values 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77, the
// letter M.
std::vector<unsigned char> base64(const std::string& text) {
    std::vector<unsigned char> out;
    unsigned value = 0;
    int bits = 0;
    for (char ch : text) {
        int d;
        if (ch >= 'A' && ch <= 'Z') {
            d = ch - 'A';
        } else if (ch >= 'a' && ch <= 'z') {
            d = ch - 'a' + 26;
        } else if (ch >= '0' && ch <= '9') {
            d = ch - '0' + 52;
        } else if (ch == '+') {
            d = 62;
        } else if (ch == '/') {
            d = 63;
        } else {
            continue;
        }
        value = (value << 6) | unsigned(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((value >> bits) & 0xff));
        }
    }
    return out;
}

// Unpacks gzip or zlib data; the data as it is when it is neither.
std::vector<unsigned char> inflateAny(const std::vector<unsigned char>& in) {
    if (in.size() < 2 || !((in[0] == 0x1f && in[1] == 0x8b) || (in[0] == 0x78))) return in;
    z_stream z{};
    // 15 is the largest window, and adding 32 lets zlib tell a gzip header from a zlib one by
    // itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) return in;
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = uInt(in.size());
    std::vector<unsigned char> out;
    unsigned char buffer[16384];
    int status = Z_OK;
    // The size limit keeps a small input from unpacking without bound. Leaving the loop before the
    // stream's end makes the function return the input unchanged, as it does for damaged or
    // cut-off data.
    while (status == Z_OK && out.size() < (64u << 20)) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : in;
}

Color4F colorAt(const PlistValue& v, const char* prefix) {
    const std::string p = prefix;
    return {float(v.numberAt(p + "Red")), float(v.numberAt(p + "Green")), float(v.numberAt(p + "Blue")),
            float(v.numberAt(p + "Alpha"))};
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
    auto* system = make<ParticleSystem>();
    system->init();
    // A failed load still returns the node: _total stays 0 and _active false, so it emits and
    // draws nothing.
    system->initWithFile(plist);
    return system;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    const auto text = FileUtils::Instance()->readText(plist);
    // A file that can't be read gives an empty value, which fails the same check below as damaged
    // XML.
    const PlistValue v = text ? parsePlist(*text) : PlistValue{};
    if (v.type != PlistValue::Type::Dict || !v.find("maxParticles")) {
        reportMissingAsset(AssetKind::Sheet, plist);
        return false;
    }
    // Clamping comes before the cast because a negative double can't be converted to an unsigned
    // type. The upper bound gives at most 40000 vertices, which 16-bit indices can address.
    _total = std::size_t(std::clamp(v.numberAt("maxParticles"), 0.0, 10000.0));
    _duration = float(v.numberAt("duration", -1));
    _mode = int(v.numberAt("emitterType"));
    _angle = float(v.numberAt("angle"));
    _angleVar = float(v.numberAt("angleVariance"));
    _speed = float(v.numberAt("speed"));
    _speedVar = float(v.numberAt("speedVariance"));
    _gravity = {float(v.numberAt("gravityx")), float(v.numberAt("gravityy"))};
    _radialAccel = float(v.numberAt("radialAcceleration"));
    _radialAccelVar = float(v.numberAt("radialAccelVariance"));
    _tangentialAccel = float(v.numberAt("tangentialAcceleration"));
    _tangentialAccelVar = float(v.numberAt("tangentialAccelVariance"));
    _life = float(v.numberAt("particleLifespan", 1));
    _lifeVar = float(v.numberAt("particleLifespanVariance"));
    _startSize = float(v.numberAt("startParticleSize"));
    _startSizeVar = float(v.numberAt("startParticleSizeVariance"));
    // A negative finish size, also used when the key is absent, means that a particle keeps its
    // starting size.
    _endSize = float(v.numberAt("finishParticleSize", -1));
    _endSizeVar = float(v.numberAt("finishParticleSizeVariance"));
    _startSpin = float(v.numberAt("rotationStart"));
    _startSpinVar = float(v.numberAt("rotationStartVariance"));
    _endSpin = float(v.numberAt("rotationEnd"));
    _endSpinVar = float(v.numberAt("rotationEndVariance"));
    _sourceVariance = {float(v.numberAt("sourcePositionVariancex")), float(v.numberAt("sourcePositionVariancey"))};
    _startRadius = float(v.numberAt("maxRadius"));
    _startRadiusVar = float(v.numberAt("maxRadiusVariance"));
    _endRadius = float(v.numberAt("minRadius"));
    _endRadiusVar = float(v.numberAt("minRadiusVariance"));
    _rotatePerSecond = float(v.numberAt("rotatePerSecond"));
    _rotatePerSecondVar = float(v.numberAt("rotatePerSecondVariance"));
    _startColor = colorAt(v, "startColor");
    _startColorVar = colorAt(v, "startColorVariance");
    _endColor = colorAt(v, "finishColor");
    _endColorVar = colorAt(v, "finishColorVariance");
    // By default the births just replace the deaths of a full system: 100 particles living 2
    // seconds give 50 per second. A positive emissionRate in the plist takes precedence.
    _emissionRate = _life > 0 ? float(_total) / _life : 0;
    if (const double rate = v.numberAt("emissionRate", 0); rate > 0) _emissionRate = float(rate);

    const auto src = std::uint32_t(v.numberAt("blendFuncSource", kGlOne));
    const auto dst = std::uint32_t(v.numberAt("blendFuncDestination", kGlOneMinusSrcAlpha));
    // The plist's factors are written for straight alpha; the pictures here are premultiplied.
    _blend = {src == kGlSrcAlpha ? kGlOne : src, dst};

    const std::string picture = v.stringAt("textureFileName");
    const auto slash = plist.find_last_of('/');
    // The folder keeps its slash, so "fx/fire.plist" gives "fx/" and a bare file name gives an
    // empty folder.
    const std::string folder = slash == std::string::npos ? std::string{} : plist.substr(0, slash + 1);
    if (!picture.empty()) {
        auto* cache = TextureCache::getInstance();
        // A picture beside the plist wins over one found under the plain name.
        Texture2D* texture =
            FileUtils::Instance()->isFileExist(folder + picture) ? cache->addImage(folder + picture) : nullptr;
        if (!texture && FileUtils::Instance()->isFileExist(picture)) texture = cache->addImage(picture);
        _texture = texture;
    }
    if (!_texture) {
        const std::string embedded = v.stringAt("textureImageData");
        if (!embedded.empty()) {
            const auto data = inflateAny(base64(embedded));
            Image image;
            if (image.initWithData(data.data(), data.size())) _texture = Texture2D::create(image);
        }
    }
    // A missing picture does not fail the load. The particles still live and die, but draw skips
    // them until setTexture supplies one.
    if (!_texture) reportMissingAsset(AssetKind::Picture, picture.empty() ? plist : picture);
    _particles.reserve(_total);
    _active = true;
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

// Ends emission only. The living particles stay in _particles, and update goes on ageing them
// until none is left.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Only the destination factor decides: with one, what is already on the screen stays in full and
// the particle is added to it.
bool ParticleSystem::isBlendAdditive() const {
    return _blend.dst == kGlOne;
}

// Draws evenly between base - variance and base + variance, so 90 with variance 10 lands between
// 80 and 100. All draws share one generator; adding or reordering calls changes the particles a
// given seed produces.
float ParticleSystem::random(float base, float variance) {
    std::uniform_real_distribution<float> d(-1, 1);
    return base + variance * d(_random);
}

void ParticleSystem::emit() {
    Particle p{};
    // The rates below divide by the life, so it must stay above zero even when the variance
    // exceeds the base.
    p.life = std::max(0.001f, random(_life, _lifeVar));
    p.pos = {random(0, _sourceVariance.x), random(0, _sourceVariance.y)};
    // Free particles stay where they were emitted in the world, however the emitter moves.
    p.start = _positionType == PositionType::Free ? convertToWorldSpace({0, 0}) : Vec2{};
    // Both ends are clamped before the rates are taken, so the fade runs between two valid
    // colours.
    const auto clamp01 = [](Color4F c) {
        return Color4F{std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                       std::clamp(c.a, 0.f, 1.f)};
    };
    const Color4F start = clamp01({random(_startColor.r, _startColorVar.r), random(_startColor.g, _startColorVar.g),
                                   random(_startColor.b, _startColorVar.b), random(_startColor.a, _startColorVar.a)});
    const Color4F end = clamp01({random(_endColor.r, _endColorVar.r), random(_endColor.g, _endColorVar.g),
                                 random(_endColor.b, _endColorVar.b), random(_endColor.a, _endColorVar.a)});
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
    p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.size = std::max(0.f, random(_startSize, _startSizeVar));
    const float endSize = _endSize < 0 ? p.size : std::max(0.f, random(_endSize, _endSizeVar));
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = random(_startSpin, _startSpinVar);
    p.deltaRotation = (random(_endSpin, _endSpinVar) - p.rotation) / p.life;
    const float a = random(_angle, _angleVar) * std::numbers::pi_v<float> / 180;
    if (_mode == 0) {
        const float speed = random(_speed, _speedVar);
        p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = random(_radialAccel, _radialAccelVar);
        p.tangentialAccel = random(_tangentialAccel, _tangentialAccelVar);
    } else {
        p.radius = random(_startRadius, _startRadiusVar);
        p.deltaRadius = (random(_endRadius, _endRadiusVar) - p.radius) / p.life;
        p.angle = a;
        // Despite its name the field holds radians per second, as update adds it to an angle in
        // radians; 90 degrees is stored as about 1.571.
        p.degreesPerSecond = random(_rotatePerSecond, _rotatePerSecondVar) * std::numbers::pi_v<float> / 180;
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _emissionRate > 0) {
        const float rate = 1 / _emissionRate;
        // Time is saved up only while there is room. Otherwise a full system would gather a debt
        // and release it as a burst when particles die.
        if (_particles.size() < _total) _emitCounter += dt;
        // The remainder carries over to the next frame, so the rate holds at uneven frame times.
        // At 50 per second a birth costs 0.02; a step of 0.05 makes two and leaves 0.01.
        while (_particles.size() < _total && _emitCounter > rate) {
            emit();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        // A negative duration never ends the emission.
        if (_duration >= 0 && _elapsed > _duration) stopSystem();
    }
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays put
            // so that the moved particle gets its own step.
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == 0) {
            const float len = p.pos.length();
            // A particle exactly on the emitter has no outward direction; the zero vector avoids a
            // division by zero. The tangent is the outward direction turned a quarter: (1, 0)
            // becomes (0, 1).
            const Vec2 radial = len > 0 ? p.pos / len : Vec2{};
            const Vec2 tangential{-radial.y, radial.x};
            p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel + _gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position comes from angle and radius alone, replacing the offset chosen at
            // birth. With the minus signs, angle 0 and radius 10 stand at x = -10.
            p.pos = Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
                   p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (!_active && _particles.empty() && _autoRemove) {
        // The parent may hold the last reference; this one keeps the node alive until the call has
        // returned.
        Ptr<Node> self(this);
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_particles.empty() || !_texture) return;
    std::vector<V2F_C4B_T2F> vertices;
    std::vector<std::uint16_t> indices;
    vertices.reserve(_particles.size() * 4);
    indices.reserve(_particles.size() * 6);
    const AffineTransform toNode = getWorldToNodeTransform();
    const unsigned opacity = getDisplayedOpacity();
    for (const Particle& p : _particles) {
        Vec2 center = p.pos;
        // Mapping the birth point back through the emitter's present transform cancels its
        // movement. Born at x = 100 with an unscaled, unrotated emitter now at 130, the particle
        // is drawn from -30, which is still 100 in the world.
        if (_positionType == PositionType::Free) center = toNode.apply(p.start) + p.pos;
        const float half = p.size / 2;
        // The sign turns a positive rotation clockwise when y points up. The sine and cosine below
        // already contain half the size, so the corners need only sums.
        const float r = -p.rotation * std::numbers::pi_v<float> / 180;
        const float c = std::cos(r) * half, s = std::sin(r) * half;
        const auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        // Colour is multiplied by alpha here to suit the premultiplied blend factors. Red 1 at
        // alpha 0.5 and full node opacity gives 128 for both red and alpha.
        const float alpha = std::clamp(p.color.a, 0.f, 1.f) * float(opacity) / 255;
        const Color4B color{byte(p.color.r * alpha), byte(p.color.g * alpha), byte(p.color.b * alpha), byte(alpha)};
        const Vec2 corners[4] = {center + Vec2{-c + s, -s - c}, center + Vec2{c + s, s - c},
                                 center + Vec2{-c - s, -s + c}, center + Vec2{c - s, s + c}};
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        const auto base = std::uint16_t(vertices.size());
        for (int k = 0; k < 4; ++k) vertices.push_back({transform.apply(corners[k]), color, uv[k][0], uv[k][1]});
        // Two triangles share the diagonal between corners 1 and 2.
        for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(std::uint16_t(base + k));
        // Indices have 16 bits, so the batch stops before they could wrap; particles after this
        // point are not drawn in this frame.
        if (vertices.size() > 60000) break;
    }
    renderer.drawTriangles(_texture.get(), getShaderProgram(), _blend, vertices.data(), vertices.size(), indices.data(),
                           indices.size());
}

}  // namespace engine
