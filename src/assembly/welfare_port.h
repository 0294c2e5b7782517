#pragma once

#include "features/activities/welfare/welfare_host.h"
#include "protocol/messages/shared_records/p_skin.h"

// The welfare, daily and ranking screens' view of the rest of the game: the HUD's icon bar, the
// start-up feature flags and the sharing content of the resource description, the phone's sharing and rating
// calls, the saved rating marks, the delayed rating prompt and the help panel.

namespace assembly {

class WelfarePort : public activities::WelfareHost {
public:
    void refreshIcons() override;
    bool friendInvited() const override;
    bool keyReward() const override;
    activities::ShareContent shareContent() const override;
    void share(const activities::ShareContent& content) override;
    void rateInStore() override;
    void markRated() override;
    void delayRate(float seconds) override;
    void openHelp(int id) override;
    engine::Node* figureOfSkin(const proto::p_skin& skin) override;
};

}  // namespace assembly
