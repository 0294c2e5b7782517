#pragma once

#include <vector>

#include "hud/panels/hud_world.h"
#include "platform/engine/scene.h"

// The sample game behind the HUD's gallery screens: the tables loaded, a role of level 32 in a party of three on
// map 10101, a world that answers with them, and a backdrop.
namespace hud_sample {

class SampleWorld : public XHudWorld {
public:
    int mapId() const override { return 10101; }
    int mapWidth() const override { return 2400; }
    int mapHeight() const override { return 1600; }
    bool hasOwnCharacter() const override { return true; }
    XHudTile ownTile() const override { return {20, 24}; }
    XHudTile ownPixel() const override { return {1280, 780}; }
    std::vector<XHudTile> ownPath() const override { return path; }
    XHudTarget target() const override { return currentTarget; }
    std::int64_t heartbeatDelay() const override { return 80; }

    XHudTarget currentTarget;
    std::vector<XHudTile> path;
};

SampleWorld& world();
void fill(engine::Scene& scene);

}  // namespace hud_sample
