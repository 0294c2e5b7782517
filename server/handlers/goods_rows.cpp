/*
 * Keeps a role's bag, depot and worn equipment in database rows, and converts them to and from the
 * older form, hex texts among the role's values. Reading fills an ItemStore and also returns a
 * SavedGoods, a picture of what the database holds. Writing compares the store with that picture,
 * changes only the rows that differ and returns a new picture for the next write. The picture
 * therefore has to match the database, or a difference is missed. The second schema step passes
 * the old texts through the same reading and writing functions.
 */
#include "server/handlers/goods_rows.h"

#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "foundation/byte_array.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/store/schema.h"

namespace server {

namespace {

constexpr const char* kGoodsValue = "items.goods";
constexpr const char* kDepotValue = "items.depot";
constexpr const char* kWornValue = "items.worn";

// Declared ahead because the schema below names it, while its body needs the functions that
// follow.
void moveValuesToRows(store::Transaction& tx);

// The steps depend on their order, as the second fills the tables the first creates. The columns
// type_id and amount repeat what the record holds; readRows rebuilds a goods from the record
// alone. With in_depot in the key, the same id may stand in the bag and in the depot.
const store::FeatureSchema goodsTables(
    "goods", {
                 // 1: a row per goods, and the bag's cells and worn equipment of a role
                 "CREATE TABLE goods(role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,"
                 "  in_depot INTEGER NOT NULL, id INTEGER NOT NULL, position INTEGER NOT NULL,"
                 "  type_id INTEGER NOT NULL, amount INTEGER NOT NULL, record BLOB NOT NULL,"
                 "  PRIMARY KEY(role_id, in_depot, id)) WITHOUT ROWID;"
                 "CREATE TABLE goods_bags(role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
                 "  cells TEXT NOT NULL, worn TEXT NOT NULL)",
                 // 2: the goods that roles kept as values of their own
                 moveValuesToRows,
             });

// ---- Records ----

// A goods' record is the goods as the protocol writes it, so that every field survives.
std::string recordOf(const proto::p_goods& goods) {
    // writeList compares these bytes with the saved ones to see whether a goods has changed.
    nudol::ByteArray out;
    goods.encode(&out);
    return out.toString();
}

proto::p_goods goodsOf(const std::string& record) {
    return receivedAs<proto::p_goods>(record);
}

// Cells 4, 0, 9 become "4,0,9", in that order; no cells give an empty text.
std::string cellsText(const std::vector<int>& cells) {
    std::string text;
    for (const int id : cells) {
        if (!text.empty()) text += ',';
        text += std::to_string(id);
    }
    return text;
}

// Reads up to the first thing that is not a number, so an empty text gives no cells. After the
// last number the read of the comma fails, which ends the loop.
std::vector<int> cellsOf(const std::string& text) {
    std::vector<int> cells;
    std::istringstream in(text);
    int id = 0;
    char comma = 0;
    while (in >> id) {
        cells.push_back(id);
        in >> comma;
    }
    return cells;
}

// Each entry is group:type:goods id, with semicolons between entries, as in "1:2:300;1:3:301".
std::string wornText(const std::vector<proto::p_equip_info>& worn) {
    std::string text;
    for (const auto& e : worn) {
        if (!text.empty()) text += ';';
        text += std::to_string(e.m_group) + ':' + std::to_string(e.m_type) + ':' + std::to_string(e.m_goods_id);
    }
    return text;
}

std::vector<proto::p_equip_info> wornOf(const std::string& text) {
    std::vector<proto::p_equip_info> worn;
    std::istringstream in(text);
    proto::p_equip_info e;
    // Takes up the separators without checking which character they are. An entry cut short at the
    // end is dropped.
    char mark = 0;
    while (in >> e.m_group >> mark >> e.m_type >> mark >> e.m_goods_id) {
        worn.push_back(e);
        in >> mark;
    }
    return worn;
}

// ---- The values of older servers: goods lists as the protocol writes them, in hex ----

std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        // The high four bits come first, so byte 47 becomes "2f"; fromHex relies on this order.
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Understands only the digits toHex writes, with letters in lower case: '2' gives 2 and 'f'
    // gives 15.
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    // A single digit left over at the end is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(digit(hex[i]) << 4 | digit(hex[i + 1]));
    return bytes;
}

// The update message serves only as a container here. Its m_deleted_ids carries whatever list of
// numbers goes with the goods: the bag's cells or the flattened worn equipment.
std::string encodeList(const std::vector<proto::p_goods>& goods, const std::vector<int>& ids) {
    proto::m_goods_update_toc holder;
    holder.m_goods = goods;
    holder.m_deleted_ids = ids;
    nudol::ByteArray out;
    holder.encode(&out);
    return toHex(out.toString());
}

void decodeList(const std::string& hex, std::vector<proto::p_goods>& goods, std::vector<int>& ids) {
    // An empty text leaves both lists as they were, so the caller must clear them beforehand.
    if (hex.empty()) return;
    const auto holder = receivedAs<proto::m_goods_update_toc>(fromHex(hex));
    goods = holder.m_goods;
    ids = holder.m_deleted_ids;
}

// ---- Rows ----

void readRows(store::Transaction& tx, int roleId, ItemStore* store, SavedGoods& saved) {
    saved = SavedGoods{.roleId = roleId};
    // Bag rows come before depot rows, each list by its positions, so appending restores the order
    // of both lists.
    auto rows = tx.prepare(
        "SELECT in_depot, id, position, record FROM goods WHERE role_id = ? "
        "ORDER BY in_depot, position, id");
    rows.bind(1, roleId);
    while (rows.step()) {
        const bool inDepot = rows.integer(0) != 0;
        SavedGoods::Row row{.position = rows.integer(2), .record = rows.text(3)};
        // The store may be null when only the picture is wanted. This has to come before the next
        // line, which moves the record away.
        if (store) (inDepot ? store->depot : store->goods).push_back(goodsOf(row.record));
        saved.rows[{inDepot, static_cast<int>(rows.integer(1))}] = std::move(row);
    }
    auto bag = tx.prepare("SELECT cells, worn FROM goods_bags WHERE role_id = ?");
    bag.bind(1, roleId);
    // Without a bag row bagRow stays false, and the next write creates the row even if both texts
    // are empty.
    if (bag.step()) {
        saved.bagRow = true;
        saved.cells = bag.text(0);
        saved.worn = bag.text(1);
        if (store) {
            store->cells = cellsOf(saved.cells);
            store->worn = wornOf(saved.worn);
        }
    }
}

/// Writes one list's rows. Positions only have to rise along the list, so a goods keeps the position it had while
/// that still holds: adding at the end or taking out writes nothing but the goods concerned.
void writeList(store::Transaction& tx, int roleId, bool inDepot, const std::vector<proto::p_goods>& list,
               const SavedGoods& saved, SavedGoods& now) {
    // The lowest value marks that nothing has been placed yet, so a new first goods gets position
    // 0.
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    for (const auto& goods : list) {
        const std::pair key{inDepot, goods.m_id};
        if (now.rows.contains(key)) continue;  // a damaged list holding an id twice keeps its first
        const auto old = saved.rows.find(key);
        std::int64_t position = last == std::numeric_limits<std::int64_t>::min() ? 0 : last + 1;
        // With A, B, C saved at 0, 1, 2, taking out B leaves A at 0 and C at 2, and neither is
        // written. Reordered to C, A, the first keeps 2 and A moves to 3, so only A is written.
        if (old != saved.rows.end() && old->second.position > last) position = old->second.position;
        last = position;
        SavedGoods::Row row{.position = position, .record = recordOf(goods)};
        if (old == saved.rows.end() || old->second.position != row.position || old->second.record != row.record) {
            tx.prepare(
                  "INSERT OR REPLACE INTO goods(role_id, in_depot, id, position, type_id, amount, record) "
                  "VALUES(?, ?, ?, ?, ?, ?, ?)")
                .bind(1, roleId)
                .bind(2, inDepot ? 1 : 0)
                .bind(3, goods.m_id)
                .bind(4, row.position)
                .bind(5, goods.m_type_id)
                .bind(6, goods.m_amount)
                .bindBlob(7, row.record)
                .run();
        }
        // Entered even when nothing was written, since writeRows deletes every saved row that is
        // absent here.
        now.rows[key] = std::move(row);
    }
}

SavedGoods writeRows(store::Transaction& tx, int roleId, const ItemStore& store, const SavedGoods& saved) {
    SavedGoods now{.roleId = roleId};
    writeList(tx, roleId, false, store.goods, saved, now);
    writeList(tx, roleId, true, store.depot, saved, now);
    // Runs after both lists are written. A goods moved from the bag to the depot has a new row
    // under its depot key by then, and its old bag row is removed here.
    for (const auto& [key, row] : saved.rows) {
        if (now.rows.contains(key)) continue;
        tx.prepare("DELETE FROM goods WHERE role_id = ? AND in_depot = ? AND id = ?")
            .bind(1, roleId)
            .bind(2, key.first ? 1 : 0)
            .bind(3, key.second)
            .run();
    }
    now.bagRow = true;
    now.cells = cellsText(store.cells);
    now.worn = wornText(store.worn);
    if (!saved.bagRow || saved.cells != now.cells || saved.worn != now.worn) {
        tx.prepare("INSERT OR REPLACE INTO goods_bags(role_id, cells, worn) VALUES(?, ?, ?)")
            .bind(1, roleId)
            .bind(2, now.cells)
            .bind(3, now.worn)
            .run();
    }
    return now;
}

void moveValuesToRows(store::Transaction& tx) {
    std::vector<int> roleIds;
    auto owners = tx.prepare("SELECT DISTINCT role_id FROM role_texts WHERE key IN (?, ?, ?) ORDER BY role_id");
    owners.bind(1, kGoodsValue).bind(2, kDepotValue).bind(3, kWornValue);
    while (owners.step()) roleIds.push_back(static_cast<int>(owners.integer(0)));
    for (const int roleId : roleIds) {
        Role role{.id = roleId};
        auto values = tx.prepare("SELECT key, value FROM role_texts WHERE role_id = ? AND key IN (?, ?, ?)");
        values.bind(1, roleId).bind(2, kGoodsValue).bind(3, kDepotValue).bind(4, kWornValue);
        while (values.step()) role.texts[values.text(0)] = values.text(1);
        ItemStore store;
        goods_rows::readValues(role, store);
        SavedGoods saved;
        // Reads only the picture, so that writeRows compares the old values with any rows the role
        // already has.
        readRows(tx, roleId, nullptr, saved);
        writeRows(tx, roleId, store, saved);
    }
    // The old texts go only after every role's rows have been written from them.
    auto erase = tx.prepare("DELETE FROM role_texts WHERE key IN (?, ?, ?)");
    erase.bind(1, kGoodsValue).bind(2, kDepotValue).bind(3, kWornValue).run();
}

}  // namespace

