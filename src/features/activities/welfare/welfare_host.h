#pragma once

#include <string>
#include <vector>

#include "protocol/messages/shared_records/p_skin.h"

namespace engine {
class Node;
}

// What the welfare, daily and ranking screens ask of the game above them: the HUD's icon bar, the phone's sharing and
// store hooks, the saved rating marks, the delayed rating prompt, the start-up feature flags, the help panel and
// the arena's figures. The shell fills it at launch; until then, and in tests, a default answers with nothing shown
// and every start-up flag clear.

namespace activities {

/// The sharing content of the resource description.
struct ShareContent {
    /// One goods of the sharing reward.
    struct Goods {
        int goodsId = 0;
        int quality = 0;
        int subQuality = 0;
        int amount = 0;
    };

    std::string description;
    std::string url;
    /// Resolved through the search paths.
    std::string picturePath;
    std::vector<Goods> rewards;
};

class WelfareHost {
public:
    virtual ~WelfareHost() = default;

    /// The HUD's icon bar reads the notice flags again.
    virtual void refreshIcons() {}

    virtual bool friendInvited() const { return false; }
    virtual bool keyReward() const { return false; }
    virtual ShareContent shareContent() const { return {}; }
    /// Shares through the phone's side.
    virtual void share(const ShareContent& /*content*/) {}
    /// The store-rating hook of the phone's side.
    virtual void rateInStore() {}
    /// Clears the saved rating reminder and marks the game rated in the settings kept on the server.
    virtual void markRated() {}
    /// Asks to rate again after that many seconds.
    virtual void delayRate(float /*seconds*/) {}

    virtual void openHelp(int /*id*/) {}
    /// A standing figure in the look of a skin, facing the viewer; null when there is none.
    virtual engine::Node* figureOfSkin(const proto::p_skin& /*skin*/) { return nullptr; }
};

/// The host in use.
WelfareHost& welfareHost();
/// Installs a host that outlives its use; nullptr restores the default.
void setWelfareHost(WelfareHost* host);

}  // namespace activities
