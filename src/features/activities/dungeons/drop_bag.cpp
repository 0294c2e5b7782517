/*
 * Runs the strip of dropped items as one small state machine per slot. A server reply puts drops
 * into empty slots or into the queue; a per-frame timer then moves each item through its statuses
 * until it fades out. A tap, an upward drag or the automatic pick-up sends a request and sets the
 * item waiting, and the server's answer is what empties the slot. When a slot is emptied by an
 * answer or a fade, the strip closes the gap from the right and feeds its last slot from the
 * queue.
 */
#include "features/activities/dungeons/drop_bag.h"

#include <algorithm>

#include "data/item_table.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_tos.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/animation_builders.h"
#include "ui/ui_environment.h"

namespace activities {

namespace {

// The slots' base line and size.
constexpr float y = 7;
constexpr float w = 75;
constexpr float h = 75;
/// The x of the slot being built.
float x = 7;

// Shared by the hand on an item and the tips picture on the strip; they have different parents, so
// looking one up doesn't find the other.
constexpr int kHandTag = 7878;
constexpr int kFragmentKind = 102;
constexpr int kBeginnerDungeons = 1010;
constexpr TextId kBagFull{12000009};
// Shorter than the 0.25 s of the two sliding statuses, so the movement is over before the item
// counts as shown again.
constexpr float kSlide = 0.2f;
constexpr float kItemScale = 0.7f;
// Where the sign for queued items stands; drops without a free slot fly here, and queued items
// slide in from here.
constexpr engine::Vec2 kMoreAt{430, 55};

// Slots are 75 apart with no gap, in the strip's own coordinates: slot 2 starts at x = 7 + 150 =
// 157.
engine::Vec2 slotOrigin(int slot) {
    return {7 + w * static_cast<float>(slot), y};
}

bool beginnerDungeon() {
    return XFBData::Instance()->_dungeonId <= kBeginnerDungeons;
}

std::string iconFrame(const data::XItemData& item) {
    return "data_uiframe_item_" + item.ico + ".png";
}

}  // namespace

// An undisturbed item goes from arriving to shown, fading and empty. A wait that times out leads
// back to shown, so an unanswered request leaves the item usable again after 3 s.
DropStatus nextDropStatus(DropStatus status) {
    switch (status) {
        case kDropArriving:
        case kDropHeld:
        case kDropSlidingBack:
        case kDropSlidingLeft:
        case kDropWaiting:
            return kDropShown;
        case kDropShown:
            return kDropFading;
        case kDropFading:
        case kDropEmpty:
            return kDropEmpty;
    }
    return kDropEmpty;
}

// Kinds 1 to 99 follow the equipment setting and 100 to 199 the goods setting; other kinds are
// left to the player. The quality limit is inclusive: with equipQuality 3, a quality 3 item of
// kind 20 is picked and a quality 2 one is not.
bool autoPicks(const XAutoPick& settings, int kind, int quality) {
    if (settings.equip && kind >= 1 && kind <= 99 && quality >= settings.equipQuality) return true;
    return settings.goods && kind >= 100 && kind <= 199 && quality >= settings.goodsQuality;
}

// --- One slot's item -----------------------------------------------------------------------------------------------

XFightDropDownItem* XFightDropDownItem::create() {
    return createScreen<XFightDropDownItem>();
}

bool XFightDropDownItem::init() {
    if (!XLayer::init()) return false;
    setContentSize({w, h});
    // Anchors each picture at its lower left corner, so positions are offsets from the slot's
    // corner, and returns the sprite that was really added, which the caller must keep.
    auto place = [this](engine::Sprite* sprite, engine::Vec2 at, float scale, int z) {
        // A picture missing from the packs leaves its place empty.
        if (sprite == nullptr) sprite = XSprite::create();
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        sprite->setScale(scale);
        addChild(sprite, z);
        return sprite;
    };
    _frame = place(XSprite::createWithSpriteFrameName(items::qualityFrameName(1)), {0, 0}, kItemScale, 1);
    _icon = place(XSprite::create(), {5, 5}, kItemScale, 2);
    _fragment = place(XSprite::create("data/commonui/itemsuipian.png"), {0, 0}, kItemScale, 4);
    _lock = place(XSprite::create("data/commonui/lock.png"), {0, 0}, 1.0f, 5);
    // Lets the fade run on the item itself reach the frame, icon and marks.
    setCascadeOpacityEnabled(true);
    // Must come after the four pictures exist, because emptying the item hides two of them.
    setData();
    return true;
}

bool XFightDropDownItem::lockShown() const {
    return _lock->isVisible();
}

bool XFightDropDownItem::fragmentShown() const {
    return _fragment->isVisible();
}

// Expects _goods to be filled already and brings the pictures into line with it. The kind and
// quality of the item table replace those of the message, which matters beyond the display: the
// automatic pick-up judges these values, and a drop message supplies no quality here.
void XFightDropDownItem::showGoods() {
    _lock->setVisible(_goods.m_bind);
    _fragment->setVisible(false);
    const auto* item = data::XItemXml::Instance()->getData(_goods.m_type_id);
    // An id without a table record keeps the kind it came with and leaves frame and icon
    // untouched.
    if (item == nullptr) return;
    _goods.m_type = item->type;
    _goods.m_quality = item->quality;
    _frame->setSpriteFrame(items::qualityFrameName(item->quality));
    _icon->setSpriteFrame(iconFrame(*item));
    _fragment->setVisible(item->type == kFragmentKind);
}

void XFightDropDownItem::setData(const proto::p_map_dropthing& drop) {
    _goods = {};
    _goods.m_id = drop.m_drop_id;
    _goods.m_amount = drop.m_num;
    _goods.m_type = drop.m_kind;
    _goods.m_type_id = drop.m_type_id;
    _goods.m_bind = drop.m_bind;
    showGoods();
}

void XFightDropDownItem::setData(const proto::p_goods& goods) {
    _goods = goods;
    showGoods();
}

// Copies the goods and restarts the timer but not the status; the caller sets that with
// changeStatus.
void XFightDropDownItem::setData(const XFightDropDownItem& other) {
    _goods = other._goods;
    showGoods();
    _timer = 0;
}

void XFightDropDownItem::setData() {
    _goods.m_id = 0;
    // Id 0 is the mark of an empty item that pickup, slotOf and the touch handler test.
    _goods.m_type = 0;
    _goods.m_type_id = 0;
    _goods.m_amount = 0;
    _timer = 0;
    _status = kDropEmpty;
    _fragment->setVisible(false);
    _lock->setVisible(false);
    setVisible(false);
}

// The one entry point for a status with its visuals. It restarts the timer and stops running
// actions first, which cancels a slide, a fade or a pending automatic pick-up. A caller that wants
// a movement must therefore start it after this call.
void XFightDropDownItem::changeStatus(DropStatus status) {
    _status = status;
    _timer = 0;
    stopAllActions();
    switch (status) {
        case kDropEmpty:
            removeChildByTag(kHandTag);
            setData();
            return;
        case kDropArriving:
            setVisible(false);
            return;
        case kDropShown:
            setVisible(true);
            // The delay starts afresh each time the item becomes shown, so a pick-up request left
            // unanswered for 3 s is sent again about a second later.
            if (autoPicks(dungeonHost().autoPick(), _goods.m_type, _goods.m_quality)) {
                runAction(engine::Sequence::create(
                    {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { pickup(); })}));
            }
            return;
        case kDropHeld:
        case kDropSlidingBack:
        case kDropSlidingLeft:
        case kDropWaiting:
            setVisible(true);
            return;
        case kDropFading: {
            setVisible(true);
            // Ends 0.05 s before the status does, at 2.95 s, so the item is fully faded when the
            // timer empties it.
            runAction(engine::FadeOut::create(fStatusTime[kDropFading] - 0.05f));
            XFightDropDownLayer::showTips();
            // The hand is removed only when the item empties, so an item rescued from fading and
            // fading again doesn't get a second one.
            if (beginnerDungeon() && getChildByTag(kHandTag) == nullptr) {
                auto* hand = XSprite::create();
                hand->setPosition({37, 37});
                // Without the animation the hand sprite is still added, with no picture.
                if (auto* click = XCreateAnimateByPlists("click", 0.2f)) {
                    hand->runAction(engine::Repeat::create(click, 4));
                }
                addChild(hand, 6, kHandTag);
            }
            return;
        }
    }
}

