// The letters: each kept in the database for its role as the client reads it, pushed to the role at its first map
// entry (with the start-up records) and whenever a new one arrives. Taking a letter's content grants its goods and
// currencies into the bag and marks it taken in the same transaction, so that a repeated request (a one-key take, a
// second client) gets nothing twice. Friend requests are the friend feature's own letters (`friends.cpp`).

#include "server/handlers/mail_store.h"

#include <algorithm>
#include <climits>

#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_tos.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server::mail {

namespace {

// The state column holds one of these two values: a letter is inserted open, and markDone moves it
// to done. Nothing in this file moves it back, which is what makes a take one-time.
constexpr int kStateOpen = 1;
constexpr int kStateDone = 3;
constexpr int kItemCopper = 91000000;
constexpr int kItemSilver = 91000001;
constexpr int kItemGold = 91000002;
constexpr int kItemJade = 91000003;
constexpr const char* kNoLetter = "That letter is not in your mailbox.";
constexpr const char* kTaken = "That letter's content was taken already.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kNoGoods = "You do not hold that many.";
constexpr const char* kNoSilver = "Not enough silver.";
constexpr const char* kNoReceiver = "There is no such player.";
constexpr const char* kOwnLetter = "You cannot send a letter to yourself.";

// The state is stored twice, in its own column and inside the record blob. Readers overwrite the
// blob's value with the column's, so the column is the one that counts. The index serves the
// per-role listing in lettersOf.
const store::FeatureSchema mailTables(
    "mail", {
                // 1: the letters, each as the client reads it; the state and the kind beside it for the queries
                "CREATE TABLE letters(id INTEGER PRIMARY KEY, role_id INTEGER NOT NULL, kind INTEGER NOT NULL,"
                "                     state INTEGER NOT NULL, record BLOB NOT NULL);"
                "CREATE INDEX letters_of_role ON letters(role_id)",
            });

// A letter is stored as a letter-list message holding just that one letter, and decode unpacks the
// same shape. A change to that message's layout therefore also affects how rows already in the
// table are read.
std::string encode(const proto::p_letter_info& letter) {
    proto::m_letter_get_toc holder;
    holder.m_letters = {letter};
    nudol::ByteArray out;
    holder.encode(&out);
    return out.toString();
}

proto::p_letter_info decode(const std::string& blob) {
    const auto holder = receivedAs<proto::m_letter_get_toc>(blob);
    // A record that holds no letter gives a default one instead of reading the front of an empty
    // list.
    return holder.m_letters.empty() ? proto::p_letter_info{} : holder.m_letters.front();
}

/// Inserts the letter; its id, take key and state are set.
int insert(store::Database& db, int toRoleId, proto::p_letter_info& letter, std::int64_t now) {
    store::Transaction tx(db);
    // The record has to contain the letter's own id, which exists only after the row does. So the
    // row goes in with an empty blob and is filled in below, inside one transaction, so that no
    // half-made letter is committed.
    tx.prepare("INSERT INTO letters(role_id, kind, state, record) VALUES(?, ?, ?, x'')")
        .bind(1, toRoleId)
        .bind(2, letter.m_kind)
        .bind(3, kStateOpen)
        .run();
    const int id = static_cast<int>(db.lastInsertId());
    letter.m_letter_id = id;
    // The key only has to come back unchanged; it ties a take to this letter.
    letter.m_take_key = static_cast<int>((id * 7919LL + now) % 1000003);
    letter.m_state = kStateOpen;
    // A send time the caller has already set is kept; only zero is replaced by the current time.
    if (letter.m_send_time == 0) letter.m_send_time = static_cast<int>(now);
    tx.prepare("UPDATE letters SET record = ? WHERE id = ?").bindBlob(1, encode(letter)).bind(2, id).run();
    tx.commit();
    return id;
}

struct Held {
    proto::p_letter_info letter;
    int state = 0;
};

std::optional<Held> heldLetter(store::Database& db, int roleId, int letterId) {
    store::Transaction tx(db);
    // Filtering on the role as well as the id makes another role's letter look the same as one
    // that doesn't exist.
    auto read = tx.prepare("SELECT state, record FROM letters WHERE id = ? AND role_id = ?");
    read.bind(1, letterId).bind(2, roleId);
    if (!read.step()) return std::nullopt;
    Held held{.letter = decode(read.text(1)), .state = static_cast<int>(read.integer(0))};
    held.letter.m_state = held.state;
    tx.commit();
    return held;
}

// Takes the letter by value, so the caller's copy keeps its old state. Column and record are
// written together to keep them in agreement.
void markDone(store::Database& db, proto::p_letter_info letter) {
    letter.m_state = kStateDone;
    store::Transaction tx(db);
    tx.prepare("UPDATE letters SET state = ?, record = ? WHERE id = ?")
        .bind(1, kStateDone)
        .bindBlob(2, encode(letter))
        .bind(3, letter.m_letter_id)
        .run();
    tx.commit();
}

bool hasContent(const proto::p_letter_info& l) {
    return l.m_attach_91000000 > 0 || l.m_attach_91000001 > 0 || l.m_attach_91000001_bound > 0 ||
           l.m_attach_91000002 > 0 || l.m_attach_91000002_bound > 0 || l.m_attach_91000003 > 0 || !l.m_goods.empty();
}

// Adds in 64 bits and stops at INT_MAX; a negative addition counts as zero. For example,
// 2147483000 + 1000 gives 2147483647, and 500 + -20 stays 500.
std::int64_t capped(std::int64_t held, std::int64_t added) {
    return std::min<std::int64_t>(held + std::max<std::int64_t>(added, 0), INT_MAX);
}

void pushLetters(Request& r, int roleId, const std::vector<proto::p_letter_info>& letters) {
    proto::m_letter_get_toc pushed;
    pushed.m_letters = letters;
    // The requester's own letters go straight to its session. Another role has to be looked up
    // among the map's players under the lock; if it isn't there or has no session, nothing is sent
    // and the letter simply stays in the table.
    if (roleId == r.session.roleId) return r.session.push(pushed);
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto player = w.players.find(roleId);
    if (player != w.players.end() && player->second.session != 0) world_sim::sendTo(r, player->second, pushed);
}

void take(Request& r) {
    const auto message = requestAs<proto::m_letter_accept_goods_tos>(r);
    const auto held = heldLetter(r.db(), r.session.roleId, message.m_letter_id);
    // A wrong take key gets the same answer as a missing letter, so the reply doesn't reveal which
    // of the two it was.
    if (!held || held->letter.m_take_key != message.m_take_key) {
        return refuse<proto::m_letter_accept_goods_toc>(r, kNoLetter);
    }
    const auto& letter = held->letter;
    // A letter that never carried anything is refused with the same text as one already taken.
    if (held->state != kStateOpen || !hasContent(letter)) return refuse<proto::m_letter_accept_goods_toc>(r, kTaken);
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        // The untouched copy is kept for comparison: the grants are noted against it, and
        // pushPurse later receives it together with the state after the change.
        before = s;
        // Room is counted for the whole letter before anything is put in.
        int cells = 0;
        // An amount below 1 counts as one item, here and in the grant further down. The two must
        // use the same rule, or the room checked would differ from what is put in.
        for (const auto& goods : letter.m_goods) cells += s.cellsFor(goods.m_type_id, std::max(goods.m_amount, 1));
        if (letter.m_attach_91000003 > 0) cells += s.cellsFor(kItemJade, letter.m_attach_91000003);
        if (!s.hasRoom(cells)) {
            refusal = kBagFull;
            // This leaves only the lambda, before anything is saved to the role. The refusal is
            // sent after updateRole returns, and the letter stays open.
            return;
        }
        s.gold = capped(s.gold, letter.m_attach_91000002);
        s.goldBind = capped(s.goldBind, letter.m_attach_91000002_bound);
        s.silver = capped(s.silver, letter.m_attach_91000001);
        s.silverBind = capped(s.silverBind, letter.m_attach_91000001_bound);
        if (letter.m_attach_91000003 > 0) {
            commerce_money::noteGranted(change, s.grant(kItemJade, letter.m_attach_91000003), before);
        }
        for (const auto& goods : letter.m_goods) {
            commerce_money::noteGranted(change, s.grant(goods.m_type_id, std::max(goods.m_amount, 1)), before);
        }
        s.save(role);
        after = s;
    });
    if (refusal != nullptr) return refuse<proto::m_letter_accept_goods_toc>(r, refusal);
    markDone(r.db(), letter);
    // This attachment is paid as experience to the player on the map, not into the item store, so
    // it needs the map world's lock.
    if (letter.m_attach_91000000 > 0) {
        auto& w = world_sim::mapWorld(r.world);
        std::lock_guard lock(w.mutex);
        if (auto* player = world_sim::playerOf(r, w)) world_sim::gainExperience(r, *player, letter.m_attach_91000000);
    }
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_letter_accept_goods_toc reply;
    reply.m_letter_id = letter.m_letter_id;
    r.session.push(reply);
}

