#pragma once

namespace commerce {

enum XShopPages : int { kPageMall = 1, kPageDraw = 2, kPageRecharge = 3, kPageChargeReward = 4 };

/// A new shop at a page: pushed, or put in place of the current screen.
void openShopAt(int page, bool replace);
/// The shop button of the recharge and stamina boxes: recharge switches an open shop to its recharge page instead
/// of opening another.
void openShopFromPrompt(int page, bool replace);

}  // namespace commerce
