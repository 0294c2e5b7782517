#include "world/units/avatar_part.h"

#include <cstdlib>
#include <string_view>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/monster.h"
#include "world/units/npc.h"
#include "world/units/sheet_cache.h"

namespace {

/// "data_<family or prefix>_<id>_<action>_<direction>_": the frame names of an animation, less the frame number.
std::string frameStem(const char* family, const std::string& prefix, int id, int action, int dir) {
    std::string stem = "data_";
    stem += prefix.empty() ? std::string_view(family) : std::string_view(prefix);
    stem += '_';
    stem += std::to_string(id);
    stem += '_';
    stem += actionWord(action);
    stem += '_';
    stem += directionLetter(dir);
    stem += '_';
    return stem;
}

/// A frame time of the configuration in seconds; a missing value (0 or less) plays at 100 ms a frame, as a skin's
/// effect does, so that a looping animation never has a length of 0.
float frameSeconds(int ms) {
    return static_cast<float>(ms > 0 ? ms : 100) / 1000.0f;
}

bool isOneShot(XAction action) {
    return (action >= A_ATTACK1 && action <= A_ATTACK5) || action == A_HURT;
}

/// The monster type an owner of kind 2 or 7 is drawn with; a server NPC has none.
int ownerMonsterType(const XGSprite* owner) {
    if (auto* monster = dynamic_cast<const XMonster*>(owner)) return monster->monsterType();
    return 0;
}

/// An NPC's or gather point's animation: a wait, then the frames in a loop, both on the part's node. The frame in
/// which the wait ends already steps the loop's first round by its whole time, as it always has.
class WaitThenLoop : public engine::Action {
public:
    static WaitThenLoop* create(float wait, engine::Animate* animate) {
        auto* action = engine::make<WaitThenLoop>();
        action->_animate = animate;
        action->_wait = engine::Sequence::create(
            {engine::DelayTime::create(wait), engine::CallFunc::create([action] { action->_waited = true; })});
        action->_loop = engine::RepeatForever::create(animate);
        return action;
    }

    void startWithTarget(engine::Node* target) override {
        Action::startWithTarget(target);
        _waited = false;
        _looping = false;
        _wait->startWithTarget(target);
    }
    void stop() override {
        if (_looping) {
            _loop->stop();
        } else {
            _wait->stop();
        }
        Action::stop();
    }
    bool isDone() const override { return false; }
    float step(float dt) override {
        if (!_looping) {
            _wait->step(dt);
            if (!_waited || getTarget() == nullptr) return 0;
            _wait->stop();
            _looping = true;
            _loop->startWithTarget(getTarget());
        }
        _loop->step(dt);
        return 0;
    }
    engine::Ptr<engine::Action> clone() const override {
        return create(_wait->getDuration(), static_cast<engine::Animate*>(_animate->clone().get()));
    }

private:
    engine::Ptr<engine::Animate> _animate;
    engine::Ptr<engine::Sequence> _wait;  // the delay, then the mark that it ended
    engine::Ptr<engine::RepeatForever> _loop;
    bool _waited = false;
    bool _looping = false;
};

}  // namespace

XRoleAnimation* XRoleAnimation::create() {
    auto* animation = engine::make<XRoleAnimation>();
    animation->init();
    return animation;
}

void XRoleAnimation::createRoleAni(int id, int dir, XAction action, const std::string& prefix, float offsetY) {
    build(Family::Role, id, dir, action, prefix, offsetY);
}
void XRoleAnimation::createMonsterAni(int id, int dir, XAction action) {
    build(Family::Monster, id, dir, action, {}, 0);
}
void XRoleAnimation::createTrapAni(int id, int dir, XAction action) {
    build(Family::Trap, id, dir, action, {}, 0);
}
void XRoleAnimation::createDropthingAni(int id, int dir, XAction action) {
    build(Family::Drop, id, dir, action, {}, 0);
}
void XRoleAnimation::CreateBiaoCheAni(int id, int dir, XAction action) {
    build(Family::Cart, id, dir, action, {}, 0);
}
void XRoleAnimation::CreateCollectAni(int id, int dir, XAction action) {
    build(Family::Collect, id, dir, action, {}, 0);
}
void XRoleAnimation::CreatePetAni(int id, int dir, XAction action) {
    build(Family::Pet, id, dir, action, {}, 0);
}
void XRoleAnimation::CreateNpcAni(int id, int dir, XAction action) {
    build(Family::Npc, id, dir, action, {}, 0);
}

