#pragma once

#include <map>
#include <string>
#include <vector>

// The missions ("xmllib/mission_data.xml": texts, conditions, the NPC and dialog of each state, progress counters,
// rewards) and the jumps between maps ("xmllib/map_jump.xml") that the map router follows.

namespace data {

struct XMissionModelStatus {
    int npc_id = -1;  // -1: the state names no NPC
    int recv_type = 0;
    std::vector<std::string> dialogs;
};

struct XMissionXlistener {
    int type = 0;
    int value = 0;
    int need_num = 0;
    std::string text;  // not in the file
};

struct XMissionProp {
    int prop_id = 0;
    int prop_num = 0;
    int prop_level = 0;
    int prop_quality = 0;
    int prop_sub_quality = 0;
    int category = 0;
};

struct XMissionReward {
    int rollback_times = 0;
    int attr_reward_formula = 0;
    int exp = 0;
    int silver = 0;
    int gold = 0;
    int family_score = 0;
    int funds = 0;
    int prop_reward_formula = 0;
    std::vector<XMissionProp> props;
};

struct XMissionData {
    int id = 0;
    bool enable = false;
    std::string name;
    int category = 0;
    std::string desc;  // a format filled with the current and needed count of each counter
    std::string desc_ext;
    int type = 0;
    int mission_model = 0;
    int big_group = 0;
    int small_group = 0;
    int time_limit_type = 0;
    int gender = 0;
    int faction = 0;
    int need_team = 0;
    int need_family = 0;
    int min_level = 0;
    int max_level = 0;
    int max_do_times = 0;
    int pre_mission_id = 0;
    int auto_receive = 0;
    int auto_finish = 0;
    std::string begin_event;  // emptied by the mission cache once it has run
    std::string end_event;
    std::vector<XMissionModelStatus> statuses;  // by the state number the server reports
    std::vector<XMissionXlistener> listeners;
    XMissionReward reward;
};

class XMissionXml {
public:
    static XMissionXml* Instance() {
        static XMissionXml table;
        return &table;
    }
    void loadXml();
    /// Null also for a mission that the file holds but does not enable.
    XMissionData* getData(int id);
    const std::map<int, XMissionData>& all() const { return _missions; }

private:
    std::map<int, XMissionData> _missions;
};

struct XMapJumpKey {
    int from = 0;
    int to = 0;
    auto operator<=>(const XMapJumpKey&) const = default;
};

struct XMapJumpData {
    int x = 0;
    int y = 0;
    std::vector<int> passing;

    /// The map the way leads through: with four entries the one of the own country's position (0 none, 1 to 3),
    /// with one entry that one; 0 for any other count or a position outside the list.
    int passingFor(int country) const;
};

class XMapJumpXml {
public:
    static XMapJumpXml* Instance() {
        static XMapJumpXml table;
        return &table;
    }
    void loadXml();
    const XMapJumpData* find(const XMapJumpKey& key) const;
    /// Searched by the map router.
    const std::map<XMapJumpKey, XMapJumpData>& all() const { return _jumps; }

private:
    std::map<XMapJumpKey, XMapJumpData> _jumps;
};

}  // namespace data
