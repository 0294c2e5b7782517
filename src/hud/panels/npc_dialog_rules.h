#pragma once

#include <functional>
#include <string>

#include "protocol/messages/family_country/m_family_info_toc.h"
#include "ui/layer.h"

namespace proto {
class m_family_info_toc;
}

// The NPC mission dialog's rules: the button's pictures by what comes next, the walk-away distance, the talk line
// and the family tip.

/// Continue while more lines follow; accept on the last line of a mission that can be taken (status 1); hand in on
/// the last line of one taken or done (2, 3).
XButtonPictures missionButtonPictures(bool moreLines, int status);
/// How a mission row's title is set: its font size and whether it wraps onto two lines of the row.
struct XTitleFit {
    float size = 24;
    bool wraps = false;
};
/// A title too long for the row's 320 points at the row's size of 24 is set at the largest smaller size at which it
/// fits, down to 18, and wraps onto two lines at 18 when it is too long even then. `widthAt` gives the title's
/// width at a font size.
XTitleFit missionTitleFit(const std::function<float(float size)>& widthAt);
/// The dialog closes when the own character stands more than 5 tiles from the NPC.
bool walkedAway(int ownX, int ownY, int npcX, int npcY);
/// The talk line chosen by a draw r in [0, 1) among `count` lines; -1 without lines.
int talkLineIndex(std::size_t count, double r);
/// The family tip of a family mission: the first learned family skill whose record at its level (at most the
/// family's level) is of type 2, as "[name]:" and its description up to the first "&"; without a family or such a
/// skill, the text that says so.
std::string familySkillTip(const proto::m_family_info_toc* family);
/// The country's join mission is not handed in by a role of no country: the choice is offered only while the
/// mission is held, so handing it in first would leave the role without a country for good.
bool handInWaitsForCountry(int missionId, int status, int faction, int joinMission);
