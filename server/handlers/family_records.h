#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/pk_family_tables.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/family_country/p_family_summary.h"
#include "protocol/messages/family_country/p_role_member_list.h"
#include "server/core/game_server.h"
#include "server/core/handlers.h"
#include "server/core/protocol_glue.h"

// The families' lasting records and what their handlers share: founded by a role of the level the configuration
// names for its price in bound gold, joined by application and an officer's yes, led by a head with posts below it,
// fed with silver and gold that become funds and the giver's contribution, raised building by building with those
// funds, and the source of family skills, a daily benefit and a shop paid in contribution. Every change is written in
// one transaction and reaches the members who are online; the family's events are kept for its record.

namespace server::family_records {

inline constexpr const char* kNoRole = "Log in first.";
inline constexpr const char* kNoFamily = "You are not in a family.";
inline constexpr const char* kNoMoney = "You cannot afford that.";
inline constexpr const char* kNoRight = "Your post does not allow that.";

inline constexpr int kHead = 1;
inline constexpr int kApprentice = 6;
inline constexpr int kDealer = 2;  // the lowest post that deals with applications, notices and buildings
inline constexpr int kHallKind = 0;
inline constexpr int kSkillHallKind = 1;
inline constexpr std::size_t kNameLimit = 12;
inline constexpr std::size_t kTextLimit = 300;
inline constexpr int kSilverStep = 100;
inline constexpr int kMaxSilverGift = 990000;
inline constexpr int kMaxGoldGift = 9999;
inline constexpr int kFundsPerGold = 10;
inline constexpr int kBenefitPerLevel = 500;
inline constexpr int kEventsSent = 50;
inline constexpr int kRankingRows = 50;
inline constexpr std::int64_t kWeekSeconds = 7 * 86400;

struct Tables {
    data::XFamilyBulidFamilyXml hall;
    data::XFamilyBulidSkillXml skillHall;
    data::XFamilySkillXml skills;
};

/// The family tables of the configuration, loaded once.
const Tables& tables();

struct Family {
    int id = 0;
    std::string name;
    int level = 1;
    int skillLevel = 1;
    std::int64_t funds = 0;
    int country = 0;
    int leaderId = 0;
    std::string notice;
    std::string recruit;
};

struct Member {
    int roleId = 0;
    int familyId = 0;
    int post = kApprentice;
    std::int64_t devote = 0;
    std::int64_t week = 0;
    std::int64_t weekFunds = 0;
    std::int64_t historyFunds = 0;
    std::int64_t joined = 0;
    std::int64_t benefitDay = -1;
};

std::optional<Family> loadFamily(Request& r, int id);
void saveFamily(Request& r, const Family& f);
std::optional<Member> loadMember(Request& r, int roleId);
std::vector<Member> membersOf(Request& r, int familyId);
void saveMember(Request& r, const Member& m);
void dropMember(Request& r, int roleId);
std::vector<proto::p_family_skill_info> skillsOf(Request& r, int roleId);
std::vector<int> appliedBy(Request& r, int roleId);
std::vector<int> applicantsOf(Request& r, int familyId);

std::int64_t weekOf(std::int64_t now);
/// The member limit and the apprentice limit of a family level; a level without a row keeps the top row's.
std::pair<int, int> limitsOf(int level);
/// Valid UTF-8 without control characters, of at most `limit` characters; `noSpace` refuses blanks as well.
bool validText(const std::string& text, std::size_t limit, bool noSpace);
/// Whether a member of post `own` may give post `wanted` to a member of post `target`: only to a lower member,
/// the head every post, the second post 3 to 5, the third 4 and 5.
bool mayGrant(int own, int target, int wanted);

bool isOnline(Request& r, int roleId);
void sendTo(Request& r, int roleId, const nudol::Message& message);
std::string roleName(Request& r, int roleId);
proto::p_family_summary summaryOf(Request& r, const Family& f, int memberCount);
int clampInt(std::int64_t value);
proto::p_role_member_list memberRecord(Request& r, const Member& m);
std::int64_t dayNumber(Request& r);
/// The family record as one member sees it.
proto::m_family_info_toc infoFor(Request& r, const Family& f, const Member& own);
/// Every member online hears the family as it now is; `except` hears nothing.
void pushFamily(Request& r, int familyId, int except = 0);
void pushToMembers(Request& r, int familyId, const nudol::Message& message);
/// The role's own record again, so that its family id and name follow it.
void pushBase(Request& r, int roleId);
void logEvent(Request& r, int familyId, const std::string& text);

/// The sender's membership and family, or a refusal sent.
template <class Toc>
std::optional<std::pair<Member, Family>> ownFamily(Request& r) {
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole), std::nullopt;
    auto member = loadMember(r, r.session.roleId);
    if (!member) return refuse<Toc>(r, kNoFamily), std::nullopt;
    auto family = loadFamily(r, member->familyId);
    if (!family) return refuse<Toc>(r, kNoFamily), std::nullopt;
    return std::pair{*member, *family};
}

}  // namespace server::family_records
