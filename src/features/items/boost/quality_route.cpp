/*
 * Lays out and drives the route screen of one equipment: a horizontal strip of step cells above a
 * list of materials. The goods arrive through setSelectGoods after creation, since init only
 * builds empty lists. That call fills the strip, selects a cell and hands its goods to
 * ShowConsumeItem, which lists the materials; a touched cell reaches the same method through
 * onListItemSelected. The boost panel is hidden in the constructor and shown again in the
 * destructor, so its visibility follows the lifetime of this object.
 */
#include "features/items/boost/quality_route.h"

#include <cstdint>

#include "data/equip_tables.h"
#include "data/item_table.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/quality_up_rules.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/source_panels.h"
#include "foundation/saturating.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kStepMaterials{11100008};
constexpr TextId kFirstStep{11100015};

// Looks the panel up by tag on each call instead of keeping a pointer, so a boost panel that is no
// longer open is simply skipped.
void showBoostPanel(bool shown) {
    if (auto* panel = LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag)) panel->setVisible(shown);
}

}  // namespace

XBoostQualityUpLineItem* XBoostQualityUpLineItem::create() {
    return engine::makeInit<XBoostQualityUpLineItem>();
}

XBoostQualityUpLineItem::XBoostQualityUpLineItem()
    : XMaterialRow({.background = "data/equipboost/qualityup/itembg.png",
                    .name = {140, 75},
                    .nameSize = 30,
                    .count = {140, 16},
                    .desc = {160, 50},
                    .hard = {380, 50},
                    .go = {"data/equipboost/qualityup/goto1.png", "data/equipboost/qualityup/goto2.png",
                           "data/equipboost/qualityup/goto3.png"},
                    .goAt = {479, 17}}) {}

XBoostQualityUpLineLayer* XBoostQualityUpLineLayer::create() {
    return createScreen<XBoostQualityUpLineLayer>();
}

XBoostQualityUpLineLayer::XBoostQualityUpLineLayer() {
    setTag(kTag);
    // Sent just when the host doesn't hold the dungeon panel yet; the screen goes on opening
    // without waiting for the reply.
    if (!itemsHost().hasDungeonPanel()) {
        proto::m_jh_fb_panel_tos ask;
        itemsHost().send(ask);
    }
    showBoostPanel(false);
}

XBoostQualityUpLineLayer::~XBoostQualityUpLineLayer() {
    showBoostPanel(true);
}

bool XBoostQualityUpLineLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    addTitle(PANEL_POS_TITLE, "data/equipboost/title_qualityup_line.png");
    addCloseButton(PANEL_POS_CLOSE, "data/commonui/return1.png", "data/commonui/return2.png", "");
    _route = addList({{44, 403}, {874, 110}}, {100, 110}, 1, {10, 0});
    _route->_horizontal = true;
    // Two rows fit the box: 116 + 20 + 116 = 252 of its 258 points.
    _materials = addList({{140, 72}, {678, 258}}, {678, 116}, 1, {0, 20});
    addPicture("data/commonui/line1.png", {294, 356});
    addPicture("data/commonui/lanmu.png", {140, 339});
    _header = addLabel(kStepMaterials, {150, 345}, {.size = 22, .color = engine::Color3B::BLACK});
    addPicture("data/equipboost/qualityup/down.png", {456, 29});
    _decoration = engine::Node::create();
    addChild(_decoration);
    return true;
}

void XBoostQualityUpLineLayer::setSelectGoods(const proto::p_goods& goods) {
    _goods = goods;
    auto advanced = goods;
    const auto step = advancedStep(goods);
    advanced.m_quality = step.quality;
    advanced.m_sub_quality = step.subQuality;
    _route->reset();
    // The selected pointer refers to a cell of the strip just reset, so it has to be dropped with
    // it.
    _selected = nullptr;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    const auto* steps = data::XEquipBoostQualityupXml::Instance();
    XBagItem* match = nullptr;
    XBagItem* last = nullptr;
    // The route runs over the qualities of the step table only, however far the server's numbers reach.
    const auto& rows = steps->all();
    // An empty table has no first or last row to read, so it gives an empty route. Without an item
    // record the route starts at the goods' own quality. The + 1 is done in 64 bits so that a very
    // large maximum from the server can't overflow an int.
    const auto route =
        rows.empty() ? sat::Steps{}
                     : sat::stepsWithin(item ? item->quality : goods.m_quality, std::int64_t{goods.m_max_quality} + 1,
                                        rows.begin()->first.quality, rows.rbegin()->first.quality);
    for (const int quality : route) {
        for (int sub = steps->getMinSubQuality(quality); sub <= steps->getMaxSubQuality(quality); ++sub) {
            auto shown = goods;
            shown.m_quality = quality;
            shown.m_sub_quality = sub;
            auto* cell = XBagItem::create(100, 100);
            cell->setGoodsData(shown, kCellQualityAnimation);
            cell->setTarget([this](XBagItem* touched) {
                onListItemSelected(touched);
                return true;
            });
            _route->addItem(cell);
            // The first cell at the advanced step wins; the last cell built is remembered as the
            // fallback.
            if (!match && quality == advanced.m_quality && sub == advanced.m_sub_quality) match = cell;
            last = cell;
        }
    }
    if (match) {
        match->SetSelect(true);
        match->SetCurIco(true);
        _selected = match;
        ShowConsumeItem(advanced);
    } else if (last) {
        // The advanced step has no cell on this route, so the last one is selected, without the
        // SetCurIco mark.
        last->SetSelect(true);
        _selected = last;
        ShowConsumeItem(last->goods());
    }
}

void XBoostQualityUpLineLayer::onListItemSelected(XBagItem* cell) {
    for (int i = 0; i < _route->size(); ++i) {
        // Comparing pointers selects the touched cell and clears the others in one pass.
        if (auto* other = dynamic_cast<XBagItem*>(_route->getItem(i))) other->SetSelect(other == cell);
    }
    _selected = cell;
    ShowConsumeItem(cell->goods());
}

void XBoostQualityUpLineLayer::ShowConsumeItem(const proto::p_goods& step) {
    SetGoodsQuality(_decoration, step);
    const auto rows = listConsumedRows<XBoostQualityUpLineItem>(*_materials, step);
    _header->setString(textOf(rows.hideCount ? kFirstStep : kStepMaterials));
    _needs = rows.needs;
    SetGoodsQuality(_decoration, step);
}

void XBoostQualityUpLineLayer::SetGoodsQuality(engine::Node* node, const proto::p_goods& /*goods*/) {
    if (node) node->removeAllChildren();
}

}  // namespace items
