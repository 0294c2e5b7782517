/*
 * Shows the score rewards, the current and next title and the title's gold reward, and sends the
 * requests to claim them or raise the title. set draws the whole panel from one record of the
 * player's arena state and may run again at any time after init. A successful claim or raise is
 * not applied locally: its handler asks for the arena state again, and the answer goes back
 * through set. The gain notices are built from the rewards and title that set last stored.
 */
#include "features/activities/arena/arena_rewards.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/activities/reward_effects.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_level_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_level_tos.h"
#include "protocol/messages/dungeon_arena/p_jingji_self.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"

using items::XBagCache;

namespace activities {

namespace {
constexpr int kBagFull = 11002100;
constexpr int kGoldCaption = 11000541;
constexpr int kSilverCaption = 11000542;
constexpr int kStaminaBonus = 11001100;
constexpr int kHpBonus = 11001101;
// Goods id under which a title's gold is shown, both in the reward cell and in the gain notice.
constexpr int kGoldGoods = 91000002;
constexpr engine::Size kClaimFrame{176, 82};
constexpr std::uint8_t kVeilOpacity = 150;
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kRed{255, 0, 0};

std::string progressText(int points, int max) {
    return std::to_string(points) + "/" + std::to_string(max);
}
// Share of max in percent for the progress bar: 30 of 120 gives 25. A max of 0 gives 0 instead of
// a division by zero, and points above max give more than 100, as nothing is capped here.
float percentOf(int points, int max) {
    return max == 0 ? 0.0f : static_cast<float>(static_cast<double>(points) / max * 100);
}
// Builds a bound goods record for a gain notice. The arguments follow the order of a configured
// reward entry: type, quality, sub-quality, amount.
proto::p_goods goodsOf(int type, int quality, int subQuality, int amount) {
    proto::p_goods goods;
    goods.m_type_id = type;
    goods.m_quality = quality;
    goods.m_sub_quality = subQuality;
    goods.m_amount = amount;
    goods.m_bind = true;
    return goods;
}
}  // namespace

XHSLJRewardLayer* XHSLJRewardLayer::create() {
    return createScreen<XHSLJRewardLayer>();
}

XHSLJRewardLayer::XHSLJRewardLayer() {
    listen(&XHSLJRewardLayer::recv_jingji_get_reward);
    listen(&XHSLJRewardLayer::recv_jingji_level);
    listen(&XHSLJRewardLayer::recv_jingji_info);
    listen(&XHSLJRewardLayer::recv_jingji_cur_reward);
    // This flag is static and so shared beyond the panel. It stays off while the panel lives, when
    // claims are announced through showGoodsGain, and the destructor sets it to true again.
    XBagCache::_showNewItemTips = false;
}

XHSLJRewardLayer::~XHSLJRewardLayer() {
    XBagCache::_showNewItemTips = true;
}

// Builds one title column with empty labels; fillTitle writes the values later. All positions are
// offsets from x, so the same code serves the current title at 22 and the next one at 630.
// Everything is attached to parent, which lets the next title's column be removed as a whole.
XHSLJRewardLayer::TitleGroup XHSLJRewardLayer::buildTitle(engine::Node* parent, float x, const char* caption) {
    auto picture = [parent](const std::string& file, engine::Vec2 at) {
        auto* sprite = engine::Sprite::create(file);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        parent->addChild(sprite);
        return sprite;
    };
    auto label = [parent](const std::string& text, engine::Vec2 at, const XLabelStyle& style) {
        // A style without a font falls back to the TTF font.
        auto* node = XTextNode::create(text, style.font.empty() ? XFontManager::TTFFont() : style.font, style.size);
        node->setAnchorPoint(style.anchor);
        node->setPosition(at);
        node->setTextColor(engine::Color4B(style.color));
        parent->addChild(node);
        return node;
    };
    const auto& services = features::gameServices();
    const XLabelStyle body{.size = 22};
    const XLabelStyle yellow{.size = 22, .color = kYellow, .font = XFontManager::SystemFont()};
    TitleGroup g;
    picture(caption, {x, 263});
    picture("data/dungeon/hslj/name.png", {x + 118, 260});
    g.name = label({}, {x + 188, 277}, {.size = 22, .anchor = {0.5f, 0.5f}});
    picture("data/dungeon/hslj/levelpct1.png", {x + 26, 232});
    g.bar = engine::ProgressTimer::create(engine::Sprite::create("data/dungeon/hslj/levelpct2.png"));
    g.bar->setType(engine::ProgressTimer::Type::Bar);
    // With the midpoint at the left edge and change along x only, the bar fills from left to right
    // at full height.
    g.bar->setMidpoint({0, 0.5f});
    g.bar->setBarChangeRate({1, 0});
    g.bar->setAnchorPoint({0, 0});
    g.bar->setPosition({x + 26, 232});
    parent->addChild(g.bar);
    g.progress = label({}, {x + 153, 243}, {.size = 22, .anchor = {0.5f, 0.5f}});
    g.bonus1 = label({}, {x + 26, 200}, body);
    g.bonus2 = label({}, {x + 26, 168}, body);
    label(services.text(kGoldCaption), {x + 26, 136}, body);
    picture("data/commonui/gold.png", {x + 128, 136});
    g.gold = label({}, {x + 168, 136}, yellow);
    label(services.text(kSilverCaption), {x + 26, 104}, body);
    picture("data/commonui/silver.png", {x + 128, 104});
    g.silver = label({}, {x + 168, 104}, yellow);
    return g;
}

bool XHSLJRewardLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/dungeon/hslj/title.png");
    addFrame("data/commonui/frame7.png");
    addMaskLayer(kMaskColor);
    addPicture("data/dungeon/hslj/mrsw.png", centre(478, 515));
    addPicture("data/dungeon/hslj/jrsw.png", {45, 470});
    _score = addLabel(std::string{}, {220, 470}, {.size = 22});
    for (int i = 0; i < kSlots; ++i) {
        // Slots stand 150 apart: the first at 50, the second at 200, the sixth at 800.
        const float x = 50.0f + 150 * i;
        auto& slot = _slots[i];
        slot.cell = items::XBagItem::create(100, 100);
        slot.cell->setAnchorPoint({0, 0});
        slot.cell->setPosition({x, 360});
        // The tag is the slot's index, from which onBagItemSelect works out the reward id.
        slot.cell->setTag(i);
        slot.cell->setTarget([this](items::XBagItem* cell) {
            onBagItemSelect(cell);
            return true;
        });
        addChild(slot.cell);
        slot.veil = addPicture("data/dungeon/hslj/sw_off.png", {x, 360}, 1);
        // It dims the reward not yet reached; the player still sees what the reward is.
        slot.veil->setOpacity(kVeilOpacity);
        slot.veil->setVisible(false);
        slot.mark = addPicture("data/dungeon/hslj/fetch.png", {x - 10, 380}, 2);
        slot.mark->setVisible(false);
        // The last slot has nothing to point to, so its arrow stays null and set tests for that.
        if (i < kSlots - 1) slot.arrow = addPicture("data/dungeon/hslj/jt.png", centre(x + 107, 395));
        slot.star = addPicture("data/dungeon/hslj/sw.png", {x + 5, 330});
        slot.threshold = addLabel(std::string{}, {x + 75, 328}, {.size = 22});
    }
    _now = buildTitle(this, 22, "data/dungeon/hslj/now.png");
    // A second pointer to the current title's silver label, which set colours by whether the
    // player can pay.
    _silver = _now.silver;
    addPicture("data/dungeon/hslj/chfl.png", {540, 150});
    // The next title has a node of its own, so set can take the whole column away once there is no
    // next title.
    _next = engine::Node::create();
    addChild(_next);
    _nextGroup = buildTitle(_next, 630, "data/dungeon/hslj/next.png");
    _dailyHolder = engine::Node::create();
    addChild(_dailyHolder);
    _up = addAniButton(*this,
                       {"data/dungeon/hslj/btnup1.png", "data/dungeon/hslj/btnup2.png", "data/dungeon/hslj/btnup3.png"},
                       {94, 32}, [this] { OnButtonClickUp(); });
    _get = addAniButton(
        *this, {"data/dungeon/hslj/btnget1.png", "data/dungeon/hslj/btnget2.png", "data/dungeon/hslj/btnget3.png"},
        {392, 45}, [this] { onButtonGet(); });
    return true;
}