void XRoleAnimation::build(Family family, int id, int dir, XAction action, const std::string& prefix, float offsetY) {
    // The loop kept from the last looping animation goes on with the new frames; everything else the node runs ends
    // here (a one-shot, the dying, an NPC's wait, a transformation's growing).
    const bool keepLoop = loops(family, action) && _loop && _loop->getTarget() == this;
    if (!keepLoop || getNumberOfRunningActions() > 1) stopAllActions();
    if (!keepLoop) _loop.reset();
    _ended = false;
    _frameCount = 0;
    if (family == Family::Role && action == A_SIT) dir = D_DOWN;

    const auto [name, frameMs] = useSheets(family, id, action);

    // The frame lists are the cache's, shared by every unit that plays the same frames.
    const std::string& rolePrefix = family == Family::Role ? prefix : std::string{};
    const bool standsIn = family == Family::Pet && action == A_MOVE;  // a pet without walking frames stands
    auto* animation = engine::SpriteFrameCache::getInstance()->numberedAnimation(
        frameStem(name, rolePrefix, id, action, dir), frameSeconds(frameMs),
        standsIn ? frameStem(name, rolePrefix, id, A_STAND, dir) : std::string{});
    if (animation == nullptr) {
        // Nothing is drawn and nothing plays; the sizes of the last frames stay for the unit.
        stopAllActions();
        _loop.reset();
        setTexture(nullptr);
        return;
    }

    const auto& frames = animation->getFrames();
    const auto& first = *frames.front().frame;
    _frameWidth = static_cast<int>(first.getOriginalSize().width);
    _frameHeight = static_cast<int>(first.getOriginalSize().height);
    _frameOffsetX = static_cast<int>(first.getOffset().x);
    _frameOffsetY = static_cast<int>(first.getOffset().y);
    _frameCount = static_cast<int>(frames.size());

    // Each animation starts out untinted and opaque, on its first frame.
    setSpriteFrame(frames.front().frame.get());
    if (getColor() != engine::Color3B::WHITE) setColor(engine::Color3B::WHITE);
    if (getOpacity() != 255) setOpacity(255);
    setFlippedX(dir > 4);
    _offsetY = family == Family::Role ? offsetY : 0.0f;

    play(family, action, animation);
}

void XRoleAnimation::setContentSize(const engine::Size& size) {
    _frameSize = size;
}

void XRoleAnimation::draw(engine::Renderer& renderer, const engine::AffineTransform& transform) {
    Sprite::draw(renderer, transform * frameTransform());
}

bool XRoleAnimation::loops(Family family, XAction action) {
    switch (family) {
        case Family::Role:
        case Family::Monster:
        case Family::Pet:
            return !isOneShot(action) && action != A_DEAD;
        case Family::Trap:
        case Family::Drop:
        case Family::Cart:
            return true;
        case Family::Npc:
        case Family::Collect:
            break;
    }
    return false;  // they start their loop after a wait
}

// Loads the sheets of the unit's family that the action needs; the family's frame-name stem and frame time.
XRoleAnimation::Sheet XRoleAnimation::useSheets(Family family, int id, XAction action) {
    auto& sheets = XUnitSheets::Instance();
    const auto& config = data::XGameConfigXml::Instance()->xsprite;
    Sheet sheet{"role", config.role_frame_time};
    switch (family) {
        case Family::Role:
            sheets.useRole(id, action);
            break;
        case Family::Monster:
            sheets.useMonster(id, action);
            sheet = {"monster", config.monster_frame_time};
            break;
        case Family::Trap:
            sheets.useOther("trap", id);
            sheet = {"trap", config.trap_frame_time};
            break;
        case Family::Drop:
            sheets.useOther("dropthing", id);
            sheet = {"dropthing", config.npc_frame_time};
            break;
        case Family::Cart:
            sheets.useLoadedOnce("biaoche", id);
            sheet = {"biaoche", config.biaoche_frame_time};
            break;
        case Family::Collect:
            sheets.useLoadedOnce("collect", id);
            sheet = {"collect", config.collect_frame_time};
            break;
        case Family::Pet:
            sheets.usePet(id);
            sheet = {"pet", config.npc_frame_time};
            break;
        case Family::Npc:
            sheet = {"npc", config.npc_frame_time};
            break;
    }
    return sheet;
}

