/*
 * Carries a draw from the button to the goods won. A click on the page picks the kind of draw,
 * checks map and money, hides both draw buttons and sends the request; the reply opens a result
 * panel and asks for a fresh wait and fresh counters. The panel plays the box, shows the goods and
 * ends in XDelay, which brings back the buttons on both screens. Draws started from the panel are
 * answered to the page, which puts a new panel in place of the old one.
 */
#include "features/commerce/shop/draw_page.h"

#include "data/game_config.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/shop/shop_frame.h"
#include "features/commerce/shop/shop_price.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "platform/engine/particle_system.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_toc.h"
#include "protocol/messages/shop/m_shop_draw_get_tos.h"
#include "protocol/messages/shop/m_shop_draw_info_toc.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace commerce {

namespace {

constexpr TextId kFreeNow{11000085};
constexpr TextId kRestrictedMap{11000175};
constexpr TextId kBagFull{11002100};
constexpr int kDrawArgument = 4;
constexpr int kResultZ = 25;
constexpr float kNameWidth = 116;
constexpr engine::Color3B kYellow{255, 230, 0};
constexpr const char* kRevealTimer = "draw_reveal";
constexpr const char* kDealTimer = "draw_deal";

// Read from the config at each use, so the price shown and the price checked before a draw come
// from the same fields, lotteryone and lotteryten.
const auto& shenBing() {
    return data::XGameConfigXml::Instance()->shenBing;
}

void openRechargePrompt() {
    if (auto* prompt = XRechargeTipsLayer::create()) prompt->show();
}

bool bagFull() {
    return items::XBagCache::Instance()->isFull();
}

// The page and the result panel both send through here, so their requests differ in the kind
// alone; the second field is the same constant for every draw.
void sendDraw(int kind) {
    proto::m_shop_draw_get_tos draw;
    draw.m_draw_kind = kind;
    draw.m_field2 = kDrawArgument;
    features::sendMessage(draw);
}

// Gives null when the animation can't be had. Callers test for it and leave the node a still
// picture or drop that step from the sequence.
engine::Animate* loopAnimation(const std::string& name, float delay) {
    auto* animation = items::plistAnimation(name, delay);
    return animation != nullptr ? engine::Animate::create(animation) : nullptr;
}

void runLoop(engine::Node* node, const std::string& name, float delay) {
    if (auto* animate = loopAnimation(name, delay)) node->runAction(engine::RepeatForever::create(animate));
}

/// The box points' animation, looping; the box's own opening is part of its sequence.
void runDraw(engine::Node* node, TypeDraw type) {
    if (type == kDrawBoxPoint) runLoop(node, "boxpoint", 0.05f);
}

/// A bound-gold price on its strip; returns the price label.
XTextNode* addPriceStrip(XLayer* page, engine::Vec2 at, const std::string& price) {
    auto* strip = page->addPicture("data/commonui/di2.png", at);
    strip->setScale(0.9f, 0.65f);
    page->addPicture("data/commonui/goldbind.png", at + engine::Vec2{80, 5}, 1);
    auto* label = page->addLabel(price, at + engine::Vec2{125, 4}, {.size = 28, .color = kYellow});
    label->setLocalZOrder(1);
    return label;
}

/// A balance at the bottom: its strip, its icon and its amount.
XTextNode* addBalance(XLayer* page, engine::Vec2 at, const std::string& icon) {
    auto* strip = page->addPicture("data/commonui/di1.png", at);
    strip->setScale(0.9f, 0.75f);
    page->addPicture(icon, at + engine::Vec2{20, 8}, 1);
    auto* label = page->addLabel("", at + engine::Vec2{62, 10}, {.size = 24, .color = kYellow});
    label->setLocalZOrder(1);
    return label;
}

}  // namespace

// ---- Rules ----

void DrawCountdown::start(int seconds) {
    // Widening comes before the multiplication: 3,000,000 seconds make 3,000,000,000 ms, more than
    // a 32-bit int holds. Zero or negative seconds leave the clock stopped, which the page takes
    // as a free draw.
    _millis = seconds > 0 ? static_cast<std::int64_t>(seconds) * 1000 : 0;
}

