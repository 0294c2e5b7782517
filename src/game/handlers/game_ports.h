#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "data/game_config.h"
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
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace proto {
class p_pos;
class p_map_role;
class p_map_monster;
class p_map_dropthing;
class p_map_collect;
class p_map_server_npc;
class p_map_trap;
class p_map_ybc;
class p_map_pet;
class p_map_stall;
class p_active_jump_point;
class p_goods;
class p_sys_config;
class m_map_enter_toc;
class m_move_walk_path_toc;
class m_monster_walk_toc;
class m_ybc_walk_toc;
class m_fight_attack_toc;
class m_team_invite_toc;
class m_shortcut_init_toc;
class m_world_boss_fb_fight_stop_toc;
}  // namespace proto

// The parts of the game that the receive handlers reach and that live above them or beside them: the shell, the
// screens, the world with its units, and the HUD. Each is installed at launch by the part that owns it; until then,
// and in tests, a default does nothing. The HUD and the units exist only part of the time, so they are reached
// through accessors that give null while they are missing, and every handler tests them.

namespace game {

/// A player's figure on the map (the own character or another player).
class RoleUnit {
public:
    virtual ~RoleUnit() = default;
    virtual std::string name() const { return {}; }
    /// The school and head picture the role is shown with; 0 when unknown.
    virtual int category() const { return 0; }
    virtual int head() const { return 0; }
    virtual void bubble(const std::string& /*text*/, int /*showMs*/, int /*delayMs*/) {}
    virtual void face(const std::string& /*text*/, int /*a*/, int /*showMs*/) {}
    virtual void setDeading() {}
    /// The first int is read by nobody; the position's tile is where the role stands again.
    virtual void relive(int /*unused*/, int /*hp*/, int /*mp*/, const proto::p_pos& /*pos*/, int /*status*/) {}
    virtual void setTilePos(int /*x*/, int /*y*/) {}
    virtual void reset(const proto::p_map_role& /*record*/) {}
};

/// The player's own character.
class OwnCharacter : public RoleUnit {
public:
    virtual void stopCollect() {}
    virtual void setHook(bool /*on*/) {}
    /// Opens the gather bar on the gather point.
    virtual void showCollectTar(const proto::p_map_collect& /*target*/) {}
    /// No target, gather start time 0, gather bar hidden.
    virtual void resetGather() {}
    virtual bool autoFight() const { return false; }
    virtual void setAutoFight(bool /*on*/) {}
    /// Walks to the tile and stops that many tiles short.
    virtual void moveTo(int /*x*/, int /*y*/, int /*tilesShort*/) {}
    virtual void addEffect(const data::GCRoleEffect& /*effect*/) {}
};

class MonsterUnit {
public:
    virtual ~MonsterUnit() = default;
    virtual void bubble(const std::string& /*text*/, int /*showMs*/, int /*delayMs*/) {}
    virtual void reset(const proto::p_map_monster& /*record*/) {}
};

class ServerNpcUnit {
public:
    virtual ~ServerNpcUnit() = default;
    virtual void setMapServerNPC(const proto::p_map_server_npc& /*record*/) {}
};

/// The world of the current map: the object manager, the map, its router and command links.
class GameWorld {
public:
    virtual ~GameWorld() = default;

    // Units, reached by id; null while missing.
    virtual OwnCharacter* ownCharacter() { return nullptr; }
    virtual RoleUnit* character(int /*roleId*/) { return nullptr; }
    virtual MonsterUnit* monster(int /*id*/) { return nullptr; }
    virtual ServerNpcUnit* serverNpc(int /*id*/) { return nullptr; }
    /// The id of the own pet (0 none).
    virtual int ownPetId() const { return 0; }
    /// Whether a tile from the server lies on the map (any tile while none is loaded): the one check of a place.
    virtual bool onMap(int /*x*/, int /*y*/) const { return true; }

    // The object manager.
    virtual void setMapEnterMessage(const boost::intrusive_ptr<proto::m_map_enter_toc>& /*message*/) {}
    /// The units of the held map-entry message, in the order of the map entry.
    virtual void createMyCharacter() {}
    virtual void createCharacters() {}
    virtual void createNpcs() {}
    virtual void createMonsters() {}
    virtual void createBiaoChes() {}
    virtual void createServerNpcs() {}
    virtual void createCollections() {}
    virtual void createPets() {}
    virtual void createDropThings() {}
    virtual void createStalls() {}
    virtual void createSettingRoles() {}
    virtual void createTraps() {}

    virtual void createCharacter(const proto::p_map_role& /*record*/) {}
    virtual void createMonster(const proto::p_map_monster& /*record*/, bool /*entered*/) {}
    virtual void createDropThing(const proto::p_map_dropthing& /*record*/) {}
    virtual void createCollection(const proto::p_map_collect& /*record*/) {}
    virtual void createServerNpc(const proto::p_map_server_npc& /*record*/) {}
    virtual void createTrap(const proto::p_map_trap& /*record*/) {}
    virtual void createBiaoChe(const proto::p_map_ybc& /*record*/) {}
    virtual void createPet(const proto::p_map_pet& /*record*/) {}
    virtual void createMyPet(const proto::p_map_pet& /*record*/) {}
    virtual void createStall(const proto::p_map_stall& /*record*/) {}

