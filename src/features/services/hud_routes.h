#pragma once

#include <functional>
#include <string>

// What the screen functions of the HUD (game/navigation.h) reach while a HUD exists. The HUD's screens are built
// above the world and the features that open them, so the HUD sets these when it is made and clears them when it
// goes: a request without a HUD finds them empty.
struct XHudRoutes {
    static inline std::function<void(const std::string&)> playStory;
    static inline std::function<void(int)> showTutorialStep;
    static inline std::function<void()> showWelcome;
    static inline std::function<void()> clearTutorialTips;
    static inline std::function<void()> closeAttributes;
    static inline std::function<void()> stopCountryBlink;
    static inline std::function<void()> openTasks;
    static inline std::function<void(int)> showNewFunction;
    static inline std::function<void(int, int, const std::string&, const std::string&)> showTaskLink;
};
