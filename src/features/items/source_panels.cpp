/*
 * Fills panels with rows looked up from the item, suit and link tables. A panel's init() creates
 * the list, and its setInfo() or ShowConsumeItem() then empties it, chooses a layout for the place
 * of display and adds rows that fill themselves, so init() must have run first. Rows read the
 * role's level, missions and worn equipment through itemsHost() and the bag cache while they are
 * being filled, so a later change shows only after the panel is filled again. A row with a jump
 * keeps its link's event string, and its go button hands that string to itemsHost().runLink().
 */
#include "features/items/source_panels.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/items/bag_cache.h"
#include "features/items/details_rules.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_widgets.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_tos.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr TextId kSuitTitle{11000038};
constexpr TextId kSuitDesc{11000046};
constexpr TextId kNeeds{11000108};
constexpr TextId kGateLevel{12000002};
constexpr TextId kLeaveDungeon{11000175};
const engine::Color3B kOrange{255, 114, 0};
const engine::Color3B kYellow{255, 230, 0};
const XButtonPictures kGo{"data/bag/goto1.png", "data/bag/goto2.png", ""};
// In a details pop-up a side panel takes the place of the attribute area, below the pop-up's name, cell and level
// lines, which stay in view.
constexpr engine::Rect kDetailsArea{{7, 10}, {426, 330}};

// A type without links yields a shared empty vector instead of null, so callers can loop over the
// result or test empty() directly. The static makes the returned reference outlive the call.
const std::vector<data::XItemSuperLinkData>& linksOf(int typeId) {
    static const std::vector<data::XItemSuperLinkData> kNone;
    const auto* links = data::XItemSuperLinkXml::Instance()->GetItemSuperLinkData(typeId);
    return links ? *links : kNone;
}

// Called after XPanel::init(), so that these values replace whatever the base class has set.
XPanel* sidePanel(XPanel* panel) {
    panel->_showPos = {0, 0};
    panel->setAnchorPoint({0, 0});
    // A side panel stands inside another panel and takes that panel's scale; its own would count it twice in a
    // window larger than 960 x 640.
    panel->setScale(1);
    return panel;
}

}  // namespace

// ---- Suits ----

XEquipSuit* XEquipSuit::create() {
    return createScreen<XEquipSuit>();
}

bool XEquipSuit::init() {
    if (!XPanel::init()) return false;
    sidePanel(this);
    setContentSize({418, 489});
    _list = addList({{0, 0}, {442, 495}}, {442, 165});
    _list->setScrollBarVisible(false);
    return true;
}

// The list is emptied before the type is checked, so an unknown type leaves an empty panel rather
// than the previous item's suits.
void XEquipSuit::setInfo(int typeId, int link) {
    _list->reset();
    if (!data::XItemXml::Instance()->getData(typeId)) return;
    if (link == kLinkDetails)
        _list->setup({{8, kDetailsArea.origin.y}, {402, kDetailsArea.size.height}}, 1, {402, 143}, 0, 0);
    // A suit id for which the table gives null still takes up a row, but a blank one, because
    // SetSuitItem() returns before drawing anything.
    for (const int suitId : usableSuits(typeId)) {
        auto* row = XEquipSuitItem::create();
        row->SetSuitItem(data::XSuitXml::Instance()->GetSuitData(suitId), link);
        _list->addItem(row);
    }
}

XEquipSuitItem* XEquipSuitItem::create() {
    return engine::makeInit<XEquipSuitItem>();
}

bool XEquipSuitItem::init() {
    if (!XLayer::init()) return false;
    setContentSize({442, 165});
    return true;
}

