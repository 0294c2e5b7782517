/*
 * Shows the VIP levels as a list of rows and lets the role collect each level's reward. The page
 * creates a row per table level and each row draws itself from the role cache and the host's VIP
 * level. Collecting only sends a request; the reply comes to the page, which records the level in
 * the role cache, redraws the row and recomputes the reward tip. The cache's list of rewarded
 * levels is therefore the shared state that decides what a row shows, and it must be updated
 * before a row is redrawn.
 */
#include "features/commerce/shop/charge_reward.h"

#include <algorithm>

#include "data/escort_vip_tables.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/shop/shop_open.h"
#include "features/items/bag_cache.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/list.h"
#include "ui/rich_edit.h"

namespace commerce {

namespace {

constexpr TextId kBagFull{11002100};
constexpr int kHelpId = 20;
constexpr engine::Rect kListArea{30, 31, 643, 495};
constexpr engine::Size kRowSize{643, 91};
constexpr float kCellScale = 0.63f;

bool collected(int level) {
    const auto& levels = XRoleCache::Instance()->_vip.m_rewarded_levels;
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// Reward goods are always built as bound, matching the bound flag the row's cells are given.
proto::p_goods rewardGoods(const data::XRewardEntry& entry) {
    proto::p_goods goods;
    goods.m_type_id = entry.type_id;
    goods.m_quality = entry.quality;
    goods.m_sub_quality = entry.sub_quality;
    goods.m_amount = entry.amount;
    goods.m_bind = true;
    return goods;
}

}  // namespace

// Gold beyond the threshold is cut off, so 300 of 200 shows as 200/200 and 100 percent, while 50
// of 200 gives 25 percent. A threshold of 0 or less gives 0 percent instead of a division by zero.
ChargeProgress chargeProgress(int rechargedGold, int threshold) {
    const int shown = std::min(rechargedGold, threshold);
    const float percent = threshold > 0 ? static_cast<float>(shown) / static_cast<float>(threshold) * 100.0f : 0.0f;
    return {.shown = shown, .threshold = threshold, .percent = percent};
}

// The level test comes first, so a row above the role's VIP level is Locked even if it is in the
// collected list. At VIP level 3 with levels 1 and 2 collected, row 2 is Collected, row 3
// Collectable and row 4 Locked.
ChargeRowState chargeRowState(int rowLevel, int vipLevel, const std::vector<int>& collectedLevels) {
    if (vipLevel < rowLevel) return ChargeRowState::Locked;
    if (std::find(collectedLevels.begin(), collectedLevels.end(), rowLevel) != collectedLevels.end()) {
        return ChargeRowState::Collected;
    }
    return ChargeRowState::Collectable;
}

// ---- A row ----

XChargeRewardItem* XChargeRewardItem::create() {
    return createScreen<XChargeRewardItem>();
}

bool XChargeRewardItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/rechargeitem1.png");
    _name = addLabel("rewardName", {65, 35}, {.size = 30});
    addPicture("data/commonui/gold.png", {13, 10});
    addPicture("data/shop/pross1.png", {50, 10});
    // The fill lies above its empty track at order 1, and the progress text above both at order 2.
    _bar = addPicture("data/shop/pross2.png", {50, 10}, 1);
    _progress = addLabel("", centre(150, 20), {.size = 18, .anchor = {0.5f, 0.5f}});
    _progress->setLocalZOrder(2);
    for (int i = 0; i < 3; ++i) {
        _cells[i] = items::XBagItem::create(100, 100);
        _cells[i]->setScale(kCellScale);
        // The cells start at x 280, 350 and 420; a 100 wide cell scaled by 0.63 takes 63, which
        // leaves 7 between neighbours.
        _cells[i]->setPosition({280.0f + 70.0f * static_cast<float>(i), 10});
        _cells[i]->setTarget([](items::XBagItem* cell) {
            // A cell without goods ignores the tap.
            if (cell->goods().m_type_id > 0) items::openItemDetails(cell->goods(), 0);
            return true;
        });
        _cells[i]->setVisible(false);
        addChild(_cells[i], 2);
    }
    // The mark and the collect button share the same spot; setData shows one of them at a time.
    _collected = addPicture("data/shop/geted.png", {475, 5}, 3);
    _collect = XAniButton::create();
    _collect->setup({495, 15}, "data/shop/geted1.png", "data/shop/geted2.png", "data/shop/geted3.png");
    _collect->_callback = [this](engine::Node*) {
        onButtonGeted();
        return true;
    };
    addChild(_collect, 3);
    return true;
}

void XChargeRewardItem::setHighlighted(bool on) {
    _background->setTexture(on ? "data/shop/rechargeitem2.png" : "data/shop/rechargeitem1.png");
}

// Runs again on the same row after its reward is collected, so it has to set every widget whatever
// the row showed before.
void XChargeRewardItem::setData(const data::XVipData& vip) {
    _level = vip.level;
    _name->setString(vip.name);
    const auto* role = XRoleCache::Instance();
    const auto progress = chargeProgress(role->_vip.m_total_gold, vip.max_gold);
    // The percentage becomes a scale from 0 to 1: 25 percent draws a quarter of the fill's width.
    _bar->setScaleX(progress.percent / 100.0f);
    _bar->setPosition({50, 10});
    _progress->setString(std::to_string(progress.shown) + "/" + std::to_string(progress.threshold));
    // Back to the uncollected look first; without this a redrawn row could keep the animation of
    // its collectable state.
    _collected->setVisible(false);
    _collect->setVisible(true);
    _collect->removeAni();
    // The state follows the host's VIP level, not the gold shown in the bar, so a full bar does
    // not unlock the button by itself.
    switch (chargeRowState(_level, commerceHost().vipLevel(), role->_vip.m_rewarded_levels)) {
        case ChargeRowState::Locked:
            _collect->setEnable(false);
            break;
        case ChargeRowState::Collectable:
            _collect->setEnable(true);
            if (auto* animation = items::plistAnimation("rewardbtn", 0.13f)) {
                _collect->bindAni(engine::Animate::create(animation), {176, 82}, true, 5);
            }
            break;
        case ChargeRowState::Collected:
            _collect->setEnable(true);
            _collect->setVisible(false);
            _collected->setVisible(true);
            break;
    }
    // There is room for three rewards: with two entries the third cell is hidden, and entries past
    // the third are not drawn.
    for (std::size_t i = 0; i < 3; ++i) {
        _cells[i]->setVisible(i < vip.reward.size());
        if (i >= vip.reward.size()) continue;
        const auto& entry = vip.reward[i];
        _cells[i]->setGoodsData(entry.type_id, entry.amount, entry.quality, entry.sub_quality, true,
                                items::kCellAmount);
    }
}

// Nothing changes locally when the request goes out; the row stays collectable until
// recv_vip_get_reward handles the reply. A full bag stops the request and shows a message instead.
void XChargeRewardItem::onButtonGeted() {
    if (items::XBagCache::Instance()->isFull()) return features::toastText(kBagFull.value);
    proto::m_vip_get_reward_tos request;
    request.m_vip_level = _level;
    features::sendMessage(request);
}

// ---- The page ----

XChargeReward* XChargeReward::create() {
    return createScreen<XChargeReward>();
}

// New-item tips are turned off for as long as the page lives; the destructor turns them on again.
XChargeReward::XChargeReward() {
    listen(&XChargeReward::recv_vip_get_reward);
    items::XBagCache::_showNewItemTips = false;
}

// The flag is set to true outright, not to the value it had before the page was opened.
XChargeReward::~XChargeReward() {
    items::XBagCache::_showNewItemTips = true;
}

bool XChargeReward::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame6.png");
    _list = addList(kListArea, kRowSize, 1, {0, 10});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node*, int index) { onListItemSelected(index); });
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {880, 470}, &XChargeReward::onButtonHelp);
    addPicture("data/shop/rechargederial.png", {698, 148});
    _levelName = addLabel("", centre(805, 440), {.size = 24, .anchor = {0.5f, 0.5f}});
    _desc = addRichEdit({{710, 173}, {200, 230}}, 22, 0xFFFFFF);
    addButton({"data/shop/btncharge1.png", "data/shop/btncharge2.png", ""}, {715, 53},
              &XChargeReward::OnButtonClickRecharge);
    // Comes last because it fills the list, the level name and the description created above.
    setData();
    return true;
}

