#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "data/game_config.h"
#include "features/missions/mission_types.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"

namespace data {
struct XMissionData;
struct XMissionProp;
}  // namespace data

// The player's missions: the last list the server sent, kept in step with its updates, progress and completions;
// the mission signs of the static NPCs on the map; the automatic walks along the main line; the feature gates
// decided against the main line; and the mission texts of the dialogs, the task panel and the tracker.

/// What the mission cache needs of a static NPC of the current map: its table of the missions whose current step
/// is at it, and its head sign.
class XMissionNpc {
public:
    virtual ~XMissionNpc() = default;
    virtual std::map<int, proto::p_mission_info>& missionTable() = 0;
    /// The status of the sign last shown; XMS_None when none.
    virtual int signState() const = 0;
    virtual void showSign(int status, int kind, int level) = 0;
};

/// What the mission cache needs of the world and the HUD. The world installs its own at launch; until then, and in
/// tests without a world, there are no NPCs, the map is 0 of kind 0 and nothing moves.
class XMissionWorld {
public:
    virtual ~XMissionWorld() = default;

    /// The ids of the static NPCs of the current map.
    virtual std::vector<int> npcIds() const { return {}; }
    /// The static NPC of that id on the current map, or null.
    virtual XMissionNpc* npc(int /*id*/) { return nullptr; }
    virtual int currentMapId() const { return 0; }
    virtual int mapKind() const { return 0; }

    /// The tutorial's state (1 idle ... 3) and its change.
    virtual int tutorialState() const { return 0; }
    virtual void setTutorialState(int /*state*/) {}
    /// Clears the own character's auto-fight and locked monster and queues a walk to the NPC on the tutorial.
    virtual void queueWalkToNpc(int /*npcId*/) {}
    /// The own character walks on to gather at the tile.
    virtual void runToCollect(int /*collectId*/, int /*x*/, int /*y*/) {}

    /// Runs a command link.
    virtual void runEvent(const std::string& /*link*/) {}
    /// Shows the notice of the newly opened story-dungeon strongholds.
    virtual void showStrongholdNotice() {}
    /// Plays a full-screen effect of the game configuration on the top layer.
    virtual void playEffect(const data::GCUiEffect& /*effect*/, const std::string& /*picture*/) {}
};

class XMissionCache {
public:
    static XMissionCache* Instance();

    XMissionCache(const XMissionCache&) = delete;
    XMissionCache& operator=(const XMissionCache&) = delete;

    /// Installs the world (it must outlive its use); nullptr restores the default.
    void setWorld(XMissionWorld* world);

    void setMissionList(const boost::intrusive_ptr<proto::m_mission_list_toc>& list);
    /// Rebuilds the tables and signs of every NPC of the map from the held list.
    void updateMission();
    void updateMission(const proto::m_mission_update_toc& update);
    void UpdateMissionData(const proto::m_mission_listener_toc& progress);
    void recv_mission_do(const proto::m_mission_do_toc& done);

    /// The current main-line mission id: 0 without a list.
    int mainMissionID() const;
    bool showJoinFaction() const;
    /// The feature gate test; with tips the reason of a closed gate is shown.
    bool getFunIsOpenByMission(int mainMissionId, const data::FeatureGate& gate, bool tips) const;
    /// The same against the current main mission.
    bool isOpen(const data::FeatureGate& gate, bool tips = false) const {
        return getFunIsOpenByMission(mainMissionID(), gate, tips);
    }

    static std::string missionKeyWord(int kind, int bigGroup, int number);
    static std::string missionStatus(int status, int level);
    static int missionColor(int kind);
    static std::string makeMissonVo(const proto::p_mission_info& record, bool longText);
    static std::vector<data::XMissionProp> getRewardChoose(const data::XMissionData& mission);
    static void getRewardChooseID(const data::XMissionData& mission, std::vector<int>& ids);

    static std::string htmlFNPC(int npcId, int recvType);
    static std::string htmlFMonster(int monsterId, int x, int y);
    static std::string htmlFMonsterProp(int monsterId, int x, int y, int itemTypeId);
    static std::string htmlFCollect(int collectId, int x, int y, int itemTypeId);

    /// The held list, or null before the first one.
    proto::m_mission_list_toc* list() const { return _list.get(); }
    /// Forgets the held list (a new login).
    void clear() { _list.reset(); }

    /// The NPC whose dialog the player opened last.
    static int curMissionNpcID;

private:
    XMissionCache() = default;
    XMissionWorld& world() const;
    /// The step index of a record clamped to the mission's steps; -1 without steps.
    static int clampedStep(proto::p_mission_info& record, const data::XMissionData& mission);
    /// False when the country rule skips the step.
    bool countryAllows(int recvType) const;
    void setNpcSign(XMissionNpc& npc);
    void placeRecord(proto::p_mission_info& record, const data::XMissionData& mission, bool update);
    void mainLineFollowUp(const proto::p_mission_info& record, const data::XMissionData& mission, int npcId);

    boost::intrusive_ptr<proto::m_mission_list_toc> _list;
    XMissionWorld* _world = nullptr;
};

bool missionSort(const proto::p_mission_info& a, const proto::p_mission_info& b);
bool missionSortForFamily(const proto::p_mission_info& a, const proto::p_mission_info& b);
bool missionSortForFaction(const proto::p_mission_info& a, const proto::p_mission_info& b);
