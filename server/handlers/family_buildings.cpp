// What a family grows by: the members' gifts of silver and gold that become funds and contribution, the buildings
// raised with those funds, the skills learned with contribution and the daily benefit.

#include <optional>
#include <string>

#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_build_level_up_tos.h"
#include "protocol/messages/family_country/m_family_get_benefit_toc.h"
#include "protocol/messages/family_country/m_family_get_benefit_tos.h"
#include "protocol/messages/family_country/m_family_member_devote_toc.h"
#include "protocol/messages/family_country/m_family_member_devote_tos.h"
#include "protocol/messages/family_country/m_family_skill_level_up_toc.h"
#include "protocol/messages/family_country/m_family_skill_level_up_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/family_records.h"
#include "server/handlers/item_store.h"
#include "server/store/database.h"

namespace server {

namespace {

using namespace family_records;

// Turns what members give into what the family gains: silver and gold become the family's funds
// and the giver's devote, funds raise the two buildings, devote buys skills, and the hall's level
// sets a daily sum of silver. The handlers take copies of the caller's member and family rows from
// ownFamily and stop if it yields nothing. They make their checks before the first write, because
// a refusal just returns and undoes nothing. Changed copies must be written with saveFamily or
// saveMember before a family record is sent, as those records are largely read back from the
// database.
constexpr const char* kNothingGiven = "Choose what to give.";
constexpr const char* kBadGift = "Give silver in hundreds, at most 990000, and at most 9999 gold.";
constexpr const char* kNoBuilding = "There is no such building.";
constexpr const char* kTopLevel = "The building is at its top level.";
constexpr const char* kNoFunds = "The family's funds are too low.";
constexpr const char* kHallTooLow = "The family hall must be raised first.";
constexpr const char* kNoSkill = "There is no such family skill.";
constexpr const char* kSkillTop = "That skill is at its top level.";
constexpr const char* kSkillHallLow = "The skill building must be raised first.";
constexpr const char* kNoContribution = "Your contribution is too low.";
constexpr const char* kNoBenefit = "There is no benefit for you today.";
constexpr const char* kBenefitTaken = "You took today's benefit already.";

// The purse is settled first, inside updateRole, and the family and member rows follow only when
// it paid, so a gift that can't be afforded leaves both untouched.
void devote(Request& r) {
    const auto request = requestAs<proto::m_family_member_devote_tos>(r);
    const auto own = ownFamily<proto::m_family_member_devote_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    const std::int64_t silver = request.m_silver;
    const std::int64_t gold = request.m_gold;
    // Negative amounts would turn a payment into a gain, so they go first. Silver has to be a
    // whole number of steps, since the division further down would drop the rest. Both upper
    // limits are themselves allowed.
    if (silver < 0 || gold < 0 || silver % kSilverStep != 0 || silver > kMaxSilverGift || gold > kMaxGoldGift) {
        return refuse<proto::m_family_member_devote_toc>(r, kBadGift);
    }
    // Two zeros pass the range check above, as 0 is a multiple of the step. One of the two may be
    // zero.
    if (silver == 0 && gold == 0) return refuse<proto::m_family_member_devote_toc>(r, kNothingGiven);
    bool paid = false;
    ItemStore before, after;
    r.world.updateRole(me.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        before = s;
        // Both currencies are checked before either is taken: a role with enough silver but too
        // little gold loses nothing. Leaving here skips the save, so the stored role stays as it
        // was.
        if (!commerce_money::holds(s, 1, silver) || !commerce_money::holds(s, 2, gold)) return;
        commerce_money::pay(s, 1, silver);
        commerce_money::pay(s, 2, gold);
        paid = true;
        s.save(saved);
        after = s;
    });
    if (!paid) return refuse<proto::m_family_member_devote_toc>(r, kNoMoney);
    // One number serves as funds, weekly sum, history and devote. With a step of 100 and 10 funds
    // a gold, 500 silver and 2 gold would give 5 + 20 = 25.
    const std::int64_t gained = silver / kSilverStep + gold * kFundsPerGold;
    family.funds += gained;
    saveFamily(r, family);
    const auto week = weekOf(r.world.now());
    // The weekly sum restarts when the first gift of another week comes in, not at the turn of the
    // week. A row with 300 from week 10 becomes 350 after a gift of 50 in week 10, but 50 after
    // the same gift in week 11.
    if (me.week != week) me.weekFunds = 0;
    me.week = week;
    me.weekFunds += gained;
    me.historyFunds += gained;
    me.devote += gained;
    saveMember(r, me);
    commerce_money::pushPurse(r.session, BagChange{}, before, after);
    proto::m_family_member_devote_toc reply;
    reply.m_field3 = clampInt(gained);
    reply.m_field4 = clampInt(gained);
    r.session.push(reply);
    logEvent(r, family.id, roleName(r, me.roleId) + " gave " + std::to_string(gained) + " funds.");
    // The giver is left out here, having had the gain in the reply above.
    pushFamily(r, family.id, me.roleId);
}

// Raises one building by one level a request, at the cost of the family's funds and not of the
// caller's purse.
void buildLevelUp(Request& r) {
    const int kind = requestAs<proto::m_family_build_level_up_tos>(r).m_build_id;
    const auto own = ownFamily<proto::m_family_build_level_up_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    // Posts rank downwards: the smaller the number, the higher the post.
    if (me.post > kDealer) return refuse<proto::m_family_build_level_up_toc>(r, kNoRight);
    if (kind != kHallKind && kind != kSkillHallKind) return refuse<proto::m_family_build_level_up_toc>(r, kNoBuilding);
    int cost = 0;
    if (kind == kHallKind) {
        const auto* row = tables().hall.getData(family.level);
        // The row of the present level holds the price of the next one, so a missing row or a
        // price that is not positive marks the top.
        if (!row || row->levelupcost <= 0) return refuse<proto::m_family_build_level_up_toc>(r, kTopLevel);
        cost = row->levelupcost;
    } else {
        const auto* row = tables().skillHall.getData(family.skillLevel);
        if (!row || row->levelupcost <= 0) return refuse<proto::m_family_build_level_up_toc>(r, kTopLevel);
        // The skill building may not outgrow the hall: if its present row asks for 5, a hall of
        // level 4 refuses and one of level 5 will do.
        if (family.level < row->needbuildlevel) return refuse<proto::m_family_build_level_up_toc>(r, kHallTooLow);
        cost = row->levelupcost;
    }
    if (family.funds < cost) return refuse<proto::m_family_build_level_up_toc>(r, kNoFunds);
    // The price and the new level go out in the same row update, so neither is stored without the
    // other.
    family.funds -= cost;
    (kind == kHallKind ? family.level : family.skillLevel) += 1;
    saveFamily(r, family);
    r.session.push(proto::m_family_build_level_up_toc{});
    logEvent(r, family.id,
             std::string(kind == kHallKind ? "The family hall" : "The skill building") + " rose to level " +
                 std::to_string(kind == kHallKind ? family.level : family.skillLevel) + ".");
    pushFamily(r, family.id, me.roleId);
}

void skillLevelUp(Request& r) {
    const int skillId = requestAs<proto::m_family_skill_level_up_tos>(r).m_skill_id;
    const auto own = ownFamily<proto::m_family_skill_level_up_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    // A skill not yet learned has no stored row and counts as level 0. The skill table therefore
    // needs a row for level 0, or the skill is refused as unknown.
    int level = 0;
    for (const auto& s : skillsOf(r, me.roleId)) {
        if (s.m_skill_id == skillId) level = s.m_level;
    }
    const auto* row = tables().skills.getData(skillId, level);
    if (!row) return refuse<proto::m_family_skill_level_up_toc>(r, kNoSkill);
    // As with the buildings, the present level's row sets the price and the demand of the next
    // step; a nextid of 0 ends the chain.
    if (row->nextid == 0) return refuse<proto::m_family_skill_level_up_toc>(r, kSkillTop);
    if (family.skillLevel < row->needbuildlevel) return refuse<proto::m_family_skill_level_up_toc>(r, kSkillHallLow);
    if (me.devote < row->levelupcost) return refuse<proto::m_family_skill_level_up_toc>(r, kNoContribution);
    // Only devote is spent; historyFunds keeps the full sum of what was given.
    me.devote -= row->levelupcost;
    saveMember(r, me);
    // The first lesson inserts level 1, later ones overwrite the row of the same role and skill.
    // This has to be committed before infoFor below, which reads the skills from the database.
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO family_skills(role_id, skill_id, level) VALUES(?, ?, ?)"
          " ON CONFLICT(role_id, skill_id) DO UPDATE SET level = excluded.level")
        .bind(1, me.roleId)
        .bind(2, skillId)
        .bind(3, level + 1)
        .run();
    tx.commit();
    proto::m_family_skill_level_up_toc reply;
    reply.m_skill_id = skillId;
    reply.m_level = level + 1;
    r.session.push(reply);
    r.session.push(infoFor(r, family, me));
}

