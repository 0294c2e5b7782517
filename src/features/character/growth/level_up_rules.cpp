/*
 * Computes the outcome of feeding needles from table records and the values passed in, keeping no
 * state between calls. Experience is cumulative: a record's need_exp is the total at which its
 * level ends, so progress inside a level is the needle's total less the need_exp of the level
 * before. A feed becomes a gain in resultExp, which predictFeed turns into a level, while
 * autoSelectFeed tests the same gain against roomToCap.
 */
#include "features/character/growth/level_up_rules.h"

#include <algorithm>
#include <cmath>

#include "data/country_tables.h"
#include "data/meridian_tables.h"
#include "foundation/saturating.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

namespace growth {

namespace {

// A needle's levels count from 1.
constexpr int kFirstLevel = 1;

// With need_exp 100 at level 1 and 250 at level 2, level 2 itself takes 150. A missing record
// gives 0, which predictFeed treats as already passed for a total of 0 or more.
int needExp(int typeId, int level) {
    const auto* record = data::XJingZhenDataXml::Instance()->GetJingMaiData({typeId, level});
    return record ? record->need_exp : 0;
}

}  // namespace

int getMaxLevel(int typeId, int qualityStage) {
    const auto* step = data::XJinzhenQualityupXml::Instance()->getQualityupData(typeId, qualityStage);
    return step ? step->max_level : 0;
}

int levelCap(const proto::p_jinzhen_info& needle) {
    return getMaxLevel(needle.m_type_id, needle.m_quality_stage);
}

int resultExp(const proto::p_jinzhen_info& /*levelled*/, const std::vector<proto::p_jinzhen_info>& fed) {
    double sum = 0;
    for (const auto& needle : fed) {
        // The level-1 record is used whatever level the fed needle has; its growth counts through
        // m_exp.
        const auto* record = data::XJingZhenDataXml::Instance()->GetJingMaiData({needle.m_type_id, 1});
        const float rate = record ? record->rate : 0.0f;
        const float base = record ? static_cast<float>(record->base_exp) : 0.0f;
        // Rounded up per needle, not once for the sum: two needles worth 5.5 each give 12, not 11.
        // A needle without a record adds 0.
        sum += std::ceil(static_cast<float>(needle.m_exp) * rate + base);
    }
    return sat::toInt(sum);
}

// A gain of 10 costs 2.5, rounded up to 3.
std::int64_t feedSilver(int gain) {
    return static_cast<std::int64_t>(std::ceil(static_cast<float>(gain) * 0.25f));
}

// Base 200 at growth 12500 gives 250; with a current value of 220 the increase is 30. The rounding
// up comes before the subtraction.
int attrIncrease(int base, int growth, int current) {
    return static_cast<int>(std::ceil(static_cast<float>(base) * static_cast<float>(growth) / 10000.0f)) - current;
}

// The result is not held to 100: a progress of 150 over a span of 100 gives 150.
float barPercent(std::int64_t progress, std::int64_t span) {
    if (span == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(progress) / static_cast<double>(span) * 100.0);
}

// Walks up the levels until one ends above the new total. With need_exp 100, 250 and 450, a level
// 2 needle holding 120 and gaining 200 has 320: it passes 250, stops in level 3 and returns
// progress 70 of 200.
FeedPrediction predictFeed(const proto::p_jinzhen_info& needle, int gain) {
    const int cap = levelCap(needle);
    const int level = needle.m_level;
    int done = (level > 1 && level < cap) ? needExp(needle.m_type_id, level - 1) : 0;
    const std::int64_t total = std::int64_t{needle.m_exp} + gain;
    // Levels below the table's first need nothing, so that a feed of no debt passes them at once: the walk holds to
    // the levels up to the cap.
    const int first = total < 0 ? level : std::max(level, kFirstLevel);
    for (const int f : sat::stepsWithin(first, std::int64_t{cap} + 1, first, cap)) {
        const int reach = needExp(needle.m_type_id, f);
        if (total < reach) {
            // While the needle stays in its level the preview shows the next one; once it rises,
            // the level reached. At the cap it stays on the cap's record.
            const int preview = f >= cap ? cap : f == level ? f + 1 : f;
            return {f, sat::toInt(total - done), sat::sub(reach, done), preview};
        }
        done = reach;
    }
    // The total covers the levels walked, so nothing is left to fill and no preview is named.
    return {cap, 0, 0, 0};
}

// The cap is entered when the level below it ends, hence the record at cap - 1. With 1000 there
// and 940 held, the room is 60.
int roomToCap(const proto::p_jinzhen_info& needle) {
    return sat::sub(needExp(needle.m_type_id, levelCap(needle) - 1), needle.m_exp);
}

std::vector<proto::p_jinzhen_info> autoSelectFeed(const proto::p_jinzhen_info& levelled,
                                                  const std::vector<proto::p_jinzhen_info>& loose) {
    const int room = roomToCap(levelled);
    std::vector<proto::p_jinzhen_info> chosen;
    for (const auto& candidate : loose) {
        if (candidate.m_jinzhen_id == levelled.m_jinzhen_id || candidate.m_star != 0) continue;
        if (chosen.size() >= kFeedCells) continue;
        auto trial = chosen;
        trial.push_back(candidate);
        // A needle that does not fit is skipped, not the end of the search: with room 60 and gains
        // of 30, 40 and 20, the first and third are taken.
        if (resultExp(levelled, trial) > room) continue;
        chosen = std::move(trial);
    }
    return chosen;
}

LevelProgress levelProgress(const proto::p_jinzhen_info& needle) {
    const int cap = levelCap(needle);
    // Tested before the cap, so a level 1 needle shows its real figures even where the cap is 0 or
    // 1.
    if (needle.m_level <= 1) return {needle.m_exp, needle.m_next_exp};
    if (needle.m_level >= cap) return {0, 0};
    const int done = needExp(needle.m_type_id, needle.m_level - 1);
    return {sat::sub(needle.m_exp, done), sat::sub(needle.m_next_exp, done)};
}

// From level 2 with 120 to level 4 with 500, with need_exp 100, 250, 450 and a next of 700, the
// segments are 20 to 150 of 150, 0 to 200 of 200, and 0 to 50 of 250.
std::vector<FillSegment> fillSegments(const proto::p_jinzhen_info& before, const proto::p_jinzhen_info& after) {
    std::vector<FillSegment> segments;
    const int cap = levelCap(after);
    // Every level passed fills from where it stood to its end; the last one stops at the new progress. The levels
    // walked are those of the table up to the cap, whatever levels the server names.
    for (const int level : sat::stepsWithin(before.m_level, after.m_level, kFirstLevel, cap)) {
        if (level >= cap) {
            segments.push_back({0, 0, 0});
            continue;
        }
        const int from = level > 1 ? needExp(after.m_type_id, level - 1) : 0;
        const int to = needExp(after.m_type_id, level);
        // Just the level held before starts part-filled; the clamp keeps an experience below that
        // level's own start from giving a negative one.
        const int start = level == before.m_level ? std::max(0, sat::sub(before.m_exp, from)) : 0;
        segments.push_back({start, sat::sub(to, from), sat::sub(to, from)});
    }
    const auto last = levelProgress(after);
    segments.push_back({0, last.progress, last.span});
    return segments;
}

// A span of 200 over half a second at 60 frames a second grows by 6 a frame. Steps need not land
// on the end exactly, so the caller has to stop there itself. Without a usable time the whole span
// goes in one step.
int fillStep(int span, float duration, float dt) {
    if (dt <= 0 || duration <= 0) return std::max(1, span);
    return std::max(1, static_cast<int>(static_cast<float>(span) / (duration / dt)));
}

}  // namespace growth
