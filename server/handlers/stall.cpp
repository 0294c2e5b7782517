// The player stalls: a role opens a stall under a name for two hours, puts goods of its bag on sale at a price in
// gold, takes them off again, and closes it (or the clock does), when the goods left go back to its bag. Another
// role browses a stall and buys from it: the gold goes to the seller, the goods to the buyer, each once, in one
// transaction, and the seller hears of the sale with its stall's goods and a record of it.

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "features/commerce/stall/stall_rules.h"
#include "protocol/messages/map_fight/m_map_quit_toc.h"
#include "protocol/messages/map_fight/m_map_slice_enter_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_buy_tos.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_finish_tos.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_history_tos.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_request_tos.h"
#include "protocol/messages/role/m_role_stall_shangjia_toc.h"
#include "protocol/messages/role/m_role_stall_shangjia_tos.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/role/m_role_stall_update_tos.h"
#include "protocol/messages/role/m_role_stall_xiajia_toc.h"
#include "protocol/messages/role/m_role_stall_xiajia_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_stall_goods_info.h"
#include "protocol/messages/shared_records/p_stall_history_info.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/item_store.h"
#include "server/handlers/player_text.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr std::int64_t kStallSeconds = 2 * 3600;
// Counted in characters, not bytes: twelve characters of three bytes each make a valid name of 36
// bytes.
constexpr std::size_t kNameLimit = 12;
constexpr const char* kNoRole = "Log in first.";
constexpr const char* kBadName = "Give your stall a name of at most 12 characters.";
constexpr const char* kStallingAlready = "Your stall is open already.";
constexpr const char* kNotStalling = "Open your stall first.";
// This text and the one on prices spell out limits that putOnSale takes from the commerce rules,
// so a change to those rules needs a change here too.
constexpr const char* kStallFull = "Your stall holds 20 goods already.";
constexpr const char* kBadPrice = "Prices lie between 1 and 999999 gold.";
constexpr const char* kNotHeld = "That item is not in your bag.";
constexpr const char* kBound = "Bound goods cannot be sold.";
constexpr const char* kBadAmount = "Check the amount.";
constexpr const char* kNotOnSale = "That is no longer on sale.";
constexpr const char* kClosed = "That stall has closed.";
constexpr const char* kOwnStall = "That is your own stall.";
constexpr const char* kNoGold = "Not enough gold.";
constexpr const char* kBagFull = "Your bag is full.";
constexpr const char* kRepeated = "Each goods may be named once.";
constexpr const char* kSellerFull = "The seller cannot hold that much more gold.";
/// The most gold a role holds; a sale that would take the seller past it is refused.
constexpr std::int64_t kMostGold = INT_MAX;

// role_id as the primary key allows one stall per role, and saveStall's upsert depends on it. The
// goods are one blob, rewritten whole at each change, while a sale in stall_history is a row of
// its own.
const store::FeatureSchema stallTables(
    "stall", {
                 // 1: the open stalls with their goods on sale (a list of p_stall_goods_info, as the client reads it)
                 "CREATE TABLE stalls(role_id INTEGER PRIMARY KEY, name TEXT NOT NULL, finish INTEGER NOT NULL,"
                 "                    goods BLOB NOT NULL, next_entry INTEGER NOT NULL);"
                 "CREATE TABLE stall_history(id INTEGER PRIMARY KEY, seller_id INTEGER NOT NULL, time INTEGER NOT NULL,"
                 "                           buyer TEXT NOT NULL, goods_name TEXT NOT NULL, type_id INTEGER NOT NULL,"
                 "                           amount INTEGER NOT NULL, gold INTEGER NOT NULL)",
             });

// A working copy of one row. Changes to it last only once saveStall has written them. nextEntry
// only grows while the stall is kept, so an entry id that a buyer still has on screen cannot come
// to mean other goods.
struct Stall {
    int roleId = 0;
    std::string name;
    std::int64_t finish = 0;
    std::vector<proto::p_stall_goods_info> goods;
    int nextEntry = 1;
};

