#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "protocol/messages/family_country/p_family_build_info.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_notice_info.h"
#include "protocol/messages/team_ranking/p_rank_row.h"

// The family screens' rules, apart from their windows: finding a family by its typed name, what a member may do to
// another, the devotion amounts, the skills' effective levels and the benefit tip, the quit question, the bars and
// the dates of the member list, and the recruiting pause.

namespace family {

/// Panel tags of the family screens. The shop, the rankings and the recruiting panel have tags of their own, so
/// that opening one of them never closes another.
enum XFamilyTag : int {
    kTagHub = 21000,
    kTagList = 21001,
    kTagCreate = 21003,
    kTagRoleList = 21004,
    kTagNotice = 21005,
    kTagDevote = 21006,
    kTagShopBuy = 21007,
    kTagMembers = 21008,
    kTagWelfare = 21010,
    kTagBuild = 21011,
    kTagBuildFamily = 21012,
    kTagBuildSkill = 21013,
    kTagPostMenu = 21014,
    kTagRoleMenu = 21015,
    kTagSkills = 21016,
    kTagShop = 21017,
    kTagRank = 21018,
    kTagRecruit = 21019,
};

/// The page numbers of the family screens.
enum XFamilyRankPage : int {
    kPageWelfare = 1,
    kPageActivity = 2,
    kPageBuildFamily = 3,
    kPageBuildSkill = 4,
    kPageDevote = 5,
    kPageMembers = 6,
    kPageApplies = 7,
    kPageRecords = 8,
    kPageInfo = 9,
    kPageShop = 10,
    kPageNone = 14,
};

/// The shop types the family shop opens on.
enum XFamilyShopType : int { kFamilyShopType = 10002 };
inline constexpr int kBuildingHall = 0;
inline constexpr int kBuildingSkill = 1;

/// The family of the list whose name is the typed text: compared as typed and after its conversion to GB18030, so
/// that a name the server sends in either form is found. -1 when none is.
int findFamilyByName(const std::vector<proto::p_family_summary>& families, const std::string& typed);

/// The text of the kind-1 notice (the last one when there are several); empty without one.
std::string familyNotice(const std::vector<proto::p_notice_info>& notices);

/// The posts that a member of post `own` may give to a member of post `target`, in the post menu's order.
std::vector<int> grantablePosts(int own, int target);

/// How the member action menu shows its family buttons.
struct MemberMenuState {
    bool postEnabled = false;
    bool postShown = true;
    bool fullMemberShown = false;
    bool fireEnabled = false;
    bool fireShown = true;
};
MemberMenuState memberMenuState(int own, int target);

/// The quit question: 11000284 for a member, 11000285 for the head of several, 11000286 for a head alone.
int quitQuestion(int own, int memberCount);

/// The silver chosen after a tap of minus or plus (steps of 100, at most 990000 and the silver held).
int silverMinus(int amount);
int silverPlus(int amount, std::int64_t held);
/// The gold typed after a tap of minus or plus (at most the gold and bound gold held).
int goldMinus(int amount);
int goldPlus(int amount, std::int64_t held);

/// The level of a building kind; `lastWins` takes the last entry of the kind, else the first. 1 without one.
int buildingLevel(const std::vector<proto::p_family_build_info>& builds, int kind, bool lastWins);
/// Funds against a cost as a bar's per cent (the bar holds it to 0..100).
float fundsPercent(std::int64_t funds, int cost);

/// A learned skill's level as it counts: held to the family level, and 0 while the funds are below 1.
int effectiveSkillLevel(int learned, int familyLevel, std::int64_t funds);
/// The benefit tip: "[name]:effect" of the first learned skill 3 at its effective level, the effect cut before
/// its first "&"; empty when no learned skill gives one.
std::string benefitTip(const std::vector<proto::p_family_skill_info>& skills, int familyLevel);

/// Whole days between two server times.
int daysBetween(std::int64_t from, std::int64_t to);
/// A joining date as "%d-%d-%d" of the year less 2000, the month and the day.
std::string joinDate(const std::tm& local);

/// Whether a recruiting broadcast may go now: 500 seconds after the last, counted unsigned.
bool recruitMayGo(std::int64_t now, std::int64_t last);

/// A ranking row's column; empty when the row has fewer.
std::string rankColumn(const proto::p_rank_row& row, std::size_t index);

}  // namespace family
