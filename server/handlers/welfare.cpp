// The welfare module of the local server: the monthly sign-in with its make-up days and five reward groups, the
// level gifts, the two daily stamina gifts, the silver exchange, the online reward counted on the server's clock,
// gift codes (each once per role), the daily activities counted from what the role really does, the next-day and
// sharing rewards, and the rankings computed from the roles the server keeps. The state lives in the feature's own
// tables; money and goods go through the role's goods like every other feature's.

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/daily_activity_table.h"
#include "data/game_config.h"
#include "data/reward_price_tables.h"
#include "protocol/messages/chat_friend_mail.h"
#include "protocol/messages/growth.h"
#include "protocol/messages/login_system.h"
#include "protocol/messages/mission_welfare.h"
#include "protocol/messages/shop.h"
#include "protocol/messages/team_ranking.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/family_store.h"
#include "server/handlers/friends_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/welfare_progress.h"
#include "server/handlers/welfare_rules.h"
#include "server/handlers/world_state.h"
#include "server/store/database.h"
#include "server/store/schema.h"

namespace server::welfare {

namespace {

// Attribute kinds for sendAttribute, which shows the client a changed balance. They are not goods
// type ids: pay compares a reward's typeId with kGoodsSilver and kGoodsGoldBind, and picks the
// kind to send separately.
constexpr int kKindGold = 35;
constexpr int kKindGoldBind = 36;
constexpr int kKindSilver = 37;
constexpr int kKindEnergy = 39;
// Energy added for each stamina window. With two windows, each taken once a day, a role gains at
// most 100 a day from them.
constexpr int kStaminaGift = 50;
// Upper bound of one silver exchange request; a larger number is cut down to it, not refused.
constexpr int kMaxExchanges = 100;

// Reasons that refuse puts into a failed reply. Several are shared: kNoSuchGroup answers an
// unknown sign-in group, online step or activity box, and kTakenAlready answers six different
// rewards, so rewording one changes it on several screens.
constexpr const char* kSignedToday = "You have signed in today already.";
constexpr const char* kNothingToMakeUp = "Every day of this month is signed.";
constexpr const char* kNotEnoughGold = "You don't have enough gold.";
constexpr const char* kNotEnoughGoldBind = "You don't have enough bound gold.";
constexpr const char* kNoSuchGroup = "There is no such reward.";
constexpr const char* kTooFewDays = "Sign in on more days first.";
constexpr const char* kTakenAlready = "You have taken this reward already.";
constexpr const char* kBagFull = "Your bag is full. Make room for the reward.";
constexpr const char* kNoSuchGift = "There is no gift for that level.";
constexpr const char* kLevelTooLow = "Your level is too low for this gift.";
constexpr const char* kWindowClosed = "The stamina gift is not being handed out now.";
constexpr const char* kNotYetOnline = "Stay online a little longer for this reward.";
constexpr const char* kWrongOnlineReward = "Take the rewards in their order.";
constexpr const char* kBadCode = "That gift code is not valid.";
constexpr const char* kCodeUsed = "This gift code has been used on this role.";
constexpr const char* kTooFewPoints = "Earn more activity points first.";
constexpr const char* kComeTomorrow = "Come back tomorrow for this reward.";
constexpr const char* kShareFirst = "Share the game first.";

// The primary keys carry the claim rules. Month is part of the key for sign-in days and groups,
// day for stamina, activities and boxes, so those open again with a new period; level gifts, codes
// and the welfare_once rows have no period and hold for the role's whole life. welfare_online
// differs: it keeps one row per role, overwritten as its clock moves.
const store::FeatureSchema welfareTables(
    "welfare", {
                   // 1: what each role has signed, taken and done
                   "CREATE TABLE welfare_signed(role_id INTEGER NOT NULL, month INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    PRIMARY KEY(role_id, month, day)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_sign_groups(role_id INTEGER NOT NULL, month INTEGER NOT NULL,"
                   "    grp INTEGER NOT NULL, PRIMARY KEY(role_id, month, grp)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_level_gifts(role_id INTEGER NOT NULL, level INTEGER NOT NULL,"
                   "    PRIMARY KEY(role_id, level)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_stamina(role_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    win INTEGER NOT NULL, PRIMARY KEY(role_id, day, win)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_online(role_id INTEGER PRIMARY KEY, day INTEGER NOT NULL,"
                   "    taken INTEGER NOT NULL, counted INTEGER NOT NULL, since INTEGER NOT NULL);"
                   "CREATE TABLE welfare_codes(role_id INTEGER NOT NULL, code TEXT NOT NULL,"
                   "    PRIMARY KEY(role_id, code)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_daily(role_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    activity INTEGER NOT NULL, times INTEGER NOT NULL, PRIMARY KEY(role_id, day, activity))"
                   "    WITHOUT ROWID;"
                   "CREATE TABLE welfare_daily_boxes(role_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                   "    box INTEGER NOT NULL, PRIMARY KEY(role_id, day, box)) WITHOUT ROWID;"
                   "CREATE TABLE welfare_once(role_id INTEGER NOT NULL, what TEXT NOT NULL,"
                   "    PRIMARY KEY(role_id, what)) WITHOUT ROWID",
               });

// The configuration tables this module reads, loaded together on first use and handed out as const
// from then on.
struct Tables {
    data::XDailyActivityXml daily;
    data::XOnlineRewardXml online;
    data::XTomorrowXml tomorrow;
    data::XGameConfigXml config;
};

// Guards the first load only. Reads through the reference that tables() returns happen without it,
// which holds as long as nobody changes or replaces g_tables after it is filled.
std::mutex g_tablesMutex;
std::unique_ptr<Tables> g_tables;

// Loads the tables at the first call, under the lock, so two requests arriving together cannot
// both load them. The reference stays valid after the lock is gone, because g_tables is never
// reset.
const Tables& tables() {
    std::lock_guard lock(g_tablesMutex);
    if (!g_tables) {
        g_tables = std::make_unique<Tables>();
        g_tables->daily.loadXml();
        g_tables->online.loadXml();
        g_tables->tomorrow.loadXml();
        g_tables->config.loadXml();
    }
    return *g_tables;
}

// ---- Small helpers ------------------------------------------------------------------------------------------

struct Today {
    // Built as month * 100 + day of month, so whole numbers compare in calendar order;
    // nextDayReward relies on that.
    int day = 0;    // yyyymmdd
    int month = 0;  // yyyymm
    int dayOfMonth = 1;
    int hour = 0;
};

// Splits the world's clock into the server's local calendar. Every daily or monthly limit here is
// keyed by this result, so a new day starts at local midnight of the server's time zone, not at
// UTC midnight.
Today today(const World& world) {
    const std::time_t now = static_cast<std::time_t>(world.now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence both corrections. With tm_year 100, tm_mon
    // 4 and tm_mday 7, month becomes 200005 and day 20000507.
    const int month = (local.tm_year + 1900) * 100 + local.tm_mon + 1;
    return {month * 100 + local.tm_mday, month, local.tm_mday, local.tm_hour};
}

// Answers a request with a failed reply of the type its success would have had. It only pushes the
// message and returns void, so handlers can write "return refuse<...>(...)"; it undoes nothing,
// and the checks must therefore come before the writes.
template <class Reply>
void refuse(Request& r, const char* reason) {
    Reply reply;
    reply.m_succ = false;
    reply.m_reason = reason;
    r.session.push(reply);
}

// Builds a player record for sendAttribute from the session alone. Only the role id and the
// session are filled in; the other fields keep their defaults, so don't read a position or a name
// from it.
world_sim::Player owner(Request& r) {
    world_sim::Player p;
    p.roleId = r.session.roleId;
    p.session = r.session.id();
    return p;
}

// Collects the first column of each remaining row, in the order of the query. The statement must
// already have its values bound, and it is used up afterwards. No rows give an empty list.
std::vector<int> ints(store::Statement& statement) {
    std::vector<int> values;
    while (statement.step()) values.push_back(static_cast<int>(statement.integer(0)));
    return values;
}

// True when the query yields at least one row. It steps the statement, so the caller can't read
// that first row again by stepping.
bool exists(store::Statement& statement) {
    return statement.step();
}

/// Pays rewards into the role's goods and money and tells the client; false, with nothing paid, when the bag has
/// no room for the goods.
bool pay(Request& r, const std::vector<Reward>& rewards) {
    // Filled in by the callback below, since the messages to the client are sent only after the
    // role has been updated. The balances start at -1, meaning "not touched", so that a real
    // balance of 0 would still be sent.
    bool room = true;
    std::vector<proto::p_goods> changed;
    std::vector<int> newCells;
    std::int64_t silver = -1, goldBind = -1;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        int cells = 0;
        // Adds up the cells of the whole list before anything is granted, so a list of rewards is
        // paid completely or not at all. Money takes no cell and is left out of the sum.
        for (const auto& reward : rewards) {
            if (!isMoney(reward.typeId)) cells += store.cellsFor(reward.typeId, reward.amount);
        }
        // Leaves before store.save, so the role's goods stay as they were; the room flag carries
        // the failure out of the callback.
        if (!store.hasRoom(cells)) {
            room = false;
            return;
        }
        for (const auto& reward : rewards) {
            // An entry with a zero or negative amount pays nothing, and in particular cannot lower
            // a balance.
            if (reward.amount <= 0) continue;
            if (reward.typeId == kGoodsSilver) {
                store.silver += reward.amount;
                silver = store.silver;
            } else if (reward.typeId == kGoodsGoldBind) {
                store.goldBind += reward.amount;
                goldBind = store.goldBind;
            } else if (!isMoney(reward.typeId)) {
                // A copy taken anew for each reward, because grant changes store.cells. A cell
                // opened by an earlier reward is therefore already known when the next one tops it
                // up, and is not reported as new twice.
                const auto before = store.cells;
                for (const auto& g : store.grant(reward.typeId, reward.amount)) {
                    changed.push_back(g);
                    // Grant returns the goods it touched, both topped-up stacks and new ones.
                    // Those whose id was not in the bag before are the new cells that the client
                    // has to add.
                    if (std::find(before.begin(), before.end(), g.m_id) == before.end()) newCells.push_back(g.m_id);
                }
            }
        }
        store.save(role);
    });
    // Nothing was changed and nothing is pushed here; the calling handler chooses the reason it
    // sends.
    if (!room) return false;
    BagChange{.changed = changed, .cellsIn = newCells}.push(r.session);
    if (silver >= 0) world_sim::sendAttribute(r, owner(r), kKindSilver, static_cast<double>(silver));
    if (goldBind >= 0) world_sim::sendAttribute(r, owner(r), kKindGoldBind, static_cast<double>(goldBind));
    return true;
}