void XEquipSuitItem::SetSuitItem(const data::XSuitData* suit, int link) {
    if (!suit) return;
    const bool side = link == kLinkDetails;
    // Beside the details the row is lower: its cells, title and bonus line are set a few points apart so that each
    // keeps inside the row's frame and off its border.
    addPicture(side ? "data/bag/item_group2.png" : "data/bag/item_group.png",
               side ? engine::Vec2{10, 6} : engine::Vec2{0, 10});
    if (side) setContentSize({402, 140});
    const auto* bag = XBagCache::Instance();
    const auto equips = itemsHost().equips();
    const int group = itemsHost().currentEquipGroup();
    for (std::size_t i = 0; i < suit->type_id.size(); ++i) {
        const int member = suit->type_id[i];
        const auto* item = data::XItemXml::Instance()->getData(member);
        // An equip entry carries only a goods id, so its item type is looked up in the bag cache.
        // Pieces worn in another equip group do not count, even when the type matches.
        const bool worn = std::any_of(equips.begin(), equips.end(), [&](const proto::p_equip_info& e) {
            return e.m_group == group && bag->GetBagGoodInfo(e.m_goods_id).m_type_id == member;
        });
        auto* cell = XBagItem2::create(100, 120);
        // A member missing from the item table is still drawn, with quality 1 as the fallback.
        cell->setGoodsData(member, 1, item ? item->quality : 1, 0, false, 0);
        if (!worn) {
            cell->SetItemMc(true);
            cell->SetSpriteBlack();
        }
        cell->setScale(side ? 0.6f : 0.7f);
        // The steps follow from the scaled cell width: 100 * 0.6 = 60 with a step of 65 leaves 5
        // points between cells, and 100 * 0.7 = 70 with a step of 72 leaves 2. Changing a scale
        // means changing its step too.
        cell->setPosition(side ? engine::Vec2{15 + 65.0f * static_cast<float>(i), 66}
                               : engine::Vec2{5 + 72.0f * static_cast<float>(i), 70});
        addChild(cell, 2);
    }
    addText(this, formatText(kSuitTitle, suit->suitName), {90, side ? 34.0f : 30.0f}, 28, kOrange);
    addText(this,
            formatText(kSuitDesc, data::XGameConfigXml::Instance()->suitDescByRatio(suit->ratio), suit->type_desc),
            {149, side ? 12.0f : 10.0f}, 18, kYellow);
}

// ---- Material rows ----

bool XMaterialRow::init() {
    if (!XLayer::init()) return false;
    if (!_look.background.empty()) addBackground(_look.background);
    _go = addButton(_look.go, _look.goAt, [this] { goTo(); });
    _go->setScale(_look.goScale);
    // Stays hidden until SetInfo() finds a first link with somewhere to go.
    _go->setVisible(false);
    return true;
}

// Works in stages and stops at the first thing missing: an unknown item leaves the cell alone, and
// an item without links gets its cell and name but no link text, difficulty or count.
void XMaterialRow::SetInfo(const data::XEquipQualityupNeedItem& need, bool hideCount) {
    auto* cell = XBagItem::create(100, 100);
    cell->setGoodsData(need.type_id, 0, need.quality, need.sub_quality, false, kCellQualityAnimation);
    cell->setScale(_look.cellScale);
    cell->setPosition(_look.cell);
    addChild(cell, 2);
    const auto* item = data::XItemXml::Instance()->getData(need.type_id);
    if (!item) return;
    auto* name = addText(this, item->name, _look.name, _look.nameSize, rgb(XBagCache::qualityColor(item->quality)));
    const auto& links = linksOf(need.type_id);
    if (links.empty()) return;
    const auto& link = links.front();
    // A link whose event is the bare word "event" has no destination: _event stays empty, the
    // button stays hidden, and the link's text is still shown.
    if (link.event != "event") {
        _event = link.event;
        _go->setVisible(true);
        _go->setEnable(true);
        _go->setState(XButtonState::Normal);
    }
    // The link's text is set smaller until it ends before the go button.
    auto* desc = addText(this, link.desc, _look.desc, 16);
    // With the default look the text may be 310 - 110 - 6 = 194 points wide, which leaves a gap of
    // 6 before the button.
    desc->shrinkToWidth(_look.goAt.x - _look.desc.x - 6, 11);
    if (link.hard != 0) {
        // The difficulty stands after a long name rather than over it.
        const float after = _look.name.x + name->getContentSize().width + 8;
        // With the default look a name 100 wide ends at 110 + 100 + 8 = 218, so the mark keeps its
        // place at 240. A name 150 wide gives 268 and pushes the mark there.
        auto* hard = addPicture("data/bag/hard_" + std::to_string(link.hard) + ".png",
                                {std::max(_look.hard.x, after), _look.hard.y}, 3);
        hard->setScale(_look.hardScale);
    }
    if (!hideCount) addText(this, formatText(kNeeds, need.count), _look.count, 20);
}

