#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "world/units/character.h"

// The player's own avatar: steps under the pad, reports every tile it enters, takes jump points, tells the player
// where safe, PK and stall zones begin and end, keeps the current target, shows the gathering bar, makes the camera
// follow it, keeps the own role's record in step with the server's and runs the automatic battle and walks every
// frame. The automatic battle and walks are the world's (an XOwnCharacterDriver); this class keeps their state.

class CcollectTarLayer;
class DropThing;
class XCollection;
class XNpc;
class MyCharacter;
namespace data {
struct XSkillTreeData;
}
namespace proto {
class p_map_collect;
}

/// The automatic battle, the automatic walks and the map-change requests, which the world supplies. Each call gets
/// the own character; the default does nothing.
class XOwnCharacterDriver {
public:
    virtual ~XOwnCharacterDriver() = default;

    virtual void autoAtacck(MyCharacter&, float /*dt*/) {}
    virtual void autoTackMedicine(MyCharacter&, float /*dt*/) {}
    virtual void autoPetAtacck(MyCharacter&, float /*dt*/) {}
    virtual void autoFollow(MyCharacter&) {}
    virtual void dpadAttack(MyCharacter&, int /*skillId*/) {}
    virtual void beginAttack(MyCharacter&, XGSprite* /*target*/, int /*skillId*/, bool /*fromPad*/) {}
    virtual void useSkill(MyCharacter&, int /*skillId*/, XGSprite* /*target*/, XPoint2D /*point*/, bool /*fromPad*/) {}
    virtual int getHookSkill(MyCharacter&) { return 0; }
    virtual void changeTarget(MyCharacter&) {}
    virtual void runToNpc(MyCharacter&, XNpc* /*npc*/) {}
    virtual void runToNpc(MyCharacter&, int /*npcId*/, int /*mapId*/) {}
    virtual void runToMonster(MyCharacter&, int /*kind*/, int /*x*/, int /*y*/, int /*mapId*/) {}
    virtual void runToCollect(MyCharacter&, XCollection* /*point*/) {}
    virtual void runToCollect(MyCharacter&, int /*kind*/, int /*x*/, int /*y*/) {}
    virtual void runToStall(MyCharacter&, XCharacter* /*owner*/) {}
    virtual void runToStall(MyCharacter&, int /*map*/, int /*x*/, int /*y*/) {}
    virtual void runToRoleBoost(MyCharacter&, int /*map*/, int /*x*/, int /*y*/) {}
    virtual void runToMapTile(MyCharacter&, int /*map*/, int /*x*/, int /*y*/) {}
    virtual void transfer(MyCharacter&, int /*map*/, int /*x*/, int /*y*/, int /*kind*/) {}
    virtual void send_map_change_map(MyCharacter&, int /*x*/, int /*y*/, int /*targetMap*/) {}
    /// Forget a pending cross-map route (a new walk replaces it).
    virtual void clearRoute(MyCharacter&) {}
};

/// The driver in use; the world installs its own at start (nullptr restores the default).
XOwnCharacterDriver& ownCharacterDriver();
void setOwnCharacterDriver(XOwnCharacterDriver* driver);

class MyCharacter : public XCharacter {
public:
    MyCharacter();
    ~MyCharacter() override;

    void update(float dt) override;
    bool isShowBody() override;
    bool isShowName() override;
    void showName(int dy) override;
    void updateNameNode() override;
    void setDeading() override;
    void setTilePos(int x, int y) override;
    void changeTile(const XPoint2D& tile) override;
    void reset(proto::p_map_role* record) override;
    virtual void relive(int unused, int hp, int mp, const proto::p_pos& pos, XStatus status);
    virtual void setStatus(XStatus status, bool force);
    virtual void toPickUpDropThing(DropThing* drop);
    using XCharacter::setStatus;

    static void setTarget(XGSprite* target);
    static XGSprite* target() { return _target; }
    /// Forgets the target when it is that unit, without touching the unit (which is going).
    static void forgetTarget(const XGSprite* unit) {
        if (_target == unit) _target = nullptr;
    }
    static int checkDistance(const XPoint2D& a, const XPoint2D& b);
    std::vector<XPoint2D> getRunPath() const { return _path; }
    bool canStall() const;
    bool canRoleBoost() const;
    bool canViewStall() const;