// A known role without a recorded level counts as level 1, an unknown role as 0, which keeps it
// below each gift of level 1 or higher.
int roleLevel(Request& r) {
    const auto role = r.world.role(r.session.roleId);
    return role ? static_cast<int>(role->number("level", 1)) : 0;
}

// ---- Sign-in --------------------------------------------------------------------------------------------------

std::vector<int> signedDays(store::Transaction& tx, int roleId, int month) {
    return ints((tx.prepare("SELECT day FROM welfare_signed WHERE role_id = ? AND month = ? ORDER BY day")
                     .bind(1, roleId)
                     .bind(2, month)));
}

// The reward groups already taken in that month. As the month is part of the key, the same group
// can be earned again in the next one.
std::vector<int> takenGroups(store::Transaction& tx, int roleId, int month) {
    return ints((tx.prepare("SELECT grp FROM welfare_sign_groups WHERE role_id = ? AND month = ? ORDER BY grp")
                     .bind(1, roleId)
                     .bind(2, month)));
}

// Marks a day as signed, whether signed in time or made up later; the table does not tell the two
// apart, so both count towards the groups. Marking a day twice changes nothing.
void markSigned(store::Transaction& tx, int roleId, int month, int day) {
    tx.prepare("INSERT OR IGNORE INTO welfare_signed(role_id, month, day) VALUES(?, ?, ?)")
        .bind(1, roleId)
        .bind(2, month)
        .bind(3, day)
        .run();
}

