#pragma once

#include <string>
#include <vector>

#include "platform/engine/node.h"

// The layout check of a screen's texts: no two labels that show overlap, and none runs past the panel that holds
// it (or past the screen). Each problem is one readable line naming both texts and where they stand.

namespace mirewood_test {

std::vector<std::string> labelLayoutProblems(engine::Node& root, engine::Size screen);

/// The window box of a node's own content.
engine::Rect windowBox(const engine::Node& node);

}  // namespace mirewood_test
