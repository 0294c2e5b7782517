/*
 * Shows the weapon grid for one equipment type, built from the local tables and coloured by the
 * register the server sends. setChild() records the type, then draws at once from the static
 * weaponsList or, when that is empty, asks for it and leaves the drawing to the reply.
 * SetBagItem() rebuilds _cells and the grid together, so an index means the same piece in both;
 * registered() and the tap handler rely on that.
 */
#include "features/activities/rankings/weapon_list_page.h"

#include <algorithm>

#include "data/equip_tables.h"
#include "data/item_table.h"
#include "features/character/role_cache.h"
#include "features/items/details_open.h"
#include "features/items/details_rules.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_type_info.h"
#include "protocol/messages/shop/m_weapon_bags_info_toc.h"
#include "protocol/messages/shop/m_weapon_bags_info_tos.h"

namespace activities {

namespace {
constexpr engine::Rect kGrid{25, 35, 608, 490};
constexpr engine::Size kCell{113, 120};
constexpr int kColumns = 5;
}  // namespace

std::vector<proto::p_type_info> XRankLayerBingQiPage::weaponsList;

std::vector<WeaponCell> weaponCells(XRankEquipType equipType, int school) {
    std::vector<WeaponCell> cells;
    const auto* boost = data::XEquipBoostQualityupXml::Instance();
    for (int typeId : data::XEquipsRankDataXml::Instance()->GetEquipsData()) {
        // An id the item table lacks is not a row to read.
        const auto* item = data::XItemXml::Instance()->getData(typeId);
        if (item == nullptr || item->type != equipType) continue;
        for (int category : item->category) {
            // Category 0 suits every school; any other category has to equal the school asked for.
            if (category != 0 && category != school) continue;
            // Both ranges include their ends: an item of quality 2 to 3 with sub-qualities 1 to 2
            // in each gives four cells, (2,1), (2,2), (3,1) and (3,2).
            for (int q = item->quality; q <= item->max_quality; ++q) {
                for (int s = boost->getMinSubQuality(q); s <= boost->getMaxSubQuality(q); ++s) {
                    cells.push_back({typeId, q, s});
                }
            }
        }
    }
    return cells;
}

XRankLayerBingQiPage* XRankLayerBingQiPage::create() {
    auto* page = engine::make<XRankLayerBingQiPage>();
    return page->init() ? page : nullptr;
}

XRankLayerBingQiPage::XRankLayerBingQiPage() {
    listen(&XRankLayerBingQiPage::recv_weapon_bags_info);
}

bool XRankLayerBingQiPage::init() {
    if (!XLayer::init()) return false;
    _list = addList(kGrid, kCell, kColumns, {5, 9});
    _list->setScrollBarVisible(false);
    return true;
}

void XRankLayerBingQiPage::setChild(XRankEquipType equipType) {
    // The type is stored before asking because the reply handler draws whatever _type holds then;
    // choosing another type while waiting changes what the reply draws.
    _type = equipType;
    if (!weaponsList.empty()) return SetBagItem(equipType);
    send_weapon_bags_info();
}

void XRankLayerBingQiPage::send_weapon_bags_info() {
    features::sendMessage(proto::m_weapon_bags_info_tos{});
}

void XRankLayerBingQiPage::recv_weapon_bags_info(const proto::m_weapon_bags_info_toc& reply) {
    // The reply reaches the page whatever its flag: a refused one keeps the register held.
    if (!reply.m_succ) return;
    // The register is replaced whole, not merged. If it comes back empty every cell is drawn grey,
    // and the next setChild() asks again.
    weaponsList = reply.m_weapons;
    SetBagItem(_type);
}

bool XRankLayerBingQiPage::registered(int index) const {
    if (index < 0 || index >= static_cast<int>(_cells.size())) return false;
    const auto& c = _cells[static_cast<std::size_t>(index)];
    return std::any_of(weaponsList.begin(), weaponsList.end(), [&](const auto& w) {
        // All three values have to match: a piece registered as quality 3, sub-quality 1 does not
        // colour the cell of quality 3, sub-quality 2.
        return w.m_field1 == c.typeId && w.m_field2 == c.quality && w.m_field3 == c.subQuality;
    });
}

void XRankLayerBingQiPage::SetBagItem(XRankEquipType equipType) {
    _list->reset();
    // _cells has to be filled before the loop, since registered(i) looks the piece up there.
    _cells = weaponCells(equipType, XRoleCache::Instance()->_role.m_attr.m_category);
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i) {
        const auto& c = _cells[static_cast<std::size_t>(i)];
        auto* cell = items::XBagItem4::create();
        cell->setup(0, c.typeId, 1, 0, c.quality, c.subQuality, false, items::kCellTall);
        if (!registered(i)) cell->setColorGray();
        // The cell tells its own taps apart from drags of the grid.
        cell->_callback = [this, i](items::XBagItem4*) { onListItemSelected(i); };
        _list->addItem(cell);
    }
    _list->gotoTop();
}

void XRankLayerBingQiPage::onListItemSelected(int index) {
    if (index < 0 || index >= static_cast<int>(_cells.size())) return;
    const auto& c = _cells[static_cast<std::size_t>(index)];
    // No owned item stands behind a cell, so the popup gets a record with just the type and the
    // two qualities set; the other fields keep their defaults.
    proto::p_goods goods;
    goods.m_type_id = c.typeId;
    goods.m_quality = c.quality;
    goods.m_sub_quality = c.subQuality;
    items::openEquipDetails(goods, items::kFormRanking);
}

}  // namespace activities
