#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/node.h"

// The ways into a screen that a player finds in play: the HUD's buttons, the main menu behind the role head, the
// role head's own buttons, and the command links that the sample content writes out.

class XButton;

namespace mirewood_test {

/// The pictures of the HUD's buttons and of its icon bar that open something.
extern const std::vector<const char*> kHudButtons;
/// The main menu's close button.
inline constexpr const char* kMainMenuClose = "data_uiframe_mainui_back1.png";

/// Where the role head's touch area lies, over the head picture at the plate's upper left; false without a HUD.
bool roleHeadTouch(engine::Vec2& at);

/// The shown buttons that a panel or widget holds, in drawing order, but the one drawn by `close` (the node that
/// draws a close button's picture: the button or a child of it).
std::vector<XButton*> buttonsOf(engine::Node& panel, const engine::Node* close);

/// Every command link written out in the sample content, below `sources`: its tables and its texts. Links with
/// format arguments are filled by the code that shows them and are left to its tests.
std::set<std::string> contentLinks(const std::string& sources);

/// Links that rightly open nothing in play against the local server.
bool linkLeadsNowhere(const std::string& link);

}  // namespace mirewood_test
