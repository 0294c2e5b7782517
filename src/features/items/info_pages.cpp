/*
 * Builds the attribute page for equipment with its help panel, and the simpler page for other
 * goods. In each, init makes the lasting labels, pictures and cells, and setData writes a goods
 * into them, so init has to run first. Nodes whose number depends on the goods go under _content,
 * which the equipment page and the help panel empty at the start of every fill. The equipment page
 * keeps a copy of its goods and uses it to redraw on server replies and to feed the help panel and
 * the quality route.
 */
#include "features/items/info_pages.h"

#include <algorithm>

#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/shared_records/p_goods.h"

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/level_up_rules.h"
#include "features/items/boost/quality_route.h"
#include "features/items/boost/quality_up_rules.h"
#include "features/items/details_rules.h"
#include "features/items/item_cells.h"
#include "features/items/item_rules.h"
#include "features/items/item_widgets.h"
#include "platform/engine/progress_timer.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace items {

namespace {

constexpr TextId kLevelLine{17000034};
constexpr TextId kWeightLine{11000220};
constexpr TextId kPowerLine{11000221};
/// The equipment's name plate ends before the column of its weight and power; a long name shrinks to fit it.
constexpr float kNamePlateLeft = 160;
constexpr float kNamePlateWidth = 150;
// Leaves 6 free at each end of the plate, as the name is centred on it: 150 - 12 = 138.
constexpr float kNameRoom = kNamePlateWidth - 12;
constexpr TextId kBaseHeading{11000223};
constexpr TextId kLevelUpHeading{11000224};
constexpr TextId kWashHeading{11000225};
constexpr TextId kGrowth{11001115};
constexpr TextId kGainPerLevel{11000036};
constexpr TextId kAmountLine{11000047};
constexpr TextId kEffectHeading{11000226};
constexpr TextId kAboutHeading{11000227};
const engine::Color3B kGreen{0, 255, 18};
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kColumn{252, 255, 1};
const engine::Color3B kRate{45, 254, 17};
const engine::Color3B kLevelUpColour{48, 248, 255};
const engine::Color3B kWashColour{214, 38, 235};
// Passed to baseBlock beside the item table's base attack, defence and HP, so the three names must
// keep that order.
constexpr std::array<int, 3> kPageFallbackNames{11000099, 11000100, 11000101};
/// The base statistic boxes: their width and step, the third ending before the help button at x 371.
constexpr float kBaseWidth = 102;
// Five more than the width, so the boxes start at 50, 157 and 264 and the last ends at 366.
constexpr float kBaseStep = 107;

}  // namespace

// ---- Equipment ----

XInfoEquipAttrPage* XInfoEquipAttrPage::create() {
    return createScreen<XInfoEquipAttrPage>();
}

XInfoEquipAttrPage::XInfoEquipAttrPage() {
    setTag(kTag);
    // The three replies can change how the shown goods looks or is marked, so each one triggers a
    // full refill.
    listen(&XInfoEquipAttrPage::recv_equip_unload);
    listen(&XInfoEquipAttrPage::recv_equip_load);
    listen(&XInfoEquipAttrPage::recv_equip_akey_replace);
}

void XInfoEquipAttrPage::recv_equip_load(const proto::m_equip_load_toc& /*reply*/) {
    // Only the arrival of the reply matters; its content isn't read. The argument is _goods
    // itself, so setData must not clear or alter _goods before it has finished reading its
    // parameter.
    setData(_goods);
}
void XInfoEquipAttrPage::recv_equip_unload(const proto::m_equip_unload_toc& /*reply*/) {
    setData(_goods);
}
void XInfoEquipAttrPage::recv_equip_akey_replace(const proto::m_equip_akey_replace_toc& /*reply*/) {
    setData(_goods);
}

XInfoEquipAttrPage::~XInfoEquipAttrPage() {
    // The help panel is closed by tag because it is shown through its own show() and the page
    // keeps no pointer to it; without this call it could outlast the page it explains.
    LayerManager::Instance()->closePanel(XInfoEquipAttrPageHelp::kTag);
}

