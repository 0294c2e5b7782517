#include "features/activities/welfare/bank_page.h"

#include "data/game_config.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "protocol/messages/login_system/m_system_reward_silver_exchange_tos.h"
#include "protocol/messages/login_system/m_system_reward_silver_panel_tos.h"
#include "ui/font_manager.h"

namespace activities {

XBank::XBank() {
    listen(&XBank::recv_system_reward_silver_panel);
    listen(&XBank::recv_system_reward_silver_exchange);
}

bool XBank::init() {
    if (!XLayer::init()) return false;
    const auto& bank = data::XGameConfigXml::Instance()->bank;
    const XLabelStyle style{.size = 28, .color = engine::Color3B::BLACK, .font = XFontManager::SystemFont()};
    addBackground("data/activity/bank/bank.png");
    addPicture("data/activity/bank/text.png", {30, 270});
    addLabel(items::itemsHost().formatSilver(bank.silver), {136, 270}, style);
    addPicture("data/commonui/di2.png", {30, 198});
    addPicture("data/commonui/goldbind.png", {50, 202});
    // The price stands on the dark money plate, where black would not read.
    addLabel(std::to_string(bank.gold), {92, 207}, {.size = 28, .font = XFontManager::SystemFont()});
    // The pressed picture's path is the one the packs have always carried.
    addButton({"data/activity/bank/buy1.png", "data/bank/signed/buy2.png"}, {240, 30}, &XBank::onButtonBuy);
    send_system_reward_silver_panel();
    return true;
}

void XBank::send_system_reward_silver_panel() {
    features::sendMessage(proto::m_system_reward_silver_panel_tos{});
}

void XBank::send_system_reward_silver_exchange() {
    // The request's one number is always 0: every exchange is the one configured offer.
    proto::m_system_reward_silver_exchange_tos exchange;
    exchange.m_times = 0;
    features::sendMessage(exchange);
}

void XBank::onButtonBuy() {
    send_system_reward_silver_exchange();
}

}  // namespace activities
