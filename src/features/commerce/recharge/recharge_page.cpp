/*
 * Shows the recharge offers as two month cards above a scrolling grid, and leads a press to the
 * payment choice or to collecting a card's gold. The page asks for the pay counts when it is
 * built, and each reply fills the cards and rebuilds the grid from the offer table, the counts and
 * the server clock. Collecting ends in the same request, so the server's counts decide what is
 * shown. A press to buy records the selection, hides the buy buttons and calls click, which a
 * derived page defines.
 */
#include "features/commerce/recharge/recharge_page.h"

#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/recharge/payment_choice_open.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "protocol/messages/growth/m_vip_get_gold_toc.h"
#include "protocol/messages/growth/m_vip_get_gold_tos.h"
#include "protocol/messages/growth/m_vip_pay_count_toc.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "ui/label.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace commerce {

namespace {

constexpr TextId kOnceOnly{13000001};
constexpr TextId kDaily{13000002};
constexpr TextId kToday{13000003};
constexpr TextId kMonthIntro{13000004};
constexpr TextId kDaysLeft{13000005};
constexpr TextId kRechargeClosed{13000006};
constexpr engine::Rect kGridArea{30, 30, 898, 350};
// Two rows of 446 with a gap of 6 make 898, the width of kGridArea. The second month card stands
// at 30 + 446 + 6 = 482 for the same reason, so these numbers change together.
constexpr engine::Size kRowSize{446, 132};
constexpr engine::Color3B kYellow{255, 230, 0};
constexpr engine::Color3B kGreen{0, 255, 18};

// Price 30 in state 1 gives "data/shop/iap/30_1.png". States 1, 2 and 3 serve as the normal,
// pressed and disabled pictures, so each price in the table needs all three files.
std::string moneyPicture(int money, int state) {
    return formatText("data/shop/iap/%d_%d.png", money, state);
}

XAniButton* addAniButton(XLayer* parent, engine::Vec2 at) {
    auto* button = XAniButton::create();
    button->setup(at, "data/shop/iap/get1.png", "data/shop/iap/get2.png", "data/shop/iap/get3.png");
    parent->addChild(button, 4);
    return button;
}

// Returns null when the bitmap font does not load. The item then goes without its number, and
// setNumber skips it.
XLabel* addNumber(XLayer* parent, engine::Vec2 at) {
    auto* label = XLabel::createWithBMFont("font/iap.fnt", "0");
    if (label != nullptr) {
        label->setAnchorPoint({0, 0});
        label->setPosition(at);
        parent->addChild(label, 3);
    }
    return label;
}

void setNumber(XLabel* label, int value) {
    if (label != nullptr) label->setString(std::to_string(value));
}

}  // namespace

// The page built last, through which the payment choice reaches the buy buttons; null when there
// is none.
XIAP* XIAP::instance = nullptr;

// ---- A gold offer ----

XIAPItem* XIAPItem::create() {
    return createScreen<XIAPItem>();
}

// The buy button is not made here, as its pictures depend on the price that setup brings.
bool XIAPItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/iap/iap.png");
    _icon = addPicture("data/shop/iap/icon1.png", {5, 15}, 2);
    addPicture("data/shop/iap/gold.png", {130, 75}, 2);
    _gold = addNumber(this, {170, 70});
    addPicture("data/shop/iap/zeng.png", {167, 42}, 2);
    addPicture("data/shop/iap/goldbind.png", {205, 42}, 2);
    _bonus = addLabel("", {240, 42}, {.size = 24, .color = kGreen});
    _bonus->setLocalZOrder(3);
    addPicture("data/shop/iap/intro.png", {90, 10}, 1);
    _intro = addRichEdit({{100, 14}, {240, 24}}, 18, 0x000000);
    _type = addLabel("", XPlace({367, 97}, {0.5f, 0}), {.size = 20, .anchor = {0.5f, 0}});
    _type->setLocalZOrder(5);
    return true;
}

// May be called again on the same item: the old button is taken off first, or two would lie on top
// of each other.
void XIAPItem::setup(const data::XIAPKey& key, const data::XIAPData& offer, int count, std::int64_t time) {
    _key = key;
    _count = count;
    _time = time;
    _day = offer.day;
    if (_buy != nullptr) _buy->removeFromParent();
    _buy = XAniButton::create();
    _buy->setup({310, 45}, moneyPicture(offer.money, 1), moneyPicture(offer.money, 2), moneyPicture(offer.money, 3));
    // _callback is read at the press, not now, so the page can set it after setup.
    _buy->_callback = [this](engine::Node*) {
        if (_callback) _callback(this);
        return true;
    };
    addChild(_buy, 4);
    // An offer without an icon keeps the picture already shown.
    if (!offer.icon.empty()) _icon->setTexture(offer.icon);
    setNumber(_gold, offer.gold);
    _bonus->setString(std::to_string(offer.ext));
    _intro->setString(offer.intro);
    // Stays null for an offer of no special kind, which then gets neither caption nor animation.
    // Weekday and month-day offers share one caption.
    const TextId* caption = nullptr;
    if (key.type == kIapOnce) caption = &kOnceOnly;
    if (key.type == kIapDaily) caption = &kDaily;
    if (key.type == kIapWeekday || key.type == kIapMonthDay) caption = &kToday;
    if (caption == nullptr) {
        _type->setString("");
        return;
    }
    _type->setString(textOf(*caption));
    _type->setTextColor(engine::Color4B(kYellow));
    // Without the animation the button still works, only unadorned.
    if (auto* animation = items::plistAnimation("rewardbtn", 0.13f)) {
        _buy->bindAni(engine::Animate::create(animation), {176, 90}, true, 5);
    }
}

