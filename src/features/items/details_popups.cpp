/*
 * Builds and drives two detail pop-ups, one for equipment and one for other goods, and the
 * functions that open them. An opener creates the pop-up, fills it and only then shows it, because
 * filling also settles where it will stand. The form number passed in is turned into flags that
 * choose the buttons and some of the texts. Parts that a side panel covers hang under one
 * attribute node, so hiding that node hides them together. Store, take-out and unload taps only
 * send a request; the caches change when the server answers.
 */
#include "features/items/details_popups.h"

#include <algorithm>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/quality_up_rules.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "features/items/source_panels.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_out_tos.h"
#include "protocol/messages/items/m_depot_store_tos.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_unload_tos.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace items {

namespace {

// Moves a widget just built on the pop-up into its attribute area, which an open side panel hides.
template <class T>
T* intoArea(engine::Node* area, T* widget) {
    // This reference keeps the widget alive between leaving one parent and joining the next; the
    // old parent may hold the only other one. Removing with false skips the cleanup, which would
    // stop the widget's actions and callbacks.
    const engine::Ptr<T> keep(widget);
    const int z = widget->getLocalZOrder();
    widget->removeFromParent(false);
    area->addChild(widget, z);
    return widget;
}

constexpr TextId kWeightLine{11000220};
constexpr TextId kPowerLine{11000221};
constexpr TextId kLevelTitle{11000365};
constexpr TextId kCanRise{11000043};
constexpr TextId kReadyToRaise{11000042};
constexpr TextId kBaseHeading{11000223};
constexpr TextId kLevelUpHeading{11000224};
constexpr TextId kWashHeading{11000225};
constexpr TextId kNoLevelUp{17000036};
constexpr TextId kWashEmpty{120000090};
constexpr TextId kEffectHeading{11000226};
constexpr TextId kAboutHeading{11000227};
constexpr std::array<int, 3> kFallbackBaseNames{11001102, 11001103, 11001104};

const engine::Color3B kGreen{0, 255, 18};
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kLevelUpColour{48, 248, 255};
const engine::Color3B kWashColour{214, 38, 235};
const XButtonPictures kClose{kCloseNormal, kClosePressed, ""};
constexpr engine::Vec2 kClosePlace{355, 480};
constexpr engine::Vec2 kSideButton{414, 65};

const data::XItemData* itemOf(int typeId) {
    return data::XItemXml::Instance()->getData(typeId);
}

engine::Action* blinkInForever() {
    // One second in and one second out, so a full blink takes two seconds. It runs until the
    // action is stopped or its node is cleaned up.
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)}));
}

// Both directions wrap a single item in the request's list and differ only in the message type.
// Nothing is changed locally here.
void sendDepot(bool store, int id, int amount) {
    proto::p_item item;
    item.m_goods_id = id;
    item.m_amount = amount;
    if (store) {
        proto::m_depot_store_tos request;
        request.m_kind = 1;
        request.m_items = {item};
        itemsHost().send(request);
    } else {
        proto::m_depot_out_tos request;
        request.m_kind = 1;
        request.m_items = {item};
        itemsHost().send(request);
    }
}

XLayer* freshLayer(engine::Node* parent, engine::Node*& slot, int z) {
    // The slot is the caller's own member, so a second call finds the layer of the first and
    // removes it. Without that, refilling a pop-up would stack new buttons on old ones.
    if (slot) slot->removeFromParent();
    auto* layer = XLayer::create();
    parent->addChild(layer, z);
    slot = layer;
    return layer;
}

}  // namespace

// ---- Equipment ----

XEquipDetails* XEquipDetails::create() {
    return createScreen<XEquipDetails>();
}

XEquipDetails::XEquipDetails() {
    setTag(kTag);
    // Wearing or taking off a piece while the pop-up is open changes its worn mark and its wear
    // button, so both replies lead to a refill.
    listen(&XEquipDetails::recv_equip_unload);
    listen(&XEquipDetails::recv_equip_load);
}

void XEquipDetails::recv_equip_load(const proto::m_equip_load_toc& /*reply*/) {
    setData(_goods, _form);
}

