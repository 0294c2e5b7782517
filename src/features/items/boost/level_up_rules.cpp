/*
 * Holds the arithmetic behind levelling up: what a unit is worth, how far a total carries an
 * equipment, which units fill the six cells, and how the bar counts up afterwards. The page and
 * the selection screen feed it copies of bag records and take back levels, amounts and cell
 * contents. Placing units and clamping an amount both rest on needToCap and the per-unit worth,
 * while reachLevel walks the same level table to turn a total into a level. Apart from
 * ExpBarAnimation, which keeps its place between frames, the functions hold no state.
 */
#include "features/items/boost/level_up_rules.h"

#include <algorithm>
#include <cmath>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_types.h"
#include "foundation/saturating.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

namespace {

int materialExp(const proto::p_goods& unit) {
    const auto& exps = data::XGameConfigXml::Instance()->equipBoostExp;
    const auto found = exps.find(unit.m_type_id);
    // A material that the configuration doesn't list is worth 0.
    return found == exps.end() ? 0 : found->second;
}

// The server's experience is a double of any size, NaN too: its whole part, held far within the long range, so that
// sums with it stay defined.
long long wholeExp(double exp) {
    // NaN is the one value that differs from itself, so it becomes 0; the clamp has to come before
    // the cast, which is undefined for doubles outside the long range.
    return exp == exp ? static_cast<long long>(std::clamp(exp, -1e18, 1e18)) : 0;
}

// Units of a stack that cover the rest of the way to the cap; a unit worth nothing can't cover it, so the whole
// stack is offered.
int unitsToCover(long long missing, int unitExp, int amount) {
    if (unitExp <= 0) return amount;
    // Rounds up, since a part of a unit can't be fed: 250 missing at 100 per unit takes 3 units.
    return sat::toInt(static_cast<double>(std::ceil(static_cast<float>(missing) / static_cast<float>(unitExp))));
}

// Spreads entries over the cells, one unit per cell, until the cap is covered or the cells are
// full. With 500 to the cap, 120 already gained and a stack of 10 worth 100 each, 4 units are
// placed, which brings the total to 520 and ends the loop. The grow function decides how much an
// entry adds to that total.
template <class Grow>
std::vector<proto::p_goods> placeUnits(const proto::p_goods& equip, int cap, const std::vector<proto::p_goods>& entries,
                                       Grow grow) {
    std::vector<proto::p_goods> placed;
    const long long toCap = needToCap(equip, cap);
    long long have = wholeExp(equip.m_exp);
    for (const auto& entry : entries) {
        if (have > toCap) break;
        // The equipment itself is skipped here, so callers may pass lists that still contain it.
        if (entry.m_id == equip.m_id || static_cast<int>(placed.size()) >= kFeedCells) continue;
        const int e = pageFeedExp(entry);
        const int n = unitsToCover(toCap - have, e, entry.m_amount);
        // The limit applies to one entry, so five cells already filled plus six more units can
        // make eleven for a moment; the resize below cuts that to six.
        const int units = std::min(entry.m_amount < n ? entry.m_amount : n, kFeedCells);
        for (int i = 0; i < units; ++i) {
            placed.push_back(entry);
            placed.back().m_amount = 1;
        }
        have += grow(e, units);
    }
    if (placed.size() > static_cast<std::size_t>(kFeedCells)) placed.resize(kFeedCells);
    return placed;
}

const data::XItemData* itemOf(const proto::p_goods& goods) {
    return data::XItemXml::Instance()->getData(goods.m_type_id);
}

}  // namespace

int levelCap(const proto::p_goods& goods) {
    const auto* step =
        data::XEquipBoostQualityupXml::Instance()->getQualityupData(goods.m_quality, goods.m_sub_quality);
    // Without a matching step the cap is 0, and the level walks have nothing to go through.
    return step ? step->max_level : 0;
}

// Returns 0 for a level without a record, so callers check it before dividing by it.
int levelNeed(int quality, int level) {
    const auto* record = data::XEquipBoostLevelupXml::Instance()->getLevelupData({quality, level});
    return record ? record->exp : 0;
}