void XMaterialRow::goTo() const {
    if (!_event.empty()) itemsHost().runLink(_event);
}

XEquipQualitylineItem* XEquipQualitylineItem::create() {
    return engine::makeInit<XEquipQualitylineItem>();
}

// Designated initialisers must follow the order in which MaterialRowLook declares its members.
// Those left out, such as the text positions, keep the defaults given there.
XEquipQualitylineItem::XEquipQualitylineItem()
    : XMaterialRow(
          {.background = "data/bag/item_get1.png", .cellScale = 0.8f, .hardScale = 0.8f, .go = kGo, .goScale = 0.8f}) {}

// ---- The quality line ----

XEquipQualityline* XEquipQualityline::create() {
    return createScreen<XEquipQualityline>();
}

bool XEquipQualityline::init() {
    if (!XPanel::init()) return false;
    sidePanel(this);
    setContentSize({418, 489});
    _decoration = engine::Node::create();
    addChild(_decoration);
    _list = addList(kDetailsArea, {426, 102}, 1, {0, 5});
    _list->setScale(0.95f);
    return true;
}

void XEquipQualityline::ShowConsumeItem(const proto::p_goods& goods) {
    SetGoodsQuality(_decoration, goods);
    // _needs holds the materials of the rows now in the list, in the same order, and is replaced
    // as a whole on each call.
    _needs = listConsumedRows<XEquipQualitylineItem>(*_list, goods).needs;
    SetGoodsQuality(_decoration, goods);
}

void XEquipQualityline::SetGoodsQuality(engine::Node* node, const proto::p_goods& /*goods*/) {
    if (node) node->removeAllChildren();
}

// ---- Where to get ----

XItemGetWay* XItemGetWay::create() {
    return createScreen<XItemGetWay>();
}

// Each panel built while the host has no dungeon data sends the request. Nothing here waits for
// the answer, so the rows are filled from whatever the host knows at that time.
XItemGetWay::XItemGetWay() {
    if (!itemsHost().hasDungeonPanel()) {
        proto::m_jh_fb_panel_tos ask;
        itemsHost().send(ask);
    }
}

bool XItemGetWay::init() {
    if (!XPanel::init()) return false;
    sidePanel(this);
    setContentSize({418, 489});
    _list = addList({{7, 27}, {426, 467}}, {426, 102}, 1, {0, 5});
    _list->setScrollBarVisible(false);
    return true;
}

void XItemGetWay::setInfo(int typeId, int link) {
    _list->reset();
    if (link == kLinkDetails) _list->setup(kDetailsArea, 1, {426, 102}, 0, 5);
    if (link == kLinkBagInfo) {
        const auto* item = data::XItemXml::Instance()->getData(typeId);
        if (!item) return;
        // The description takes the top of the panel, so the list is cut to end at 15 + 380 = 395,
        // below the dividing line at 410.
        if (!item->protagonist_suit_desc.empty()) {
            addRichEdit({{55, 415}, {350, 100}}, 24)->setString(item->protagonist_suit_desc);
            addPicture("data/commonui/line1.png", centre(210, 410));
            _list->setup({{7, 15}, {426, 380}}, 1, {426, 102}, 0, 10);
        }
    }
    if (link == kLinkMaid) {
        setContentSize({619, 325});
        _list->setup({{25, 30}, {619, 325}}, 1, {619, 88}, 0, 25);
    }
    for (const auto& row : linksOf(typeId)) {
        auto* item = XItemGetWayItem::create();
        // The pointer leads into the link table, not to a temporary. The row uses it only during
        // this call and keeps its own copy of the event.
        item->SetSuperLinkItem(&row, link);
        _list->addItem(item);
    }
}

