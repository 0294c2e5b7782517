#pragma once

#include "ui/panel.h"

// The PK mode dialog: the own role's PK value, the attribute penalty that value brings, and the three modes (peace,
// family, war) to change to. The dialog only asks; the game applies the server's reply to the own role.

class XButton;
class XTextNode;

namespace country {

/// The PK modes of a role.
enum XPkModes : int { kPkPeace = 0, kPkFamily = 1, kPkWar = 2 };

class XPkMode : public XPanel {
public:
    // A tag of its own, so that opening it neither closes nor is closed by another untagged panel.
    static constexpr PanelTag kTag = 60004;
    static XPkMode* create();
    XPkMode();
    bool init() override;

    void send_role2_pkmodemodify(int mode);
    void OnButtonClickHeping();
    void OnButtonClickBangpai();
    void OnButtonClickZhandou();
    void onButtonHelp();

    XTextNode* penaltyLabel() const { return _penalty; }
    engine::Node* pointLabel() const { return _point; }

private:
    XTextNode* _penalty = nullptr;
    engine::Node* _point = nullptr;
};

}  // namespace country
