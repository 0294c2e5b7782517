/*
 * Shows one chosen equipment with six feed cells and previews what the feed would give before
 * asking the server for the level-up. Feed arrives either from auto-select or from the selection
 * screen's OK, both through fillCells followed by UpdateUI, which recomputes level, attributes and
 * cost from the cells. The request changes no numbers here: the reply makes recv_equip_level_up
 * reload the equipment from the bag and pass it to SetBagItem, which clears the feed and starts
 * the count-up that update plays frame by frame. SetBagItem has to compare with _stored before
 * overwriting it, since the old level and experience are where the count begins.
 */
#include "features/items/boost/level_up_page.h"

#include <cmath>
#include <cstdint>

#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "foundation/saturating.h"
#include "platform/engine/action.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_level_up_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kLevelCaption{11000109};
constexpr TextId kTotalExp{11100006};
constexpr TextId kSilverCaption{11000081};
constexpr TextId kChooseFirst{11100004};
constexpr TextId kSixAtMost{11100005};
constexpr TextId kAutoNoEquipment{11000163};
constexpr TextId kAtCap{11000160};
constexpr TextId kEnoughForCap{11000161};
constexpr TextId kNoEquipment{11000164};
constexpr TextId kNoFeed{11000165};
constexpr TextId kNothingToFeed{11000206};
constexpr TextId kChooseTitle{11001032};
// Horizontal centres of the feed cells. A cell is 100 wide and placed by its left edge, so init
// subtracts 50: centre 125 gives an edge at 75.
constexpr std::array<float, kFeedCells> kCellX{125, 245, 365, 485, 605, 725};
constexpr std::array<float, 3> kBaseRowsY{427, 379, 331};
const engine::Color3B kGreen{0, 255, 18};
const engine::Color3B kYellow{255, 230, 0};

// The midpoint at the left edge and a change rate along x alone make the bar grow from left to
// right at full height.
engine::ProgressTimer* bar(engine::Node* parent, const std::string& picture, engine::Vec2 at) {
    auto* timer = engine::ProgressTimer::create(engine::Sprite::create(picture));
    timer->setType(engine::ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint({0, 0});
    timer->setPosition(at);
    parent->addChild(timer, 2);
    return timer;
}

engine::Action* blinkOutForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)}));
}

}  // namespace

XEquipBoostLevelUpPage* XEquipBoostLevelUpPage::create() {
    return createScreen<XEquipBoostLevelUpPage>();
}

// The reply reaches this page through the listener registered here, so an instance handles it
// whichever screen is in front.
XEquipBoostLevelUpPage::XEquipBoostLevelUpPage() {
    listen(&XEquipBoostLevelUpPage::recv_equip_level_up);
}

bool XEquipBoostLevelUpPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame3.png");
    // The name plate stands upright in its file; this page lays it on its side under the name.
    addPicture("data/commonui/namebg.png", centre(180, 506))->setRotation(90);
    _name = addLabel("", {140, 496}, {.size = 22});
    _chosenCell = XBagItem::create(100, 100);
    _chosenCell->setPosition({89, 343});
    addChild(_chosenCell, 2);
    addPicture("data/equipboost/di.png", {290, 300});
    addLabel(kLevelCaption, {304, 475}, {.size = 22});
    _level = addLabel("", {403, 475}, {.size = 22, .color = kGreen});
    _capLabel = addLabel("", {440, 475}, {.size = 22});
    addPicture("data/equipboost/levelup/levelpct1.png", {509, 479});
    // Both bars lie on the same spot: UpdateUI gives the percentage to one and 0 to the other,
    // depending on whether the feed gains a level.
    _current = bar(this, "data/equipboost/levelup/levelpct2.png", {509, 479});
    _preview = bar(this, "data/equipboost/levelup/levelpct3.png", {509, 479});
    _expLabel = addLabel("", centre(690, 490), {.size = 18, .anchor = {0.5f, 0.5f}});
    for (std::size_t i = 0; i < 3; ++i) {
        _baseNames[i] = addLabel("", {304, kBaseRowsY[i]}, {.size = 22, .color = kYellow});
        _baseValues[i] = addLabel("", {382, kBaseRowsY[i]}, {.size = 22, .color = kYellow});
        _basePreview[i] = addLabel("", {462, kBaseRowsY[i]}, {.size = 22, .color = kGreen});
    }
    // Stars, marks and extra attribute rows vary in number with the equipment, so they get
    // container nodes that SetBagItem can empty without touching the fixed labels.
    _extras = engine::Node::create();
    addChild(_extras, 3);
    _marks = engine::Node::create();
    addChild(_marks, 3);
    addPicture("data/equipboost/levelup/cl_ico.png", {419, 262});
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        _cells[i] = XBagItem::create(100, 100);
        _cells[i]->setPosition({kCellX[i] - 50, 151});
        // Copied into a constant so that the callback keeps this cell's own index after the loop
        // has moved on.
        const int index = static_cast<int>(i);
        _cells[i]->setTarget([this, index](XBagItem*) {
            onBagItemSelect(index);
            return true;
        });
        _cells[i]->setBlinkIco(true);
        addChild(_cells[i], 2);
    }
    // The experience and cost boxes stand one above the other, left of the Level Up button: 260 points wide each.
    constexpr float kBoxWidth = 260;
    auto* expBox = addPicture("data/equipboost/levelup/xhdi.png", {375, 83});
    // Stretches the picture to the box width whatever its own size: one 200 points wide would be
    // scaled by 1.3.
    expBox->setScaleX(kBoxWidth / expBox->getContentSize().width);
    _totalExp = addLabel(formatText(kTotalExp, 0), {390, 93}, {.size = 22});
    auto* costBox = addPicture("data/commonui/di3.png", {375, 15});
    costBox->setScaleX(kBoxWidth / costBox->getContentSize().width);
    addLabel(kSilverCaption, {390, 35}, {.size = 22});
    addPicture("data/commonui/silver.png", {440, 32});
    _cost = addLabel("0", {480, 32}, {.size = 24});
    addButton({"data/equipboost/levelup/autoselect1.png", "data/equipboost/levelup/autoselect2.png", ""}, {139, 49},
              &XEquipBoostLevelUpPage::OnButtonClickAutoSelect);
    _levelUp = addButton({"data/equipboost/levelup/levelup1.png", "data/equipboost/levelup/levelup2.png",
                          "data/equipboost/levelup/levelup3.png"},
                         {644, 49}, &XEquipBoostLevelUpPage::OnButtonClickLevelup);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {860, 60}, [] {});
    // Makes the engine call update each frame; without it the experience bar would not count up.
    scheduleUpdate();
    return true;
}

std::vector<FeedGroup> XEquipBoostLevelUpPage::GetCarialVec() const {
    return feedGroups(_feed);
}

// This page and the selection screen value equipment by different formulas, so a total from one is
// not interchangeable with a total from the other.
int XEquipBoostLevelUpPage::getEquipExp(const proto::p_goods& unit) {
    return pageFeedExp(unit);
}

// Sums over groups rather than cells: two cells holding units of one stack become one group with
// amount 2.
long long XEquipBoostLevelUpPage::getSelectEquipsExp() const {
    long long total = 0;
    // Each group's worth is held to the int range, so that six of them add up without overflowing.
    for (const auto& group : GetCarialVec()) total += sat::mul(getEquipExp(group.goods), group.amount);
    return total;
}

// Uses the feed now in the cells, so fillCells has to come before it whenever the feed changes.
Reach XEquipBoostLevelUpPage::calcSelectEquipsInfo() const {
    return reachLevel(_chosen, _cap, getSelectEquipsExp());
}

// Cells beyond the given units get a default record, whose id of 0 marks them as empty for
// feedGroups and for the fly effect. Passing an empty list therefore clears the whole feed. Totals
// and preview are not refreshed here; the caller does that.
void XEquipBoostLevelUpPage::fillCells(const std::vector<proto::p_goods>& units) {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        _feed[i] = i < units.size() ? units[i] : proto::p_goods{};
        if (_feed[i].m_id != 0) {
            _cells[i]->setGoodsData(_feed[i], kCellLevel | kCellQualityAnimation);
            _cells[i]->setBlinkIco(false);
        } else {
            _cells[i]->ResetGoodsData();
            _cells[i]->setBlinkIco(true);
        }
    }
}

