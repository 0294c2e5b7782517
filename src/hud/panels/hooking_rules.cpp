/*
 * Works on the values passed in and keeps no state: it brings a skill list to its fixed length,
 * moves a skill between slots, reads a typed percentage and picks a potion.
 */
#include "hud/panels/hooking_rules.h"

#include <algorithm>
#include <charconv>

std::vector<int> hookSlots(const std::vector<int>& stored) {
    std::vector<int> slots(
        stored.begin(),
        stored.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(stored.size()), kHookSkillSlots));
    slots.resize(kHookSkillSlots, 0);
    return slots;
}

void placeHookSkill(std::vector<int>& slots, int slot, int skillId) {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
    // Must run before the write, which it would otherwise undo: {7, 8, 0} with 7 put into slot 2
    // becomes {0, 8, 7}.
    for (int& held : slots) {
        if (skillId != 0 && held == skillId) held = 0;
    }
    slots[static_cast<std::size_t>(slot)] = skillId;
}

int hookHpPercent(const std::string& typed) {
    int value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // A number too large for int also ends here and gives 0, not 100.
    if (error != std::errc{} || typed.empty()) return 0;
    (void)end;
    return std::clamp(value, 1, 100);
}

int defaultHpPotion(const std::map<int, int>& medicines, const std::function<int(int typeId)>& held) {
    for (const auto& [sort, typeId] : medicines) {
        if (held(typeId) > 0) return typeId;
    }
    return 0;
}