// Before the first setup there is no button to show or hide.
void XIAPItem::showBuyButton(bool shown) {
    if (_buy != nullptr) _buy->setVisible(shown);
}

// ---- A month card ----

XIAPMonthItem* XIAPMonthItem::create() {
    return createScreen<XIAPMonthItem>();
}

// One button serves both uses of the card, buying and collecting; setup changes its pictures. The
// card starts out looking as it does for sale, with the days-left parts hidden.
bool XIAPMonthItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/shop/iap/iap.png");
    _button = addAniButton(this, {310, 45});
    _button->_callback = [this](engine::Node*) {
        if (_callback) _callback(this);
        return true;
    };
    _icon = addPicture("data/shop/iap/icon1.png", {5, 15}, 2);
    addPicture("data/shop/iap/month.png", {70, 90}, 2);
    addPicture("data/shop/iap/gold.png", {130, 65}, 2);
    _gold = addNumber(this, {170, 60});
    _introPlate = addPicture("data/shop/iap/intro.png", {90, 10}, 1);
    _intro = addRichEdit({{100, 14}, {240, 24}}, 18, 0xFFFFFF);
    _daysLeftPlate = addPicture("data/shop/iap/month_left.png", {120, 13}, 1);
    _daysLeft = addLabel("", XPlace({200, 18}, {0.5f, 0}), {.size = 20, .color = kGreen, .anchor = {0.5f, 0}});
    _daysLeft->setLocalZOrder(3);
    _daysLeftPlate->setVisible(false);
    _daysLeft->setVisible(false);
    return true;
}

// An empty `disabled` leaves the former disabled picture in place.
void XIAPMonthItem::setButtonPictures(const std::string& normal, const std::string& pressed,
                                      const std::string& disabled) {
    _button->setTexture(XButtonState::Normal, normal);
    _button->setTexture(XButtonState::Pressed, pressed);
    if (!disabled.empty()) _button->setTexture(XButtonState::Disabled, disabled);
}

// Derives the card's state from the purchase time, the offer's days and the server clock, then
// dresses it for sale or for collecting. With gold 300 and ext 100, a card for sale shows 300 and
// names 100 in its intro, and an active one shows 100.
void XIAPMonthItem::setup(const data::XIAPKey& key, const data::XIAPData& offer, int count, std::int64_t time,
                          bool canCollectToday) {
    _count = count;
    _time = time;
    _key = key;
    _days = offer.day;
    if (!offer.icon.empty()) _icon->setTexture(offer.icon);
    // The button may have been hidden by showBuyButton while a payment choice was open.
    _button->setVisible(true);
    _state = monthCardState(time, _days, canCollectToday, data::tableContext().serverTime());
    const bool active = _state.kind == MonthCardState::Kind::Active;
    // Every refresh sets the whole card: a card collected yesterday is enabled again, an expired one is for sale.
    _introPlate->setVisible(!active);
    _intro->setVisible(!active);
    _daysLeftPlate->setVisible(active);
    _daysLeft->setVisible(active);
    if (!active) {
        setNumber(_gold, offer.gold);
        _intro->setString(formatText(kMonthIntro, offer.ext));
        setButtonPictures(moneyPicture(offer.money, 1), moneyPicture(offer.money, 2), moneyPicture(offer.money, 3));
        // An active card that was already collected has its button disabled, and this must be
        // undone when the card is for sale again.
        _button->setEnable(true);
        return;
    }
    setNumber(_gold, offer.ext);
    _daysLeft->setString(formatText(kDaysLeft, _state.daysLeft));
    setButtonPictures("data/shop/iap/get1.png", "data/shop/iap/get2.png", "data/shop/iap/get3.png");
    // An active card with nothing to collect keeps its place but cannot be pressed.
    _button->setEnable(_state.collectable);
}

void XIAPMonthItem::showBuyButton(bool shown) {
    _button->setVisible(shown);
}

// ---- The page ----

