/*
 * Declares one class that serves two callers: the message handlers through GameWorld and the
 * mission cache through XMissionWorld. A handler typically announces a map, has its units created,
 * and then looks single units up, moves them or removes them by id as messages arrive. The units
 * belong to the object manager; the pointers given out here lead to views owned by this class.
 */
#pragma once

#include <map>
#include <memory>

#include "features/missions/mission_cache.h"
#include "game/handlers/game_ports.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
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
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"

// The handlers' world and the mission cache's NPCs on the world itself: the scene units of the object manager, the
// map of XWorld with its jump points and cross-map route, the dummy roles of the nine-box manager and the fight
// playback. The scene scale and story mode belong to the shell; a shell that owns them derives from this class.

namespace game {

// Both bases are implemented by the same object, so the handlers and the mission cache act on the
// same map and units. The class stays abstract for whatever either interface asks beyond the
// overrides below.
class ObjectManagerWorld : public GameWorld, public XMissionWorld {
public:
    ObjectManagerWorld();
    ~ObjectManagerWorld() override;

    // The four lookups return null when the unit is not there, so test before use. The pointer is
    // borrowed: do not delete it, and use it before the next lookup of the same kind, which binds
    // the same view again.
    OwnCharacter* ownCharacter() override;
    RoleUnit* character(int roleId) override;
    MonsterUnit* monster(int id) override;
    ServerNpcUnit* serverNpc(int id) override;
    int ownPetId() const override;

    void setMapEnterMessage(const boost::intrusive_ptr<proto::m_map_enter_toc>& message) override;
    // The calls without a record take no data from the caller, so the manager must already hold
    // what it creates from; setMapEnterMessage is how the handlers give it the map-enter message.
    void createMyCharacter() override;
    void createCharacters() override;
    void createNpcs() override;
    void createMonsters() override;
    void createBiaoChes() override;
    void createServerNpcs() override;
    void createCollections() override;
    void createPets() override;
    void createDropThings() override;
    void createStalls() override;
    void createSettingRoles() override;
    void createTraps() override;

    // The calls with a record add one unit each. The caller's record is not changed and need not
    // outlive the call.
    void createCharacter(const proto::p_map_role& record) override;
    void createMonster(const proto::p_map_monster& record, bool entered) override;
    void createDropThing(const proto::p_map_dropthing& record) override;
    void createCollection(const proto::p_map_collect& record) override;
    void createServerNpc(const proto::p_map_server_npc& record) override;
    void createTrap(const proto::p_map_trap& record) override;
    void createBiaoChe(const proto::p_map_ybc& record) override;
    void createPet(const proto::p_map_pet& record) override;
    void createMyPet(const proto::p_map_pet& record) override;
    void createStall(const proto::p_map_stall& record) override;

    void removeCharacter(int id) override;
    void removeMonster(int id) override;
    void quitMonster(int id) override;
    void deadMonster(int id, int unused) override;
    void removeDropThing(int id) override;
    void removeCollection(int id) override;
    void removeServerNpc(int id) override;
    void removeTrap(int id) override;
    void removeBiaoChe(int id) override;
    void removePet(int id) override;
    void removeStall(int id) override;

    // Here the message is not const: the receiver gets the caller's object itself and may write to
    // it.
    void updateCharacterMove(proto::m_move_walk_path_toc& message) override;
    void updateMonsterMove(proto::m_monster_walk_toc& message) override;
    void updateBiaoCheMove(proto::m_ybc_walk_toc& message) override;
    void recvFightAttack(proto::m_fight_attack_toc& message) override;
    void releaseMyPet() override;

    void box9Init(const std::vector<proto::p_map_role>& roles) override;
    void box9Add(const proto::p_map_role& role) override;
    void box9Del(int roleId) override;
    void box9Enter(int x, int y) override;

    bool onMap(int x, int y) const override;
    int currentMapId() const override;
    int mapType() const override;
    bool mapIsDungeon() const override;
    void setMapLoaded(bool loaded) override;
    // Stores the map's id, name and type in the world and then starts the load. The jump points
    // are copied, so the caller's list stays untouched.
    void loadMap(int mapId, const std::string& name, int type,
                 const std::vector<proto::p_active_jump_point>& jumps) override;
    void setLoadTileAsync() override;
    void addServerActiveJumps(const std::vector<proto::p_active_jump_point>& points) override;
    void delServerActiveJumps(const std::vector<proto::p_active_jump_point>& points) override;
    int pendingDestination() const override;
    void clearPendingDestination() override;
    void continueRoute() override;
    void clearMoveWayPoints() override;
    void runEvent(const std::string& link) override;

    // The mission cache's view of the static NPCs.
    std::vector<int> npcIds() const override;
    // Null if the map has no such NPC. Unlike the lookups above, views of different ids can be
    // held together, but none should be kept over a map change.
    XMissionNpc* npc(int id) override;
    int tutorialState() const override;
    void setTutorialState(int state) override;
    // Returns before the walk begins: the character is looked up again when the queued action
    // runs.
    void queueWalkToNpc(int npcId) override;
    void runToCollect(int collectId, int x, int y) override;

private:
    // Only declared here, which keeps the view classes and the unit headers they need out of
    // everything that includes this header.
    struct Views;
    // Sole owner of the views. It also makes the class impossible to copy, so two worlds cannot
    // share one set.
    std::unique_ptr<Views> _views;
};

}  // namespace game