XItemGetWayItem* XItemGetWayItem::create() {
    return engine::makeInit<XItemGetWayItem>();
}

bool XItemGetWayItem::init() {
    if (!XLayer::init()) return false;
    setContentSize({426, 102});
    return true;
}

// The kind is an XLinkType value used as an index, so kLooks must stay in the order of that enum.
// Values outside it are clamped: 7 draws the wide row of index 2.
void XItemGetWayItem::SetSuperLinkItem(const data::XItemSuperLinkData* link, int kind) {
    if (!link) return;
    struct Look {
        const char* background;
        engine::Vec2 icon, desc, hard, go, need;
        float descWidth;
    };
    // The wide row gives its text the room up to the difficulty mark.
    static constexpr std::array<Look, 3> kLooks{{
        {"data/bag/item_get1.png", {17, 20}, {100, 30}, {180, 10}, {280, 20}, {280, 30}, 170},
        {"data/bag/item_get2.png", {17, 20}, {100, 30}, {180, 10}, {270, 20}, {280, 30}, 170},
        {"data/bag/item_get3.png", {35, 10}, {120, 10}, {355, 27}, {475, 20}, {480, 20}, 230},
    }};
    const auto& look = kLooks[static_cast<std::size_t>(std::clamp(kind, 0, 2))];
    const auto* background = addPicture(look.background, {0, 0});
    _event = link->event;
    // A link without an icon name shows the background alone, with no text, difficulty mark or
    // button.
    if (link->icon.empty()) return;
    if (auto* icon = XSprite::createWithSpriteFrameName(iconFrameName(link->icon))) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition(look.icon);
        // An item-sized icon is set smaller to keep within the row's picture, as far from its top as from its
        // bottom.
        const float room = background->getContentSize().height - 2 * look.icon.y;
        const float tall = icon->getContentSize().height;
        // For a background 102 high and an icon placed at y 20 the room is 102 - 40 = 62, so an
        // icon 100 tall is scaled to 0.62. The test for room > 0 keeps a very low background from
        // giving a zero or negative scale.
        if (tall > room && room > 0) icon->setScale(room / tall);
        addChild(icon, 1);
    }
    addLabel(link->desc, look.desc, {.size = 20, .box = {look.descWidth, 60}});
    if (link->hard != 0) addPicture("data/bag/hard_" + std::to_string(link->hard) + ".png", look.hard, 1);
    auto* go = addButton(kGo, look.go, &XItemGetWayItem::onButtonClickGo);
    auto* need = addLabel("", look.need, {.size = 22, .color = engine::Color3B::RED, .box = {170, 60}});
    const bool levelShort = itemsHost().roleLevel() < link->lv;
    // Any of three reasons hides the button, but only a level that is too low is explained in the
    // label: level 30 against a link for 35 shows the text, while an unreached mission hides the
    // button silently.
    const bool hidden = link->event.empty() || levelShort || itemsHost().mainMissionId() < link->mission;
    go->setVisible(!hidden);
    if (levelShort) need->setString(formatText(kGateLevel, link->lv));
}

// Inside a dungeon the jump is refused with a toast. The event is kept, so the same button works
// once the role is outside.
void XItemGetWayItem::onButtonClickGo() {
    if (itemsHost().inDungeon()) return itemsHost().toast({kLeaveDungeon.value, {}});
    itemsHost().runLink(_event);
}

}  // namespace items
