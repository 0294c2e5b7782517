/*
 * Turns visibility flags into slot numbers, slot numbers into window points, and a held panel
 * message with a table time into a countdown state. The functions keep nothing between calls, so
 * the icon bar can work everything out again at each refresh.
 */
#include "hud/widgets/icon_bar_rules.h"

#include "foundation/saturating.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/text_format.h"

std::array<std::optional<int>, kPackedIcons> packIcons(const std::array<bool, kPackedIcons>& visible) {
    std::array<std::optional<int>, kPackedIcons> slots{};
    int next = 0;
    for (int i = 0; i < kPackedIcons; ++i) {
        if (visible[static_cast<std::size_t>(i)] && next < kIconSlots) slots[static_cast<std::size_t>(i)] = next++;
    }
    return slots;
}

XIconPoint iconSlotPoint(int slot, float width, float height, float scale) {
    static constexpr float kRowY[] = {75, 145, 215};
    static constexpr float kFirstRow[] = {115, 185, 255, 325, 395};
    static constexpr float kSecondRow[] = {185, 255, 325, 395};
    static constexpr float kThirdRow[] = {115, 185, 255};
    // Slots 0 to 4 fill the first row, 5 to 8 the second and later ones the third; the slot must
    // not be negative. At scale 1, slot 6 takes index 1 of the second row and stands at width -
    // 255, height - 145.
    if (slot < 5) return {width - kFirstRow[slot] * scale, height - kRowY[0] * scale};
    if (slot < 9) return {width - kSecondRow[slot - 5] * scale, height - kRowY[1] * scale};
    return {width - kThirdRow[(slot - 9) % 3] * scale, height - kRowY[2] * scale};
}

std::optional<int> nextOnlineReward(const proto::m_system_reward_online_reward_panel_toc* panel) {
    if (!panel) return std::nullopt;
    const auto taken = static_cast<int>(panel->m_taken.size());
    if (taken >= kOnlineRewardCount) return std::nullopt;
    return taken + 1;
}

XOnlineCountdown onlineCountdown(const proto::m_system_reward_online_reward_panel_toc* panel,
                                 std::optional<int> needTime) {
    if (!nextOnlineReward(panel) || !needTime) return {};
    const int left = sat::sub(*needTime, panel->m_next_time);
    if (left > 0) return {.secondsLeft = left, .running = true, .ready = false};
    return {.secondsLeft = 0, .running = true, .ready = true};
}

std::string countdownText(int seconds) {
    // Minutes wrap at 60 while hours keep growing: 3725 gives 01:02:05.
    return formatText("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}
