#pragma once

#include "server/core/handlers.h"

// What other features of the local server reach of the welfare module: the map, fight and mission features tell it,
// where it happens, that a role killed, gathered, handed in a mission, brought a cart home or joined the world
// boss's fight (the activities of "xmllib/daily_active.xml"
// name in their "mission" attribute the kind they count); and the next-day reward answers the VIP reward request of
// level 0.

namespace server::welfare {

inline constexpr int kCountsKills = 1;
inline constexpr int kCountsGathers = 4;
inline constexpr int kCountsMissions = 6;
inline constexpr int kCountsEscorts = 7;    // an escort's reward collected
inline constexpr int kCountsWorldBoss = 8;  // an entry into the world boss's fight

/// One more of that kind done by the role today.
void activityDone(Request& r, int roleId, int kind);

/// Whether a reward box of the day's activities is reached and not yet taken: the login lights the daily icon by it.
bool dailyBoxWaiting(Request& r, int roleId);

/// Answers m_vip_get_reward_tos for level 0, the next-day reward: once per role, from the day after its creation.
/// The module that answers the other levels hands level 0 here.
void nextDayReward(Request& r);

}  // namespace server::welfare
