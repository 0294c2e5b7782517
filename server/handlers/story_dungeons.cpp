// The story dungeons: their panel, the entry with its gates (the dungeon before passed, tries left, stamina), the
// settling of a clear (best time, clears toward the guaranteed drop, the reward), and the chapter and star rewards.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "protocol/messages/dungeon_arena/m_jh_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_star_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_star_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_quit_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_quit_tos.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/dungeon_fight.h"
#include "server/handlers/dungeon_store.h"
#include "server/handlers/play_road.h"

namespace server::dungeons {

using namespace world_sim;

namespace {

// Each request handler refuses bad requests first, then reads the role's saved progress inside a
// database transaction; returning before the commit leaves the rows as they were. Entering counts
// a try and puts a Fight into the table shared by the world, and settleStory later turns that
// Fight into a saved clear with its time. The chapter and star rewards are worked out afresh from
// those saved clears, and a row in jh_fb_rewards marks a reward as taken. Stars are derived from
// the best time and not stored by this code.
constexpr const char* kLocked = "Clear the dungeon before this one first.";
constexpr const char* kTaken = "You have taken this reward already.";
constexpr const char* kNotEarned = "This reward is not earned yet.";

// The comparison in starReward is "at most this many is too few", so 30 stars are the first that
// pass, for example ten dungeons at three stars each.
constexpr int kFullStars = 29;
constexpr int kThreeStars = 60;
constexpr int kTwoStars = 120;

// The limits are inclusive: 60 seconds still gives three stars, 61 to 120 give two, and anything
// slower gives one. Zero or less means no recorded time and gives none, which is why settleStory
// never saves a time below 1.
int starsOf(int seconds) {
    if (seconds <= 0) return 0;
    if (seconds <= kThreeStars) return 3;
    return seconds <= kTwoStars ? 2 : 1;
}

// A dungeon with no predecessor (0) is open to everyone. Otherwise the one before must have a
// progress entry that is marked passed; an entry alone is not enough, since entering a dungeon
// creates one too.
bool storyOpen(const data::XDungeonData& dungeon, const std::map<int, Progress>& progress) {
    if (dungeon.pre_dungoen == 0) return true;
    const auto it = progress.find(dungeon.pre_dungoen);
    return it != progress.end() && it->second.passed;
}

void sendPanel(Request& r) {
    if (r.session.roleId == 0) return refuse<proto::m_jh_fb_panel_toc>(r, kNoRole);
    store::Transaction tx(r.db());
    r.session.push(panelOf(r, tx));
}

}  // namespace

/// A cleared story dungeon: its best time, stars, the clear count and the dungeon's reward.
void settleStory(Request& r, Fight& fight) {
    const auto* dungeon = storyDungeon(fight.dungeon);
    // A fight whose dungeon is not a story dungeon is left without any settlement.
    if (dungeon == nullptr) return;
    // The clock counts whole seconds, so a clear within the second it started would come out as 0
    // and earn no stars; it is raised to 1.
    const int seconds = std::max<int>(1, static_cast<int>(r.world.now() - fight.started));
    {
        store::Transaction tx(r.db());
        // The day is read once, so that loading and saving use the same one even if it changes in
        // between.
        const int day = today(r.world);
        auto list = progressOf(tx, r.session.roleId, day);
        Progress& p = list[fight.dungeon];
        // The best time only goes down: with 80 saved, a clear in 95 keeps 80 and one in 55 saves
        // 55. The first clear, or one with no usable time saved, takes the new time as it is. This
        // must run before passed is set, because the old flag tells a first clear from a repeat.
        p.passTime = p.passed && p.passTime > 0 ? std::min(p.passTime, seconds) : seconds;
        p.passed = true;
        ++p.clears;
        saveProgress(tx, r.session.roleId, fight.dungeon, p, day);
        tx.commit();
    }
    // The reward follows the commit, so the clear is already recorded when silver and experience
    // are given.
    grant(r, dungeon->reward_silver, {});
    MapWorld& w = mapWorld(r.world);
    if (auto* p = playerOf(r, w)) gainExperience(r, *p, dungeon->reward_exp);
}

namespace {

// The checks run from the cheap ones on the request and the role's state to those that need the
// database. The try is committed before the fight is started, so it counts whether or not the
// fight is won.
void enterStory(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_enter_tos>(r);
    using Toc = proto::m_jh_fb_enter_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* dungeon = storyDungeon(request.m_dungeon_id);
    if (dungeon == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    if (inFight(r)) return refuse<Toc>(r, kInside);
    if (stalling(r)) return refuse<Toc>(r, kStalling);
    if (!onMap(r)) return refuse<Toc>(r, kNotOnMap);
    {
        store::Transaction tx(r.db());
        const int day = today(r.world);
        auto list = progressOf(tx, r.session.roleId, day);
        if (!storyOpen(*dungeon, list)) return refuse<Toc>(r, kLocked);
        Progress& p = list[dungeon->dungeon];
        if (p.entered >= dungeon->fight_times) return refuse<Toc>(r, kNoAttempts);
        // Stamina is the last gate because passing it spends something: a locked dungeon or
        // used-up tries must refuse before anything is taken.
        if (!takeStamina(r, dungeon->tili_cost)) return refuse<Toc>(r, kNoStamina);
        ++p.entered;
        saveProgress(tx, r.session.roleId, dungeon->dungeon, p, day);
        tx.commit();
    }
    auto& all = fights(r.world);
    // The goal is at least 1, so a table row with a condition number of 0 or less still asks for
    // something to be done.
    Fight fight{.kind = Kind::Story, .dungeon = dungeon->dungeon, .goal = std::max(1, dungeon->condition_num)};
    {
        MapWorld& w = mapWorld(r.world);
        // The map's lock is taken before the one of the fights. Code that needs both has to keep
        // this order, or two threads could wait for each other.
        std::lock_guard mapLock(w.mutex);
        std::lock_guard lock(all.mutex);
        startFight(r, w, all, fight, dungeon->condition_type == 8);
        // The stored fight is read back while the locks are held, so the reply below can use its
        // end time after they are released.
        fight = all.byRole[r.session.roleId];
    }
    Toc reply;
    reply.m_end_time = static_cast<int>(fight.ends);
    reply.m_dungeon_id = dungeon->dungeon;
    r.session.push(reply);
    pushBase(r);
}

void chapterReward(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_get_chapter_reward_tos>(r);
    using Toc = proto::m_jh_fb_get_chapter_reward_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto& t = tables();
    auto& chapters = const_cast<data::XDungeonChapterXml&>(t.chapters);
    const auto* chapter = chapters.getData(request.m_chapter_id);
    if (chapter == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    store::Transaction tx(r.db());
    const auto list = progressOf(tx, r.session.roleId, today(r.world));
    // Taken rewards are looked up by kind as well as id, so a chapter and a star reward with the
    // same number do not block each other.
    const auto taken = rewardsTaken(tx, r.session.roleId, kRewardChapter);
    if (std::find(taken.begin(), taken.end(), chapter->chapter) != taken.end()) return refuse<Toc>(r, kTaken);
    // The silver of each leading difficulty whose dungeons are all passed.
    int silver = 0;
    // Difficulties count from 1 and the silver list from 0, so difficulty 2 reads silver[1]. A
    // chapter with a shorter list ends the loop early.
    for (int hard = 1; hard <= 3 && static_cast<std::size_t>(hard) <= chapter->silver.size(); ++hard) {
        bool all = true, any = false;
        for (const auto& [id, d] : const_cast<Tables&>(t).story.all()) {
            // Only dungeons of this chapter and difficulty count, and those of type 1 or with a
            // nonzero rq_value are not required.
            if (d.chapter != chapter->chapter || d.hard != hard || d.type == 1 || d.rq_value != 0) continue;
            any = true;
            const auto it = list.find(id);
            all = all && it != list.end() && it->second.passed;
        }
        // The first unfinished difficulty ends the sum. With silver 100, 200 and 300 and only the
        // second unfinished, the total is 100; the third adds nothing. A difficulty without
        // counted dungeons also stops it, as "all passed" would otherwise hold for an empty set.
        if (!any || !all) break;
        silver += chapter->silver[static_cast<std::size_t>(hard - 1)];
    }
    if (silver == 0) return refuse<Toc>(r, kNotEarned);
    tx.prepare("INSERT INTO jh_fb_rewards(role_id, kind, id) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, kRewardChapter)
        .bind(3, chapter->chapter)
        .run();
    tx.commit();
    grant(r, silver, {});
    r.session.push(Toc{});
}

void starReward(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_get_star_reward_tos>(r);
    using Toc = proto::m_jh_fb_get_star_reward_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const data::XDungeonStarData* star = nullptr;
    for (const auto& [key, row] : tables().stars.all()) {
        if (row.id == request.m_star_reward_id) star = &row;
    }
    if (star == nullptr) return refuse<Toc>(r, kNoSuchDungeon);
    store::Transaction tx(r.db());
    const auto list = progressOf(tx, r.session.roleId, today(r.world));
    int stars = 0;
    for (const auto& [id, p] : list) {
        // Progress whose id is not a story dungeon finds no row here and is passed over.
        const auto* d = storyDungeon(id);
        if (d && p.passed && d->chapter == star->chapter && d->hard == star->hard) stars += starsOf(p.passTime);
    }
    if (stars <= kFullStars) return refuse<Toc>(r, kNotEarned);
    const auto taken = rewardsTaken(tx, r.session.roleId, kRewardStar);
    if (std::find(taken.begin(), taken.end(), star->id) != taken.end()) return refuse<Toc>(r, kTaken);
    std::vector<std::pair<int, int>> goods;
    for (const auto& reward : star->rewards) goods.emplace_back(reward.type_id, reward.amount);
    // The goods are given before the claim is written: with a full bag the function returns
    // without a row, and the reward can be asked for again.
    if (!grant(r, 0, goods)) return refuse<Toc>(r, kBagFull);
    tx.prepare("INSERT INTO jh_fb_rewards(role_id, kind, id) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, kRewardStar)
        .bind(3, star->id)
        .run();
    tx.commit();
    r.session.push(Toc{});
}

void install(HandlerSet& set) {
    set.on(proto::m_jh_fb_panel_tos::kName, sendPanel);
    set.on(proto::m_jh_fb_enter_tos::kName, enterStory);
    set.on(proto::m_jh_fb_quit_tos::kName, quit<proto::m_jh_fb_quit_toc>);
    set.on(proto::m_jh_fb_get_chapter_reward_tos::kName, chapterReward);
    set.on(proto::m_jh_fb_get_star_reward_tos::kName, starReward);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::dungeons
