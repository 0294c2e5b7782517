/*
 * Drives the card game from tap to close. setSuccKey has to run before a pick, since the request
 * carries the cost stored there; a tap then sets _pick and sends the request, and no card turns
 * until the reply arrives. recv_nvpu_jinhua stores the outcome in _success first, because the
 * voice, the greying and both mood steps read it, the last two from actions that run later. The
 * reply's record is written to the cache before the detail and the list are told, so they find the
 * new state there.
 */
#include "features/companions/maid_card_roll.h"

#include <cstdlib>

#include "data/maid_tables.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_hub.h"
#include "features/companions/maid_widgets.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"

namespace companions {

namespace {

constexpr float kFaceScaleX = 1.26f;
constexpr float kFaceScaleY = 1.17f;
// Half of a card flip. With these times the picked card shows its mood at 0.15 + 0.15 = 0.3 s; the
// other one waits 1.0 s, flips for 0.3 s, shows its mood at 1.8 s, and the screen closes at 3.8 s.
constexpr float kTurn = 0.15f;
constexpr float kOtherWait = 1.0f;
constexpr float kMoodWait = 0.5f;
constexpr float kCloseWait = 2.0f;
constexpr const char* kSmileLabel = "data/maid/levelup/tipssmile.png";
constexpr const char* kCryLabel = "data/maid/levelup/tipscry.png";

}  // namespace

XMaidLevelupSelectLayer* XMaidLevelupSelectLayer::create() {
    return createScreen<XMaidLevelupSelectLayer>();
}

XMaidLevelupSelectLayer::XMaidLevelupSelectLayer() {
    setTag(kTag);
    listen(&XMaidLevelupSelectLayer::recv_nvpu_jinhua);
}

bool XMaidLevelupSelectLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/maid/levelup/bg.png");
    const engine::Vec2 places[] = {{222, 315}, {622, 315}};
    const engine::Vec2 moods[] = {{42, 10}, {442, 10}};
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        auto& slot = _slots[i];
        slot.place = places[i];
        // The pictures lie in layers: face 2, back 3, mood label 4, mood animation 5. Picture 1
        // and the first quality frame are placeholders until setSuccKey puts in the current maid's
        // art.
        slot.face = addPicture(maidPicture(1), centre(places[i].x, places[i].y), 2);
        slot.face->setScale(kFaceScaleX, kFaceScaleY);
        slot.face->setVisible(false);
        slot.frame = XSprite::create(kFirstQualityFrame);
        slot.frame->setScale(0.98f, 0.9f);
        // The frame is a child of the face, so it is placed in the face's own coordinates and
        // follows its scale, visibility and turn without actions of its own.
        slot.frame->setPosition({slot.face->getContentSize().width / 2, slot.face->getContentSize().height / 2});
        slot.face->addChild(slot.frame, 1);
        slot.back = addPicture("data/maid/levelup/card.png", centre(places[i].x, places[i].y), 3);
        slot.mood = addPicture(kSmileLabel, moods[i], 4);
        slot.mood->setVisible(false);
        slot.animation = addPicture("data/maid/levelup/card.png", centre(places[i].x, places[i].y - 55), 5);
        slot.animation->setVisible(false);
    }
    _prompt = addPicture("data/maid/levelup/tipstry.png", {172, 10}, 4);
    _highlight = addPicture("data/maid/levelup/cardselect.png", centre(222, 315), 4);
    _highlight->setVisible(false);
    return true;
}

// Takes the cost to send and dresses both cards as the cache's current maid. A maid without a
// table row keeps the placeholder picture, and one that is not owned or has no level row keeps the
// first frame.
void XMaidLevelupSelectLayer::setSuccKey(std::vector<proto::p_item> spend) {
    _spend = std::move(spend);
    auto* cache = XMaidCache::Instance();
    if (const auto* maid = data::XMaidXml::Instance()->getData(cache->_currentMaidId)) {
        for (auto& slot : _slots) slot.face->setTexture(maidPicture(maid->img));
    }
    const auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    if (const auto* level = owned ? data::XMaidLevelXml::Instance()->getData(owned->m_level) : nullptr) {
        for (auto& slot : _slots) {
            slot.frame->setTexture(maidQualityFrame(level->quality));
            // Centred again because the face received another texture above and its size is read
            // afresh.
            slot.frame->setPosition({slot.face->getContentSize().width / 2, slot.face->getContentSize().height / 2});
        }
    }
}

// Tests the backs only, in this layer's coordinates. It returns false for a touch beside the cards
// and for every touch after a pick.
bool XMaidLevelupSelectLayer::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (_pick > 0) return false;
    const auto point = convertToNodeSpace(touch->getLocation());
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].back->getBoundingBox().containsPoint(point)) return choose(static_cast<int>(i));
    }
    return false;
}

bool XMaidLevelupSelectLayer::choose(int slot) {
    if (_pick > 0 || slot < 0 || slot > 1) return false;
    // Stored one-based so that 0 can mean no pick: slot 0 becomes 1, slot 1 becomes 2. It is set
    // before sending, so a second tap cannot send a second request, and nothing in this class sets
    // it back.
    _pick = slot + 1;
    send_nvpu_jinhua();
    _highlight->setPosition(_slots[static_cast<std::size_t>(slot)].back->getPosition());
    _highlight->setVisible(true);
    return true;
}

void XMaidLevelupSelectLayer::send_nvpu_jinhua() {
    proto::m_nvpu_jinhua_tos request;
    request.m_nvpu_id = XMaidCache::Instance()->_currentMaidId;
    request.m_items = _spend;
    features::sendMessage(request);
}

