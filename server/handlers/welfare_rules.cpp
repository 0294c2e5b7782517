/*
 * Computes welfare amounts, limits and states purely from its arguments and built-in constants,
 * without touching the database or the session; callers load the state, ask here, then store and
 * send the result. The sign-in payment is derived from the configuration shown to the client, so
 * both change together. For the online reward, rollOnlineDay has to come before onlineSeconds,
 * which does not look at the state's day. The gift codes are the one lasting object, and callers
 * receive pointers into it.
 */
#include "server/handlers/welfare_rules.h"

#include <algorithm>
#include <limits>

#include "protocol/messages/mission_welfare/p_qian_dao_config.h"
#include "protocol/messages/shared_records/p_item.h"
#include "server/handlers/item_store.h"

namespace server::welfare {

namespace {

// Indexed by group minus 1. Raising kSignGroups without adding values here would leave the new
// groups at 0 days.
constexpr int kGroupDays[kSignGroups] = {3, 5, 10, 20, 30};
// Both bounds are inclusive and apply to the goods' m_type, not to the type id.
constexpr int kFirstEquipment = 1;
constexpr int kLastEquipment = 99;

struct GiftCode {
    const char* code;
    std::vector<Reward> rewards;
};

// Built on the first call and never changed afterwards, which keeps the pointers from
// giftCodeRewards valid.
const std::vector<GiftCode>& giftCodes() {
    static const std::vector<GiftCode> codes{
        {"MIREWOOD2026", {{20010001, 1, 0, 10}, {kGoodsSilver, 1, 0, 20000}}},
        {"MOSSBROOK", {{40010001, 2, 0, 5}, {kGoodsGoldBind, 2, 0, 30}}},
        {"BOARHUNTER", {{40010002, 3, 0, 2}}},
    };
    return codes;
}

}  // namespace

bool isMoney(int typeId) {
    return typeId == kGoodsSilver || typeId == kGoodsGoldBind || typeId == kGoodsHonour || typeId == 91000000;
}

int signGroupDays(int group) {
    return group >= 1 && group <= kSignGroups ? kGroupDays[group - 1] : 0;
}

// The amounts grow with the group, and stones start at group 3: group 3 gives 6 elixirs, 1 stone,
// 30 bound gold and 6000 silver. The group is not range-checked here.
proto::p_qian_dao_config signGroupConfig(int group) {
    proto::p_qian_dao_config config;
    config.m_id = group;
    proto::p_item elixir;
    elixir.m_goods_id = 20010001;
    elixir.m_amount = 2 * group;
    config.m_items.push_back(elixir);
    if (group >= 3) {
        proto::p_item stone;
        stone.m_goods_id = 40010002;
        stone.m_amount = group - 2;
        config.m_items.push_back(stone);
    }
    config.m_field3 = 10 * group;  // bound gold
    config.m_silver = 2000 * group;
    return config;
}

std::vector<Reward> signGroupRewards(int group) {
    const auto config = signGroupConfig(group);
    std::vector<Reward> rewards;
    for (const auto& item : config.m_items) rewards.push_back({item.m_goods_id, 1, 0, item.m_amount});
    if (config.m_field3 > 0) rewards.push_back({kGoodsGoldBind, 1, 0, config.m_field3});
    if (config.m_silver > 0) rewards.push_back({kGoodsSilver, 1, 0, config.m_silver});
    return rewards;
}

// The list needn't be sorted. With days 1, 2 and 4 signed and today 5 the result is 3; on day 1
// there is nothing to make up.
std::optional<int> dayToMakeUp(const std::vector<int>& signedDays, int today) {
    for (int day = 1; day < today; ++day) {
        if (std::find(signedDays.begin(), signedDays.end(), day) == signedDays.end()) return day;
    }
    return std::nullopt;
}

int levelGiftAmount(int level) {
    return std::max(0, level) * 2;
}

int openStaminaWindow(const std::vector<int>& first, const std::vector<int>& second, int hour) {
    // The end hour is excluded: {12, 14} is open at 12 and 13 but closed at 14. A list with fewer
    // than two values never opens.
    const auto in = [hour](const std::vector<int>& w) { return w.size() >= 2 && w[0] <= hour && hour < w[1]; };
    if (in(first)) return 1;
    return in(second) ? 2 : 0;
}

OnlineState rollOnlineDay(const OnlineState& state, int day, std::int64_t now) {
    if (state.day == day) return state;
    // Seconds counted on the old day are dropped; an offline role keeps since at 0, so its clock
    // stays stopped.
    return {.day = day, .taken = 0, .counted = 0, .since = state.since != 0 ? now : 0};
}

std::int64_t onlineSeconds(const OnlineState& state, std::int64_t now) {
    // A start later than now adds nothing instead of a negative span. With 100 counted, since 1000
    // and now 1060, the result is 160.
    const std::int64_t live = state.since != 0 && now > state.since ? now - state.since : 0;
    return std::min<std::int64_t>(state.counted + live, std::numeric_limits<int>::max());
}

const std::vector<Reward>* giftCodeRewards(const std::string& code) {
    for (const auto& entry : giftCodes()) {
        if (code == entry.code) return &entry.rewards;
    }
    return nullptr;
}

int dailyPoints(const std::map<int, data::XDailyActivityDate>& activities, const std::vector<DailyCount>& counts) {
    if (activities.empty()) return 0;
    // The points record is the one with the smallest id, which relies on the map being ordered by
    // key.
    const int pointsId = activities.begin()->first;
    long long points = 0;
    for (const auto& c : counts) {
        const auto found = activities.find(c.activity);
        if (found == activities.end() || c.activity == pointsId) continue;
        const auto& a = found->second;
        // Repeats beyond total_check earn nothing: 7 times with a limit of 5 and 10 points each
        // give 50. The wide type keeps the sum from overflowing before the final cap.
        points += static_cast<long long>(std::clamp(c.times, 0, std::max(0, a.total_check))) * a.huoyue_once;
    }
    return static_cast<int>(std::min<long long>(points, std::numeric_limits<int>::max()));
}

std::vector<Reward> shareRewards() {
    return {{kGoodsGoldBind, 2, 0, 50}, {40010002, 3, 0, 2}};
}

const char* rankingKey(int rankingId) {
    switch (rankingId) {
        case 1000:
            return "level";
        case 1007:
            return "silver";
        case 1008:
            return "gold";
        default:
            return nullptr;
    }
}

std::vector<std::array<int, 3>> heldEquipment(const ItemStore& store) {
    std::vector<std::array<int, 3>> pieces;
    for (const auto& goods : store.goods) {
        if (goods.m_type < kFirstEquipment || goods.m_type > kLastEquipment) continue;
        const std::array<int, 3> piece{goods.m_type_id, goods.m_quality, goods.m_sub_quality};
        // Pieces differing only in other fields count as one; the first occurrence sets the order.
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace server::welfare
