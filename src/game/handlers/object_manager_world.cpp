/*
 * Carries the handlers' calls over to the running world: mainly to ObjectManager for the units, to
 * XWorld for the map and its route, and to XBox9Manager, FightCase and Tutorial for their own
 * parts. A unit that is asked for comes back as a small view object, bound to the unit just found
 * and forwarding calls to it; null means that none was found. The views are reused, so a later
 * request can redirect a pointer handed out earlier. They are the only thing kept here: everything
 * else is read from and written to those singletons at the moment of the call.
 */
#include "game/handlers/object_manager_world.h"

#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "world/battle/fight_case.h"
#include "world/box9/box9_manager.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/tutorial/tutorial.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"
#include "world/view/map_tile_layer.h"

namespace game {

namespace {

// Asks for the instance at every use, so no pointer to the manager is kept between calls.
ObjectManager& objects() {
    return *ObjectManager::Instance();
}

/// A player's figure as the handlers see it, over the unit of the moment.
class RoleView : public OwnCharacter {
public:
    // Points the view at a unit and returns the view itself, or null when there is no unit, so a
    // caller has a single pointer to test. The forwarding methods use _unit unchecked and may be
    // called only through a non-null result.
    RoleView* bind(XRole* unit, MyCharacter* own) {
        _unit = unit;
        _own = own;
        return unit ? this : nullptr;
    }
    std::string name() const override { return _unit->name(); }
    // Category and head are read from the skin at each call, so a changed skin shows without
    // binding again.
    int category() const override { return _unit->skin().m_category; }
    int head() const override { return _unit->skin().m_head; }
    void bubble(const std::string& text, int showMs, int delayMs) override { _unit->bubble(text, showMs, delayMs); }
    void face(const std::string& text, int a, int showMs) override { _unit->face(text, a, showMs); }
    void setDeading() override { _unit->setDeading(); }
    void relive(int unused, int hp, int mp, const proto::p_pos& pos, int status) override {
        // The own character is called through MyCharacter's own type, so a relive declared there
        // is the one chosen, virtual or not. Any other figure takes the XRole path below.
        if (_own) return _own->relive(unused, hp, mp, pos, status);
        _unit->relive(unused, hp, mp, pos, status);
    }
    void setTilePos(int x, int y) override { _unit->setTilePos(x, y); }
    void reset(const proto::p_map_role& record) override {
        // Only an XCharacter can take a role record. For another kind of XRole the cast gives null
        // and the record is left unused.
        if (auto* character = dynamic_cast<XCharacter*>(_unit)) {
            auto copy = record;
            character->reset(&copy);
        }
    }

