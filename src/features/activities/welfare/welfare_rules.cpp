/*
 * Works out what the welfare pages show from plain values handed in. The hub functions also read
 * the level and mission gates from the game config, and an entry and its dot are tested against
 * the same gate. The other functions depend on their arguments alone, the time included, so
 * callers pass in the hour, the seconds or the local times. Nothing here keeps state between
 * calls.
 */
#include "features/activities/welfare/welfare_rules.h"

#include <algorithm>

#include "data/game_config.h"

namespace activities {

namespace {

bool holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The end hour lies outside: {12, 14} covers 12 and 13 but not 14. A list of fewer than two hours
// is no window, which also keeps the indexing in range.
bool inWindow(const std::vector<int>& window, int hour) {
    return window.size() >= 2 && window[0] <= hour && hour < window[1];
}

}  // namespace

bool hubGatePasses(const data::FeatureGate& gate, int level, int mission) {
    return level >= gate.level && mission >= gate.taskid;
}

std::vector<XActivityItemType> hubEntries(const HubFacts& f) {
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    std::vector<XActivityItemType> entries;
    // Without a kept panel reply the optional is empty and the entry stays out; with one it goes
    // once the taken count equals the row count.
    if (hubGatePasses(gates.onlinereward, f.level, f.mission) && f.onlineTaken && *f.onlineTaken != f.onlineRows) {
        entries.push_back(kActivityOnlineReward);
    }
    if (hubGatePasses(gates.signed_, f.level, f.mission)) entries.push_back(kActivitySignIn);
    if (hubGatePasses(gates.levelgift, f.level, f.mission)) entries.push_back(kActivityLevelGift);
    if (hubGatePasses(gates.motel, f.level, f.mission)) entries.push_back(kActivityStamina);
    if (f.friendInvited) entries.push_back(kActivityFriendInvite);
    if (f.keyReward) entries.push_back(kActivityGiftCode);
    // The silver exchange is gated by the level alone.
    if (f.level >= gates.bank.level) entries.push_back(kActivityBank);
    return entries;
}

std::optional<bool> hubEntryTips(XActivityItemType type, const HubFacts& f, const HubFlags& flags) {
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    switch (type) {
        case kActivitySignIn:
            return flags.signIn && hubGatePasses(gates.signed_, f.level, f.mission);
        case kActivityLevelGift:
            return flags.levelGift && hubGatePasses(gates.levelgift, f.level, f.mission);
        case kActivityStamina:
            return flags.stamina && hubGatePasses(gates.motel, f.level, f.mission);
        case kActivityFriendInvite:
            return flags.phoneBind || flags.phoneInvite || flags.phoneReceive;
        case kActivityOnlineReward:
            return flags.onlineReward;
        default:
            return std::nullopt;
    }
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 0 || month > 11) return 0;
    if (month != 1) return kDays[month];
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
}

// Claimed ids count from 1. With 10 signed days, five configs and group 1 claimed, group 2 is
// claimable, group 3 is claimable and just reached, and groups 4 and 5 are neither.
std::vector<SignGroupState> signGroupStates(int count, int configs, const std::vector<int>& claimed) {
    std::vector<SignGroupState> states(5, SignGroupState{.claimable = true});
    for (int i = 0; i < 5 && i < configs; ++i) {
        auto& s = states[static_cast<std::size_t>(i)];
        if (count < kSignGroupDays[i]) {
            s.claimable = false;
            continue;
        }
        s.reached = true;
        if (holds(claimed, i + 1)) {
            s.claimable = false;
            s.claimed = true;
        }
        s.justReached = count == kSignGroupDays[i];
    }
    return states;
}

int staminaWindow(const std::vector<int>& first, const std::vector<int>& second, int hour) {
    if (inWindow(first, hour)) return 1;
    if (inWindow(second, hour)) return 2;
    return 0;
}

// With no time left the hand rests on a mark: 30 degrees for none taken, 90 for one, up to 330.
// Otherwise it moves by the share of time gone: 2 taken, 600 needed and 150 left give 30 + 60 + 45
// = 135.
float onlineHandAngle(int taken, int needed, int remaining) {
    if (remaining <= 0) return taken >= 6 ? 330.0f : 60.0f * static_cast<float>(taken) + 30.0f;
    // A need of no time from the table counts as no progress rather than a division by zero.
    const float part = needed > 0 ? static_cast<float>(needed - remaining) / static_cast<float>(needed) : 0.0f;
    if (taken >= 1 && taken <= 5) return 30.0f + 60.0f * static_cast<float>(taken - 1) + 60.0f * part;
    return 30.0f * part;
}

std::string clockText(long long seconds) {
    seconds = std::max(0LL, seconds);
    const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    // Hours do not wrap at a day: 3725 gives 01:02:05 and 360000 gives 100:00:00.
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

long long tomorrowWait(long long stamp, long long now, const std::tm& stampLocal, const std::tm& nowLocal) {
    // The day of the month alone cannot tell 5 March from 5 April, so a gap above 86400 seconds
    // also ends the wait. Within the day it runs to local midnight: 23:00:00 leaves 86400 - 82800
    // = 3600.
    if (now - stamp > 86400 || stampLocal.tm_mday != nowLocal.tm_mday) return 0;
    return 86400 - (nowLocal.tm_hour * 3600LL + nowLocal.tm_min * 60LL + nowLocal.tm_sec);
}

}  // namespace activities
