#pragma once

#include <string>

#include "ui/layer.h"

namespace proto {
class m_family_info_toc;
}

// The NPC mission dialog's rules: the button's pictures by what comes next, the walk-away distance, the talk line
// and the family tip.

/// Continue while more lines follow; accept on the last line of a mission that can be taken (status 1); hand in on
/// the last line of one taken or done (2, 3).
XButtonPictures missionButtonPictures(bool moreLines, int status);
/// The dialog closes when the own character stands more than 5 tiles from the NPC.
bool walkedAway(int ownX, int ownY, int npcX, int npcY);
/// The talk line chosen by a draw r in [0, 1) among `count` lines; -1 without lines.
int talkLineIndex(std::size_t count, double r);
/// The family tip of a family mission: the first learned family skill whose record at its level (at most the
/// family's level) is of type 2, as "[name]:" and its description up to the first "&"; without a family or such a
/// skill, the text that says so.
std::string familySkillTip(const proto::m_family_info_toc* family);