bool DrawCountdown::advance(float dt) {
    if (_millis <= 0) return false;
    // A frame longer than the time left ends at zero, not below: with 100 ms left and a dt of
    // 0.25, -150 becomes 0 and the result is false.
    _millis -= static_cast<std::int64_t>(dt * 1000.0f);
    if (_millis < 0) _millis = 0;
    return _millis > 0;
}

std::string DrawCountdown::text() const {
    // Whole seconds left, rounded up, so that the clock reads 01:00:00 until the last of that second has gone.
    const std::int64_t s = (_millis + 999) / 1000;
    // 3661 seconds give 3661 / 3600 = 1, then 61 / 60 = 1, then a rest of 1: 01:01:01. Hours don't
    // wrap into days, so 90000 seconds read 25:00:00.
    return formatText("%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s % 3600 / 60),
                      static_cast<int>(s % 60));
}

bool drawAffordable(int kind, int price) {
    // The free kind returns before the price matters, so the left button can pass the single
    // draw's price with either kind.
    if (kind == kDrawFree) return true;
    const auto* bag = items::XBagCache::Instance();
    // Gold is widened before bound gold is added, so the sum of two large balances is formed in 64
    // bits.
    return affordable(static_cast<std::int64_t>(bag->gold()) + bag->goldBind(), price);
}

// Column is index % 5, row is index / 5. Card 7 lies in column 2 of row 1: x = 190 + 240 = 430, y
// = 300 - 170 = 130.
engine::Vec2 drawCardPlace(int index) {
    return {190.0f + 120.0f * static_cast<float>(index % 5), 300.0f - 170.0f * static_cast<float>(index / 5)};
}

// ---- The page ----

XShenBingPage* XShenBingPage::create() {
    return createScreen<XShenBingPage>();
}

XShenBingPage::XShenBingPage() {
    listen(&XShenBingPage::recv_shop_draw_info);
    listen(&XShenBingPage::recv_shop_draw_get);
    // A refused draw brings no result panel, and so no XDelay to show the buttons again; this
    // event does it instead.
    listen(kEventDrawRefused, [this](void*) { SetRewardBtnState(true); });
    send_shop_draw_info();
    // A static flag shared by all users of the bag cache: off while the page lives, and set to
    // true by the destructor whatever it was before.
    items::XBagCache::_showNewItemTips = false;
}

XShenBingPage::~XShenBingPage() {
    items::XBagCache::_showNewItemTips = true;
}

bool XShenBingPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addPicture("data/shop/sbcqdi.png", {28, 30});
    addFrame("data/commonui/frame3.png");
    // The single draw on the left: its title and hint, the box, the price, the button and the time to a free draw.
    addPicture("data/shop/sbcqtip1.png", {60, 480});
    _single = XAniButton::create();
    _single->setup({172, 110}, "data/shop/free1.png", "data/shop/free2.png", "");
    _single->_callback = [this](engine::Node*) {
        OnButtonLeftClickShenBing();
        return true;
    };
    addChild(_single, 3);
    // Left empty because update writes it every frame, as the free text or the single price. The
    // ten-draw price below is set once, so its label isn't kept.
    _singlePrice = addPriceStrip(this, {100, 212}, "");
    _countdownLabel = addLabel("", centre(260, 94), {.size = 26, .anchor = {0.5f, 0.5f}});
    // Ten draws on the right.
    addPicture("data/shop/sbcqtip2.png", {500, 480});
    addPicture("data/shop/sbcqtip3.png", {540, 405});
    _ten = addButton({"data/shop/run10_1.png", "data/shop/run10_2.png", ""}, {612, 110},
                     &XShenBingPage::OnButtonRightClickShenBing);
    addPriceStrip(this, {540, 212}, std::to_string(shenBing().lotteryten));
    // The hints under the titles, each with its counter after it.
    const engine::Vec2 hints[] = {{60, 440}, {500, 440}};
    for (int i = 0; i < 2; ++i) {
        _hints[i] = addPicture(i == 0 ? "data/shop/tips_cq1.png" : "data/shop/tips_cq4.png", hints[i], 2);
        _hintNumbers[i] = addLabel("", hints[i] + engine::Vec2{362, 4}, {.size = 24, .color = kYellow});
        _hintNumbers[i]->setLocalZOrder(3);
        _hintNumbers[i]->setVisible(false);
    }
    for (const engine::Vec2 at : {engine::Vec2{255, 330}, engine::Vec2{695, 330}}) {
        auto* box = addPicture("data/shop/box.png", XPlace(at, {0.5f, 0.5f}), 1);
        box->setScale(0.85f);
        runLoop(box, "box", 0.3f);
    }
    // The balances at the bottom.
    _goldBind = addBalance(this, {208, 20}, "data/commonui/goldbind.png");
    _gold = addBalance(this, {520, 20}, "data/commonui/gold.png");
    scheduleUpdate();
    // Fills the labels before the first frame. Until the server's info arrives the countdown
    // stands at zero, so the page opens with the free look.
    update(0);
    return true;
}

