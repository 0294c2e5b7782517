/*
 * Holds the NPC mission dialog's decisions as free functions that keep no state, so a caller
 * passes in what it knows and gets a value back. Only the family tip reaches outside its
 * arguments, to the skill table and the text table.
 */
#include "hud/panels/npc_dialog_rules.h"

#include <algorithm>
#include <cmath>

#include "data/pk_family_tables.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "ui/text_format.h"

namespace {
constexpr TextId kNoFamilySkillTip{11005060};
constexpr int kTipSkillType = 2;
constexpr float kTitleSize = 24, kSmallestTitleSize = 18, kTitleRoom = 320;
}  // namespace

XTitleFit missionTitleFit(const std::function<float(float size)>& widthAt) {
    // Tries 24, 23 and so on down to 18, so widthAt is called at most seven times.
    for (float size = kTitleSize; size >= kSmallestTitleSize; --size) {
        if (widthAt(size) <= kTitleRoom) return {.size = size};
    }
    return {.size = kSmallestTitleSize, .wraps = true};
}

XButtonPictures missionButtonPictures(bool moreLines, int status) {
    if (moreLines) return {"data/npc/jixu1.png", "data/npc/jixu2.png"};
    if (status == 1) return {"data/npc/linqu1.png", "data/npc/linqu2.png"};
    return {"data/npc/tijiao1.png", "data/npc/tijiao2.png"};
}

bool walkedAway(int ownX, int ownY, int npcX, int npcY) {
    const auto dx = static_cast<float>(ownX - npcX);
    const auto dy = static_cast<float>(ownY - npcY);
    // Exactly 5 still counts as near: an offset of 3 and 4 tiles keeps the dialog open, 4 and 4
    // (about 5.66) closes it.
    return std::sqrt(dx * dx + dy * dy) > 5.0f;
}

int talkLineIndex(std::size_t count, double r) {
    if (count == 0) return -1;
    const auto index = static_cast<std::size_t>(static_cast<double>(count) * r);
    return static_cast<int>(index < count ? index : count - 1);
}

std::string familySkillTip(const proto::m_family_info_toc* family) {
    if (family != nullptr && family->m_summary.m_family_id != 0) {
        const int familyLevel = family->m_summary.m_level;
        for (const auto& learned : family->m_self_info.m_skills) {
            const auto* skill =
                data::XFamilySkillXml::Instance()->getData(learned.m_skill_id, std::min(learned.m_level, familyLevel));
            if (skill == nullptr || skill->addtype != kTipSkillType) continue;
            // Without an "&", find returns npos and substr keeps the whole description.
            const std::string desc = skill->desc.substr(0, skill->desc.find('&'));
            return "[" + skill->name + "]:" + desc;
        }
    }
    return textOf(kNoFamilySkillTip);
}

bool handInWaitsForCountry(int missionId, int status, int faction, int joinMission) {
    return joinMission > 0 && missionId == joinMission && status != 1 && faction == 0;
}