bool XInfoEquipAttrPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({440, 500});
    if (auto* plate = addPicture("data/bag/imgname.png", {kNamePlateLeft, 469})) {
        // Only the width is stretched: a picture 300 wide gets a scale of 0.5. The lower bound of
        // 1 keeps a picture without width from causing a division by zero.
        plate->setScaleX(kNamePlateWidth / std::max(1.0f, plate->getContentSize().width));
    }
    _name = addLabel("", centre(kNamePlateLeft + kNamePlateWidth / 2, 485), {.size = 24, .anchor = {0.5f, 0.5f}});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {371, 300},
              &XInfoEquipAttrPage::onButtonHelp);
    _cell = XBagItem::create(90, 90);
    _cell->setPosition({55, 405});
    addChild(_cell, 2);
    _weight = addLabel("", {315, 470}, {.size = 24});
    _power = addLabel("", {315, 435}, {.size = 24});
    _route = addButton({"data/bag/btnline1.png", "data/bag/btnline2.png", ""}, {315, 392},
                       &XInfoEquipAttrPage::onButtonQualityLine);
    // Starts hidden; setData shows it once a goods meets the conditions there.
    _route->setVisible(false);
    _level = addLabel("", {50, 360}, {.size = 28, .color = kGreen});
    addPicture("data/bag/levelpct1.png", {177, 364});
    _bar = engine::ProgressTimer::create(engine::Sprite::create("data/bag/levelpct2.png"));
    _bar->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the left edge together with a change rate along x only makes the bar fill from
    // left to right. It lies exactly over the empty bar picture, so both positions must move
    // together.
    _bar->setMidpoint({0, 0.5f});
    _bar->setBarChangeRate({1, 0});
    _bar->setAnchorPoint({0, 0});
    _bar->setPosition({177, 364});
    addChild(_bar, 2);
    _exp = addLabel("", centre(277, 376), {.size = 18, .anchor = {0.5f, 0.5f}});
    // Three boxes between the left edge and the help button, each with its caption at its left and its value at its
    // right end.
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = 50 + kBaseStep * static_cast<float>(i);
        _baseBoxes[i] = addPicture("data/commonui/di4.png", {x, 309});
        _baseBoxes[i]->setScaleX(kBaseWidth / std::max(1.0f, _baseBoxes[i]->getContentSize().width));
        _baseNames[i] = addLabel("", {x + 6, 314}, {.size = 18, .color = kYellow});
        // Anchored at its right end, so a longer number grows towards the caption and not out of
        // the box.
        _baseValues[i] = addLabel("", {x + kBaseWidth - 6, 314}, {.size = 18, .color = kYellow, .anchor = {1, 0}});
    }
    addPicture("data/commonui/line2.png", {20, 260});
    addPicture("data/commonui/line2.png", {20, 200});
    _desc = addRichEdit({{50, 114}, {360, 80}}, 20);
    addPicture("data/commonui/line1.png", {28, 105});
    // Holds what setData builds anew. Its order of 3 draws it above the cell and the bar, which
    // are at 2, so that marks and stars aren't covered.
    _content = engine::Node::create();
    addChild(_content, 3);
    return true;
}

void XInfoEquipAttrPage::setData(const proto::p_goods& goods) {
    // Empties the previous goods' marks, stars and rows first; otherwise every refill would stack
    // another set on top.
    _content->removeAllChildren();
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (!item) return;
    // Starts from 24 on each fill, so a short name after a long one gets its full size back. The
    // size falls by 1 until the name fits 138 or reaches 14, where a very long name may still be
    // wider than the room.
    float size = 24;
    while (size > 14 && XTextNode::measure(item->name, size) > kNameRoom) size -= 1;
    _name->setFontSize(size);
    _name->setString(item->name);
    _cell->setGoodsData(goods, kCellQualityAnimation);
    addSubQualityMark(_content, subQualityPlus(goods), {210, 420});
    addStars(_content, detailStarCount(goods, item), {5, 460}, {0, -35});
    _level->setString(formatText(kLevelLine, goods.m_level));
    if (const auto* need = data::XEquipBoostLevelupXml::Instance()->getLevelupData({goods.m_quality, goods.m_level})) {
        const int exp = static_cast<int>(goods.m_exp);
        _exp->setString(formatText("%d/%d", exp, need->exp));
        // Cast to float before dividing, since whole numbers would give 0 for any unfinished
        // level: 30 of 120 gives 25. A requirement of 0 shows an empty bar instead of dividing by
        // zero.
        _bar->setPercentage(need->exp > 0 ? static_cast<float>(exp) / static_cast<float>(need->exp) * 100 : 0);
    }
    _desc->setString(item->desc);
    // The item's own base values go along as fallbacks; a name text of 0 in the result is what
    // hides a box below.
    const auto block = baseBlock(goods, kPageFallbackNames, {item->base_attack, item->base_defence, item->base_hp});
    for (std::size_t i = 0; i < 3; ++i) {
        // A statistic the goods does not have shows no box rather than a bare 0.
        const bool shown = block.nameTexts[i] != 0;
        _baseBoxes[i]->setVisible(shown);
        _baseNames[i]->setString(shown ? textOf(TextId{block.nameTexts[i]}) : "");
        _baseValues[i]->setString(shown ? std::to_string(block.values[i]) : "");
    }
    // Up to eight entries share one line here, each 175 to the right of the one before.
    addAttrRows(_content, levelUpExtraRows(goods),
                {.origin = {50, 215},
                 .columnStep = {175, 0},
                 .columns = 8,
                 .background = "data/commonui/di4.png",
                 .colour = kLevelUpColour,
                 .size = 18});
    _weight->setString(formatText(kWeightLine, goods.m_weight));
    // Shows the stored score as it is, without the table computation that detailCombatPower makes
    // for goods with no id.
    _power->setString(formatText(kPowerLine, goods.m_score));
    if (gateOpen(data::XGameConfigXml::Instance()->openUI.qualityup)) {
        const auto& need = XEquipBoostData::Instance()->GetUpQuilityData(goods);
        // Ready means that materials, silver and level all suffice. The other two ways to show the
        // button ignore this and go by the item table's quality, not the goods' own: quality 4
        // always qualifies, quality 1 only with is_qualityup set.
        const bool ready = !need.materialsShort && !need.silverShort && !need.levelShort;
        // A later fill of the same page leaves the button shown.
        if (ready || (item->quality == 1 && item->is_qualityup) || item->quality == 4) _route->setVisible(true);
    }
}

