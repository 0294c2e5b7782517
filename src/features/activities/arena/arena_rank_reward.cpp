/*
 * Previews the reward of one arena rank. init builds an empty description and a sideways list, and
 * SetReward, called after creation, fills both from the rank's table row.
 */
#include "features/activities/arena/arena_rank_reward.h"

#include "data/reward_price_tables.h"
#include "features/items/item_cells.h"
#include "ui/font_manager.h"

namespace activities {

XHSLJRankRewardLayer* XHSLJRankRewardLayer::create() {
    return createScreen<XHSLJRankRewardLayer>();
}

bool XHSLJRankRewardLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png");
    _description = addLabel(std::string{}, centre(233, 266),
                            {.size = 26, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    _list = addList({18, 100, 430, 120}, {100, 120}, 1, {6, 10});
    _list->_horizontal = true;
    _list->setScrollBarVisible(false);
    addButton({"data/commonui/askok1.png", "data/commonui/askok2.png"}, {145, 10}, [this] { close(); });
    return true;
}

void XHSLJRankRewardLayer::SetReward(int rank) {
    const auto* row = data::XHSLJRewardXml::Instance()->gethsljDatabyRank(rank);
    // A rank without a row leaves the panel as init built it, with an empty text and no cells.
    if (row == nullptr) return;
    _description->setString(row->desc);
    // Cells are appended and the list is not cleared first, so one panel serves one SetReward
    // call. showRankReward creates a new panel each time.
    for (const auto& reward : row->reward) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(reward.type_id, reward.amount, reward.quality, reward.sub_quality, false,
                           items::kCellAmount);
        _list->addItem(cell);
    }
}

}  // namespace activities
