#pragma once

#include <cstdint>
#include <vector>

#include "protocol/messages/shared_records/p_jinzhen_info.h"

// The rules of raising a needle, without a window: its level cap, the experience a feed gives and its silver cost,
// the level a feed reaches, the attribute previews, the automatic choice of the feed and the fill animation's steps.

namespace growth {

inline constexpr std::size_t kFeedCells = 6;

/// The `max_level` of the quality-up step; 0 without one.
int getMaxLevel(int typeId, int qualityStage);
/// The needle's level cap.
int levelCap(const proto::p_jinzhen_info& needle);
/// The experience that feeding the list gives: ceil(exp x rate + base_exp) of each needle's level-1 record.
int resultExp(const proto::p_jinzhen_info& levelled, const std::vector<proto::p_jinzhen_info>& fed);
/// The silver a feed of that experience costs: ceil(gain x 0.25).
std::int64_t feedSilver(int gain);
/// The increase of an attribute of base value `base` at growth `growth` (1/10000) over the current value.
int attrIncrease(int base, int growth, int current);
/// A bar's percentage; 0 for an empty span rather than a division by nothing.
float barPercent(std::int64_t progress, std::int64_t span);

/// Where a feed takes the needle.
struct FeedPrediction {
    int level = 0;
    int progress = 0;
    int span = 0;
    /// The level record whose attributes the previews show; 0 for none.
    int previewLevel = 0;
};
FeedPrediction predictFeed(const proto::p_jinzhen_info& needle, int gain);

/// The experience still wanted to reach the cap.
int roomToCap(const proto::p_jinzhen_info& needle);

/// The needles auto-select picks: loose, not the levelled one, with no stars, in store order, at most six, each
/// taken only while the sum stays within the room to the cap.
std::vector<proto::p_jinzhen_info> autoSelectFeed(const proto::p_jinzhen_info& levelled,
                                                  const std::vector<proto::p_jinzhen_info>& loose);

/// One segment of the fill animation: from a start to an end out of a span.
struct FillSegment {
    int start = 0;
    int end = 0;
    int span = 0;
};
/// The segments from the held level and experience to the new ones, one per level passed.
std::vector<FillSegment> fillSegments(const proto::p_jinzhen_info& before, const proto::p_jinzhen_info& after);
/// How much a segment's counter grows in a frame: at least 1, so that every segment ends.
int fillStep(int span, float duration, float dt);

/// The experience shown for a needle: (progress, span) in its current level, "0/0" at or above the cap from level 2.
struct LevelProgress {
    int progress = 0;
    int span = 0;
};
LevelProgress levelProgress(const proto::p_jinzhen_info& needle);

}  // namespace growth