// Moves on only once the time is exceeded. An empty item has a limit of 0 and so gets past that
// test on each ordinary frame, which is why it is turned back separately.
void XFightDropDownItem::updateStatus(float dt) {
    _timer += dt;
    if (_timer <= fStatusTime[static_cast<std::size_t>(_status)]) return;
    _timer = 0;
    if (_status == kDropEmpty) return;
    const DropStatus was = _status;
    // The fade left the item transparent; without this the next drop in the slot would be
    // invisible.
    if (was == kDropFading) setOpacity(255);
    changeStatus(nextDropStatus(was));
    // Both endings may open the way for a queued item: a fade frees the slot, and an item that has
    // finished sliding is shown again and may be pulled further left.
    if (was == kDropSlidingLeft || was == kDropFading) XFightDropDownLayer::Move();
}

// Sends the same request as a tap. The item stays in its slot as waiting until the reply comes,
// and an empty item sends nothing.
void XFightDropDownItem::pickup() {
    if (_goods.m_id == 0) return;
    proto::m_map_temp_bag_pick_goods_tos pick;
    pick.m_drop_id = _goods.m_id;
    features::sendMessage(pick);
    changeStatus(kDropWaiting);
}

// --- The strip -----------------------------------------------------------------------------------------------------

XFightDropDownLayer* XFightDropDownLayer::create() {
    return createScreen<XFightDropDownLayer>();
}

