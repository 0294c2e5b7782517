#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"

// Walks the running scene the way a player sees it: finds nodes by the picture they draw (a file as it was named
// when loaded, or a frame of a sprite sheet) or by the text they show, in drawing order, so that the last match is
// the front-most one.

namespace mirewood_test {

struct NodeQuery {
    /// A picture file ("data/commonui/close1.png") or a sheet frame name.
    std::optional<std::string> picture;
    /// The whole text shown.
    std::optional<std::string> text;
    /// Only nodes that show: running, visible with all their ancestors and not fully transparent.
    bool shownOnly = true;
};

/// Reads the text a node shows; std::nullopt for a node that shows none. Each kind of text node (the toolkit's,
/// the engine's labels) registers one.
using TextReader = std::function<std::optional<std::string>(const engine::Node& node)>;
void registerTextReader(TextReader reader);
/// The text of the node by the registered readers.
std::optional<std::string> textOf(const engine::Node& node);

/// The picture file the node draws, if it is a sprite of a whole file.
std::optional<std::string> pictureFileOf(const engine::Node& node);
/// The node draws the named picture: a sprite of that file, or of that sheet frame.
bool drawsPicture(const engine::Node& node, std::string_view name);

/// The node is running and it and all its ancestors are visible with some opacity.
bool isShown(const engine::Node& node);

/// The matches below `root` (the root included), in drawing order.
std::vector<engine::Node*> findNodes(engine::Node& root, const NodeQuery& query);

/// Calls `visit` for every node below `root`, in drawing order.
void forEachNode(engine::Node& root, const std::function<void(engine::Node&)>& visit);

/// Text that still holds a printf conversion ("%d", "%s", "%.1f"): a format that went out without its arguments.
bool looksUnformatted(std::string_view text);

}  // namespace mirewood_test