void benefit(Request& r) {
    const auto own = ownFamily<proto::m_family_get_benefit_toc>(r);
    if (!own) return;
    auto [me, family] = *own;
    // Compared for equality, so the -1 of a role that never took the benefit matches no real day.
    if (me.benefitDay == dayNumber(r)) return refuse<proto::m_family_get_benefit_toc>(r, kBenefitTaken);
    // The silver is newly made: the family's funds are not charged.
    const std::int64_t amount = static_cast<std::int64_t>(family.level) * kBenefitPerLevel;
    if (amount <= 0) return refuse<proto::m_family_get_benefit_toc>(r, kNoBenefit);
    ItemStore before, after;
    r.world.updateRole(me.roleId, [&](Role& saved) {
        auto s = ItemStore::load(saved);
        before = s;
        s.silver += amount;
        s.save(saved);
        after = s;
    });
    // saveMember also copies this day to the table kept by role, which outlives the membership.
    me.benefitDay = dayNumber(r);
    saveMember(r, me);
    commerce_money::pushPurse(r.session, BagChange{}, before, after);
    r.session.push(proto::m_family_get_benefit_toc{});
}

void install(HandlerSet& set) {
    set.on(proto::m_family_member_devote_tos::kName, devote);
    set.on(proto::m_family_build_level_up_tos::kName, buildLevelUp);
    set.on(proto::m_family_skill_level_up_tos::kName, skillLevelUp);
    set.on(proto::m_family_get_benefit_tos::kName, benefit);
}

// Built during static initialisation, which hands install over; nothing else here refers to it.
const FeatureHandlers registered(install);

}  // namespace
}  // namespace server