    // The own character only.
    void stopCollect() override {
        if (_own) _own->stopCollect();
    }
    void setHook(bool on) override {
        if (_own) _own->setHook(on);
    }
    void showCollectTar(const proto::p_map_collect& target) override {
        if (!_own) return;
        auto copy = target;
        _own->showCollectTar(&copy);
    }
    void resetGather() override {
        // This test has to come first: setTarget is called on the class, not on the bound unit, so
        // without the test a reset on another player's view would clear the own character's
        // target.
        if (!_own) return;
        MyCharacter::setTarget(nullptr);
        _own->stopCollect();
        _own->CloseBar();
    }
    bool autoFight() const override { return _own && _own->autoFightActive; }
    void setAutoFight(bool on) override {
        if (_own) _own->autoFightActive = on;
    }
    void moveTo(int x, int y, int tilesShort) override {
        // The empty callable fills moveTo's last parameter, so no follow-up action is attached to
        // a walk started through the view.
        _unit->moveTo({x, y}, tilesShort, [] {});
    }
    // The table row is spread over addEffect's parameters by position. A change in their order
    // there has to be made here as well.
    void addEffect(const data::GCRoleEffect& e) override {
        _unit->addEffect(e.plist, e.delay, e.scale, e.offset_y, e.loop_time, e.frame_time, e.is_rotation,
                         e.behind_sprite, e.tag);
    }

private:
    // Not owned. The pointer is good only as long as the object manager keeps the unit, so a view
    // should not be stored across messages.
    XRole* _unit = nullptr;
    // Set only through ownCharacter(). Null makes the calls meant for the own character do nothing
    // and autoFight() answer false.
    MyCharacter* _own = nullptr;
};

class MonsterView : public MonsterUnit {
public:
    // Follows the same contract as RoleView::bind: null for no monster, and no use of the view
    // without a non-null result.
    MonsterView* bind(XMonster* unit) {
        _unit = unit;
        return unit ? this : nullptr;
    }
    void bubble(const std::string& text, int showMs, int delayMs) override { _unit->bubble(text, showMs, delayMs); }
    void reset(const proto::p_map_monster& record) override {
        // The record arrives const while reset takes a pointer it may write through, so it works
        // on a copy and the handler's message stays as received.
        auto copy = record;
        _unit->reset(&copy);
    }

private:
    XMonster* _unit = nullptr;
};

class ServerNpcView : public ServerNpcUnit {
public:
    ServerNpcView* bind(ServerNPC* unit) {
        _unit = unit;
        return unit ? this : nullptr;
    }
    void setMapServerNPC(const proto::p_map_server_npc& record) override {
        auto copy = record;
        _unit->setMapServerNPC(&copy);
    }

private:
    ServerNPC* _unit = nullptr;
};

// Lets the mission cache read and mark a static NPC without knowing XNpc. It is bound like the
// other views, but there is one for each id asked for.
class NpcView : public XMissionNpc {
public:
    NpcView* bind(XNpc* npc) {
        _npc = npc;
        return npc ? this : nullptr;
    }
    // This is the NPC's own table, not a copy: entries written through the reference change the
    // NPC, and the reference dies with it.
    std::map<int, proto::p_mission_info>& missionTable() override { return _npc->missions; }
    int signState() const override { return _npc->missionStatus(); }
    void showSign(int status, int kind, int level) override {
        // The interface carries the status as a plain int and the cast checks nothing, so the
        // caller must pass a value of XMissionStatus.
        _npc->showSign(static_cast<XMissionStatus>(status), kind, level);
    }

private:
    XNpc* _npc = nullptr;
};

/// Creates from a copy: the object manager takes its records by pointer and keeps its own copies (and places no
/// unit off the map).
template <class Record, class Create>
void fromCopy(const Record& record, Create create) {
    // The copy lives until create returns. The lambda must therefore finish with the pointer
    // during the call.
    auto copy = record;
    create(&copy);
}

}  // namespace

// One view of each kind, bound to the unit of the moment: a handler uses what it asked for before asking again.
struct ObjectManagerWorld::Views {
    // The own figure has a view apart from the others, so a handler can hold the own character and
    // another player together.
    RoleView own;
    // Shared by all lookups through character(). After character(7) and then character(9), the
    // first pointer speaks for role 9 too; if 9 is not found, the view is left without a unit and
    // the first pointer must not be used either.
    RoleView other;
    MonsterView monster;
    ServerNpcView serverNpc;
    // One view for each NPC id. A std::map does not move its nodes, so the views of NPC 3 and NPC
    // 8 can be held side by side while more are added.
    std::map<int, NpcView> npcs;
};

ObjectManagerWorld::ObjectManagerWorld() : _views(std::make_unique<Views>()) {}
// Defined here, where Views is complete, because the unique_ptr has to delete it; defaulted in the
// header this would not compile.
ObjectManagerWorld::~ObjectManagerWorld() = default;

OwnCharacter* ObjectManagerWorld::ownCharacter() {
    auto* own = objects().getMyCharacter();
    // The same pointer goes in twice: as the unit for the common calls and as the own character
    // for the rest. When there is none yet, both are null and so is the result.
    return _views->own.bind(own, own);
}

RoleUnit* ObjectManagerWorld::character(int roleId) {
    // Null for the second argument switches off the calls meant for the own character, even if
    // roleId happens to be the own role's.
    return _views->other.bind(objects().getCharacter(roleId).get(), nullptr);
}

MonsterUnit* ObjectManagerWorld::monster(int id) {
    return _views->monster.bind(objects().getMonster(id));
}
ServerNpcUnit* ObjectManagerWorld::serverNpc(int id) {
    return _views->serverNpc.bind(objects().getServerNpc(id));
}

bool ObjectManagerWorld::onMap(int x, int y) const {
    return unitContext().onMap({x, y});
}

int ObjectManagerWorld::ownPetId() const {
    const auto* pet = objects().getMyPet();
    // 0 stands for no pet, so callers can compare ids without a separate test.
    return pet ? pet->id() : 0;
}

void ObjectManagerWorld::setMapEnterMessage(const boost::intrusive_ptr<proto::m_map_enter_toc>& message) {
    objects().setMapEnterMessage(message);
}
void ObjectManagerWorld::createMyCharacter() {
    objects().createMyCharacter();
}
void ObjectManagerWorld::createCharacters() {
    objects().createCharacters();
}
void ObjectManagerWorld::createNpcs() {
    objects().createNpcs();
}
void ObjectManagerWorld::createMonsters() {
    objects().createMonsters();
}
void ObjectManagerWorld::createBiaoChes() {
    objects().createBiaoChes();
}
void ObjectManagerWorld::createServerNpcs() {
    objects().createServerNpcs();
}
void ObjectManagerWorld::createCollections() {
    objects().createCollections();
}
void ObjectManagerWorld::createPets() {
    objects().createPets();
}
void ObjectManagerWorld::createDropThings() {
    objects().createDropThings();
}
void ObjectManagerWorld::createStalls() {
    objects().createStalls();
}
void ObjectManagerWorld::createSettingRoles() {
    objects().createSettingRoles();
}
void ObjectManagerWorld::createTraps() {
    objects().createTraps();
}

void ObjectManagerWorld::createCharacter(const proto::p_map_role& r) {
    fromCopy(r, [](auto* c) { objects().createCharacter(c); });
}
void ObjectManagerWorld::createMonster(const proto::p_map_monster& r, bool entered) {
    // The entered flag is captured by value and handed on unchanged beside the copied record.
    fromCopy(r, [entered](auto* c) { objects().createMonster(c, entered); });
}
void ObjectManagerWorld::createDropThing(const proto::p_map_dropthing& r) {
    fromCopy(r, [](auto* c) { objects().createDropThing(c); });
}
void ObjectManagerWorld::createCollection(const proto::p_map_collect& r) {
    fromCopy(r, [](auto* c) { objects().createCollection(c); });
}
void ObjectManagerWorld::createServerNpc(const proto::p_map_server_npc& r) {
    fromCopy(r, [](auto* c) { objects().createServerNpc(c); });
}
void ObjectManagerWorld::createTrap(const proto::p_map_trap& r) {
    fromCopy(r, [](auto* c) { objects().createTrap(c); });
}
void ObjectManagerWorld::createBiaoChe(const proto::p_map_ybc& r) {
    fromCopy(r, [](auto* c) { objects().createBiaoChe(c); });
}
void ObjectManagerWorld::createPet(const proto::p_map_pet& r) {
    fromCopy(r, [](auto* c) { objects().createPet(c); });
}
void ObjectManagerWorld::createMyPet(const proto::p_map_pet& r) {
    fromCopy(r, [](auto* c) { objects().createMyPet(c); });
}
void ObjectManagerWorld::createStall(const proto::p_map_stall& r) {
    fromCopy(r, [](auto* c) { objects().createStall(c); });
}

void ObjectManagerWorld::removeCharacter(int id) {
    objects().removeCharacter(id);
}
void ObjectManagerWorld::removeMonster(int id) {
    objects().removeMonster(id);
}
void ObjectManagerWorld::quitMonster(int id) {
    objects().quitMonster(id);
}
void ObjectManagerWorld::deadMonster(int id, int unused) {
    objects().deadMonster(id, unused);
}
void ObjectManagerWorld::removeDropThing(int id) {
    objects().removeDropThing(id);
}
void ObjectManagerWorld::removeCollection(int id) {
    objects().removeCollection(id);
}
void ObjectManagerWorld::removeServerNpc(int id) {
    objects().removeServerNpc(id);
}
void ObjectManagerWorld::removeTrap(int id) {
    objects().removeTrap(id);
}
void ObjectManagerWorld::removeBiaoChe(int id) {
    objects().removeBiaoChe(id);
}
void ObjectManagerWorld::removePet(int id) {
    objects().removePet(id);
}
void ObjectManagerWorld::removeStall(int id) {
    objects().removeStall(id);
}

// The three move messages are passed on by address without a copy, so the manager works on the
// handler's own message and may alter it.
void ObjectManagerWorld::updateCharacterMove(proto::m_move_walk_path_toc& m) {
    objects().updateCharacterMove(&m);
}
void ObjectManagerWorld::updateMonsterMove(proto::m_monster_walk_toc& m) {
    objects().updateMonsterMove(&m);
}
void ObjectManagerWorld::updateBiaoCheMove(proto::m_ybc_walk_toc& m) {
    objects().updateBiaoCheMove(&m);
}

void ObjectManagerWorld::recvFightAttack(proto::m_fight_attack_toc& m) {
    FightCase::Instance()->recv_fight_attack(&m);
}
void ObjectManagerWorld::releaseMyPet() {
    objects().releaseMyPet();
}

void ObjectManagerWorld::box9Init(const std::vector<proto::p_map_role>& roles) {
    XBox9Manager::Instance()->init(roles);
}
void ObjectManagerWorld::box9Add(const proto::p_map_role& role) {
    XBox9Manager::Instance()->add(role);
}
void ObjectManagerWorld::box9Del(int roleId) {
    XBox9Manager::Instance()->del(roleId);
}
void ObjectManagerWorld::box9Enter(int x, int y) {
    XBox9Manager::Instance()->enter(x, y);
}

int ObjectManagerWorld::currentMapId() const {
    // The map getters read XWorld's fields directly, so they answer for the map last set by
    // loadMap or by the world itself, whether or not it has finished loading.
    return XWorld::Instance()->_mapId;
}
int ObjectManagerWorld::mapType() const {
    return XWorld::Instance()->_mapType;
}
bool ObjectManagerWorld::mapIsDungeon() const {
    return XWorld::Instance()->_isInstance;
}
void ObjectManagerWorld::setMapLoaded(bool loaded) {
    XWorld::Instance()->_mapReady = loaded;
}

void ObjectManagerWorld::loadMap(int mapId, const std::string& name, int type,
                                 const std::vector<proto::p_active_jump_point>& jumps) {
    auto* world = XWorld::Instance();
    // Id, name and type are stored before the load starts, so code that loadMapByID runs and that
    // asks for the current map already gets the new one.
    world->_mapId = mapId;
    world->_mapName = name;
    world->_mapType = type;
    auto copy = jumps;
    world->loadMapByID(mapId, copy);
}

void ObjectManagerWorld::setLoadTileAsync() {
    // A static flag of the layer class, so it holds for every tile layer. It is only switched on
    // here.
    XMapTileLayer::_loadTileAsync = true;
}

void ObjectManagerWorld::addServerActiveJumps(const std::vector<proto::p_active_jump_point>& points) {
    auto copy = points;
    XWorld::Instance()->addServerActiveJumps(copy);
}
void ObjectManagerWorld::delServerActiveJumps(const std::vector<proto::p_active_jump_point>& points) {
    auto copy = points;
    XWorld::Instance()->delServerActiveJumps(copy);
}

int ObjectManagerWorld::pendingDestination() const {
    return XWorld::Instance()->_expectedNextMap;
}
void ObjectManagerWorld::clearPendingDestination() {
    // 0 means that no destination is pending, which is also what pendingDestination() then
    // reports.
    XWorld::Instance()->_expectedNextMap = 0;
}
void ObjectManagerWorld::continueRoute() {
    XWorld::Instance()->advanceMoveWayPoints();
}
void ObjectManagerWorld::clearMoveWayPoints() {
    XWorld::Instance()->clearMoveWayPoints();
}

void ObjectManagerWorld::runEvent(const std::string& link) {
    event::parse(link);
}

std::vector<int> ObjectManagerWorld::npcIds() const {
    // The ids are collected into a list of their own, so a caller can go through them with npc(id)
    // while holding no iterator into the manager's container.
    std::vector<int> ids;
    for (const auto& [id, npc] : objects().npcs()) ids.push_back(id);
    return ids;
}

// The first request for an id creates its view, later ones bind the same view again. An id without
// an NPC gives null, though its empty view stays in the map.
XMissionNpc* ObjectManagerWorld::npc(int id) {
    // The NPCs of the map are freed at a map change: the view is bound again at every call.
    return _views->npcs[id].bind(objects().getNpc(id).get());
}

int ObjectManagerWorld::tutorialState() const {
    return Tutorial::Instance()->state();
}

void ObjectManagerWorld::setTutorialState(int state) {
    Tutorial::Instance()->changeState(state);
}

// Auto-fight and the locked monster type are cleared at once, while the walk itself is only
// queued. Without an own character nothing is cleared or queued.
void ObjectManagerWorld::queueWalkToNpc(int npcId) {
    auto* own = objects().getMyCharacter();
    if (!own) return;
    own->autoFightActive = false;
    MyCharacter::_lockMonsterTypeID = 0;
    // The walk waits its turn in the guidance's queue, which runs while the HUD does; the character of the moment
    // walks, should the map have changed meanwhile.
    Tutorial::Instance()->pushActionFunc([npcId] {
        if (auto* character = objects().getMyCharacter()) character->runToNpc(npcId, -1);
    });
}

void ObjectManagerWorld::runToCollect(int collectId, int x, int y) {
    // Starts at once, unlike the queued walk to an NPC, and leaves auto-fight as it is. Without an
    // own character the call is dropped.
    if (auto* own = objects().getMyCharacter()) own->runToCollect(collectId, x, y);
}

}  // namespace game
