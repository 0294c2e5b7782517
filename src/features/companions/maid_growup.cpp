/*
 * Builds the page that feeds growth material to the current maid, and the list from which that
 * material is chosen. The one-key button and the list both end in updateSelect, which spreads the
 * stacks over the cells one unit each and prices them. The cells are the selection itself: the
 * request is read back from them, and the reply replaces the cached maid, re-sorts the cache and
 * redraws the page. The maid is taken from the current id in XMaidCache, which must be set before
 * the page is created.
 */
#include "features/companions/maid_growup.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/maid_tables.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_rules.h"
#include "features/companions/maid_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_widgets.h"
#include "features/services/game_services.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kLineCaption{17000011};
constexpr TextId kLockedLine{11000632};
constexpr TextId kNoMaterial{17000033};
constexpr TextId kListTitle{11001032};
constexpr int kQualityNames = 11000322;
constexpr int kHelpGrowUp = 29;
constexpr float kCountSeconds = 0.5f;
constexpr float kSilverSize = 24;
constexpr float kSilverWidth = 117;  // from the label's place to the button beside the plate

// Works on its own copy of the bag's general items. The sort is stable and the filter keeps the
// order, so stacks that SortBag2 treats as equal stay in bag order. Without growth material the
// result is empty.
std::vector<proto::p_goods> materialStacks() {
    auto goods = items::XBagCache::Instance()->GetBagGeneralItems(true);
    std::stable_sort(goods.begin(), goods.end(), items::SortBag2);
    std::erase_if(goods, [](const proto::p_goods& g) { return g.m_type != kGrowMaterialType; });
    return goods;
}

}  // namespace

XMaidGrowupPage* XMaidGrowupPage::create() {
    return createScreen<XMaidGrowupPage>();
}

XMaidGrowupPage::XMaidGrowupPage() {
    listen(&XMaidGrowupPage::recv_nvpu_chengzhang);
}

bool XMaidGrowupPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addPicture("data/maid/maid/frame1.png", {0, -2});
    _lines = engine::Node::create();
    addChild(_lines, 3);
    _title = addLabel("", centre(150, 370), {.size = 32, .anchor = {0.5f, 0.5f}});
    addPicture("data/maid/addcz.png", centre(150, 330));
    addPicture("data/maid/levelup/gird.png", {10, 20});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {235, 16}, &XMaidGrowupPage::onButtonHelp);
    for (int k = 0; k < kCells; ++k) {
        auto* cell = items::XBagItem2::create(100, 120);
        // Three columns 115 apart and two rows 150 apart: cell 0 stands at (268, 220), and cell 4,
        // in column 1 of row 1, at (383, 70).
        cell->setPosition(
            {318 + 115.0f * static_cast<float>(k % 3) - 50, 280 - 150.0f * static_cast<float>(k / 3) - 60});
        cell->setTag(k);
        cell->setTarget([this](items::XBagItem2* touched) {
            onBagItemSelect(touched);
            return true;
        });
        addChild(cell, 4);
        _cells[static_cast<std::size_t>(k)] = cell;
        // The amount fed stands in the cell's lower right corner, over the picture and clear of the next cell.
        _counts[static_cast<std::size_t>(k)] = addLabel(
            "X1", {268 + 115.0f * static_cast<float>(k % 3) + 94, 220 - 150.0f * static_cast<float>(k / 3) + 24},
            {.size = 18, .anchor = {1, 0}});
        _counts[static_cast<std::size_t>(k)]->setLocalZOrder(5);
    }
    addPicture("data/commonui/di2.png", centre(380, 45))->setScale(0.6f);
    addPicture("data/commonui/silver.png", centre(330, 45));
    _silver = addLabel("", {350, 33}, {.size = kSilverSize});
    _oneKey = addButton({"data/maid/maid/select1.png", "data/maid/maid/select2.png", ""}, {473, 19},
                        &XMaidGrowupPage::onButtonClickSelect);
    // Shares its place with the one-key button, so one of the two has to be hidden: grow-up at the
    // start, one-key once updateSelect has been given stacks.
    _grow = addButton({"data/maid/maid/growup1.png", "data/maid/maid/growup2.png", ""}, {473, 19},
                      &XMaidGrowupPage::onButtonClickGrowup);
    _grow->setVisible(false);
    _last.fill(0);
    reset();
    showSilver(0);
    return true;
}

void XMaidGrowupPage::onButtonHelp() {
    XMaidCache::Instance()->events().showHelp(kHelpGrowUp);
}