// Both columns measure the same points of the player, each against its own row's maximum: 300
// points fill a title of 300 completely and a next title of 500 to 60 percent. _self must
// therefore be up to date before this is called.
void XHSLJRewardLayer::fillTitle(TitleGroup& group, const data::XDungeonTitleData& row) {
    group.name->setString(row.name);
    group.gold->setString(std::to_string(row.get_gold));
    group.silver->setString(items::itemsHost().formatSilver(row.silver));
    group.bar->setPercentage(percentOf(_self.m_title_points, row.max_score));
    group.progress->setString(progressText(_self.m_title_points, row.max_score));
    group.bonus1->setString(features::formatTextId(kStaminaBonus, row.add_tili));
    group.bonus2->setString(features::formatTextId(kHpBonus, row.add_hp));
}

void XHSLJRewardLayer::set(const proto::p_jingji_self& self) {
    // Stored first, because fillTitle and the tests below read the copy.
    _self = self;
    const auto& config = *data::XGameConfigXml::Instance();
    _rewards = config.scoreRewards;
    const std::vector<int> thresholds = config.scoreRewardValues;
    int i = 0;
    // Rewards and thresholds are matched by position: the entry visited i-th takes thresholds[i].
    // The key, level, is the id that the server's list of taken rewards uses.
    for (const auto& [level, reward] : _rewards) {
        // Six slots, one threshold each: a longer list or a missing threshold draws no more.
        if (i >= kSlots || i >= static_cast<int>(thresholds.size()) || reward.size() < 4) break;
        auto& slot = _slots[i];
        slot.cell->ResetGoodsData();
        // An entry holds type, quality, sub-quality and amount, while the cell wants the amount
        // second, hence the order 0, 3, 1, 2.
        slot.cell->setGoodsData(reward[0], reward[3], reward[1], reward[2], true, items::kCellAmount);
        // Each slot goes back to "not reached" first, as an earlier call may have left it open or
        // marked. The tests below then lift the veil: a count of 20 opens thresholds of 10 and 20
        // and leaves 30 veiled.
        slot.veil->setVisible(true);
        slot.mark->setVisible(false);
        slot.blinking = false;
        slot.threshold->setString(std::to_string(thresholds[i]));
        if (_self.m_reward_count >= thresholds[i]) {
            slot.veil->setVisible(false);
            const auto& taken = _self.m_got_reward_ids;
            // A reached reward is either marked as taken or made to blink as ready to claim.
            if (std::find(taken.begin(), taken.end(), level) != taken.end()) {
                slot.mark->setVisible(true);
            } else {
                blinkReady(*slot.cell);
                slot.blinking = true;
            }
        }
        ++i;
    }
    // Slots past the configured rewards stand empty: they are hidden, with the arrow that would lead to them.
    for (int shown = 0; shown < kSlots; ++shown) {
        auto& slot = _slots[shown];
        const bool used = shown < i;
        slot.cell->setVisible(used);
        slot.star->setVisible(used);
        slot.threshold->setVisible(used);
        if (!used) slot.veil->setVisible(false);
        // Arrow n leads to slot n + 1 and shows only if that slot is used. With four rewards,
        // arrows 0, 1 and 2 show and arrow 3 is hidden.
        if (slot.arrow != nullptr) slot.arrow->setVisible(shown + 1 < i);
    }
    _score->setString(std::to_string(_self.m_reward_count));
    const auto* titles = data::XDungeonTitleXml::Instance();
    _title = titles->getTitleData(_self.m_title_level);
    // Without a row for the title level, the score rewards above are already drawn and the title
    // part is left untouched.
    if (_title == nullptr) return;
    const long long silver = XBagCache::Instance()->silver();
    fillTitle(_now, *_title);
    // An effect bound by an earlier call is taken off first; only the branch that enables the
    // button puts it back.
    _up->removeAni();
    // Raising the title takes both the silver price and full points. Only a lack of silver turns
    // the price red; missing points can be read from the bar.
    if (silver < _title->silver || _self.m_title_points < _title->max_score) {
        _up->setEnable(false);
        if (silver < _title->silver) _silver->setTextColor(engine::Color4B(kRed));
    } else {
        _up->setEnable(true);
        bindRewardAni(*_up, kClaimFrame);
        _silver->setTextColor(engine::Color4B(kYellow));
    }
    _get->removeAni();
    // A reward already taken is tested first. After that, a title that gives no gold also leaves
    // the button disabled, as there is nothing to claim.
    if (_self.m_is_get_title_reward) {
        _get->setEnable(false);
    } else if (_title->get_gold > 0) {
        _get->setEnable(true);
        bindRewardAni(*_get, kClaimFrame);
    } else {
        _get->setEnable(false);
    }
    // The cell is made anew on each call, so the old one has to go first.
    _dailyHolder->removeAllChildren();
    auto* daily = items::XBagItem::create(90, 90);
    daily->setAnchorPoint({0, 0});
    daily->setPosition({435, 125});
    daily->setGoodsData(kGoldGoods, _title->get_gold, 1, 0, true, items::kCellAmount);
    _dailyHolder->addChild(daily);
    // The next title is the row one level up. The saturating add keeps the largest int level from
    // overflowing, and a missing row means the current title is the last one.
    if (const auto* next = titles->getTitleData(sat::add(_self.m_title_level, 1))) {
        if (_next != nullptr) fillTitle(_nextGroup, *next);
        return;
    }
    if (_next != nullptr) {
        _next->removeFromParent();
        // The labels in _nextGroup belong to the removed node. Clearing the pointer makes the test
        // above skip them and keeps a second call from removing the node twice.
        _next = nullptr;
    }
    // Made only once, however often set runs at the last title.
    if (_max == nullptr) _max = addPicture("data/commonui/max.png", {630, 138});
}