    virtual void removeCharacter(int /*id*/) {}
    virtual void removeMonster(int /*id*/) {}
    virtual void quitMonster(int /*id*/) {}
    virtual void deadMonster(int /*id*/, int /*unused*/) {}
    virtual void removeDropThing(int /*id*/) {}
    virtual void removeCollection(int /*id*/) {}
    virtual void removeServerNpc(int /*id*/) {}
    virtual void removeTrap(int /*id*/) {}
    virtual void removeBiaoChe(int /*id*/) {}
    virtual void removePet(int /*id*/) {}
    virtual void removeStall(int /*id*/) {}
    /// The object manager lets go of the own pet.
    virtual void releaseMyPet() {}

    virtual void updateCharacterMove(proto::m_move_walk_path_toc& /*message*/) {}
    virtual void updateMonsterMove(proto::m_monster_walk_toc& /*message*/) {}
    virtual void updateBiaoCheMove(proto::m_ybc_walk_toc& /*message*/) {}
    virtual void recvFightAttack(proto::m_fight_attack_toc& /*message*/) {}

    // Dummy roles of the country maps.
    virtual void box9Init(const std::vector<proto::p_map_role>& /*roles*/) {}
    virtual void box9Add(const proto::p_map_role& /*role*/) {}
    virtual void box9Del(int /*roleId*/) {}
    virtual void box9Enter(int /*x*/, int /*y*/) {}

    // The map.
    virtual int currentMapId() const { return 0; }
    /// The map kind (`type` of the map table).
    virtual int mapType() const { return 0; }
    /// The dungeon flag of the loaded map file.
    virtual bool mapIsDungeon() const { return false; }
    virtual void setMapLoaded(bool /*loaded*/) {}
    virtual void loadMap(int /*mapId*/, const std::string& /*name*/, int /*type*/,
                         const std::vector<proto::p_active_jump_point>& /*jumps*/) {}
    virtual void setLoadTileAsync() {}
    /// The player's map scale setting in percent, applied to the scene scale (raised to its lower limit).
    virtual void applySceneScale(int /*percent*/) {}
    virtual void addServerActiveJumps(const std::vector<proto::p_active_jump_point>& /*points*/) {}
    virtual void delServerActiveJumps(const std::vector<proto::p_active_jump_point>& /*points*/) {}
    /// The destination of a cross-map walk (0 none), and its end.
    virtual int pendingDestination() const { return 0; }
    virtual void clearPendingDestination() {}
    /// Drops the first way point of the cross-map route and walks on to the next one, when one remains.
    virtual void continueRoute() {}
    virtual void clearMoveWayPoints() {}

    /// Runs a command link.
    virtual void runEvent(const std::string& /*link*/) {}
    virtual bool storyMode() const { return false; }
};

/// The heads-up display of the game scene and its widgets. It exists only in the game scene; its widgets test
/// their own presence.
class GameHud {
public:
    virtual ~GameHud() = default;

    virtual bool firstLoading() const { return false; }
    virtual void changeState(int /*state*/) {}
    virtual void updateWidgetVisable() {}
    virtual void showMapName(const std::string& /*name*/) {}
    virtual void checkMaskDialogAndSetVisable() {}

    // Map-change splash.
    virtual void splashProgress(int /*percent*/) {}
    virtual void splashReload() {}
    virtual void splashDone() {}

    // Team widgets, banners and alerts.
    virtual void setTeamInfo() {}
    virtual void updateTeamRequest() {}
    virtual void teamInvite(proto::m_team_invite_toc& /*message*/) {}
    virtual void recvMianSi() {}
    virtual void fightEffect(bool /*on*/) {}
    virtual void alarmOn(int /*kind*/) {}
    virtual void alarmOff() {}
    virtual void hideFightJJCPanel() {}
    virtual void setTargetNvpuNodeVisable(bool /*visible*/) {}
    /// The chat strip line.
    virtual void setChatLine(const std::string& /*markup*/) {}

    // Role head, icon bar, task tracker, shortcut bar, tutorial.
    virtual void roleHeadReset() {}
    virtual void roleHeadShowTips() {}
    virtual void roleHeadUpdateTips() {}
    virtual void setCountryBlink(bool /*on*/, bool /*blink*/) {}
    virtual void iconsReset() {}
    virtual void iconsUpdateActivyTips() {}
    virtual void iconsResetOnlineReward() {}
    virtual void iconsUpdateIAPTips() {}
    virtual void taskInfoReset() {}
    virtual void hideShortcutSubPanel() {}
    virtual void showTutorial(int /*id*/) {}