XIAP::XIAP() {
    listen(&XIAP::recv_vip_pay_count);
    listen(&XIAP::recv_vip_get_gold);
    // Read again with every page, so that a changed table shows at once.
    data::XIAPXml::Instance()->loadXml();
    instance = this;
}

XIAP::~XIAP() {
    // A newer page may have taken the pointer already; clearing it regardless would cut that page
    // off from the payment choice.
    if (instance == this) instance = nullptr;
}

// The request goes out last, because its reply writes to the cards and the grid without checking
// that they exist.
bool XIAP::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame18.png");
    const engine::Vec2 cards[] = {{30, 395}, {482, 395}};
    for (int i = 0; i < 2; ++i) {
        _cards[i] = XIAPMonthItem::create();
        _cards[i]->setPosition(cards[i]);
        _cards[i]->setCallback([this](XIAPMonthItem* card) { onButtonIAPMonth(card); });
        addChild(_cards[i], 2);
    }
    _grid = addList(kGridArea, kRowSize, 2, {6, 5});
    _grid->setScrollBarVisible(false);
    send_vip_pay_count();
    return true;
}

// Null for an item that is not an XIAPItem; enableItems skips those.
XIAPItem* XIAP::row(int index) const {
    return dynamic_cast<XIAPItem*>(_grid->getItem(index));
}

void XIAP::send_vip_pay_count() {
    features::sendMessage(proto::m_vip_pay_count_tos{});
}

// Rebuilds the page from one reply. The grid and _shownIds are emptied first, so repeated replies
// do not add the same offers twice.
void XIAP::recv_vip_pay_count(const proto::m_vip_pay_count_toc& reply) {
    _open = reply.m_is_open;
    auto* role = XRoleCache::Instance();
    role->_tipRechargeReward = false;
    _grid->reset();
    _shownIds.clear();
    const auto& offers = data::XIAPXml::Instance()->all();
    const auto& clock = data::tableContext();
    // The listing decides which offers appear and which take the card slots. It gets the server's
    // time and a conversion to local time, so the device's clock plays no part.
    const auto listing = rechargeListing(offers, reply.m_pay_counts, clock.serverTime(),
                                         [&clock](std::int64_t t) { return clock.localTime(t); });
    for (int i = 0; i < 2; ++i) {
        // A slot without a card keeps what it showed before.
        if (!listing.hasCard[i]) continue;
        const auto& card = listing.cards[i];
        // at() throws on an unknown key, so the keys of the listing must come from this same
        // table, as they do here.
        _cards[i]->setup(card.key, offers.at(card.key), card.record.count, card.record.time, card.record.canCollect);
    }
    role->_tipRechargeReward = listing.monthGold;
    for (const auto& r : listing.rows) {
        auto* item = XIAPItem::create();
        if (item == nullptr) continue;
        item->setup(r.key, offers.at(r.key), r.count, r.time);
        item->setCallback([this](XIAPItem* touched) { onButtonIAP(touched); });
        _grid->addItem(item);
        _shownIds.insert(r.key.id);
    }
    // Called after the tip flag has its new value, since the red dots are drawn anew by this call.
    commerceHost().refreshVipTips();
}

void XIAP::send_vip_get_gold(int id) {
    proto::m_vip_get_gold_tos request;
    request.m_id = id;
    features::sendMessage(request);
}

// The reply's contents are not read. The new request brings the counts from which the card's
// button is set again.
void XIAP::recv_vip_get_gold(const proto::m_vip_get_gold_toc& /*reply*/) {
    send_vip_pay_count();
}

// The buttons are hidden before the choice opens, so no second offer can be picked beneath it.
// XIAPChoose::close shows them again.
void XIAP::onButtonIAP(XIAPItem* item) {
    if (!_open) return features::toastText(kRechargeClosed.value);
    _selected = item->key();
    _selectedCount = item->count();
    enableItems(false);
    click();
}

// The closed check comes first, so an active card is not collected either while recharge is
// closed. An active card asks for its gold and leaves the selection and buttons alone; any other
// state goes the way of a gold offer.
void XIAP::onButtonIAPMonth(XIAPMonthItem* card) {
    if (!_open) return features::toastText(kRechargeClosed.value);
    if (card->state().kind == MonthCardState::Kind::Active) return send_vip_get_gold(card->key().id);
    _selected = card->key();
    _selectedCount = card->count();
    enableItems(false);
    click();
}

// Acts on both cards and all rows. It changes visibility alone, so a card's enabled state survives
// being hidden.
void XIAP::enableItems(bool shown) {
    for (auto* card : _cards) card->showBuyButton(shown);
    for (int i = 0; i < _grid->size(); ++i) {
        if (auto* item = row(i)) item->showBuyButton(shown);
    }
}

// Reads the selection, so the press handlers must set it before they call click. Id and type go
// together, as both make up the key of the offer table.
void XIAPPage_Mirewood::click() {
    openPaymentChoice(_selected.id, _selected.type);
}

}  // namespace commerce