// Resets the page to this equipment with no feed: previews are blanked, cost and total go back to
// 0. It serves both a fresh choice and the reply to a level-up; _animateNumbers tells the two
// apart.
void XEquipBoostLevelUpPage::SetBagItem(const proto::p_goods& goods) {
    _chosen = goods;
    _cap = levelCap(goods);
    _chosenCell->setGoodsData(goods, kCellQualityAnimation);
    fillCells({});
    _marks->removeAllChildren();
    addSubQualityMark(_marks, subQualityPlus(goods), {120, 443});
    const auto* item = data::XItemXml::Instance()->getData(goods.m_type_id);
    addStars(_marks, boostStarCount(goods, item), {30, 443}, {0, -35});
    _name->setString(item ? item->name : "");
    _level->setString(std::to_string(goods.m_level));
    // Green while the equipment can still rise, red once it stands at its cap.
    _level->setTextColor(engine::Color4B(goods.m_level < _cap ? kGreen : engine::Color3B::RED));
    _capLabel->setString("/" + std::to_string(_cap));

    // Count up from the stored copy when the same equipment rose.
    std::vector<ExpBarAnimation::Level> levels;
    // Requires the same id as the stored copy, because counting from another equipment's level
    // would mean nothing.
    if (_stored.m_id > 0 && _stored.m_id == goods.m_id && _animateNumbers) {
        // Only the levels up to the step's cap are counted, whatever levels the server names.
        for (const int level :
             sat::stepsWithin(_stored.m_level, std::int64_t{goods.m_level} + 1, kFirstBoostLevel, _cap)) {
            const int need = levelNeed(goods.m_quality, level);
            // Three cases meet here. From level 3 with 40 experience to level 5 with 10, the
            // entries are level 3 from 40 to its need, level 4 from 0 to its need, and level 5
            // from 0 to 10.
            const int start = level == _stored.m_level ? sat::toInt(_stored.m_exp) : 0;
            const int end = level < goods.m_level ? need : sat::toInt(goods.m_exp);
            levels.push_back({start, end, need});
        }
        // update adds the levels counted so far to this, so it must hold the level before the
        // rise, which _stored loses further down.
        _countFrom = _stored.m_level;
    }
    // Started even with an empty list, which replaces a count still in progress for the previous
    // equipment.
    _bar.start(std::move(levels));
    // The division is guarded because the next level's experience can be 0; the bar is then empty.
    _current->setPercentage(goods.m_next_exp > 0 ? static_cast<float>(goods.m_exp / goods.m_next_exp * 100) : 0);
    _preview->setPercentage(0);
    _expLabel->setString(formatText("%.0f / %.0f", goods.m_exp, goods.m_next_exp));

    EquipBaseStats base;
    // Must run first: the types it fills in are passed on to the growth call below.
    XBagCache::GetEquipBaseAttr(goods, base);
    std::array<int, 3> growth{};
    XBagCache::GetEquipYangChengAttr(goods, growth, base.types);
    for (std::size_t i = 0; i < 3; ++i) {
        _baseNames[i]->setString(base.nameTexts[i] ? textOf(TextId{base.nameTexts[i]}) : "");
        // An attribute the equipment lacks has no row: no value without its caption.
        _baseValues[i]->setString(base.types[i] != 0 ? std::to_string(sat::add(base.values[i], growth[i])) : "");
        _basePreview[i]->setString("");
    }
    _extras->removeAllChildren();
    auto rows = levelUpExtraRows(goods);
    // Two rows at most are shown. With the step of -48 they stand at 379 and 331, level with the
    // second and third base rows.
    if (rows.size() > 2) rows.resize(2);
    addAttrRows(_extras, rows,
                {.origin = {635, 379},
                 .rowStep = {0, -48},
                 .namePlace = {0, 0},
                 .valuePlace = {59, 0},
                 .colour = {48, 248, 255}});
    _cost->setString("0");
    _cost->setTextColor({255, 255, 255, 255});
    _totalExp->setString(formatText(kTotalExp, 0));
    // From here on the stored copy equals the shown one. Moving this above the count-up would make
    // the old and new level equal and leave nothing to count.
    _stored = goods;
    // Shared with the other boost pages, so that one opened next starts with the equipment as it
    // is now, not as it was before the level-up.
    boostSelection() = goods;
    // Cleared after use, so that choosing the same equipment again later shows its numbers at
    // once.
    _animateNumbers = false;
}

