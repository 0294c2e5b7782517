#pragma once

#include <vector>

#include "hud/panels/hud_world.h"
#include "platform/engine/scene.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"

// The sample game behind the HUD's gallery screens: the tables loaded, a role of level 32 in a party of two on
// map 10001, a world that answers with them, and a backdrop.
namespace hud_sample {

class SampleWorld : public XHudWorld {
public:
    int mapId() const override { return 10001; }
    int mapWidth() const override { return 2400; }
    int mapHeight() const override { return 1600; }
    bool hasOwnCharacter() const override { return true; }
    XHudTile ownTile() const override { return {20, 24}; }
    XHudTile ownPixel() const override { return {1280, 780}; }
    std::vector<XHudTile> ownPath() const override { return path; }
    XHudTarget target() const override { return currentTarget; }
    std::vector<XHudJump> jumpPoints() const override { return {{1, 11000, {34, 8}}, {2, 20001, {6, 40}}}; }
    std::vector<XHudNpc> staticNpcs() const override {
        return {{101, {900, 1100}}, {102, {1500, 700}}, {103, {600, 400}}};
    }
    std::vector<XHudMember> teamMembers() const override {
        return {{.self = true, .mapId = 10001, .tile = {20, 24}}, {.self = false, .mapId = 10001, .tile = {30, 14}}};
    }
    std::int64_t heartbeatDelay() const override { return 80; }

    XHudTarget currentTarget;
    std::vector<XHudTile> path;
};

SampleWorld& world();
void fill(engine::Scene& scene);

/// A main-line mission record of the sample line.
proto::p_mission_info missionRecord(int id, int status, int step);
/// Three missions of the sample line: one to hand in, one under way, one to take.
void holdMissions();
/// Two learned skills on the first two slots of the shortcut bar.
void holdShortcuts();

}  // namespace hud_sample