void XEquipDetails::recv_equip_unload(const proto::m_equip_unload_toc& /*reply*/) {
    setData(_goods, _form);
}

// Builds what stays for the life of the pop-up, with empty texts. setData() fills these widgets in
// and may run many times, so anything that it creates anew belongs in _content or in the button
// layer.
bool XEquipDetails::init() {
    if (!XPanel::init()) return false;
    addMaskLayer(kMaskColor);
    addBackground("data/commonui/screenhalf.png");
    _name = addLabel("", centre(215, 513), {.size = 30, .color = kGreen, .anchor = {0.5f, 0.5f}});
    _cell = XBagItem4::create();
    _cell->setPosition({10, 370});
    addChild(_cell, 2);
    _attributes = engine::Node::create();
    addChild(_attributes, 1);
    _boostHint = addText(_attributes, "", {10, 345}, 24);
    _weight = addLabel("", {124, 440}, {.color = kGreen});
    addLabel(kLevelTitle, {260, 440}, {.color = kGreen});
    // The level starts where the measured title ends, so a longer translation moves it. The cap's
    // x stays 0 here because it depends on the level's own width, known only in addHeader().
    _level = addLabel("", {260 + XTextNode::measure(textOf(kLevelTitle), 24), 440});
    _cap = addLabel("", {0, 440});
    _power = addLabel("", {124, 405});
    _arrow = addPicture("data/bag/details/tipup.png", {230, 410});
    _arrow->setVisible(false);
    _hint = addLabel("", {280, 405});
    intoArea(_attributes, addPicture("data/commonui/line2.png", {15, 300}));
    auto* baseBar = intoArea(_attributes, addPicture("data/commonui/lanmu.png", {15, 248}));
    addBarHeading(_attributes, *baseBar, textOf(kBaseHeading), 10, 22, engine::Color3B::BLACK);
    for (std::size_t i = 0; i < 3; ++i) {
        // The three boxes start at x 39, 164 and 289.
        const float x = 39 + 125.0f * static_cast<float>(i);
        auto* back = engine::Sprite::create("data/commonui/di4.png");
        back->setAnchorPoint({0, 0});
        back->setPosition({x, 209});
        _attributes->addChild(back, 1);
        _baseNames[i] = addText(_attributes, "", {x + 8, 214}, 18, kYellow);
        _baseValues[i] = addText(_attributes, "", {x + 70, 214}, 18, kYellow);
    }
    // Being a child of _attributes, this node hides with it when a side panel opens, yet can be
    // emptied without touching the fixed labels.
    _content = engine::Node::create();
    _attributes->addChild(_content, 2);
    return true;
}

// Fills the pop-up for one goods and form, first clearing what an earlier fill left. The blocks
// below read _goods and _form, so both are stored before them.
void XEquipDetails::setData(const proto::p_goods& goods, int form) {
    _content->removeAllChildren();
    // The reply handlers pass _goods itself, which makes this a self-assignment. Clearing _goods
    // before this line would wipe the argument too.
    _goods = goods;
    _form = form;
    auto* buttons = freshLayer(this, _buttons, 10);
    // The old buttons went with their layer. A form may leave some of them out, and toggleSide()
    // relies on null to know that.
    _wear = _suitButton = _getWayButton = _qualityLineButton = nullptr;
    // The loop goes over the addresses of the members, so the members themselves are set to null,
    // not copies of them.
    for (auto** side : {&_suit, &_getWay, &_qualityLine}) {
        if (*side) (*side)->removeFromParent();
        *side = nullptr;
    }
    // An open side panel had hidden the attributes; with the panel removed they must be shown
    // again.
    _attributes->setVisible(true);
    const auto* step =
        data::XEquipBoostQualityupXml::Instance()->getQualityupData(goods.m_quality, goods.m_sub_quality);
    const auto* item = itemOf(goods.m_type_id);
    // Both rows are dereferenced below, so the fill ends here when either is missing.
    if (!item || !step) return;

    // The shown level can differ from the goods' own, so it is handed on to the base block to keep
    // the level and the values in step.
    const int levelShown = addHeader(*item, *step);
    addFormButtons(*buttons, *item);
    // Runs after the buttons because a centred form sets _showPos there, and a place chosen here
    // has to win over it.
    placeForForm();
    addBoostHint();
    addBaseBlock(*item, levelShown);
    addLevelUpBlock();
    _power->setString(formatText(kPowerLine, detailCombatPower(goods)));
    addWashBlock(step->wash_entry_count);
}

