#pragma once

#include <cstddef>
#include <vector>

#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace proto {
class m_depot_info_toc;
class m_depot_extened_toc;
class m_depot_store_toc;
class m_depot_out_toc;
}  // namespace proto

// The depot's goods and cell counts, filled by the depot-info reply and changed by the store, take-out and
// extension replies, whether or not the depot screen is open.

namespace items {

class XWareHouseCache {
public:
    static XWareHouseCache* Instance();

    void setData(const proto::m_depot_info_toc& reply);
    void setExtension(const proto::m_depot_extened_toc& reply);
    /// Each stored goods replaces the depot goods of its id, or is appended.
    void applyStore(const proto::m_depot_store_toc& reply);
    /// Each goods taken out leaves the depot.
    void applyOut(const proto::m_depot_out_toc& reply);
    /// Moves these goods to the end of the depot, in this order (a local sort; nothing is sent).
    void moveToEnd(const std::vector<proto::p_goods>& sorted);

    const std::vector<proto::p_goods>& goods() const { return _goods; }
    int cells() const { return _baseCells + _extraCells; }
    int baseCells() const { return _baseCells; }
    int extraCells() const { return _extraCells; }
    int extensionValue() const { return _extensionValue; }
    void clear() { *this = XWareHouseCache{}; }

private:
    /// How many goods are kept: the stated cells, and never fewer than a bound of the cache's own.
    std::size_t mostGoods() const;

    std::vector<proto::p_goods> _goods;
    int _baseCells = 0;
    int _extraCells = 0;
    int _extensionValue = 0;
};

}  // namespace items