namespace goods_rows {

std::shared_ptr<const SavedGoods> read(const Role& role, ItemStore& store) {
    // A null result tells the caller that the role has no database to read from.
    if (!role.db) return nullptr;
    store::Transaction tx(*role.db);
    auto saved = std::make_shared<SavedGoods>();
    readRows(tx, role.id, &store, *saved);
    return saved;
}

std::shared_ptr<const SavedGoods> write(const Role& role, const ItemStore& store, const SavedGoods* saved) {
    // The role must have a database here; unlike read, this does not test for it.
    store::Transaction tx(*role.db);
    // A store read from another role, or from none, is compared with what the database holds of this one.
    SavedGoods held;
    if (!saved || saved->roleId != role.id) {
        readRows(tx, role.id, nullptr, held);
        saved = &held;
    }
    auto rows = std::make_shared<SavedGoods>(writeRows(tx, role.id, store, *saved));
    tx.commit();
    return rows;
}

bool readValues(const Role& role, ItemStore& store) {
    const auto text = [&](const char* key) -> const std::string* {
        const auto it = role.texts.find(key);
        return it == role.texts.end() ? nullptr : &it->second;
    };
    // Returning before the store is touched lets the caller tell a role without old values from
    // one whose lists are empty.
    if (!text(kGoodsValue) && !text(kDepotValue) && !text(kWornValue)) return false;
    std::vector<proto::p_goods> none;
    std::vector<int> flat;
    store.goods.clear();
    store.cells.clear();
    store.depot.clear();
    store.worn.clear();
    if (const auto* goods = text(kGoodsValue)) decodeList(*goods, store.goods, store.cells);
    if (const auto* depot = text(kDepotValue)) decodeList(*depot, store.depot, flat);
    // Drops the numbers decoded with the depot. Otherwise an empty worn text would leave them here
    // to be read as equipment.
    flat.clear();
    if (const auto* worn = text(kWornValue)) decodeList(*worn, none, flat);
    // Three numbers make one entry: 1, 2, 300, 1 gives group 1, type 2, goods 300, and the
    // incomplete rest is ignored.
    for (std::size_t i = 0; i + 2 < flat.size(); i += 3) {
        proto::p_equip_info e;
        e.m_group = flat[i];
        e.m_type = flat[i + 1];
        e.m_goods_id = flat[i + 2];
        store.worn.push_back(e);
    }
    return true;
}

// Writes the form readValues reads: the cells travel with the bag's goods, the depot has no
// numbers, and worn equipment is numbers only.
void writeValues(Role& role, const ItemStore& store) {
    std::vector<int> flat;
    for (const auto& e : store.worn) flat.insert(flat.end(), {e.m_group, e.m_type, e.m_goods_id});
    role.texts[kGoodsValue] = encodeList(store.goods, store.cells);
    role.texts[kDepotValue] = encodeList(store.depot, {});
    role.texts[kWornValue] = encodeList({}, flat);
}

void eraseValues(Role& role) {
    for (const char* key : {kGoodsValue, kDepotValue, kWornValue}) role.texts.erase(key);
}

}  // namespace goods_rows
}  // namespace server
