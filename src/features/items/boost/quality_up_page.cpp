/*
 * Runs the quality-up page and the picker that swaps a material. SetBagItem is the centre: it
 * resets the slots, draws the equipment beside its next step, and lets setSelectGoods fill the
 * slots and recount decide the labels and the button. A touched slot opens the picker, whose OK
 * button returns the choice through updateSuccRate to another recount. The button sends the ids of
 * the slots' goods, and server replies lead back to SetBagItem with goods read from the bag cache.
 * _chosen, _slots and _data are shared by these steps, so _chosen must be set first.
 */
#include "features/items/boost/quality_up_page.h"

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/level_up_rules.h"
#include "features/items/boost/quality_route.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_quality_up_tos.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kLevelCaption{11000109};
constexpr TextId kWeightCaption{11000111};
constexpr TextId kSilverCaption{11000081};
constexpr TextId kChooseFirst{11100004};
constexpr TextId kTooHeavy{13000023};
constexpr TextId kChooseTitle{11001032};
// Slot centres 120 points apart, which leaves 20 points between cells 100 wide. The labels are
// centred on these values.
constexpr std::array<float, kQualityUpSlots> kSlotX{170, 290, 410, 530, 650, 770};
constexpr std::array<float, 3> kBaseRowsY{347, 310, 273};
const engine::Color3B kGreen{0, 255, 18};
const engine::Color3B kYellow{255, 230, 0};

// Materials other than equipment get no marks here, as the label under the slot already shows the
// owned and needed counts.
std::uint64_t cellOptions(const proto::p_goods& goods) {
    return isEquipment(goods.m_type) ? kCellLevel | kCellQualityAnimation : 0;
}

// Null when the boost panel isn't open, so callers have to check.
XEquipBoost* boostPanel() {
    return dynamic_cast<XEquipBoost*>(LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag));
}

}  // namespace

XEquipBoostQualityUpPage* XEquipBoostQualityUpPage::create() {
    return createScreen<XEquipBoostQualityUpPage>();
}

XEquipBoostQualityUpPage::XEquipBoostQualityUpPage() {
    listen(&XEquipBoostQualityUpPage::recv_equip_quality_up);
    listen(&XEquipBoostQualityUpPage::recv_goods_update);
}

void XEquipBoostQualityUpPage::recv_equip_quality_up(const proto::m_equip_quality_up_toc& reply) {
    const auto& effects = data::XGameConfigXml::Instance()->uiEffect;
    // A refusal leaves the slots and the chosen equipment as they are, so the player can try again
    // with the same materials.
    if (!reply.m_succ) {
        itemsHost().toastText(reply.m_reason);
        playItemEffect(effects.Qualityfailed);
        return;
    }
    // The start points must be gathered before SetBagItem below empties the slots. Adding 50 goes
    // from a cell's position to the middle of its 100-point square: slot 0 stands at (125, 123),
    // so its effect starts at (175, 173).
    std::vector<engine::Vec2> from;
    for (std::size_t i = 0; i < kQualityUpSlots; ++i) {
        if (_slots[i].m_type_id != 0) from.push_back(_slotCells[i]->getPosition() + engine::Vec2{50, 50});
    }
    expFlyFrom(this, from, _now->getPosition() + engine::Vec2{50, 50});
    playItemEffect(effects.Qualityupsuc);
    // Read again by id because _chosen is still the copy taken before the reply.
    SetBagItem(XBagCache::Instance()->GetBagGoodInfo(_chosen.m_id));
}

void XEquipBoostQualityUpPage::recv_goods_update(const proto::m_goods_update_toc& /*reply*/) {
    // Any goods update redraws the whole page while an equipment is selected. SetBagItem refills
    // the slots from GetUpQuilityData, so a material picked by hand isn't carried over.
    if (boostSelection().m_id != 0) SetBagItem(XBagCache::Instance()->GetBagGoodInfo(boostSelection().m_id));
}

bool XEquipBoostQualityUpPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame3.png");
    addPicture("data/equipboost/qualityup/attrbg.png", {31, 262});
    addPicture("data/equipboost/qualityup/attrbg.png", {500, 262});
    addPicture("data/equipboost/qualityup/ico.png", {460, 360});
    addPicture("data/equipboost/name.png", {201, 487});
    addPicture("data/equipboost/name.png", {673, 487});
    _now = XBagItem::create(100, 100);
    _now->setPosition({90, 423});
    addChild(_now, 2);
    _next = XBagItem::create(100, 100);
    _next->setPosition({552, 423});
    addChild(_next, 2);
    // Holds the texts and marks of both columns, so that one removeAllChildren clears them before
    // a redraw.
    _columns = engine::Node::create();
    addChild(_columns, 3);
    // Order 4 puts the picture above the columns at 3 and the cells at 2, so it covers the right
    // column when shown.
    _max = addPicture("data/equipboost/qualityup/attrbgmax.png", {500, 262}, 4);
    _max->setVisible(false);
    addPicture("data/equipboost/qualityup/cl_ico.png", {419, 228});
    for (std::size_t i = 0; i < kQualityUpSlots; ++i) {
        _slotCells[i] = XBagItem::create(100, 100);
        _slotCells[i]->setPosition({kSlotX[i] - 45, 123});
        // Copied into the callback by value, since the loop counter is gone by the time a cell is
        // touched.
        const int slot = static_cast<int>(i);
        _slotCells[i]->setTarget([this, slot](XBagItem*) {
            onBagItemSelect(slot);
            return true;
        });
        addChild(_slotCells[i], 2);
        _slotLabels[i] = addLabel("", centre(kSlotX[i], 113), {.size = 20, .anchor = {0.5f, 0.5f}});
    }
    // The cost box ends left of the Raise button, as on the level-up page: 260 points wide.
    constexpr float kCostBoxWidth = 260;
    auto* costBox = addPicture("data/commonui/di3.png", {375, 44});
    costBox->setScaleX(kCostBoxWidth / costBox->getContentSize().width);
    addLabel(kSilverCaption, {390, 50}, {.size = 22});
    addPicture("data/commonui/silver.png", {440, 47});
    _cost = addLabel("0", {480, 50}, {.size = 22});
    addButton({"data/equipboost/qualityup/upquilitylx1.png", "data/equipboost/qualityup/upquilitylx2.png",
               "data/equipboost/qualityup/upquilitylx3.png"},
              {139, 29}, &XEquipBoostQualityUpPage::OnButtonClickUpLx);
    _qualityUp = addButton({"data/equipboost/qualityup/upquility1.png", "data/equipboost/qualityup/upquility2.png",
                            "data/equipboost/qualityup/upquility3.png"},
                           {644, 29}, &XEquipBoostQualityUpPage::OnButtonClickQuilityUp);
    // Stays disabled until recount has checked a chosen equipment's materials.
    _qualityUp->setEnable(false);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {860, 50}, [] {});
    return true;
}

// Draws one side of the comparison, with x as the left edge of its background: 31 for the present
// step, 500 for the next. The two caps differ on purpose: capShown is only printed, while the
// colour and the bonuses use the cap of _chosen. At level 20 with a present cap of 20 and a next
// cap of 30, the right column reads 20/30 and is still green.
void XEquipBoostQualityUpPage::drawColumn(engine::Node* column, const proto::p_goods& goods, float x, int capShown) {
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    addText(column, item ? item->name : "", {x + 170, 490}, 22);
    // Beside the cell, whose own mark of the steps stands on its picture.
    addSubQualityMark(column, subQualityPlus(goods), {x + 165, 443});
    addStars(column, boostStarCount(goods, item), {x + 30, 443}, {0, -35});
    const int cap = levelCap(_chosen);
    addText(column, textOf(kLevelCaption), {x + 56, 387}, 20);
    addText(column, std::to_string(goods.m_level) + "/" + std::to_string(capShown), {x + 115, 387}, 20,
            goods.m_level < cap ? engine::Color3B::RED : kGreen);
    addText(column, textOf(kWeightCaption), {x + 190, 387}, 20);
    addText(column, std::to_string(goods.m_weight), {x + 260, 387}, 20);
    EquipBaseStats base;
    XBagCache::GetEquipBaseAttr(goods, base);
    // The bonus worked out with the present cap is added to the base value: a base of 120 with a
    // bonus of 15 is shown as 135.
    std::array<int, 3> bonus{};
    XBagCache::GetEquipGetUpAttr(goods, cap, bonus);
    for (std::size_t i = 0; i < 3; ++i) {
        // A stat without a name is skipped but keeps its place, so the rows below don't move up.
        if (!base.nameTexts[i]) continue;
        addText(column, textOf(TextId{base.nameTexts[i]}), {x + 56, kBaseRowsY[i]}, 20, kYellow);
        addText(column, std::to_string(base.values[i] + bonus[i]), {x + 115, kBaseRowsY[i]}, 20, kYellow);
    }
    auto rows = levelUpExtraRows(goods);
    for (auto& row : rows) row.value += XBagCache::GetEquipGetUpExAttr(goods, cap, row.type);
    addAttrRows(column, rows,
                {.origin = {x + 270, 347},
                 .rowStep = {0, -37},
                 .namePlace = {0, 0},
                 .valuePlace = {64, 0},
                 .colour = {48, 248, 255},
                 .size = 20});
}

