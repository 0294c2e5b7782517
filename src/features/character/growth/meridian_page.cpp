/*
 * Draws the needle grid, its five totals and the rows of meridians, and answers taps on the cells.
 * Everything variable is read from the shared XRoleBoostData store: the reply handlers ignore
 * their messages and redraw from what the store holds at that moment. A redraw rebuilds the cells
 * from nothing but refills the existing rows. A tap on an open cell leads to the needle's details
 * or, when the cell is empty, to the choice dialog, which is preceded by writing the target
 * position to the store.
 */
#include "features/character/growth/meridian_page.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/meridian_tables.h"
#include "features/character/growth/needle_bag.h"
#include "features/character/growth/needle_details.h"
#include "features/character/growth/needle_info.h"
#include "features/character/growth/needle_store.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_attr_info_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/p_jingmai_info.h"
#include "ui/font_manager.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace growth {

namespace {

constexpr TextId kUnlockAt{11001033};
constexpr TextId kNotComplete{17000035};
constexpr int kStarSumBase = 17000100;
constexpr int kMeridianHelp = 13;
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kGreen{0, 255, 18};
constexpr engine::Size kRowSize{441, 115};

// The layout of one total. Page init takes only the x of nameAt and valueAt, and sets both labels
// at the middle of the plate's height.
struct AttrBox {
    engine::Vec2 sprite;
    TextId name;
    engine::Vec2 nameAt;
    engine::Vec2 valueAt;
};
// In the order of the totals: attack, defence, hp, attack_ex, defence_ex.
constexpr std::array<AttrBox, 5> kBoxes{{
    {{50, 75}, TextId{15000900}, {70, 80}, {129, 80}},
    {{270, 75}, TextId{15000901}, {290, 80}, {349, 80}},
    {{155, 115}, TextId{15000902}, {175, 120}, {234, 120}},
    {{50, 38}, TextId{15000903}, {70, 43}, {129, 43}},
    {{270, 38}, TextId{15000904}, {290, 43}, {349, 43}},
}};

// The order has to stay that of kBoxes and of the fields of MeridianTotals: setPanleInfo pairs
// totals and labels by index and builds _shown back from the same five places.
std::array<std::int32_t, 5> asArray(const MeridianTotals& t) {
    return {t.attack, t.defence, t.hp, t.attackEx, t.defenceEx};
}

// Cells count from 0 and their pictures from 1, so index 0 takes 1.png.
std::string cellPicture(std::size_t index) {
    return formatText("data/roleboost/jingmai/%d.png", static_cast<int>(index) + 1);
}

}  // namespace

// ---- One meridian row ------------------------------------------------------------------------------------------

XJingMaiAttrItem* XJingMaiAttrItem::create() {
    return createScreen<XJingMaiAttrItem>();
}

bool XJingMaiAttrItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/roleboost/jingmai/attrshow/item.png");
    // The attribute lines have a node of their own, so that setAttrData can clear them all without
    // removing the icon, the name or the labels.
    _lines = engine::Node::create();
    addChild(_lines, 2);
    // The meridian's picture at the left; beside it, one over another, its rate, its stars (or that it is unlit)
    // and its name; its attributes further right.
    _icon = addPicture("data/roleboost/jingmai/attrshow/ico_1.png", {6, 7}, 1);
    _starSum = addLabel("", centre(165, 60), {.size = 20, .color = engine::Color3B::RED});
    _rateLabel = addLabel("", centre(165, 92), {.size = 22, .color = kGreen});
    _name = addPicture("data/roleboost/jingmai/attrshow/zh_1.png", {117, 10}, 1);
    return true;
}