void XMaidLevelupSelectLayer::playEffect() {
    const auto* maid = data::XMaidXml::Instance()->getData(XMaidCache::Instance()->_currentMaidId);
    if (!maid) return;
    const auto& voices = _success ? maid->effectsucc : maid->effectfail;
    // An empty list must leave here, since the remainder by a size of 0 below is undefined. With
    // three voices the index is 0, 1 or 2.
    if (voices.empty()) return;
    XSoundManager::playEffect("audio/" + voices[static_cast<std::size_t>(std::rand()) % voices.size()] + ".mp3", false);
}

// Starts both flips at once; the delay in the second sequence makes them follow each other. Both
// arguments are used as indexes unchecked, so they must be 0 and 1 in either order.
void XMaidLevelupSelectLayer::actionRoll(int picked, int other) {
    auto& mine = _slots[static_cast<std::size_t>(picked)];
    auto& theirs = _slots[static_cast<std::size_t>(other)];
    // The card that ends up crying is greyed: the other one on success, the picked one on failure.
    auto& grey = _success ? theirs : mine;
    drawGrey(grey.face);
    drawGrey(grey.frame);
    // Second half of a flip: the face starts with no width at full height and widens to its normal
    // scale. The steps in after run once it is fully open.
    auto turnIn = [](engine::Sprite* face, std::vector<engine::FiniteTimeAction*> after) {
        face->setVisible(true);
        face->setScale(0, kFaceScaleY);
        std::vector<engine::FiniteTimeAction*> steps{engine::ScaleTo::create(kTurn, kFaceScaleX, kFaceScaleY)};
        steps.insert(steps.end(), after.begin(), after.end());
        face->runAction(engine::Sequence::create(steps));
    };
    // The callbacks run long after this method has returned, so they hold the layer through this
    // pointer instead of a bare this.
    engine::Ptr<XMaidLevelupSelectLayer> self(this);
    mine.face->setVisible(false);
    auto* mineFace = mine.face;
    // First half of a flip: the back narrows to nothing and hides, and only then does the callback
    // open the face in its place.
    mine.back->runAction(
        engine::Sequence::create({engine::Show::create(), engine::ScaleTo::create(kTurn, 0, 1), engine::Hide::create(),
                                  engine::CallFunc::create([self, mineFace, turnIn] {
                                      turnIn(mineFace, {engine::CallFunc::create([self] { self->setname1(); })});
                                  })}));
    theirs.face->setVisible(false);
    auto* theirFace = theirs.face;
    theirs.back->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kOtherWait), engine::Show::create(), engine::ScaleTo::create(kTurn, 0, 1),
         engine::Hide::create(), engine::CallFunc::create([self, theirFace, turnIn] {
             turnIn(theirFace,
                    {engine::DelayTime::create(kMoodWait), engine::CallFunc::create([self] { self->setname2(); }),
                     engine::DelayTime::create(kCloseWait), engine::CallFunc::create([self] { self->removeSelf(); })});
         })}));
}

void XMaidLevelupSelectLayer::showMood(Slot& slot, bool smile) {
    slot.mood->setTexture(smile ? kSmileLabel : kCryLabel);
    slot.mood->setVisible(true);
    // Ends a loop that may still run on this sprite, so that two never play together. If the
    // animation cannot be built, the label alone shows the mood.
    slot.animation->stopAllActions();
    if (auto* animate = XCreateAnimateByPlists(smile ? "maidsmile" : "maidcry", 0.1f)) {
        slot.animation->setVisible(true);
        slot.animation->runAction(engine::RepeatForever::create(animate));
    }
}

void XMaidLevelupSelectLayer::setname1() {
    if (_pick < 1) return;
    showMood(_slots[static_cast<std::size_t>(_pick - 1)], _success);
}

void XMaidLevelupSelectLayer::setname2() {
    if (_pick < 1) return;
    // The slot that was not picked: pick 1 gives slot 1, pick 2 gives slot 0. Its mood is the
    // reverse of the outcome.
    showMood(_slots[static_cast<std::size_t>(2 - _pick)], !_success);
}

void XMaidLevelupSelectLayer::removeSelf() {
    close();
}

void XMaidLevelupSelectLayer::recv_nvpu_jinhua(const proto::m_nvpu_jinhua_toc& reply) {
    _success = reply.m_is_jinhua;
    playEffect();
    // A reply that comes while nothing is picked still plays the voice and updates the cache, but
    // turns no card.
    if (_pick == 1 || _pick == 2) {
        actionRoll(_pick - 1, 2 - _pick);
        _prompt->setVisible(false);
    }
    auto* cache = XMaidCache::Instance();
    if (auto* owned = cache->getMaidInfo(cache->_currentMaidId)) {
        *owned = reply.m_nvpu;
        // The order is worked out after the new record is in and before the screens are told. The
        // owned pointer is not used past this point.
        cache->sortNvpuByLevelAndAttr();
        auto* stack = LayerManager::Instance();
        // Each screen is looked up by tag and skipped when it is not open.
        if (auto* detail = dynamic_cast<XMaidAttrLayer*>(stack->getDialogByTag(XMaidAttrLayer::kTag))) {
            detail->recv_m_nvpu_jinhua_toc(reply);
        }
        if (auto* hub = stack->getDialogByTag(XMaidLayer::kTag)) {
            if (auto* list = dynamic_cast<XMaidListPage*>(hub->getChildByTag(XMaidListPage::kTag))) {
                list->recv_m_nvpu_jinhua_toc(reply);
            }
        }
    }
    _highlight->setVisible(false);
}

}  // namespace companions