// Recomputes the preview from the feed cells and the chosen equipment. Nothing is sent and _chosen
// stays as it is, so it can be called as often as the feed changes.
void XEquipBoostLevelUpPage::UpdateUI() {
    // A running count writes the same level and experience labels in update and would overwrite
    // the preview on the next frame.
    _bar.stop();
    _countFrom = _stored.m_level;
    const long long exp = getSelectEquipsExp();
    const auto reach = calcSelectEquipsInfo();
    _level->setString(std::to_string(reach.level));
    _level->setTextColor(engine::Color4B(reach.level < _cap ? kGreen : engine::Color3B::RED));
    const int need = levelNeed(_chosen.m_quality, reach.level);
    // Stops the earlier blinking first; otherwise each refresh would add another endless action to
    // the bar.
    _preview->stopAllActions();
    // At the cap no further experience counts, so the leftover in reach.into is not shown and both
    // bars are empty.
    if (reach.level == _cap) {
        _expLabel->setString(formatText("0 / %d", need));
        _current->setPercentage(0);
        _preview->setPercentage(0);
    } else if (need > 0) {
        _expLabel->setString(formatText("%d / %d", reach.into, need));
        const float percent = static_cast<float>(reach.into) / static_cast<float>(need) * 100;
        // When the feed gains a level, the old progress no longer applies and the blinking bar
        // shows the progress within the new level. From level 4 to 6 with 30 of 120 there, the
        // steady bar is at 0 and the blinking one at 25.
        const bool gains = _chosen.m_level < reach.level;
        _current->setPercentage(gains ? 0 : percent);
        _preview->setPercentage(gains ? percent : 0);
        _preview->runAction(blinkOutForever());
    }
    std::array<int, 3> now{}, then{};
    // Growth is taken at the present level and at the level reached. With base 100, growth 20 now
    // and 35 then, the row shows 135 and "+15".
    XBagCache::GetEquipGetUpAttr(_chosen, _chosen.m_level, now);
    XBagCache::GetEquipGetUpAttr(_chosen, reach.level, then);
    EquipBaseStats base;
    XBagCache::GetEquipBaseAttr(_chosen, base);
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the attributes the equipment has are rows: a level grows no attribute without a caption.
        if (base.types[i] == 0) {
            _baseValues[i]->setString("");
            _basePreview[i]->setString("");
            continue;
        }
        _baseValues[i]->setString(std::to_string(sat::add(base.values[i], then[i])));
        const int gain = sat::sub(then[i], now[i]);
        _basePreview[i]->setString(gain > 0 ? "+" + std::to_string(gain) : "");
    }
    const int cost = levelUpCost(exp);
    _cost->setString(itemsHost().formatSilver(cost));
    // The button follows the silver the bag holds at this moment, so a feed that costs more than
    // that turns the cost red and disables Level Up.
    const bool affordable = XBagCache::Instance()->silver() >= cost;
    _cost->setTextColor(engine::Color4B(affordable ? engine::Color3B::WHITE : engine::Color3B::RED));
    _levelUp->setEnable(affordable);
    _totalExp->setString(formatText(kTotalExp, exp));
}

// The picked entries carry amounts while a cell holds one unit, so placePicked spreads each entry
// over as many cells as it needs.
void XEquipBoostLevelUpPage::UpdataCarials(const std::vector<proto::p_goods>& picked) {
    fillCells(placePicked(_chosen, _cap, picked));
    UpdateUI();
}

void XEquipBoostLevelUpPage::OnButtonClickAutoSelect() {
    auto& host = itemsHost();
    // The order matters: with no equipment chosen the level and cap mean nothing, so that case is
    // answered before the cap is checked.
    if (_chosen.m_id == 0) return host.toast({kAutoNoEquipment.value, {}});
    if (_chosen.m_level >= _cap) return host.toast({kAtCap.value, {}});
    autoSelect();
}

void XEquipBoostLevelUpPage::autoSelect() {
    const auto placed = autoSelectUnits(_chosen, _cap, autoSelectCandidates(_chosen));
    // Nothing was placed, so the cells keep what they held.
    if (placed.empty()) return itemsHost().messageBox({kNothingToFeed.value, {}}, {});
    fillCells(autoSelectClears(_feed, placed) ? std::vector<proto::p_goods>{} : placed);
    UpdateUI();
}

