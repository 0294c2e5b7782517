#pragma once

#include <string>
#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"

namespace data {
struct XMaidData;
struct XMaidLevelData;
}  // namespace data

// The rules the maid screens compute without a window: the level title, a wash line's value against its cap and
// the colour rate between them, the countdowns, paging through the cards, the growth feed and its price, the
// level-up road and the formation's grid gates.

namespace companions {

/// The maid level title "<quality name>  <step><suffix>" and the quality it is drawn in.
struct MaidLevelTitle {
    std::string text;
    int quality = 0;
};
MaidLevelTitle maidLevelTitle(int levelId);

/// A wash line drawn against its cap: value = ceil(base x v / 10000) + add, cap = ceil(base x growth / 10000) + add
/// (single precision), rate = value x 100 / cap, 0 for a cap below 1.
struct MaidLineValue {
    int value = 0;
    int cap = 0;
    int rate = 0;
};
MaidLineValue maidLineValue(const data::XMaidData& maid, int type, int value, int growth);

/// The growth of the line with that 1-based number; 0 when the maid has no such entry.
int maidGrowth(const std::vector<proto::p_nvpu_exp>& exps, int lineNumber);

/// A growth cap of level factor cz: cz x staradd / 100.
int growthCap(int cz, int staradd);
/// The level's growth factor of line 1..5; 0 outside.
int levelFactor(const data::XMaidLevelData& level, int line);

/// The detail frame's countdown: "%02d:%02d" of the whole minutes and the seconds left.
std::string minutesCountdown(int remaining);
/// The list card's countdown: "%d:%d:%d" of hours, minutes and seconds.
std::string hoursCountdown(int remaining);

/// Whether the paging arrows of a card list show, three cards a page.
struct PageArrows {
    bool previous = false;
    bool next = false;
};
PageArrows pageArrows(int first, int count);
int previousPage(int first);
/// The next first index when there is one, else `first`.
int nextPage(int first, int count);
/// A swipe of the finger from `fromX` to `toX`: -1 back a page, 1 on a page, 0 too short (50 points or less).
int swipeDirection(float fromX, float toX);

/// The units the six growth cells hold: one cell per unit of each stack, in order, six at most.
std::vector<proto::p_goods> growCells(const std::vector<proto::p_goods>& stacks);
/// The feed request of the cells: each goods once, counted by its cells, in cell order.
std::vector<proto::p_item> growFeed(const std::vector<proto::p_goods>& cells);
/// The silver of the cells: the quality of each unit times the rate.
long long growPrice(const std::vector<proto::p_goods>& cells, int rate);
/// The one-key choice of growth stacks: the bag's material stacks in bag order, up to the one whose units make the
/// running sum exceed five.
std::vector<proto::p_goods> oneKeyGrowStacks(std::vector<proto::p_goods> bagGoods);
/// The goods type of the growth material.
inline constexpr int kGrowMaterialType = 120;

/// What the level-up button does after its price checks.
enum class LevelUpRoad { Dialog, RollWithSuccessItem, Roll };
/// `canFail`: succ of 9999 or less with a chance text; `held`/`needed`: the success items.
LevelUpRoad levelUpRoad(bool canFail, int held, int needed, bool checkBoxSet);

/// The requirement toast of a closed formation grid: its text id and arguments; id 0 when the grid is open or
/// asks for nothing to be shown.
struct GridGate {
    bool open = true;
    int text = 0;
    std::vector<int> args;
};
GridGate gridGate(int needLevel, int needVip, int roleLevel, int roleVip);

}  // namespace companions
