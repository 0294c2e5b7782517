#pragma once

#include <deque>
#include <vector>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/tap_guard.h"

// The fly-in of notable goods just gained: one card at a time over the game scene, each waiting for a tap. It
// lives for the whole run and is hung on each game scene in turn.

class XGetGoodsEffectLayer : public engine::Node {
public:
    static XGetGoodsEffectLayer* Instance();

    void AttachScene(engine::Node* scene);
    void DeAttachScene();
    /// Queues the goods of a grant that reach their item's fly-in thresholds (quality, sub-quality).
    void showFix(const std::vector<proto::p_goods>& goods);
    /// Does nothing.
    void equipsEffect(const std::vector<proto::p_goods>& goods, float delay);
    /// The scheduled step: builds the card of the front goods when none is shown.
    void AnimFaPai(float dt);
    void removeSelf();
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event);

    const std::deque<proto::p_goods>& queue() const { return _queue; }
    engine::Sprite* card() const { return _card; }

private:
    XGetGoodsEffectLayer() = default;

    std::deque<proto::p_goods> _queue;
    engine::Sprite* _card = nullptr;
    /// A card that comes with the reply to a click is not sent off by the quick taps after that click.
    XTapGuard _tap;
};

/// True when a goods of this quality and sub-quality flies in for an item with these thresholds; an item without
/// both thresholds never does.
bool goodsFliesIn(int quality, int subQuality, const std::vector<int>& flyContain);
