#pragma once

#include <vector>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "data/piece_tables.h"
#include "data/reward_price_tables.h"
#include "data/skill_tree_suit_tables.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/items/ui_host.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_sell_tos.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"

// A role of the Shaolin school at level 40 with a bag of the sample items (worn sword, equipment of several
// qualities, potions, stones and shards) and a depot, for the gallery and the screen tests. Sent messages are kept.

namespace items_sample {

class SampleHost : public items::XItemsUiHost {
public:
    int roleLevel() const override { return 40; }
    int roleCategory() const override { return 1; }
    int currentEquipGroup() const override { return 1; }
    std::vector<proto::p_equip_info> equips() const override { return worn; }
    // Weight never blocks wearing here, whatever the goods weigh.
    bool isRoleTooHeavy(const proto::p_goods&, bool) const override { return false; }
    int stamina() const override { return 5; }
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        // For any other message the cast gives null and the last sale's ids stay. A new sale
        // replaces them, so sold holds one sale while sent keeps growing.
        if (auto* sale = dynamic_cast<proto::m_bag_sell_tos*>(&message)) {
            sold.clear();
            for (const auto& line : sale->m_sell) sold.push_back(line.m_goods_id);
        }
    }

    void runLink(const std::string& link) override { links.push_back(link); }

    // equips() returns a copy of this list at each call, so a change made here shows at the next
    // query.
    std::vector<proto::p_equip_info> worn;
    std::vector<std::string> links;
    std::vector<std::string> sent;
    std::vector<int> sold;
};

// Needs the item table loaded first. For a type the table lacks, only id, type, amount, level and
// score are set.
inline proto::p_goods sampleGoods(int id, int typeId, int amount = 1, int level = 1) {
    const auto* item = data::XItemXml::Instance()->getData(typeId);
    proto::p_goods g;
    g.m_id = id;
    g.m_type_id = typeId;
    g.m_amount = amount;
    g.m_level = level;
    if (item) {
        g.m_type = item->type;
        g.m_name = g.m_display_name = item->name;
        g.m_quality = item->quality;
        g.m_sub_quality = item->sub_quality;
        g.m_max_quality = item->max_quality;
        g.m_sellable = item->sell_price > 0 ? 1 : 0;
        g.m_weight = item->weight;
        // Each pair is an attribute type and its table value; a value of zero or less adds no
        // line. An item with attack 12 and no defence or hp gets one attribute, type 5 with value
        // 12.
        for (const auto& [type, value] :
             {std::pair{5, item->base_attack}, std::pair{7, item->base_defence}, std::pair{1, item->base_hp}}) {
            if (value <= 0) continue;
            proto::p_goods_attr attr;
            attr.m_attr_type = type;
            attr.m_attr_value = value;
            g.m_base_attrs.push_back(attr);
        }
    }
    // Scored last, because the calculation is handed the goods as filled so far.
    g.m_score = items::XBagCache::GetEquipZhandouli(g);
    return g;
}

inline void loadSampleTables() {
    data::XItemXml::Instance()->loadXml();
    data::XEquipBoostLevelupXml::Instance()->loadXml();
    data::XEquipBoostQualityupXml::Instance()->loadXml();
    data::XSellPriceXml::Instance()->loadXml();
    data::XPieceResolveXml::Instance()->loadXml();
    data::XPieceSplitXml::Instance()->loadXml();
    data::XSuitXml::Instance()->loadXml();
    data::XItemSuperLinkXml::Instance()->loadXml();
    data::XGameConfigXml::Instance()->loadXml();
}

/// Fills the caches; the host's worn list gets the sword.
inline void fillSampleBag(SampleHost& host) {
    // Must come before the first sampleGoods call, which copies names, qualities and prices from
    // the item table.
    loadSampleTables();
    items::loadItemSheets();
    // Passes the address of the caller's host, which must therefore outlive its use by the item
    // code or be unset first.
    items::setItemsHost(&host);
    auto* bag = items::XBagCache::Instance();
    bag->clear();
    proto::m_login_role_toc login;
    auto sword = sampleGoods(1, 10011301, 1, 20);
    sword.m_bind = true;
    proto::p_fu_hun_attr line;
    line.m_slot = 1;
    line.m_attr_type = 7;
    line.m_attr_value = 40;
    line.m_max_value = 90;
    sword.m_wash_attrs = {line};
    auto rare = sampleGoods(3, 10021301, 1, 12);
    // Overrides the table's value after sampleGoods has worked out the score, so the score is
    // still the one for the table's sub-quality.
    rare.m_sub_quality = 4;
    login.m_goods = {sword,
                     sampleGoods(2, 10011101, 1, 5),
                     rare,
                     sampleGoods(4, 10011401, 1, 30),
                     sampleGoods(5, 10010001, 1, 3),
                     sampleGoods(6, 20010001, 12),
                     sampleGoods(7, 40010001, 30),
                     sampleGoods(8, 40010002, 6),
                     sampleGoods(9, 30020002, 6),
                     sampleGoods(10, 30010001, 3),
                     sampleGoods(11, 50010001, 1)};
    login.m_bag_info.m_max_grid = 60;
    // The worn sword, id 1, is among the goods but takes no grid cell: eleven goods, ten of them
    // in the sixty cells.
    for (const auto& g : login.m_goods) {
        if (g.m_id != 1) login.m_bag_info.m_grid_goods.push_back(g.m_id);
    }
    login.m_role.m_attr.m_silver = 125000;
    login.m_role.m_attr.m_gold = 320;
    login.m_role.m_attr.m_gold_bind = 80;
    bag->SetBagData(login);
    proto::p_equip_info worn;
    // Matches currentEquipGroup(), and the goods id is the sword's.
    worn.m_group = 1;
    worn.m_type = 1;
    worn.m_goods_id = 1;
    host.worn = {worn};
    proto::m_depot_info_toc depot;
    // Ids 20 to 22 stay clear of the bag's 1 to 11, so an id names one piece across both caches.
    depot.m_goods = {sampleGoods(20, 10021101, 1, 8), sampleGoods(21, 20010002, 5), sampleGoods(22, 80010001, 9)};
    depot.m_base_grid = 40;
    items::XWareHouseCache::Instance()->setData(depot);
}

}  // namespace items_sample
