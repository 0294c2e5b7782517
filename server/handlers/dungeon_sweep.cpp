// The sweep of a passed story dungeon: a try and stamina spent without a fight, silver and experience at once and the
// goods by fight mail, then a cool-down that a sweep token skips a bounded number of times a day.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_tos.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/dungeon_fight.h"
#include "server/handlers/dungeon_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mail_store.h"
#include "server/handlers/play_road.h"

namespace server::dungeons {

using namespace world_sim;

namespace {

constexpr const char* kNotPassed = "Clear the dungeon once before sweeping it.";
constexpr const char* kCooling = "The sweep is cooling down.";
constexpr const char* kNoToken = "You have no sweep token.";
constexpr const char* kMailFull = "Collect your fight mail first.";
constexpr const char* kSweepSender = "Dungeon Steward";
constexpr const char* kSweepTitle = "Sweep rewards";

constexpr int kSweepCooldown = 600;
constexpr int kToken = 90000051;
constexpr int kFightLettersHeld = 20;
constexpr int kLetterOpen = 1;

/// The fight letters whose goods still wait to be taken.
int openFightLetters(Request& r) {
    const auto letters = mail::lettersOf(r.world, r.session.roleId);
    return static_cast<int>(std::count_if(letters.begin(), letters.end(), [](const proto::p_letter_info& l) {
        return l.m_kind == mail::kKindFight && l.m_state == kLetterOpen;
    }));
}

/// The sweep's goods as a fight letter: the role takes them from its mailbox.
void mailSweepGoods(Request& r, const data::XDungeonData& dungeon, const std::vector<std::pair<int, int>>& goods) {
    if (goods.empty()) return;
    proto::p_letter_info letter;
    letter.m_kind = mail::kKindFight;
    letter.m_sender_name = kSweepSender;
    letter.m_title = kSweepTitle;
    letter.m_content = "The spoils of your sweep of " + dungeon.title + ".";
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    auto scratch = ItemStore::load(*role);
    for (const auto& [type, amount] : goods) {
        auto made = scratch.make(type, amount);
        made.m_id = 0;
        letter.m_goods.push_back(made);
    }
    mail::post(r, r.session.roleId, letter);
}

void sweep(Request& r) {
    const auto request = requestAs<proto::m_jh_fb_sao_dang_tos>(r);
    using Toc = proto::m_jh_fb_sao_dang_toc;
    if (r.session.roleId == 0) return refuse<Toc>(r, kNoRole);
    const auto* dungeon = storyDungeon(request.m_dungeon_id);
    if (dungeon == nullptr || dungeon->sd_value == 0) return refuse<Toc>(r, kNoSuchDungeon);
    // The goods come by fight mail, which holds a bounded number of letters waiting to be taken.
    if (openFightLetters(r) >= kFightLettersHeld) return refuse<Toc>(r, kMailFull);
    const int day = today(r.world);
    const std::int64_t now = r.world.now();
    Toc reply;
    {
        store::Transaction tx(r.db());
        auto list = progressOf(tx, r.session.roleId, day);
        Progress& p = list[dungeon->dungeon];
        if (!p.passed) return refuse<Toc>(r, kNotPassed);
        if (p.entered >= dungeon->fight_times) return refuse<Toc>(r, kNoAttempts);
        Sweep s = sweepOf(tx, r.session.roleId, day);
        if (s.coolUntil > now) {
            // A running cool-down is skipped with a sweep token while the day's count allows it.
            if (s.count >= dungeon->brushcount_cooltime) return refuse<Toc>(r, kCooling);
            BagChange change;
            bool paid = false;
            r.world.updateRole(r.session.roleId, [&](Role& role) {
                auto store = ItemStore::load(role);
                paid = store.take(kToken, 1, change.changed, change.deleted);
                if (paid) store.save(role);
            });
            if (!paid) return refuse<Toc>(r, kNoToken);
            change.cellsOut = change.deleted;
            change.push(r.session);
        }
        if (!takeStamina(r, dungeon->tili_cost)) return refuse<Toc>(r, kNoStamina);
        ++p.entered;
        ++p.clears;
        saveProgress(tx, r.session.roleId, dungeon->dungeon, p, day);
        s.coolUntil = now + kSweepCooldown;
        ++s.count;
        tx.prepare("INSERT OR REPLACE INTO jh_fb_sweep(role_id, cool_until, day, count) VALUES(?, ?, ?, ?)")
            .bind(1, r.session.roleId)
            .bind(2, s.coolUntil)
            .bind(3, day)
            .bind(4, s.count)
            .run();
        tx.commit();
        reply.m_sao_dang_time = static_cast<int>(s.coolUntil);
        reply.m_sweep_num = s.count;
    }
    // Silver and experience are paid at once; the goods wait in the mailbox, so a full bag loses nothing.
    std::vector<std::pair<int, int>> goods;
    for (int type : dungeon->type_id) goods.emplace_back(type, 1);
    grant(r, dungeon->reward_silver, {});
    mailSweepGoods(r, *dungeon, goods);
    MapWorld& w = mapWorld(r.world);
    {
        std::lock_guard lock(w.mutex);
        if (auto* p = playerOf(r, w)) gainExperience(r, *p, dungeon->reward_exp);
    }
    reply.m_silver = dungeon->reward_silver;
    reply.m_exp = dungeon->reward_exp;
    reply.m_dungeon_id = dungeon->dungeon;
    for (const auto& [type, amount] : goods) {
        proto::p_map_dropthing drop;
        drop.m_type_id = type;
        drop.m_num = amount;
        reply.m_drops.push_back(drop);
    }
    r.session.push(reply);
    store::Transaction tx(r.db());
    r.session.push(panelOf(r, tx));
}

void install(HandlerSet& set) {
    set.on(proto::m_jh_fb_sao_dang_tos::kName, sweep);
}

const FeatureHandlers registered(install);

}  // namespace

}  // namespace server::dungeons
