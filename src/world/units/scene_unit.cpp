/*
 * Keeps a map unit's state and draws it each frame through a body node and a name node. Setters
 * such as setPartValue, setStatus and initSkin record values and raise a dirty count, and
 * doUpdateParts later rebuilds the avatar parts from the recorded values and the status table.
 * Each update sets visibility, then updateSpriteNode rebuilds, settles the action and places both
 * nodes, and updateEffectNode runs the effects last. The nodes are drawn only after attachToWorld
 * has hung them in the world, and the destructor takes them out again.
 */
#include "world/units/scene_unit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/game_config.h"
#include "data/item_table.h"
#include "foundation/byte_array.h"
#include "foundation/saturating.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/avatar_part.h"
#include "world/units/combat_effect.h"
#include "world/units/my_character.h"
#include "world/units/pet.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

namespace {

// Marks the selection ring among the body node's children, which it shares with the avatar parts
// and the effect layers.
constexpr int kSelectTag = 12345678;
// Far outside the z range 1 to 5 that updateSpriteNode gives the parts, so one layer stays behind
// all of them and the other before them.
constexpr int kEffectZ = 1000;
constexpr double kPi = 3.14159265358979323846;

// Indexed by XAction, so the order must follow the enum. The words also become part of sheet file
// names in the sheet cache.
constexpr const char* kActionWords[kActionCount] = {
    "stand", "move", "attack_1", "attack_2", "attack_3", "attack_4", "attack_5", "sit", "hurt", "dead", "attackstand"};
// Indexed by XDir. Only up and down have letters of their own; the six other directions share "r".
constexpr const char* kDirectionLetters[kDirectionCount] = {"u", "r", "r", "r", "b", "r", "r", "r"};

/// What entering a status does to the action.
enum class StatusAction { Unchanged, Stand, Sit, AttackStand, StandUnlessMoving };

struct StatusRule {
    StatusAction action;
    // Slots shown in this status. doUpdateParts builds them from the last to the first, and a slot
    // whose part value is 0 is passed over.
    std::vector<int> parts;
};

// Made once and indexed by status. A status without an entry of its own, such as 10, leaves the
// action alone and shows no parts, since its list is empty.
const std::vector<StatusRule>& statusRules() {
    static const std::vector<StatusRule> rules = [] {
        std::vector<StatusRule> table(24, StatusRule{StatusAction::Unchanged, {}});
        table[0] = {StatusAction::Stand, {0, 7, 4, 6, 3, 1, 8}};
        table[1] = {StatusAction::Unchanged, {0, 4, 3, 6}};  // the dead action comes through onStatusChange
        table[2] = {StatusAction::AttackStand, {0, 4, 3, 6, 7}};
        table[3] = {StatusAction::Unchanged, {0, 7, 4, 6, 1, 8}};
        table[4] = {StatusAction::Sit, {4}};
        table[5] = {StatusAction::Stand, {0, 7, 4, 6, 3, 1, 8}};
        table[6] = {StatusAction::Sit, {}};
        table[7] = {StatusAction::Stand, {0, 7, 3, 4, 6, 8}};
        table[8] = {StatusAction::Unchanged, {0, 7, 3, 4, 6, 8}};
        table[9] = {StatusAction::Sit, {0, 4, 6}};
        table[18] = {StatusAction::StandUnlessMoving, {}};
        return table;
    }();
    return rules;
}

// A status outside the table gets the same empty rule, so a new value from the server cannot index
// past the end.
const StatusRule& statusRule(XStatus status) {
    static const StatusRule none{StatusAction::Unchanged, {}};
    const auto& rules = statusRules();
    return status >= 0 && status < static_cast<int>(rules.size()) ? rules[status] : none;
}

// Relies on the five attack actions standing next to each other in XAction.
bool isAttack(XAction action) {
    return action >= A_ATTACK1 && action <= A_ATTACK5;
}

// Compared in their wire form, so that every field of the look counts, those without a known meaning too.
bool sameSkinButHead(const proto::p_skin& a, const proto::p_skin& b) {
    // The skin is taken by value, so clearing the head touches only this copy.
    auto wire = [](proto::p_skin skin) {
        skin.m_head = 0;
        nudol::ByteArray out;
        skin.encode(&out);
        return out.toString();
    };
    return wire(a) == wire(b);
}

}  // namespace

const char* actionWord(int action) {
    return action >= 0 && action < kActionCount ? kActionWords[action] : kActionWords[0];
}

const char* directionLetter(int direction) {
    return direction >= 0 && direction < kDirectionCount ? kDirectionLetters[direction] : "b";
}

