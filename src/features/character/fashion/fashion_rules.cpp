/*
 * Turns the fashion table and the server's list of owned fashions into what the screen shows.
 * fashionStates joins the two by type id, and its entries feed both fashionSums and listedOrder.
 * fashionAction looks the chosen fashion up in the server's list again, because it needs the end
 * time, which the entries do not carry. The functions keep no state, and the server time is passed
 * in.
 */
#include "features/character/fashion/fashion_rules.h"

#include <algorithm>

#include "protocol/messages/growth/p_shizhuang_info.h"
#include "ui/text_format.h"

namespace character {

namespace {

constexpr long long kDay = 86400;

// The result points into the caller's vector, so it is good only while that vector is unchanged;
// null means the role does not own the type.
const proto::p_shizhuang_info* findOwned(const std::vector<proto::p_shizhuang_info>& owned, int typeId) {
    const auto it = std::find_if(owned.begin(), owned.end(),
                                 [typeId](const proto::p_shizhuang_info& f) { return f.m_type_id == typeId; });
    return it == owned.end() ? nullptr : &*it;
}

}  // namespace

int bonusCaption(int kind) {
    switch (kind) {
        case 1:
            return 11000101;
        case 5:
            return 11000099;
        case 7:
            return 11000100;
        case 9:
            return 11000102;
        case 11:
            return 11000103;
        case 13:
            return 11000104;
        case 15:
            return 11000105;
        case 17:
            return 11000106;
        case 19:
            return 11000107;
        default:
            return 0;
    }
}

// The value is in hundredths of a per cent, so 250 shows as 2.50%. A kind without a caption shows
// the bare figure.
std::string bonusLine(int kind, int value) {
    const int caption = bonusCaption(kind);
    // The caption and its figure are two words: the space goes with the caption, the format stays as it is.
    return formatText("%s%.2f%%", caption ? textOf(TextId{caption}) + " " : std::string(), value / 100.0);
}

std::vector<XFashionEntry> fashionStates(const std::vector<data::XFashionData>& table,
                                         const std::vector<proto::p_shizhuang_info>& owned) {
    std::vector<XFashionEntry> entries;
    for (const auto& fashion : table) {
        XFashionEntry entry{fashion, kFashionNotOwned};
        if (const auto* mine = findOwned(owned, fashion.type_id)) {
            entry.state = mine->m_is_load ? kFashionWorn : kFashionOwned;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::map<int, int> fashionSums(const std::vector<XFashionEntry>& entries) {
    std::map<int, int> sums;
    // Seeded so that a shown kind which no owned fashion raises still has an entry of 0. Other
    // kinds are added as they turn up.
    for (const int kind : kSummedKinds) sums[kind] = 0;
    for (const auto& entry : entries) {
        if (entry.state == kFashionNotOwned) continue;
        const auto& f = entry.fashion;
        // Types and values are parallel lists; the shorter one sets the end, so an unpaired type
        // or value is ignored.
        for (std::size_t i = 0; i < f.attrtype.size() && i < f.attrvalue.size(); ++i)
            sums[f.attrtype[i]] += f.attrvalue[i];
    }
    return sums;
}

std::vector<XFashionEntry> listedOrder(const std::vector<XFashionEntry>& entries, bool (*listed)(int typeId)) {
    std::vector<XFashionEntry> ordered;
    // One pass per state keeps the table order inside each group without a sort.
    for (const auto state : {kFashionWorn, kFashionOwned, kFashionNotOwned}) {
        for (const auto& entry : entries) {
            if (entry.state == state && listed(entry.fashion.type_id)) ordered.push_back(entry);
        }
    }
    return ordered;
}

// An end time of 0 or less means no limit to show. With 200000 seconds left days is 2 and
// countdown stays 0; with 5000 left days stays 0 and countdown is 5000. Once the time has run out
// both stay 0, yet the mode still follows the server's list.
XFashionAction fashionAction(const data::XFashionData& fashion, const std::vector<proto::p_shizhuang_info>& owned,
                             long long serverTime) {
    XFashionAction action;
    if (const auto* mine = findOwned(owned, fashion.type_id)) {
        if (mine->m_end_time > 0) {
            const long long remaining = mine->m_end_time - serverTime;
            if (remaining >= kDay) {
                action.days = static_cast<int>(remaining / kDay);
            } else if (remaining > 0) {
                action.countdown = static_cast<int>(remaining);
            }
        }
        action.mode = mine->m_is_load ? kFashionTakeOff : kFashionWear;
        return action;
    }
    // A fashion that is not owned and has no price cannot be bought, so its button leads to where
    // it is obtained.
    action.mode = fashion.price > 0 ? kFashionBuy : kFashionGo;
    action.priceShown = fashion.price > 0;
    return action;
}

}  // namespace character