// A session without a role (roleId 0) gets no answer at all, not even a refusal; the same guard
// opens each message handler of this module.
void signInfo(Request& r) {
    if (r.session.roleId == 0) return;
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    proto::m_qian_dao_info_toc reply;
    reply.m_day_list = signedDays(tx, r.session.roleId, now.month);
    // Derived from the day list, so the flag also turns true when today's row is there for
    // whatever reason; there is no separate mark for "signed today".
    reply.m_is_qiandao = std::count(reply.m_day_list.begin(), reply.m_day_list.end(), now.dayOfMonth) > 0;
    reply.m_reward_list = takenGroups(tx, r.session.roleId, now.month);
    for (int group = 1; group <= kSignGroups; ++group) reply.m_config_list.push_back(signGroupConfig(group));
    reply.m_buqian_cost = kMakeUpPrice;
    tx.commit();
    r.session.push(reply);
}

void signToday(Request& r) {
    if (r.session.roleId == 0) return;
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    const auto days = signedDays(tx, r.session.roleId, now.month);
    // Checked before marking, because markSigned ignores a duplicate silently and the player would
    // be told of a success that changed nothing.
    if (std::count(days.begin(), days.end(), now.dayOfMonth) > 0) {
        return refuse<proto::m_qian_dao_qian_dao_toc>(r, kSignedToday);
    }
    markSigned(tx, r.session.roleId, now.month, now.dayOfMonth);
    tx.commit();
    proto::m_qian_dao_qian_dao_toc reply;
    reply.m_day = now.dayOfMonth;
    r.session.push(reply);
}

// Signs one missed day of the current month for gold. The day is chosen by dayToMakeUp, not by the
// client, and the request carries no day. It is chosen before the gold is touched, so a month with
// nothing to make up costs nothing.
void makeUpDay(Request& r) {
    if (r.session.roleId == 0) return;
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    const auto day = dayToMakeUp(signedDays(tx, r.session.roleId, now.month), now.dayOfMonth);
    if (!day) return refuse<proto::m_qian_dao_bu_qian_toc>(r, kNothingToMakeUp);
    // The return in the callback below leaves only the callback, so this flag tells the handler
    // whether the price was really taken.
    bool paid = false;
    std::int64_t gold = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        // The balance is tested on the same loaded goods that are then reduced and saved, so gold
        // can't drop below zero here. Having exactly kMakeUpPrice is enough and leaves 0.
        if (store.gold < kMakeUpPrice) return;
        store.gold -= kMakeUpPrice;
        gold = store.gold;
        store.save(role);
        paid = true;
    });
    if (!paid) return refuse<proto::m_qian_dao_bu_qian_toc>(r, kNotEnoughGold);
    markSigned(tx, r.session.roleId, now.month, *day);
    proto::m_qian_dao_bu_qian_toc reply;
    // Read again inside the same transaction, after the mark, so that the list sent back already
    // holds the new day.
    reply.m_day_list = signedDays(tx, r.session.roleId, now.month);
    reply.m_buqian_cost = kMakeUpPrice;
    tx.commit();
    world_sim::sendAttribute(r, owner(r), kKindGold, static_cast<double>(gold));
    r.session.push(reply);
}