XAction toAction(int value) {
    return value >= 0 && value < kActionCount ? static_cast<XAction>(value) : A_STAND;
}

XDir toDirection(int value) {
    return value >= 0 && value < kDirectionCount ? static_cast<XDir>(value) : D_DOWN;
}

XGSprite::XGSprite() : _bodyNode(engine::Node::create()), _nameNode(engine::Node::create()) {
    statusRules();
}

engine::Node* XGSprite::effectLayer(bool behind) {
    // A reference to the member pointer, so that the assignment below stores the new layer in the
    // unit. The body node owns the layer; the member only points at it.
    engine::Node*& layer = behind ? _backEffect : _frontEffect;
    if (layer == nullptr) {
        // Their z is theirs alone among the body's children, so the time they are made does not change the order.
        layer = engine::Node::create();
        _bodyNode->addChild(layer, behind ? -kEffectZ : kEffectZ);
    }
    return layer;
}

XGSprite::~XGSprite() {
    // The context and both target pointers let go of the unit first, while its parts and nodes
    // still exist.
    unitContext().unitDestroyed(*this);
    MyCharacter::forgetTarget(this);
    if (MyPet::_target == this) MyPet::_target = nullptr;
    for (auto& part : _parts) {
        // A part may be held elsewhere too, so it is detached here and not left pointing at a dead
        // unit.
        if (part && part->attachedTo() != nullptr) removePart(part.get());
        part.reset();
    }
    if (_attached != 0) {
        _bodyNode->removeFromParent(true);
        _nameNode->removeFromParent(true);
    }
}

XPoint2D XGSprite::tile2map(const XPoint2D& tile) {
    return unitContext().tile2map(tile);
}

void XGSprite::placeOnTile(const XPoint2D& tile) {
    // Tile and map point change together here; setTile and setMapPos each change just one of them.
    _tile = tile;
    _mapPos = tile2map(tile);
}

void XGSprite::showSelect(bool on) {
    if (!on) removeSelectEffect();
}

bool XGSprite::onSelect(int x, int y) {
    const int cx = _mapPos.x + _bodyOffset.x;
    // Map y grows downwards while the body offset counts upwards, hence the minus. With map y 500,
    // offset 60 and height 120 the box runs from 380 to 500, edges included.
    const int cy = _mapPos.y - _bodyOffset.y;
    const int halfW = _bodySize.x / 2;
    const int halfH = _bodySize.y / 2;
    if (x < cx - halfW || x > cx + halfW || y < cy - halfH || y > cy + halfH) return false;
    // A hit counts only while the body is shown, so units off the screen or left out of a story
    // cannot be picked.
    return isShowBody();
}

void XGSprite::update(float dt) {
    // Hidden units are still updated below, so they stand in the right place and depth when they
    // appear again.
    _bodyNode->setVisible(isShowBody());
    _nameNode->setVisible(isShowName());
    updateSpriteNode(dt);
    updateEffectNode(dt);
}

bool XGSprite::isShowBody() {
    if (!unitContext().isInScreen(*this)) return false;
    if (unitContext().storyMode()) return _story != 0;
    return true;
}

bool XGSprite::isShowName() {
    if (unitContext().storyMode()) return _story != 0;
    return true;
}

engine::Label* XGSprite::ensureNameLabel() {
    if (_nameLabel == nullptr) {
        _nameLabel = unit_nodes::ttfLabel("", 24);
        _nameNode->addChild(_nameLabel);
    }
    return _nameLabel;
}

void XGSprite::showName(int dy) {
    auto* label = ensureNameLabel();
    // Adds to the running height, so repeated calls stack upwards. updateNameNode resets it first:
    // a body 100 high gives 50, then 70.
    _nameY += dy;
    label->setString(_name);
    label->setPositionY(static_cast<float>(_nameY));
}

// The results are written only when a visible child with a real size is found; on false the
// caller's values stay as they were.
bool XGSprite::plateEdges(float& bottom, float& top) const {
    bool any = false;
    for (const auto& child : _nameNode->getChildren()) {
        if (!child->isVisible()) continue;
        const auto box = child->getBoundingBox();
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        bottom = any ? std::min(bottom, box.getMinY()) : box.getMinY();
        top = any ? std::max(top, box.getMaxY()) : box.getMaxY();
        any = true;
    }
    return any;
}

void XGSprite::liftPlate(float lift) {
    if (lift == _plateLift) return;
    // Takes the old lift off before adding the new one, so lifts never add up: at 110 with lift
    // 10, a lift of 25 gives 125. updateSpriteNode applies the stored lift again each frame.
    _nameNode->setPositionY(_nameNode->getPositionY() - _plateLift + lift);
    _plateLift = lift;
}

