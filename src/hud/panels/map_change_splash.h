#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/layer.h"

// The splash that covers the game while a map change loads: a backdrop, a random bust with its name, two random
// tips and the loading line.
class XMapChangeSplashLayer : public XLayer {
public:
    static inline XMapChangeSplashLayer* instance = nullptr;
    /// The busts, their names and the tips of the start-up configuration; the shell fills them at launch.
    struct Lists {
        std::vector<int> busts;
        std::vector<std::string> names;
        std::vector<std::string> tips;
    };
    static Lists& lists();

    static XMapChangeSplashLayer* create();
    XMapChangeSplashLayer();
    ~XMapChangeSplashLayer() override;
    bool init() override;
    void loadChangeMapSplash();
    /// Loads the splash before the next frame draws, unless it is unloaded first: a map whose entry is handled
    /// before that frame never shows it, and its pictures are not read for nothing.
    void loadBeforeNextFrame();
    void updateChangeMapSplash(int) {}
    /// Unloads it, or lets go of a load asked for before the next frame.
    void unloadChangeMapSplash();
    bool loaded() const { return _splash != nullptr; }
    bool ccxTouchBegan(engine::Touch*, engine::Event*) override { return isVisible(); }
    void ccxTouchMoved(engine::Touch*, engine::Event*) override {}
    void ccxTouchEnded(engine::Touch*, engine::Event*) override {}

private:
    void stopWaiting();

    XControl* _splash = nullptr;
    std::uint64_t _waitingHook = 0;  // the frame hook of loadBeforeNextFrame; 0 when none waits
};

/// The splash's tips: from a random start, forward and wrapping, each tip taken on an even draw, until two are
/// taken or, from a start at 0, the end of the list is reached. `draw()` gives the random numbers.
std::string splashTips(const std::vector<std::string>& tips, const std::function<int()>& draw);
