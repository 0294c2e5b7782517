/*
 * Answers questions about the own role by reading the feature caches at each call, so a result is
 * as fresh as the last server message. The stall check joins the role's state with the finish time
 * kept in the host. The two functions at the end choose which host the callers get: the installed
 * one, or the built-in default.
 */
#include "features/commerce/commerce_host.h"

#include <ctime>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "protocol/messages/shared_records/p_goods.h"

namespace commerce {

namespace {

CommerceHost g_default;
CommerceHost* g_host = nullptr;

}  // namespace

int CommerceHost::vipLevel() const {
    return XRoleCache::Instance()->_vip.m_vip_level;
}

int CommerceHost::roleLevel() const {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}

int CommerceHost::roleState() const {
    return XRoleCache::Instance()->_role.m_base.m_status;
}

int CommerceHost::dovrak() const {
    return XRoleCache::Instance()->_role.m_attr.m_douqi;
}

// The score counts only when a family record exists and its id is above 0, so a record with id 0
// gives 0.
int CommerceHost::familyScore() const {
    const auto* family = XFamilyCache::Instance()->record();
    return family != nullptr && family->m_summary.m_family_id > 0 ? family->m_summary.m_field4 : 0;
}

// The gate is judged against the main mission current at the time of the call.
bool CommerceHost::gateOpen(const data::FeatureGate& gate, bool tips) const {
    auto* missions = XMissionCache::Instance();
    return missions->getFunIsOpenByMission(missions->mainMissionID(), gate, tips);
}

// The end must lie strictly ahead: with server time 1000, a finish time of 1001 is open and 1000
// is closed.
bool CommerceHost::ownStallOpen() const {
    const int state = roleState();
    return state == 5 || state == 9 || stallFinishTime() > data::tableContext().serverTime();
}

bool CommerceHost::restrictedMap() const {
    return items::itemsHost().inDungeon();
}

// Day and hour run together without a space, 18 characters for a four-digit year, which fits the
// buffer.
std::string CommerceHost::devicePayTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d%H:%M:%S", &local);
    return text;
}

std::string CommerceHost::formEncode(const std::string& value) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, as the shift below indexes kHex. "a
    // b&c" becomes "a+b%26c", since '&' is 0x26.
    for (const unsigned char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

void CommerceHost::showGoodsGain(const std::vector<proto::p_goods>& goods) {
    items::itemsHost().showGoodsGain(goods);
}

CommerceHost& commerceHost() {
    return g_host != nullptr ? *g_host : g_default;
}

// Only the pointer is stored: the former host is neither deleted nor asked for its stall finish
// time.
void setCommerceHost(CommerceHost* host) {
    g_host = host;
}

}  // namespace commerce