// Borrows the update message as a container, with only its goods filled in. loadStall decodes the
// same message, so a change to its layout also changes how rows already saved are read.
std::string encode(const std::vector<proto::p_stall_goods_info>& goods) {
    proto::m_role_stall_update_toc holder;
    holder.m_goods = goods;
    nudol::ByteArray out;
    holder.encode(&out);
    return out.toString();
}

std::optional<Stall> loadStall(store::Database& db, int roleId) {
    store::Transaction tx(db);
    auto read = tx.prepare("SELECT name, finish, goods, next_entry FROM stalls WHERE role_id = ?");
    read.bind(1, roleId);
    // No row means no stall. Nothing was written, so leaving without a commit loses nothing.
    if (!read.step()) return std::nullopt;
    Stall stall{.roleId = roleId, .name = read.text(0), .finish = read.integer(1)};
    stall.goods = receivedAs<proto::m_role_stall_update_toc>(read.text(2)).m_goods;
    stall.nextEntry = static_cast<int>(read.integer(3));
    tx.commit();
    return stall;
}

// Inserts the row or overwrites all its columns, so the caller must pass a complete stall, not
// just the part that changed.
void saveStall(store::Database& db, const Stall& stall) {
    store::Transaction tx(db);
    tx.prepare(
          "INSERT INTO stalls(role_id, name, finish, goods, next_entry) VALUES(?, ?, ?, ?, ?)"
          " ON CONFLICT(role_id) DO UPDATE SET name = excluded.name, finish = excluded.finish,"
          " goods = excluded.goods, next_entry = excluded.next_entry")
        .bind(1, stall.roleId)
        .bind(2, stall.name)
        .bind(3, stall.finish)
        .bindBlob(4, encode(stall.goods))
        .bind(5, stall.nextEntry)
        .run();
    tx.commit();
}

void dropStall(store::Database& db, int roleId) {
    store::Transaction tx(db);
    tx.prepare("DELETE FROM stalls WHERE role_id = ?").bind(1, roleId).run();
    tx.commit();
}

/// Valid UTF-8 of at most the limit in characters, and not empty.
bool validName(const std::string& name) {
    // Others see the name over the stall: well-formed UTF-8 (no overlong forms) without control characters.
    if (!acceptablePlayerText(name, name.size())) return false;
    // The check above is given the name's own size as its limit, which leaves the length to this
    // count of characters. Thirteen ASCII letters fail although they take fewer bytes than twelve
    // Chinese characters.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The lead byte tells the length of the character: 0x41 gives 1, and 0xE4, whose top four
        // bits are 0xE, gives 3. A stray continuation byte such as 0x80 matches none of the
        // patterns and gives 0.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The second test catches a character cut off by the end of the name, and keeps the loop
        // below from reading past it.
        if (length == 0 || i + length > name.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            // Each following byte must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
        }
        if (c < 0x20) return false;
        i += length;
        ++characters;
    }
    return characters > 0 && characters <= kNameLimit;
}

// Decides how goods travel: equipment moves as a single record that takes one cell, everything
// else as a type and an amount that may join a stack.
bool isEquipment(const proto::p_goods& g) {
    return g.m_type >= 1 && g.m_type <= 99;
}

/// Puts a goods record back into a bag: equipment as itself, other goods onto a held stack.
void putBack(ItemStore& s, const proto::p_goods& goods, int amount, BagChange& change, const ItemStore& before) {
    if (isEquipment(goods)) {
        // A copy of the record keeps the piece's own properties, which a fresh grant by type would
        // not carry over. The amount argument plays no part here, as equipment goes one piece at a
        // time.
        auto g = goods;
        // Ids are numbered by each store. The piece may enter another role's bag, where its old id
        // could already be taken, so it gets the next one of the receiving store.
        g.m_id = s.nextId++;
        g.m_amount = 1;
        s.goods.push_back(g);
        // The record alone does not put the piece in the bag: it needs a cell as well, and
        // putOnSale later checks for exactly that.
        s.cells.push_back(g.m_id);
        commerce_money::noteGranted(change, {g}, before);
        return;
    }
    // Only the type and the amount go back for stackable goods, and grant spreads them over the
    // cells.
    commerce_money::noteGranted(change, s.grant(goods.m_type_id, amount), before);
}

