#pragma once

// The sprite sheets of the story-dungeon screens. The chapter map and the stronghold dialog each hold them while
// they live; a dialog opened by a link without the map loads them too, and the last one to go unloads them.

namespace activities {

void holdStorySheets();
void releaseStorySheets();

}  // namespace activities