int XEquipDetails::addHeader(const data::XItemData& item, const data::XEquipBoostQualityupData& step) {
    _name->setString(item.name);
    const bool worn = XBagCache::Instance()->IsWeared(_goods.m_id);
    _cell->setup(_goods, kCellQualityAnimation | (worn ? std::uint64_t{kCellWorn} : 0));
    _weight->setString(formatText(kWeightLine, step.weight));
    // For a piece at level 12 with a cap of 40, a form with levelAtCap shows 40/40 in green, while
    // other forms show 12/40 in white.
    const bool atCapForm = equipDetailsForm(_form).levelAtCap;
    const int levelShown = atCapForm ? step.max_level : _goods.m_level;
    _level->setString(std::to_string(levelShown));
    _level->setTextColor(engine::Color4B(levelShown >= step.max_level ? kGreen : engine::Color3B::WHITE));
    // The cap stands right behind the level's digits, so the level's text must be set before its
    // width is read. The cast drops the fraction to land on a whole unit.
    _cap->setPositionX(static_cast<float>(static_cast<int>(_level->getPositionX() + _level->getContentSize().width)));
    _cap->setString("/" + std::to_string(step.max_level));
    // Quality 1 needs the item's own is_qualityup flag as well; quality 4 gets the hint without
    // it.
    const bool canRise = (item.quality == 1 && item.is_qualityup) || item.quality == 4;
    _hint->setString(canRise ? textOf(kCanRise) : "");
    addSubQualityMark(_content, subQualityPlus(_goods), {200, 355});
    const int stars = std::min(detailStarCount(_goods, &item), kMostStars);
    // Stars step by 32, and the start moves 16 left for each star, which keeps the row centred on
    // x 205. Three stars start at 157 and their steps end at 253; five start at 125.
    addStars(_content, stars, {static_cast<float>(205 - 16 * stars), 310}, {32, 0});
    return levelShown;
}

// Turns the form's flags into buttons on the layer that setData() has just made. Buttons whose
// picture or visibility changes later are kept in members; the rest are left to the layer.
void XEquipDetails::addFormButtons(XLayer& buttons, const data::XItemData& item) {
    const auto f = equipDetailsForm(_form);
    if (f.centred) _showPos = PANEL_POS_CENTER;
    if (f.close) buttons.addButton(kClose, kClosePlace, [this] { close(); });
    if (f.depotOut)
        buttons.addButton({"data/bag/details/depotout1.png", "data/bag/details/depotout2.png", ""}, kSideButton,
                          [this] { onButtonDepotOut(); });
    if (f.depotIn)
        buttons.addButton({"data/bag/details/depotin1.png", "data/bag/details/depotin2.png", ""}, kSideButton,
                          [this] { onButtonDepotIn(); });
    if (f.getWay) {
        _getWayButton = buttons.addButton({"data/bag/details/getway1.png", "data/bag/details/getway2.png", ""},
                                          _form == kFormRanking ? engine::Vec2{414, 105} : kSideButton,
                                          [this] { onButtonGetWay(); });
    }
    if (f.qualityLine) {
        _qualityLineButton =
            buttons.addButton({"data/bag/details/qualityline1.png", "data/bag/details/qualityline2.png", ""}, {414, 6},
                              [this] { onButtonQualityLine(); });
    }
    if (f.suit) {
        _suitButton = buttons.addButton({"data/bag/details/suit1.png", "data/bag/details/suit2.png", ""}, {414, 170},
                                        [this] { onButtonSuit(); });
        // The button is created either way and merely hidden for an item without a suit.
        _suitButton->setVisible(!item.suit.empty());
    }
    if (f.wear) {
        // This choice sets only the pictures. The tap handler looks up the worn state again, so it
        // acts on the state at the time of the tap.
        const bool wornNow = XBagCache::Instance()->IsWeared(_goods.m_id);
        _wear = buttons.addButton({wornNow ? "data/bag/details/drop1.png" : "data/bag/details/wear1.png",
                                   wornNow ? "data/bag/details/drop2.png" : "data/bag/details/wear2.png", ""},
                                  {414, 95}, [this] { onButtonWearAndDrop(); });
    }
    if (f.build && itemsHost().roleLevel() >= data::XGameConfigXml::Instance()->openUI.equipboost.level) {
        buttons.addButton({"data/bag/details/build1.png", "data/bag/details/build2.png", ""}, {414, 6},
                          [this] { onButtonBuild(); });
    }
}

