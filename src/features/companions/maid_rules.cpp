/*
 * Computes the numbers, texts and choices behind the maid screens without touching any window. The
 * functions keep no state: they work from their arguments, and the level title also reads the
 * level and text tables. The growth functions form a chain in which stacks chosen by
 * oneKeyGrowStacks can be spread into cells by growCells, and those cells then feed both growFeed
 * and growPrice.
 */
#include "features/companions/maid_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/item_table.h"
#include "data/maid_tables.h"
#include "features/items/bag_cache.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr int kQualityNames = 11000321;
constexpr TextId kLevelSuffix{11000634};
constexpr int kGrowCells = 6;
constexpr int kOneKeyUnits = 5;
constexpr float kSwipe = 50.0f;
constexpr int kPage = 3;

}  // namespace

MaidLevelTitle maidLevelTitle(int levelId) {
    const auto* level = data::XMaidLevelXml::Instance()->getData(levelId);
    // An unknown level gives an empty title with quality 0. Otherwise the step shown is the
    // remainder by 11, so id 25 reads as step 3.
    if (!level) return {};
    return {formatText("%s  %d%s", textOf(textIdAt(kQualityNames, level->quality)), levelId % 11, textOf(kLevelSuffix)),
            level->quality};
}

MaidLineValue maidLineValue(const data::XMaidData& maid, int type, int value, int growth) {
    const auto base = static_cast<float>(maid.getAttrByType(type));
    const auto found = maid.attr_add.find(type);
    // A type without an entry adds 0. The lookup uses find because the maid is const and must not
    // gain an entry.
    const int add = found == maid.attr_add.end() ? 0 : found->second;
    MaidLineValue line;
    // With base 1000, value 2500, growth 5000 and add 10, the value is 250 + 10 = 260, the cap is
    // 500 + 10 = 510 and the rate is 26000 / 510 = 50. The flat add counts on both sides, so it
    // shifts the rate too.
    line.value = static_cast<int>(std::ceil(base * static_cast<float>(value) / 10000.0f)) + add;
    line.cap = static_cast<int>(std::ceil(base * static_cast<float>(growth) / 10000.0f)) + add;
    line.rate = line.cap < 1 ? 0 : line.value * 100 / line.cap;
    return line;
}

int maidGrowth(const std::vector<proto::p_nvpu_exp>& exps, int lineNumber) {
    // The number comes from the server; one the list lacks has no growth yet.
    if (lineNumber < 1 || static_cast<std::size_t>(lineNumber) > exps.size()) return 0;
    return exps[static_cast<std::size_t>(lineNumber - 1)].m_exp;
}

int growthCap(int cz, int staradd) {
    // The product is formed in 64 bits so that it cannot overflow an int before the division. The
    // fraction is dropped: 333 x 150 / 100 gives 499.
    return static_cast<int>(static_cast<long long>(cz) * staradd / 100);
}

int levelFactor(const data::XMaidLevelData& level, int line) {
    switch (line) {
        case 1:
            return level.cz1;
        case 2:
            return level.cz2;
        case 3:
            return level.cz3;
        case 4:
            return level.cz4;
        case 5:
            return level.cz5;
        default:
            return 0;
    }
}

std::string minutesCountdown(int remaining) {
    remaining = std::max(remaining, 0);
    // Minutes are not wrapped into hours: 3725 seconds show as 62:05. A time already past was
    // raised to 0 and shows 00:00.
    return formatText("%02d:%02d", remaining / 60, remaining % 60);
}

std::string hoursCountdown(int remaining) {
    remaining = std::max(remaining, 0);
    // The parts are not padded with zeros: 3725 seconds show as 1:2:5.
    return formatText("%d:%d:%d", remaining / 3600, remaining % 3600 / 60, remaining % 60);
}

PageArrows pageArrows(int first, int count) {
    const int left = count - first;
    // The next arrow hides when one to three cards remain from first on. Of seven cards, first 3
    // leaves four and shows the arrow, while first 6 leaves one and hides it.
    return {first != 0, !(left >= 1 && left <= kPage)};
}

