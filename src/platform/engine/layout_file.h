#pragma once

#include <string>
#include <string_view>

#include "platform/engine/node.h"

// The editor layouts that the game opens ("ccs/....csb"), in a small text format of our own: a first line
// "mirewood-layout 1", then one element a line ("size W H", "picture NAME FILE X Y", "button NAME NORMAL PRESSED X
// Y"), '#' starting a comment. A layout becomes a node of the given size whose children are the elements, each a
// sprite named by its element with its lower-left corner at its place; a button keeps its pressed picture in a
// hidden child named "pressed". Layouts are data files of the packs, so a line that does not read is skipped.

namespace engine {

/// The layout read from the text; null when its first line is not the format's.
Node* readLayout(std::string_view text);
/// The layout of a file on the search paths; null when it is missing or not a layout.
Node* loadLayout(const std::string& file);

}  // namespace engine
