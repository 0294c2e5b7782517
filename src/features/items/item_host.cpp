/*
 * Answers questions about the own role from the role cache, sends messages, raises local events,
 * and keeps the pointer that selects which host answers. Callers go through itemsHost(), so a host
 * set with setItemsHost takes over from the next such call. Role values are read from the cache at
 * each call and not kept here.
 */
#include "features/items/item_host.h"

#include <chrono>

#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "foundation/message_dispatcher.h"
#include "net/send.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace items {

namespace {

ItemsHost g_defaultHost;
ItemsHost* g_host = nullptr;

}  // namespace

int ItemsHost::roleLevel() const {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}

int ItemsHost::roleCategory() const {
    return XRoleCache::Instance()->_role.m_attr.m_category;
}

int ItemsHost::currentEquipGroup() const {
    return XRoleCache::Instance()->_role.m_attr.m_cur_equip_group_id;
}

std::vector<proto::p_equip_info> ItemsHost::equips() const {
    return XRoleCache::Instance()->_role.m_attr.m_equips;
}

bool ItemsHost::isRoleTooHeavy(const proto::p_goods& goods, bool wornGroup) const {
    return XRoleCache::Instance()->IsRoleTooWeight(goods, wornGroup);
}

int ItemsHost::stamina() const {
    return XRoleCache::Instance()->_role.m_attr.m_cur_energy;
}

// The clock's zero point is arbitrary, so a value is useful for the difference between two calls,
// not as a time of day.
double ItemsHost::nowSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ItemsHost::send(nudol::Message& message) {
    proto::send(&message);
}

void ItemsHost::broadcast(const char* name) {
    CMessageDispatcher::Instance()->dispatchMsg(name, nullptr);
}

// When neither a picture nor the entry's png is given, the host still gets the effect, with an
// empty picture name.
void playItemEffect(const data::GCUiEffect& effect, const std::string& picture) {
    std::string shown = picture;
    if (shown.empty() && !effect.png.empty()) shown = "data/uiframe/lihuaevent/" + effect.png + ".png";
    itemsHost().effect(effect, shown);
}

ItemsHost& itemsHost() {
    return g_host ? *g_host : g_defaultHost;
}

void setItemsHost(ItemsHost* host) {
    g_host = host;
}

}  // namespace items
