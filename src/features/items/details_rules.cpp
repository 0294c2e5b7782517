/*
 * Turns an opening form into a set of flags, and a goods record into the numbers and suit lists
 * that the item detail views show. The functions keep no state between calls: they work from their
 * arguments, the static tables and, for suits, the role category that itemsHost() gives.
 * usableSuits filters through suitUsable, and extraGainPerLevel scales by growthFactor. A row
 * missing from a table is not reported; the result falls back to no growth, false or an empty
 * list.
 */
#include "features/items/details_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/equip_tables.h"
#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"

namespace items {

namespace {

constexpr int kAmountText = 11000047;
constexpr int kPromotionAmountText = 11002514;

}  // namespace

EquipDetailsForm equipDetailsForm(int form) {
    // Every flag starts false, so a case names only what it turns on. kFormPromotion and unknown
    // numbers reach the default and get neither buttons nor centring.
    EquipDetailsForm f;
    switch (form) {
        case kFormPlain:
            f.centred = f.close = true;
            break;
        case kFormDepotList:
            f.centred = f.close = f.depotOut = true;
            break;
        case kFormDepotBag:
            f.centred = f.close = f.depotIn = true;
            break;
        case kFormRanking:
            f.centred = f.close = f.getWay = f.qualityLine = f.levelAtCap = true;
            break;
        case kFormMaterialSlot:
            f.getWay = true;
            break;
        case kFormRoleBag:
            // The same flags as kFormRoleEquipPage plus centred, so a change to the wear, build or
            // suit buttons usually concerns both cases.
            f.centred = f.close = f.suit = f.wear = f.build = f.boostHint = true;
            break;
        case kFormComparison:
            f.close = f.boostHint = true;
            break;
        case kFormRoleEquipPage:
            f.close = f.suit = f.wear = f.build = f.boostHint = true;
            break;
        default:
            break;
    }
    return f;
}

GeneralDetailsForm generalDetailsForm(int form) {
    // The ranking, role bag, comparison and equipment page forms have no case here, so their
    // amountText stays 0.
    GeneralDetailsForm f;
    switch (form) {
        case kFormPlain:
            f.amountText = kAmountText;
            break;
        case kFormDepotList:
            f.depotOut = true, f.amountText = kAmountText;
            break;
        case kFormDepotBag:
            f.depotIn = true, f.amountText = kAmountText;
            break;
        case kFormMaterialSlot:
            f.getWay = true, f.amountText = kAmountText;
            break;
        case kFormPromotion:
            f.amountText = kPromotionAmountText;
            break;
        default:
            break;
    }
    return f;
}

int detailCombatPower(const proto::p_goods& goods) {
    // An id below 1 marks a goods without a server score, and only then are the tables used.
    if (goods.m_id >= 1) return goods.m_score;
    double sum = 0.0;
    for (const auto& extra : goods.m_extra_attrs) {
        double weight = 0.0;
        switch (extra.m_attr_type) {
            case kAttrAttack:
            case kAttrInnerAttack:
                weight = 0.25;
                break;
            case kAttrDefence:
            case kAttrInnerDefence:
                weight = 0.5;
                break;
            case kAttrCritical:
            case kAttrHit:
            case kAttrDodge:
            case kAttrToughness:
                weight = 0.4;
                break;
            default:
                break;
        }
        // The fraction is dropped after each attribute, not once at the end, so the total depends
        // on the steps: two attack extras of 10 give 2.5 cut to 2, then 4.5 cut to 4, not 5.
        sum = std::trunc(sum + extra.m_attr_value * weight);
    }
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    // Without an item row or growth rates, the extras alone make up the power.
    if (!item || item->getup.empty()) return static_cast<int>(sum);
    const auto* step =
        data::XEquipBoostQualityupXml::Instance()->getQualityupData(goods.m_quality, goods.m_sub_quality);
    const float factor = step ? step->qua_factor : 0.0f;
    const auto rate = [&](std::size_t i) { return i < item->getup.size() ? item->getup[i] : 0.0f; };
    // Each product is taken as two halves, which single precision rounds apart from one product.
    const float c0 = rate(0), c1 = rate(1), c2 = rate(2);
    // With all three rates at 1 and a factor of 0.5 this is 0.5 * (800 + 400 + 380) = 790.
    const float growth =
        factor * ((c0 * 400.0f + c0 * 400.0f) + (c1 * 200.0f + c1 * 200.0f) + (c2 * 190.0f + c2 * 190.0f));
    return static_cast<int>(std::trunc(static_cast<float>(sum) + growth));
}

PairMark pairMark(const proto::p_goods& own, const proto::p_goods& worn) {
    // Compares the stored m_score of both records, not detailCombatPower, so a goods without a
    // server score is compared by whatever its record holds.
    if (worn.m_score == own.m_score) return PairMark::kNone;
    return worn.m_score < own.m_score ? PairMark::kBetter : PairMark::kWorse;
}

double growthFactor(int quality, int subQuality) {
    switch (quality) {
        case 1:
            return 0.2;
        case 2:
            return 0.3;
        // Sub-qualities 2 to 6 map to indexes 0 to 4, so sub-quality 4 gives 0.5. The range check
        // must stay ahead of the subtraction, since a negative index cast to size_t would become
        // huge.
        case 3: {
            constexpr std::array<double, 5> kBySub{0.4, 0.45, 0.5, 0.55, 0.6};
            return subQuality >= 2 && subQuality <= 6 ? kBySub[static_cast<std::size_t>(subQuality - 2)] : 0.0;
        }
        case 4: {
            constexpr std::array<double, 5> kBySub{0.7, 0.75, 0.8, 0.85, 0.9};
            return subQuality >= 7 && subQuality <= 11 ? kBySub[static_cast<std::size_t>(subQuality - 7)] : 0.0;
        }
        default:
            return 0.0;
    }
}

double extraGainPerLevel(const proto::p_goods& goods, const proto::p_goods_attr& extra) {
    // Types other than the two attacks and two defences keep 0. An attack extra of 400 on a
    // quality 2 goods gives 400 / 200 * 0.3 = 0.6 per level.
    double v = 0.0;
    if (extra.m_attr_type == kAttrAttack || extra.m_attr_type == kAttrInnerAttack) v = extra.m_attr_value / 200.0;
    if (extra.m_attr_type == kAttrDefence || extra.m_attr_type == kAttrInnerDefence) v = extra.m_attr_value / 100.0;
    return v * growthFactor(goods.m_quality, goods.m_sub_quality);
}

bool suitUsable(int suitId) {
    const auto* suit = data::XSuitXml::Instance()->GetSuitData(suitId);
    if (!suit) return false;
    const int category = itemsHost().roleCategory();
    for (const int member : suit->type_id) {
        const auto* item = data::XItemXml::Instance()->getData(member);
        // One member without an item row makes the whole suit unusable.
        if (!item) return false;
        const auto& classes = item->category;
        // Category 0 in an item's list admits every role, so either match is enough.
        if (std::find(classes.begin(), classes.end(), category) == classes.end() &&
            std::find(classes.begin(), classes.end(), 0) == classes.end()) {
            return false;
        }
    }
    return true;
}

std::vector<int> usableSuits(int typeId) {
    std::vector<int> suits;
    const auto* item = data::XItemXml::Instance()->getData(typeId);
    if (!item) return suits;
    for (const int suit : item->suit) {
        if (suitUsable(suit)) suits.push_back(suit);
    }
    return suits;
}

}  // namespace items
