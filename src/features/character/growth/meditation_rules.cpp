/*
 * Works out what meditating earns, whether the go-and-sit button refuses, starts or walks, and the
 * two texts shown with it. The functions keep no state: the caller passes the level, the seconds
 * and the place, and only the family tip reads a table, which it loads on first need. A refusal is
 * returned as a text id, never shown from here.
 */
#include "features/character/growth/meditation_rules.h"

#include <algorithm>
#include <cstdint>

#include "data/pk_family_tables.h"
#include "foundation/saturating.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "ui/text_format.h"

namespace growth {

namespace {

constexpr TextId kNoFamilySkill{11005060};
constexpr TextId kNotOnWorldMap{11002078};
constexpr TextId kEscorting{11002073};
constexpr TextId kNoCountry{11002080};
constexpr TextId kNotInCapital{11002079};
constexpr TextId kAlreadyMeditating{11002072};
constexpr TextId kStalling{11002071};
constexpr int kMeditationSkill = 4;
constexpr int kStallStatus = 5;

// The conversion goes through sat::toInt because casting a float outside int's range directly is
// undefined.
int truncated(float value) {
    return sat::toInt(static_cast<double>(value));
}

}  // namespace

MeditationReward meditationReward(int level, int seconds, int lowSeconds) {
    // Single precision throughout, as the server's own figures are.
    const auto L = static_cast<float>(level);
    // The server's counters may lie anywhere: their difference is taken wide.
    const std::int64_t normalSeconds = std::int64_t{seconds} - lowSeconds;
    const auto normal = static_cast<float>(normalSeconds);
    const auto low = static_cast<float>(lowSeconds);
    const float base = L * 1071.5f + 15354.0f;
    MeditationReward reward;
    // Low seconds earn a third. At level 60 base is 79644, so 43200 normal seconds give 79644
    // experience and 43200 low ones 26548.
    reward.exp = truncated(base * normal / 43200.0f + (base / 3.0f) * low / 43200.0f);
    // Below one second the silver stays at 0.
    if (seconds < 1) return reward;
    // The two products are 32-bit, as the server's are: worked out without a sign, whose overflow is only a wrap.
    const auto rate = static_cast<std::uint32_t>(level) * 20u + 500u;
    const auto normalPart = static_cast<std::int32_t>(rate * static_cast<std::uint32_t>(normalSeconds));
    const auto lowPart = static_cast<std::int32_t>(rate * static_cast<std::uint32_t>(lowSeconds));
    // 129600 is three times 43200, the same third. At level 60 the rate is 1700: 43200 normal
    // seconds give 1700 silver, 43200 low ones 566.
    reward.silver = truncated(static_cast<float>(normalPart) / 43200.0f + static_cast<float>(lowPart) / 129600.0f);
    return reward;
}

bool isMeditating(int status) {
    return status == 4 || status == 9;
}

// The first check that fails picks the text, so the order matters.
MeditationDecision meditationDecision(const MeditationPlace& place) {
    const auto refuse = [](TextId text) { return MeditationDecision{MeditationStep::Refuse, text.value}; };
    if (place.mapKind != 0) return refuse(kNotOnWorldMap);
    if (place.escorting) return refuse(kEscorting);
    // Tested before the capital, which is 0 without a country, so that this text is given rather
    // than the one about the capital.
    if (place.country == 0) return refuse(kNoCountry);
    if (place.mapId != place.capital) return refuse(kNotInCapital);
    if (isMeditating(place.status)) return refuse(kAlreadyMeditating);
    if (place.onTile) return {MeditationStep::Start, 0};
    if (place.status == kStallStatus) return refuse(kStalling);
    return {MeditationStep::Walk, 0};
}

std::string meditationFamilyTip(const proto::m_family_info_toc* family, int familyId) {
    // The family record may not have arrived yet: the tip then reads as for no family.
    if (familyId > 0 && family != nullptr) {
        auto* table = data::XFamilySkillXml::Instance();
        if (table->all().empty()) table->loadXml();
        for (const auto& learned : family->m_self_info.m_skills) {
            // A skill learned to 8 in a family of level 5 reads the row of level 5.
            const int level = std::min(learned.m_level, family->m_summary.m_level);
            const auto* row = table->getData(learned.m_skill_id, level);
            if (row == nullptr || row->skillid != kMeditationSkill) continue;
            // Without an "&" find gives npos, and substr then keeps the whole effect.
            return "[" + row->name + "]:" + row->effect.substr(0, row->effect.find('&'));
        }
    }
    return textOf(kNoFamilySkill);
}

std::string meditationClock(int seconds) {
    seconds = std::max(seconds, 0);
    // Hours are not wrapped at a day: 3725 gives 01:02:05 and 90000 gives 25:00:00.
    return formatText("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace growth
