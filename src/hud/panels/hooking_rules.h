#pragma once

#include <string>
#include <vector>

// The auto-battle settings' rules: the six skill slots and the potion percentage.

inline constexpr int kHookSkillSlots = 6;

/// The six skill slots of a stored list: a shorter list is padded with empty slots (0), a longer one cut.
std::vector<int> hookSlots(const std::vector<int>& stored);
/// Puts a skill into a slot (0-based); the slot it held before, if another, becomes empty. Out of range: unchanged.
void placeHookSkill(std::vector<int>& slots, int slot, int skillId);
/// The percentage typed into the box, clamped to 1..100; text that is not a number, and an empty box, give 0.
int hookHpPercent(const std::string& typed);