// Pays one of the month's reward groups. What counts is the number of signed days, not an unbroken
// run: if a group asks for 5 days, the 1st, 3rd, 4th, 9th and 10th will do.
void signGroupReward(Request& r) {
    if (r.session.roleId == 0) return;
    const int group = requestAs<proto::m_qian_dao_get_reward_tos>(r).m_id;
    // The group number comes from the client and is checked before signGroupDays and
    // signGroupRewards are asked about it.
    if (group < 1 || group > kSignGroups) return refuse<proto::m_qian_dao_get_reward_toc>(r, kNoSuchGroup);
    const auto now = today(r.world);
    store::Transaction tx(r.db());
    const auto days = signedDays(tx, r.session.roleId, now.month);
    if (static_cast<int>(days.size()) < signGroupDays(group)) {
        return refuse<proto::m_qian_dao_get_reward_toc>(r, kTooFewDays);
    }
    const auto taken = takenGroups(tx, r.session.roleId, now.month);
    if (std::count(taken.begin(), taken.end(), group) > 0) {
        return refuse<proto::m_qian_dao_get_reward_toc>(r, kTakenAlready);
    }
    // Paid before the group is marked as taken: with a full bag the handler leaves here, no row is
    // written, and the player can ask again after making room.
    if (!pay(r, signGroupRewards(group))) return refuse<proto::m_qian_dao_get_reward_toc>(r, kBagFull);
    tx.prepare("INSERT INTO welfare_sign_groups(role_id, month, grp) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, now.month)
        .bind(3, group)
        .run();
    tx.commit();
    r.session.push(proto::m_qian_dao_get_reward_toc{});
}

// ---- Level gifts ----------------------------------------------------------------------------------------------

void levelGiftInfo(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    const auto taken =
        ints((tx.prepare("SELECT level FROM welfare_level_gifts WHERE role_id = ?").bind(1, r.session.roleId)));
    tx.commit();
    proto::m_level_gift_info_toc reply;
    // Lists the gifts of the configuration, not of the role: one the role is still too low for
    // also appears with state 0. State 1 means taken, and the client has to compare the level
    // itself.
    for (const auto& [level, picture] : tables().config.levelGifts) {
        proto::p_level_gift gift;
        gift.m_level = level;
        gift.m_num = levelGiftAmount(level);
        gift.m_state = std::count(taken.begin(), taken.end(), level) > 0 ? 1 : 0;
        reply.m_gift_list.push_back(gift);
    }
    r.session.push(reply);
}

void levelGiftGet(Request& r) {
    if (r.session.roleId == 0) return;
    const int level = requestAs<proto::m_level_gift_get_tos>(r).m_level;
    // Only levels named in the configuration have a gift, so a level made up by the client ends
    // here before an amount is worked out for it.
    if (!tables().config.levelGifts.contains(level)) return refuse<proto::m_level_gift_get_toc>(r, kNoSuchGift);
    if (roleLevel(r) < level) return refuse<proto::m_level_gift_get_toc>(r, kLevelTooLow);
    store::Transaction tx(r.db());
    if (exists(tx.prepare("SELECT 1 FROM welfare_level_gifts WHERE role_id = ? AND level = ?")
                   .bind(1, r.session.roleId)
                   .bind(2, level))) {
        return refuse<proto::m_level_gift_get_toc>(r, kTakenAlready);
    }
    // One Reward of bound gold, in the order type, quality, sub-quality, amount. Being money, it
    // asks for no cell in the bag.
    pay(r, {{kGoodsGoldBind, 1, 0, levelGiftAmount(level)}});
    tx.prepare("INSERT INTO welfare_level_gifts(role_id, level) VALUES(?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, level)
        .run();
    tx.commit();
    proto::m_level_gift_get_toc reply;
    reply.m_level = level;
    r.session.push(reply);
}

// ---- Stamina and silver -----------------------------------------------------------------------------------------

std::vector<int> staminaTaken(store::Transaction& tx, int roleId, int day) {
    return ints((tx.prepare("SELECT win FROM welfare_stamina WHERE role_id = ? AND day = ? ORDER BY win")
                     .bind(1, roleId)
                     .bind(2, day)));
}

void staminaPanel(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    proto::m_system_reward_tili_panel_toc reply;
    reply.m_taken = staminaTaken(tx, r.session.roleId, today(r.world).day);
    tx.commit();
    r.session.push(reply);
}

void staminaGet(Request& r) {
    if (r.session.roleId == 0) return;
    const int window = requestAs<proto::m_system_reward_get_tili_tos>(r).m_index;
    const auto now = today(r.world);
    const auto& tili = tables().config.tiLi;
    // The client names the window, the server's clock decides: the window must be the one open at
    // this hour. Asking for window 2 while window 1 is open is refused as closed. Only the hour is
    // passed on, so windows open and close on full hours.
    if (window < 1 || window > 2 || openStaminaWindow(tili.activateTime1, tili.activateTime2, now.hour) != window) {
        return refuse<proto::m_system_reward_get_tili_toc>(r, kWindowClosed);
    }
    store::Transaction tx(r.db());
    auto taken = staminaTaken(tx, r.session.roleId, now.day);
    if (std::count(taken.begin(), taken.end(), window) > 0) {
        return refuse<proto::m_system_reward_get_tili_toc>(r, kTakenAlready);
    }
    tx.prepare("INSERT INTO welfare_stamina(role_id, day, win) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, now.day)
        .bind(3, window)
        .run();
    std::int64_t energy = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        // Added to whatever the role has, with 0 for a role without recorded energy; no upper
        // limit is applied here. For example 30 becomes 80.
        energy = role.number("energy", 0) + kStaminaGift;
        role.numbers["energy"] = energy;
    });
    // The list was read before the insert, so the new window is added by hand for the reply.
    taken.push_back(window);
    tx.commit();
    world_sim::sendAttribute(r, owner(r), kKindEnergy, static_cast<double>(energy));
    proto::m_system_reward_get_tili_toc reply;
    reply.m_taken = taken;
    r.session.push(reply);
}

// Trades bound gold for silver at the configured rate, as often as the role's bound gold allows.
// It takes the whole number of exchanges or none: a role that can pay for 3 of 5 gets no silver.
// There is no daily limit and nothing is written to this module's tables.
void silverExchange(Request& r) {
    if (r.session.roleId == 0) return;
    // The hub's page sends 0 for one exchange; the mall's dialog sends how many.
    const int times = std::clamp(requestAs<proto::m_system_reward_silver_exchange_tos>(r).m_times, 1, kMaxExchanges);
    const auto& bank = tables().config.bank;
    // Widened to 64 bits before the multiplication, so a large configured rate times 100 does not
    // overflow an int.
    const std::int64_t price = static_cast<std::int64_t>(bank.gold) * times;
    const std::int64_t gain = static_cast<std::int64_t>(bank.silver) * times;
    bool paid = false;
    std::int64_t goldBind = 0, silver = 0;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto store = ItemStore::load(role);
        // Price and gain change together in one role update, so a role never loses the bound gold
        // without getting the silver.
        if (store.goldBind < price) return;
        store.goldBind -= price;
        store.silver += gain;
        goldBind = store.goldBind;
        silver = store.silver;
        store.save(role);
        paid = true;
    });
    if (!paid) return refuse<proto::m_system_reward_silver_exchange_toc>(r, kNotEnoughGoldBind);
    world_sim::sendAttribute(r, owner(r), kKindGoldBind, static_cast<double>(goldBind));
    world_sim::sendAttribute(r, owner(r), kKindSilver, static_cast<double>(silver));
    r.session.push(proto::m_system_reward_silver_exchange_toc{});
}

