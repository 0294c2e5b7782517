/*
 * Puts a fixed list of sprite sheets into the engine's shared frame cache, from which their frames
 * can then be fetched by name.
 */
#include "hud/panels/hud_sheets.h"

#include "platform/engine/caches.h"

void loadHudSheets() {
    static constexpr const char* kSheets[] = {
        "plist/uiframe/mainui_menu1.plist",   "plist/uiframe/mainui_menu2.plist",  "plist/uiframe/mainui_menu3.plist",
        "plist/uiframe/mainui_back.plist",    "plist/uiframe/mainui_head.plist",   "plist/uiframe/mainui_target.plist",
        "plist/uiframe/mainui_ring.plist",    "plist/uiframe/mainui_hpbars.plist", "plist/uiframe/mainui_mpbar.plist",
        "plist/uiframe/mainui_tilibar.plist", "plist/uiframe/mainui_small.plist",  "plist/uiframe/mainui_icons.plist",
        "plist/uiframe/mainui_strip.plist",   "plist/uiframe/bufficon.plist",      "plist/uiframe/mainui_level.plist",
        "plist/uiframe/guide_icons.plist",    "plist/uiframe/mainui_wifi.plist",
    };
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) {
        // The cache is asked first, so a repeated call skips the sheets it still holds and loads
        // only those that have been dropped since.
        if (!cache->isSpriteFramesWithFileLoaded(sheet)) cache->addSpriteFramesWithFile(sheet);
    }
}