void install(HandlerSet& set) {
    set.on(proto::m_letter_accept_goods_tos::kName, take);
    // The mailbox arrives with the role's first map entry on a link, among the start-up records (play_road.cpp).
}

const FeatureHandlers registered(install);

}  // namespace

int post(Request& r, int toRoleId, proto::p_letter_info letter) {
    // Zero can stand for "no such role" because SQLite's automatic row ids start at 1.
    if (!r.world.role(toRoleId)) return 0;
    const int id = insert(r.db(), toRoleId, letter, r.world.now());
    // insert has filled in the id, take key, state and send time through its reference, so the
    // client receives the same letter that was stored.
    pushLetters(r, toRoleId, {letter});
    return id;
}

int post(World& world, GameServer* server, int toRoleId, proto::p_letter_info letter) {
    if (!world.role(toRoleId)) return 0;
    const int id = insert(world.database(), toRoleId, letter, world.now());
    if (server == nullptr) return id;
    proto::m_letter_get_toc pushed;
    pushed.m_letters = {letter};
    auto& w = world_sim::mapWorld(world);
    int session = 0;
    {
        // The lock covers only the session lookup; the push happens after it is released.
        std::lock_guard lock(w.mutex);
        const auto player = w.players.find(toRoleId);
        if (player != w.players.end()) session = player->second.session;
    }
    if (session != 0) server->push(pushed, session);
    return id;
}

