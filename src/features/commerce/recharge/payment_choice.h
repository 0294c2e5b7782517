#pragma once

#include <string>

#include "data/iap_table.h"
#include "features/commerce/recharge/payment_choice_open.h"
#include "ui/panel.h"

namespace engine {
struct HttpResponse;
}

// The payment choice of a recharge offer: its price and two partners. A partner's button posts a signed order
// request to the order service; the order id of its reply goes with the product's name and price to the partner's
// payment on the phone's side. Each request keeps its own partner, a reply that comes after the dialog has closed
// is dropped, and only the first order that succeeds is paid.

namespace commerce {

class XIAPChoose : public XPanel {
public:
    static XIAPChoose* create();
    XIAPChoose();
    ~XIAPChoose() override;
    bool init() override;

    /// Looks the offer up; an offer missing from the table leaves the dialog as it was.
    void setup(int id, int type);
    void onButtonAliPay() { choose(kAlipay); }
    void onButtonWXPay() { choose(kWeChat); }
    /// Builds and sends the order request for a pay type ("zfb" or "wx").
    void choose(const std::string& payType);
    void getOrderID(const std::string& url, const std::string& body, const std::string& payType);
    void onGetOrderIDCompleted(const engine::HttpResponse& response, const std::string& payType);
    /// Reads an order reply for a request of that pay type.
    void order(const std::string& reply, const std::string& payType);
    void close() override;

    const data::XIAPKey& key() const { return _key; }
    const std::string& payType() const { return _payType; }
    bool paid() const { return _paid; }
    XTextNode* priceLabel() const { return _price; }

    static constexpr const char* kAlipay = "zfb";
    static constexpr const char* kWeChat = "wx";

private:
    data::XIAPKey _key{-1, 100};
    std::string _payType;
    bool _paid = false;
    XTextNode* _price = nullptr;
};

}  // namespace commerce