int pageFeedExp(const proto::p_goods& unit) {
    if (unit.m_type == kEquipExpMaterial) return materialExp(unit);
    // Two is added to the level, so equipment at level 0 still has a worth. Quality 3 at level 5
    // gives 100 * 7 = 700.
    const int steps = sat::add(unit.m_level, 2);
    switch (unit.m_quality) {
        case 1:
            return sat::mul(30, steps);
        case 2:
            return sat::mul(50, steps);
        case 3:
            return sat::mul(100, steps);
        case 4:
            return sat::mul(800, steps);
        default:
            return 0;
    }
}

// Multiplies by the level alone: quality 3 at level 5 gives 400 * 5 = 2000, and level 0 gives
// nothing.
int selectionFeedExp(const proto::p_goods& unit) {
    if (unit.m_type == kEquipExpMaterial) return materialExp(unit);
    switch (unit.m_quality) {
        case 1:
            return sat::mul(120, unit.m_level);
        case 2:
            return sat::mul(200, unit.m_level);
        case 3:
            return sat::mul(400, unit.m_level);
        case 4:
            return sat::mul(800, unit.m_level);
        default:
            return 0;
    }
}

// Counts cells by goods id and keeps the order of first appearance. A cell stands for one unit
// whatever amount its record carries, and id 0 marks an empty one.
std::vector<FeedGroup> feedGroups(const std::vector<proto::p_goods>& cells) {
    std::vector<FeedGroup> groups;
    for (const auto& cell : cells) {
        if (cell.m_id == 0) continue;
        const auto found =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.goods.m_id == cell.m_id; });
        if (found != groups.end()) {
            ++found->amount;
        } else {
            groups.push_back({cell, 1});
            groups.back().goods.m_amount = 1;
        }
    }
    return groups;
}

// Walks up from the present level, paying each level's need out of the pooled experience. With 30
// held, 100 fed and needs of 50, 60 and 70, the pool goes 130, 80, 20: two levels gained and 20
// into the third.
Reach reachLevel(const proto::p_goods& equip, int cap, long long feedExp) {
    long long pool = wholeExp(equip.m_exp + static_cast<double>(feedExp));
    Reach reach{equip.m_level, 0};
    for (int level = equip.m_level; level < cap; ++level) {
        const auto* record = data::XEquipBoostLevelupXml::Instance()->getLevelupData({equip.m_quality, level});
        if (!record) break;
        // Set before the need is taken off, so it holds what is left on entering the last level
        // walked. When the cap is reached it is therefore not progress at the cap.
        reach.into = sat::toInt(pool);
        pool -= record->exp;
        if (pool < 0) break;
        reach.level = level + 1;
    }
    return reach;
}

// Adds up the full needs from the present level to the cap; experience already held is not
// deducted, so callers subtract it themselves.
long long needToCap(const proto::p_goods& equip, int cap) {
    long long sum = 0;
    // Levels below the first hold no record: the walk starts there at the lowest, whatever the server's level.
    for (const int level : sat::stepsWithin(equip.m_level, cap, kFirstBoostLevel, cap)) {
        sum += levelNeed(equip.m_quality, level);
    }
    return sum;
}

std::vector<proto::p_goods> placePicked(const proto::p_goods& equip, int cap,
                                        const std::vector<proto::p_goods>& picked) {
    // Counts one unit's worth for the whole entry, as the selection screen has already clamped the amount.
    return placeUnits(equip, cap, picked, [](int e, int) { return static_cast<long long>(e); });
}

// Offers low-quality equipment first and materials after it, so materials are placed once the
// equipment has not covered the way. The chosen equipment is not filtered out here; placeUnits
// skips it.
std::vector<proto::p_goods> autoSelectCandidates(const proto::p_goods& /*equip*/) {
    const auto* bag = XBagCache::Instance();
    auto equipment = bag->GetBagEquipItems(0, kSortNone);
    std::erase_if(equipment, [](const proto::p_goods& g) {
        // Judged by the item table's quality, not the record's; goods without a table entry are
        // left out.
        const auto* item = itemOf(g);
        return !item || (item->quality != 1 && item->quality != 2) || item->is_qualityup;
    });
    std::sort(equipment.begin(), equipment.end(), EquipsUpLevelRank);
    auto materials = bag->GetBagItemOfType(kEquipExpMaterial, kSortNone);
    std::sort(materials.begin(), materials.end(), SortQuility);
    equipment.insert(equipment.end(), materials.begin(), materials.end());
    return equipment;
}