// Beside the main details: the comparison on the left of it, the role's equipment page on the right with a dim
// behind.
void XEquipDetails::placeForForm() {
    // On the first fill this pop-up isn't shown yet, so the lookups can find only other dialogs.
    // On a refill they can find this one, which keeps a comparison from being placed and tagged a
    // second time.
    const bool mainOpen = LayerManager::Instance()->getDialogByTag(kTag) != nullptr;
    const bool comparisonOpen = LayerManager::Instance()->getDialogByTag(kComparisonTag) != nullptr;
    if (_form == kFormComparison && !comparisonOpen) {
        const auto size = getContentSize();
        // The design area is 960 by 640. A panel of 400 by 500 gets x 280 - 200 - 52 = 28 and y
        // 70, half its width and 52 more to the left of the centre place.
        _showPos = {(960 - size.width) / 2 - size.width / 2 - 52, (640 - size.height) / 2};
        // The new tag tells the two equipment pop-ups apart, both in the lookup below and in
        // close().
        setTag(kComparisonTag);
        if (auto* main = dynamic_cast<XEquipDetails*>(LayerManager::Instance()->getDialogByTag(kTag))) {
            // The main pop-up compares its own goods with the piece shown here, so the arrow
            // appears there and not on the comparison.
            main->setPairResult(_goods);
        }
    }
    if (_form == kFormRoleEquipPage) {
        const auto size = getContentSize();
        // A refill comes through here again, and a second dim layer over the first would darken
        // the screen twice.
        if (_dim) _dim->removeFromParent();
        auto* dim = XLayerColor::create(kMaskColor);
        dim->setContentSize(engine::Director::getInstance()->getWinSize());
        // The layer is a child of the panel but has to cover the window, so its position undoes
        // the panel's offset. A panel of 400 by 500 placed at (432, 70) needs the dim at (-432,
        // -70).
        dim->setPosition({-((960 - size.width) / 2 + size.width / 2 - 48), -(640 - size.height) / 2});
        addChild(dim, -1000);
        _dim = dim;
        if (!mainOpen) _showPos = {(960 - size.width) / 2 + size.width / 2 - 48, (640 - size.height) / 2};
    }
}

void XEquipDetails::addBoostHint() {
    if (!equipDetailsForm(_form).boostHint || !gateOpen(data::XGameConfigXml::Instance()->openUI.qualityup)) return;
    const auto& need = XEquipBoostData::Instance()->GetUpQuilityData(_goods);
    // The hint shows only when material, silver and level all suffice; one shortage is enough to
    // leave it out.
    if (!need.materialsShort && !need.silverShort && !need.levelShort) {
        _boostHint->setString(textOf(kReadyToRaise));
        _boostHint->setTextColor({0, 0, 0, 255});
        _boostHint->runAction(blinkInForever());
    }
}

void XEquipDetails::addBaseBlock(const data::XItemData& item, int levelShown) {
    std::array<int, 3> bonus{};
    // The bonus is worked out for the shown level, so a form that shows the cap also shows the
    // values at the cap. The array is filled by the call, then the item's base values are added: a
    // bonus of 30 on a base attack of 120 passes on 150.
    XBagCache::GetEquipGetUpAttr(_goods, levelShown, bonus);
    const auto block = baseBlock(_goods, kFallbackBaseNames,
                                 {bonus[0] + item.base_attack, bonus[1] + item.base_defence, bonus[2] + item.base_hp});
    for (std::size_t i = 0; i < 3; ++i) {
        // A name id of 0 stands for no name and leaves the label blank, while the value is still
        // written.
        _baseNames[i]->setString(block.nameTexts[i] ? textOf(TextId{block.nameTexts[i]}) : "");
        _baseValues[i]->setString(std::to_string(block.values[i]));
    }
}

