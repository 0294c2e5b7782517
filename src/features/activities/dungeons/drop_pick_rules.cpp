#include "features/activities/dungeons/drop_pick_rules.h"

#include <algorithm>
#include <utility>

#include "data/item_table.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"

namespace activities {

namespace {

constexpr int kSilverItem = 91000001;

std::function<XMapDrops()>& source() {
    static std::function<XMapDrops()> installed;
    return installed;
}

}  // namespace

void setMapDropSource(std::function<XMapDrops()> source_) {
    source() = std::move(source_);
}

XMapDrops mapDrops() {
    return source() ? source()() : XMapDrops{};
}

bool ownsDrop(const proto::p_map_dropthing& drop, int ownId) {
    return std::find(drop.m_owner_ids.begin(), drop.m_owner_ids.end(), ownId) != drop.m_owner_ids.end();
}

proto::p_goods dropGoods(const proto::p_map_dropthing& drop) {
    proto::p_goods goods;
    goods.m_id = drop.m_drop_id;
    goods.m_type = drop.m_kind;
    goods.m_type_id = drop.m_type_id;
    goods.m_bind = drop.m_bind;
    goods.m_amount = drop.m_num;
    goods.m_quality = drop.m_property.m_quality;
    goods.m_sub_quality = drop.m_property.m_sub_quality;
    goods.m_level = drop.m_property.m_level;
    goods.m_extra = drop.m_property.m_extra;
    // Money on the ground has no item type: it is shown as silver, so that its cell is not empty.
    if (drop.m_is_money && drop.m_type_id == 0) {
        goods.m_type_id = kSilverItem;
        goods.m_amount = drop.m_money;
    }
    if (drop.m_property.m_quality == 0) {
        if (const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id)) {
            goods.m_quality = item->quality;
            goods.m_sub_quality = item->sub_quality;
        }
    }
    return goods;
}

std::vector<proto::p_goods> pickListGoods(const XMapDrops& map) {
    std::vector<proto::p_goods> goods;
    for (const auto& drop : map.drops) {
        // Another player's drop lies among the own ones; it is passed over, not an end of the list.
        if (!ownsDrop(drop, map.ownId)) continue;
        goods.push_back(dropGoods(drop));
    }
    return goods;
}

}  // namespace activities
