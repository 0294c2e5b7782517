/*
 * Stores which dungeon the player is in and turns the server's progress reply into state that the
 * rest of the client reads from the shared tables. Entry and result calls set or clear the current
 * values and counters. A progress reply is kept whole, then worked into the tables in a fixed
 * order: dungeons first, then chapters, which read the fresh dungeon fields, then strongholds. The
 * chapter queries read only those tables, so their answers are as fresh as the last reply.
 */
#include "features/activities/dungeons/current_dungeon.h"

#include <algorithm>
#include <vector>

#include "data/dungeon_tables.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"

namespace {

// Dungeons of this type never hold back their chapter's all-passed mark.
constexpr int kDungeonTypeExtra = 1;

// True while at least one reward of this dungeon is still untaken; a dungeon without reward
// entries gives false.
bool attackMarked(const proto::m_jh_fb_panel_toc& progress, int dungeonId) {
    return std::any_of(progress.m_rewards.begin(), progress.m_rewards.end(),
                       [&](const auto& reward) { return reward.m_dungeon_id == dungeonId && !reward.m_taken; });
}

}  // namespace

XFBData* XFBData::Instance() {
    static XFBData data;
    return &data;
}

XFBData::~XFBData() = default;

void XFBData::clearCounters() {
    _bossKills = _monsterKills = _eventCount = _collectCount = 0;
}

void XFBData::enterDungoen(int dungeonId, int conditionType, int hard, bool passedBefore, int conditionNum,
                           const std::string& title) {
    _dungeonId = dungeonId;
    _conditionType = conditionType;
    _hard = hard;
    _passedBefore = passedBefore;
    // Both start at the same number, so what is left can be counted down while the total stays for
    // display.
    _conditionTotal = _conditionRemaining = conditionNum;
    _title = title;
    clearCounters();
}

void XFBData::EnterDungoen() {
    clearCounters();
}

// The dungeon id, difficulty and condition stay as they were, so code that runs after the result
// can still ask which dungeon it was.
void XFBData::levelDungoen(bool success) {
    _leaveFlag = success;
    clearCounters();
    _title.clear();
}

int XFBData::takeReturnTarget() {
    const int target = _returnTarget;
    _returnTarget = kReturnNone;
    return target;
}

int XFBData::isChapterOpen(int chapter) const {
    const auto& chapters = data::XDungeonChapterXml::Instance()->all();
    const auto found = chapters.find(chapter);
    return found != chapters.end() && found->second.opened ? 1 : 0;
}

int XFBData::getLastOpenChapter() const {
    int last = 0;
    // Stops at the first closed chapter in table order: with 1 and 2 open, 3 closed and 4 open the
    // answer is 2.
    for (const auto& [id, chapter] : data::XDungeonChapterXml::Instance()->all()) {
        if (!chapter.opened) break;
        last = id;
    }
    return last;
}

void XFBData::send_jh_fb_panel() {
    features::sendMessage(proto::m_jh_fb_panel_tos{});
}

// A null message leaves the previous progress and all table fields alone.
void XFBData::recv_jh_fb_panel(const boost::intrusive_ptr<proto::m_jh_fb_panel_toc>& message) {
    if (!message) return;
    _progress = message;
    const auto& reply = *_progress;
    std::vector<data::XDungeonProgress> list;
    list.reserve(reply.m_dungeons.size());
    for (const auto& entry : reply.m_dungeons) {
        list.push_back({entry.m_dungeon_id, entry.m_pass_time, entry.m_enter_num, entry.m_is_pass});
    }

    auto& dungeons = data::XDungeonXml::Instance()->all();
    // Each field is reset before the reply is applied, because a dungeon the reply leaves out must
    // fall back to unpassed, no stars and its full number of fights.
    for (auto& [id, dungeon] : dungeons) {
        dungeon.stars = 0;
        dungeon.passed = false;
        dungeon.timesLeft = dungeon.fight_times;
        for (const auto& entry : list) {
            if (entry.id != id) continue;
            if (entry.passed) {
                dungeon.stars = data::XDungeonXml::time2stars(entry.best_time);
                dungeon.passed = true;
            }
            // Used entries count whether or not the dungeon was passed: 3 fights with 1 used leave
            // 2.
            dungeon.timesLeft = sat::sub(dungeon.fight_times, entry.used);
        }
        dungeon.boxPending = attackMarked(reply, id);
        dungeon.opened = data::XDungeonXml::isOpen(list, &dungeon);
        dungeon.isNew = dungeon.opened && !dungeon.passed ? 1 : 0;
    }

    // Needs the dungeon loop to have run, since passed, stars and boxPending are read from the
    // records it just wrote.
    for (auto& [number, chapter] : data::XDungeonChapterXml::Instance()->all()) {
        chapter.hardStars.fill(0);
        chapter.rewardPending = false;
        if (!data::XDungeonChapterXml::isOpen(list, chapter)) {
            chapter.opened = false;
            chapter.hardOpen.fill(false);
            continue;
        }
        chapter.opened = true;
        // Difficulties start as complete and are struck out by an unpassed dungeon below. One
        // unpassed dungeon of difficulty 2 clears that mark alone and leaves 1 and 3 set.
        chapter.hardOpen.fill(true);
        for (const auto& [id, dungeon] : dungeons) {
            if (dungeon.chapter != number) continue;
            // A difficulty outside 1 to 3 has no place in the chapter: the record's helpers leave it out.
            if (dungeon.passed) chapter.addStars(dungeon.hard, dungeon.stars);
            if (dungeon.boxPending) chapter.rewardPending = true;
            // Only an unpassed dungeon that is not of the extra type and has a zero rq_value holds
            // its difficulty back.
            if (!dungeon.passed && dungeon.type != kDungeonTypeExtra && dungeon.rq_value == 0) {
                chapter.setHardOpen(dungeon.hard, false);
            }
        }
    }

    for (auto& [number, stronghold] : data::XDungeonStrongholdXml::Instance()->all()) {
        (void)number;
        stronghold.rewardPending = std::any_of(stronghold.dungoens.begin(), stronghold.dungoens.end(),
                                               [&](int id) { return attackMarked(reply, id); });
        stronghold.passed = false;
        stronghold.stars = 0;
        int position = 0;
        for (const int id : stronghold.dungoens) {
            ++position;
            for (const auto& entry : list) {
                if (entry.id != id || !entry.passed) continue;
                // Later passed dungeons overwrite earlier ones, so this is a one-based position:
                // with the first and third of three passed it ends at 3, and the stars are the
                // third's alone.
                stronghold.passedCount = position;
                stronghold.stars = data::XDungeonXml::time2stars(entry.best_time);
                stronghold.passed = true;
            }
        }
    }
}
