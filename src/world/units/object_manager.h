#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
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
#include "world/map/map_surroundings.h"
#include "world/units/character.h"
#include "world/units/ground_units.h"
#include "world/units/monster.h"
#include "world/units/my_character.h"
#include "world/units/npc.h"
#include "world/units/pet.h"
#include "world/units/unit_map.h"

// The registry of every scene unit on the current map: the own character and pet, other players, NPCs, monsters,
// pets, followers, server NPCs, stalls, setting roles, escort carts, drops, gather points, traps and story sprites.
// The receive handlers create, refresh, move and remove units through it; it keeps the map-entry message whose
// lists become units on a map entry, answers lookups by id and by touch point, stamps the units that block a search
// and updates every unit once a frame in a fixed order. Main thread only.

namespace proto {
class m_map_enter_toc;
class m_move_walk_path_toc;
class m_monster_walk_toc;
class m_ybc_walk_toc;
class p_map_role;
class p_map_monster;
class p_map_pet;
class p_map_server_npc;
class p_map_stall;
class p_map_ybc;
class p_map_collect;
class p_map_trap;
class p_map_dropthing;
}  // namespace proto

namespace data {
struct XSkillTreeData;
}

class ObjectManager : public XMapSurroundings {
public:
    static ObjectManager* Instance();

    ObjectManager(const ObjectManager&) = delete;
    ObjectManager& operator=(const ObjectManager&) = delete;

    // The map-entry message whose lists the map-entry creations read.
    void setMapEnterMessage(const boost::intrusive_ptr<proto::m_map_enter_toc>& message) { _mapEnter = message; }
    proto::m_map_enter_toc* mapEnterMessage() const { return _mapEnter.get(); }

    // Creation from server records.
    void createMyCharacter();
    void createCharacter(proto::p_map_role* record);
    void createMonster(proto::p_map_monster* record, bool entered);
    void createPet(proto::p_map_pet* record);
    void createMyPet(proto::p_map_pet* record);
    void createServerNpc(proto::p_map_server_npc* record);
    void createStall(proto::p_map_stall* record);
    void createSettingRole(proto::p_map_stall* record);
    void createBiaoChe(proto::p_map_ybc* record);
    void createCollection(proto::p_map_collect* record);
    void createTrap(proto::p_map_trap* record);
    void createDropThing(proto::p_map_dropthing* record);
    void createNpc(int npcId, int tileX, int tileY);

    // Map entry: each clears its kind and creates the units of the stored message's list.
    void createCharacters();
    void createNpcs();
    void createMonsters();
    void createBiaoChes();
    void createServerNpcs();
    void createCollections();
    void createPets();
    void createDropThings();
    void createStalls();
    void createSettingRoles();
    void createTraps();

    // Removal; an absent id does nothing.
    void removeCharacter(int id);
    void removeMonster(int id);
    void quitMonster(int id);
    void removePet(int id);
    void removeServerNpc(int id);
    void removeStall(int id);
    void removeSettingRole(int id);
    void removeBiaoChe(int id);
    void removeCollection(int id);
    void removeTrap(int id);
    void removeNpc(int id);
    void removeDropThing(int id);
    void removeLocalPet(int ownerRoleId);
    void removeAllCharacters();
    void removeMonsters();
    void removeAllPets();
    void removeAllServerNpcs();
    void removeAllStalls();
    void removeAllSettingRoles();
    void removeBiaoChes();
    void removeAllCollection();
    void removeAllTraps();
    void removeAllNpcs();
    void removeAllDropThings();
    void removeAllLocalPets();
    void removeAllStorySprite();

    /// Draws the other players' plates again, whose name colours follow the own role's country.
    void redrawCharacterPlates();

    // Lookups; null when absent.
    MyCharacter* getMyCharacter() const { return _myCharacter.get(); }
    MyPet* getMyPet() const { return _myPet.get(); }
    /// Lets go of the own pet (it left or died); its node goes with the scene.
    void releaseMyPet() { _myPet.reset(); }
    XCharacterPtr getCharacter(int id) const;
    XNpcPtr getNpc(int id) const;
    PetPtr getPet(int id) const;
    XMonster* getMonster(int id) const;
    ServerNPC* getServerNpc(int id) const;
    Stall* getStall(int id) const;
    SettingRole* getSettingRole(int id) const;
    BiaoChe* getBiaoChe(int id) const;
    XCollection* getCollection(int id) const;
    Trap* getTrap(int id) const;
    DropThing* getDropThing(int id) const;
    XGSprite* getXSprite(int id, XSceneUnit kind) const;
    XGSprite* selectXSprite(int x, int y) const;
    bool hasMonster(int x, int y) const;
    bool hasCharacter(int x, int y) const;
    bool checkAttack(XGSprite* unit, const data::XSkillTreeData* skill) const;

    // Moves.
    void updateCharacterMove(proto::m_move_walk_path_toc* message);
    void updateMonsterMove(proto::m_monster_walk_toc* message);
    void updateBiaoCheMove(proto::m_ybc_walk_toc* message);