XFightDropDownLayer::XFightDropDownLayer() {
    // The newest strip becomes the one that the static calls reach.
    instance = this;
    listen(&XFightDropDownLayer::recv_map_temp_bag_add_goods);
    listen(&XFightDropDownLayer::recv_map_temp_bag_pick_goods);
    listen(&XFightDropDownLayer::recv_map_temp_bag_sell_goods);
}

XFightDropDownLayer::~XFightDropDownLayer() {
    // If a newer strip has already taken over the pointer, destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

bool XFightDropDownLayer::init() {
    // A swallowing listener of its own: the strip takes the touches on its slots.
    if (!XControl::init()) return false;
    const float scale = uiEnvironment().uiScale;
    setScale(scale);
    addBackground("data/mainui/droplistbg.png");
    const float width = engine::Director::getInstance()->getWinSize().width;
    // Centres a width of 469 and shifts it 80 to the left: a window 960 wide at scale 1 gives x =
    // 245.5 - 80 = 165.5.
    setPosition({(width - 469 * scale) * 0.5f - 80, 36 * scale});
    _more = addPicture("data/dungeon/dropoter2.png", kMoreAt, 10);
    _more->setVisible(false);
    for (int i = 0; i < kSlots; ++i) {
        x = slotOrigin(i).x;
        // The touch areas stay at the slots' home places, in the same coordinates that the touch
        // handlers convert to, however far an item has slid or been dragged.
        _rects[static_cast<std::size_t>(i)] = engine::Rect{x, y, w, h};
        auto* item = XFightDropDownItem::create();
        item->setAnchorPoint({0, 0});
        item->setPosition({x, y});
        item->_home = {x, y};
        addChild(item, 1);
        item->setData();
        _items[static_cast<std::size_t>(i)] = item;
    }
    _queue.clear();
    _dragging = false;
    schedule(
        [this](float dt) {
            for (auto* item : _items) item->updateStatus(dt);
        },
        "dropStatus");
    return true;
}

void XFightDropDownLayer::EnterFB() {
    if (auto* layer = create()) dungeonHost().addToHud(layer);
}

// Does nothing without a strip. The timer is stopped before the strip leaves its parent, under the
// same key that init used.
void XFightDropDownLayer::LeaveFB() {
    if (instance == nullptr) return;
    instance->unschedule("dropStatus");
    if (instance->getParent() != nullptr) {
        instance->removeFromParent();
    }
}

void XFightDropDownLayer::Move() {
    if (instance != nullptr) instance->MoveItem();
}

void XFightDropDownLayer::showTips() {
    // One tips picture at a time: it removes itself after 3 s, and until then further fading items
    // add none.
    if (!beginnerDungeon() || instance == nullptr || instance->getChildByTag(kHandTag) != nullptr) return;
    auto* tips = XSprite::create("data/dungeon/tips.png");
    tips->setPosition({230, 125});
    tips->runAction(engine::Sequence::create({engine::DelayTime::create(3.0f), engine::RemoveSelf::create()}));
    instance->addChild(tips, 20, kHandTag);
}

bool XFightDropDownLayer::moreShown() const {
    return _more->isVisible();
}

int XFightDropDownLayer::getNullIdx() const {
    for (int i = 0; i < kSlots; ++i) {
        if (item(i)->status() == kDropEmpty) return i;
    }
    return -1;
}

// Gives exactly n places, free slots from the left and then the sign for queued items. With only
// slots 4 and 5 free and n = 3 the result is (307, 7), (382, 7) and (430, 55).
std::vector<engine::Vec2> XFightDropDownLayer::getNullPos(int n) const {
    std::vector<engine::Vec2> positions;
    for (int i = 0; i < kSlots && static_cast<int>(positions.size()) < n; ++i) {
        if (item(i)->status() == kDropEmpty) positions.push_back(slotOrigin(i));
    }
    while (static_cast<int>(positions.size()) < n) positions.push_back(kMoreAt);
    return positions;
}

int XFightDropDownLayer::slotOf(int dropId) const {
    for (int i = 0; i < kSlots; ++i) {
        // Empty slots hold id 0, so a request for 0 must not match them.
        if (item(i)->goods().m_id == dropId && dropId != 0) return i;
    }
    return -1;
}

// Works in two passes over the same drops: the first sends icons from the screen's centre, the
// second fills slots or the queue. The targets are read before any slot is taken, and both passes
// skip drops without a table record, so each icon lands where its item will appear.
void XFightDropDownLayer::recv_map_temp_bag_add_goods(const proto::m_map_temp_bag_add_goods_toc& reply) {
    const auto* table = data::XItemXml::Instance();
    const auto targets = getNullPos(static_cast<int>(reply.m_dropthings.size()));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    std::size_t next = 0;
    for (const auto& drop : reply.m_dropthings) {
        const auto* record = table->getData(drop.m_type_id);
        if (record == nullptr) continue;
        auto* flyer = XSprite::createWithSpriteFrameName(iconFrame(*record));
        flyer->setAnchorPoint({0, 0});
        flyer->setScale(kItemScale);
        const engine::Size size = flyer->getContentSize();
        flyer->setPosition(convertToNodeSpace(
            {(win.width - size.width * kItemScale) / 2, (win.height - size.height * kItemScale) / 2}));
        const engine::Vec2 target = targets[std::min(next++, targets.size() - 1)];
        // The icon arrives after 0.6 + 0.4 = 1.0 s and the hidden item appears after 1.1 s, while
        // the icon is still fading, so the picture doesn't blink out.
        flyer->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.6f), engine::MoveTo::create(0.4f, target),
                                      engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
        addChild(flyer, 1000);
    }
    for (const auto& drop : reply.m_dropthings) {
        const auto* record = table->getData(drop.m_type_id);
        if (record == nullptr) continue;
        const int slot = getNullIdx();
        if (slot >= 0) {
            auto* it = item(slot);
            it->setPosition(slotOrigin(slot));
            // Takes the slot at once, so the next drop in the loop finds a different one.
            it->changeStatus(kDropArriving);
            it->setData(drop);
            continue;
        }
        // A queued drop keeps everything a slot would show, its bound flag too.
        proto::p_goods waiting;
        waiting.m_id = drop.m_drop_id;
        waiting.m_type = drop.m_kind;
        waiting.m_type_id = drop.m_type_id;
        waiting.m_amount = drop.m_num;
        waiting.m_bind = drop.m_bind;
        waiting.m_name = record->name;
        _queue.push_back(waiting);
        _more->setVisible(true);
    }

    const int mission = XMissionCache::Instance()->mainMissionID();
    auto& host = dungeonHost();
    // Each reply advances the tutorial by at most one step, even if it brought no item. The steps
    // belong to this strip, so a new one starts again at 1; the two later branches show their
    // tutorial once and then find their own step already set.
    if (mission == 11000170) {
        if (_step == 1) {
            _step = 2;
            host.showBattlePickTutorial(5101);
        } else if (_step == 2) {
            _step = 3;
            host.showBattlePickTutorial(5201);
        } else if (_step == 3) {
            _step = 4;
            host.showBattlePickTutorial(5301);
        } else if (_step == 5) {
            _step = 0;
        }
    } else if (mission == 11000220 && _step != 2) {
        _step = 2;
        host.showBattlePickTutorial(5101);
    } else if (mission == 11000250 && _step != 3) {
        _step = 3;
        host.showBattlePickTutorial(5101);
    }
}

