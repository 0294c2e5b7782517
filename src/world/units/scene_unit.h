#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "foundation/ref_counted.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/map/point_2d.h"

// The base of everything that stands on the map: its kind and identity, its tile and map pixel position, its look
// (the server's skin record and up to nine avatar parts), its status and action, its two effect layers and its name
// plate. A unit draws itself once a frame through two engine nodes that the world's root node holds while the unit
// is attached.

namespace engine {
class Node;
class Label;
}  // namespace engine

class Part;

/// The kind of a scene unit; the names are also script constants.
enum XSceneUnit : int {
    XSU_Undefined = 0,
    XSU_Character = 1,
    XSU_Monster = 2,
    XSU_Pet = 3,
    XSU_Stall = 4,
    XSU_DropThing = 5,
    XSU_Npc = 6,
    XSU_ServerNpc = 7,
    XSU_Collect = 9,
    XSU_Trap = 11,
    XSU_BiaoChe = 12,
    XSU_SettingRole = 13,
    XSU_LocalPet = 14,
    XSU_MyLocalPet = 15,
    XSU_Self = 100,
    XSU_SelfPet = 101,
};

/// What a unit's animations play.
enum XAction : int {
    A_STAND = 0,
    A_MOVE = 1,
    A_ATTACK1 = 2,
    A_ATTACK2 = 3,
    A_ATTACK3 = 4,
    A_ATTACK4 = 5,
    A_ATTACK5 = 6,
    A_SIT = 7,
    A_HURT = 8,
    A_DEAD = 9,
    A_ATTACK_STAND = 10,
};
inline constexpr int kActionCount = 11;

/// Facing, 0 up and clockwise to 7 up-left.
enum XDir : int { D_UP = 0, D_UP_RIGHT, D_RIGHT, D_DOWN_RIGHT, D_DOWN, D_DOWN_LEFT, D_LEFT, D_UP_LEFT };
inline constexpr int kDirectionCount = 8;

/// The server's status of a unit; the values with behaviour of their own are named.
using XStatus = int;
inline constexpr XStatus kStatusNormal = 0;
inline constexpr XStatus kStatusDead = 1;
inline constexpr XStatus kStatusFighting = 2;
inline constexpr XStatus kStatusSitting = 4;
inline constexpr XStatus kStatusStalling = 5;
inline constexpr XStatus kStatusStallSitting = 9;

/// The index of an avatar part slot.
using XParts = int;
inline constexpr int kPartSlots = 9;
inline constexpr XParts kPartBody = 4;

enum XSelectEffect : int { XSE_None = 0, XSE_Neutral = 1, XSE_Hostile = 2 };

/// An action word of sheet and frame names ("stand" ... "attackstand"); "stand" for a value out of range.
const char* actionWord(int action);
/// A direction letter of frame names ("u", "r" or "b"); "b" for a value out of range.
const char* directionLetter(int direction);
/// The action as an XAction, A_STAND when the value is not one (scripts and the server send plain ints).
XAction toAction(int value);
/// The direction held to 0..7 (4 when out of range).
XDir toDirection(int value);

class XGSprite : public iPtr {
public:
    XGSprite();
    ~XGSprite() override;

    XGSprite(const XGSprite&) = delete;
    XGSprite& operator=(const XGSprite&) = delete;

    virtual bool canBeAttack() { return false; }
    virtual void showSelect(bool on);
    /// Whether the map pixel point hits the unit.
    virtual bool onSelect(int x, int y);
    virtual void update(float dt);
    virtual bool isShowBody();
    virtual bool isShowName();
    virtual void showName(int dy);
    virtual void updateNameNode();
    virtual void doUpdateParts();
    virtual void onStatusChange(int oldStatus, int newStatus);
    virtual void setStatus(XStatus status);

    void init(int resourceId, const std::string& name, int tileX, int tileY);
    void init(const boost::intrusive_ptr<proto::p_skin>& skin, const std::string& name, int tileX, int tileY);
    void initSkin(const proto::p_skin* skin);
    void attachToWorld();

    void setAction(XAction action);
    void setDirection(XDir direction);
    XDir setDirection(int dx, int dy);
    static XDir getDirection(int dx, int dy);
    XDir getDirection(const XPoint2D& mapPoint) const;

    void setPartValue(int unused, XParts slot, int value);
    int partValue(XParts slot) const;
    void updateParts() { ++_partsDirty; }
    void updateAvatar(int /*unused*/) { ++_partsDirty; }
    void setPart(XParts slot, int value, bool unused = false);
    void addPart(Part* part);
    void removePart(Part* part);
    Part* part(XParts slot) const;
    void setAlpha(float alpha);
    void setWeak(const XPoint2D& tile);
    void updateAction(float dt);

