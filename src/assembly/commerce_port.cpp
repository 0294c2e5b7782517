/*
 * Gives the commerce screens what they need from login, configuration, the phone side, the HUD and
 * the map, without holding state itself. For a purchase, paymentFacts supplies the data for the
 * order and pay hands the order to the chosen payment service. For the stalls, mapStalls lists
 * those on the map, while distanceTo and walkTo measure and cover the way to one. The stall finish
 * time is kept in XGame, so it does not depend on the life of this object.
 */
#include "assembly/commerce_port.h"

#include "app/core/login_info.h"
#include "app/core/service_requests.h"
#include "app/core/xjni.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/help_open.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/role_head.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/units/character.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {

// The two character states that mapStalls accepts as keeping a stall.
constexpr int kStallStateA = 5;
constexpr int kStallStateB = 9;

}  // namespace

std::int64_t CommercePort::stallFinishTime() const {
    return XGame::StallFinishTime;
}

void CommercePort::setStallFinishTime(std::int64_t t) {
    XGame::StallFinishTime = t;
}

// Gathers the facts anew on each call, so a later login or line change is picked up. The named
// initializers must stay in the order in which PaymentFacts declares its fields, or the code does
// not compile.
commerce::PaymentFacts CommercePort::paymentFacts() const {
    const auto* info = XLoginInfo::Instance();
    const auto* config = data::XGameConfigXml::Instance();
    return {.signingKey = DeploymentSettings::current().signingKey,
            .gameName = config->game.name,
            .serverId = info->_server.serverId,
            .userId = info->_uin,
            .account = info->_account,
            .gameAccount = info->_lineAccount,
            .roleId = info->_roleId,
            .orderUrl = config->mirewood.orderid_url,
            .alipayNotifyUrl = config->mirewood.alipay_url,
            .wxpayNotifyUrl = config->mirewood.wxpay_url};
}

std::string CommercePort::formEncode(const std::string& value) const {
    return percentEncode(value);
}

void CommercePort::pay(commerce::PayPartner partner, const std::string& orderId, const std::string& name, int amount,
                       const std::string& subject, const std::string& notifyUrl) {
    // Whatever is not Alipay goes to WeChat Pay, so a further partner needs a branch of its own
    // before the last call.
    if (partner == commerce::PayPartner::Alipay) return XJni::alipay(orderId, name, amount, subject, notifyUrl);
    XJni::wxpay(orderId, name, amount, subject, notifyUrl);
}

void CommercePort::fatalError(const std::string& text) {
    g_game_error(text, false);
}

void CommercePort::silverDropEffect() {
    if (auto* top = XTopLayer::instance) top->silverDropEffect();
}

void CommercePort::refreshVipTips() {
    auto* hud = XMainUI::instance;
    if (hud == nullptr) return;
    // The head and the icons are checked separately, so one that is missing does not keep the
    // other from being refreshed.
    if (auto* head = hud->_roleHeadLayer) head->showTips();
    if (auto* icons = hud->_iconLinksLayer) icons->updateIAPTips();
}

void CommercePort::openHelp(int id) {
    openHelpPanel(id);
}

// Without an own character the request is dropped and arrived is not called, so a caller must not
// count on the callback coming.
void CommercePort::walkTo(int x, int y, int stopShort, std::function<void()> arrived) {
    auto* own = ObjectManager::Instance()->getMyCharacter();
    if (own == nullptr) return;
    own->moveTo({x, y}, stopShort, std::move(arrived));
}

// The 0 given without an own character looks the same as standing on the tile.
int CommercePort::distanceTo(int x, int y) const {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    if (own == nullptr) return 0;
    return MyCharacter::checkDistance(own->tile(), {x, y});
}

// Builds a snapshot of the stalls at the time of the call. With characters in states 5, 2 and 9 it
// returns two entries; the one in state 2 is passed over.
std::vector<commerce::CommerceHost::MapStall> CommercePort::mapStalls() const {
    std::vector<MapStall> stalls;
    for (const auto& [id, character] : ObjectManager::Instance()->characters()) {
        // The table can hold an id whose pointer is empty.
        if (!character) continue;
        const int state = character->status();
        if (state != kStallStateA && state != kStallStateB) continue;
        stalls.push_back({.roleId = character->id(),
                          .stallName = character->stallName(),
                          .roleName = character->name(),
                          .x = character->tile().x,
                          .y = character->tile().y});
    }
    return stalls;
}

}  // namespace assembly
