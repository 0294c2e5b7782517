#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The auto-battle settings' rules: the six skill slots, the potion and its percentage.

inline constexpr int kHookSkillSlots = 6;

/// The six skill slots of a stored list: a shorter list is padded with empty slots (0), a longer one cut.
std::vector<int> hookSlots(const std::vector<int>& stored);
/// Puts a skill into a slot (0-based); the slot it held before, if another, becomes empty. Out of range: unchanged.
void placeHookSkill(std::vector<int>& slots, int slot, int skillId);
/// The percentage typed into the box, clamped to 1..100; text that is not a number, and an empty box, give 0.
int hookHpPercent(const std::string& typed);
/// The potion auto-battle drinks when none is chosen: the smallest held, the first of the medicines (type id by
/// `sort`, ascending) of which `held` counts more than 0; 0 when the bag holds none.
int defaultHpPotion(const std::map<int, int>& medicines, const std::function<int(int typeId)>& held);