Sent sendBetweenRoles(World& world, GameServer* server, int fromRoleId, int toRoleId, const std::string& title,
                      const std::string& body, int typeId, int amount, int silver) {
    const auto from = world.role(fromRoleId);
    if (!from || !world.role(toRoleId)) return {.refusal = kNoReceiver};
    if (fromRoleId == toRoleId) return {.refusal = kOwnLetter};
    proto::p_letter_info letter;
    letter.m_kind = kKindSocial;
    letter.m_sender_name = from->name;
    letter.m_title = title;
    letter.m_content = body;
    // A negative amount becomes zero here and again at the deduction below, so a request for -5
    // silver neither adds to the sender's purse nor puts anything in the letter.
    letter.m_attach_91000001 = std::max(silver, 0);
    std::string refusal;
    {
        store::Transaction tx(world.database());
        world.updateRole(fromRoleId, [&](Role& role) {
            auto s = ItemStore::load(role);
            // Only unbound silver can be sent. Holding 30 unbound and sending 50 is refused,
            // however much bound silver there is.
            if (silver > 0 && s.silver < silver) {
                refusal = kNoSilver;
                return;
            }
            // A type of zero means a letter without goods, and the amount is then ignored.
            if (typeId != 0) {
                std::vector<proto::p_goods> changed;
                std::vector<int> removed;
                // The items are taken from the loaded copy, which reaches the role only through
                // save. A refusal on the way therefore leaves the bag as it was.
                if (amount < 1 || !s.take(typeId, amount, changed, removed)) {
                    refusal = kNoGoods;
                    return;
                }
                auto goods = s.make(typeId, amount);
                // The goods no longer belong to a bag, so they carry no item id. The receiver's
                // take grants them by type and amount alone.
                goods.m_id = 0;
                letter.m_goods.push_back(goods);
            }
            s.silver -= std::max(silver, 0);
            s.save(role);
        });
        // Returning before the commit leaves the transaction uncommitted, and no letter is posted.
        if (!refusal.empty()) return {.refusal = refusal};
        tx.commit();
    }
    return {.letterId = post(world, server, toRoleId, letter)};
}

std::vector<proto::p_letter_info> lettersOf(World& world, int roleId) {
    store::Transaction tx(world.database());
    // Taken letters are listed too, in order of id; the state tells the client which are still
    // open.
    auto read = tx.prepare("SELECT state, record FROM letters WHERE role_id = ? ORDER BY id");
    read.bind(1, roleId);
    std::vector<proto::p_letter_info> letters;
    while (read.step()) {
        auto letter = decode(read.text(1));
        letter.m_state = static_cast<int>(read.integer(0));
        letters.push_back(letter);
    }
    tx.commit();
    return letters;
}

}  // namespace server::mail
