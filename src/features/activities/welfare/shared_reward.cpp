/*
 * Offers a reward for sharing the game, with a share button, a claim button and a list of the
 * goods. Two flags in the role cache steer it: _tipShare says the share has been made and
 * _tipShareReward that the reward has been taken. Sharing tells the server, whose reply moves the
 * highlight from the share button to the claim button; the reply to the claim closes the panel.
 */
#include "features/activities/welfare/shared_reward.h"

#include "features/activities/reward_effects.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_fenxiang_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_toc.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_reward_tos.h"

namespace activities {

namespace {
constexpr engine::Size kRewardFrame{176, 69};
}  // namespace

XSharedReward* XSharedReward::create() {
    return createScreen<XSharedReward>();
}

XSharedReward::XSharedReward() {
    setTag(kTag);
    listen(&XSharedReward::recv_zaxiang_weixin_reward);
    listen(&XSharedReward::recv_zaxiang_weixin_fenxiang);
}

bool XSharedReward::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/activity/shared/shared.png", {390, 220});
    _share = addAniButton(*this, {"data/activity/shared/btnshared1.png", "data/activity/shared/btnshared2.png"},
                          {40, 133}, [this] { onButtonSahred(); });
    _claim = addAniButton(*this,
                          {"data/activity/shared/btngeted1.png", "data/activity/shared/btngeted2.png",
                           "data/activity/shared/btngeted3.png"},
                          {335, 43}, [this] { onButtonGet(); });
    _list = addList({15, 15, 315, 110}, {100, 110}, 1, {5, 0});
    _list->_horizontal = true;
    _list->setScrollBarVisible(false);
    const auto rewards = welfareHost().shareContent().rewards;
    for (const auto& r : rewards) {
        auto* cell = items::XBagItem::create(100, 100);
        cell->setGoodsData(r.goodsId, r.amount, r.quality, r.subQuality, true, items::kCellAmount);
        _list->addItem(cell);
    }
    // Empty cells fill the row up to kMinCells: one reward is followed by two blanks, three or
    // more by none.
    for (auto n = rewards.size(); n < kMinCells; ++n) _list->addItem(items::XBagItem::create(100, 100));

    const auto* role = XRoleCache::Instance();
    // One button at most draws the eye: share blinks until the share is made, then claim is
    // animated until the reward is taken. With both flags set neither is.
    _share->setAlphaBlink(!role->_tipShare);
    _claim->removeAni();
    if (role->_tipShare && !role->_tipShareReward) bindRewardAni(*_claim, kRewardFrame);
    return true;
}

void XSharedReward::send_zaxiang_weixin_fenxiang() {
    features::sendMessage(proto::m_zaxiang_weixin_fenxiang_tos{});
}

void XSharedReward::send_zaxiang_weixin_reward() {
    features::sendMessage(proto::m_zaxiang_weixin_reward_tos{});
}

void XSharedReward::startShare() {
    // The server hears of the share as it starts; the phone's answer is not waited for.
    if (!XRoleCache::Instance()->_tipShare) send_zaxiang_weixin_fenxiang();
    // The phone's share opens on repeated shares too; only the message to the server is limited to
    // the time before _tipShare is set.
    welfareHost().share(welfareHost().shareContent());
}

void XSharedReward::onButtonSahred() {
    startShare();
}

// Before the share this button acts as the share button. After it, the claim is sent as long as
// the reward has not been taken, and otherwise the press does nothing.
void XSharedReward::onButtonGet() {
    const auto* role = XRoleCache::Instance();
    if (!role->_tipShare) return startShare();
    if (!role->_tipShareReward) send_zaxiang_weixin_reward();
}

// Only the buttons change here. onButtonGet() still decides by the flags in the role cache, which
// this handler does not set.
void XSharedReward::recv_zaxiang_weixin_fenxiang(const proto::m_zaxiang_weixin_fenxiang_toc&) {
    _share->setAlphaBlink(false);
    bindRewardAni(*_claim, kRewardFrame);
}

void XSharedReward::recv_zaxiang_weixin_reward(const proto::m_zaxiang_weixin_reward_toc&) {
    close();
}

}  // namespace activities

namespace nav {

void openSharedReward() {
    if (auto* reward = activities::XSharedReward::create()) reward->push();
}

}  // namespace nav
