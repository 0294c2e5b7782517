/*
 * Works out the stall's times, prices and stamps from the arguments alone, keeping no state
 * between calls.
 */
#include "features/commerce/stall/stall_rules.h"

#include <algorithm>

#include "data/item_table.h"
#include "foundation/saturating.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/text_format.h"

namespace commerce {

namespace {

constexpr int kTableSide = 5;
constexpr int kHighQualityBase = 8;

bool isEquipment(int type) {
    return type >= 1 && type <= 99;
}

}  // namespace

std::string stallTimeLeft(std::int64_t left) {
    const std::int64_t hours = left / 3600;
    // For 3725 seconds, hours is 1, minutes is 62 - 60 = 2 and seconds is 3725 - 3720 = 5, giving
    // "1:2:5".
    const std::int64_t minutes = left / 60 - 60 * hours;
    const std::int64_t seconds = left - 60 * (left / 60);
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
}

int stallReferencePrice(const proto::p_goods& goods, const data::XItemData& item) {
    const int q = std::clamp(goods.m_quality, 1, kTableSide) - 1;
    const auto& table = item.stallPrices;
    if (!isEquipment(goods.m_type)) return table[q][0];
    int base = table[q][0];
    if (goods.m_quality >= 3) {
        // Quality 3 with sub-quality 4 gives entry 12, which is row 2, column 2. The saturating
        // add keeps an extreme sub-quality from wrapping before the clamp.
        const int entry = std::clamp(sat::add(kHighQualityBase, goods.m_sub_quality), 0, kTableSide * kTableSide - 1);
        base = table[entry / kTableSide][entry % kTableSide];
    }
    // The product is formed in 64 bits and capped before the cast, so it fits an int.
    const long long price = static_cast<long long>(base) * (1 + static_cast<long long>(goods.m_extra_attrs.size()));
    return static_cast<int>(std::min<long long>(price, kStallMaxPrice * 10LL));
}

PriceStep stepStallPercent(int percent, int delta, int min, int max) {
    const int next = percent + delta;
    // Landing exactly on a bound still redraws; only passing it doesn't.
    if (next < min) return {min, false};
    if (next > max) return {max, false};
    return {next, true};
}

int stallPriceAt(int reference, int percent) {
    const float product = static_cast<float>(reference) * static_cast<float>(percent);
    // The fraction is dropped: 333 at 110 percent gives 366.
    return static_cast<int>(product / 100.0);
}

std::string stallRecordStamp(const std::tm& local) {
    return formatText("<font color=\"0x00FF00\">[%d-%d  %02d:%02d]</font>", local.tm_mon + 1, local.tm_mday,
                      local.tm_hour, local.tm_min);
}

std::int64_t stallTotal(int unitPrice, int amount) {
    // Widening one factor first makes the multiplication 64-bit.
    return static_cast<std::int64_t>(unitPrice) * amount;
}

}  // namespace commerce