// Equipment counts one cell a piece; for other goods cellsFor tells how many cells the amount
// needs in this bag. Two pieces of equipment and a stack needing none make 2.
int cellsToReturn(const ItemStore& s, const std::vector<proto::p_stall_goods_info>& goods) {
    int cells = 0;
    for (const auto& info : goods)
        cells += isEquipment(info.m_goods) ? 1 : s.cellsFor(info.m_goods.m_type_id, info.m_amount);
    return cells;
}

/// The others on the role's map see it keep the stall (or keep none, with an empty name).
void showStall(Request& r, int roleId, const std::string& name) {
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto it = w.players.find(roleId);
    // A role that is not on a map has nobody to show the stall to.
    if (it == w.players.end()) return;
    auto& player = it->second;
    // Set before the session check and before roleRecord is built from the player, so the name is
    // kept even when nothing is broadcast.
    player.stallName = name;
    if (player.session == 0) return;
    // The role leaves their view and enters it again with its new state.
    proto::m_map_quit_toc quit;
    quit.m_role_id = roleId;
    // The leaving message must go first: it takes the old figure out of view, so that the entry
    // that follows brings it back with its new state.
    world_sim::broadcast(r, w, player.map, quit, roleId);
    proto::m_map_slice_enter_toc seen;
    seen.m_roles.push_back(world_sim::roleRecord(player));
    world_sim::broadcast(r, w, player.map, seen, roleId);
}

// Sends the whole list of goods with the time the stall ends, so the client replaces what it shows
// instead of merging changes. tellSeller builds the same message for a seller who is not the one
// asking.
void pushUpdate(Session& session, const Stall& stall) {
    proto::m_role_stall_update_toc update;
    update.m_goods = stall.goods;
    update.m_finish_time = static_cast<int>(stall.finish);
    session.push(update);
}

/// Closes a stall: its goods go back to the seller's bag. False when the bag has no room for them.
bool closeStall(Request& r, const Stall& stall) {
    bool room = true;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(stall.roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        // Room is checked for all the goods together before the first one moves, so a stall is
        // never emptied halfway.
        if (!s.hasRoom(cellsToReturn(s, stall.goods))) {
            room = false;
            return;
        }
        for (const auto& info : stall.goods) putBack(s, info.m_goods, info.m_amount, change, before);
        s.save(role);
        after = s;
    });
    if (!room) return false;
    dropStall(r.db(), stall.roleId);
    // The session belongs to whoever made the request. When a visitor's request closes an expired
    // stall, the seller's bag must not be pushed to the visitor.
    if (stall.roleId == r.session.roleId) commerce_money::pushPurse(r.session, change, before, after);
    showStall(r, stall.roleId, {});
    return true;
}

/// The role's stall, closed first when its time has run out. A stall past its time whose goods the seller's bag
/// has no room for stays, closed to buyers, until the seller makes room or opens it again.
std::optional<Stall> runningStall(Request& r, int roleId) {
    auto stall = loadStall(r.db(), roleId);
    // Time runs out by being noticed: the stall is closed by the first request that looks at it,
    // be it the seller's or a visitor's. A stall ending at 7200 is already over when the clock
    // shows 7200.
    if (stall && stall->finish <= r.world.now() && closeStall(r, *stall)) return std::nullopt;
    return stall;
}

/// The stall as buyers find it: open and within its time.
std::optional<Stall> openStall(Request& r, int roleId) {
    auto stall = runningStall(r, roleId);
    // A stall still here past its time is one that could not be closed for want of room. Its owner
    // may see it, but buyers must not.
    if (stall && stall->finish <= r.world.now()) return std::nullopt;
    return stall;
}