// Can be called again on the same row. A meridian is complete when groupFill finds as many filled
// cells as the group has positions; a complete one shows its record from the store, any other a
// preview from the table.
void XJingMaiAttrItem::setData(const std::vector<int>& group, int typeId) {
    // Set on every call, since an incomplete meridian swaps in another icon at the end and the row
    // may have been completed since.
    _icon->setTexture(formatText("data/roleboost/jingmai/attrshow/ico_%d.png", typeId));
    _name->setTexture(formatText("data/roleboost/jingmai/attrshow/zh_%d.png", typeId));
    const auto* store = XRoleBoostData::Instance();
    const auto fill = groupFill(group, store->_grids, store->_needles);
    _starSum->setString(textOf(textIdAt(kStarSumBase, fill.stars)));
    // Cleared first so that a rate from an earlier call does not stay; a complete meridian without
    // a record then reads +0.00%.
    _rate = 0;
    if (fill.filled == static_cast<int>(group.size())) {
        for (const auto& record : store->_jingmaiInfos) {
            if (record.m_jingmai_id != typeId) continue;
            // The record's rate is in 1/10000: 1250 becomes 0.125 and reads "+12.50%". It must be
            // set before setAttrData, which multiplies by it.
            _rate = static_cast<float>(record.m_rate) / 10000.0f;
            setAttrData(record, 1);
            break;
        }
        _rateLabel->setString(formatText("+%.2f%%", static_cast<double>(_rate) * 100.0));
        return;
    }
    // Replaces the star text set above, which holds only for a complete meridian.
    _starSum->setString(textOf(kNotComplete));
    _rateLabel->setString("");
    // The preview takes the star-1 row of the table. Its figures are copied into a record just so
    // that setAttrData can tell which attributes are not 0; mode 2 prints the names without them.
    if (const auto* meridian = data::XJingMaiXml::Instance()->GetJingMaiData({typeId, 1})) {
        proto::p_jingmai_info record;
        record.m_jingmai_id = typeId;
        record.m_attack = meridian->attack;
        record.m_defense = meridian->defence;
        record.m_max_hp = meridian->hp;
        record.m_neigong_attack = meridian->attack_ex;
        record.m_neigong_defense = meridian->defence_ex;
        setAttrData(record, 2);
    }
    _icon->setTexture(formatText("data/roleboost/jingmai/attrshow/ico%d.png", typeId));
}

// Rebuilds the lines from nothing. Mode 1 relies on _rate, so setData has to have stored it for
// this same record.
void XJingMaiAttrItem::setAttrData(proto::p_jingmai_info record, int mode) {
    _lines->removeAllChildren();
    struct Line {
        TextId name;
        std::int32_t value;
    };
    std::vector<Line> lines;
    for (const Line line : {Line{TextId{11000101}, record.m_max_hp}, Line{TextId{11000099}, record.m_attack},
                            Line{TextId{11000100}, record.m_defense}, Line{TextId{11000102}, record.m_neigong_attack},
                            Line{TextId{11000103}, record.m_neigong_defense}}) {
        // Attributes at 0 get no line, and the count that is left decides where the first one
        // stands.
        if (line.value != 0) lines.push_back(line);
    }
    float y = firstAttrLineY(lines.size());
    for (const auto& line : lines) {
        // A long name or value pushes what follows it to the right rather than under it.
        float right = 0;
        // The given x is the least one: the text starts there or 8 past the end of the text before
        // it. A name at 225 that is 60 wide ends its claim at 293, so the value moves from 280 to
        // 293.
        const auto add = [&](const std::string& text, float x, engine::Color3B colour) {
            x = std::max(x, right);
            auto* label = XTextNode::create(text, XFontManager::TTFFont(), 22);
            label->setTextColor(engine::Color4B(colour));
            label->setAnchorPoint({0, 0});
            label->setPosition({x, y});
            _lines->addChild(label);
            right = x + XTextNode::measure(text, 22) + 8;
        };
        add(textOf(line.name), 225, kYellow);
        std::string value;
        std::string extra;
        if (mode == 1) {
            value = formatText("%d", line.value);
            // The growth is shown apart from the value and loses its fraction: 200 at a rate of
            // 0.125 gives "+25", while 5 gives 0 and so no text.
            const int grownBy = static_cast<int>(static_cast<float>(line.value) * _rate);
            if (grownBy != 0) extra = formatText("+%d", grownBy);
        }
        add(value, 280, kYellow);
        add(extra, 352, kGreen);
        y -= 35;
    }
}

// ---- The meridian list -----------------------------------------------------------------------------------------

XJingMaiAttrLayer* XJingMaiAttrLayer::create() {
    return createScreen<XJingMaiAttrLayer>();
}

bool XJingMaiAttrLayer::init() {
    if (!XLayer::init()) return false;
    setTag(kTag);
    setContentSize({457, 520});
    setAnchorPoint({0, 0});
    setPosition({485, 23});
    _list = addList({7, 120, 440, 374}, kRowSize, 1, {0, 10});
    _list->setScrollBarVisible(false);
    addPicture("data/commonui/line1.png", centre(235, 112));
    addButton({"data/roleboost/jingmai/lilybag1.png", "data/roleboost/jingmai/lilybag2.png", ""}, {150, 21},
              &XJingMaiAttrLayer::onButtonBag);
    // The rows are filled here already, so the list has content as soon as it is added to the
    // page.
    InitJingMaiInfo();
    return true;
}

void XJingMaiAttrLayer::onButtonBag() {
    openNeedleBagPanel();
}

