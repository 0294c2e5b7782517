#pragma once

#include <functional>
#include <string>
#include <vector>

#include "features/items/boost/wash_rules.h"
#include "features/items/item_rules.h"
#include "ui/layer.h"

class XPanel;

// The widgets that the item screens repeat: rows of attribute names and values, star rows, the blinking
// sub-quality mark and the plist animations of the interface effects. Each screen gives only its layout.

namespace items {

/// A colour of the game's 0xRRGGBB numbers.
engine::Color3B rgb(int colour);
engine::Color3B rgb(const Rgb& colour);

/// An animation of the numbered sheets "plist/uieffect/<name>_<n>.plist" and their frames
/// "data_uieffect_<name>_<n>.png"; null when it has no frame.
engine::Animation* plistAnimation(const std::string& name, float secondsPerFrame);

/// Where a table of rows goes: the first row's place, the step to the next column and the next row, how many
/// columns, and the background, name and value of a row relative to its place.
struct RowLayout {
    engine::Vec2 origin;
    engine::Vec2 columnStep{0, 0};
    engine::Vec2 rowStep{0, 0};
    int columns = 1;
    std::string background;
    engine::Vec2 namePlace{20, 5};
    engine::Vec2 valuePlace{79, 5};
    engine::Color3B colour = engine::Color3B::WHITE;
    float size = 22;
};

/// Rows of attribute names and values; the colour may be given per row. Returns the value labels.
std::vector<XTextNode*> addAttrRows(engine::Node* parent, const std::vector<AttrRow>& rows, const RowLayout& layout,
                                    const std::vector<engine::Color3B>& colours = {});
/// The most stars a row of them draws: more than the highest quality gives, and all that a panel's column has room
/// for; a server's count beyond it draws that many.
inline constexpr int kMostStars = 10;
/// Stars playing the "star1" animation, the first at `first`, each `step` further; at most `kMostStars`.
void addStars(engine::Node* parent, int count, engine::Vec2 first, engine::Vec2 step);
/// The blinking "+" and number of a sub-quality above the first two steps; nothing for 0.
void addSubQualityMark(engine::Node* parent, int plus, engine::Vec2 at);

/// The dressing of the full-screen item screens (the bag, the depot): background, mask, the frame, the close
/// button, and the equipment and goods tabs.
XTabHost* dressItemScreen(XPanel& screen, const std::string& frame, std::function<void()> onEquipment,
                          std::function<void()> onGoods);

/// A label at a place in a colour.
XTextNode* addText(engine::Node* parent, const std::string& text, engine::Vec2 at, float size = 22,
                   engine::Color3B colour = engine::Color3B::WHITE, engine::Vec2 anchor = {0, 0});
/// A section heading on a bar, a sibling of it in `parent`: `indent` in from the bar's left and in the middle of the
/// bar's height, so that it stays within the bar whatever the font's height.
XTextNode* addBarHeading(engine::Node* parent, const engine::Node& bar, const std::string& text, float indent,
                         float size, engine::Color3B colour);

}  // namespace items
