#pragma once

#include <functional>
#include <string>

#include "hud/story/story_layer.h"
#include "hud/tutorial/lock_layer.h"
#include "ui/button.h"
#include "ui/layer.h"

// The widgets that the main HUD hangs on itself and on its scene but that are built in their own folders: the role
// head, the task tracker, the shortcut bar, the icon bar, the voice button, the story player, the guidance overlay
// and the map-change splash. Each declares here what the HUD and the receive handlers call on it. A widget that
// is not built yet is an empty layer made by `features/unbuilt.cpp`, so the HUD keeps its shape around it.

/// The own role's head with its bars, buffs, connection mark and the faction button.
class XRoleheadLayer : public XLayer {
public:
    static XRoleheadLayer* create();
    virtual void UpdateWidget(float /*dt*/) {}
    virtual void reset() {}
    virtual void setCountryBlink(bool /*on*/, bool /*blink*/) {}
    virtual void showTips() {}
    virtual void updateTips() {}
};

/// The mission tracker at the left edge.
class XTaskInfoLayer : public XLayer {
public:
    static XTaskInfoLayer* create();
    virtual void reset() {}
    virtual void setTipVisible(bool /*visible*/) {}
};

/// The skill and potion shortcut bar at the bottom right.
class XShortcutLayer : public XLayer {
public:
    static XShortcutLayer* create();
    /// The sub-panel that the arena screens hide; null when the bar has none.
    virtual engine::Node* subPanel() const { return nullptr; }
    virtual void setupHpTypeID(int typeId) { _showHPTypeID = typeId; }

    int _showHPTypeID = 0;
};

/// The feature icons along the top and the right edge.
class XIconLinksLayer : public XLayer {
public:
    static XIconLinksLayer* create();
    virtual void reset() {}
    /// The daily-activity icon, whose attention animation follows the activity windows; null when not shown.
    virtual XAniButton* dailyActivityButton() const { return nullptr; }
    virtual void updateActivyTips() {}
    virtual void resetOnlineReward() {}
    virtual void updateIAPTips() {}
};

/// The hold-to-talk voice button beside the chat strip.
class XVoiceLayer : public XLayer {
public:
    static XVoiceLayer* create();
};

/// The splash shown while the player changes maps.
class XMapChangeSplashLayer : public XLayer {
public:
    static XMapChangeSplashLayer* create();
    virtual void updateChangeMapSplash(int /*percent*/) {}
    /// Unloads, loads again, starts at 0 and shows itself.
    virtual void reload() {}
    /// The map entry is done: unloads and hides.
    virtual void done() {}
};

/// What the screen functions of the HUD (game/navigation.h) reach while a HUD exists: the HUD sets these when it
/// is made and clears them when it goes, so that a request without a HUD does nothing.
struct XHudRoutes {
    static inline std::function<void(const std::string&)> playStory;
    static inline std::function<void(int)> showTutorialStep;
    static inline std::function<void()> showWelcome;
    static inline std::function<void()> clearTutorialTips;
    static inline std::function<void()> closeAttributes;
    static inline std::function<void()> stopCountryBlink;
};