// ---- Online reward ----------------------------------------------------------------------------------------------

OnlineState loadOnline(store::Transaction& tx, int roleId) {
    auto select = tx.prepare("SELECT day, taken, counted, since FROM welfare_online WHERE role_id = ?");
    select.bind(1, roleId);
    if (!select.step()) return {};
    return {static_cast<int>(select.integer(0)), static_cast<int>(select.integer(1)), select.integer(2),
            select.integer(3)};
}

// Replaces the role's only row, so callers must pass a complete state: a field left at its default
// overwrites the stored one.
void saveOnline(store::Transaction& tx, int roleId, const OnlineState& s) {
    tx.prepare("INSERT OR REPLACE INTO welfare_online(role_id, day, taken, counted, since) VALUES(?, ?, ?, ?, ?)")
        .bind(1, roleId)
        .bind(2, s.day)
        .bind(3, s.taken)
        .bind(4, s.counted)
        .bind(5, s.since)
        .run();
}

// Online rewards are taken strictly in order, so the highest number says it all: taken 3 gives 1,
// 2, 3, and taken 0 an empty list.
std::vector<int> takenList(int taken) {
    std::vector<int> list;
    for (int n = 1; n <= taken; ++n) list.push_back(n);
    return list;
}

void onlinePanel(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    auto state = rollOnlineDay(loadOnline(tx, r.session.roleId), today(r.world).day, r.world.now());
    // The panel comes with every login: the clock counts from here while the link lives.
    if (state.since == 0) state.since = r.world.now();
    // Stored even when the player claims nothing, because the start of the clock has to survive
    // until the claim or the end of the link. A panel opened again finds since already set and
    // does not restart the count.
    saveOnline(tx, r.session.roleId, state);
    tx.commit();
    proto::m_system_reward_online_reward_panel_toc reply;
    reply.m_taken = takenList(state.taken);
    // Despite the field's name this is the time already counted, the same value that onlineClaim
    // compares with needtime; it grows and is not a countdown.
    reply.m_next_time = static_cast<int>(onlineSeconds(state, r.world.now()));
    r.session.push(reply);
}

// Pays the next online reward. The time is worked out from the server's stored clock, and the
// request supplies only the number of the reward.
void onlineClaim(Request& r) {
    if (r.session.roleId == 0) return;
    const int number = requestAs<proto::m_system_reward_online_reward_tos>(r).m_index;
    store::Transaction tx(r.db());
    auto state = rollOnlineDay(loadOnline(tx, r.session.roleId), today(r.world).day, r.world.now());
    // Allows the next reward only: with taken 2, just number 3 passes. This refuses both a
    // repeated claim and a skipped step, so no separate "taken" check is needed.
    if (number != state.taken + 1) return refuse<proto::m_system_reward_online_reward_toc>(r, kWrongOnlineReward);
    const auto* step = tables().online.getData(number);
    // Past the last configured step there is no entry, so a role that took them all ends here.
    if (step == nullptr) return refuse<proto::m_system_reward_online_reward_toc>(r, kNoSuchGroup);
    if (onlineSeconds(state, r.world.now()) < step->needtime) {
        return refuse<proto::m_system_reward_online_reward_toc>(r, kNotYetOnline);
    }
    if (!pay(r, {{step->typeid_, 1, 0, step->num}}))
        return refuse<proto::m_system_reward_online_reward_toc>(r, kBagFull);
    state.taken = number;
    // The clock starts anew with each claim, so a step's needtime is measured from the previous
    // claim, not from the start of the day, and surplus seconds are not carried over.
    state.counted = 0;
    state.since = r.world.now();
    saveOnline(tx, r.session.roleId, state);
    tx.commit();
    proto::m_system_reward_online_reward_toc reply;
    reply.m_taken = takenList(state.taken);
    r.session.push(reply);
}

// Folds the running stretch into counted when the link ends, so that time offline is not counted.
// The day is not rolled here: the row keeps its old day, and the next panel or claim rolls it.
void onlineLinkEnd(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    auto state = loadOnline(tx, r.session.roleId);
    // A zero since means no stretch is running, for instance when the panel was never opened;
    // there is nothing to add.
    if (state.since == 0) return;
    state.counted = onlineSeconds(state, r.world.now());
    state.since = 0;
    saveOnline(tx, r.session.roleId, state);
    tx.commit();
}

