#pragma once

#include <array>
#include <string>

#include "protocol/messages/role/p_other_role_info.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "ui/layer.h"

namespace engine {
class ProgressTimer;
}

// Pieces shared by the own and the other player's character pages: the nine attribute rows, a head picture drawn
// at a size, and a left-to-right progress bar.

namespace character {

/// One attribute row: its caption and where the own role and another player keep its value.
struct XAttributeRow {
    TextId caption;
    int (*own)(const proto::p_role_base& base);
    int (*other)(const proto::p_other_role_info& info);
};

/// Attack, guard, HP, inner attack, inner guard, critical, hit, toughness and dodge, in screen order.
extern const std::array<XAttributeRow, 9> kAttributeRows;
inline constexpr float kAttributeRowWidth = 200;
/// Where a row's background goes: five rows down the left column, four down the right.
engine::Vec2 attributeRowPlace(std::size_t row);

/// Both textures of the button show the head picture, which is scaled to a square of `side`; an empty path or a
/// photo that cannot be drawn shows the career's picture.
void showHeadOnButton(XButton* button, const std::string& path, int career, float side);
/// The same for a sprite.
void showHeadOnSprite(engine::Sprite* sprite, const std::string& path, int career, float side);

/// A bar that fills from the left, its lower-left corner at the point.
engine::ProgressTimer* addProgressBar(XLayer& layer, const std::string& picture, engine::Vec2 at);

}  // namespace character