void XFightDropDownLayer::emptySlot(int slot) {
    auto* it = item(slot);
    // A dragged or sliding item may be away from its place, and the slot is put right before it is
    // refilled.
    it->setPosition(slotOrigin(slot));
    it->changeStatus(kDropEmpty);
    MoveItem();
}

// Ignores a drop that no slot holds, such as one that has faded away. The flying icon is built
// before the slot is emptied, because emptying clears the item id it needs.
void XFightDropDownLayer::recv_map_temp_bag_pick_goods(const proto::m_map_temp_bag_pick_goods_toc& reply) {
    const int slot = slotOf(reply.m_drop_id);
    if (slot < 0) return;
    if (const auto* record = data::XItemXml::Instance()->getData(item(slot)->goods().m_type_id)) {
        auto* flyer = XSprite::createWithSpriteFrameName(iconFrame(*record));
        flyer->setAnchorPoint({0, 0});
        flyer->setPosition(slotOrigin(slot));
        flyer->setScale(kItemScale);
        const float scale = uiEnvironment().uiScale;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const engine::Vec2 bag = convertToNodeSpace({35 * scale, win.height - 90 * scale});
        flyer->runAction(
            engine::Sequence::create({engine::MoveTo::create(0.6f, bag), engine::ScaleTo::create(0.6f, 0.6f),
                                      engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
        addChild(flyer, 1000);
    }
    emptySlot(slot);
}

void XFightDropDownLayer::recv_map_temp_bag_sell_goods(const proto::m_map_temp_bag_sell_goods_toc& reply) {
    const int slot = slotOf(reply.m_drop_id);
    if (slot >= 0) emptySlot(slot);
}

// Closes gaps only while something is queued; otherwise empty slots stay where they are. Going
// from left to right lets a gap travel to the end in one pass: with slot 2 empty and 3 to 5 shown,
// 3 moves to 2, 4 to 3, 5 to 4, and the front of the queue enters slot 5.
void XFightDropDownLayer::MoveItem() {
    if (_queue.empty()) return;
    for (int i = 0; i < kSlots; ++i) {
        auto* it = item(i);
        if (it->status() != kDropEmpty) continue;
        if (i == kSlots - 1) {
            if (_queue.empty()) break;
            it->setPosition(kMoreAt);
            it->setData(_queue.front());
            it->changeStatus(kDropSlidingLeft);
            it->runAction(engine::MoveTo::create(kSlide, slotOrigin(i)));
            _queue.erase(_queue.begin());
            continue;
        }
        auto* next = item(i + 1);
        // Only a shown neighbour may move; one that is held, waiting, fading or still sliding
        // stays, and the gap remains for a later call.
        if (next->status() != kDropShown) continue;
        // The item objects stay with their slots and only the goods change hands, so this one
        // starts at the neighbour's place to look as if that item had moved.
        it->setPosition(slotOrigin(i + 1));
        it->setData(*next);
        it->changeStatus(kDropSlidingLeft);
        // Must follow the copy, since emptying the neighbour wipes its goods; it also makes that
        // slot the gap for the next turn of the loop.
        next->changeStatus(kDropEmpty);
        it->runAction(engine::MoveTo::create(kSlide, slotOrigin(i)));
    }
    if (_queue.empty()) _more->setVisible(false);
}

void XFightDropDownLayer::slideBack(XFightDropDownItem& it, int slot) {
    it.changeStatus(kDropSlidingBack);
    it.runAction(engine::MoveTo::create(kSlide, slotOrigin(slot)));
}

// Starts a drag on a shown or fading item, which stops its fade. A waiting item can't be taken, so
// its request isn't sent twice by touch. Elsewhere on the strip the touch is still claimed,
// without a drag.
bool XFightDropDownLayer::ccxTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isVisible()) return false;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < kSlots; ++i) {
        auto* it = item(i);
        const DropStatus status = it->status();
        if (it->goods().m_id == 0 || (status != kDropShown && status != kDropFading)) continue;
        if (!_rects[static_cast<std::size_t>(i)].containsPoint(at)) continue;
        _dragging = true;
        _dragged = i;
        _lastY = at.y;
        it->_currentY = y;
        it->setPosition({it->getPosition().x, y});
        it->changeStatus(kDropHeld);
        // Stopping the fade leaves the opacity it had reached, so it is set back here.
        it->setOpacity(255);
        return true;
    }
    const engine::Size size = getContentSize();
    return at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height;
}

