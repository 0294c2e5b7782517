/*
 * Shows six timed rewards around a clock face, counts down to the next one and claims it once its
 * wait is over. init() builds the nodes, then reads from the panel in the role cache how many
 * rewards are taken and how long the player has waited. update() takes the seconds off and makes
 * the next cell blink at zero; a touch on that cell or on the hand sends the claim, and the reply
 * starts the following wait. The taken count doubles as the 0-based index of the next cell, whose
 * table row is that count plus one.
 */
#include "features/activities/welfare/online_reward.h"

#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "features/activities/reward_effects.h"
#include "features/activities/welfare/welfare_rules.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_tos.h"
#include "ui/button.h"

namespace activities {

namespace {

constexpr engine::Vec2 kClockCentre{316, 305};
// Entry i belongs to reward i + 1, clockwise from the upper right, and gives the cell's lower-left
// corner, since init() anchors the cells at {0, 0}. The double marks sit at the cell plus {0, 10}
// and the done marks at the cell plus {-10, 15}, so moving a cell means changing all three tables.
constexpr engine::Vec2 kCellAt[XOnlineReward::kRewards] = {{340, 390}, {440, 245}, {340, 100},
                                                           {191, 100}, {91, 245},  {191, 390}};
constexpr engine::Vec2 kDoubleAt[XOnlineReward::kRewards] = {{340, 400}, {440, 255}, {340, 110},
                                                             {191, 110}, {91, 255},  {191, 400}};
constexpr engine::Vec2 kDoneAt[XOnlineReward::kRewards] = {{330, 405}, {430, 260}, {330, 115},
                                                           {181, 115}, {81, 260},  {181, 405}};
// The hand's disc, within the clock and clear of the six cells: a tap there is a tap on the reward it points at.
constexpr engine::Rect kHandArea{kClockCentre.x - 70, kClockCentre.y - 70, 140, 140};
constexpr TextId kNotYet{11000610};
constexpr TextId kAlreadyTaken{11000611};
constexpr TextId kBagIsFull{11002100};
const engine::Color3B kGreen{0, 255, 0};

// Rows are numbered from 1. The result is null when the table has no such row, and the callers
// test for that.
const data::XOnlineRewardData* step(int number) {
    return data::XOnlineRewardXml::Instance()->getData(number);
}

}  // namespace

XOnlineReward::XOnlineReward() {
    listen(&XOnlineReward::recv_system_reward_online_reward);
}

// Without a cached panel the count is 0, as if nothing had been taken yet.
int XOnlineReward::taken() const {
    const auto* panel = XRoleCache::Instance()->_onlineRewardPanel.get();
    return panel != nullptr ? static_cast<int>(panel->m_taken.size()) : 0;
}

float XOnlineReward::handAngle() const {
    return _hand->getRotation();
}

bool XOnlineReward::doneShown(int index) const {
    return _dones[static_cast<std::size_t>(index)]->isVisible();
}

bool XOnlineReward::doubleShown(int index) const {
    return _doubles[static_cast<std::size_t>(index)]->isVisible();
}

bool XOnlineReward::init() {
    if (!XLayer::init()) return false;
    addPicture("data/activity/online/online.png", centre(kClockCentre.x, kClockCentre.y));
    const auto& context = data::tableContext();
    // tm_wday runs from 0 for Sunday to 6 for Saturday. The day is read once, from server time, so
    // the double marks do not change while the page stays open.
    const int weekday = context.localTime(context.serverTime()).tm_wday;
    const bool weekend = weekday == 0 || weekday == 6;
    for (int i = 0; i < kRewards; ++i) {
        const auto index = static_cast<std::size_t>(i);
        auto* cell = items::XBagItem::create(100, 100);
        cell->setAnchorPoint({0, 0});
        cell->setPosition(kCellAt[index]);
        // The tag is the 0-based reward index that onBagItemSelect() compares with the taken
        // count.
        cell->setTag(i);
        if (const auto* row = step(i + 1)) cell->setGoodsData(row->typeid_, row->num, 1, 0, true, items::kCellAmount);
        cell->setTarget([this](items::XBagItem* touched) {
            onBagItemSelect(touched);
            return true;
        });
        addChild(cell, 1);
        _cells[index] = cell;
        _doubles[index] = addPicture("data/activity/online/double.png", kDoubleAt[index], 2);
        _doubles[index]->setVisible(weekend);
        _dones[index] = addPicture("data/activity/online/done.png", kDoneAt[index], 3);
        _dones[index]->setVisible(false);
    }
    _hand = addPicture("data/activity/online/time.png", centre(kClockCentre.x, kClockCentre.y), 4);
    _handTouch = XButton::create();
    _handTouch->setup(kHandArea, "", "", "");
    _handTouch->_callback = [this](engine::Node*) {
        onButtonHand();
        return true;
    };
    addChild(_handTouch, 5);
    _countdown = addLabel(std::string{}, {130, 38}, {.size = 32, .color = kGreen});
    addPicture("data/activity/online/tips1.png", {268, 42});
    addPicture("data/activity/online/tips2.png", {130, 8});
    scheduleUpdate();

    // The saved state is applied only now because it needs the marks, cells, hand and countdown
    // created above.
    const int c = taken();
    for (int i = 0; i < c && i < kRewards; ++i) _dones[static_cast<std::size_t>(i)]->setVisible(true);
    if (c < kRewards) {
        if (const auto* row = step(c + 1)) {
            const auto* panel = XRoleCache::Instance()->_onlineRewardPanel.get();
            _needed = row->needtime;
            // m_next_time holds the seconds already waited: with a needtime of 600 and 450
            // counted, 150 remain. A rest below zero is set to 0, which leaves update() idle and
            // the reward ready at once.
            _remaining = sat::sub(_needed, panel != nullptr ? panel->m_next_time : 0);
            _fraction = 0;
            if (_remaining <= 0) {
                _remaining = 0;
                blinkReady(*_cells[static_cast<std::size_t>(c)]);
            }
            placeHand();
            _countdown->setString(clockText(_remaining));
        }
    } else {
        _countdown->setString("");
    }
    return true;
}

void XOnlineReward::placeHand() {
    _hand->setRotation(onlineHandAngle(taken(), _needed, _remaining));
}

void XOnlineReward::update(float dt) {
    // Zero means there is nothing to wait for. Returning here also keeps the blink from being
    // started again on later frames.
    if (_remaining == 0) return;
    _fraction += dt;
    if (_fraction <= 1.0f) return;
    _fraction = 0;
    // At most one second comes off per call, so _remaining lands exactly on 0 and the equality
    // test below is not stepped over.
    _remaining -= 1;
    const int c = taken();
    if (_remaining == 0 && c < kRewards) blinkReady(*_cells[static_cast<std::size_t>(c)]);
    placeHand();
    _countdown->setString(clockText(_remaining));
}

// With two rewards taken, cells 0 and 1 answer that they are already taken, cells 3 to 5 that it
// is too early, and cell 2 can be claimed once _remaining is 0. A full bag stops the claim before
// any message is sent.
void XOnlineReward::onBagItemSelect(items::XBagItem* cell) {
    const int c = taken();
    const int t = cell->getTag();
    if (t == c && _remaining == 0) {
        if (items::XBagCache::Instance()->isFull()) return features::toastText(kBagIsFull.value);
        return send_system_reward_online_reward(c);
    }
    features::toastText(t < c ? kAlreadyTaken.value : kNotYet.value);
}

void XOnlineReward::onButtonHand() {
    const int c = taken();
    // After the sixth reward the count is 6, one past the last cell, so the tap does nothing.
    if (c < kRewards) onBagItemSelect(_cells[static_cast<std::size_t>(c)]);
}

void XOnlineReward::send_system_reward_online_reward(int index) {
    proto::m_system_reward_online_reward_tos claim;
    // The message counts rewards from 1, as the table does.
    claim.m_index = index + 1;
    features::sendMessage(claim);
}

void XOnlineReward::recv_system_reward_online_reward(const proto::m_system_reward_online_reward_toc& reply) {
    const int n = static_cast<int>(reply.m_taken.size());
    for (int i = 0; i < n && i < kRewards; ++i) _dones[static_cast<std::size_t>(i)]->setVisible(true);
    // The reward just taken is the last one counted, so its cell stops blinking. The range test
    // guards the array against an empty or overlong list.
    if (n >= 1 && n <= kRewards) _cells[static_cast<std::size_t>(n - 1)]->setEffectVisable(false);
    // The new wait starts at its full length. The row is chosen by the reply's count, while
    // placeHand() turns the hand by the count in the role cache.
    if (const auto* row = step(n + 1)) {
        _needed = _remaining = row->needtime;
        _fraction = 0;
        // The clock turns to the next reward's wait at once, not a second later.
        placeHand();
        _countdown->setString(clockText(_remaining));
    } else {
        _countdown->setString("");
    }
}

}  // namespace activities