// Resets the page to one equipment. The order matters: _chosen comes first because drawColumn and
// qualityUpEnabled read it, and the slots are emptied before setSelectGoods fills them.
void XEquipBoostQualityUpPage::SetBagItem(const proto::p_goods& goods) {
    _chosen = goods;
    // Empty goods have type id 0, the sign of an unfilled slot for the fly effect and for touches.
    _slots.assign(kQualityUpSlots, {});
    for (std::size_t i = 0; i < kQualityUpSlots; ++i) {
        _slotCells[i]->ResetGoodsData();
        _slotCells[i]->setMaskPic("data/commonui/itemselect1.png", "data/commonui/itemselect2.png", "");
        _slotLabels[i]->setString("");
    }
    _columns->removeAllChildren();
    _now->setGoodsData(goods, kCellQualityAnimation);
    drawColumn(_columns, goods, 31, levelCap(goods));
    const auto next = nextStep(goods);
    _max->setVisible(atFinalStep(goods) || !next);
    if (next) {
        // The preview is a copy of the equipment with the next step's quality and sub quality; its
        // level is unchanged. The weight changes only if the step table has a record, otherwise
        // the present weight is shown.
        auto after = goods;
        after.m_quality = next->quality;
        after.m_sub_quality = next->subQuality;
        if (const auto* step =
                data::XEquipBoostQualityupXml::Instance()->getQualityupData(next->quality, next->subQuality)) {
            after.m_weight = step->weight;
        }
        _next->setGoodsData(after, kCellQualityAnimation);
        _next->SetCurIco(true);
        drawColumn(_columns, after, 500, levelCap(after));
    }
    if (atFinalStep(goods) || !next) {
        _qualityUp->setEnable(false);
    } else {
        setSelectGoods(goods);
    }
    // Shared outside this page object; recv_goods_update takes the id to redraw from here.
    boostSelection() = goods;
}

void XEquipBoostQualityUpPage::setSelectGoods(const proto::p_goods& goods) {
    _data = XEquipBoostData::Instance()->GetUpQuilityData(goods);
    if (_data.materials.empty()) return;
    _cost->setString(itemsHost().formatSilver(_data.silverNeeded));
    _cost->setTextColor(engine::Color4B(_data.silverShort ? engine::Color3B::RED : engine::Color3B::WHITE));
    // Bounded by both sizes: slots past the last material keep the empty goods from SetBagItem,
    // and materials past the sixth get no slot.
    for (std::size_t i = 0; i < kQualityUpSlots && i < _data.materials.size(); ++i) {
        _slots[i] = _data.materials[i];
        _slotCells[i]->setGoodsData(_slots[i], cellOptions(_slots[i]));
    }
    recount();
}

// Brings the labels and the button in line with the slots. recountOwned has to run first, since
// the loop and qualityUpEnabled use its counts. With 2 owned of 3 needed the label is a red (2/3);
// at 3 it turns green.
void XEquipBoostQualityUpPage::recount() {
    recountOwned(_data, _slots);
    for (std::size_t i = 0; i < kQualityUpSlots && i < _data.owned.size(); ++i) {
        const bool enough = _data.owned[i] >= _data.needed[i];
        _slotLabels[i]->setString(formatText("(%d/%d)", _data.owned[i], _data.needed[i]));
        _slotLabels[i]->setTextColor(engine::Color4B(enough ? kGreen : engine::Color3B::RED));
    }
    _qualityUp->setEnable(qualityUpEnabled());
}

bool XEquipBoostQualityUpPage::qualityUpEnabled() const {
    // The namespace is spelled out because the bare name would find this member instead of the
    // free function.
    return items::qualityUpEnabled(_chosen, _data);
}

// Puts the picker's choice into a slot; no rate is computed here. _slots and _data.materials are
// written together so that the ids sent and the counts checked speak of the same goods. A negative
// slot becomes a huge index in the cast and is turned away by the range check.
void XEquipBoostQualityUpPage::updateSuccRate(const proto::p_goods& goods, int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= _slots.size()) return;
    _slots[index] = goods;
    if (index < _data.materials.size()) _data.materials[index] = goods;
    _slotCells[index]->setGoodsData(goods, cellOptions(goods));
    recount();
}

void XEquipBoostQualityUpPage::onBagItemSelect(int slot) {
    // This check also protects the index below: SetBagItem, which sets _chosen, gives _slots its
    // six entries.
    if (_chosen.m_id == 0) return itemsHost().toast({kChooseFirst.value, {}});
    const auto& goods = _slots[static_cast<std::size_t>(slot)];
    if (goods.m_type_id == 0) return;
    auto candidates = GetEnSelectGoods(slot);
    // With nothing to swap in, the touch shows the details of the material instead of an empty
    // picker.
    if (candidates.empty()) return openItemDetails(goods, kFormMaterialSlot);
    if (auto* picker = XBoostQualityUpSelectLayer::create()) {
        picker->setSelectGoods(std::move(candidates), goods, slot);
        picker->show();
    }
}