// Sends one entry per group, not per cell: cells holding A, A and B go out as A with amount 2 and
// B with amount 1. The cells stay filled until the reply leads to SetBagItem.
void XEquipBoostLevelUpPage::OnButtonClickLevelup() {
    auto& host = itemsHost();
    if (_chosen.m_id == 0) return host.toast({kNoEquipment.value, {}});
    const auto groups = GetCarialVec();
    if (groups.empty()) return host.toast({kNoFeed.value, {}});
    std::vector<proto::p_item> feed;
    for (const auto& group : groups) {
        proto::p_item item;
        item.m_goods_id = group.goods.m_id;
        item.m_amount = group.amount;
        feed.push_back(item);
    }
    send_equip_level_up(feed);
    std::vector<engine::Vec2> from;
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        // Positions are the lower left corners of cells 100 wide and high, so adding 50 each way
        // makes the icons start from and land on the centres.
        if (_feed[i].m_id != 0) from.push_back(_cells[i]->getPosition() + engine::Vec2{50, 50});
    }
    expFlyFrom(this, from, _chosenCell->getPosition() + engine::Vec2{50, 50});
}

void XEquipBoostLevelUpPage::send_equip_level_up(const std::vector<proto::p_item>& feed) {
    proto::m_equip_level_up_tos request;
    request.m_goods_id = _chosen.m_id;
    request.m_materials = feed;
    itemsHost().send(request);
}

void XEquipBoostLevelUpPage::ExpFlyEffect(engine::Vec2 from, engine::Vec2 to, const std::string& animation,
                                          float scale) {
    items::ExpFlyEffect(this, from, to, animation, scale);
}

// The cell index is not used: each cell opens the same selection screen, which is given the whole
// current feed as already picked.
void XEquipBoostLevelUpPage::onBagItemSelect(int) {
    if (_chosen.m_id == 0) return itemsHost().toast({kChooseFirst.value, {}});
    if (auto* select = XBoostLevelUpSelectLayer::create()) {
        // Fills the list before the screen is pushed, so it appears with its contents and
        // selections in place.
        select->setSelectGoods(_chosen, GetCarialVec());
        select->push();
    }
}

void XEquipBoostLevelUpPage::recv_equip_level_up(const proto::m_equip_level_up_toc& /*reply*/) {
    // Only successful replies come through; the receive handler shows a refusal's reason.
    _animateNumbers = true;
    playItemEffect(data::XGameConfigXml::Instance()->uiEffect.Levelupsuc);
    // Reads the equipment anew from the bag cache, as the level and experience in _chosen date
    // from before the level-up.
    SetBagItem(XBagCache::Instance()->GetBagGoodInfo(_chosen.m_id));
}

// Plays the count-up one frame at a time and leaves the labels alone when none is running, so that
// the texts set by UpdateUI stay.
void XEquipBoostLevelUpPage::update(float seconds) {
    if (!_bar.running()) return;
    const auto frame = _bar.step(seconds);
    _current->setPercentage(frame.percent);
    _expLabel->setString(formatText("%d / %d", frame.exp, frame.need));
    if (!frame.finished) {
        // Starting at level 3, the label shows 3 until the first bar is full, then 4, and so on.
        _level->setString(std::to_string(sat::add(_countFrom, frame.levelsCounted)));
        return;
    }
    // Ends on the stored level itself instead of the counted one, since the count leaves out
    // levels beyond the cap.
    _level->setString(std::to_string(_stored.m_level));
    _level->setTextColor(engine::Color4B(_stored.m_level < _cap ? kGreen : engine::Color3B::RED));
}

// ---- The feed selection ----

XBoostLevelUpSelectLayer* XBoostLevelUpSelectLayer::create() {
    return createScreen<XBoostLevelUpSelectLayer>();
}

// Listens to the same reply as the page, so that the list drops what was fed if this screen is
// open when it arrives.
XBoostLevelUpSelectLayer::XBoostLevelUpSelectLayer() {
    setTag(kTag);
    listen(&XBoostLevelUpSelectLayer::recv_equip_level_up);
}

void XBoostLevelUpSelectLayer::recv_equip_level_up(const proto::m_equip_level_up_toc& /*reply*/) {
    _chosen = XBagCache::Instance()->GetBagGoodInfo(_chosen.m_id);
    fillList();
}

// The rate for this screen's own cap check and amounts; the page values the same units anew once
// they are in its cells.
int XBoostLevelUpSelectLayer::getEquipExp(const proto::p_goods& unit) {
    return selectionFeedExp(unit);
}

Reach XBoostLevelUpSelectLayer::calcSelectEquipsInfo() const {
    return reachLevel(_chosen, _cap, getSelectEquipsExp());
}

bool XBoostLevelUpSelectLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screenhalf.png");
    addLabel(kChooseTitle, centre(215, 513), {.size = 30, .anchor = {0.5f, 0.5f}});
    _list = addList({{5, 90}, {410, 300}}, {100, 120}, 4, {3, 10});
    addButton({"data/equipboost/btnok1.png", "data/equipboost/btnok2.png", ""}, {119, 16},
              &XBoostLevelUpSelectLayer::onButtonClickOk);
    return true;
}

// Here a picked entry stands for several units, so its worth is multiplied by the amount chosen
// for it.
long long XBoostLevelUpSelectLayer::getSelectEquipsExp() const {
    long long total = 0;
    for (const auto& g : _picked) total += sat::mul(getEquipExp(g), g.m_amount);
    return total;
}

// Restores the picks from the page's cells, so reopening the screen continues the earlier
// selection.
void XBoostLevelUpSelectLayer::setSelectGoods(const proto::p_goods& chosen, const std::vector<FeedGroup>& groups) {
    _chosen = chosen;
    _picked.clear();
    for (const auto& group : groups) {
        _picked.push_back(group.goods);
        // The goods in a group carry an amount of 1; the number of cells they filled is in
        // group.amount and replaces it.
        _picked.back().m_amount = group.amount;
    }
    _cap = levelCap(chosen);
    fillList();
}

// Rebuilds the list from the bag, feed materials first and equipment after them. The selected
// state is restored by id from _picked, so a rebuild loses no selection.
void XBoostLevelUpSelectLayer::fillList() {
    _list->reset();
    const auto* bag = XBagCache::Instance();
    auto materials = bag->GetBagItemOfType(kEquipExpMaterial, kSortNone);
    std::sort(materials.begin(), materials.end(), SortQuility);
    auto equipment = bag->GetBagEquipItems(0, kSortAscending);
    // The equipment being improved can't be fed to itself.
    std::erase_if(equipment, [this](const auto& g) { return g.m_id == _chosen.m_id; });
    const auto add = [this](const proto::p_goods& g, std::uint64_t options) {
        auto* cell = XBagItem2::create(100, 120);
        cell->setGoodsData(g, options);
        cell->SetSelect(std::any_of(_picked.begin(), _picked.end(), [&](const auto& p) { return p.m_id == g.m_id; }));
        cell->setTarget([this](XBagItem2* touched) {
            onListItemSelected(touched);
            return true;
        });
        _list->addItem(cell);
    };
    for (const auto& g : materials) add(g, kCellAmount);
    for (const auto& g : equipment) add(g, kCellLevel | kCellQualityAnimation);
}

void XBoostLevelUpSelectLayer::onListItemSelected(XBagItem2* cell) {
    // Touching a selected entry takes it off again, before the limits are checked, so that a full
    // selection can still be reduced.
    const auto goods = cell->goods();
    if (cell->isSelected()) {
        cell->SetSelect(false);
        std::erase_if(_picked, [&](const auto& p) { return p.m_id == goods.m_id; });
        return;
    }
    // Counts the picks made so far. If they already reach the cap, nothing more is accepted, and
    // the message depends on whether the equipment was at the cap before any feed.
    const auto reach = calcSelectEquipsInfo();
    if (reach.level >= _cap) {
        itemsHost().toast({(_chosen.m_level < _cap ? kEnoughForCap : kAtCap).value, {}});
        return;
    }
    // Limits the entries, not the units: a stack counts once here, however many units of it are
    // taken.
    if (_picked.size() >= kFeedCells) return itemsHost().toast({kSixAtMost.value, {}});
    cell->SetSelect(true);
    auto copy = goods;
    // Computed before the entry joins _picked, or its own worth would be subtracted from what is
    // still missing. The clamp goes into a copy, so the list cell keeps the full stack amount.
    copy.m_amount = selectionAmount(_chosen, _cap, getSelectEquipsExp(), goods);
    _picked.push_back(copy);
    if (auto* panel = dynamic_cast<XEquipBoost*>(LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag))) {
        panel->UpdateUI();
    }
}

// The picks reach the page only here, and only if the panel is open with the level-up page
// showing; otherwise the screen just closes.
void XBoostLevelUpSelectLayer::onButtonClickOk() {
    if (auto* panel = dynamic_cast<XEquipBoost*>(LayerManager::Instance()->getDialogByTag(XEquipBoost::kTag))) {
        if (auto* page = dynamic_cast<XEquipBoostLevelUpPage*>(panel->currentPage())) page->UpdataCarials(_picked);
    }
    close();
}

}  // namespace items