// Empties the cells before looking anything up, so they are cleared even when the maid or its
// level row is missing; title and lines then stay as they were. The price and the two buttons are
// left to the callers.
void XMaidGrowupPage::reset() {
    for (int k = 0; k < kCells; ++k) {
        _cells[static_cast<std::size_t>(k)]->ResetGoodsData();
        _counts[static_cast<std::size_t>(k)]->setVisible(false);
    }
    auto* cache = XMaidCache::Instance();
    const auto* maid = data::XMaidXml::Instance()->getData(cache->_currentMaidId);
    const auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    const auto* level = owned ? data::XMaidLevelXml::Instance()->getData(owned->m_level) : nullptr;
    if (!maid || !level) return;
    const auto title = maidLevelTitle(owned->m_level);
    _title->setString(title.text);
    _title->setTextColor(engine::Color4B(qualityRgb(title.quality)));
    _lines->removeAllChildren();
    for (int i = 0; i < 5; ++i) {
        const float y = 263 - 42.0f * static_cast<float>(i);
        auto& last = _last[static_cast<std::size_t>(i)];
        // The maid has one wash attribute per open line: with three entries, i = 3 and i = 4 are
        // drawn as locked. The index counts from 0, but qualities and the growth helpers count
        // from 1, hence i + 1.
        if (static_cast<std::size_t>(i) >= owned->m_xilian_attrs.size()) {
            addMaidText(_lines, formatText(kLockedLine, textOf(TextId{kQualityNames + i})), {20, y}, 22,
                        qualityRgb(i + 1));
            last = 0;
            continue;
        }
        addMaidText(_lines, textOf(kLineCaption), {15, y}, 20, qualityRgb(i + 1));
        const int growth = maidGrowth(owned->m_exps, i + 1);
        const int cz = levelFactor(*level, i + 1);
        const int cap = growthCap(cz, maid->staradd);
        // Widened before multiplying, since the product of two table values could pass the int
        // range. The bar takes a percentage: cz 50, staradd 200 and growth 25 make full 10000, and
        // 25 * 10000 / 10000 gives 25. A full of zero draws an empty bar instead of dividing by
        // it.
        const long long full = static_cast<long long>(cz) * maid->staradd;
        addBar(_lines, {93, 268 - 42.0f * static_cast<float>(i) - 9}, "data/maid/maid/ptbg.png",
               "data/maid/maid/ptfg.png", full > 0 ? static_cast<float>(growth * 10000LL / full) : 0.0f);
        // Zero means that no growth has been shown yet, so a first drawing stands still. When a
        // feed raises a line from 120 to 150, the label counts between the two and the cap gets a
        // text of its own. The cap's place follows the final number at 9 per digit: three digits
        // put it at 110 + 27 = 137.
        if (last != 0 && last != growth) {
            auto* counting = XLabel::createWithTTF("", XFontManager::TTFFont(), 15);
            if (!counting) continue;
            counting->setAnchorPoint({0, 0});
            counting->setPosition({110, y + 2});
            counting->setTextColor(engine::Color4B(engine::Color3B::WHITE));
            counting->setStringWithEffect(last, growth, kCountSeconds, true);
            _lines->addChild(counting, 5);
            const float shift = 9.0f * static_cast<float>(std::to_string(growth).size());
            addMaidText(_lines, formatText("/%d", cap), {110 + shift, y + 2}, 15, engine::Color3B::WHITE);
        } else {
            addMaidText(_lines, formatText("%d/%d", growth, cap), {110, y + 2}, 15, engine::Color3B::WHITE);
        }
        last = growth;
    }
}

void XMaidGrowupPage::onButtonClickSelect() {
    const auto general = items::XBagCache::Instance()->GetBagGeneralItems(true);
    if (general.empty()) return features::toastText(kNoMaterial.value);
    const auto taken = oneKeyGrowStacks(general);
    if (taken.empty()) return features::toastText(kNoMaterial.value);
    updateSelect(taken);
}

// Replaces the whole selection rather than adding to it. An empty list clears the cells and shows
// the price of no units, but does not swap the buttons.
void XMaidGrowupPage::updateSelect(const std::vector<proto::p_goods>& stacks) {
    if (!stacks.empty()) {
        _oneKey->setVisible(false);
        _grow->setVisible(true);
    }
    for (int k = 0; k < kCells; ++k) {
        _cells[static_cast<std::size_t>(k)]->ResetGoodsData();
        _counts[static_cast<std::size_t>(k)]->setVisible(false);
    }
    // growCells must return at most kCells units, since the loop indexes the cell and label arrays
    // by its size without a further check.
    const auto units = growCells(stacks);
    for (std::size_t k = 0; k < units.size(); ++k) {
        _cells[k]->setGoodsData(units[k], 0);
        _counts[k]->setVisible(true);
    }
    showSilver(growPrice(units, data::XGameConfigXml::Instance()->maidGrowCostRate));
}

std::vector<proto::p_goods> XMaidGrowupPage::GetCarialVec() const {
    std::vector<proto::p_goods> goods;
    for (const auto* cell : _cells) {
        const auto& g = cell->goods();
        // An id of zero or less marks an empty cell. Cells with the ids 7, 7, 9 and three empty
        // ones give two entries, 7 and 9, in cell order, because the list marks stacks and not
        // units.
        if (g.m_id <= 0) continue;
        if (std::none_of(goods.begin(), goods.end(), [&](const auto& other) { return other.m_id == g.m_id; })) {
            goods.push_back(g);
        }
    }
    return goods;
}

