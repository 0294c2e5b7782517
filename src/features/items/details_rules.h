#pragma once

#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"

// The rules of the item detail pop-ups and the attribute pages: what each opening form carries, the combat power
// of a goods the player doesn't own, the comparison with the worn piece, the growth per level shown in the
// attribute details, and which suits the role can use.

namespace items {

/// Where a detail pop-up was opened from; it decides the buttons and the place.
enum XOpenItemDetailsForm : int {
    kFormPlain = 0,
    kFormDepotList = 1,
    kFormDepotBag = 2,
    kFormRanking = 3,
    kFormMaterialSlot = 4,
    kFormPromotion = 5,
    kFormRoleBag = 6,
    kFormComparison = 7,
    kFormRoleEquipPage = 8,
};

/// The equipment pop-up's buttons and place for a form.
struct EquipDetailsForm {
    bool centred = false;
    bool close = false;
    bool depotOut = false;
    bool depotIn = false;
    bool getWay = false;
    bool qualityLine = false;
    bool suit = false;
    bool wear = false;
    bool build = false;
    bool boostHint = false;
    bool levelAtCap = false;  // the level reads cap/cap in green
};
EquipDetailsForm equipDetailsForm(int form);

/// The goods pop-up's extras for a form: the depot buttons, how-to-obtain, and the amount line's text (0 keeps the
/// label's first text).
struct GeneralDetailsForm {
    bool depotOut = false;
    bool depotIn = false;
    bool getWay = false;
    int amountText = 0;
};
GeneralDetailsForm generalDetailsForm(int form);

/// The combat power a pop-up shows: the server's for an owned goods, else computed from the tables.
int detailCombatPower(const proto::p_goods& goods);

/// The comparison mark beside the combat power against the worn piece.
enum class PairMark { kNone, kBetter, kWorse };
PairMark pairMark(const proto::p_goods& own, const proto::p_goods& worn);

/// The growth factor of the attribute details by quality and sub-quality.
double growthFactor(int quality, int subQuality);
/// The gain per level of a level-up extra attribute shown in the attribute details.
double extraGainPerLevel(const proto::p_goods& goods, const proto::p_goods_attr& extra);

/// Every suit member's item can be used by the role's class; the count stops at the first that can't.
bool suitUsable(int suitId);
/// The suits of an item that the role's class can use.
std::vector<int> usableSuits(int typeId);

}  // namespace items