void XShenBingPage::setSinglePictures(bool free) {
    _single->setTexture(XButtonState::Normal, free ? "data/shop/free1.png" : "data/shop/run1.png");
    _single->setTexture(XButtonState::Pressed, free ? "data/shop/free2.png" : "data/shop/run2.png");
}

// Restarts the countdown from the server's wait, which replaces whatever the local clock had left.
// A wait of zero means the single draw is free now, and its button gets the looping highlight.
void XShenBingPage::recv_shop_draw_info(const proto::m_shop_draw_info_toc& reply) {
    _countdown.start(reply.m_free.m_wait);
    if (!_countdown.running()) {
        setSinglePictures(true);
        if (auto* animate = loopAnimation("rewardbtn", 0.13f)) {
            _single->bindAni(animate, {176, 82}, true, 5);
        }
    } else {
        setSinglePictures(false);
        _single->removeAni();
    }
    const int counters[] = {reply.m_single_count, reply.m_ten_count};
    const char* plain[] = {"data/shop/tips_cq1.png", "data/shop/tips_cq4.png"};
    const char* counted[] = {"data/shop/tips_cq2.png", "data/shop/tips_cq3.png"};
    for (int i = 0; i < 2; ++i) {
        // The number shown is one less than the counter: 5 shows 4. At 1 or below the plain
        // picture is used and the label hidden, so a 0 is never shown.
        const bool withNumber = counters[i] > 1;
        _hints[i]->setTexture(withNumber ? counted[i] : plain[i]);
        _hintNumbers[i]->setVisible(withNumber);
        if (withNumber) _hintNumbers[i]->setString(std::to_string(counters[i] - 1));
    }
}

void XShenBingPage::update(float dt) {
    if (_countdown.running()) {
        _countdown.advance(dt);
        _countdownLabel->setVisible(true);
        setSinglePictures(false);
        _singlePrice->setString(std::to_string(shenBing().lotteryone));
    }
    // Tested again instead of with an else, because advance may have just ended the countdown: the
    // frame in which the time runs out already shows the free look.
    if (!_countdown.running()) {
        _countdownLabel->setVisible(false);
        setSinglePictures(true);
        _singlePrice->setString(textOf(kFreeNow));
    }
    _countdownLabel->setString(_countdown.text());
    // Balances are read from the bag every frame, so the page needs no event to learn that money
    // has changed.
    const auto* bag = items::XBagCache::Instance();
    _gold->setString(std::to_string(bag->gold()));
    _goldBind->setString(std::to_string(bag->goldBind()));
}

void XShenBingPage::OnButtonLeftClickShenBing() {
    if (commerceHost().restrictedMap()) return features::toastText(kRestrictedMap.value);
    // The local countdown chooses the kind that is sent: paid while it runs, free once it has
    // ended.
    _kind = _countdown.running() ? kDrawSingle : kDrawFree;
    if (_kind == kDrawFree) setSinglePictures(false);
    if (!drawAffordable(_kind, shenBing().lotteryone)) return openRechargePrompt();
    // Hidden from here until XDelay of the result or a refusal shows them, so the page can't start
    // a second draw while one is under way.
    SetRewardBtnState(false);
    send_shop_draw_get();
}