void request(Request& r) {
    const auto message = requestAs<proto::m_role_stall_request_tos>(r);
    if (!r.world.role(r.session.roleId)) return refuse<proto::m_role_stall_request_toc>(r, kNoRole);
    if (!validName(message.m_name)) return refuse<proto::m_role_stall_request_toc>(r, kBadName);
    const auto held = runningStall(r, r.session.roleId);
    // runningStall can also return a stall past its time, so the time is compared again; only a
    // stall still running blocks a new one.
    if (held && held->finish > r.world.now()) return refuse<proto::m_role_stall_request_toc>(r, kStallingAlready);
    Stall stall{.roleId = r.session.roleId, .name = message.m_name, .finish = r.world.now() + kStallSeconds};
    // A stall past its time that could not be closed for a full bag opens again with the goods it holds.
    if (held) {
        stall.goods = held->goods;
        // The goods carried over keep their entry ids, so numbering must go on from the old stall.
        // Starting at 1 again would give two goods the same id.
        stall.nextEntry = held->nextEntry;
    }
    saveStall(r.db(), stall);
    showStall(r, stall.roleId, stall.name);
    proto::m_role_stall_request_toc reply;
    reply.m_finish_time = static_cast<int>(stall.finish);
    r.session.push(reply);
    // Goods carried over are unknown to a client that has just opened a stall, so it gets the
    // list; a new stall has none to send.
    if (held) pushUpdate(r.session, stall);
}

void update(Request& r) {
    // A stall kept past its time for a full bag is still reported to its owner, with its old
    // finish time, so the goods in it do not vanish from view.
    const auto stall = runningStall(r, r.session.roleId);
    if (!stall) return refuse<proto::m_role_stall_update_toc>(r, kNotStalling);
    pushUpdate(r.session, *stall);
}

// Checks the stall and the price first, then takes the goods out of the bag inside updateRole, and
// only then lists and saves them. A refusal at any step leaves both the bag and the stall
// unchanged.
void putOnSale(Request& r) {
    const auto line = requestAs<proto::m_role_stall_shangjia_tos>(r).m_goods;
    auto stall = runningStall(r, r.session.roleId);
    if (!stall) return refuse<proto::m_role_stall_shangjia_toc>(r, kNotStalling);
    if (stall->goods.size() >= static_cast<std::size_t>(commerce::kStallMaxGoods)) {
        return refuse<proto::m_role_stall_shangjia_toc>(r, kStallFull);
    }
    if (line.m_price < commerce::kStallMinPrice || line.m_price > commerce::kStallMaxPrice) {
        return refuse<proto::m_role_stall_shangjia_toc>(r, kBadPrice);
    }
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    proto::p_stall_goods_info listed;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        auto* goods = s.find(line.m_goods_id);
        // The id must belong to goods that lie in a bag cell and are not worn; holding the record
        // is not enough.
        if (goods == nullptr || !s.inCell(line.m_goods_id) || s.isWorn(line.m_goods_id)) {
            refusal = kNotHeld;
            return;
        }
        if (goods->m_bind) {
            refusal = kBound;
            return;
        }
        // The lower bound matters as much as the upper: a negative amount would make the stack
        // grow in the subtraction below.
        if (line.m_amount < 1 || line.m_amount > goods->m_amount) {
            refusal = kBadAmount;
            return;
        }
        // Copied while the record is still whole, since the removal or the subtraction that
        // follows changes it.
        listed.m_goods = *goods;
        // The amount stands both in the goods record and in the listing, and buy() keeps the two
        // equal.
        listed.m_goods.m_amount = line.m_amount;
        listed.m_amount = line.m_amount;
        listed.m_price = line.m_price;
        // Selling all of a stack removes the record and frees its cell, and the client is told of
        // both. Selling 30 of 50 keeps the record, now at 20, and reports it as changed.
        if (line.m_amount == goods->m_amount) {
            s.remove(line.m_goods_id);
            change.deleted.push_back(line.m_goods_id);
            change.cellsOut.push_back(line.m_goods_id);
        } else {
            goods->m_amount -= line.m_amount;
            change.changed.push_back(*goods);
        }
        s.save(role);
        after = s;
    });
    if (refusal != nullptr) return refuse<proto::m_role_stall_shangjia_toc>(r, refusal);
    // Numbered only once the goods have left the bag, so a refused request uses up no entry id.
    listed.m_entry_id = stall->nextEntry++;
    stall->goods.push_back(listed);
    saveStall(r.db(), *stall);
    commerce_money::pushPurse(r.session, change, before, after);
    r.session.push(proto::m_role_stall_shangjia_toc{});
    pushUpdate(r.session, *stall);
}

