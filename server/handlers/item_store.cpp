/*
 * Keeps a role's goods and money in memory while a request works on them, then writes them back to
 * the role. A store is read with load(), changed through grant(), take() and remove(), and
 * persists only once save() is called. A goods record and its place are separate: goods holds the
 * records, while cells and worn refer to them by id, so a change has to keep these lists in step.
 * What grant() and take() report can be gathered in a BagChange and pushed to the client. Item
 * descriptions come from one table set shared by the whole process.
 */
#include "server/handlers/item_store.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "features/items/bag_cache.h"
#include "features/items/item_types.h"
#include "foundation/byte_array.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"

namespace server {

namespace {

std::mutex g_tablesMutex;
std::unique_ptr<ItemTables> g_tables;

}  // namespace

// The first call loads every table while holding the lock, so callers arriving meanwhile wait for
// the complete set. The reference is used after the lock is released.
const ItemTables& ItemTables::get() {
    std::lock_guard lock(g_tablesMutex);
    if (!g_tables) {
        g_tables = std::make_unique<ItemTables>();
        g_tables->items.loadXml();
        g_tables->levels.loadXml();
        g_tables->steps.loadXml();
        g_tables->prices.loadXml();
        g_tables->compose.loadXml();
        g_tables->resolve.loadXml();
        g_tables->split.loadXml();
        g_tables->config.loadXml();
        g_tables->drops.loadXml();
    }
    return *g_tables;
}

// Destroys the current tables, so references from get() and row pointers taken from them must not
// be used afterwards.
void ItemTables::reload() {
    {
        // The inner block releases the mutex before get() locks it again; std::mutex is not
        // recursive, so holding it across that call would deadlock.
        std::lock_guard lock(g_tablesMutex);
        g_tables.reset();
    }
    get();
}

ItemStore ItemStore::load(const Role& role) {
    ItemStore store;
    // The snapshot is kept so that save() can hand it to goods_rows::write() as the state to
    // compare with.
    store._saved = goods_rows::read(role, store);
    // Goods still kept as values of the role (a role of a test, or one made in memory) are what it holds.
    goods_rows::readValues(role, store);
    store.maxCells = static_cast<int>(role.number("items.max_cells", kBagCells));
    store.depotCells = static_cast<int>(role.number("items.depot_cells", kDepotCells));
    store.group = static_cast<int>(role.number("items.group", 1));
    store.nextId = static_cast<int>(role.number("items.next_id", 1));
    store.gold = role.number("gold");
    store.goldBind = role.number("gold_bind");
    store.silver = role.number("silver");
    store.silverBind = role.number("silver_bind");
    store.dovrak = role.number("douqi");
    return store;
}

void ItemStore::save(Role& role) const {
    if (role.db) {
        // The snapshot is replaced by the one just written, so a second save of the same store
        // compares with this save and not with the first read. It is mutable because save() is
        // const.
        _saved = goods_rows::write(role, *this, _saved.get());
        // load() reads the role's values as well as the rows, so values left behind would be read
        // again on top of the rows.
        goods_rows::eraseValues(role);
    } else {
        goods_rows::writeValues(role, *this);
    }
    role.numbers["items.max_cells"] = maxCells;
    role.numbers["items.depot_cells"] = depotCells;
    role.numbers["items.group"] = group;
    role.numbers["items.next_id"] = nextId;
    role.numbers["gold"] = gold;
    role.numbers["gold_bind"] = goldBind;
    role.numbers["silver"] = silver;
    role.numbers["silver_bind"] = silverBind;
    role.numbers["douqi"] = dovrak;
}

// The pointer leads into the goods vector: adding or removing goods can invalidate it, so don't
// keep it across grant(), take() or remove().
proto::p_goods* ItemStore::find(int id) {
    const auto it = std::find_if(goods.begin(), goods.end(), [id](const auto& g) { return g.m_id == id; });
    return it == goods.end() ? nullptr : &*it;
}

bool ItemStore::inCell(int id) const {
    return std::find(cells.begin(), cells.end(), id) != cells.end();
}

bool ItemStore::isWorn(int id) const {
    return std::any_of(worn.begin(), worn.end(), [id](const auto& e) { return e.m_goods_id == id; });
}

// With five ids in cells, two of them fragments, and worn entries for goods 9, 9 and 12, the
// result is 3 + 2 = 5. An id without a goods record still counts as a used cell.
int ItemStore::usedCells() const {
    int used = 0;
    for (const int id : cells) {
        const auto it = std::find_if(goods.begin(), goods.end(), [id](const auto& g) { return g.m_id == id; });
        if (it == goods.end() || it->m_type != items::kFragment) ++used;
    }
    // A set, because several worn entries may name the same goods, which counts once.
    std::set<int> wornIds;
    for (const auto& e : worn) wornIds.insert(e.m_goods_id);
    return used + static_cast<int>(wornIds.size());
}

int ItemStore::held(int typeId) const {
    int sum = 0;
    for (const auto& g : goods) {
        if (g.m_type_id == typeId && inCell(g.m_id)) sum += g.m_amount;
    }
    return sum;
}

int ItemStore::cellsFor(int typeId, int amount) const {
    if (amount <= 0) return 0;
    const auto* item = ItemTables::get().items.getData(typeId);
    if (item && items::isEquipment(item->type)) return amount;
    if (item && item->type == items::kFragment) return 0;
    // A type missing from the tables is treated like a stackable one, which matches what grant()
    // does with it.
    const bool stacked =
        std::any_of(goods.begin(), goods.end(), [&](const auto& g) { return g.m_type_id == typeId && inCell(g.m_id); });
    return stacked ? 0 : 1;
}

// Each call uses up an id, even if the record is then dropped. nextId is saved with the role, so
// numbering continues after a reload. An unknown type yields a record with just its id, type and
// amount set.
proto::p_goods ItemStore::make(int typeId, int amount) {
    const auto& tables = ItemTables::get();
    proto::p_goods g;
    g.m_id = nextId++;
    g.m_type_id = typeId;
    g.m_amount = amount;
    if (const auto* item = tables.items.getData(typeId)) {
        g.m_type = item->type;
        g.m_name = g.m_display_name = item->name;
        g.m_quality = std::max(1, item->quality);
        // Quality and sub-quality are raised to their minimum first, since the step and level
        // lookups below use them as keys.
        g.m_sub_quality = std::max(item->sub_quality, tables.steps.getMinSubQuality(g.m_quality));
        g.m_max_quality = item->max_quality;
        g.m_bind = false;
        g.m_sellable = item->sell_price > 0 ? 1 : 0;
        g.m_weight = item->weight;
        if (items::isEquipment(item->type)) {
            const auto add = [&g](int type, int value) {
                if (value <= 0) return;
                proto::p_goods_attr a;
                a.m_attr_type = type;
                a.m_attr_value = value;
                g.m_base_attrs.push_back(a);
            };
            add(items::kAttrAttack, item->base_attack);
            add(items::kAttrDefence, item->base_defence);
            add(items::kAttrHp, item->base_hp);
            if (const auto* step = tables.steps.getQualityupData(g.m_quality, g.m_sub_quality)) {
                // For equipment the weight of the quality step, when there is one, replaces the
                // item's own.
                g.m_weight = step->weight;
            }
            const auto* level = tables.levels.getLevelupData({g.m_quality, g.m_level});
            g.m_next_exp = level ? level->exp : 0;
            // Scoring receives the whole record, so it comes after the other fields are filled.
            g.m_score = items::XBagCache::GetEquipZhandouli(g);
        }
    }
    return g;
}

// Room is not checked here; a caller can ask hasRoom(cellsFor(typeId, amount)) beforehand. An
// amount of zero or less changes nothing and returns an empty list.
std::vector<proto::p_goods> ItemStore::grant(int typeId, int amount) {
    std::vector<proto::p_goods> changed;
    if (amount <= 0) return changed;
    const auto* item = ItemTables::get().items.getData(typeId);
    if (item && items::isEquipment(item->type)) {
        for (int i = 0; i < amount; ++i) {
            auto g = make(typeId, 1);
            goods.push_back(g);
            cells.push_back(g.m_id);
            changed.push_back(g);
        }
        return changed;
    }
    for (auto& g : goods) {
        if (g.m_type_id == typeId && inCell(g.m_id)) {
            g.m_amount += amount;
            // The copy carries the new total, not the amount added: 3 granted onto a stack of 5 is
            // reported as 8.
            changed.push_back(g);
            return changed;
        }
    }
    auto g = make(typeId, amount);
    goods.push_back(g);
    cells.push_back(g.m_id);
    changed.push_back(g);
    return changed;
}

// Taking 6 from stacks of 2, 5 and 9 empties the first, leaves 1 in the second and doesn't touch
// the third: one id goes to removed, one record to changed. Both lists are appended to, not
// cleared.
bool ItemStore::take(int typeId, int amount, std::vector<proto::p_goods>& changed, std::vector<int>& removed) {
    // Checked before anything is altered, which is what makes the call all or nothing.
    if (held(typeId) < amount) return false;
    std::vector<proto::p_goods*> stacks;
    for (auto& g : goods) {
        if (g.m_type_id == typeId && inCell(g.m_id)) stacks.push_back(&g);
    }
    std::sort(stacks.begin(), stacks.end(), [](auto* a, auto* b) { return a->m_amount < b->m_amount; });
    // Emptied stacks are erased only after the loop, because erasing from goods shifts its
    // elements and would spoil the pointers in stacks.
    std::vector<int> emptied;
    for (auto* g : stacks) {
        if (amount <= 0) break;
        const int used = std::min(amount, g->m_amount);
        g->m_amount -= used;
        amount -= used;
        if (g->m_amount == 0) {
            emptied.push_back(g->m_id);
        } else {
            changed.push_back(*g);
        }
    }
    for (const int id : emptied) remove(id);
    removed.insert(removed.end(), emptied.begin(), emptied.end());
    return true;
}

void ItemStore::remove(int id) {
    std::erase_if(goods, [id](const auto& g) { return g.m_id == id; });
    std::erase(cells, id);
}

void BagChange::push(Session& session) const {
    // Records go before cells, so added cell ids refer to goods already sent.
    if (!changed.empty() || !deleted.empty()) {
        proto::m_goods_update_toc goods;
        goods.m_goods = changed;
        goods.m_deleted_ids = deleted;
        session.push(goods);
    }
    if (!cellsIn.empty() || !cellsOut.empty()) {
        proto::m_bag_update_toc bag;
        bag.m_add_ids = cellsIn;
        bag.m_remove_ids = cellsOut;
        session.push(bag);
    }
}

void fillLogin(const ItemStore& store, proto::m_login_role_toc& reply) {
    // These are all the records, bag and worn alike; the cell ids and worn entries below tell the
    // client where each belongs.
    reply.m_goods = store.goods;
    reply.m_bag_info.m_grid_goods = store.cells;
    reply.m_bag_info.m_max_grid = store.maxCells;
    auto& attr = reply.m_role.m_attr;
    attr.m_cur_equip_group_id = store.group;
    attr.m_equips = store.worn;
    attr.m_gold = static_cast<int>(store.gold);
    attr.m_gold_bind = static_cast<int>(store.goldBind);
    attr.m_silver = static_cast<int>(store.silver);
    attr.m_silver_bind = static_cast<int>(store.silverBind);
    attr.m_douqi = static_cast<int>(store.dovrak);
}

}  // namespace server