std::vector<proto::p_goods> XEquipBoostQualityUpPage::GetEnSelectGoods(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= _slots.size()) return {};
    return slotCandidates(_data, _slots, static_cast<std::size_t>(slot));
}

// False as soon as one equipment among the materials is below its own level cap. Other kinds of
// material don't count, and an empty list gives true.
bool XEquipBoostQualityUpPage::calcSuccRate() const {
    for (const auto& m : _data.materials) {
        if (isEquipment(m.m_type) && m.m_level < levelCap(m)) return false;
    }
    return true;
}

void XEquipBoostQualityUpPage::OnButtonClickQuilityUp() {
    auto& host = itemsHost();
    // The weight test applies just to equipment that IsInGroups reports; if the role would be too
    // heavy, a toast appears and nothing is sent.
    if (XBagCache::Instance()->IsInGroups(_chosen.m_id) && host.isRoleTooHeavy(_chosen, false)) {
        return host.toast({kTooHeavy.value, {}});
    }
    send_equip_quality_up(qualityUpMaterialIds(_slots));
}

// Changes nothing on the page itself; the result is shown when recv_equip_quality_up gets the
// reply.
void XEquipBoostQualityUpPage::send_equip_quality_up(const std::vector<int>& materials) {
    proto::m_equip_quality_up_tos request;
    request.m_goods_id = _chosen.m_id;
    request.m_materials = materials;
    itemsHost().send(request);
}

void XEquipBoostQualityUpPage::OnButtonClickUpLx() {
    if (_chosen.m_id == 0) return;
    if (auto* route = XBoostQualityUpLineLayer::create()) {
        route->setSelectGoods(_chosen);
        route->push();
    }
}

void XEquipBoostQualityUpPage::ExpFlyEffect(engine::Vec2 from, engine::Vec2 to, const std::string& animation,
                                            float scale) {
    // Without the namespace this would look up the member itself, not the free function that takes
    // the parent node.
    items::ExpFlyEffect(this, from, to, animation, scale);
}

// ---- The slot picker ----

XBoostQualityUpSelectLayer* XBoostQualityUpSelectLayer::create() {
    return createScreen<XBoostQualityUpSelectLayer>();
}

XBoostQualityUpSelectLayer::XBoostQualityUpSelectLayer() {
    setTag(kTag);
}

bool XBoostQualityUpSelectLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screenhalf.png");
    addLabel(kChooseTitle, centre(215, 513), {.size = 30, .anchor = {0.5f, 0.5f}});
    _list = addList({{5, 90}, {410, 300}}, {100, 120}, 4, {2, 10});
    addButton({"data/equipboost/btnok1.png", "data/equipboost/btnok2.png", ""}, {119, 16}, [this] {
        // The page is looked up when OK is pressed, not kept from opening time. If the boost panel
        // is gone, shows another page, or no goods is chosen, the choice is dropped and the picker
        // still closes.
        auto* panel = boostPanel();
        auto* page = panel ? dynamic_cast<XEquipBoostQualityUpPage*>(panel->currentPage()) : nullptr;
        if (page && _choice.m_id != 0) page->updateSuccRate(_choice, _slot);
        close();
    });
    return true;
}

void XBoostQualityUpSelectLayer::setSelectGoods(std::vector<proto::p_goods> candidates, const proto::p_goods& current,
                                                int slot) {
    _candidates = std::move(candidates);
    std::sort(_candidates.begin(), _candidates.end(), SortBag2);
    // The choice starts as the slot's present material, so OK without a touch puts the same goods
    // back.
    _choice = current;
    _slot = slot;
    _list->reset();
    for (const auto& g : _candidates) {
        auto* cell = XBagItem2::create(100, 120);
        cell->setGoodsData(g, isEquipment(g.m_type) ? kCellLevel | kCellQualityAnimation : kCellAmount);
        cell->SetSelect(g.m_id == current.m_id);
        cell->setTarget([this](XBagItem2* touched) {
            // Touching the selected cell again doesn't clear it, so a choice can be changed but
            // not undone.
            if (touched->isSelected()) return true;
            for (int i = 0; i < _list->size(); ++i) {
                if (auto* other = dynamic_cast<XBagItem2*>(_list->getItem(i))) other->SetSelect(false);
            }
            // Has to follow the loop, which clears the touched cell along with the rest.
            touched->SetSelect(true);
            _choice = touched->goods();
            return true;
        });
        _list->addItem(cell);
    }
}

}  // namespace items
