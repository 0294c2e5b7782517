#pragma once

#include <string>

#include "platform/engine/types.h"

// The engine nodes the units' plates and marks are made of: labels in the game's fonts, pictures that may be
// missing, and animations from the engine's cache that may not be there.

namespace engine {
class Node;
class Label;
class Sprite;
class Scale9Sprite;
class ProgressTimer;
}  // namespace engine

namespace unit_nodes {

/// A label in the game's TTF font (the system font when none is set).
engine::Label* ttfLabel(const std::string& text, float size);
engine::Label* systemLabel(const std::string& text, float size);
/// A picture; an empty sprite when the file is missing.
engine::Sprite* picture(const std::string& file);
/// A nine-slice picture, drawn from the shared pages where it fits there, so that it batches with the plates' texts
/// around it; an empty one when the file is missing.
engine::Scale9Sprite* nineSliceOnPages(const std::string& file, const engine::Rect& capInsets);
/// A sprite running the named animation of the engine's cache for ever; without that animation it shows nothing.
engine::Sprite* animatedForever(const std::string& animation);
/// A horizontal bar over the picture, filling from the left.
engine::ProgressTimer* horizontalBar(const std::string& file, engine::Vec2 midpoint);
/// The colour of 0xRRGGBB.
engine::Color3B rgb(int value);
/// Removes the node from its parent (with clean-up) and clears the pointer.
void drop(engine::Node*& node);

}  // namespace unit_nodes
