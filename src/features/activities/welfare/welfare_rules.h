#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace data {
struct FeatureGate;
}

// The rules of the welfare pages, apart from their screens: which hub entries exist and which blink, the days of a
// month, the sign-in groups, the stamina windows, the online reward's clock hand and the next-day wait.

namespace activities {

/// The hub's page types.
enum XActivityItemType : int {
    kActivitySignIn = 0,
    kActivityLevelGift = 1,
    kActivityStamina = 2,
    kActivityBank = 3,
    kActivityFriendInvite = 4,
    kActivityGiftCode = 5,
    kActivityOnlineReward = 6,
};

/// A gate passes when the role's level and main mission reach it; its state is not looked at.
bool hubGatePasses(const data::FeatureGate& gate, int level, int mission);

/// What the hub's entries depend on.
struct HubFacts {
    int level = 0;
    int mission = 0;
    /// The number of online rewards taken in the kept panel reply; empty without one.
    std::optional<int> onlineTaken;
    int onlineRows = 0;
    bool friendInvited = false;
    bool keyReward = false;
};

/// The entries of the hub in their fixed order.
std::vector<XActivityItemType> hubEntries(const HubFacts& facts);

/// The notice flags the red dots read.
struct HubFlags {
    bool signIn = false, levelGift = false, stamina = false, onlineReward = false;
    bool phoneBind = false, phoneInvite = false, phoneReceive = false;
};
/// Whether an entry's dot shows; empty for the entries whose dot is never touched.
std::optional<bool> hubEntryTips(XActivityItemType type, const HubFacts& facts, const HubFlags& flags);

/// Days of a month (0..11) of a year, with February by the leap-year rule.
int daysInMonth(int year, int month);

/// The signed-day thresholds of the five sign-in reward groups.
inline constexpr int kSignGroupDays[5] = {3, 5, 10, 20, 30};

/// The state of one sign-in reward group for a count of signed days.
struct SignGroupState {
    bool reached = false;
    bool claimed = false;
    bool claimable = false;
    /// The count equals the threshold exactly.
    bool justReached = false;
};
/// The groups' states; groups past `configs` stay claimable and unreached, as the page leaves them.
std::vector<SignGroupState> signGroupStates(int count, int configs, const std::vector<int>& claimed);

/// The stamina page's window now: 1 or 2 while inside a window (the first wins where they overlap), else 0.
int staminaWindow(const std::vector<int>& first, const std::vector<int>& second, int hour);

/// The online reward clock hand, in degrees clockwise from the top, for C rewards taken and the seconds left.
float onlineHandAngle(int taken, int needed, int remaining);

/// "%02d:%02d:%02d" of a number of seconds (0 for a negative one).
std::string clockText(long long seconds);

/// The seconds to wait for the next-day reward: 0 once the day of the stamp is over.
long long tomorrowWait(long long stamp, long long now, const std::tm& stampLocal, const std::tm& nowLocal);

}  // namespace activities