int previousPage(int first) {
    return std::max(first - kPage, 0);
}

int nextPage(int first, int count) {
    // The comparison is strict, so a full last page stays put: with six cards, first 3 remains 3
    // instead of moving to an empty page at 6.
    return first + kPage < count ? first + kPage : first;
}

int swipeDirection(float fromX, float toX) {
    if (toX - fromX > kSwipe) return -1;
    if (fromX - toX > kSwipe) return 1;
    return 0;
}

std::vector<proto::p_goods> growCells(const std::vector<proto::p_goods>& stacks) {
    std::vector<proto::p_goods> cells;
    for (const auto& stack : stacks) {
        // Stacks of 4 and 5 give four cells of the first and two of the second. Each cell copies
        // the whole record, amount included, so users of the cells must count cells and not add up
        // m_amount.
        for (int unit = 0; unit < stack.m_amount && cells.size() < kGrowCells; ++unit) cells.push_back(stack);
    }
    return cells;
}

std::vector<proto::p_item> growFeed(const std::vector<proto::p_goods>& cells) {
    std::vector<proto::p_item> feed;
    for (const auto& cell : cells) {
        // Cells without a positive goods id are empty and stay out of the request. Ids 7, 7, 9, 7
        // become 7 with amount 3 and 9 with amount 1.
        if (cell.m_id <= 0) continue;
        const auto found = std::find_if(feed.begin(), feed.end(),
                                        [&](const proto::p_item& item) { return item.m_goods_id == cell.m_id; });
        if (found != feed.end()) {
            ++found->m_amount;
        } else {
            proto::p_item item;
            item.m_goods_id = cell.m_id;
            item.m_amount = 1;
            feed.push_back(item);
        }
    }
    return feed;
}

long long growPrice(const std::vector<proto::p_goods>& cells, int rate) {
    long long price = 0;
    for (const auto& cell : cells) price += static_cast<long long>(cell.m_quality) * rate;
    return price;
}

std::vector<proto::p_goods> oneKeyGrowStacks(std::vector<proto::p_goods> bagGoods) {
    // The list was passed by value, so this sorts a copy and the caller's order is kept. Stacks
    // that compare equal stay in their given order.
    std::stable_sort(bagGoods.begin(), bagGoods.end(), items::SortBag2);
    std::vector<proto::p_goods> taken;
    long long units = 0;
    for (const auto& goods : bagGoods) {
        if (goods.m_type != kGrowMaterialType) continue;
        taken.push_back(goods);
        units += goods.m_amount;
        // Tested after the stack is added, and strictly: amounts 3, 2, 4 run to 3, 5, 9, so the
        // third stack is taken too. More than five whole units is at least six, enough to fill all
        // the cells; growCells drops the excess.
        if (units > kOneKeyUnits) break;
    }
    return taken;
}

LevelUpRoad levelUpRoad(bool canFail, int held, int needed, bool checkBoxSet) {
    if (!canFail) return LevelUpRoad::Roll;
    // Both conditions are needed: enough success items with the box unset still lead to the
    // dialog.
    if (held >= needed && checkBoxSet) return LevelUpRoad::RollWithSuccessItem;
    return LevelUpRoad::Dialog;
}

GridGate gridGate(int needLevel, int needVip, int roleLevel, int roleVip) {
    if (roleLevel >= needLevel && roleVip >= needVip) return {};
    // A requirement below 1 counts as none and is left out of the text: level 40 with vip 0 names
    // only the level.
    if (needLevel < 1) {
        if (needVip < 1) return {false, 0, {}};
        return {false, 11000527, {needVip}};
    }
    if (needVip < 1) return {false, 11000526, {needLevel}};
    // With both requirements set, both are named even if just one fails: needing level 40 and vip
    // 3, a role at level 50 and vip 1 still gets {40, 3}.
    return {false, 11000528, {needLevel, needVip}};
}

}  // namespace companions
