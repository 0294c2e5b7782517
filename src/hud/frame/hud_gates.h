#pragma once

#include "data/game_config.h"

// The feature gates as the HUD tests them: the mission cache's rule against the current main-line mission.

bool hudGateOpen(const data::FeatureGate& gate);
/// Tells why the gate is shut: the level it asks for, or the mission that opens it.
void hudGateRefusal(const data::FeatureGate& gate);
