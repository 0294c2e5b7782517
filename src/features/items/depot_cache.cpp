/*
 * Keeps one process-wide list of depot goods and folds the server's replies into it. The info
 * reply replaces the list, a store reply overwrites or appends by goods id, and a take-out reply
 * erases by id. The loops over replies stop at a bound worked out from the cell counts, so those
 * counts must be current before goods are taken in.
 */
#include "features/items/depot_cache.h"

#include <algorithm>

#include "foundation/saturating.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

namespace {

// The fewest goods the depot keeps, whatever capacity is stated: a server's list of 100,000 goods was copied whole at
// each look at a page. A depot stated larger keeps as many as it has cells.
constexpr std::size_t kLeastDepotBound = 400;

}  // namespace

std::size_t XWareHouseCache::mostGoods() const {
    // The sum is made in long long so that two large counts can't overflow, and a negative sum
    // becomes 0 before the unsigned cast would turn it huge. Cells 100 + 20 give a bound of 400,
    // cells 500 + 100 give 600.
    const long long cells = std::max(0LL, static_cast<long long>(_baseCells) + _extraCells);
    return std::max(kLeastDepotBound, static_cast<std::size_t>(cells));
}

XWareHouseCache* XWareHouseCache::Instance() {
    static XWareHouseCache cache;
    return &cache;
}

void XWareHouseCache::setData(const proto::m_depot_info_toc& reply) {
    // The counts go in first because mostGoods() reads them to bound the goods below.
    _baseCells = reply.m_base_grid;
    _extensionValue = reply.m_extension;
    _extraCells = reply.m_extra_grid;
    const auto kept = sat::firstOf(reply.m_goods, mostGoods());
    _goods.assign(kept.begin(), kept.end());
}

void XWareHouseCache::setExtension(const proto::m_depot_extened_toc& reply) {
    _extraCells = reply.m_extra_grid;
    _extensionValue = reply.m_extension;
}

void XWareHouseCache::applyStore(const proto::m_depot_store_toc& reply) {
    const std::size_t most = mostGoods();
    for (const auto& stored : sat::firstOf(reply.m_goods, most)) {
        const auto found =
            std::find_if(_goods.begin(), _goods.end(), [&](const auto& g) { return g.m_id == stored.m_id; });
        // A full list still updates an id it holds; only a new id is dropped.
        if (found != _goods.end()) {
            *found = stored;
        } else if (_goods.size() < most) {
            _goods.push_back(stored);
        }
    }
}

void XWareHouseCache::applyOut(const proto::m_depot_out_toc& reply) {
    for (const auto& taken : sat::firstOf(reply.m_goods, mostGoods())) {
        const auto found =
            std::find_if(_goods.begin(), _goods.end(), [&](const auto& g) { return g.m_id == taken.m_id; });
        if (found != _goods.end()) _goods.erase(found);
    }
}

void XWareHouseCache::moveToEnd(const std::vector<proto::p_goods>& sorted) {
    // Erasing before the append keeps a moved id from standing twice. The argument must not be
    // goods() itself, since the erasing would change it mid-loop.
    for (const auto& moved : sorted) {
        const auto found =
            std::find_if(_goods.begin(), _goods.end(), [&](const auto& g) { return g.m_id == moved.m_id; });
        if (found != _goods.end()) _goods.erase(found);
    }
    _goods.insert(_goods.end(), sorted.begin(), sorted.end());
}

}  // namespace items
