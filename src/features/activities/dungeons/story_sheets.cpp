/*
 * Keeps the story dungeons' sprite sheets loaded while at least one screen holds them, by counting
 * the holders in g_holders.
 */
#include "features/activities/dungeons/story_sheets.h"

#include "platform/engine/caches.h"

namespace activities {

namespace {

constexpr const char* kSheets[] = {
    "plist/uiframe/dungeon_0.plist", "plist/uiframe/dungeon_1.plist", "plist/uiframe/dungeon_2.plist",
    "plist/uiframe/dungeon_3.plist", "plist/uiframe/dungeon_4.plist", "plist/uiframe/dungeon_5.plist",
    "plist/uiframe/dungeon_6.plist", "plist/uiframe/dungeon_7.plist",
};
int g_holders = 0;

}  // namespace

void holdStorySheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The count goes up even when the sheets are already held, so each hold needs its own release
    // before they can be unloaded.
    if (g_holders++ > 0) return;
    for (const char* sheet : kSheets) {
        if (!frames->isSpriteFramesWithFileLoaded(sheet)) frames->addSpriteFramesWithFile(sheet);
    }
}

void releaseStorySheets() {
    // A release without a holder does nothing, which keeps the count from falling below zero.
    if (g_holders == 0 || --g_holders > 0) return;
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) frames->removeSpriteFramesFromFile(sheet);
}

}  // namespace activities
