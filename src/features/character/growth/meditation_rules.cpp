#include "features/character/growth/meditation_rules.h"

#include <algorithm>
#include <cstdint>

#include "data/pk_family_tables.h"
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

int truncated(float value) {
    return static_cast<int>(value);
}

}  // namespace

MeditationReward meditationReward(int level, int seconds, int lowSeconds) {
    // Single precision throughout, as the server's own figures are.
    const auto L = static_cast<float>(level);
    const auto normal = static_cast<float>(seconds - lowSeconds);
    const auto low = static_cast<float>(lowSeconds);
    const float base = L * 1071.5f + 15354.0f;
    MeditationReward reward;
    reward.exp = truncated(base * normal / 43200.0f + (base / 3.0f) * low / 43200.0f);
    if (seconds < 1) return reward;
    const std::int64_t rate = std::int64_t{level} * 20 + 500;
    const auto normalPart = static_cast<std::int32_t>(rate * (std::int64_t{seconds} - lowSeconds));
    const auto lowPart = static_cast<std::int32_t>(rate * lowSeconds);
    reward.silver = truncated(static_cast<float>(normalPart) / 43200.0f + static_cast<float>(lowPart) / 129600.0f);
    return reward;
}

bool isMeditating(int status) {
    return status == 4 || status == 9;
}

MeditationDecision meditationDecision(const MeditationPlace& place) {
    const auto refuse = [](TextId text) { return MeditationDecision{MeditationStep::Refuse, text.value}; };
    if (place.mapKind != 0) return refuse(kNotOnWorldMap);
    if (place.escorting) return refuse(kEscorting);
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
            const int level = std::min(learned.m_level, family->m_summary.m_level);
            const auto* row = table->getData(learned.m_skill_id, level);
            if (row == nullptr || row->skillid != kMeditationSkill) continue;
            return "[" + row->name + "]:" + row->effect.substr(0, row->effect.find('&'));
        }
    }
    return textOf(kNoFamilySkill);
}

std::string meditationClock(int seconds) {
    seconds = std::max(seconds, 0);
    return formatText("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace growth
