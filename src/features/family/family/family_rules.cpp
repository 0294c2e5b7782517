/*
 * Holds the calculations behind the family screens, apart from any window and without state of its
 * own: results come from the arguments, and only benefitTip also looks into a data table. Posts
 * are numbers in which a smaller one ranks higher, with 1 as the head, so a right over another
 * member comes down to own < target.
 */
#include "features/family/family/family_rules.h"

#include <algorithm>

#include "data/pk_family_tables.h"
#include "foundation/text_conversion.h"
#include "protocol/messages/family_country/p_family_build_info.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_notice_info.h"
#include "protocol/messages/team_ranking/p_rank_row.h"

namespace family {

namespace {

constexpr int kSilverStep = 100;
constexpr int kSilverMax = 990000;
constexpr int kTipSkill = 3;
constexpr std::int64_t kRecruitPause = 500;
constexpr std::int64_t kDaySeconds = 86400;

}  // namespace

// The typed text is converted once before the loop, and the first family matching either form
// wins.
int findFamilyByName(const std::vector<proto::p_family_summary>& families, const std::string& typed) {
    const std::string converted = UTF2GBK(typed);
    for (std::size_t i = 0; i < families.size(); ++i) {
        const auto& name = families[i].m_family_name;
        if (name == converted || name == typed) return static_cast<int>(i);
    }
    return -1;
}

std::string familyNotice(const std::vector<proto::p_notice_info>& notices) {
    std::string text;
    for (const auto& notice : notices) {
        if (notice.m_type == 1) text = notice.m_content;
    }
    return text;
}

// Nobody can change an equal or higher post. Post 2 facing post 5 gets 3, 4, 5; the head gets 1 to
// 5; post 3 gets 4, 5; from post 4 on the list is empty.
std::vector<int> grantablePosts(int own, int target) {
    std::vector<int> posts;
    if (own >= target || own < 1) return posts;
    if (own <= 1) posts.insert(posts.end(), {1, 2});
    if (own < 3) posts.push_back(3);
    if (own < 4) posts.insert(posts.end(), {4, 5});
    return posts;
}

// Post 3 facing post 6 sees the full member button in place of the post button. Its fire button is
// enabled but hidden, as that one shows only for posts 1 and 2.
MemberMenuState memberMenuState(int own, int target) {
    MemberMenuState state;
    state.postEnabled = own <= 3 && own < target;
    if (own <= 3 && target == 6) {
        state.postShown = false;
        state.fullMemberShown = true;
    }
    state.fireEnabled = own < target;
    state.fireShown = own <= 2;
    return state;
}

int quitQuestion(int own, int memberCount) {
    if (own != 1) return 11000284;
    return memberCount >= 2 ? 11000285 : 11000286;
}

// An amount below one step stays as it is, so the result never turns negative: 100 gives 0, and 50
// stays 50.
int silverMinus(int amount) {
    return amount >= kSilverStep ? amount - kSilverStep : amount;
}

// The sum is made in 64 bits so that it cannot overflow an int. With 250 held, 100 becomes 200,
// and 200 stays because 300 is not covered.
int silverPlus(int amount, std::int64_t held) {
    if (static_cast<std::int64_t>(amount) + kSilverStep <= held && amount < kSilverMax) return amount + kSilverStep;
    return amount;
}

int goldMinus(int amount) {
    return amount > 0 ? amount - 1 : amount;
}

int goldPlus(int amount, std::int64_t held) {
    return amount < held ? amount + 1 : amount;
}

int buildingLevel(const std::vector<proto::p_family_build_info>& builds, int kind, bool lastWins) {
    int level = 1;
    for (const auto& build : builds) {
        if (build.m_build_id != kind) continue;
        level = build.m_level;
        if (!lastWins) break;
    }
    return level;
}

float fundsPercent(std::int64_t funds, int cost) {
    return static_cast<float>(funds) * 100.0f / static_cast<float>(cost);
}

int effectiveSkillLevel(int learned, int familyLevel, std::int64_t funds) {
    if (funds < 1) return 0;
    return std::min(learned, familyLevel);
}

std::string benefitTip(const std::vector<proto::p_family_skill_info>& skills, int familyLevel) {
    for (const auto& skill : skills) {
        const int level = std::min(skill.m_level, familyLevel);
        const auto* row = data::XFamilySkillXml::Instance()->getData(skill.m_skill_id, level);
        if (row == nullptr || skill.m_skill_id != kTipSkill) continue;
        // Without an "&" find gives npos, and substr then keeps the whole effect.
        const auto cut = row->effect.find('&');
        return "[" + row->name + "]:" + row->effect.substr(0, cut);
    }
    return {};
}

// The division drops the remainder: 172799 seconds count as 1 day.
int daysBetween(std::int64_t from, std::int64_t to) {
    return static_cast<int>((to - from) / kDaySeconds);
}

// tm_year counts from 1900 and tm_mon from 0, and nothing is padded: 5 March 2024 gives "24-3-5".
std::string joinDate(const std::tm& local) {
    return std::to_string(local.tm_year + 1900 - 2000) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

// After a broadcast at 1000, 1499 is too early and 1500 may go. If the clock reads less than last,
// the difference wraps to a huge number and the broadcast may go too.
bool recruitMayGo(std::int64_t now, std::int64_t last) {
    return static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(last) >=
           static_cast<std::uint64_t>(kRecruitPause);
}

std::string rankColumn(const proto::p_rank_row& row, std::size_t index) {
    return index < row.m_columns.size() ? row.m_columns[index] : std::string();
}

}  // namespace family
