#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace proto {
class m_system_reward_online_reward_panel_toc;
}

// The icon bar's rules: which grid slot each shown icon takes, and the online-reward countdown.

/// The packed icons in their order.
enum XIconLink { IconMap, IconMail, IconRecharge, IconDaily, IconGuide, IconActivity, IconTomorrow, IconShare };
inline constexpr int kPackedIcons = 8;
inline constexpr int kIconSlots = 12;

/// The slot of each icon (nothing for a hidden one): the shown icons take slots 0, 1, 2 ... in the icon order.
std::array<std::optional<int>, kPackedIcons> packIcons(const std::array<bool, kPackedIcons>& visible);

/// The design point of a grid slot for a window of W x H and the UI scale.
struct XIconPoint {
    float x = 0;
    float y = 0;
};
XIconPoint iconSlotPoint(int slot, float width, float height, float scale);

inline constexpr int kOnlineRewardCount = 6;

/// The countdown to the next online reward. Without a held panel message, with every reward taken or with the
/// next reward missing from the table, nothing counts down and the label is empty.
struct XOnlineCountdown {
    /// Seconds left; 0 when none is running.
    int secondsLeft = 0;
    /// The label is shown.
    bool running = false;
    /// The next reward can be taken now.
    bool ready = false;
};
/// `needTime` is the table's online time for reward `taken + 1`, nothing when the table lacks it.
XOnlineCountdown onlineCountdown(const proto::m_system_reward_online_reward_panel_toc* panel,
                                 std::optional<int> needTime);
/// The next reward's number (1-based) for a held panel; nothing when every reward is taken or none is held.
std::optional<int> nextOnlineReward(const proto::m_system_reward_online_reward_panel_toc* panel);
/// "%02d:%02d:%02d".
std::string countdownText(int seconds);
