/*
 * Shows the price of the next loop cycle and the cycles left, and asks the server to open one. The
 * role's count of opened cycles serves as the index into the configured price list. init draws
 * both once and disables the button when the list is used up or a loop mission is held; a press
 * looks count and price up again before it compares the gold, sends and closes.
 */
#include "hud/panels/loop_task.h"

#include "data/game_config.h"
#include "data/mission_tables.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_foreach_mission_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "ui/rich_edit.h"
#include "ui/tips.h"

namespace {
constexpr int kLoopGroup = 6;

int opened() {
    return XRoleCache::Instance()->_role.m_base.m_foreach_mission_count;
}

// Without a mission list no loop mission counts as held, and a record whose id the mission table
// lacks is passed over.
bool loopHeld() {
    const auto* list = XMissionCache::Instance()->list();
    if (!list) return false;
    for (const auto& record : list->m_missions) {
        const auto* mission = data::XMissionXml::Instance()->getData(record.m_id);
        if (mission && mission->big_group == kLoopGroup) return true;
    }
    return false;
}
}  // namespace

std::optional<int> loopTaskPrice(const std::vector<int>& prices, int opened) {
    // With prices {10, 20, 30}, 1 opened cycle gives 20 and 3 opened cycles give nothing.
    if (opened < 0 || opened >= static_cast<int>(prices.size())) return std::nullopt;
    return prices[static_cast<std::size_t>(opened)];
}

int loopTaskCyclesLeft(const std::vector<int>& prices, int opened) {
    // The size is cast before the subtraction, since an unsigned difference would wrap: 3 prices
    // and 5 opened cycles give -2, raised to 0.
    return std::max(0, static_cast<int>(prices.size()) - opened);
}

XLoopTask* XLoopTask::create() {
    return createScreen<XLoopTask>();
}

bool XLoopTask::init() {
    XPanel::init();
    dressSmall("data/task/looptask.png", {460, 290});
    _open = addButton({"data/task/open1.png", "data/task/open2.png", "data/task/open3.png"}, {330, 30},
                      &XLoopTask::onButtonOpen);
    const auto& loop = data::XGameConfigXml::Instance()->looptask;
    addRichEdit({48, 160, 440, 120}, 24)->setString(loop.desc);
    addLabel(formatText("%d", loopTaskCyclesLeft(loop.open_cost, opened())), {390, 120}, {.size = 18});
    if (const auto price = loopTaskPrice(loop.open_cost, opened())) {
        // Too little gold turns the price red but doesn't disable the button, so that a press can
        // still bring up the recharge prompt.
        const bool short_ = items::XBagCache::Instance()->gold() < *price;
        addLabel(formatText("%d", *price), {115, 50},
                 {.size = 18, .color = short_ ? engine::Color3B{255, 0, 0} : engine::Color3B::WHITE});
    } else {
        _open->setEnable(false);
    }
    if (loopHeld()) _open->setEnable(false);
    return true;
}

void XLoopTask::onButtonOpen() {
    const auto price = loopTaskPrice(data::XGameConfigXml::Instance()->looptask.open_cost, opened());
    if (!price) return;
    if (items::XBagCache::Instance()->gold() < *price) {
        if (auto* prompt = XRechargeTipsLayer::create()) prompt->show();
        return;
    }
    send_role2_foreach_mission();
    close();
}

void XLoopTask::send_role2_foreach_mission() {
    // The request is sent with no field set: neither the price nor the count goes with it.
    proto::m_role2_foreach_mission_tos request;
    features::gameServices().send(request);
}
