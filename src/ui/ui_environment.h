#pragma once

#include <functional>
#include <string>

// What the toolkit needs from the layers above it, filled by the shell at launch: the panel scale, the TTF font of
// the application configuration, the story-mode flag, the player's sound settings, the marquee speed of the game
// configuration and the shop that two message boxes open. The defaults let screens and tests run without a shell.

/// The sound settings of the player, as the settings record keeps them.
struct XSoundSettings {
    bool musicOn = true;
    bool effectOn = true;
    int musicVolume = 30;   // 0 to 100
    int effectVolume = 30;  // 0 to 100
};

struct XUiEnvironment {
    /// The scale of every panel (W / 960 or H / 640, set at launch).
    float uiScale = 1.0f;
    /// The TTF font file of styled labels; empty takes the system font.
    std::string ttfFont;
    /// True while a story sequence plays: toasts and notices are dropped.
    std::function<bool()> storyMode;
    /// The player's sound settings, read at each play.
    std::function<XSoundSettings()> soundSettings;
    /// Points per second of the scrolling notice strip.
    std::function<int()> marqueeSpeed;
    /// Opens the shop at a page (1 mall, 3 recharge); `replace` replaces the open page instead of pushing.
    std::function<void(int page, bool replace)> openShop;
};

/// The toolkit's environment; the shell fills it once at launch.
XUiEnvironment& uiEnvironment();