    void addEffect(const std::string& name, int delayMs, float scale, int offsetY, int loopMode, int frameMs,
                   bool rotate, bool behind, int tag);
    void delEffect(int tag);
    bool findEffect(int tag) const;
    void addSelectEffect(XSelectEffect effect);
    void removeSelectEffect();
    void updateSpriteNode(float dt);
    void updateEffectNode(float dt);

    // Identity and place.
    XSceneUnit kind() const { return _kind; }
    int actorType() const { return _actorType; }
    int id() const { return _id; }
    void setId(int id) { _id = id; }
    int level() const { return _level; }
    XDir direction() const { return _dir; }
    const std::string& name() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    int head() const { return _head; }
    XStatus status() const { return _status; }
    XAction action() const { return _action; }
    const proto::p_skin& skin() const { return _skin; }
    const XPoint2D& tile() const { return _tile; }
    const XPoint2D& mapPos() const { return _mapPos; }
    void setTile(const XPoint2D& tile) { _tile = tile; }
    void setMapPos(const XPoint2D& point) { _mapPos = point; }
    XSelectEffect selection() const { return _selection; }
    float alpha() const { return _alpha; }
    const XPoint2D& bodySize() const { return _bodySize; }
    const XPoint2D& bodyOffset() const { return _bodyOffset; }
    void setBodyFrame(const XPoint2D& size, const XPoint2D& offset) {
        _bodySize = size;
        _bodyOffset = offset;
    }
    bool isStorySprite() const { return _story != 0; }
    void setStorySprite(bool on) { _story = on ? 1 : 0; }
    bool nameShown() const { return _nameShown != 0; }
    void setNameShown(bool on) { _nameShown = on ? 1 : 0; }
    bool attached() const { return _attached != 0; }
    int partsDirty() const { return _partsDirty; }

    engine::Node* bodyNode() const { return _bodyNode.get(); }
    engine::Node* nameNode() const { return _nameNode.get(); }
    /// The layers of effects before and behind the body, made when first needed.
    engine::Node* frontEffectNode() { return effectLayer(false); }
    engine::Node* backEffectNode() { return effectLayer(true); }
    engine::Label* nameLabel() const { return _nameLabel; }
    /// The lower and upper edge of what the name node shows, over the unit's spot; false when it shows nothing.
    bool plateEdges(float& bottom, float& top) const;
    /// Raises the name node by `lift` over its place, so that it clears a plate on the same spot.
    void liftPlate(float lift);
    float plateLift() const { return _plateLift; }

protected:
    /// The tile's map point by the current map.
    static XPoint2D tile2map(const XPoint2D& tile);
    /// Places the unit on the tile: tile and map point.
    void placeOnTile(const XPoint2D& tile);
    /// The name label, made on first use in the name node.
    engine::Label* ensureNameLabel();
    engine::Node* effectLayer(bool behind);

    XSceneUnit _kind = XSU_Undefined;
    int _actorType = 0;
    int _partsDirty = 0;
    // Children of the body node once made: most units never show an effect, and an empty layer would still be
    // read by every frame's walk.
    engine::Node* _frontEffect = nullptr;
    engine::Node* _backEffect = nullptr;
    boost::intrusive_ptr<engine::Node> _bodyNode;
    boost::intrusive_ptr<engine::Node> _nameNode;
    std::array<int, kPartSlots> _partValues{};
    std::array<boost::intrusive_ptr<Part>, kPartSlots> _parts;
    engine::Label* _nameLabel = nullptr;  // child of the name node
    int _id = 0;
    int _level = 0;
    XDir _dir = D_DOWN;
    XStatus _status = 0;
    XAction _action = A_STAND;
    int _nameY = 0;
    float _plateLift = 0;
    std::uint8_t _story = 0;
    std::uint8_t _nameShown = 1;
    std::uint8_t _attached = 0;
    XSelectEffect _selection = XSE_None;
    float _alpha = 1.0f;
    XPoint2D _bodyOffset;
    XPoint2D _bodySize;
    XPoint2D _tile;
    XPoint2D _mapPos;
    // What a frame does not read stands after what it does.
    std::string _name;
    int _head = 0;
    proto::p_skin _skin;
};

using XGSpritePtr = boost::intrusive_ptr<XGSprite>;