std::vector<proto::p_goods> autoSelectUnits(const proto::p_goods& equip, int cap,
                                            const std::vector<proto::p_goods>& candidates) {
    // Adds the worth of all units placed, as these entries carry their full stack amounts.
    return placeUnits(equip, cap, candidates,
                      [](int e, int units) { return static_cast<long long>(e) * static_cast<long long>(units); });
}

bool autoSelectClears(const std::vector<proto::p_goods>& cells, const std::vector<proto::p_goods>& placed) {
    const auto groups = feedGroups(cells);
    if (groups.size() != placed.size()) return false;
    return std::all_of(placed.begin(), placed.end(), [&](const proto::p_goods& unit) {
        return std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.goods.m_id == unit.m_id; });
    });
}

int selectionAmount(const proto::p_goods& equip, int cap, long long pickedExp, const proto::p_goods& unit) {
    // With 1000 to the cap, 200 held and 300 picked, 500 is missing. A unit worth 200 then needs
    // 3, so a stack of 5 gives 3 and a stack of 2 gives both.
    const long long missing = needToCap(equip, cap) - wholeExp(equip.m_exp) - pickedExp;
    const int n = unitsToCover(missing, selectionFeedExp(unit), unit.m_amount);
    return unit.m_amount >= n ? n : unit.m_amount;
}

// One silver per ten experience, rounded up: 95 costs 10. Six groups, each held to the int range,
// come to about 1.3 billion after the division, which still fits an int.
int levelUpCost(long long feedExp) {
    return static_cast<int>(std::ceil(static_cast<double>(feedExp) / 10.0));
}

bool SortQuility(const proto::p_goods& a, const proto::p_goods& b) {
    return a.m_quality < b.m_quality;
}

// Orders what to give up first: bound before unbound, then lower quality, then items without
// is_qualityup, then lower level. Equal goods compare false both ways, as std::sort requires.
bool EquipsUpLevelRank(const proto::p_goods& a, const proto::p_goods& b) {
    if (a.m_bind != b.m_bind) return a.m_bind;
    if (a.m_quality != b.m_quality) return a.m_quality < b.m_quality;
    const auto* ia = itemOf(a);
    const auto* ib = itemOf(b);
    const bool ua = ia && ia->is_qualityup;
    const bool ub = ib && ib->is_qualityup;
    if (ua != ub) return !ua;
    return a.m_level < b.m_level;
}

// Replaces any count in progress and begins at the first entry.
void ExpBarAnimation::start(std::vector<Level> levels) {
    _levels = std::move(levels);
    _index = 0;
    _added = 0;
    _counted = 0;
}

// Advances the count by one frame and reports what to show. Each entry runs from start to end;
// moving to the next entry takes a call of its own, and the last one reports finished once and
// empties the list.
ExpBarAnimation::Frame ExpBarAnimation::step(float seconds) {
    Frame frame;
    if (_levels.empty()) {
        frame.finished = true;
        return frame;
    }
    const auto percent = [](int exp, int need) {
        return need > 0 ? static_cast<float>(exp) / static_cast<float>(need) * 100.0f : 0.0f;
    };
    const Level& level = _levels[_index];
    frame.need = level.need;
    const int at = sat::add(level.start, _added);
    if (at < level.end) {
        frame.percent = percent(at, level.need);
        // A whole level fills in half a second, and the bar never stands still; a level whose experience from the
        // server lies beyond its need fills in the same time.
        const int distance = std::max(level.need, sat::sub(level.end, level.start));
        // With a need of 300 and a frame of 0.25 seconds, the bar grows by 150, so two such frames
        // fill it.
        const int grow = seconds > 0.0f ? sat::toInt(static_cast<double>(distance) * seconds / 0.5) : 0;
        _added = sat::add(_added, std::max(1, grow));
        frame.exp = std::min(sat::add(level.start, _added), level.end);
        frame.levelsCounted = _counted;
        return frame;
    }
    if (_index + 1 < _levels.size()) {
        ++_index;
        _added = 0;
        // The finished level is counted and the text already belongs to the next one, so level and
        // experience labels change in the same frame.
        frame.levelsCounted = ++_counted;
        frame.need = _levels[_index].need;
        frame.exp = _levels[_index].start;
        return frame;
    }
    frame.percent = percent(level.end, level.need);
    frame.exp = level.end;
    frame.levelsCounted = _counted;
    frame.finished = true;
    // Emptying the list ends the animation; a further step would just report finished.
    _levels.clear();
    return frame;
}

}  // namespace items
