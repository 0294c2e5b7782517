#pragma once

#include <optional>
#include <vector>

#include "data/equip_tables.h"
#include "protocol/messages/shared_records/p_goods.h"

// What raising an equipment one quality step asks for, shared by the quality-up page, the quality route screen and
// the quality line: the steps of a quality, the next and the previous step, the requirement rows with the bag's
// candidates for each, and the checks that enable the quality-up button.

namespace items {

constexpr int kQualityUpSlots = 6;

struct QualityStep {
    int quality = 0;
    int subQuality = 0;
    bool operator==(const QualityStep&) const = default;
};

/// The step after the goods' one, bounded by the goods' maximum quality; none at the last step.
std::optional<QualityStep> nextStep(const proto::p_goods& goods);
/// The step after, ignoring the maximum quality (the route screen).
QualityStep advancedStep(const proto::p_goods& goods);
/// The step before (the quality line and the route screen).
QualityStep previousStep(const proto::p_goods& goods);
/// The goods is at its item's last step: its item's maximum quality on that quality's last sub-quality.
bool atFinalStep(const proto::p_goods& goods);

/// The result of a requirement computation.
struct XUpQuilityData {
    std::vector<proto::p_goods> candidates;
    std::vector<proto::p_goods> materials;  // one per non-silver row; a placeholder (id 0) when none is held
    std::vector<int> minLevels, owned, needed;
    bool materialsShort = false;
    bool silverShort = false;
    bool levelShort = false;
    int silverNeeded = 0;
};

/// Requirement rows: higher quality first, then higher sub-quality, then higher minimum level.
bool Sort(const data::XEquipQualityupNeedItem& a, const data::XEquipQualityupNeedItem& b);

class XEquipBoostData {
public:
    static XEquipBoostData* Instance();
    /// Computes the requirement of the equipment's current step, keeps it and returns it.
    const XUpQuilityData& GetUpQuilityData(const proto::p_goods& goods);
    const XUpQuilityData& data() const { return _data; }

private:
    XUpQuilityData _data;
};

/// The requirement rows of the goods' current step, sorted.
std::vector<data::XEquipQualityupNeedItem> requirementRows(const proto::p_goods& goods);

/// The candidates a slot's goods may be swapped for: those of its type, quality and sub-quality with at least its
/// row's minimum level, without the goods placed in the other slots.
std::vector<proto::p_goods> slotCandidates(const XUpQuilityData& data, const std::vector<proto::p_goods>& slots,
                                           std::size_t slot);
/// Recounts every row's owned amount from its slot's candidates.
void recountOwned(XUpQuilityData& data, const std::vector<proto::p_goods>& slots);
/// The quality-up button: enabled with materials, level and silver; at the top step of quality 3 an equipment
/// material below its own cap disables it too.
bool qualityUpEnabled(const proto::p_goods& goods, const XUpQuilityData& data);
/// The ids sent with a quality-up: the equipment among the slot goods, in slot order.
std::vector<int> qualityUpMaterialIds(const std::vector<proto::p_goods>& slots);

/// The rows of a material list (quality line, route screen); at an item's first step the one row's count is hidden.
struct ConsumedRows {
    std::vector<data::XEquipQualityupNeedItem> needs;
    bool hideCount = false;
};
/// What reaching the goods' step consumed: the item itself at its first step, else the previous step's materials.
ConsumedRows consumedRows(const proto::p_goods& goods);

}  // namespace items
