#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/messages/shared_records/p_goods.h"

namespace data {
struct FeatureGate;
}

// What the shops, the stall and the recharge screens ask of the rest of the game: the own role's VIP level and
// currencies, feature gates, the map's restrictions, the stall clock, the login facts and the payment calls of the
// phone's side, the HUD's effects and the fatal-error box. The shell fills it at launch; the default reads the caches
// of the features and shows, pays and plays nothing, as in tests.

namespace commerce {

/// The facts an order request is signed with, from the login and the game configuration.
struct PaymentFacts {
    std::string signingKey;
    std::string gameName;
    std::string serverId;
    std::string userId;
    std::string account;
    std::string gameAccount;
    int roleId = 0;
    std::string orderUrl;
    std::string alipayNotifyUrl;
    std::string wxpayNotifyUrl;
};

enum class PayPartner { Alipay, WeChat };

class CommerceHost {
public:
    virtual ~CommerceHost() = default;

    // The own role, by default from its caches.
    virtual int vipLevel() const;
    virtual int roleLevel() const;
    virtual int roleState() const;
    /// Dovrak, the currency of the currency shop.
    virtual int dovrak() const;
    /// The score of the role's family; 0 without a family.
    virtual int familyScore() const;
    /// Whether the game configuration's gate is open for the role's level and main mission.
    virtual bool gateOpen(const data::FeatureGate& gate, bool tips) const;

    // The world and the clocks.
    /// True inside a dungeon or another restricted map: recharge and the draw refuse there.
    virtual bool restrictedMap() const;
    virtual std::int64_t stallFinishTime() const { return _stallFinish; }
    /// Whether the own role keeps a stall: by its state (5 or 9), or by a stall whose end the server gave and which
    /// has not come yet (the state is the login's, the end time follows every stall reply).
    bool ownStallOpen() const;
    virtual void setStallFinishTime(std::int64_t t) { _stallFinish = t; }
    /// The device's local time now, formatted as the order request carries it.
    virtual std::string devicePayTime() const;

    // Payment.
    virtual PaymentFacts paymentFacts() const { return {}; }
    /// A value percent-encoded as in a form body.
    virtual std::string formEncode(const std::string& value) const;
    /// Hands an order to the phone's payment partner; the subject is not passed on to it.
    virtual void pay(PayPartner /*partner*/, const std::string& /*orderId*/, const std::string& /*name*/,
                     int /*amount*/, const std::string& /*subject*/, const std::string& /*notifyUrl*/) {}
    /// The fatal-error box, whose OK leaves for the login.
    virtual void fatalError(const std::string& /*text*/) {}

    // The HUD.
    virtual void silverDropEffect() {}
    /// The role head's and the recharge icon's red dots.
    virtual void refreshVipTips() {}
    virtual void showGoodsGain(const std::vector<proto::p_goods>& goods);
    virtual void openHelp(int /*id*/) {}
    /// The world's walk to a tile, stopping `stopShort` tiles short, then the callback.
    virtual void walkTo(int /*x*/, int /*y*/, int /*stopShort*/, std::function<void()> arrived) {
        if (arrived) arrived();
    }
    /// The distance in tiles from the own character to a tile.
    virtual int distanceTo(int /*x*/, int /*y*/) const { return 0; }

    /// The other players' stalls on the map, in the object manager's order.
    struct MapStall {
        int roleId = 0;
        std::string stallName;
        std::string roleName;
        int x = 0;
        int y = 0;
    };
    virtual std::vector<MapStall> mapStalls() const { return {}; }

private:
    std::int64_t _stallFinish = 0;
};

CommerceHost& commerceHost();
/// Installs a host that outlives its use; nullptr restores the default.
void setCommerceHost(CommerceHost* host);

}  // namespace commerce
