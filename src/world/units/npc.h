#pragma once

#include <map>

#include "features/missions/mission_types.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "world/units/moving_unit.h"

// The non-player units that talk: an NPC placed by the map file, with its mission sign, its job picture and the
// dialog it opens when tapped, and a server NPC, a moving unit that the server drives.

namespace proto {
class p_map_server_npc;
}

class XNpc : public XGSprite {
public:
    XNpc();
    ~XNpc() override;

    /// The NPCs' sheets "plist/npc/npc_<n>.plist" with their textures, from 0 up to the first missing: loaded at
    /// the game's first loading, and kept.
    static void loadSheets();

    void reset(int npcId, int tileX, int tileY);
    bool canBeAttack() override { return false; }
    void showSelect(bool on) override;
    void updateNameNode() override;
    void showName(int dy) override;
    void showJob(int dy);
    void showSign(XMissionStatus status, int missionType, int level);
    bool isActionLive(int actionId) const;
    /// The NPC's functions that are offered now, in table order.
    std::vector<int> offeredActions() const;
    void showTip();

    std::map<int, proto::p_mission_info> missions;
    int jobId() const { return _jobId; }
    int sort() const { return _sort; }
    XMissionStatus missionStatus() const { return _missionStatus; }
    /// The name of the sign's animation, empty when none is shown.
    const std::string& signName() const { return _signName; }

private:
    engine::Node* _sign = nullptr;  // child of the body node
    engine::Node* _job = nullptr;   // child of the name node
    int _jobId = 0;
    XMissionStatus _missionStatus = XMS_None;
    int _sort = 0;
    std::string _signName;
};

using XNpcPtr = boost::intrusive_ptr<XNpc>;

class ServerNPC : public XRole {
public:
    ServerNPC();
    ~ServerNPC() override;

    virtual void reset(proto::p_map_server_npc*) {}
    void setMapServerNPC(proto::p_map_server_npc* record);
    proto::p_map_server_npc* getMapServerNPC() const { return _record.get(); }
    bool isDialogNPC() const;
    /// The monster type it is drawn with (none: drawn as a monster of its own resource).
    int monsterType() const { return 0; }

private:
    boost::intrusive_ptr<proto::p_map_server_npc> _record;
    std::uint8_t _flag = 1;
};