// The first call creates one row for each meridian in table order; later calls give the same rows
// new data, matched by index, and leave the list itself alone.
void XJingMaiAttrLayer::InitJingMaiInfo() {
    const auto& meridians = data::XJingMaiXml::Instance()->GetJingMaiData2();
    if (_list->size() == 0) {
        _rows.clear();
        for (const auto& meridian : meridians) {
            auto* row = XJingMaiAttrItem::create();
            if (!row) continue;
            row->setData(meridian.group, meridian.type_id);
            _list->addItem(row);
            _rows.push_back(row);
        }
        return;
    }
    // Bounded by both sizes, so neither the rows nor the table can be read past the end.
    for (std::size_t i = 0; i < _rows.size() && i < meridians.size(); ++i) {
        _rows[i]->setData(meridians[i].group, meridians[i].type_id);
    }
}

// ---- The page --------------------------------------------------------------------------------------------------

XJingMai* XJingMai::create() {
    return createScreen<XJingMai>();
}

// The handlers are registered before the request goes out, so that its reply finds them. They
// redraw into _grid, which init creates, so init has to have run before a reply is handled.
XJingMai::XJingMai() {
    listen(&XJingMai::recv_jingmai_attr_info);
    listen(&XJingMai::recv_jingmai_jinzhen_load);
    listen(&XJingMai::recv_jingmai_jinzhen_unload);
    listen(&XJingMai::recv_jingmai_jinzhen_level_up);
    send_jingmai_attr_info();
}

// Static, so it can be called without a page. The request carries no fields set here.
void XJingMai::send_jingmai_attr_info() {
    proto::m_jingmai_attr_info_tos request;
    items::itemsHost().send(request);
}

bool XJingMai::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame4.png");
    // Read once: setPanleInfo and the toast on a locked cell both use this copy.
    _unlock = unlockLevels(data::XGameConfigXml::Instance()->jinzhenLv);
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        // The name and the total stand at the middle of their plate; the total stays empty until a count differs
        // from the last one shown, as the label's counting effect has it.
        auto* plate = addPicture("data/commonui/di4.png", kBoxes[i].sprite);
        const float middle = kBoxes[i].sprite.y + plate->getContentSize().height / 2;
        auto* name = addLabel(kBoxes[i].name, XPlace({kBoxes[i].nameAt.x, middle}, {0, 0.5f}), {.color = kYellow});
        _values[i] = countingLabel(24);
        _values[i]->setTextColor(engine::Color4B(kYellow));
        _values[i]->setAnchorPoint({0, 0.5f});
        // A long name pushes its total to the right: a name at 70 that is 60 wide ends at 136 with
        // the gap, past the 129 planned for the value.
        const float nameEnd = kBoxes[i].nameAt.x + XTextNode::measure(name->getString(), 24) + 6;
        _values[i]->setPosition({std::max(kBoxes[i].valueAt.x, nameEnd), middle});
        addChild(_values[i], 1);
    }
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, centre(442, 145),
              [] { XRoleBoostData::Instance()->showHelp(kMeridianHelp); });
    // Holds the cells and locks alone, so that setPanleInfo can drop them without touching the
    // plates and totals.
    _grid = engine::Node::create();
    addChild(_grid, 5);
    return true;
}