// Players, monsters and pets play one-shot actions once and mark the end, and the dead fade (a player stays down);
// the rest loop. NPCs and gather points start their loop after a random wait.
void XRoleAnimation::play(Family family, XAction action, engine::Animation* animation) {
    if (loops(family, action)) {
        if (!_loop) {
            _loopAnimate = engine::Animate::create(animation);
            _loop = engine::RepeatForever::create(_loopAnimate.get());
            runAction(_loop.get());
        } else {
            _loopAnimate->setAnimation(animation);
            if (_loop->getTarget() == this) {
                _loop->startWithTarget(this);
            } else {
                runAction(_loop.get());  // stopped with the node's other actions above
            }
        }
        return;
    }
    auto* animate = engine::Animate::create(animation);
    switch (family) {
        case Family::Role:
        case Family::Monster:
        case Family::Pet:
            if (action == A_DEAD) {
                if (family == Family::Role) {
                    runAction(animate);
                } else {
                    runAction(engine::Spawn::create({animate, engine::FadeOut::create(1.0f)}));
                }
            } else {
                runAction(engine::Sequence::create({animate, engine::CallFunc::create([this] { _ended = true; })}));
            }
            break;
        case Family::Trap:
        case Family::Drop:
        case Family::Cart:
            break;
        case Family::Npc:
        case Family::Collect: {
            // Identical units start at a random offset so that they do not move in step.
            // NOLINTNEXTLINE(bugprone-integer-division): whole milliseconds
            const float wait = static_cast<float>(static_cast<long long>(lrand48()) * 1000 / 2147483648LL) / 1000.0f;
            runAction(WaitThenLoop::create(wait, animate));
            break;
        }
    }
}

int XRoleAnimation::GetRoleSkinPlist(const proto::p_skin& skin, std::string& effect, float& scale, int& offsetY,
                                     int& frameMs) {
    const auto* items = data::XItemXml::Instance();
    if (skin.m_fashion != 0) return items->GetItemPlist(skin.m_fashion, skin.m_category);
    const data::XEquipSkinKey key{0,           skin.m_cloth,      skin.m_trousers, skin.m_shoes,
                                  skin.m_ring, skin.m_hand_guard, skin.m_belt};
    if (const auto* found = data::XEquipSkinXml::Instance()->GetEquipSkinPlist(key)) {
        effect = found->effect_plist;
        scale = found->effect_scale;
        offsetY = found->effect_offset_y;
        frameMs = found->effect_frame_time;
        switch (skin.m_category) {
            case 1:
                return found->skin_plist_shaolin;
            case 2:
                return found->skin_plist_emei;
            case 3:
                return found->skin_plist_gaibang;
            default:
                return 0;
        }
    }
    const int body = items->GetItemPlist(skin.m_cloth, skin.m_category);
    return body != 0 ? body : skin.m_category;
}

void XRoleAnimation::SetColor(const engine::Color3B& color) {  // NOLINT(bugprone-virtual-near-miss)
    if (_frameCount > 0) setColor(color);
}

void XRoleAnimation::SetAlpha(float alpha) {
    if (_frameCount > 0) setOpacity(static_cast<std::uint8_t>(static_cast<int>(alpha * 255) & 255));
}

Part::Part(XGSprite* owner, XParts slot)
    : _slot(slot), _owner(owner), _node(XRoleAnimation::create()), _action(owner->action()) {}

