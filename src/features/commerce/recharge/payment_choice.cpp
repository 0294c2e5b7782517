/*
 * Takes one recharge offer from the choice of partner to the hand-over for payment. setup fixes
 * the offer, choose builds and posts the order form, and the reply comes back through
 * onGetOrderIDCompleted to order, which calls the host's pay. Several requests may be under way at
 * once, so the pay type travels with each of them, while _key and _paid are shared by all. The
 * recharge page's buy buttons are hidden meanwhile, and close brings them back.
 */
#include "features/commerce/recharge/payment_choice.h"

#include "features/commerce/commerce_host.h"
#include "features/commerce/recharge/order_request.h"
#include "features/commerce/recharge/recharge_page.h"
#include "platform/engine/http/http_client.h"
#include "ui/label.h"
#include "ui/text_format.h"

namespace commerce {

namespace {

// Set on each button by itself, so it does not keep a press on one partner from following a press
// on the other; _paid covers that case.
constexpr int kPayDebounceSeconds = 3;
// The WeChat amount is counted in hundredths: a price of 30 is handed over as 3000, while Alipay
// gets 30.
constexpr int kWeChatCentsPerUnit = 100;
constexpr const char* kNoAnswer = "getOrderID error";
constexpr const char* kRequestTag = "GetOrderID";

}  // namespace

// setup comes before show, so the dialog appears with the offer's price in place.
void openPaymentChoice(int id, int type) {
    if (auto* choice = XIAPChoose::create()) {
        choice->setup(id, type);
        choice->show();
    }
}

XIAPChoose* XIAPChoose::create() {
    return createScreen<XIAPChoose>();
}

XIAPChoose::XIAPChoose() = default;

XIAPChoose::~XIAPChoose() {
    // A reply that comes after the dialog has gone reaches nobody.
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
}

bool XIAPChoose::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/shop/iap/paybg.png");
    addPicture("data/shop/iap/money.png", {345, 200});
    // The bitmap font may fail to load; the plain label then takes its place, so _price is set
    // either way and setup can write to it. The "99" stands until then.
    if (auto* price = XLabel::createWithBMFont("font/num1.fnt", "99")) {
        price->setAnchorPoint({0, 0});
        price->setPosition({375, 200});
        price->setTextColor({0, 0, 0, 255});
        price->setColor(engine::Color3B::BLACK);
        price->setScale(1.4f);
        addChild(price, 2);
        _price = price;
    } else {
        _price = addLabel("99", {375, 200}, {.size = 30, .color = engine::Color3B::BLACK});
    }
    auto* alipay = addButton({"data/shop/iap/alipay1.png", "data/shop/iap/alipay2.png", ""}, {40, 15},
                             &XIAPChoose::onButtonAliPay);
    auto* wechat =
        addButton({"data/shop/iap/wx1.png", "data/shop/iap/wx2.png", ""}, {255, 15}, &XIAPChoose::onButtonWXPay);
    alipay->_clickInterval = kPayDebounceSeconds;
    wechat->_clickInterval = kPayDebounceSeconds;
    auto* closeButton =
        addButton({"data/commonui/close1.png", "data/commonui/close2.png", ""}, {408, 236}, [this] { close(); });
    closeButton->setLocalZOrder(1000);
    return true;
}

// _key changes only once the offer is found.
void XIAPChoose::setup(int id, int type) {
    const data::XIAPKey key{id, type};
    const auto* offer = data::XIAPXml::Instance()->getIAPData(key);
    if (offer == nullptr) return;
    _key = key;
    _price->setString(std::to_string(offer->money));
}

// The page hid its buy buttons when the offer was pressed. Every way of closing must pass here, or
// they stay hidden; the page itself may already be gone.
void XIAPChoose::close() {
    if (XIAP::instance != nullptr) XIAP::instance->enableItems(true);
    XPanel::close();
}

// Facts and pay time are read once and used for the whole form. The time is both a field and part
// of the signature, so a second reading could make the two differ.
void XIAPChoose::choose(const std::string& payType) {
    _payType = payType;
    const auto* offer = data::XIAPXml::Instance()->getIAPData(_key);
    if (offer == nullptr) return;
    auto& host = commerceHost();
    const auto facts = host.paymentFacts();
    const auto payTime = host.devicePayTime();
    const auto body = orderBody(facts, payType, payTime, offer->money, _key.id,
                                [&host](const std::string& value) { return host.formEncode(value); });
    // kOrderPath starts with a slash, so orderUrl is expected without one at its end.
    getOrderID(facts.orderUrl + kOrderPath, body, payType);
}

void XIAPChoose::getOrderID(const std::string& url, const std::string& body, const std::string& payType) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.body = body;
    request.tag = kRequestTag;
    // The destructor cancels by this owner; without it the callback could run on a deleted dialog.
    request.owner = this;
    // Each request answers for its own partner, whatever was pressed after it.
    engine::HttpClient::Instance()->send(std::move(request), [this, payType](const engine::HttpResponse& response) {
        onGetOrderIDCompleted(response, payType);
    });
}

// Code 0 with a failure means that no HTTP answer came, and the fatal box opens. A failure with a
// status, such as 500, ends here without a message.
void XIAPChoose::onGetOrderIDCompleted(const engine::HttpResponse& response, const std::string& payType) {
    if (response.responseCode == 0 && !response.succeeded) return commerceHost().fatalError(kNoAnswer);
    if (!response.succeeded) return;
    order(response.body, payType);
}

void XIAPChoose::order(const std::string& reply, const std::string& payType) {
    // Only the first order that succeeds is paid; the replies of later presses are dropped.
    if (_paid) return;
    const auto answer = parseOrderReply(reply);
    auto& host = commerceHost();
    switch (answer.kind) {
        case OrderReply::Kind::Ignored:
        case OrderReply::Kind::Pending:
            return;
        case OrderReply::Kind::Error:
            return host.fatalError(textOf(TextId{answer.textId}));
        case OrderReply::Kind::Paid:
            break;
    }
    // Looked up again, because a new recharge page reloads the offer table and the entry may have
    // changed or gone since the request was sent.
    const auto* offer = data::XIAPXml::Instance()->getIAPData(_key);
    if (offer == nullptr) return;
    // Set before pay is called, and only once the offer is known, so an ignored, pending or failed
    // reply leaves a later one free to be paid.
    _paid = true;
    const auto facts = host.paymentFacts();
    // The partner's subject is the one from the form with the order id added, as in
    // "7@@@42@@@mosk@@@acc@@@A1".
    const auto subject = orderSubject(facts) + "@@@" + answer.orderId;
    if (XIAP::instance != nullptr) XIAP::instance->enableItems(true);
    if (payType == kAlipay) {
        host.pay(PayPartner::Alipay, answer.orderId, offer->name, offer->money, subject, facts.alipayNotifyUrl);
    } else if (payType == kWeChat) {
        host.pay(PayPartner::WeChat, answer.orderId, offer->name, offer->money * kWeChatCentsPerUnit, subject,
                 facts.wxpayNotifyUrl);
    }
    close();
}

}  // namespace commerce
