#pragma once

#include <functional>
#include <vector>

#include "hud/panels/main_menu_open.h"
#include "ui/panel.h"

namespace data {
struct FeatureGate;
}

/// The three faces of a main-menu button: normal, pressed, and locked or disabled.
struct XMenuFaces {
    const char* normal;
    const char* pressed;
    const char* locked;
};

// The full-screen function menu of the game scene: one large button per character, growth, commerce, social and
// activity screen. A function not yet unlocked shows its locked face and, when pressed, the gate's reason; a red dot
// shows where something waits. It sends nothing itself.
class XMainMenu : public XPanel {
public:
    static constexpr PanelTag kTag = 10001;

    /// The launch flag that offers the settings button; the shell copies its own flag here at launch.
    static inline bool guideBook = false;

    XMainMenu();
    ~XMainMenu() override;
    bool init() override;
    void refresh() override { updateTips(); }
    void updateTips();

    void onButtonFamily();
    void onButtonStall();
    void onButtonFight();
    void onButtonTask();

    XButton* taskButton() const { return _task; }
    const std::vector<XButton*>& grid() const { return _grid; }

private:
    /// A button of the menu's faces; a gate that is closed gives it its locked face. The action runs only when the
    /// gate (tested again, with its reason shown) is open.
    XButton* addMenuButton(const XMenuFaces& faces, engine::Vec2 at, const data::FeatureGate* gate,
                           std::function<void()> action);
    bool gateOpen(const data::FeatureGate& gate, bool tips) const;

    int _mainMission = 0;
    XButton* _shop = nullptr;
    XButton* _family = nullptr;
    XButton* _task = nullptr;
    XButton* _skill = nullptr;
    XButton* _maid = nullptr;
    XButton* _fight = nullptr;
    XButton* _roleBoost = nullptr;
    XButton* _yabiao = nullptr;
    XButton* _hooking = nullptr;
    std::vector<XButton*> _grid;
};