void XInfoEquipAttrPage::onButtonHelp() {
    if (auto* help = XInfoEquipAttrPageHelp::create()) {
        // Filled before it is shown, so the panel never appears with empty labels.
        help->setData(_goods);
        help->show();
    }
}

void XInfoEquipAttrPage::onButtonQualityLine() {
    if (auto* route = XBoostQualityUpLineLayer::create()) {
        // The route layer must know its goods before it is pushed.
        route->setSelectGoods(_goods);
        route->push();
    }
}

XInfoEquipAttrPageHelp* XInfoEquipAttrPageHelp::create() {
    return createScreen<XInfoEquipAttrPageHelp>();
}

XInfoEquipAttrPageHelp::XInfoEquipAttrPageHelp() {
    setTag(kTag);
}

bool XInfoEquipAttrPageHelp::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/bag/itembg.png", {380, 410});
    _effect = addLabel("", {60, 360}, {.size = 22, .box = {305, 70}});
    // This heading hangs on the panel itself because its block is always there; the other two are
    // made in setData under _content.
    addBarHeading(this, *addPicture("data/commonui/lanmu.png", {8, 315}), textOf(kBaseHeading), 17, 22,
                  engine::Color3B::BLACK);
    // Each pair holds the x of a name and of its value, 60 apart. The growth rate stands 28 lower,
    // under the name.
    constexpr std::array<std::array<float, 2>, 3> kColumns{{{36, 96}, {168, 228}, {290, 350}}};
    for (std::size_t i = 0; i < 3; ++i) {
        _names[i] = addLabel("", {kColumns[i][0], 282}, {.size = 20, .color = kColumn});
        _values[i] = addLabel("", {kColumns[i][1], 282}, {.size = 20, .color = kColumn});
        _rates[i] = addLabel("", {kColumns[i][0], 254}, {.size = 18, .color = kRate});
    }
    _content = engine::Node::create();
    addChild(_content, 3);
    return true;
}

