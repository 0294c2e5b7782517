/*
 * Builds the mission table, with its nested counters, rewards and states, and the table of jumps
 * between maps. Each enabled mission row is turned into one record by the local readers and then
 * moved into the map under its id. Mission lookups give write access to the stored record, while
 * jump lookups are read-only. Loading either table first empties its map, so earlier pointers into
 * it become invalid.
 */
#include "data/mission_tables.h"

#include "data/table_reader.h"

namespace data {

namespace {

XMissionModelStatus readStatus(const XmlRow& row) {
    // Starts with npc_id -1, which survives when the state has no "npc" child.
    XMissionModelStatus status;
    // Every child is looked at by name: a later "npc" replaces the NPC and adds its lines after the earlier ones.
    for (const auto& child : rowsFrom(row, nullptr)) {
        if (child.name() != "npc") continue;
        status.npc_id = child.integer("npc_id");
        status.recv_type = child.integer("recv_type");
        for (const auto& line : rowsFrom(child, "dialog")) status.dialogs.push_back(line.text("content"));
    }
    return status;
}

XMissionData readMission(const XmlRow& row) {
    // The flag is set to true without reading it, because loadXml has already dropped the rows
    // that are not enabled.
    XMissionData mission{.id = row.integer("id"),
                         .enable = true,
                         .name = row.text("name"),
                         .category = row.integer("category"),
                         .desc = row.text("desc"),
                         .desc_ext = row.text("desc_ext"),
                         .type = row.integer("type"),
                         .mission_model = row.integer("mission_model"),
                         .big_group = row.integer("big_group"),
                         .small_group = row.integer("small_group"),
                         .time_limit_type = row.integer("time_limit_type"),
                         .gender = row.integer("gender"),
                         .faction = row.integer("faction"),
                         .need_team = row.integer("need_team"),
                         .need_family = row.integer("need_family"),
                         .min_level = row.integer("min_level"),
                         .max_level = row.integer("max_level"),
                         .max_do_times = row.integer("max_do_times"),
                         .pre_mission_id = row.integer("pre_mission_id"),
                         .auto_receive = row.integer("auto_receive"),
                         .auto_finish = row.integer("auto_finish"),
                         .begin_event = row.text("begin_event"),
                         .end_event = row.text("end_event")};
    for (const auto& listener : rowsFrom(row.child("listener_data"), "mission_listener_data")) {
        // The last member, text, starts empty because the file has no value for it.
        mission.listeners.push_back(
            {listener.integer("type"), listener.integer("value"), listener.integer("need_num"), {}});
    }
    const auto reward = row.child("mission_reward_data");
    // This assignment replaces the whole reward, including its props, so it has to come before the
    // loop that appends them.
    mission.reward = {.rollback_times = reward.integer("rollback_times"),
                      .attr_reward_formula = reward.integer("attr_reward_formula"),
                      .exp = reward.integer("exp"),
                      .silver = reward.integer("silver"),
                      .gold = reward.integer("gold"),
                      .family_score = reward.integer("family_score"),
                      .funds = reward.integer("funds"),
                      .prop_reward_formula = reward.integer("prop_reward_formula")};
    for (const auto& prop : rowsFrom(reward, "p_mission_prop")) {
        mission.reward.props.push_back({prop.integer("prop_id"), prop.integer("prop_num"), prop.integer("prop_level"),
                                        prop.integer("prop_quality"), prop.integer("prop_sub_quality"),
                                        prop.integer("category")});
    }
    for (const auto& status : rowsFrom(row.child("model_status_data"), "status")) {
        // The position in this list is the state number used to look a state up, so each element
        // is added in file order, even one without an NPC. Skipping one would shift the states
        // after it.
        mission.statuses.push_back(readStatus(status));
    }
    return mission;
}

}  // namespace

void XMissionXml::loadXml() {
    readRecords(
        {"mission_data.xml", "mission"}, [this] { _missions.clear(); },
        [this](const XmlRow& row) {
            // A mission that does not say it is enabled is left out.
            if (!row.flag("enable")) return;
            auto mission = readMission(row);
            // For repeated ids the first enabled mission stays. A disabled one never gets here, so
            // it does not block a later enabled record with the same id.
            _missions.try_emplace(mission.id, std::move(mission));
        });
}

// The pointer is not const: whatever a caller changes, such as emptying begin_event, stays changed
// in the shared table until the next load.
XMissionData* XMissionXml::getData(int id) {
    return findIn(_missions, id);
}

// The number of entries selects the rule. With {0, 11, 12, 13} and country 2 the result is 12;
// with {11} it is 11 for every country; with two or three entries it is 0.
int XMapJumpData::passingFor(int country) const {
    if (passing.size() == 4) return valueAt(passing, country);
    return passing.size() == 1 ? passing.front() : 0;
}

void XMapJumpXml::loadXml() {
    readRecords(
        {"map_jump.xml"}, [this] { _jumps.clear(); },
        [this](const XmlRow& row) {
            const auto fromTo = row.values<2>("from_to");
            const auto pos = row.values<2>("pos");
            // The key has a direction: a row with from_to 1 and 2 is found under {1, 2} but not
            // under {2, 1}, which needs its own row. The two values of pos become x and y.
            _jumps.try_emplace({fromTo[0], fromTo[1]}, XMapJumpData{pos[0], pos[1], row.integers("passing")});
        });
}

const XMapJumpData* XMapJumpXml::find(const XMapJumpKey& key) const {
    return findIn(_jumps, key);
}

}  // namespace data
