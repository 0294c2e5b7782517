#pragma once

#include <boost/intrusive_ptr.hpp>

#include "foundation/ref_counted.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/scene_unit.h"

// One avatar part of a unit (body, weapon, item, mount ...) and the animation node that plays it: the frames of a
// resource id for one action, seen from one of three drawings ("u" up, "r" right, mirrored to the left, "b" down).
// Each family of units has its own sheet folder, frame names and frame time; sheets are loaded on first use.
//
// The animation node draws its frames itself, so that a part is one node in the frame's walk. It keeps no size of
// its own: the frame stands centred on the node's origin (raised by a role's offset), and what is added to the node
// (a gather point's name) is placed from that origin.

namespace engine {
class Animate;
class Animation;
class RepeatForever;
}  // namespace engine

class XRoleAnimation : public engine::Sprite {
public:
    static XRoleAnimation* create();

    void createRoleAni(int id, int dir, XAction action, const std::string& prefix, float offsetY);
    void createMonsterAni(int id, int dir, XAction action);
    void createTrapAni(int id, int dir, XAction action);
    void createDropthingAni(int id, int dir, XAction action);
    void CreateBiaoCheAni(int id, int dir, XAction action);
    void CreateCollectAni(int id, int dir, XAction action);
    void CreatePetAni(int id, int dir, XAction action);
    void CreateNpcAni(int id, int dir, XAction action);

    /// The body sheet id of a character's skin; fills the equipment-skin effect when the skin table has one.
    static int GetRoleSkinPlist(const proto::p_skin& skin, std::string& effect, float& scale, int& offsetY,
                                int& frameMs);

    /// Tint and opacity of the frames shown; nothing while no animation is shown (a new one starts untinted).
    void SetColor(const engine::Color3B& color);  // NOLINT(bugprone-virtual-near-miss)
    void SetAlpha(float alpha);

    /// The frame's size is kept for drawing; the node's own stays empty.
    void setContentSize(const engine::Size& size) override;
    /// Takes the frame's own space (that of `quadVertices`) to the node's: centred on the origin, raised by the
    /// role's offset, where a sprite of the frame's size placed at (0, offset) in the node would stand.
    engine::AffineTransform frameTransform() const {
        return {1, 0, 0, 1, -(0.5f * _frameSize.width), _offsetY - 0.5f * _frameSize.height};
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override;

    int frameWidth() const { return _frameWidth; }
    int frameHeight() const { return _frameHeight; }
    int frameOffsetX() const { return _frameOffsetX; }
    int frameOffsetY() const { return _frameOffsetY; }
    /// Set when a one-shot action played to its end; read and cleared by the unit.
    bool ended() const { return _ended; }
    void clearEnded() { _ended = false; }
    /// The number of frames of the last animation built (0: nothing is shown).
    int frameCount() const { return _frameCount; }

private:
    enum class Family { Role, Monster, Trap, Drop, Cart, Collect, Pet, Npc };
    void build(Family family, int id, int dir, XAction action, const std::string& prefix, float offsetY);
    struct Sheet {
        const char* name;
        int frameMs;
    };
    static Sheet useSheets(Family family, int id, XAction action);
    /// Whether the family plays the action in a loop from the start.
    static bool loops(Family family, XAction action);
    void play(Family family, XAction action, engine::Animation* animation);

    // What drawing reads comes first: the untrimmed size of the frame shown and the role's offset.
    engine::Size _frameSize;
    float _offsetY = 0;
    int _frameWidth = 0;
    int _frameHeight = 0;
    int _frameOffsetX = 0;
    int _frameOffsetY = 0;
    bool _ended = false;
    int _frameCount = 0;
    // The loop the node plays, kept from one looping animation to the next.
    boost::intrusive_ptr<engine::RepeatForever> _loop;
    boost::intrusive_ptr<engine::Animate> _loopAnimate;
};

class Part : public iPtr {
public:
    explicit Part(XGSprite* owner, XParts slot);
    ~Part() override;

    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    void init(int resourceId);
    void setAction(XAction action);
    void createRolePart();
    void setAlpha(float alpha);
    void setColor(const engine::Color3B& color);
    void setBianShenAni(bool on);

    XParts slot() const { return _slot; }
    XGSprite* owner() const { return _owner; }
    XGSprite* attachedTo() const { return _attached; }
    void setAttachedTo(XGSprite* unit) { _attached = unit; }
    int resourceId() const { return _resourceId; }
    engine::Node* node() const { return _node.get(); }
    XRoleAnimation* animation() const { return _animation; }
    XAction action() const { return _action; }
    XDir direction() const { return _dir; }

private:
    /// Builds the animation for the owner's kind; `fromInit` also builds drops, gather points and traps.
    void rebuild(bool fromInit);

    XParts _slot = kPartBody;
    XGSprite* _owner = nullptr;
    XGSprite* _attached = nullptr;
    float _alpha = 1.0f;
    int _resourceId = 0;
    // The animation is the part's node itself, so that a unit's parts take one node each in the frame's walk.
    boost::intrusive_ptr<XRoleAnimation> _node;
    XRoleAnimation* _animation = nullptr;  // the node, once the part has a resource
    XAction _action = A_STAND;
    XDir _dir = D_DOWN;
};

using PartPtr = boost::intrusive_ptr<Part>;