void XInfoEquipAttrPageHelp::setData(const proto::p_goods& goods) {
    _content->removeAllChildren();
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (!item) return;
    _effect->setString(item->desc_effect);
    // Zeros are passed as fallbacks, so this panel supplies neither substitute names nor item base
    // values, unlike the page.
    const auto block = baseBlock(goods, {0, 0, 0}, {0, 0, 0});
    for (std::size_t i = 0; i < 3; ++i) {
        _names[i]->setString(block.nameTexts[i] ? textOf(TextId{block.nameTexts[i]}) : "");
        _values[i]->setString(std::to_string(block.values[i]));
        // The index check comes first because an item may list fewer than three rates; a missing
        // or zero rate leaves its line blank.
        const bool rated = i < item->getup.size() && item->getup[i] > 0;
        _rates[i]->setString(rated ? formatText(kGrowth, static_cast<double>(item->getup[i])) : "");
    }
    // Both bars below belong to _content, which has just been emptied, so they have to be created
    // on each fill. Anchoring at the lower left makes the position mean the same corner as the
    // text coordinates.
    auto* bar = engine::Sprite::create("data/commonui/lanmu.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition({8, 205});
    _content->addChild(bar);
    addBarHeading(_content, *bar, textOf(kLevelUpHeading), 10, 22, engine::Color3B::BLACK);
    const auto rows = levelUpExtraRows(goods);
    addAttrRows(_content, rows,
                {.origin = {36, 172},
                 .columnStep = {225, 0},
                 .columns = 8,
                 .namePlace = {0, 0},
                 .valuePlace = {60, 0},
                 .colour = kLevelUpColour,
                 .size = 20});
    // The gain of entry i stands at 36 + 225 * i, so the second is at 261. Start and step repeat
    // the origin and columnStep of the rows above, 28 lower, and must change with them. An extra
    // other than attack or defence shows a gain of 0.
    for (std::size_t i = 0; i < goods.m_extra_attrs.size(); ++i) {
        addText(_content, formatText(kGainPerLevel, extraGainPerLevel(goods, goods.m_extra_attrs[i])),
                {36 + 225.0f * static_cast<float>(i), 144}, 18, kRate);
    }
    auto* washBar = engine::Sprite::create("data/commonui/lanmu.png");
    washBar->setAnchorPoint({0, 0});
    washBar->setPosition({8, 95});
    _content->addChild(washBar);
    addBarHeading(_content, *washBar, textOf(kWashHeading), 10, 22, engine::Color3B::BLACK);
    // Two wash lines fit side by side at a step of 225; further ones continue 28 lower.
    addAttrRows(_content, washRows(goods.m_wash_attrs),
                {.origin = {36, 62},
                 .columnStep = {225, 0},
                 .rowStep = {0, -28},
                 .columns = 2,
                 .namePlace = {0, 0},
                 .valuePlace = {60, 0},
                 .colour = kWashColour,
                 .size = 20});
}

// ---- Other goods ----

XInfoGeneralAttrPage* XInfoGeneralAttrPage::create() {
    return createScreen<XInfoGeneralAttrPage>();
}

XInfoGeneralAttrPage::XInfoGeneralAttrPage() {
    setTag(kTag);
    // An item use can lower the number of the goods on show, so the page listens for it.
    listen(&XInfoGeneralAttrPage::recv_item_use);
}

void XInfoGeneralAttrPage::recv_item_use(const proto::m_item_use_toc& /*reply*/) {
    // The amount is looked up afresh by type id, because the stored _goods still holds the count
    // from the last fill. When the bag has none left, the label is not rewritten.
    const int amount = XBagCache::Instance()->GetBagGoodInfoByTypeId(_goods.m_type_id).m_amount;
    if (amount != 0) _amount->setString(formatText(kAmountLine, amount));
}

bool XInfoGeneralAttrPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({440, 500});
    addPicture("data/bag/imgname.png", {170, 460});
    _name = addLabel("", {190, 465}, {.size = 24});
    _cell = XBagItem::create(90, 90);
    _cell->setPosition({45, 405});
    addChild(_cell, 2);
    _amount = addLabel("", {200, 402}, {.size = 24});
    addPicture("data/commonui/line2.png", {20, 376});
    addPicture("data/commonui/line2.png", {20, 248});
    // The bar picture is made in the same call and handed on by reference, so the heading is
    // placed relative to it; moving the bar needs no second change.
    addBarHeading(this, *addPicture("data/commonui/lanmu.png", {8, 350}), textOf(kEffectHeading), 20, 20, kGreen);
    _effect = addRichEdit({{18, 265}, {412, 84}}, 22);
    addBarHeading(this, *addPicture("data/commonui/lanmu.png", {8, 217}), textOf(kAboutHeading), 20, 20, kGreen);
    _desc = addRichEdit({{18, 130}, {412, 84}}, 22);
    addPicture("data/commonui/line1.png", {28, 115});
    return true;
}

void XInfoGeneralAttrPage::setData(const proto::p_goods& goods) {
    // Stored before the table lookup, because recv_item_use later needs its type id.
    _goods = goods;
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    if (!item) return;
    _name->setString(item->name);
    // Passes 0 where the equipment page asks for the quality animation, so these goods get a cell
    // without it.
    _cell->setGoodsData(goods, 0);
    _effect->setString(item->desc_effect);
    _desc->setString(item->desc);
    _amount->setString(formatText(kAmountLine, goods.m_amount));
}

}  // namespace items
