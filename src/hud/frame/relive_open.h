#pragma once

#include <string>

/// Who made the kill.
enum XKillerKind : int { XKiller_Role = 1, XKiller_Monster = 2 };

/// Opens the panel of a death kind (3 world boss, 4 escort, 2 and 5 none, others the ordinary one) with its killer.
void showRelivePanel(int deathKind, int killerId, int killerKind, const std::string& killerName);