void XShenBingPage::OnButtonRightClickShenBing() {
    if (commerceHost().restrictedMap()) return features::toastText(kRestrictedMap.value);
    // A full bag stops the ten draws before anything is sent or hidden, so the page stays as it
    // was.
    if (bagFull()) return features::toastText(kBagFull.value);
    _kind = kDrawTen;
    if (!drawAffordable(_kind, shenBing().lotteryten)) return openRechargePrompt();
    SetRewardBtnState(false);
    send_shop_draw_get();
}

void XShenBingPage::send_shop_draw_get() {
    sendDraw(_kind);
}

void XShenBingPage::SetRewardBtnState(bool shown) {
    _single->setVisible(shown);
    _ten->setVisible(shown);
}

void XShenBingPage::recv_shop_draw_get(const proto::m_shop_draw_get_toc& reply) {
    // Results share one tag, so the old panel goes before the new one opens. This also serves
    // draws repeated from the panel, whose replies arrive here.
    LayerManager::Instance()->closePanel(XShenBingActiveLayer::kTag);
    if (auto* result = XShenBingActiveLayer::create()) {
        // The kind is taken from the reply, since a draw sent from the panel leaves the page's own
        // _kind unchanged.
        result->setDrawInfo(reply.m_goods, reply.m_draw_kind);
        result->show();
        result->setLocalZOrder(kResultZ);
    }
    // A draw can change the wait and both counters, so they are asked for again after every
    // result.
    send_shop_draw_info();
}

void XShenBingPage::send_shop_draw_info() {
    features::sendMessage(proto::m_shop_draw_info_tos{});
}

// ---- The result ----

XShenBingActiveLayer* XShenBingActiveLayer::create() {
    return createScreen<XShenBingActiveLayer>();
}

XShenBingActiveLayer::XShenBingActiveLayer() {
    setTag(kTag);
}

bool XShenBingActiveLayer::init() {
    if (!XPanel::init()) return false;
    setContentSize({960, 640});
    addMaskLayer({0, 0, 0, 255});
    addPicture("data/shop/sbcqdi.png", {28, 30});
    _boxRoll = engine::ParticleSystem::create("plist/particle/boxroll.plist");
    _boxRoll->setPosition({467, 515});
    _boxRoll->setVisible(false);
    addChild(_boxRoll, 4);
    _goodsRoll = engine::ParticleSystem::create("plist/particle/goodsroll.plist");
    _goodsRoll->setPosition({485, 275});
    _goodsRoll->setVisible(false);
    addChild(_goodsRoll, 4);
    _box = addPicture("data/shop/box.png", XPlace({475, 255}, {0.5f, 0.5f}), 3);
    _box->setVisible(false);
    const engine::Vec2 points[] = {{535, 603}, {405, 575}, {410, 460}};
    for (int i = 0; i < 3; ++i) {
        _points[i] = addPicture("data/shop/boxpoint.png", XPlace(points[i], {0.5f, 0.5f}), 3);
        _points[i]->setVisible(false);
    }
    _again = addButton({"data/shop/jxcq1.png", "data/shop/jxcq2.png", ""}, {143, 22},
                       &XShenBingActiveLayer::OnButtonRepeatDraw);
    _tens = addButton({"data/shop/cqsc1.png", "data/shop/cqsc2.png", ""}, {388, 22},
                      &XShenBingActiveLayer::OnButtonDrawTens);
    _back = addButton({"data/shop/back1.png", "data/shop/back2.png", ""}, {633, 22}, [this] { close(); });
    // They stay hidden until XDelay, so the panel can't start another draw in the middle of its
    // own play.
    for (auto* button : {_again, _tens, _back}) button->setVisible(false);
    return true;
}