// Works on whole entries: each id named takes all that is left of its goods off sale. It also
// serves a stall kept past its time, which lets the seller empty it bit by bit as the bag allows.
void takeOff(Request& r) {
    const auto lines = requestAs<proto::m_role_stall_xiajia_tos>(r).m_goods;
    auto stall = runningStall(r, r.session.roleId);
    if (!stall) return refuse<proto::m_role_stall_xiajia_toc>(r, kNotStalling);
    std::set<int> ids;
    std::vector<proto::p_stall_goods_info> back;
    for (const auto& line : lines) {
        // Without this check an entry named twice would be put into the bag twice but leave the
        // stall once. The same set then tells which entries to erase.
        if (!ids.insert(line.m_entry_id).second) return refuse<proto::m_role_stall_xiajia_toc>(r, kRepeated);
        const auto it = std::find_if(stall->goods.begin(), stall->goods.end(),
                                     [&](const auto& g) { return g.m_entry_id == line.m_entry_id; });
        // All ids are looked up before anything moves, so one unknown id refuses the whole
        // request.
        if (it == stall->goods.end()) return refuse<proto::m_role_stall_xiajia_toc>(r, kNotOnSale);
        back.push_back(*it);
    }
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(r.session.roleId, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        if (!s.hasRoom(cellsToReturn(s, back))) {
            refusal = kBagFull;
            return;
        }
        for (const auto& info : back) putBack(s, info.m_goods, info.m_amount, change, before);
        s.save(role);
        after = s;
    });
    if (refusal != nullptr) return refuse<proto::m_role_stall_xiajia_toc>(r, refusal);
    // Erased only after the bag has taken the goods; before that, a full bag would have lost them.
    std::erase_if(stall->goods, [&](const auto& g) { return ids.contains(g.m_entry_id); });
    saveStall(r.db(), *stall);
    commerce_money::pushPurse(r.session, change, before, after);
    r.session.push(proto::m_role_stall_xiajia_toc{});
    pushUpdate(r.session, *stall);
}

void finish(Request& r) {
    // Loads the stall directly, because runningStall would itself close one past its time and
    // leave this request to answer that no stall is open.
    const auto stall = loadStall(r.db(), r.session.roleId);
    if (!stall) return refuse<proto::m_role_stall_finish_toc>(r, kNotStalling);
    if (!closeStall(r, *stall)) return refuse<proto::m_role_stall_finish_toc>(r, kBagFull);
    r.session.push(proto::m_role_stall_finish_toc{});
}

void browse(Request& r) {
    const auto message = requestAs<proto::m_role_stall_guangtan_tos>(r);
    // Looking at a stall past its time may close it for its owner. A stall that never existed and
    // one that has ended get the same answer.
    const auto stall = openStall(r, message.m_role_id);
    if (!stall) return refuse<proto::m_role_stall_guangtan_toc>(r, kClosed);
    proto::m_role_stall_guangtan_toc reply;
    reply.m_goods = stall->goods;
    r.session.push(reply);
}

