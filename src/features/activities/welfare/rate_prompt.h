#pragma once

#include "ui/panel.h"

// The prompt that asks the player to rate the game: now, later (asked again after the configured delay) or never.

namespace activities {

class XRate : public XPanel {
public:
    static constexpr PanelTag kTag = 17010;

    static XRate* create();
    XRate();
    bool init() override;

    void onButtonClickRate1();
    void onButtonClickRate2();
    void onButtonClickRate3();
    void send_zaxiang_game_appraise();
};

}  // namespace activities