// Starts the play, which runs by itself from here through AnimationIsFinal. Call it once per
// panel: _first, _shown and the dealt cards are not reset, so another result needs a new panel.
void XShenBingActiveLayer::setDrawInfo(const std::vector<proto::p_goods>& goods, int kind) {
    _goods = goods;
    _kind = kind;
    _box->setVisible(true);
    // TypeDraw kDrawBoxOpening: the box opens, flashes the screen and rises.
    auto* open = loopAnimation("boxopen", 0.05f);
    auto* flash = engine::CallFunc::create([this] {
        auto* white = engine::LayerColor::create({255, 255, 255, 0});
        addChild(white, 1000);
        // Fully white 1.4 seconds after the burst and gone at 1.5. The box waits 1.0 second after
        // the burst and then rises for 1.0, so the white peak falls within the rise.
        white->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f), engine::FadeIn::create(1.0f),
                                                   engine::FadeOut::create(0.1f), engine::RemoveSelf::create()}));
        auto* burst = engine::ParticleSystem::create("plist/particle/boxeffect.plist");
        burst->setPosition({475, 255});
        addChild(burst, 5);
    });
    // A vector instead of a fixed list, because the opening is left out when its animation is
    // missing; the rest of the sequence must still reach AnimationIsFinal, or no goods and no
    // buttons would appear.
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(0.5f)};
    if (open != nullptr) steps.push_back(engine::Repeat::create(open, 5));
    steps.push_back(flash);
    steps.push_back(engine::DelayTime::create(1.0f));
    steps.push_back(
        engine::Spawn::create({engine::MoveTo::create(1.0f, {485, 520}), engine::ScaleTo::create(1.0f, 0.5f)}));
    steps.push_back(engine::CallFunc::create([this] { AnimationIsFinal(); }));
    _box->runAction(engine::Sequence::create(steps));
}

void XShenBingActiveLayer::showGoodsAt(const proto::p_goods& goods, engine::Vec2 cellAt, engine::Vec2 nameAt) {
    // Long names keep to the card's width: smaller, or on two lines standing on the card.
    auto* name = items::cellName(goods.m_name, kNameWidth);
    // An anchor above the middle marks a name on two lines, which is raised by its own height.
    // With nameAt.y at 156 and a height of 40 it is placed at 184, any other name at 144.
    const bool wrapped = name->getAnchorPoint().y > 0.5f;
    name->setPosition({nameAt.x, nameAt.y - 12 + (wrapped ? name->getContentSize().height : 0)});
    name->setTextColor(engine::Color4B(items::rgb(items::XBagCache::qualityColor(goods.m_quality))));
    addChild(name, 6);
    auto* cell = items::XBagItem::create(100, 100);
    cell->setGoodsData(goods, items::kCellAmount | items::kCellQualityAnimation);
    cell->setPosition(cellAt);
    addChild(cell, 6);
}

// Called when the box has risen. Ten draws go on to the dealing of cards; any other kind shows the
// first of the goods at once and the buttons two seconds later.
void XShenBingActiveLayer::AnimationIsFinal() {
    if (_kind == kDrawTen) {
        _boxRoll->setVisible(true);
        AnimFaPai();
        // The first card is dealt by the direct call and the timer deals the others, so the tenth
        // starts 9 * 0.3 = 2.7 seconds after the first.
        schedule([this](float) { AnimFaPai(); }, kDealTimer, 0.3f);
        return;
    }
    _goodsRoll->setVisible(true);
    for (auto* point : _points) {
        point->setVisible(true);
        runDraw(point, kDrawBoxPoint);
    }
    addPicture("data/shop/name.png", {387, 125}, 5);
    if (!_goods.empty()) showGoodsAt(_goods.front(), {427, 196}, {485, 156});
    scheduleOnce([this](float) { XDelay(); }, 2.0f, "draw_delay");
}

