#pragma once

#include "features/commerce/commerce_host.h"

// The commerce screens' view of the rest of the game: the login facts and the deployment's signing key for the
// order request, the phone side's payment calls, the fatal-error box, the HUD's silver effect and red dots, the help
// panel, the stall clock of the shell, and the own character's walks to the stalls of the map.

namespace assembly {

class CommercePort : public commerce::CommerceHost {
public:
    std::int64_t stallFinishTime() const override;
    void setStallFinishTime(std::int64_t t) override;
    commerce::PaymentFacts paymentFacts() const override;
    std::string formEncode(const std::string& value) const override;
    void pay(commerce::PayPartner partner, const std::string& orderId, const std::string& name, int amount,
             const std::string& subject, const std::string& notifyUrl) override;
    void fatalError(const std::string& text) override;
    void silverDropEffect() override;
    void refreshVipTips() override;
    void openHelp(int id) override;
    void walkTo(int x, int y, int stopShort, std::function<void()> arrived) override;
    int distanceTo(int x, int y) const override;
    std::vector<MapStall> mapStalls() const override;
};

}  // namespace assembly
