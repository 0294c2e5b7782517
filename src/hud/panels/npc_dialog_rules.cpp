#include "hud/panels/npc_dialog_rules.h"

#include <cmath>

XButtonPictures missionButtonPictures(bool moreLines, int status) {
    if (moreLines) return {"data/npc/jixu1.png", "data/npc/jixu2.png"};
    if (status == 1) return {"data/npc/linqu1.png", "data/npc/linqu2.png"};
    return {"data/npc/tijiao1.png", "data/npc/tijiao2.png"};
}

bool walkedAway(int ownX, int ownY, int npcX, int npcY) {
    const auto dx = static_cast<float>(ownX - npcX);
    const auto dy = static_cast<float>(ownY - npcY);
    return std::sqrt(dx * dx + dy * dy) > 5.0f;
}

int talkLineIndex(std::size_t count, double r) {
    if (count == 0) return -1;
    const auto index = static_cast<std::size_t>(static_cast<double>(count) * r);
    return static_cast<int>(index < count ? index : count - 1);
}
