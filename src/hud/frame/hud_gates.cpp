/*
 * Passes gate tests to the mission cache; a refusal repeats the test with a second argument of
 * true.
 */
#include "hud/frame/hud_gates.h"

#include "features/missions/mission_cache.h"

bool hudGateOpen(const data::FeatureGate& gate) {
    return XMissionCache::Instance()->isOpen(gate);
}

void hudGateRefusal(const data::FeatureGate& gate) {
    XMissionCache::Instance()->isOpen(gate, true);
}