/// The sale in the seller's history.
void recordSale(Request& r, const Stall& stall, const proto::p_stall_goods_info& sold, const std::string& buyer,
                int amount, std::int64_t total) {
    // The name is stored as text, the display name if there is one, so the history does not depend
    // on the goods still existing. The amount is what was bought, not what the entry held.
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO stall_history(seller_id, time, buyer, goods_name, type_id, amount, gold)"
          " VALUES(?, ?, ?, ?, ?, ?, ?)")
        .bind(1, stall.roleId)
        .bind(2, r.world.now())
        .bind(3, buyer)
        .bind(4, sold.m_goods.m_display_name.empty() ? sold.m_goods.m_name : sold.m_goods.m_display_name)
        .bind(5, sold.m_goods.m_type_id)
        .bind(6, amount)
        .bind(7, total)
        .run();
    tx.commit();
}

// The seller hears of the sale wherever it stands: its gold and its stall's goods.
void tellSeller(Request& r, const Stall& stall, std::int64_t sellerGold) {
    auto& w = world_sim::mapWorld(r.world);
    std::lock_guard lock(w.mutex);
    const auto seller = w.players.find(stall.roleId);
    // A seller who is not on a map or has no session gets no message; the sale is in the gold and
    // the history all the same.
    if (seller == w.players.end() || seller->second.session == 0) return;
    proto::m_role2_attr_change_toc money;
    money.m_role_id = stall.roleId;
    proto::p_role_attr_change gold;
    // The value is the seller's new total, not the gain from this sale. A double holds it exactly,
    // as the total stays within kMostGold.
    gold.m_type = 35;
    gold.m_value = static_cast<double>(sellerGold);
    money.m_changes.push_back(gold);
    world_sim::sendTo(r, seller->second, money);
    proto::m_role_stall_update_toc update;
    update.m_goods = stall.goods;
    update.m_finish_time = static_cast<int>(stall.finish);
    world_sim::sendTo(r, seller->second, update);
}

// Everything that can refuse the sale comes before the seller is paid: stall, entry, amount and
// the seller's limit first, then the buyer's room and gold. After the buyer's update has succeeded
// nothing returns early, so the goods and the gold both move.
void buy(Request& r) {
    const auto message = requestAs<proto::m_role_stall_buy_tos>(r);
    const int buyerId = r.session.roleId;
    const auto buyer = r.world.role(buyerId);
    if (!buyer) return refuse<proto::m_role_stall_buy_toc>(r, kNoRole);
    if (message.m_role_id == buyerId) return refuse<proto::m_role_stall_buy_toc>(r, kOwnStall);
    auto stall = openStall(r, message.m_role_id);
    if (!stall) return refuse<proto::m_role_stall_buy_toc>(r, kClosed);
    // This iterator points into the loaded stall and is used until the entry is reduced or erased
    // below, so nothing may be added to or removed from the goods in between.
    const auto it = std::find_if(stall->goods.begin(), stall->goods.end(),
                                 [&](const auto& g) { return g.m_entry_id == message.m_id; });
    if (it == stall->goods.end()) return refuse<proto::m_role_stall_buy_toc>(r, kNotOnSale);
    const int amount = message.m_num;
    if (amount < 1 || amount > it->m_amount) return refuse<proto::m_role_stall_buy_toc>(r, kBadAmount);
    const std::int64_t total = commerce::stallTotal(it->m_price, amount);
    // The seller must be able to take the whole price: gold past the limit would be lost.
    const auto seller = r.world.role(stall->roleId);
    // Written as a subtraction so that the sum cannot pass the limit in the comparison itself.
    // With 2147483000 gold held and a price of 1000, the most allowed is 2147482647, so the sale
    // is refused.
    if (!seller || ItemStore::load(*seller).gold > kMostGold - total) {
        return refuse<proto::m_role_stall_buy_toc>(r, kSellerFull);
    }
    // Starts empty, unlike a check that relies on the callback to find the role, because the buyer
    // was looked up above.
    const char* refusal = nullptr;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(buyerId, [&](Role& role) {
        auto s = ItemStore::load(role);
        before = s;
        // Only the amount bought counts for room, not all that the entry holds.
        const int cells = isEquipment(it->m_goods) ? 1 : s.cellsFor(it->m_goods.m_type_id, amount);
        if (!s.hasRoom(cells)) {
            refusal = kBagFull;
            return;
        }
        // Only gold pays at a stall, never bound gold.
        if (s.gold < total) {
            refusal = kNoGold;
            return;
        }
        // Gold and goods change on the same copy and are saved together, so the buyer cannot pay
        // without receiving.
        s.gold -= total;
        putBack(s, it->m_goods, amount, change, before);
        s.save(role);
        after = s;
    });
    if (refusal != nullptr) return refuse<proto::m_role_stall_buy_toc>(r, refusal);
    std::int64_t sellerGold = 0;
    r.world.updateRole(stall->roleId, [&](Role& role) {
        // Loaded afresh, since the balance checked earlier came from a separate look at the role.
        // The new total is kept for the message to the seller.
        auto s = ItemStore::load(role);
        s.gold += total;
        s.save(role);
        sellerGold = s.gold;
    });
    // The history needs the goods' names and type after the entry may have been erased, so a copy
    // is taken first.
    const auto sold = *it;
    // Buying 4 of 10 leaves 6 in both amounts. At 0 the entry goes, while the stall stays open
    // even with nothing left to sell.
    it->m_amount -= amount;
    it->m_goods.m_amount = it->m_amount;
    if (it->m_amount <= 0) stall->goods.erase(it);
    saveStall(r.db(), *stall);
    recordSale(r, *stall, sold, buyer->name, amount, total);
    commerce_money::pushPurse(r.session, change, before, after);
    proto::m_role_stall_buy_toc reply;
    reply.m_goods = stall->goods;
    r.session.push(reply);
    // Comes last, so that the seller sees the goods as saved after the sale.
    tellSeller(r, *stall, sellerGold);
}

