#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Where a role's goods are kept: a row per goods (in the bag, worn or in the depot) with its record as the protocol
// writes it, and a row per role with the order of the bag's cells and the worn equipment. A store remembers the rows
// it was read from, so that saving it writes only the rows that changed.

namespace server {

struct ItemStore;
struct Role;

/// The rows a store was read from, or last saved to.
struct SavedGoods {
    struct Row {
        std::int64_t position = 0;
        std::string record;
    };
    /// The role whose rows these are; 0 before they were read.
    int roleId = 0;
    std::map<std::pair<bool, int>, Row> rows;  // by (in the depot, goods id)
    bool bagRow = false;
    std::string cells;
    std::string worn;
};

namespace goods_rows {

/// Reads the role's goods into the store and gives the rows read; nothing when the role was not read from a
/// database.
std::shared_ptr<const SavedGoods> read(const Role& role, ItemStore& store);
/// Writes what differs from the saved rows and gives the rows as they are now.
std::shared_ptr<const SavedGoods> write(const Role& role, const ItemStore& store, const SavedGoods* saved);

/// A role's goods as values of the role ("items.goods", "items.depot", "items.worn"): how servers before the goods'
/// tables kept them, and how a role that was never read from a database still keeps them.
bool readValues(const Role& role, ItemStore& store);
void writeValues(Role& role, const ItemStore& store);
void eraseValues(Role& role);

}  // namespace goods_rows
}  // namespace server