void XGSprite::updateNameNode() {
    _nameY = _bodySize.y / 2;
    showName(20);
}

void XGSprite::doUpdateParts() {
    // However many setters raised the count since the last frame, they cost one rebuild.
    if (_partsDirty < 1) return;
    _partsDirty = 0;
    for (auto& part : _parts) {
        if (part && part->attachedTo() != nullptr) removePart(part.get());
        part.reset();
    }
    const auto& list = statusRule(_status).parts;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (_partValues[*it] != 0) setPart(*it, _partValues[*it]);
    }
    // The parts are new objects, and setAlpha reaches only parts that exist, so transparency is
    // set after they are built.
    setWeak(_tile);
    updateNameNode();
}

void XGSprite::onStatusChange(int oldStatus, int newStatus) {
    // Marks the parts for a rebuild; the argument itself is not used.
    updateAvatar(newStatus);
    if (newStatus == kStatusDead) {
        // Effects tagged 0 end with the unit's life; those under other tags stay.
        delEffect(0);
        setAction(A_DEAD);
    }
    if (oldStatus == kStatusDead && newStatus == kStatusNormal) setAction(A_STAND);
}

void XGSprite::setStatus(XStatus status) {
    if (status == _status) return;
    const XStatus old = _status;
    // Stored before the hook runs, so that onStatusChange and whatever it calls already see the
    // new status.
    _status = status;
    onStatusChange(old, status);
    switch (statusRule(status).action) {
        case StatusAction::Stand:
            setAction(A_STAND);
            break;
        case StatusAction::Sit:
            setAction(A_SIT);
            break;
        case StatusAction::AttackStand:
            // A running attack is allowed to finish; updateAction then changes to the fighting
            // stance once its animation has ended.
            if (!isAttack(_action)) setAction(A_ATTACK_STAND);
            break;
        case StatusAction::StandUnlessMoving:
            if (_action != A_STAND && _action != A_MOVE) setAction(A_STAND);
            break;
        case StatusAction::Unchanged:
            break;
    }
    // Marked here as well, so the parts are rebuilt even if an override of onStatusChange does not
    // do it.
    updateParts();
}

void XGSprite::init(int resourceId, const std::string& name, int tileX, int tileY) {
    // A bare resource id becomes a skin with nothing but its category set, so both forms of init
    // share one path.
    boost::intrusive_ptr<proto::p_skin> skin(new proto::p_skin);
    skin->m_category = resourceId;
    init(skin, name, tileX, tileY);
}

void XGSprite::init(const boost::intrusive_ptr<proto::p_skin>& skin, const std::string& name, int tileX, int tileY) {
    // The order counts: doUpdateParts reads the tile for transparency and the name for the label,
    // so both must be set before it. It builds the parts at once, without waiting for the first
    // update.
    initSkin(skin.get());
    setAction(A_STAND);
    setStatus(0);
    placeOnTile({tileX, tileY});
    _name = name;
    doUpdateParts();
}

void XGSprite::initSkin(const proto::p_skin* skin) {
    if (skin == nullptr) return;
    // An equal look returns before anything is marked, so a repeated record from the server
    // neither rebuilds the parts nor restarts the skin's effect.
    if (sameSkinButHead(*skin, _skin)) return;
    _skin = *skin;
    std::string effect;
    float scale = 1.0f;
    int offsetY = 0;
    int frameMs = 100;
    // Besides the body's value this call fills in the effect name and its scale, offset and frame
    // time.
    _partValues[kPartBody] = XRoleAnimation::GetRoleSkinPlist(_skin, effect, scale, offsetY, frameMs);
    const auto* items = data::XItemXml::Instance();
    _partValues[7] = _skin.m_weapon != 0 ? items->GetItemPlist(_skin.m_weapon, _skin.m_category) : 0;
    if (_skin.m_second_item != 0) _partValues[3] = items->GetItemPlist(_skin.m_second_item, _skin.m_category);
    updateAvatar(_status);
    updateParts();
    const int tag = data::XGameConfigXml::Instance()->equipSkinTag;
    // The skin's effect has a tag of its own, so the former one goes before the new one is added
    // and other effects are untouched.
    delEffect(tag);
    if (!effect.empty()) addEffect(effect, 0, scale, offsetY, -1, frameMs, false, false, tag);
}

