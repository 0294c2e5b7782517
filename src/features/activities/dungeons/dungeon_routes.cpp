// The screen functions of the dungeons: each screen is made and pushed.

#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/dungeons/story_map.h"
#include "features/activities/dungeons/stronghold_detail.h"
#include "features/activities/dungeons/under_palace.h"
#include "game/navigation.h"

namespace nav {

void openDungeonHub(int page) {
    auto* hub = activities::XDungeon::create();
    if (hub == nullptr) return;
    // The page is chosen before the push, so the hub comes up with its content in place.
    hub->setPage(page);
    hub->push();
}

void openStoryDungeonChapters() {
    // The map takes no argument here; the chapter to show is passed through XFBData.
    if (auto* map = activities::XJHLL::create()) map->push();
}

void openStoryDungeonChapter(int chapter) {
    auto* fb = XFBData::Instance();
    // A chapter that is not open yet is replaced by the last open one. The choice must be stored
    // before the map is created, so that it is there from the start.
    fb->_chosenChapter = fb->isChapterOpen(chapter) ? chapter : fb->getLastOpenChapter();
    openStoryDungeonChapters();
}

void openStoryDungeonInfo(int id) {
    auto* info = activities::XJHLLInfo::create();
    if (info == nullptr) return;
    info->setGoodsInfo(id, 0);
    info->push();
}

void openUnderPalace() {
    // Shown with show(), while the other screens here are pushed.
    if (auto* palace = activities::XDiGong::create()) palace->show();
}

}  // namespace nav
