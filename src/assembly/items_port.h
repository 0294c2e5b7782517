#pragma once

#include "features/items/ui_host.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"

// The item rules' view of the rest of the game: the main mission, the dungeon flag of the map, the money format,
// the chat's system lines, the own maids, the bag screen, the new-item prompt, the goods fly-in, the top layer's
// effects, the shortcut bar's potion, the loudspeaker, the command links and the needle screens.

namespace assembly {

class ItemsPort : public items::XItemsUiHost {
public:
    int mainMissionId() const override;
    bool inDungeon() const override;
    std::string formatSilver(long long amount) const override;
    void systemChat(const items::ItemText& text) override;
    void promptWear(const proto::p_goods& goods, bool cancelDisabled) override;
    bool ownsMaidOfCard(int cardTypeId) const override;
    void showGetMaid(int quality, int picture) override;
    bool bagScreenOpen() const override;
    void bagScreenUpdate(float seconds) override;
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override;
    void effect(const data::GCUiEffect& effect, const std::string& picture) override;
    void refreshShortcutPotion() override;
    void openLoudspeaker(int goodsId) override;
    void runLink(const std::string& link) override;
    bool hasDungeonPanel() const override;
    void refreshMaidLevelUpConfirm() override;
    engine::Node* makeNeedlePage(const proto::p_jinzhen_info& needle) override;
    void openNeedleLevelUp(const proto::p_jinzhen_info& needle) override;
    void openNeedleGrowth(int needleId) override;
};

}  // namespace assembly
