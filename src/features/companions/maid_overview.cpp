/*
 * Builds a still summary page from the maid cache: four lines of counts, then up to five lines of
 * bonus. All of it is read once in init and nothing here listens for changes, so a later change in
 * the cache does not reach a page already built.
 */
#include "features/companions/maid_overview.h"

#include "data/maid_tables.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/ui_host.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kOwned{11000690};
constexpr TextId kSuits{11000691};
constexpr TextId kPlaced{11000692};
constexpr TextId kGrids{11000693};
constexpr int kSuitsPerGrid = 15;

}  // namespace

XMaidYanLiuXiangPage* XMaidYanLiuXiangPage::create() {
    return createScreen<XMaidYanLiuXiangPage>();
}

bool XMaidYanLiuXiangPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addPicture("data/maid/attr/beijing.jpg", centre(480, 280), -1);
    addFrame("data/commonui/frame3.png");
    // Layer 1 lifts this picture above the frame, while the background went to -1 to stay beneath
    // it.
    addPicture("data/maid/attr/fg.png", {470, 30}, 1);
    auto* cache = XMaidCache::Instance();
    // The bonus recounts the complete suits, which the second line shows.
    const auto bonus = cache->getAllGridMaidAttrAdd();
    const int owned = static_cast<int>(cache->_own.m_nvpu_list.size());
    const int grids = cache->getMyAllGridNum();
    const XLabelStyle style{.size = 24, .color = kYellow};
    addLabel(formatText(kOwned, owned, static_cast<int>(data::XMaidXml::Instance()->getAllList().size())), {515, 446},
             style);
    // The total grows with the open grids: two grids give 2 x 15 = 30 suits.
    addLabel(formatText(kSuits, cache->_activeSuitCount, kSuitsPerGrid * grids), {515, 409}, style);
    addLabel(formatText(kPlaced, cache->getMyAllGridMaidNum(), owned), {515, 372}, style);
    addLabel(formatText(kGrids, grids), {515, 335}, style);
    const float ys[] = {220, 185, 148, 111, 74};
    // There is room for five bonuses. A sixth would not be drawn, and a shorter list leaves the
    // lower positions empty.
    for (std::size_t i = 0; i < bonus.size() && i < std::size(ys); ++i) {
        addLabel(items::formatItemText(
                     items::XBagCache::GetAttrItemByTypeValue(bonus[i].m_attr_type, bonus[i].m_attr_value)),
                 {580, ys[i]}, style);
    }
    return true;
}

}  // namespace companions
