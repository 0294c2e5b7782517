#pragma once

#include <functional>

#include "platform/engine/types.h"

class XAniButton;
class XLayer;
struct XButtonPictures;
struct XPlace;

namespace engine {
class Node;
}
namespace items {
class XBagItem;
}

// The two attention effects of the reward screens: the looping "rewardbtn" sheet on a claimable button, and the
// cached "itemquality4" blink on a reward cell that is ready.

namespace activities {

/// An animated button of the pictures on the layer, calling `onClick`.
XAniButton* addAniButton(XLayer& layer, const XButtonPictures& pictures, const XPlace& place,
                         std::function<void()> onClick, int z = 10);
/// Replaces the button's animation with the looping "rewardbtn" scaled to the frame.
void bindRewardAni(XAniButton& button, engine::Size frame);
/// Draws the node with the gray shader.
void grayOut(engine::Node* node);
/// The cell's effect sprite runs the cached "itemquality4" forever.
void blinkReady(items::XBagItem& cell);

}  // namespace activities
