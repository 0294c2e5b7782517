#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/piece_tables.h"
#include "data/reward_price_tables.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "server/handlers/goods_rows.h"
#include "server/handlers/monster_drops.h"

// What the local server keeps of a role's goods: every goods (in the bag and worn), the bag cells, the depot, the
// worn equipment, the four amounts of money and the world boss's dovrak, saved with the role (the goods in rows of
// their own, see goods_rows.h; saving writes only what changed since the store was read). Other features hand out
// goods through grant() and fill the login reply with fillLogin().

namespace proto {
class m_login_role_toc;
}

namespace server {

struct Role;
class Session;

/// The server's own copy of the item tables, read once from the content folder the search paths point at.
struct ItemTables {
    data::XItemXml items;
    data::XEquipBoostLevelupXml levels;
    data::XEquipBoostQualityupXml steps;
    data::XSellPriceXml prices;
    data::XPieceComposeXml compose;
    data::XPieceResolveXml resolve;
    data::XPieceSplitXml split;
    data::XGameConfigXml config;
    MonsterDropXml drops;

    static const ItemTables& get();
    /// Reads every table again (tests that write their own).
    static void reload();
};

struct ItemStore {
    static constexpr int kBagCells = 60;
    static constexpr int kDepotCells = 40;

    std::vector<proto::p_goods> goods;
    std::vector<int> cells;
    int maxCells = kBagCells;
    std::vector<proto::p_goods> depot;
    int depotCells = kDepotCells;
    std::vector<proto::p_equip_info> worn;
    int group = 1;
    std::int64_t gold = 0, goldBind = 0, silver = 0, silverBind = 0;
    std::int64_t dovrak = 0;
    int nextId = 1;

    static ItemStore load(const Role& role);
    /// Inside the role's update: the goods' rows join its transaction, the money and sizes go with the role.
    void save(Role& role) const;

    proto::p_goods* find(int id);
    bool inCell(int id) const;
    bool isWorn(int id) const;
    /// Cells in use: those without a fragment, plus each worn goods, as the client counts them.
    int usedCells() const;
    bool hasRoom(int cellsWanted = 1) const { return usedCells() + cellsWanted <= maxCells; }
    /// Summed amount of an item type in bag cells.
    int held(int typeId) const;
    /// The bag cells that grant() of the goods would take up: one per piece of equipment, one for a new stack, none
    /// for goods that join a held stack or for fragments.
    int cellsFor(int typeId, int amount) const;

    /// A new goods of the item type as the tables describe it, not yet held.
    proto::p_goods make(int typeId, int amount);
    /// Puts goods of a type into the bag: stacks goods onto a held stack of the type, equipment one record each.
    /// Returns the records that changed or appeared.
    std::vector<proto::p_goods> grant(int typeId, int amount);
    /// Takes an amount of a type out of the bag cells, the smallest stacks first; false (and nothing taken) when
    /// the bag holds less. Changed records go to changed, emptied ids to removed.
    bool take(int typeId, int amount, std::vector<proto::p_goods>& changed, std::vector<int>& removed);
    /// Removes a whole goods from the goods and the cells.
    void remove(int id);

private:
    // Shared by copies of the store, which handlers take to compare before and after.
    mutable std::shared_ptr<const SavedGoods> _saved;
};

/// What a request changed in the bag, told to the client before the request's reply, since the screens re-read
/// the bag: the goods update (changed and deleted records), then the bag update (cells taken and freed). An empty
/// half is not sent.
struct BagChange {
    std::vector<proto::p_goods> changed;
    std::vector<int> deleted;
    std::vector<int> cellsIn;
    std::vector<int> cellsOut;

    void push(Session& session) const;
};

/// Fills the login reply's goods, bag cells, worn equipment and money.
void fillLogin(const ItemStore& store, proto::m_login_role_toc& reply);

}  // namespace server