void XGSprite::attachToWorld() {
    if (_attached != 0) return;
    auto* root = unitContext().rootNode();
    auto* plates = unitContext().namePlateLayer();
    // Without both layers the unit stays unattached, and a later call can try again.
    if (root == nullptr || plates == nullptr) return;
    _attached = 1;
    root->addChild(_bodyNode.get());
    plates->addChild(_nameNode.get());
}

void XGSprite::setAction(XAction action) {
    // Being hurt shows only on a standing unit; it does not break off moving, attacking, sitting
    // or death.
    if (action == A_HURT && _action != A_STAND) return;
    _action = action;
}

void XGSprite::setDirection(XDir direction) {
    _dir = toDirection(direction);
}

XDir XGSprite::setDirection(int dx, int dy) {
    _dir = getDirection(dx, dy);
    return _dir;
}

XDir XGSprite::getDirection(int dx, int dy) {
    // Degrees with map y downwards, so positive angles point down: (10, 10) gives 45 and
    // D_DOWN_RIGHT, (0, -5) gives -90 and D_UP. The cast cuts towards zero, so -15.9 becomes -15
    // and still counts as right. Two equal points give 0, also right.
    const int d = static_cast<int>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kPi);
    if (d >= -15 && d <= 14) return D_RIGHT;
    if (d >= 15 && d <= 74) return D_DOWN_RIGHT;
    if (d >= 75 && d <= 104) return D_DOWN;
    if (d >= 105 && d <= 169) return D_DOWN_LEFT;
    if (d >= -170 && d <= -106) return D_UP_LEFT;
    if (d >= -105 && d <= -76) return D_UP;
    if (d >= -75 && d <= -16) return D_UP_RIGHT;
    // What remains lies around 180 and -180, where the angle changes sign and one range could not
    // hold it.
    return D_LEFT;
}

XDir XGSprite::getDirection(const XPoint2D& mapPoint) const {
    return getDirection(mapPoint.x - _mapPos.x, mapPoint.y - _mapPos.y);
}

void XGSprite::setPartValue(int /*unused*/, XParts slot, int value) {
    if (slot < 0 || slot >= kPartSlots) return;
    // Only recorded here and shown at the next rebuild, and then only if the status lists the
    // slot. setPart acts at once.
    _partValues[slot] = value;
    updateParts();
}

int XGSprite::partValue(XParts slot) const {
    return slot >= 0 && slot < kPartSlots ? _partValues[slot] : 0;
}

Part* XGSprite::part(XParts slot) const {
    return slot >= 0 && slot < kPartSlots ? _parts[slot].get() : nullptr;
}

void XGSprite::setPart(XParts slot, int value, bool /*unused*/) {
    if (slot < 0 || slot >= kPartSlots) return;
    auto& part = _parts[slot];
    // The Part object stays in its slot after being detached, so a later value can use it again.
    if (value == 0) {
        if (part && part->attachedTo() != nullptr) removePart(part.get());
        return;
    }
    if (!part) part = new Part(this, slot);
    part->init(value);
}

void XGSprite::addPart(Part* part) {
    part->setAttachedTo(this);
    _bodyNode->addChild(part->node());
}

void XGSprite::removePart(Part* part) {
    // False skips the engine's cleanup, as the node still belongs to its part and may be attached
    // again.
    _bodyNode->removeChild(part->node(), false);
    part->setAttachedTo(nullptr);
}

void XGSprite::setAlpha(float alpha) {
    _alpha = alpha;
    for (auto& part : _parts) {
        if (part) part->setAlpha(alpha);
    }
}

void XGSprite::setWeak(const XPoint2D& tile) {
    float alpha = 1.0f;
    // Statuses 14, 21 and 22 stay opaque on every tile; in others a tile marked by the map makes
    // the unit 60 percent opaque.
    if (_status != 14 && _status != 21 && _status != 22) alpha = unitContext().isAlphaTile(tile) ? 0.6f : 1.0f;
    setAlpha(alpha);
}

void XGSprite::updateAction(float /*dt*/) {
    for (int slot = 0; slot < 8; ++slot) {
        auto& part = _parts[slot];
        if (!part || part->attachedTo() == nullptr) continue;
        if (auto* animation = part->animation(); animation != nullptr && animation->ended()) {
            // An ended animation falls back to the resting action of the status: a fighter whose
            // attack is over goes to A_ATTACK_STAND, a dead unit stays A_DEAD. Clearing the flag
            // keeps this from repeating next frame.
            _action = _status == kStatusDead ? A_DEAD : _status == kStatusFighting ? A_ATTACK_STAND : A_STAND;
            animation->clearEnded();
        }
        part->setAction(_action);
    }
}

