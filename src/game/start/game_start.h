#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_config.h"

// The start of play when the staged loading reaches its last step: the daily timed events of the game
// configuration and the new-day refresh are scheduled on the HUD, the HUD widgets are refreshed from the caches,
// the first requests go out and a pending update notice is shown. The new-day batch asks again for the daily
// panels shortly after every local midnight.

namespace game {

inline constexpr int kSecondsPerDay = 86400;

/// The seconds since midnight of a time of day written "h:m:s" (missing parts are 0).
int secondsOfDay(const std::string& time);

/// When a daily timed event first fires, and whether its window is open at the start of play.
struct DailyTimerPlan {
    std::string key;
    int firstDelay = 0;
    bool fireNow = false;
};

/// The plan of each timed event for now-of-day (seconds since local midnight). An empty end is the begin; a window
/// whose end is now is still open.
std::vector<DailyTimerPlan> planDailyTimers(const std::vector<data::GCDTimer>& timers, int nowOfDay);

/// Seconds until the first new-day batch: one to five minutes after midnight, by the draw 0..239.
int newDayDelay(int nowOfDay, int draw);

/// A gate of the new-day batch: the role level and the main mission reach it; its state is not consulted.
bool newDayGateOpen(const data::FeatureGate& gate, int level, int mainMission);

/// Sends the daily panel requests that the role's gates allow, then refreshes which HUD widgets show.
void updateForNewDay();

/// What the start of play needs of the HUD beyond the handlers' part of it.
class GameStartHud {
public:
    virtual ~GameStartHud() = default;
    /// Schedules a repeating daily call on the HUD under the key, first after that many seconds.
    virtual void scheduleDaily(const std::string& /*key*/, int /*firstDelay*/, std::function<void()> /*fire*/) {}
    virtual void setupHpTypeID(int /*itemTypeId*/) {}
    virtual void setTaskTipVisible(bool /*visible*/) {}
    /// The role display button: "roleshow" frames while other roles are hidden, else "rolehide".
    virtual void setRoleDisplayButton(const std::string& /*normal*/, const std::string& /*pressed*/) {}
    /// Unloads the change-map splash, removes the loading screen and drops the textures no node uses.
    virtual void finishLoadingScreen() {}
    virtual void clearFirstLoading() {}
};

/// The start of play, once, at the last loading step; `draw` gives a whole number below its argument (the random
/// minute of the new-day batch).
void onLoadingOver(GameStartHud& hud, const std::function<int(int)>& draw);

}  // namespace game