Part::~Part() {
    // What the part shows goes with it, from wherever the node still is.
    if (_node->getParent() != nullptr) _node->removeFromParent(false);
}

void Part::init(int resourceId) {
    _resourceId = resourceId;
    _animation = _node.get();
    rebuild(true);
    if (_attached == nullptr) _owner->addPart(this);
    if (_slot == kPartBody) {
        _owner->setBodyFrame({_animation->frameWidth(), _animation->frameHeight()},
                             {_animation->frameOffsetX(), _animation->frameOffsetY()});
    }
}

void Part::rebuild(bool fromInit) {
    if (_animation == nullptr) return;
    const int dir = _owner->direction();
    const XAction action = _owner->action();
    switch (_owner->kind()) {
        case XSU_Character:
        case XSU_Self:
            createRolePart();
            break;
        case XSU_Monster:
        case XSU_ServerNpc:
            if (ownerMonsterType(_owner) == kMonsterDrawnAsRole) {
                createRolePart();
            } else {
                _animation->createMonsterAni(_resourceId, dir, action);
            }
            break;
        case XSU_LocalPet:
        case XSU_MyLocalPet:
            _animation->createMonsterAni(_resourceId, dir, action);
            break;
        case XSU_Pet:
        case XSU_SelfPet:
            _animation->CreatePetAni(_resourceId, dir, action);
            break;
        case XSU_DropThing:
            if (fromInit) _animation->createDropthingAni(_resourceId, dir, action);
            break;
        case XSU_Npc:
            _animation->CreateNpcAni(_resourceId, dir, action);
            break;
        case XSU_Collect:
            if (fromInit) _animation->CreateCollectAni(_resourceId, dir, action);
            break;
        case XSU_Trap:
            if (fromInit) _animation->createTrapAni(_resourceId, dir, action);
            break;
        case XSU_BiaoChe:
            _animation->CreateBiaoCheAni(_resourceId, dir, action);
            break;
        default:
            break;
    }
}

void Part::createRolePart() {
    if (_animation == nullptr) return;
    const bool riding = _owner->partValue(2) != 0;
    const bool lowered = _owner->partValue(5) != 0;
    switch (_slot) {
        case 2:
            _animation->createRoleAni(_resourceId, _dir, _action, "role_riding", 0);
            break;
        case 3:
            _animation->createRoleAni(_resourceId, _dir, _action, "role", lowered ? -60.0f : 0.0f);
            break;
        case 4:
            _animation->createRoleAni(_resourceId, _dir, _action, riding ? "role_riding" : "role", 0);
            break;
        case 5:
            _animation->createRoleAni(_resourceId, _dir, _action, "role", 0);
            break;
        case 7:
            if (riding) {
                _animation->createRoleAni(_resourceId, _dir, _action, "role_riding", 0);
            } else {
                _animation->createRoleAni(_resourceId, _dir, _action, "role", lowered ? -60.0f : 0.0f);
            }
            break;
        default:
            break;
    }
}

void Part::setAction(XAction action) {
    if (_owner->direction() == _dir && action == _action) return;
    const XSceneUnit kind = _owner->kind();
    if (_action == A_DEAD && kind != XSU_Character && kind != XSU_Self) return;
    _dir = _owner->direction();
    _action = action;
    rebuild(false);  // drops, gather points and traps are not rebuilt here
    if (_animation != nullptr) _animation->SetAlpha(_alpha);
}

void Part::setAlpha(float alpha) {
    if (alpha == _alpha) return;
    _alpha = alpha;
    if (_animation != nullptr) _animation->SetAlpha(alpha);
}

void Part::setColor(const engine::Color3B& color) {
    if (_animation != nullptr) _animation->SetColor(color);
}

void Part::setBianShenAni(bool on) {
    if (_animation == nullptr) return;
    _animation->stopActionByTag(0x4253);
    engine::Action* action = on ? static_cast<engine::Action*>(engine::ScaleBy::create(0.5f, 2.0f))
                                : static_cast<engine::Action*>(engine::ScaleTo::create(0.5f, 1.0f));
    action->setTag(0x4253);
    _animation->runAction(action);
}
