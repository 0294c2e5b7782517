/*
 * Moves the units that trail a role. A pet takes a counted reference to its owner when a record is
 * applied and searches a path towards it; a follower stores just a role id and looks its owner up
 * each frame. Both advance a walk under way even off screen, but there they are hidden and choose
 * no new path. The own pet does none of this, as its overrides are empty.
 */
#include "world/units/pet.h"

#include <algorithm>
#include <cstdlib>

#include "data/buff_collect_pet_tables.h"
#include "foundation/saturating.h"
#include "platform/engine/label.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

// Shared by the whole class and held as a plain pointer, so it does not keep the target alive.
XGSprite* MyPet::_target = nullptr;

Pet::Pet() {
    _kind = XSU_Pet;
    _actorType = 3;
}

Pet::~Pet() = default;

int Pet::ownerId() const {
    return _record ? _record->m_owner_id : 0;
}

void Pet::reset(proto::p_map_pet* record) {
    if (record == nullptr) return;
    _id = record->m_pet_id;
    _level = record->m_level;
    _name = record->m_name;
    _hp = record->m_hp;
    _maxHp = record->m_max_hp;
    _buffs = record->m_buffs;
    _head = record->m_type_id;
    // A copy of its own, because the map-entry list that the record may come from is emptied after
    // the pets are created.
    _record = new proto::p_map_pet(*record);
    // The owner is the role that the record names; without one the pet stays where it was.
    if (!_owner) {
        if (auto owner = ObjectManager::Instance()->getCharacter(record->m_owner_id)) {
            _owner = owner.get();
        } else if (auto* own = ObjectManager::Instance()->getMyCharacter(); own && own->id() == record->m_owner_id) {
            _owner = own;
        }
    }
    if (_owner) {
        _dir = _owner->direction();
        // One tile less than the owner on both axes, but never below 0: an owner on (0, 5) puts
        // the pet on (0, 4).
        placeOnTile({std::max(sat::sub(_owner->tile().x, 1), 0), std::max(sat::sub(_owner->tile().y, 1), 0)});
        _lastTile = _tile;
    }
    _petSkin = new proto::p_skin;
    const auto* config = data::PetConfig::Instance()->GetPetConfigData(record->m_type_id);
    // A type without a config entry gets category 0 and skips the skin, status and buff setup
    // below.
    _petSkin->m_category = config != nullptr ? config->skin : 0;
    if (_petSkin->m_category != 0) {
        initSkin(_petSkin.get());
        setStatus(0);
        setWeak(_tile);
        createBuff(record->m_buffs);
    }
}

void Pet::doNextMove() {
    if (!_record || !_owner || _record->m_owner_id != _owner->id()) return;
    const XPoint2D& ownerTile = _owner->tile();
    // Within two tiles on both axes the pet is near enough and stays.
    if (sat::absDiff(ownerTile.x, _tile.x) <= 2 && sat::absDiff(ownerTile.y, _tile.y) <= 2) return;
    _dir = _owner->direction();
    // Inverse to the owner's speed: 200 gives 440. An owner speed of 0 is kept as 0 rather than
    // divided by.
    _speed = _owner->speed() != 0 ? 88000 / _owner->speed() : 0;
    std::vector<XPoint2D> path = unitContext().findPath(_tile, ownerTile, true);
    // Drops the last two points so that the pet stops short of its owner: five points leave three,
    // and two or fewer leave no move at all.
    for (int i = 0; i < 2 && !path.empty(); ++i) path.pop_back();
    if (!path.empty()) setPath(path);
}

void Pet::update(float dt) {
    if (_moving != 0) move(dt);
    if (unitContext().isInScreen(*this)) {
        _bodyNode->setVisible(true);
        // A speed of 0 also lets the pet ask again, so it can take up the owner's speed once that
        // is no longer 0.
        if (_action == A_STAND || _speed == 0) doNextMove();
        doUpdateParts();
        updateAction(dt);
        updateSpriteNode(dt);
        updateEffectNode(dt);
    } else {
        _bodyNode->setVisible(false);
    }
}

MyPet::MyPet() {
    _kind = XSU_SelfPet;
    _actorType = 3;
}

MyPet::~MyPet() = default;

XLocalPet::XLocalPet() {
    _kind = XSU_LocalPet;
    _actorType = 3;
}

XLocalPet::~XLocalPet() = default;

void XLocalPet::reset(const XPoint2D& tile, int ownerRoleId, XDir dir, XLocalPetPos slot, const std::string& name,
                      int resourceId) {
    setStatus(0);
    _ownerRoleId = ownerRoleId;
    _dir = toDirection(dir);
    _slot = slot;
    _name = name;
    proto::p_skin skin;
    skin.m_category = resourceId;
    initSkin(&skin);
    placeOnTile(tile);
    _lastTile = tile;
    setWeak(tile);
}

void XLocalPet::updateNameNode() {
    _nameY = _bodySize.y / 2;
    showName(25);
}

void XLocalPet::showName(int dy) {
    // The base call comes first, so the yellow text and black glow are applied over whatever it
    // sets.
    XGSprite::showName(dy);
    _nameLabel->setColor({255, 255, 0});
    _nameLabel->enableGlow({0, 0, 0, 255});
}

void XLocalPet::update(float dt) {
    auto owner = ObjectManager::Instance()->getCharacter(_ownerRoleId);
    followOwner(owner.get(), dt);
}

// Shared by both follower kinds, which differ only in where they look up the owner.
void XLocalPet::followOwner(XRole* owner, float dt) {
    if (_moving != 0) move(dt);
    if (!unitContext().isInScreen(*this)) {
        _bodyNode->setVisible(false);
        return;
    }
    _bodyNode->setVisible(true);
    // Without an owner the follower stays visible, but its sprite and effects are not updated.
    if (owner == nullptr) return;
    if (_action == A_STAND) {
        const int dx = sat::absDiff(owner->tile().x, _tile.x);
        const int dy = sat::absDiff(owner->tile().y, _tile.y);
        // Distances are judged per axis and only while standing: 11 tiles jump onto the owner's
        // tile, 5 to 10 walk to the follower's slot, 4 or fewer stay.
        if (dx > 10 || dy > 10) {
            _dir = owner->direction();
            placeOnTile(owner->tile());
            _lastTile = _tile;
        } else if (dx > 4 || dy > 4) {
            _dir = owner->direction();
            _speed = owner->speed();
            setPath({ObjectManager::getLocalPetPos(owner->tile(), _dir, _slot)});
        }
    }
    if (_action == A_STAND && owner->status() == kStatusFighting) {
        const long now = static_cast<long>(std::time(nullptr));
        // Whole seconds must differ by at least 2: after a strike at second 100 the next comes at
        // 102. The stored time starts at 0, so the first strike does not wait.
        if (now - _lastStrike > 1) {
            _lastStrike = now;
            setAction(A_ATTACK1);
        }
    }
    _bodyNode->setVisible(isShowBody());
    _nameNode->setVisible(isShowName());
    updateSpriteNode(dt);
    updateEffectNode(dt);
}

MyLocalPet::MyLocalPet() {
    // Runs after the base constructor and replaces the kind set there; the actor type is kept.
    _kind = XSU_MyLocalPet;
}

void MyLocalPet::update(float dt) {
    // The own character is held outside the map that `getCharacter` searches, hence the separate
    // lookup.
    followOwner(ObjectManager::Instance()->getMyCharacter(), dt);
}
