#pragma once

#include <ctime>

#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/moving_unit.h"

// The units that walk after a role: pets from the server's pet records (other players' and the own one, which stays
// inert) and followers, purely local figures around a member of a country's cabinet that keep near their owner and
// strike while the owner fights.

namespace proto {
class p_map_pet;
}

/// A follower's slot around its owner, 1 to 4.
using XLocalPetPos = int;

class Pet : public XRole {
public:
    Pet();
    ~Pet() override;

    /// Fills the pet from the record; the owner must be set first (without one the pet is not placed).
    virtual void reset(proto::p_map_pet* record);
    XRole* getOwner() const { return _owner.get(); }
    void setOwner(XRole* owner) { _owner = owner; }
    void doNextMove();
    void update(float dt) override;
    bool canBeAttack() override { return false; }
    proto::p_map_pet* record() const { return _record.get(); }
    /// The owner's role id of the record (its field 10); 0 without a record.
    int ownerId() const;

protected:
    boost::intrusive_ptr<proto::p_skin> _petSkin;
    boost::intrusive_ptr<proto::p_map_pet> _record;
    boost::intrusive_ptr<XRole> _owner;  // counted, so that an owner that leaves first is never read freed
};

using PetPtr = boost::intrusive_ptr<Pet>;

namespace data {
struct XSkillTreeData;
}

class MyPet : public Pet {
public:
    MyPet();
    ~MyPet() override;

    void reset(proto::p_map_pet*) override {}
    void update(float) override {}
    virtual void checkAttack(const data::XSkillTreeData*) {}
    void updateBlood(int, int) {}
    void skillToTarget(XGSprite*, const data::XSkillTreeData*, XPoint2D&) {}
    void autoTackMedicine(float) {}
    int selectSkill() { return 0; }
    std::string getPetTitleColor() { return {}; }
    int getStartCDTime() const { return _startCdTime; }
    void setStartCDTime(int time) { _startCdTime = time; }
    bool getAttackAble() const { return _attackAble; }
    void setAttackAble(bool on) { _attackAble = on; }
    bool getCDReady() const { return _cdReady; }
    void setCDReady(bool on) { _cdReady = on; }
    static XGSprite* getTargetKey() { return _target; }
    static void setTargetKey(XGSprite* target) { _target = target; }

    static XGSprite* _target;

private:
    bool _attackAble = false;
    bool _cdReady = true;
    int _startCdTime = 0;
    int _spare = 0;
};

using MyPetPtr = boost::intrusive_ptr<MyPet>;

class XLocalPet : public XRole {
public:
    XLocalPet();
    ~XLocalPet() override;

    void reset(const XPoint2D& tile, int ownerRoleId, XDir dir, XLocalPetPos slot, const std::string& name,
               int resourceId);
    void update(float dt) override;
    void updateNameNode() override;
    void showName(int dy) override;
    bool canBeAttack() override { return false; }

    int ownerRoleId() const { return _ownerRoleId; }
    XLocalPetPos slot() const { return _slot; }

protected:
    /// Follows, jumps to and strikes beside the owner; null: it stays where it is.
    void followOwner(XRole* owner, float dt);

    int _ownerRoleId = 0;
    XLocalPetPos _slot = 1;
    long _lastStrike = 0;
};

class MyLocalPet : public XLocalPet {
public:
    MyLocalPet();
    void update(float dt) override;
};

using XLocalPetPtr = boost::intrusive_ptr<XLocalPet>;
using MyLocalPetPtr = boost::intrusive_ptr<MyLocalPet>;