void XHSLJRewardLayer::send_jingji_info() {
    features::sendMessage(proto::m_jingji_info_tos{});
}

void XHSLJRewardLayer::recv_jingji_info(const proto::m_jingji_info_toc& reply) {
    set(reply.m_self);
}

void XHSLJRewardLayer::recv_jingji_level(const proto::m_jingji_level_toc&) {
    send_jingji_info();
}

void XHSLJRewardLayer::recv_jingji_get_reward(const proto::m_jingji_get_reward_toc&) {
    send_jingji_info();
    const auto* item = data::XItemXml::Instance()->getData(kGoldGoods);
    // _title is still the one drawn by the last set, since the request above is answered later.
    // The notice therefore shows that title's gold, or 0 if no title row was found.
    const int amount = _title ? _title->get_gold : 0;
    items::itemsHost().showGoodsGain(
        {goodsOf(kGoldGoods, item ? item->quality : 1, item ? item->sub_quality : 0, amount)});
}

void XHSLJRewardLayer::recv_jingji_cur_reward(const proto::m_jingji_cur_reward_toc& reply) {
    // The reply reaches the panel whatever its flag: a refusal shows its reason and grants nothing.
    if (!reply.m_succ) return features::gameServices().toast(reply.m_reason);
    send_jingji_info();
    const auto it = _rewards.find(reply.m_reward_id);
    // The refresh has already been requested at this point, so an unknown id or an incomplete
    // entry costs only the gain notice.
    if (it == _rewards.end() || it->second.size() < 4) return;
    const auto& r = it->second;
    items::itemsHost().showGoodsGain({goodsOf(r[0], r[1], r[2], r[3])});
}

void XHSLJRewardLayer::OnButtonClickUp() {
    features::sendMessage(proto::m_jingji_level_tos{});
}

void XHSLJRewardLayer::onButtonGet() {
    features::sendMessage(proto::m_jingji_get_reward_tos{});
}

void XHSLJRewardLayer::onBagItemSelect(items::XBagItem* cell) {
    // A full bag stops the claim here and no request is sent. For anything else the server's reply
    // decides, and a refusal shows its reason as a toast.
    if (XBagCache::Instance()->isFull()) return features::toastText(kBagFull);
    proto::m_jingji_cur_reward_tos request;
    // Tags count from 0 and reward ids from 1, so the third slot, with tag 2, asks for reward 3.
    request.m_reward_id = cell->getTag() + 1;
    features::sendMessage(request);
}

}  // namespace activities