    void addHpEffect(int amount);
    void addExpEffect(int amount);
    void delHpEffect(int hp, int maxHp);

    void showCollectTar(proto::p_map_collect* record);
    void stopCollect();
    void CloseBar();
    CcollectTarLayer* gatherBar() const { return _gatherBar.get(); }
    std::int64_t gatherStart() const { return _gatherStart; }

    /// Hook on or off: the name plate's hook sign; on stops gathering and starts the attack loop; off stops it and
    /// forgets the locked monster kind and the pad skill.
    void setHook(bool on);
    bool hook() const { return _hook; }

    // The automatic battle and walks, run by the world's driver.
    void autoAtacck(float dt) { ownCharacterDriver().autoAtacck(*this, dt); }
    void autoTackMedicine(float dt) { ownCharacterDriver().autoTackMedicine(*this, dt); }
    void autoPetAtacck(float dt) { ownCharacterDriver().autoPetAtacck(*this, dt); }
    void autoFollow() { ownCharacterDriver().autoFollow(*this); }
    void dpadAttack(int skillId) { ownCharacterDriver().dpadAttack(*this, skillId); }
    void beginAttack(XGSprite* target, int skillId, bool fromPad) {
        ownCharacterDriver().beginAttack(*this, target, skillId, fromPad);
    }
    void useSkill(int skillId, XGSprite* target, XPoint2D point, bool fromPad) {
        ownCharacterDriver().useSkill(*this, skillId, target, point, fromPad);
    }
    int getHookSkill() { return ownCharacterDriver().getHookSkill(*this); }
    void changeTarget() { ownCharacterDriver().changeTarget(*this); }
    void setFollow(bool on) { _follow = on; }
    bool follow() const { return _follow; }
    void runToNpc(XNpc* npc) { ownCharacterDriver().runToNpc(*this, npc); }
    void runToNpc(int npcId, int mapId) { ownCharacterDriver().runToNpc(*this, npcId, mapId); }
    void runToMonster(int kind, int x, int y, int mapId) {
        ownCharacterDriver().runToMonster(*this, kind, x, y, mapId);
    }
    void runToCollect(XCollection* point) { ownCharacterDriver().runToCollect(*this, point); }
    void runToCollect(int kind, int x, int y) { ownCharacterDriver().runToCollect(*this, kind, x, y); }
    void runToStall(XCharacter* owner) { ownCharacterDriver().runToStall(*this, owner); }
    void runToStall(int map, int x, int y) { ownCharacterDriver().runToStall(*this, map, x, y); }
    void runToRoleBoost(int map, int x, int y) { ownCharacterDriver().runToRoleBoost(*this, map, x, y); }
    void runToMapTile(int map, int x, int y) { ownCharacterDriver().runToMapTile(*this, map, x, y); }
    void transfer(int map, int x, int y, int kind) { ownCharacterDriver().transfer(*this, map, x, y, kind); }
    void send_map_change_map(int x, int y, int targetMap) {
        ownCharacterDriver().send_map_change_map(*this, x, y, targetMap);
    }

    // State of the automatic battle, read and written by the driver.
    int padSkill = 0;
    bool autoFightActive = false;
    std::int64_t lastAttack = 0;
    int reportedDirection = 0;
    bool padStepPending = false;
    static int _lockMonsterTypeID;

private:
    void updateGatherBar();
    void placeOnServerTile(const XPoint2D& tile);

    std::int64_t _gatherStart = 0;
    boost::intrusive_ptr<CcollectTarLayer> _gatherBar;
    bool _hook = false;
    bool _follow = false;
    engine::Node* _hookSign = nullptr;  // child of the name node
    XPoint2D _zoneTile{-1, -1};         // the tile of the last zone check
    float _mapFrameClock = 0;
    bool _placed = false;  // the first reset places the unit wherever it stood

    static XGSprite* _target;
};

using MyCharacterPtr = boost::intrusive_ptr<MyCharacter>;