// ---- Gift codes -------------------------------------------------------------------------------------------------

void activateCode(Request& r) {
    if (r.session.roleId == 0) return;
    const auto code = requestAs<proto::m_newcomer_activate_code_tos>(r).m_code;
    // Looked up before the database is touched; a null pointer means that the code is unknown.
    const auto* rewards = giftCodeRewards(code);
    if (rewards == nullptr) return refuse<proto::m_newcomer_activate_code_toc>(r, kBadCode);
    store::Transaction tx(r.db());
    if (exists(tx.prepare("SELECT 1 FROM welfare_codes WHERE role_id = ? AND code = ?")
                   .bind(1, r.session.roleId)
                   .bind(2, code))) {
        return refuse<proto::m_newcomer_activate_code_toc>(r, kCodeUsed);
    }
    // The code is recorded only after the goods are paid, so a full bag doesn't use it up. The
    // record is per role, and another role can still use the same code.
    if (!pay(r, *rewards)) return refuse<proto::m_newcomer_activate_code_toc>(r, kBagFull);
    tx.prepare("INSERT INTO welfare_codes(role_id, code) VALUES(?, ?)").bind(1, r.session.roleId).bind(2, code).run();
    tx.commit();
    r.session.push(proto::m_newcomer_activate_code_toc{});
}

// ---- Daily activities -------------------------------------------------------------------------------------------

std::vector<DailyCount> dailyCounts(store::Transaction& tx, int roleId, int day) {
    auto select = tx.prepare("SELECT activity, times FROM welfare_daily WHERE role_id = ? AND day = ?");
    select.bind(1, roleId).bind(2, day);
    std::vector<DailyCount> counts;
    while (select.step()) counts.push_back({static_cast<int>(select.integer(0)), static_cast<int>(select.integer(1))});
    return counts;
}

std::vector<int> boxesTaken(store::Transaction& tx, int roleId, int day) {
    return ints((tx.prepare("SELECT box FROM welfare_daily_boxes WHERE role_id = ? AND day = ? ORDER BY box")
                     .bind(1, roleId)
                     .bind(2, day)));
}

void dailyPanel(Request& r) {
    if (r.session.roleId == 0) return;
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    const auto counts = dailyCounts(tx, r.session.roleId, day);
    proto::m_huo_yue_task_panel_toc reply;
    reply.m_reward_list = boxesTaken(tx, r.session.roleId, day);
    tx.commit();
    // The table's first entry is not an activity of its own: it stands for the day's points and
    // holds the box rewards. The other functions here treat it the same way, so the order of the
    // table matters.
    const auto& all = tables().daily.all();
    for (const auto& c : counts) {
        proto::p_task_info task;
        task.m_id = c.activity;
        task.m_num = c.times;
        reply.m_task_list.push_back(task);
    }
    if (!all.empty()) {
        proto::p_task_info points;
        // The points travel as one more task under the first entry's id. No count can clash with
        // it, because activityDone never counts that entry.
        points.m_id = all.begin()->first;
        points.m_num = dailyPoints(all, counts);
        reply.m_task_list.push_back(points);
    }
    r.session.push(reply);
}

void dailyBox(Request& r) {
    if (r.session.roleId == 0) return;
    const int box = requestAs<proto::m_huo_yue_task_reward_tos>(r).m_id;
    const auto& all = tables().daily.all();
    // Refuses an empty table too, since the next line reads its first entry.
    if (box < 1 || box > 5 || all.empty()) return refuse<proto::m_huo_yue_task_reward_toc>(r, kNoSuchGroup);
    const auto& boxes = all.begin()->second.rewards;
    if (box > static_cast<int>(boxes.size())) return refuse<proto::m_huo_yue_task_reward_toc>(r, kNoSuchGroup);
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    // Each box needs 20 points more than the one before: box 1 needs 20, box 3 needs 60, box 5
    // needs 100. The points are worked out from today's counts, so they start from nothing each
    // day. Taking a box spends no points.
    if (dailyPoints(all, dailyCounts(tx, r.session.roleId, day)) < 20 * box) {
        return refuse<proto::m_huo_yue_task_reward_toc>(r, kTooFewPoints);
    }
    const auto taken = boxesTaken(tx, r.session.roleId, day);
    if (std::count(taken.begin(), taken.end(), box) > 0)
        return refuse<proto::m_huo_yue_task_reward_toc>(r, kTakenAlready);
    // Boxes are numbered from 1 and the rewards from 0; the checks above keep the index within the
    // list.
    const auto& goods = boxes[static_cast<std::size_t>(box - 1)];
    if (!pay(r, {{goods.type_id, goods.quality, goods.sub_quality, goods.amount}})) {
        return refuse<proto::m_huo_yue_task_reward_toc>(r, kBagFull);
    }
    tx.prepare("INSERT INTO welfare_daily_boxes(role_id, day, box) VALUES(?, ?, ?)")
        .bind(1, r.session.roleId)
        .bind(2, day)
        .bind(3, box)
        .run();
    tx.commit();
    proto::m_huo_yue_task_reward_toc reply;
    reply.m_id = box;
    r.session.push(reply);
}

// ---- Next-day and sharing rewards ---------------------------------------------------------------------------------

bool hasOnce(store::Transaction& tx, int roleId, const char* what) {
    return exists(
        tx.prepare("SELECT 1 FROM welfare_once WHERE role_id = ? AND what = ?").bind(1, roleId).bind(2, what));
}