    void deadMonster(int monsterId, int unused);

    // Followers.
    void createLocalPet(int ownerRoleId, XPoint2D tile, XDir dir, int job);
    void createLocalPet(int ownerRoleId, int job);
    void createMyLocalPet(int ownerRoleId, XPoint2D tile, XDir dir, int job);
    void createMyLocalPet(int ownerRoleId, int job);
    static XPoint2D getLocalPetPos(XPoint2D tile, XDir dir, XLocalPetPos pos);

    // Story sprites.
    void createStorySprite(XSceneUnit kind, int id, int resourceId, const std::string& name, int tileX, int tileY);
    XGSprite* getStorySprite(int id) const;
    void bubbleTalk(int id, const char* text, int unused);
    bool storySpriteMoveTo(int id, int tileX, int tileY);
    void setStorySpritePos(int id, int tileX, int tileY);
    void setStorySpriteNameColor(int id, int rgb);
    void setStorySpriteAction(int id, XAction action);
    void setStorySpriteDir(int id, int dir);
    void addStorySpriteEffect(int id, const std::string& name, int delayMs, float scale, int offsetY, int loopMode,
                              int frameMs, bool rotate, bool behind, int tag);
    void delStorySpriteEffect(int id, int tag);
    void removeStorySprite(int id);
    void updateStorySprites(float dt);

    void update(float dt);
    void destroy();
    /// The HUD ends: `destroy`, then the story sprites, the carts, the setting roles and the map-entry message go
    /// too, so that nothing of the last game outlives it.
    void leaveGame();

    // What a path search on the map asks (XMapSurroundings).
    std::optional<XMapSearchRules> searchRules(int mapId) const override;
    void appendMonsterTiles(std::vector<XPoint2D>& tiles) const override;
    void appendCharacterTiles(std::vector<XPoint2D>& tiles) const override;

    // Views for the world, the HUD and tests.
    const UnitMap<XCharacter>& characters() const { return _characters; }
    const UnitMap<XNpc>& npcs() const { return _npcs; }
    const UnitMap<Pet>& pets() const { return _pets; }
    const UnitMap<MyLocalPet>& myLocalPets() const { return _myLocalPets; }
    const UnitMap<XLocalPet>& localPets() const { return _localPets; }
    const UnitMap<XMonster>& monsters() const { return _monsters; }
    const std::map<int, double>& dyingMonsters() const { return _dyingMonsters; }
    const std::map<int, double>& fadingMonsters() const { return _fadingMonsters; }
    const std::vector<boost::intrusive_ptr<DropThing>>& dropThings() const { return _drops; }
    const std::vector<int>& pickableDropIds() const { return _pickableDropIds; }
    std::size_t serverNpcCount() const { return _serverNpcs.size(); }
    std::size_t stallCount() const { return _stalls.size(); }
    std::size_t settingRoleCount() const { return _settingRoles.size(); }
    std::size_t biaoCheCount() const { return _biaoChes.size(); }
    std::size_t collectionCount() const { return _collections.size(); }
    /// The gather points on the map, by id.
    const UnitMap<XCollection>& collections() const { return _collections; }
    std::size_t trapCount() const { return _traps.size(); }
    std::size_t storySpriteCount() const { return _storySprites.size(); }

private:
    /// Raises the name plates of roles that share a spot so that each reads (after every unit's frame).
    void stackRolePlates();
    ObjectManager();
    ~ObjectManager() override;

    /// Every kind is held by a counted reference; the manager's entry is the only holder, so dropping the entry
    /// deletes the unit.
    template <class T>
    using Owned = boost::intrusive_ptr<T>;

    bool dropsAllowed() const;
    void applyCabinet(XCharacter& character, bool own);
    void updateMonsters(float dt);
    void updateDropThings(float dt);
    void stackDropNames();

    boost::intrusive_ptr<proto::m_map_enter_toc> _mapEnter;
    MyCharacterPtr _myCharacter;
    UnitMap<XCharacter> _characters;
    MyPetPtr _myPet;
    UnitMap<MyLocalPet> _myLocalPets;
    UnitMap<Pet> _pets;
    UnitMap<XLocalPet> _localPets;
    UnitMap<XNpc> _npcs;
    UnitMap<ServerNPC> _serverNpcs;
    UnitMap<Stall> _stalls;
    UnitMap<SettingRole> _settingRoles;
    UnitMap<XMonster> _monsters;
    std::map<int, double> _dyingMonsters;
    std::map<int, double> _fadingMonsters;
    UnitMap<BiaoChe> _biaoChes;
    std::vector<Owned<DropThing>> _drops;
    std::vector<int> _pickableDropIds;
    UnitMap<XCollection> _collections;
    UnitMap<Trap> _traps;
    UnitMap<XGSprite> _storySprites;
    int _nextFollowerKey = 1;
};