void XFightDropDownLayer::ccxTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (!_dragging) return;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    auto* it = item(_dragged);
    if (it->_currentY >= y && it->_currentY <= y + h + 50) {
        // The item follows the finger's steps vertically, between 7 and 7 + 75 + 50 = 132. Because
        // _lastY follows the finger even past the limit, an item at 132 starts down as soon as the
        // finger turns back.
        it->_currentY = std::clamp(it->_currentY + (at.y - _lastY), y, y + h + 50);
        it->setPosition({it->getPosition().x, it->_currentY});
    }
    _lastY = at.y;
}

void XFightDropDownLayer::ccxTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!_dragging) return;
    _dragging = false;
    const engine::Vec2 at = convertToNodeSpace(touch->getLocation());
    auto* it = item(_dragged);
    const int dropId = it->goods().m_id;
    // A finger released below -8 cancels. This has to be tested first: the item itself can't go
    // below 7, so it would otherwise pass for a tap.
    if (at.y < y - 15) {
        it->_currentY = y;
        it->setPosition({it->getPosition().x, y});
        it->changeStatus(kDropShown);
        return;
    }
    // Up to 7 + 15 = 22 the release counts as a tap and needs a free bag cell; with a full bag no
    // request is sent and the item slides back.
    if (it->_currentY <= y + h / 5) {
        const auto* bag = items::XBagCache::Instance();
        if (bag->GetBagUseAmount() < bag->maxCells()) {
            proto::m_map_temp_bag_pick_goods_tos pick;
            pick.m_drop_id = dropId;
            features::sendMessage(pick);
            it->changeStatus(kDropWaiting);
            return;
        }
        features::toastText(kBagFull.value);
        slideBack(*it, _dragged);
        return;
    }
    // From 7 + 75 + 40 = 122 upwards the item is sold. A release in between, say at 60, changes
    // nothing and the item slides home.
    if (it->_currentY >= y + h + 40) {
        proto::m_map_temp_bag_sell_goods_tos sell;
        sell.m_drop_id = dropId;
        features::sendMessage(sell);
        it->changeStatus(kDropWaiting);
        return;
    }
    slideBack(*it, _dragged);
}

}  // namespace activities
