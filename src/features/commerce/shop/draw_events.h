#pragma once

namespace commerce {

/// The local event of a draw the server refused.
inline constexpr const char* kEventDrawRefused = "event_shop_draw_refused";

}  // namespace commerce