// Builds the cells and locks anew and updates the totals. Init does not call it, so the grid stays
// empty until the first redraw or a call from outside.
void XJingMai::setPanleInfo() {
    auto* store = XRoleBoostData::Instance();
    _grid->removeAllChildren();
    // These arrays hold plain pointers to the children just removed, so they are emptied with
    // them.
    _cells.fill(nullptr);
    _locks.fill(nullptr);
    const int roleLevel = items::itemsHost().roleLevel();
    for (std::size_t i = 0; i < kGridCells; ++i) {
        // Three cells to a row, from the top left: index 4 is column 1 of row 1 and stands at 194,
        // 295.
        const float column = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        auto* cell = items::XBagItem::create(100, 100);
        cell->setPosition({64 + 130 * column, 410 - 115 * row});
        cell->setTarget([this](items::XBagItem* tapped) {
            onBagItemSelect(tapped);
            return true;
        });
        _grid->addChild(cell, 10);
        _cells[i] = cell;
        auto* lock = XButton::create();
        lock->setup(engine::Vec2{70 + 130 * column, 423 - 115 * row}, "data/roleboost/jingmai/fy.png",
                    "data/roleboost/jingmai/fy.png", "");
        // Copied into the callback by value, because the callback runs long after the loop has
        // ended.
        const int index = static_cast<int>(i);
        lock->_callback = [this, index](engine::Node*) {
            OnButtonClickFy(index);
            return true;
        };
        // Drawn above the cell, whose order is 10, so that the lock covers it until the level
        // opens it.
        _grid->addChild(lock, 20);
        _locks[i] = lock;
        // The flags in _open are what onBagItemSelect goes by later; the role level is not read
        // again on a tap, so a new level counts from the next redraw.
        if (!cellOpen(roleLevel, _unlock[i])) {
            cell->setMaskPic(cellPicture(i), "", "");
            _open[i] = 0;
        } else {
            cell->setMaskPic(cellPicture(i), "data/roleboost/jingmai/select.png", "");
            lock->setVisible(false);
            _open[i] = 1;
        }
    }
    store->_gridOpen.assign(_open.begin(), _open.end());
    // Cells beyond the ninth are not the grid's.
    for (std::size_t j = 0; j < store->_grids.size() && j < kGridCells; ++j) {
        const auto id = store->_grids[j].m_jinzhen_id;
        // Here an entry's place in the store's list picks the cell, not its m_grid_pos. An id of 0
        // marks an empty cell.
        if (id != 0) _cells[j]->setGoodsData(store->GetInfoData(id), items::kCellStars);
    }
    const auto totals = asArray(meridianTotals(store->GetGroup(), store->_grids, store->_jingmaiInfos));
    const auto shown = asArray(_shown);
    for (std::size_t i = 0; i < totals.size(); ++i) {
        if (totals[i] != shown[i]) showCounting(_values[i], shown[i], totals[i], 2.0f, false);
    }
    // Stored after the comparison, so that the next redraw touches only the totals that have
    // changed since.
    _shown = {totals[0], totals[1], totals[2], totals[3], totals[4]};
    // Created on the first pass and kept from then on; if creation fails, the next pass tries
    // again.
    if (!_attrList) {
        _attrList = XJingMaiAttrLayer::create();
        if (_attrList) addChild(_attrList, 3);
    }
}

// The grid goes first, since that step may create the list. On later runs it leaves the rows as
// they are, so they are refilled here.
void XJingMai::redraw() {
    setPanleInfo();
    if (_attrList) _attrList->InitJingMaiInfo();
}

void XJingMai::onBagItemSelect(items::XBagItem* cell) {
    const auto found = std::find(_cells.begin(), _cells.end(), cell);
    // A cell that is not in the present grid, or null once all nine are set, is ignored.
    if (found == _cells.end()) return;
    const auto index = static_cast<std::size_t>(found - _cells.begin());
    // A locked cell refuses taps.
    if (_open[index] == 0) return;
    auto* store = XRoleBoostData::Instance();
    // Done before the cell is known to hold anything, so a tap on an empty one replaces _tapped
    // too.
    _tapped = store->GetInfoData(cell->goods().m_id);
    // An empty cell's goods id is below 1.
    if (cell->goods().m_id > 0) {
        showNeedleDetails(_tapped);
        return;
    }
    // Positions count from 1, so index 4 is stored as 5.
    store->_targetPos = static_cast<std::int32_t>(index) + 1;
    auto* choice =
        dynamic_cast<XJingMaiSelectLayer*>(LayerManager::Instance()->getDialogByTag(XJingMaiSelectLayer::kTag));
    // A dialog that is already open is found by its tag and used again, so a second one is not
    // stacked over it.
    if (!choice) {
        choice = XJingMaiSelectLayer::create();
        if (!choice) return;
        choice->show();
    }
    // Called for a new dialog and a reused one alike, and after _targetPos is set.
    choice->SetBagItem();
}

void XJingMai::OnButtonClickFy(int cell) {
    // Checked before the index is used on _unlock, since this method is public.
    if (cell < 0 || static_cast<std::size_t>(cell) >= kGridCells) return;
    items::itemsHost().toast({kUnlockAt.value, {std::int64_t{_unlock[static_cast<std::size_t>(cell)]}}});
}

// Must not send the request itself: each reply would then ask for the next without end.
void XJingMai::recv_jingmai_attr_info(const proto::m_jingmai_attr_info_toc& /*reply*/) {
    redraw();
}

// The redraw shows at once what the store holds now; the reply to the request brings a second
// redraw with the new meridian records. Unloading and levelling up do the same.
void XJingMai::recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& /*reply*/) {
    send_jingmai_attr_info();
    redraw();
}

void XJingMai::recv_jingmai_jinzhen_unload(const proto::m_jingmai_jinzhen_unload_toc& /*reply*/) {
    send_jingmai_attr_info();
    redraw();
}

void XJingMai::recv_jingmai_jinzhen_level_up(const proto::m_jingmai_jinzhen_level_up_toc& /*reply*/) {
    send_jingmai_attr_info();
    redraw();
}

}  // namespace growth