    // In-dungeon layers.
    virtual void storyDungeonLayer(bool /*enter*/, std::int64_t /*endTime*/) {}
    virtual void adventureDungeonLayer(bool /*enter*/, std::int64_t /*endTime*/, int /*dungeonId*/) {}
    virtual void dropDownLayer(bool /*enter*/) {}
    virtual void worldBossCountdown(bool /*enter*/) {}
    virtual void worldBossFightLayer(bool /*hideOnly*/) {}

    // Top layer.
    virtual void effect(const data::GCUiEffect& /*effect*/, const std::string& /*picture*/) {}
    virtual void showFlower() {}
    virtual void silverDropEffect() {}
};

/// The shell and the screens opened from the handlers.
class GameShell {
public:
    virtual ~GameShell() = default;

    // Scenes and login.
    virtual void enterScene(int /*scene*/) {}
    virtual void sendLoginRole(int /*roleId*/) {}
    virtual void saveLoginInfo(int /*roleId*/, int /*secondValue*/) {}
    virtual void chooseRole(int /*roleId*/, int /*category*/) {}
    /// The opening video or story after a role creation, which ends in the role login.
    virtual void playCreatedRoleIntro() {}
    virtual void roleNameExists() {}
    virtual void clearPlistCache() {}

    // Server clock (XGame), kept here so that the heartbeat and the role login can set it.
    virtual std::int64_t serverTime() const { return _serverTime; }
    virtual void setServerTime(std::int64_t t) { _serverTime = t; }
    virtual std::int64_t lastServerTime() const { return _lastServerTime; }
    virtual void setLastServerTime(std::int64_t t) { _lastServerTime = t; }
    virtual void setServerOpenTime(std::int64_t t) { _openTime = t; }
    virtual std::int64_t serverOpenTime() const { return _openTime; }
    virtual void setStallFinishTime(std::int64_t t) { _stallFinish = t; }
    virtual std::int64_t stallFinishTime() const { return _stallFinish; }

    // Player settings.
    virtual void resetSettings(const proto::p_sys_config& config);
    virtual const proto::p_sys_config& settings() const;
    virtual void setVolumes(double /*music*/, double /*effect*/) {}
    virtual bool autoPlayMapVoice() const { return false; }
    virtual void playVoice(const std::string& /*location*/) {}
    virtual void stopMusic() {}
    /// The app's writable folder.
    virtual std::string writablePath() const { return {}; }

    /// The shortcut cache takes the server's shortcut layout.
    virtual void recvShortcutInit(const boost::intrusive_ptr<proto::m_shortcut_init_toc>& /*message*/) {}

    // Message boxes and the dialog stack.
    virtual void messageBox(const std::string& /*text*/) {}
    virtual void confirmBox(const std::string& /*text*/, std::function<void()> /*ok*/,
                            std::function<void()> /*cancel*/) {}
    virtual void marquee(const std::string& /*text*/) {}
    virtual void closePanel(int /*tag*/) {}
    /// Closes the panel with the tag among the dialog stack's children.
    virtual void closeChildPanel(int /*tag*/) {}

    // Screens.
    virtual void openFriendPanel(int /*roleId*/) {}
    virtual void openEquipDetails(const proto::p_goods& /*goods*/) {}
    virtual void openGoodsDetails(int /*goodsId*/, int /*typeId*/, int /*amount*/) {}
    virtual void openTitles() {}
    virtual void openFamilyHub() {}
    virtual void refreshFamilyHubTips() {}
    virtual void refreshActivityHub() {}
    virtual void showReliveLayer(int /*kind*/, int /*a*/, int /*b*/, const std::string& /*killer*/) {}
    virtual void showDungeonResult(bool /*won*/, int /*failType*/, bool /*autoClose*/) {}
    virtual void showWorldBossResult(proto::m_world_boss_fb_fight_stop_toc& /*message*/) {}
    virtual void showAdventureOpenTips(int /*type*/) {}
    /// The screen chosen on the failure panel, else the dungeon screen on that page (0: none).
    virtual void openReturnScreen(int /*choice*/, int /*dungeonPage*/) {}
    virtual void showUpdateNotice() {}
    /// The update notice pending in the game-info file; clearing it saves the file.
    virtual bool noticePending() const { return false; }
    virtual void clearNoticePending() {}
    /// The chosen arena opponent.
    virtual int arenaTarget() const { return 0; }

private:
    std::int64_t _serverTime = 0;
    std::int64_t _lastServerTime = 0;
    std::int64_t _openTime = 0;
    std::int64_t _stallFinish = 0;
};

GameWorld& world();
GameShell& shell();
/// The HUD, or null outside the game scene.
GameHud* hud();

/// Install ports that outlive their use; nullptr restores the default.
void setWorld(GameWorld* world);
void setShell(GameShell* shell);
void setHud(GameHud* hud);

}  // namespace game
