/*
 * Shows the two rewards a new character can claim after a wait, with a countdown that gives way to
 * the claim button. The wait is worked out once, in init(), from the character's creation time and
 * the server's clock, and then counted in calls of updateTime(), one per second. When it is over
 * the button is enabled and animated; pressing it sends the claim, and the reply closes the
 * screen.
 */
#include "features/activities/welfare/tomorrow_reward.h"

#include "data/reward_price_tables.h"
#include "data/table_context.h"
#include "features/activities/reward_effects.h"
#include "features/activities/welfare/welfare_rules.h"
#include "features/character/role_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "protocol/messages/growth/m_vip_get_reward_tos.h"

namespace activities {

namespace {

constexpr TextId kUntilClaim{11000781};
constexpr engine::Size kRewardFrame{176, 82};
constexpr const char* kTickKey = "tomorrow_tick";
const engine::Color3B kGreen{0, 255, 0};

// Where one reward stands on the screen, with the picture of its name; the caption starts 34 left
// of the cell and 50 below it.
struct RewardPlace {
    engine::Vec2 cell;
    engine::Vec2 caption;
    const char* picture;
};
constexpr RewardPlace kRewards[2] = {{{105, 125}, {71, 75}, "data/tomorrow/item1name.png"},
                                     {{765, 125}, {731, 75}, "data/tomorrow/item2name.png"}};

}  // namespace

XTomorrowReward* XTomorrowReward::create() {
    return createScreen<XTomorrowReward>();
}

XTomorrowReward::XTomorrowReward() {
    setTag(kTag);
    listen(&XTomorrowReward::recv_vip_get_reward);
}

bool XTomorrowReward::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/tomorrow/title.png");
    addFrame("data/commonui/frame3.png");
    addMaskLayer(kMaskColor);
    addPicture("data/tomorrow/bg.png", centre(480, 285));
    // The table is walked in step with the two places, so its first entry goes to the left cell
    // and its second to the right one. Further entries are not shown.
    auto entry = data::XTomorrowXml::Instance()->rewards.begin();
    const auto end = data::XTomorrowXml::Instance()->rewards.end();
    for (const auto& place : kRewards) {
        // The table is expected to hold two rewards; a missing one leaves its cell empty.
        auto* cell = items::XBagItem::create(100, 100);
        cell->setAnchorPoint({0, 0});
        cell->setPosition(place.cell);
        if (entry != end) {
            const auto& r = entry->second.reward;
            cell->setGoodsData(r.type_id, r.amount, r.quality, r.sub_quality, true, items::kCellAmount);
            ++entry;
        }
        addChild(cell, 2);
        addPicture(place.picture, place.caption);
    }
    _button = addAniButton(*this, {"data/tomorrow/get1.png", "data/tomorrow/get2.png", "data/tomorrow/get3.png"},
                           {392, 35}, [this] { onButtonGet(); });
    _button->setEnable(false);
    _countdownBg = addPicture("data/tomorrow/timebg.png", centre(480, 135), 3);
    _countdown = addLabel(std::string{}, centre(480, 135), {.size = 32, .color = kGreen});
    _countdown->setLocalZOrder(4);

    const auto& context = data::tableContext();
    const long long stamp = XRoleCache::Instance()->_role.m_base.m_create_time;
    const long long now = context.serverTime();
    // The wait is in seconds. Creation time and present time are passed both as stamps and as
    // calendar dates.
    _wait = tomorrowWait(stamp, now, context.localTime(stamp), context.localTime(now));
    _elapsed = 0;
    // This call already counts as one: a wait of 10 opens with 9 on the clock, and the tick that
    // brings _elapsed to 10 enables the button. A wait of 0 or 1 is over at once.
    updateTime(0);
    // A reward that is ready on opening needs no timer. Without this test one more tick would
    // follow and the button's animation would be bound twice.
    if (_elapsed < _wait) schedule([this](float dt) { updateTime(dt); }, kTickKey, 1.0f);
    return true;
}

// The time passed in is ignored and each call counts as one second, so the timer's interval has to
// stay at 1.0.
void XTomorrowReward::updateTime(float) {
    ++_elapsed;
    if (_elapsed < _wait) {
        _button->setEnable(false);
        _countdown->setString(clockText(_wait - _elapsed) + features::gameServices().text(kUntilClaim.value));
        return;
    }
    _countdown->setString("");
    _countdownBg->setVisible(false);
    _button->setEnable(true);
    bindRewardAni(*_button, kRewardFrame);
    // Ends the timer so that the animation is bound only once.
    unschedule(kTickKey);
}

void XTomorrowReward::send_vip_get_reward() {
    // The next-day reward is the server's VIP reward of level 0.
    proto::m_vip_get_reward_tos claim;
    claim.m_vip_level = 0;
    features::sendMessage(claim);
}

void XTomorrowReward::onButtonGet() {
    send_vip_get_reward();
}

// The reply's content is not looked at: a message of this type closes the screen.
void XTomorrowReward::recv_vip_get_reward(const proto::m_vip_get_reward_toc&) {
    close();
}

}  // namespace activities

namespace nav {

void openTomorrowReward() {
    // When the screen cannot be created, nothing is opened.
    if (auto* reward = activities::XTomorrowReward::create()) reward->push();
}

}  // namespace nav
