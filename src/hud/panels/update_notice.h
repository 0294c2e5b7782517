#pragma once

#include "ui/panel.h"

// The notice of the latest update: the game notice's text in a scrolling box with an OK button. Opened from the
// settings panel, and once by the HUD after loading when the login record asks for it.
class XUpdateNotice : public XPanel {
public:
    static constexpr PanelTag kTag = 18004;

    static XUpdateNotice* create();
    XUpdateNotice() { setTag(kTag); }
    bool init() override;
    void onButtonClose();
};
