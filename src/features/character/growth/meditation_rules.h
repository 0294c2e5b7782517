#pragma once

#include <string>

// The rules of meditation, without a window: the reward that the seconds sat earn, the order of the checks before
// walking to a meditation tile, and the family skill's line that the family button shows.

namespace proto {
class m_family_info_toc;
}

namespace growth {

/// The experience and silver that S seconds sat, W of them in the low-experience window, earn at a role level.
struct MeditationReward {
    int exp = 0;
    int silver = 0;
};
MeditationReward meditationReward(int level, int seconds, int lowSeconds);

/// Where the own character stands when it is asked to go and meditate.
struct MeditationPlace {
    int mapKind = 0;
    int mapId = 0;
    bool escorting = false;
    int country = 0;
    /// The capital of the role's country; 0 for none.
    int capital = 0;
    int status = 0;
    bool onTile = false;
};

/// What the go-and-sit button does.
enum class MeditationStep { Refuse, Start, Walk };
struct MeditationDecision {
    MeditationStep step = MeditationStep::Refuse;
    /// The refusal's text; 0 for none.
    int text = 0;
};
MeditationDecision meditationDecision(const MeditationPlace& place);

/// The meditating statuses of the own character.
bool isMeditating(int status);

/// "[name]:effect" of the first meditation skill of the family record's own skills (at most at the family's level),
/// the effect cut before its first "&"; text 11005060 without a family, without a record or without such a skill.
std::string meditationFamilyTip(const proto::m_family_info_toc* family, int familyId);

/// Seconds as "%02d:%02d:%02d".
std::string meditationClock(int seconds);

}  // namespace growth
