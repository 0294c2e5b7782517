/*
 * Turns granted goods into cards that are shown one at a time. showFix filters a grant into the
 * queue, the repeating step AnimFaPai builds a card for the front entry once no card is up, and a
 * tap sends that card off to the left and drops its entry. The front entry stays queued while its
 * card shows, so queue and card pointer have to change together. Goods are only accepted between
 * AttachScene and DeAttachScene.
 */
#include "hud/frame/goods_effect_layer.h"

#include "app/shell/game.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/language_manager.h"
#include "ui/layer.h"
#include "ui/text_format.h"
#include "ui/text_node.h"
#include "ui/ui_environment.h"

using items::XBagCache;
using items::XBagItem;

namespace {

constexpr int kHolderZOrder = 99999999;
constexpr const char* kStep = "fapai";
constexpr TextId kYouGot{11000355};
constexpr TextId kGoodsAmount{11000356};
constexpr TextId kSilverAmount{11000357};
constexpr TextId kBoundGold{11000358};
constexpr int kSilverType = 91000001;
constexpr int kGoldType = 91000002;

// An unset hook counts as no story playing.
bool storyMode() {
    const auto& story = uiEnvironment().storyMode;
    return story && story();
}

// Splits a 0xRRGGBB number: 0xFF8000 gives red 255, green 128, blue 0.
engine::Color3B colourOf(int rgb) {
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>(rgb & 0xFF)};
}

}  // namespace

// Both thresholds must be met: with {4, 2}, quality 5 and sub-quality 1 stays out. The size test
// comes first, so a short list is not indexed.
bool goodsFliesIn(int quality, int subQuality, const std::vector<int>& flyContain) {
    return flyContain.size() >= 2 && quality >= flyContain[0] && subQuality >= flyContain[1];
}

XGetGoodsEffectLayer* XGetGoodsEffectLayer::Instance() {
    static const engine::Ptr<XGetGoodsEffectLayer> layer = [] {
        engine::Ptr<XGetGoodsEffectLayer> made(new XGetGoodsEffectLayer());
        made->init();
        return made;
    }();
    return layer.get();
}

// Does nothing while the layer still has a parent, so DeAttachScene must run before the next scene
// can take it.
void XGetGoodsEffectLayer::AttachScene(engine::Node* scene) {
    if (scene == nullptr || getParent() != nullptr) return;
    const auto [W, H] = engine::Director::getInstance()->getWinSize();
    auto* holder = XLayer::create();
    holder->setContentSize({960, 640});
    holder->setPosition({0, 0});
    // Cards are placed in 960 x 640 units and the holder stretches them to the window: 1920 x 1280
    // gives a scale of 2 both ways.
    holder->setScaleX(W / 960);
    holder->setScaleY(H / 640);
    scene->addChild(holder, kHolderZOrder);
    holder->addChild(this);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return ccxTouchBegan(touch, event); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    schedule([this](float dt) { AnimFaPai(dt); }, kStep, 0.01f);
}

void XGetGoodsEffectLayer::DeAttachScene() {
    if (getParent() == nullptr) return;
    _queue.clear();
    removeAllChildren();
    // The card was a child and went with removeAllChildren; a pointer left set would also stop
    // AnimFaPai from building a card in the next scene.
    _card = nullptr;
    engine::Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    unschedule(kStep);
    engine::Ptr<engine::Node> keep(this);
    removeFromParent();
}

// Goods granted while the layer is detached or a story plays are dropped, not kept for later; so
// are goods without item data.
void XGetGoodsEffectLayer::showFix(const std::vector<proto::p_goods>& goods) {
    if (getParent() == nullptr || storyMode()) return;
    for (const auto& one : goods) {
        const auto* item = data::XItemXml::Instance()->getData(one.m_type_id);
        if (item != nullptr && goodsFliesIn(one.m_quality, one.m_sub_quality, item->fly_contain)) {
            _queue.push_back(one);
        }
    }
}

void XGetGoodsEffectLayer::equipsEffect(const std::vector<proto::p_goods>&, float) {}

void XGetGoodsEffectLayer::AnimFaPai(float) {
    if (_queue.empty() || _card != nullptr) return;
    const auto& goods = _queue.front();
    _card = XSprite::create("data/mainui/getequipstips.png");
    // Without its picture the entry can't be shown; popping it keeps the queue from sticking on
    // it.
    if (_card == nullptr) {
        _queue.pop_front();
        return;
    }
    const auto size = _card->getContentSize();
    // Starts beyond the right edge; the move at the end of this method slides it to the centre.
    _card->setPosition({size.width + 960, 320});
    addChild(_card);
    for (const float y : {size.height - 10, 10.0f}) {
        auto* shine = XSprite::create();
        shine->setPosition({size.width / 2, y});
        if (auto* animate = XCreateAnimateByPlists("equipsget", 0.2f)) {
            shine->runAction(engine::RepeatForever::create(animate));
        }
        _card->addChild(shine, 10);
    }
    auto* cell = XBagItem::create(100, 100);
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->setIgnoreAnchorPointForPosition(false);
    cell->setPosition({145, 80});
    cell->setGoodsData(goods, items::kCellAmount);
    _card->addChild(cell);

    auto* title = XTextNode::create(XLanguageManager::Instance()->getText(kYouGot.value), XFontManager::TTFFont(), 30);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition({360, 120});
    _card->addChild(title);
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    const std::string name = item != nullptr ? item->name : std::string();
    std::string line;
    // Silver gets its own amount format, and bound gold a text of its own in place of the item
    // name. Unbound gold takes the last branch like other goods.
    if (goods.m_type_id == kSilverType) {
        line = formatText(kSilverAmount, name, XGame::formatSilver(goods.m_amount));
    } else if (goods.m_type_id == kGoldType && goods.m_bind) {
        line = formatText(kGoodsAmount, XLanguageManager::Instance()->getText(kBoundGold.value), goods.m_amount);
    } else {
        line = formatText(kGoodsAmount, name, goods.m_amount);
    }
    auto* label = XTextNode::create(line, XFontManager::TTFFont(), 32);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition({360, 70});
    label->setTextColor(engine::Color4B(colourOf(XBagCache::qualityColor(goods.m_quality))));
    _card->addChild(label);
    _card->runAction(engine::MoveTo::create(0.1f, {480, 320}));
}

// Leaves the queue alone: unless the entry is popped as well, the next step builds the same card
// again.
void XGetGoodsEffectLayer::removeSelf() {
    if (_card == nullptr) return;
    _card->removeFromParent();
    _card = nullptr;
}

// Without a card the touch passes on to what lies below. With one it is swallowed, even when the
// tap guard keeps it from sending the card off.
bool XGetGoodsEffectLayer::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (_card == nullptr) return false;
    if (_tap.began(touch->getLocation(), this)) return true;
    XTapGuard::clicked(touch->getLocation(), this);
    // A card 600 wide moves to x = -300.
    const float half = _card->getContentSize().width / 2;
    _card->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.1f, {-half, 320}), engine::CallFunc::create([this] {
                                      // Pop and removal share one callback, so the scheduled step
                                      // can't run between them and find a shown entry without its
                                      // card.
                                      if (!_queue.empty()) _queue.pop_front();
                                      // The card that flew out goes at once, not only
                                      // when the queue runs dry.
                                      removeSelf();
                                  })}));
    return true;
}