// Sets a mark for good; setting it again is harmless, which lets shared() run any number of times.
void markOnce(store::Transaction& tx, int roleId, const char* what) {
    tx.prepare("INSERT OR IGNORE INTO welfare_once(role_id, what) VALUES(?, ?)").bind(1, roleId).bind(2, what).run();
}

void shareInfo(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    proto::m_zaxiang_weixin_info_toc reply;
    reply.m_is_fenxiang = hasOnce(tx, r.session.roleId, "shared");
    reply.m_is_get_reward = hasOnce(tx, r.session.roleId, "share_reward");
    tx.commit();
    r.session.push(reply);
}

void shared(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    markOnce(tx, r.session.roleId, "shared");
    tx.commit();
    r.session.push(proto::m_zaxiang_weixin_fenxiang_toc{});
}

// Needs two separate marks: "shared" opens the reward and "share_reward" closes it. The second is
// set only once pay has succeeded, so a full bag leaves the reward open.
void shareReward(Request& r) {
    if (r.session.roleId == 0) return;
    store::Transaction tx(r.db());
    if (!hasOnce(tx, r.session.roleId, "shared")) return refuse<proto::m_zaxiang_weixin_reward_toc>(r, kShareFirst);
    if (hasOnce(tx, r.session.roleId, "share_reward")) {
        return refuse<proto::m_zaxiang_weixin_reward_toc>(r, kTakenAlready);
    }
    if (!pay(r, shareRewards())) return refuse<proto::m_zaxiang_weixin_reward_toc>(r, kBagFull);
    markOnce(tx, r.session.roleId, "share_reward");
    tx.commit();
    r.session.push(proto::m_zaxiang_weixin_reward_toc{});
}

// ---- Rankings -----------------------------------------------------------------------------------------------------

void ranking(Request& r) {
    if (r.session.roleId == 0) return;
    const int id = requestAs<proto::m_ranking_get_rank_tos>(r).m_rank_id;
    if (family_store::isFamilyRanking(id)) return r.session.push(family_store::familyRanking(r, id));
    proto::m_ranking_get_rank_toc reply;
    reply.m_rank_id = id;
    if (id == kCharmRanking) {
        reply.m_rows = friends_store::charmRanking(r.db(), kRankingRows);
        return r.session.push(reply);
    }
    // rankingKey names the role number to rank by, or null when the id has none. The left joins
    // keep roles without that number in the list, with the value 0. Equal values are ordered by
    // experience, then by the lower id, so the order is the same each time.
    if (const char* key = rankingKey(id)) {
        store::Transaction tx(r.db());
        // The SQL text is fixed; the ranked value's key is bound like every other value.
        auto select = tx.prepare(
            "SELECT r.id, r.name, COALESCE(c.value, 1), COALESCE(v.value, 0), COALESCE(x.value, 0) FROM roles r"
            " LEFT JOIN role_numbers c ON c.role_id = r.id AND c.key = 'category'"
            " LEFT JOIN role_numbers v ON v.role_id = r.id AND v.key = ?"
            " LEFT JOIN role_numbers x ON x.role_id = r.id AND x.key = 'exp'"
            " ORDER BY COALESCE(v.value, 0) DESC, COALESCE(x.value, 0) DESC, r.id LIMIT ?");
        select.bind(1, key).bind(2, kRankingRows);
        int place = 0;
        while (select.step()) {
            proto::p_rank_row row;
            // Places count the rows, so equal values still get different places: two roles tied at
            // the top become 1 and 2.
            row.m_place = ++place;
            row.m_id = static_cast<int>(select.integer(0));
            // Name, category and ranked value, in this order. Experience is selected as well but
            // only orders ties and is not sent.
            row.m_columns = {select.text(1), std::to_string(select.integer(2)), std::to_string(select.integer(3))};
            reply.m_rows.push_back(row);
        }
        tx.commit();
    }
    r.session.push(reply);
}

// Sends the three numbers heldEquipment gives for each piece, in their order. It only reads the
// role's goods; an unknown role gets no reply, while a role without equipment gets an empty list.
void weaponRegister(Request& r) {
    if (r.session.roleId == 0) return;
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    proto::m_weapon_bags_info_toc reply;
    for (const auto& piece : heldEquipment(ItemStore::load(*role))) {
        proto::p_type_info info;
        info.m_field1 = piece[0];
        info.m_field2 = piece[1];
        info.m_field3 = piece[2];
        reply.m_weapons.push_back(info);
    }
    r.session.push(reply);
}