// Deals one card per call. The first call keeps _card at 0 and lights the box points; later calls
// move it on until it reaches the last of the goods.
void XShenBingActiveLayer::AnimFaPai() {
    const int count = static_cast<int>(_goods.size());
    if (count == 0) {
        // Nothing won: no card to deal, the buttons come at once.
        unschedule(kDealTimer);
        return XDelay();
    }
    if (_first) {
        _first = false;
        _card = 0;
        for (auto* point : _points) {
            point->setVisible(true);
            runDraw(point, kDrawBoxPoint);
        }
    } else if (_card < count - 1) {
        ++_card;
    }
    if (_card >= count - 1) {
        unschedule(kDealTimer);
        // The first tick comes 0.3 seconds after the last card sets off, which is the time its
        // flight takes, so turning begins when the cards have landed.
        schedule([this](float) { showReward(); }, kRevealTimer, 0.3f);
    }
    // With one good, the first call deals it and the deal timer still ticks once afterwards. _card
    // is then 0 and _cards holds 1, so the card isn't dealt twice.
    if (static_cast<int>(_cards.size()) > _card) return;
    auto* card = addPicture("data/commonui/itemback.png", {480, 246}, 6);
    card->setScale(0);
    const auto to = drawCardPlace(_card);
    card->runAction(engine::EaseSineOut::create(
        engine::Spawn::create({engine::MoveTo::create(0.3f, to), engine::ScaleTo::create(0.3f, 1.0f)})));
    _cards.push_back(card);
}

// Fades out the card at _reveal; the callback at the end of the fade puts the goods in its place
// and moves _reveal on. Once _reveal has passed the last card, the timer stops and the buttons
// follow after one second.
void XShenBingActiveLayer::showReward() {
    if (_reveal < static_cast<int>(_cards.size())) {
        _cards[_reveal]->runAction(engine::Sequence::create(
            {engine::FadeOut::create(0.3f), engine::CallFunc::create([this] { showRewardIsFinal(); })}));
        return;
    }
    _reveal = 0;
    unschedule(kRevealTimer);
    scheduleOnce([this](float) { XDelay(); }, 1.0f, "draw_delay");
}

void XShenBingActiveLayer::showRewardIsFinal() {
    if (_reveal > 9) _reveal = 0;
    // _cards and _goods run in the same order under one index, so both sizes are checked before
    // either is read.
    if (_reveal >= static_cast<int>(_cards.size()) || _reveal >= static_cast<int>(_goods.size())) return;
    auto* card = _cards[_reveal];
    card->setVisible(false);
    const auto at = card->getPosition();
    // The cell takes the card's place and the name stands above it: a card at {190, 300} gives
    // {240, 430} for the name, before showGoodsAt lowers it by 12.
    showGoodsAt(_goods[_reveal], at, at + engine::Vec2{50, 130});
    if (_reveal < static_cast<int>(_goods.size())) ++_reveal;
}

void XShenBingActiveLayer::XDelay() {
    // Reached from the single draw's timer, from an empty deal and from the end of the turning;
    // the flag lets the first call through and drops later ones.
    if (_shown) return;
    _shown = true;
    for (auto* button : {_again, _tens, _back}) button->setVisible(true);
    // The shop may have been closed or turned to another page by now; then the panel's own buttons
    // are all there is to show.
    if (auto* shop = dynamic_cast<XShop*>(LayerManager::Instance()->getDialogByTag(XShop::kTag))) {
        if (auto* page = dynamic_cast<XShenBingPage*>(shop->currentPage())) page->SetRewardBtnState(true);
    }
}

// Sends the request and leaves the panel standing. The page takes the reply and replaces the
// panel; if the draw is refused, this one stays with its buttons for another try.
void XShenBingActiveLayer::drawAgain(int kind, int price) {
    if (bagFull()) return features::toastText(kBagFull.value);
    _kind = kind;
    if (!drawAffordable(kind, price)) return openRechargePrompt();
    send_shop_draw_get();
}

void XShenBingActiveLayer::OnButtonRepeatDraw() {
    // Drawing again is always a paid draw.
    drawAgain(kDrawSingle, shenBing().lotteryone);
}

void XShenBingActiveLayer::OnButtonDrawTens() {
    drawAgain(kDrawTen, shenBing().lotteryten);
}

void XShenBingActiveLayer::send_shop_draw_get() {
    sendDraw(_kind);
}

}  // namespace commerce
