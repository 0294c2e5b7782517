/*
 * Answers what the story-dungeon screens ask before a fight or sweep, by setting a dungeon's table
 * row against the held progress reply. Attempts, clears and resets are found through
 * progressEntry(), while the cool-down and its skip count are read from the reply itself. Nothing
 * is stored here, so each call reflects the progress held at that moment.
 */
#include "features/activities/dungeons/story_rules.h"

#include "data/dungeon_tables.h"
#include "data/escort_vip_tables.h"
#include "data/table_context.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "foundation/saturating.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "ui/text_format.h"

namespace activities {

// The loop runs to the end, so of two entries with the same id the later one counts. The result
// points into the held progress and is not a copy.
const proto::p_role_jh_gq_info* progressEntry(int dungeonId) {
    const auto* progress = XFBData::Instance()->progress();
    if (progress == nullptr) return nullptr;
    const proto::p_role_jh_gq_info* found = nullptr;
    for (const auto& entry : progress->m_dungeons) {
        if (entry.m_dungeon_id == dungeonId) found = &entry;
    }
    return found;
}

int attemptsLeft(const data::XDungeonData& dungeon) {
    const auto* entry = progressEntry(dungeon.dungeon);
    return dungeon.fight_times - (entry != nullptr ? entry->m_enter_num : 0);
}

int clearsUntilDrop(const data::XDungeonData& dungeon) {
    if (dungeon.boo_goods_dorp <= 0) return 0;
    const auto* entry = progressEntry(dungeon.dungeon);
    const int clears = entry != nullptr ? entry->m_clear_num : 0;
    // With a drop every 10 clears, 23 clears leave 10 - 3 = 7 and 20 clears leave the full 10. The
    // result is thus at least 1 here, and 0 stays free for dungeons without the drop.
    return dungeon.boo_goods_dorp - clears % dungeon.boo_goods_dorp;
}

bool guaranteedNext(const data::XDungeonData& dungeon) {
    return dungeon.boo_goods_dorp > 0 && clearsUntilDrop(dungeon) == 1;
}

int sweepCooldown() {
    const auto* progress = XFBData::Instance()->progress();
    if (progress == nullptr) return 0;
    const long long left = progress->m_sao_dang_time - data::tableContext().serverTime();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool cooldownSkippable(const data::XDungeonData& dungeon) {
    const auto* progress = XFBData::Instance()->progress();
    return (progress != nullptr ? progress->m_brush_count : 0) < dungeon.brushcount_cooltime;
}

std::string hms(int seconds) {
    return formatText("%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

XResetOffer noAttempts(const data::XDungeonData& dungeon, int attempts) {
    if (attempts >= 1) return {};
    if (dungeon.cz_value == 0) return {.what = XNoAttempts::CannotReset};
    const auto* entry = progressEntry(dungeon.dungeon);
    // Without an entry no reset count is known, and the press goes ahead.
    if (entry == nullptr) return {};
    const auto* vip = data::XVipXml::Instance()->getQualityupData(XRoleCache::Instance()->_vip.m_vip_level);
    const int allowed = dungeon.max_resetcount + (vip != nullptr ? vip->add_jhll_recount : 0);
    if (entry->m_reset_num >= allowed) return {.what = XNoAttempts::ResetsUsed};
    // The price rises with the resets used: at 50 gold with 2 of 3 resets used, the offer costs 50
    // * 3 = 150 gold and shows 1 reset left, the offered one included.
    return {.what = XNoAttempts::OfferReset,
            .gold = sat::mul(dungeon.resetcount_gold, sat::add(entry->m_reset_num, 1)),
            .resetsLeft = sat::sub(allowed, entry->m_reset_num)};
}

}  // namespace activities