// Ties each request's name to its handler. The two lambdas answer requests that need no data with
// an empty reply, still only for a session with a role.
void install(HandlerSet& set) {
    set.on(proto::m_qian_dao_info_tos::kName, signInfo);
    set.on(proto::m_qian_dao_qian_dao_tos::kName, signToday);
    set.on(proto::m_qian_dao_bu_qian_tos::kName, makeUpDay);
    set.on(proto::m_qian_dao_get_reward_tos::kName, signGroupReward);
    set.on(proto::m_level_gift_info_tos::kName, levelGiftInfo);
    set.on(proto::m_level_gift_get_tos::kName, levelGiftGet);
    set.on(proto::m_system_reward_tili_panel_tos::kName, staminaPanel);
    set.on(proto::m_system_reward_get_tili_tos::kName, staminaGet);
    set.on(proto::m_system_reward_silver_panel_tos::kName, [](Request& r) {
        if (r.session.roleId != 0) r.session.push(proto::m_system_reward_silver_panel_toc{});
    });
    set.on(proto::m_system_reward_silver_exchange_tos::kName, silverExchange);
    set.on(proto::m_system_reward_online_reward_panel_tos::kName, onlinePanel);
    set.on(proto::m_system_reward_online_reward_tos::kName, onlineClaim);
    // Not a message of the client: it is registered for the end of the link, and is what stops the
    // online clock.
    set.onLinkEnd(onlineLinkEnd);
    set.on(proto::m_newcomer_activate_code_tos::kName, activateCode);
    set.on(proto::m_huo_yue_task_panel_tos::kName, dailyPanel);
    set.on(proto::m_huo_yue_task_reward_tos::kName, dailyBox);
    set.on(proto::m_vip_get_reward_tos::kName, nextDayReward);
    set.on(proto::m_zaxiang_weixin_info_tos::kName, shareInfo);
    set.on(proto::m_zaxiang_weixin_fenxiang_tos::kName, shared);
    set.on(proto::m_zaxiang_weixin_reward_tos::kName, shareReward);
    set.on(proto::m_zaxiang_game_appraise_tos::kName, [](Request& r) {
        if (r.session.roleId != 0) r.session.push(proto::m_zaxiang_game_appraise_toc{});
    });
    set.on(proto::m_ranking_get_rank_tos::kName, ranking);
    set.on(proto::m_weapon_bags_info_tos::kName, weaponRegister);
}

// Nothing in this module calls install itself; constructing this static object hands it over at
// program start.
const FeatureHandlers registered(install);

}  // namespace

// Answers one request with two meanings: a level other than 0 is passed on to commerce_money, and
// level 0 asks for the once-only reward of the day after the role was created.
void nextDayReward(Request& r) {
    if (r.session.roleId == 0) return;
    // The VIP levels' own rewards belong to the recharge screens; this module answers the next-day reward.
    if (const int level = requestAs<proto::m_vip_get_reward_tos>(r).m_vip_level; level != 0) {
        return commerce_money::collectVipReward(r, level);
    }
    const auto role = r.world.role(r.session.roleId);
    if (!role) return;
    // A role without a recorded creation time counts as created now, and so is told to come back
    // tomorrow.
    const std::time_t created = static_cast<std::time_t>(role->number("created", r.world.now()));
    std::tm local{};
    localtime_r(&created, &local);
    const int createdDay = ((local.tm_year + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday;
    // Compares calendar days, not 24 hours: a role created at 23:50 can take the reward ten
    // minutes later, after local midnight.
    if (createdDay >= today(r.world).day) return refuse<proto::m_vip_get_reward_toc>(r, kComeTomorrow);
    store::Transaction tx(r.db());
    if (hasOnce(tx, r.session.roleId, "tomorrow")) return refuse<proto::m_vip_get_reward_toc>(r, kTakenAlready);
    std::vector<Reward> rewards;
    for (const auto& [id, entry] : tables().tomorrow.rewards) {
        rewards.push_back({entry.reward.type_id, entry.reward.quality, entry.reward.sub_quality, entry.reward.amount});
        // Pays the first two entries of the table at most; further ones are ignored, and a shorter
        // table pays what it has.
        if (rewards.size() == 2) break;
    }
    if (!pay(r, rewards)) return refuse<proto::m_vip_get_reward_toc>(r, kBagFull);
    markOnce(tx, r.session.roleId, "tomorrow");
    tx.commit();
    r.session.push(proto::m_vip_get_reward_toc{});
}

// Tells whether a role has an activity box it could take now. It changes nothing and takes the
// role as a parameter, so it also works for a role other than the session's. Its limits must match
// dailyBox, or it would announce a box that is then refused.
bool dailyBoxWaiting(Request& r, int roleId) {
    const auto& all = tables().daily.all();
    if (all.empty()) return false;
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    const int points = dailyPoints(all, dailyCounts(tx, roleId, day));
    const auto taken = boxesTaken(tx, roleId, day);
    tx.commit();
    const int boxes = static_cast<int>(std::min<std::size_t>(5, all.begin()->second.rewards.size()));
    for (int box = 1; box <= boxes; ++box) {
        // With 45 points boxes 1 and 2 are reached (20 and 40), so the answer is true unless both
        // are taken.
        if (points >= 20 * box && std::count(taken.begin(), taken.end(), box) == 0) return true;
    }
    return false;
}

// Counts one completed action of the given kind for the role's day. Every activity whose mission
// matches goes up by one, so a single action can advance several; a kind that no activity has
// changes nothing. It sends no message, and the client sees the new counts when it next asks for
// the panel.
void activityDone(Request& r, int roleId, int kind) {
    const int day = today(r.world).day;
    store::Transaction tx(r.db());
    for (const auto& [id, activity] : tables().daily.all()) {
        // Skips the first entry, which carries the points and boxes; counting it would clash with
        // the points task that dailyPanel sends under the same id.
        if (activity.mission != kind || activity.id == tables().daily.all().begin()->first) continue;
        tx.prepare(
              "INSERT INTO welfare_daily(role_id, day, activity, times) VALUES(?, ?, ?, 1)"
              " ON CONFLICT(role_id, day, activity) DO UPDATE SET times = times + 1")
            .bind(1, roleId)
            .bind(2, day)
            .bind(3, id)
            .run();
    }
    tx.commit();
}

}  // namespace server::welfare
