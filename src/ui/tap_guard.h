#pragma once

#include <cstdint>

#include "platform/engine/types.h"

// The guard against the quick taps that follow a click on its spot, which every button, list row and item cell and
// every panel that closes on a touch anywhere share.
//
// A click often opens a screen, shows a reply or moves on to the next step with something else on the same spot (a
// close button over the icon that opened its screen, a menu under the name that was tapped, a face picker that a touch
// beside its faces closes), and the second tap of a double tap must not press or close that one. A tap that begins
// within 0.3 s and 40 points of the last click is taken and dropped by whatever lies there; so is each further quick
// tap of the chain, since a dropped tap renews the chain from its own time and spot: a triple tap counts as one.

class XTapGuard {
public:
    /// How long after a click, or after the last tap of its chain, and how near its spot, a tap that begins is dropped.
    static constexpr std::int64_t kMillis = 300;
    static constexpr float kReach = 40;

    /// At a touch's begin on `owner`: whether the touch belongs to the chain of quick taps of the last click and is to
    /// be dropped (it then renews the chain). A control that `takesQuickTaps` of its own (a stepper's plus) takes those
    /// on itself. Any other touch forgets the last click, so that only a tap right after a click can be its second.
    bool began(engine::Vec2 place, const void* owner, bool takesQuickTaps = false);
    /// At the touch's end: whether it was dropped; a dropped tap renews the chain from where and when it ended.
    bool ended(engine::Vec2 place);
    /// The touch in hand is being dropped.
    bool dropping() const { return _dropping; }
    /// A click, or a tap that closed its panel, ended there.
    static void clicked(engine::Vec2 place, const void* owner);
    /// Forgets the last click, so that the next tap is nobody's second (a tap on a tab, a new scene of a test).
    static void forget();

private:
    bool _dropping = false;
};