void XEquipDetails::addLevelUpBlock() {
    auto* line = engine::Sprite::create("data/commonui/line2.png");
    line->setAnchorPoint({0, 0});
    line->setPosition({15, 178});
    _content->addChild(line);
    auto* bar = engine::Sprite::create("data/commonui/lanmu.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition({15, 166});
    _content->addChild(bar);
    addBarHeading(_content, *bar, textOf(kLevelUpHeading), 10, 22, engine::Color3B::BLACK);
    const auto rows = levelUpExtraRows(_goods);
    // The heading and its bar are already drawn, so a piece without extra rows keeps the section
    // and gets a line of text in it.
    if (rows.empty()) {
        addText(_content, textOf(kNoLevelUp), {73, 130}, 22, kLevelUpColour);
        return;
    }
    addAttrRows(_content, rows,
                {.origin = {39, 127},
                 .columnStep = {187, 0},
                 .columns = 8,
                 .background = "data/commonui/di4.png",
                 .namePlace = {20, 5},
                 .valuePlace = {79, 5},
                 .colour = kLevelUpColour,
                 .size = 18});
}

void XEquipDetails::addWashBlock(int washEntries) {
    auto* line = engine::Sprite::create("data/commonui/line2.png");
    line->setAnchorPoint({0, 0});
    line->setPosition({15, 96});
    _content->addChild(line);
    auto* bar = engine::Sprite::create("data/commonui/lanmu.png");
    bar->setAnchorPoint({0, 0});
    bar->setPosition({15, 84});
    _content->addChild(bar);
    addBarHeading(_content, *bar, textOf(kWashHeading), 10, 22, engine::Color3B::BLACK);
    // With no washed lines yet, the text is given the entry count of the piece's quality step
    // instead of rows.
    if (_goods.m_wash_attrs.empty()) {
        addText(_content, formatText(kWashEmpty, washEntries), {73, 27}, 22, kWashColour);
        return;
    }
    addAttrRows(_content, washRows(_goods.m_wash_attrs),
                {.origin = {39, 48},
                 .columnStep = {187, 0},
                 .rowStep = {0, -34},
                 .columns = 2,
                 .background = "data/commonui/di4.png",
                 .colour = kWashColour,
                 .size = 18});
}

// Called on the main pop-up by the comparison once that has its goods. A result of kNone leaves
// the arrow and the power text as they were.
void XEquipDetails::setPairResult(const proto::p_goods& worn) {
    const auto mark = pairMark(_goods, worn);
    if (mark == PairMark::kNone) return;
    _arrow->setVisible(true);
    // The arrow follows the end of the power text, so setData() must have written that text before
    // this runs.
    _arrow->setPositionX(static_cast<float>(static_cast<int>(_power->getPositionX())) + _power->getContentSize().width);
    // With kNone already gone, whatever isn't kBetter counts as worse: arrow down and red text.
    _arrow->setTexture(mark == PairMark::kBetter ? "data/bag/details/tipup.png" : "data/bag/details/tipdown.png");
    _power->setTextColor(engine::Color4B(mark == PairMark::kBetter ? engine::Color3B::WHITE : engine::Color3B::RED));
}

void XEquipDetails::close() {
    // Closing the main pop-up takes the comparison with it, while the comparison closes alone. The
    // tag test also keeps the comparison from asking for its own closing from within close().
    if (getTag() != kComparisonTag) LayerManager::Instance()->closePanel(kComparisonTag);
    XPanel::close();
}

bool XEquipDetails::onButtonWearAndDrop() {
    auto* bag = XBagCache::Instance();
    // A worn piece is taken off by naming both its id and the current equipment group. The
    // button's pictures don't change here but with the refill after the server's reply.
    if (bag->IsWeared(_goods.m_id)) {
        proto::m_equip_unload_tos request;
        request.m_group = itemsHost().currentEquipGroup();
        request.m_goods_id = _goods.m_id;
        itemsHost().send(request);
        return true;
    }
    // The bag cache asks before binding an unbound piece, so the question is asked once.
    bag->useItem(_goods);
    return true;
}

// Opens the side panel if its slot is null and closes it otherwise; the slot is the caller's
// member, so it carries the state between taps. The button and the partner may be null, as the
// form decides whether they exist.
void XEquipDetails::toggleSide(engine::Node*& panel, XButton* button, const char* normal, const char* pressed,
                               const std::function<engine::Node*()>& make, XButton* partner) {
    if (panel) {
        panel->removeFromParent();
        // Cleared along with the removal, or the next tap would take the removed panel for an open
        // one.
        panel = nullptr;
        _attributes->setVisible(true);
        if (button) {
            button->setTexture(XButtonState::Normal, normal);
            button->setTexture(XButtonState::Pressed, pressed);
        }
        if (partner) partner->setVisible(true);
        return;
    }
    _attributes->setVisible(false);
    panel = make();
    addChild(panel, 5);
    if (button) {
        // While the panel is open its button wears the attribute pictures, since the next tap
        // leads back to the attributes. The closing branch restores the pair that the caller
        // passed.
        button->setTexture(XButtonState::Normal, "data/bag/details/attr1.png");
        button->setTexture(XButtonState::Pressed, "data/bag/details/attr2.png");
    }
    // The ways-to-get and quality-line buttons name each other as partner, so opening one panel
    // hides the button of the other.
    if (partner) partner->setVisible(false);
}

bool XEquipDetails::onButtonSuit() {
    toggleSide(
        _suit, _suitButton, "data/bag/details/suit1.png", "data/bag/details/suit2.png",
        [this] {
            auto* suit = XEquipSuit::create();
            suit->setInfo(_goods.m_type_id, kLinkDetails);
            return suit;
        },
        nullptr);
    return true;
}

bool XEquipDetails::onButtonGetWay() {
    toggleSide(
        _getWay, _getWayButton, "data/bag/details/getway1.png", "data/bag/details/getway2.png",
        [this] {
            auto* way = XItemGetWay::create();
            way->setInfo(_goods.m_type_id, kLinkDetails);
            return way;
        },
        _qualityLineButton);
    return true;
}

bool XEquipDetails::onButtonQualityLine() {
    toggleSide(
        _qualityLine, _qualityLineButton, "data/bag/details/qualityline1.png", "data/bag/details/qualityline2.png",
        [this] {
            auto* line = XEquipQualityline::create();
            // This panel is given the whole goods record, where the other two side panels need
            // only the type id.
            line->ShowConsumeItem(_goods);
            return line;
        },
        _getWayButton);
    return true;
}

bool XEquipDetails::onButtonDepotIn() {
    // The full amount goes in the request, so a stack moves as a whole. The pop-up then closes
    // without waiting for the answer.
    sendDepot(true, _goods.m_id, _goods.m_amount);
    close();
    return true;
}

bool XEquipDetails::onButtonDepotOut() {
    sendDepot(false, _goods.m_id, _goods.m_amount);
    close();
    return true;
}

bool XEquipDetails::onButtonBuild() {
    // The boost screen is opened first because _goods belongs to this pop-up, which may not
    // outlive close().
    openEquipBoost(_goods);
    LayerManager::Instance()->closePanel(kComparisonTag);
    close();
    return true;
}

// ---- Other goods ----

XGeneralDetails* XGeneralDetails::create() {
    return createScreen<XGeneralDetails>();
}

XGeneralDetails::XGeneralDetails() {
    setTag(kTag);
}

// Lays out the fixed parts, and setup() writes the texts. The effect and description blocks go
// into _attributes, so a side panel can cover them while the name, cell and amount stay in view.
bool XGeneralDetails::init() {
    if (!XPanel::init()) return false;
    _showPos = PANEL_POS_CENTER;
    addMaskLayer(kMaskColor);
    addBackground("data/commonui/screenhalf.png");
    addButton(kClose, kClosePlace, [this] { close(); });
    _name = addLabel("", centre(215, 513), {.size = 30, .color = kGreen, .anchor = {0.5f, 0.5f}});
    _cell = XBagItem4::create();
    _cell->setPosition({30, 370});
    addChild(_cell, 2);
    _attributes = engine::Node::create();
    addChild(_attributes, 1);
    addPicture("data/bag/imgname.png", {150, 420});
    _plateName = addLabel("name", {170, 425});
    _amountLabel = addLabel("count", {170, 380});
    addPicture("data/bag/details/line.png", {15, 350});
    auto* effectBar = intoArea(_attributes, addPicture("data/bag/details/lanmu.png", {15, 320}));
    addBarHeading(_attributes, *effectBar, textOf(kEffectHeading), 13, 20, kGreen);
    _effect = intoArea(_attributes, addRichEdit({{18, 230}, {390, 84}}, 22));
    auto* aboutBar = intoArea(_attributes, addPicture("data/bag/details/lanmu.png", {15, 195}));
    addBarHeading(_attributes, *aboutBar, textOf(kAboutHeading), 13, 20, kGreen);
    _desc = intoArea(_attributes, addRichEdit({{18, 100}, {390, 84}}, 22));
    return true;
}

void XGeneralDetails::setup(int id, int typeId, int amount, int form) {
    // No goods record is kept here; these three values are what the button handlers later send or
    // look up.
    _id = id;
    _typeId = typeId;
    _amount = amount;
    _showPos = PANEL_POS_CENTER;
    auto* buttons = freshLayer(this, _buttons, 10);
    const auto f = generalDetailsForm(form);
    if (f.depotOut)
        buttons->addButton({"data/bag/details/depotout1.png", "data/bag/details/depotout2.png", ""}, kSideButton,
                           [this] { onButtonDepotOut(); });
    if (f.depotIn)
        buttons->addButton({"data/bag/details/depotin1.png", "data/bag/details/depotin2.png", ""}, kSideButton,
                           [this] { onButtonDepotIn(); });
    // An amountText of 0 means the form has no amount line, and the label is then left alone.
    if (f.amountText) _amountLabel->setString(formatText(TextId{f.amountText}, amount));
    const auto* item = itemOf(typeId);
    _cell->setup(0, typeId, 1, 1, -1, -1, false, 0);
    // The buttons and the cell come before this test, so goods of an unknown type still get them
    // and lack only the item's texts.
    if (!item) return;
    _name->setString(item->name);
    _plateName->setString(item->name);
    _effect->setString(item->desc_effect);
    _desc->setString(item->desc);
}

bool XGeneralDetails::onButtonGetWay() {
    if (_getWay) {
        _getWay->removeFromParent();
        _getWay = nullptr;
        _attributes->setVisible(true);
        return true;
    }
    _attributes->setVisible(false);
    auto* way = XItemGetWay::create();
    way->setInfo(_typeId, kLinkDetails);
    addChild(way, 5);
    _getWay = way;
    return true;
}

bool XGeneralDetails::onButtonDepotIn() {
    sendDepot(true, _id, _amount);
    close();
    return true;
}

bool XGeneralDetails::onButtonDepotOut() {
    sendDepot(false, _id, _amount);
    close();
    return true;
}

void openEquipDetails(const proto::p_goods& goods, int form) {
    if (auto* popup = XEquipDetails::create()) {
        // Filling precedes showing because setData() chooses _showPos and may change the tag.
        popup->setData(goods, form);
        popup->show();
    }
}

void openItemDetails(const proto::p_goods& goods, int form) {
    // The goods' type decides the pop-up. Equipment passes its whole record on, while other goods
    // are cut down to id, type and amount.
    if (isEquipment(goods.m_type)) {
        openEquipDetails(goods, form);
        return;
    }
    openGoodsDetails(goods.m_id, goods.m_type_id, goods.m_amount, form);
}

void openGoodsDetails(int id, int typeId, int amount, int form) {
    if (auto* popup = XGeneralDetails::create()) {
        popup->setup(id, typeId, amount, form);
        popup->show();
    }
}

}  // namespace items