void history(Request& r) {
    store::Transaction tx(r.db());
    // Only the asking role's own sales, oldest first, as ids are given in the order of recording.
    auto read = tx.prepare(
        "SELECT time, buyer, goods_name, type_id, amount, gold FROM stall_history"
        " WHERE seller_id = ? ORDER BY id");
    read.bind(1, r.session.roleId);
    proto::m_role_stall_history_toc reply;
    while (read.step()) {
        proto::p_stall_history_info line;
        line.m_time = static_cast<int>(read.integer(0));
        line.m_buyer = read.text(1);
        line.m_goods_name = read.text(2);
        line.m_type_id = static_cast<int>(read.integer(3));
        line.m_amount = static_cast<int>(read.integer(4));
        // The message holds an int, so a larger stored sum is shown as INT_MAX instead of wrapping
        // to a wrong or negative number.
        line.m_gold = static_cast<int>(std::min<std::int64_t>(read.integer(5), INT_MAX));
        reply.m_history.push_back(line);
    }
    tx.commit();
    r.session.push(reply);
}

// Ties each request name to its handler. A handler left out here would compile but never be
// reached by its message.
void install(HandlerSet& set) {
    set.on(proto::m_role_stall_request_tos::kName, request);
    set.on(proto::m_role_stall_update_tos::kName, update);
    set.on(proto::m_role_stall_shangjia_tos::kName, putOnSale);
    set.on(proto::m_role_stall_xiajia_tos::kName, takeOff);
    set.on(proto::m_role_stall_finish_tos::kName, finish);
    set.on(proto::m_role_stall_guangtan_tos::kName, browse);
    set.on(proto::m_role_stall_buy_tos::kName, buy);
    set.on(proto::m_role_stall_history_tos::kName, history);
}

// Constructing this object at start-up is what hands install over; nothing refers to it by name
// afterwards.
const FeatureHandlers registered(install);

}  // namespace

}  // namespace server