void XChargeReward::setData() {
    _list->reset();
    // _rows holds plain pointers to the rows in the list, so both are emptied together and filled
    // in the same order.
    _rows.clear();
    for (const auto& [level, vip] : data::XVipXml::Instance()->all()) {
        // Level 0 is the state without VIP and gets no row.
        if (level == 0) continue;
        auto* row = XChargeRewardItem::create();
        if (row == nullptr) continue;
        row->setData(vip);
        _list->addItem(row);
        _rows.push_back(row);
    }
    const int own = commerceHost().vipLevel();
    for (auto* row : _rows) row->setHighlighted(row->level() == own);
    // At level 0 no row is highlighted, and the name and description stay as they were.
    if (own != 0) showLevel(own);
}

// A level missing from the table blanks both texts.
void XChargeReward::showLevel(int level) {
    const auto* vip = data::XVipXml::Instance()->getQualityupData(level);
    _desc->setString(vip ? vip->desc : std::string());
    _levelName->setString(vip ? vip->name : std::string());
}

void XChargeReward::onListItemSelected(int index) {
    for (std::size_t i = 0; i < _rows.size(); ++i) _rows[i]->setHighlighted(static_cast<int>(i) == index);
    // Since level 0 has no row, index 0 stands for level 1. This needs the table's levels to run
    // 1, 2, 3 without a gap.
    showLevel(index + 1);
}

void XChargeReward::recv_vip_get_reward(const proto::m_vip_get_reward_toc& reply) {
    const int level = reply.m_vip_level;
    auto* role = XRoleCache::Instance();
    // The level is added before the rows are redrawn, because setData reads this list; the check
    // keeps a repeated reply from adding it twice.
    if (!collected(level)) role->_vip.m_rewarded_levels.push_back(level);
    // The tip is cleared, then set again if any row within the role's level is still uncollected.
    // At VIP level 3 with level 1 collected, a reply for level 2 leaves the tip on because of
    // level 3.
    role->_tipVipReward = false;
    const auto* vip = data::XVipXml::Instance()->getQualityupData(level);
    const int own = commerceHost().vipLevel();
    for (auto* row : _rows) {
        if (row->level() == level && vip != nullptr) row->setData(*vip);
        if (row->level() <= own && !collected(row->level())) role->_tipVipReward = true;
    }
    commerceHost().refreshVipTips();
    // A level the table does not know still updates the cache and the tip, but has no goods to
    // show.
    if (vip == nullptr) return;
    std::vector<proto::p_goods> goods;
    for (const auto& entry : vip->reward) goods.push_back(rewardGoods(entry));
    if (!goods.empty()) commerceHost().showGoodsGain(goods);
}

void XChargeReward::onButtonHelp() {
    commerceHost().openHelp(kHelpId);
}

void XChargeReward::OnButtonClickRecharge() {
    // A new shop in place of this one, on its recharge page; this page goes with the old shop.
    openShopAt(kPageRecharge, true);
}

}  // namespace commerce
