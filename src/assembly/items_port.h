#pragma once

#include "features/items/ui_host.h"

// The item rules' view of the rest of the game: the main mission, the dungeon flag of the map, the money format,
// the chat's system lines, the bag screen, the goods fly-in, the shortcut bar's potion and the command links.

namespace assembly {

class ItemsPort : public items::XItemsUiHost {
public:
    int mainMissionId() const override;
    bool inDungeon() const override;
    std::string formatSilver(long long amount) const override;
    void systemChat(const items::ItemText& text) override;
    bool bagScreenOpen() const override;
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override;
    void refreshShortcutPotion() override;
    void runLink(const std::string& link) override;
    bool hasDungeonPanel() const override;
};

}  // namespace assembly
