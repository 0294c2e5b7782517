#pragma once

#include <vector>

#include "protocol/messages/shared_records/p_goods.h"

// The rules of the equipment level-up page and its feed selection: what a unit of feed is worth, how far a feed
// takes the equipment, which units fill the six feed cells, what the level-up costs, and the experience bar's
// count-up after a level-up.

namespace items {

constexpr int kFeedCells = 6;
/// Boost levels count from 0, the level of an equipment never boosted.
constexpr int kFirstBoostLevel = 0;

/// The level cap of the goods' quality step; 0 without a step.
int levelCap(const proto::p_goods& goods);
/// The experience that leaves a level at a quality; 0 without a record.
int levelNeed(int quality, int level);

/// What one unit of feed is worth on the page (preview, cost, cells, auto-select) and on the selection screen (its
/// cap check and amount clamp). The two differ, and both screens rely on their own.
int pageFeedExp(const proto::p_goods& unit);
int selectionFeedExp(const proto::p_goods& unit);

struct FeedGroup {
    proto::p_goods goods;
    int amount = 0;
};
/// The cells' units grouped by goods id, in first-appearance order; empty cells (id 0) are skipped.
std::vector<FeedGroup> feedGroups(const std::vector<proto::p_goods>& cells);

/// Where a feed of this much experience takes the equipment: the level reached and the experience held at the start
/// of the level where the walk stopped. The walk ends at the cap, at a level already above it and at the first
/// level without a record.
struct Reach {
    int level = 0;
    int into = 0;
};
Reach reachLevel(const proto::p_goods& equip, int cap, long long feedExp);
/// The experience from the equipment's level to the cap.
long long needToCap(const proto::p_goods& equip, int cap);

/// Feed units from a picked list, one goods of amount 1 each, at most six: the selection screen's OK.
std::vector<proto::p_goods> placePicked(const proto::p_goods& equip, int cap,
                                        const std::vector<proto::p_goods>& picked);
/// The candidates of auto-select in their order: bag equipment of item quality 1 or 2 that can't rise in quality,
/// then the experience materials.
std::vector<proto::p_goods> autoSelectCandidates(const proto::p_goods& equip);
/// The units auto-select places from the candidates.
std::vector<proto::p_goods> autoSelectUnits(const proto::p_goods& equip, int cap,
                                            const std::vector<proto::p_goods>& candidates);
/// True when a second auto-select should empty the cells: the cells hold exactly the units it would place.
bool autoSelectClears(const std::vector<proto::p_goods>& cells, const std::vector<proto::p_goods>& placed);
/// How many units of a stack the selection screen takes to reach the cap (float arithmetic, rounded up).
int selectionAmount(const proto::p_goods& equip, int cap, long long pickedExp, const proto::p_goods& unit);

/// Silver of a level-up: a tenth of the feed's experience, rounded up.
int levelUpCost(long long feedExp);

bool SortQuility(const proto::p_goods& a, const proto::p_goods& b);
bool EquipsUpLevelRank(const proto::p_goods& a, const proto::p_goods& b);

/// The experience bar's count-up over the levels a level-up crossed: a whole level fills in half a second.
class ExpBarAnimation {
public:
    struct Level {
        int start = 0;
        int end = 0;
        int need = 0;
    };
    /// One level each, from the old level to the new one.
    void start(std::vector<Level> levels);
    void stop() { _levels.clear(); }
    bool running() const { return !_levels.empty(); }

    /// What the bar shows after a frame.
    struct Frame {
        float percent = 0.0f;
        int exp = 0;
        int need = 0;
        int levelsCounted = 0;
        bool finished = false;
    };
    Frame step(float seconds);

private:
    std::vector<Level> _levels;
    std::size_t _index = 0;
    int _added = 0;
    int _counted = 0;
};

}  // namespace items
