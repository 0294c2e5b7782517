#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/types.h"

// The draw's kinds, its free draw's countdown, what a draw costs and where the ten cards land.

namespace commerce {

enum XDrawKind : int { kDrawFree = 1, kDrawSingle = 2, kDrawTen = 3 };
/// The animations a draw plays on a sprite: the box opening, and the looping box points.
enum TypeDraw : int { kDrawBoxOpening = 0, kDrawBoxPoint = 1 };

/// The time to the next free draw, counted down from one remaining time so that its three parts always agree.
class DrawCountdown {
public:
    void start(int seconds);
    /// Lowers the remaining time by the frame's seconds; false once it has run out.
    bool advance(float dt);
    bool running() const { return _millis > 0; }
    /// "%02d:%02d:%02d" of the hours, minutes and seconds left.
    std::string text() const;

private:
    std::int64_t _millis = 0;
};

/// Whether gold and bound gold together pay a draw of that price; free draws need nothing.
bool drawAffordable(int kind, int price);

/// Where card `index` of ten lands: five to a row.
engine::Vec2 drawCardPlace(int index);

}  // namespace commerce