void XGSprite::addEffect(const std::string& name, int delayMs, float scale, int offsetY, int loopMode, int frameMs,
                         bool rotate, bool behind, int tag) {
    auto* effect = ArrowEffect::create();
    effect->showArrowEffect(name, delayMs, scale, 0, unitContext().mapHeight(), 0, 0, 0, loopMode, frameMs, rotate);
    effect->setPosition(0, static_cast<float>(offsetY));
    effect->setTag(tag);
    effectLayer(behind)->addChild(effect);
}

void XGSprite::delEffect(int tag) {
    // Several effects may carry one tag, so each layer is searched until none is left.
    for (engine::Node* layer : {_backEffect, _frontEffect}) {
        if (layer == nullptr) continue;
        while (auto* child = layer->getChildByTag(tag)) layer->removeChild(child, true);
    }
}

bool XGSprite::findEffect(int tag) const {
    return (_backEffect != nullptr && _backEffect->getChildByTag(tag) != nullptr) ||
           (_frontEffect != nullptr && _frontEffect->getChildByTag(tag) != nullptr);
}

void XGSprite::addSelectEffect(XSelectEffect effect) {
    _selection = effect;
    // The old ring goes first, so selecting again never leaves two.
    _bodyNode->removeChildByTag(kSelectTag);
    auto* ring = unit_nodes::animatedForever(effect == XSE_Hostile ? "selectenemy" : "selectother");
    // Puts the ring near the feet: for a body 120 high, y is -(60 - 20) = -40. Without a body part
    // it sits at the unit's spot.
    const float y = _parts[kPartBody] ? -(static_cast<float>(_bodySize.y) / 2 - 20) : 0.0f;
    ring->setPositionY(y);
    _bodyNode->addChild(ring, 0, kSelectTag);
}

void XGSprite::removeSelectEffect() {
    _selection = XSE_None;
    _bodyNode->removeChildByTag(kSelectTag);
}

void XGSprite::updateSpriteNode(float dt) {
    // Rebuilt before the action is handed out, so new parts get the current action in the same
    // frame.
    doUpdateParts();
    updateAction(dt);
    const engine::Vec2 p{static_cast<float>(_mapPos.x),
                         static_cast<float>(std::int64_t{unitContext().mapHeight()} - _mapPos.y)};
    _bodyNode->setPosition(p);
    _nameNode->setPosition({p.x, p.y + _plateLift});
    int depth = _kind == XSU_Collect ? -1000000 : 0;
    if (auto& body = _parts[kPartBody]; body && body->attachedTo() != nullptr && body->animation() != nullptr) {
        depth += body->animation()->frameHeight() / 2;
    }
    // Units lower on the map are drawn over those above them: y 500 with a frame 120 high gives
    // 10000560. A gather point there gets 9000560 and so lies under the others. The sum is made in
    // 64 bits so that it cannot overflow before it is narrowed.
    const int z = sat::toInt(std::int64_t{_mapPos.y} + depth + 10000000);
    // Reordered only when the value changes, which spares the parent needless work for units that
    // stand still.
    if (auto* root = _bodyNode->getParent(); root != nullptr && _bodyNode->getLocalZOrder() != z) {
        root->reorderChild(_bodyNode.get(), z);
    }
    if (auto* plates = _nameNode->getParent(); plates != nullptr && _nameNode->getLocalZOrder() != z) {
        plates->reorderChild(_nameNode.get(), z);
    }
    if (_dir < 8) {
        auto setZ = [this](int slot, int zOrder) {
            if (auto& part = _parts[slot];
                part && part->attachedTo() != nullptr && part->node()->getLocalZOrder() != zOrder) {
                _bodyNode->reorderChild(part->node(), zOrder);
            }
        };
        // Slot 7, the weapon, is drawn over the body except when the unit faces down, where the
        // two change places.
        setZ(7, _dir == D_DOWN ? 3 : 4);
        setZ(4, _dir == D_DOWN ? 4 : 3);
        setZ(3, 2);
        setZ(2, 1);
        setZ(5, 5);
    }
}

void XGSprite::updateEffectNode(float dt) {
    for (engine::Node* layer : {_frontEffect, _backEffect}) {
        if (layer == nullptr || layer->getChildrenCount() == 0) continue;
        const auto children = layer->getChildren();  // a copy: an update may add or remove effects
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* arrow = dynamic_cast<ArrowEffect*>(it->get());
            // A finished effect is removed and ends this layer's walk for the frame, so each layer
            // drops at most one per frame.
            if (arrow != nullptr && arrow->finished()) {
                layer->removeChild(arrow, true);
                break;
            }
            (*it)->update(dt);
        }
    }
}
