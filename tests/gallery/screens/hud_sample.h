#pragma once

#include "platform/engine/scene.h"

// The sample game behind the HUD's gallery screens: the tables loaded, a role of level 32 and a dark backdrop.
namespace hud_sample {
void fill(engine::Scene& scene);
}