void XMaidGrowupPage::onBagItemSelect(items::XBagItem2*) {
    auto* list = XMaidGrowupSelectLayer::create();
    if (!list) return;
    list->setSelectGoods(GetCarialVec());
    list->push();
}

void XMaidGrowupPage::onButtonClickGrowup() {
    // The buttons swap before the request goes out, so a second tap on grow-up cannot send the
    // same units while the reply is pending. The cells keep their goods until then, because
    // send_nvpu_chengzhang reads them.
    _oneKey->setVisible(true);
    _grow->setVisible(false);
    send_nvpu_chengzhang();
}

void XMaidGrowupPage::send_nvpu_chengzhang() {
    std::vector<proto::p_goods> units;
    for (const auto* cell : _cells) units.push_back(cell->goods());
    proto::m_nvpu_chengzhang_tos request;
    request.m_nvpu_id = XMaidCache::Instance()->_currentMaidId;
    request.m_items = growFeed(units);
    features::sendMessage(request);
}

void XMaidGrowupPage::recv_nvpu_chengzhang(const proto::m_nvpu_chengzhang_toc& reply) {
    auto* cache = XMaidCache::Instance();
    auto* owned = cache->getMaidInfo(cache->_currentMaidId);
    if (!owned) return;
    *owned = reply.m_nvpu;
    // The new record is already in the cache, so the sort sees the new values. Sorting may move
    // records, so the owned pointer is not used after it and reset looks the maid up again.
    cache->sortNvpuByLevelAndAttr();
    reset();
    showSilver(0);
}

void XMaidGrowupPage::showSilver(long long amount) {
    // The price fits between the silver icon and the button beside its plate.
    _silver->setFontSize(kSilverSize);
    // The full size is restored first, because a longer price may have left the label shrunk, and
    // shrinkToWidth has to measure the new text.
    _silver->setString(items::itemsHost().formatSilver(amount));
    _silver->shrinkToWidth(kSilverWidth, 12);
}

// --- The material list ---------------------------------------------------------------------------------------

XMaidGrowupSelectLayer* XMaidGrowupSelectLayer::create() {
    return createScreen<XMaidGrowupSelectLayer>();
}

XMaidGrowupSelectLayer::XMaidGrowupSelectLayer() {
    setTag(kTag);
}

bool XMaidGrowupSelectLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screenhalf.png");
    addLabel(kListTitle, centre(215, 513), {.size = 30, .anchor = {0.5f, 0.5f}});
    _list = addList({5, 90, 414, 390}, {100, 120}, 4, {2, 10});
    _list->setScrollBarVisible(false);
    for (const auto& goods : materialStacks()) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(goods,
                           items::kCellStars | items::kCellAmount | items::kCellLevel | items::kCellQualityAnimation);
        const int index = _list->size();
        cell->setTarget([this, index](items::XBagItem2* touched) {
            onListItemSelected(touched, index);
            return true;
        });
        _list->addItem(cell);
    }
    addButton({"data/equipboost/btnok1.png", "data/equipboost/btnok2.png", ""}, {119, 16},
              &XMaidGrowupSelectLayer::onButtonClickOk);
    return true;
}

void XMaidGrowupSelectLayer::setSelectGoods(const std::vector<proto::p_goods>& goods) {
    _chosen.clear();
    if (goods.empty()) return;
    _chosen = goods;
    for (int i = 0; i < _list->size(); ++i) {
        auto* cell = dynamic_cast<items::XBagItem2*>(_list->getItem(i));
        if (!cell) continue;
        const bool chosen =
            std::any_of(goods.begin(), goods.end(), [&](const auto& g) { return g.m_id == cell->goods().m_id; });
        if (chosen) cell->SetSelect(true);
    }
}

void XMaidGrowupSelectLayer::onListItemSelected(items::XBagItem2* cell, int) {
    if (!cell) return;
    const int id = cell->goods().m_id;
    // Taking a stack back comes before the limit check, so it still works with six chosen; a
    // seventh is ignored without a message. The limit counts stacks, not units.
    if (cell->isSelected()) {
        cell->SetSelect(false);
        std::erase_if(_chosen, [&](const proto::p_goods& g) { return g.m_id == id; });
        return;
    }
    if (_chosen.size() >= kMaxChosen) return;
    cell->SetSelect(true);
    _chosen.push_back(cell->goods());
}

// The list keeps no link to the page that opened it and finds it through the detail panel's tag.
// If another page is showing there, the choice is dropped. The list closes last, because
// updateSelect reads _chosen by reference.
void XMaidGrowupSelectLayer::onButtonClickOk() {
    if (auto* detail = dynamic_cast<XMaidAttrLayer*>(LayerManager::Instance()->getDialogByTag(XMaidAttrLayer::kTag))) {
        if (auto* page = dynamic_cast<XMaidGrowupPage*>(detail->page())) page->updateSelect(_chosen);
    }
    close();
}

}  // namespace companions
