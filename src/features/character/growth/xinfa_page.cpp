/*
 * Draws the ring of arts with the summed totals and, beside it, the detail of the chosen art, and
 * sends the training requests. The page asks for its data in the constructor, and both replies end
 * in updateUI, which reads the records from XRoleBoostData and not from the reply, so the store
 * has to hold the new records by then. updateUI passes them to the detail's setData, which shows
 * the result of xinfaLines and starts a count-up when a value has grown; prossAction steps that on
 * a timer. The art table is loaded by the page's constructor and cleared by its destructor.
 */
#include "features/character/growth/xinfa_page.h"

#include <algorithm>
#include <cmath>

#include "data/item_table.h"
#include "data/xinfa_help_notice_tables.h"
#include "features/character/growth/needle_attrs.h"
#include "features/character/growth/needle_store.h"
#include "features/items/bag_cache.h"
#include "features/items/details_open.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_widgets.h"
#include "platform/engine/action.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_panel_tos.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_tos.h"
#include "protocol/messages/growth/p_xin_fa_info.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"

namespace growth {

namespace {

constexpr TextId kGateLevel{12000002};
constexpr int kLevelTextBase = 13000100;
constexpr int kXinfaHelp = 12;
constexpr int kDetailsForm = 4;
// Divides a gain into steps for prossAction. The step is rounded up, so a count-up takes at most
// this many ticks to show its values.
constexpr int kTicks = 10;
const engine::Color3B kYellow{255, 230, 0};
const engine::Color3B kGreen{0, 255, 18};

// Centres of the art buttons, clockwise from the top. Index i belongs to art type i + 1, so
// reordering the points moves the arts.
constexpr std::array<engine::Vec2, kXinfaArts> kRing{
    {{250, 522}, {380, 485}, {420, 330}, {380, 175}, {250, 150}, {120, 175}, {80, 330}, {120, 485}}};

struct TotalLine {
    TextId caption;
    float y;
};
// In the order of the totals: attack, defence, attack_ex, defence_ex, HP. They stand 10 higher than 320 to 184, where
// the HP line lay under the art at the foot of the ring.
constexpr std::array<TotalLine, 5> kTotalLines{{{TextId{11000099}, 330},
                                                {TextId{11000100}, 296},
                                                {TextId{11000102}, 262},
                                                {TextId{11000103}, 228},
                                                {TextId{11000101}, 194}}};

// Caption of an attribute code. The cases match those of xinfaValue and xinfaMax; a code added
// there but not here would give a line with numbers and no caption. Text id 0 marks an unknown
// code, and setData then leaves the caption as it was.
TextId captionOf(int code) {
    switch (code) {
        case 1:
            return TextId{11000101};
        case 5:
            return TextId{11000099};
        case 7:
            return TextId{11000100};
        case 9:
            return TextId{11000102};
        case 11:
            return TextId{11000103};
        default:
            return TextId{0};
    }
}

// A plain function and not a capturing lambda, because XinfaPurse::held is a function pointer.
int heldOf(int typeId) {
    return items::XBagCache::Instance()->GetGoodsAmountByTypeId(typeId);
}

// The silver is read once, at the call, while item counts are looked up through heldOf when a rule
// asks. Build a new purse for a new check instead of keeping one.
XinfaPurse purse() {
    return {heldOf, items::XBagCache::Instance()->silver()};
}

// A reference to the store's own vector, not a copy, so a later call sees what the receive
// handlers have written meanwhile.
const std::vector<proto::p_xin_fa_info>& records() {
    return XRoleBoostData::Instance()->_xinfaInfos;
}

// The level 1 row of an art carries the role level that unlocks it. Callers handle null for a type
// without a row.
const data::XXinfaData* firstRow(int type) {
    return data::XXinFaXml::Instance()->getData(data::XXinfaKey{type, 1});
}

}  // namespace

// ---- The detail ------------------------------------------------------------------------------------------------

XXinFaAttr* XXinFaAttr::create() {
    return createScreen<XXinFaAttr>();
}

XXinFaAttr::~XXinFaAttr() = default;

// Builds the widgets with empty texts. Nothing of an art shows until setData is called, and the
// growth timer is started there too.
bool XXinFaAttr::init() {
    if (!XLayer::init()) return false;
    setContentSize({460, 560});
    setPosition({480, 30});
    _name = addLabel("", centre(230, 530), {.size = 26, .color = kYellow});
    _breakHint = addPicture("data/roleboost/xinfa/tupotips.png", centre(230, 488), 3);
    _breakHint->setVisible(false);
    for (std::size_t i = 0; i < 3; ++i) {
        // The three lines stand 58 apart, at y 430, 372 and 314.
        const float y = 430 - 58 * static_cast<float>(i);
        _captions[i] = addLabel("", {20, y + 4}, {.size = 20, .color = kYellow});
        addPicture("data/roleboost/xinfa/bar_bg.png", {120, y});
        auto* bar = engine::ProgressTimer::create(engine::Sprite::create("data/roleboost/xinfa/bar.png"));
        bar->setType(engine::ProgressTimer::Type::Bar);
        // The midpoint at the left edge and a change rate along x alone make the bar fill from
        // left to right.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setAnchorPoint({0, 0});
        bar->setPosition({120, y});
        addChild(bar, 2);
        _bars[i] = bar;
        _current[i] = addLabel("", {130, y + 4}, {.size = 18});
        _current[i]->setLocalZOrder(3);
        _total[i] = addLabel("", {350, y + 4}, {.size = 20, .color = kGreen});
    }
    _desc = addRichEdit({20, 200, 420, 60}, 20, 0xFFFFFF);
    _cost = items::XBagItem::create(100, 100);
    _cost->setPosition({20, 80});
    _cost->setTarget([this](items::XBagItem*) {
        onBagItemSelect();
        return true;
    });
    addChild(_cost, 2);
    _costName = addLabel("", {130, 150}, {.size = 22});
    _have = addLabel("", {130, 115}, {.size = 22});
    _need = addLabel("", {175, 115}, {.size = 22});
    _rate = addLabel("", {300, 115}, {.size = 22, .color = kGreen});
    addPicture("data/commonui/silver.png", {130, 80});
    _silver = addLabel("", {170, 84}, {.size = 22, .color = kYellow});
    _train = addButton({"data/roleboost/xinfa/xiulian_btn1.png", "data/roleboost/xinfa/xiulian_btn2.png",
                        "data/roleboost/xinfa/xiulian_btn3.png"},
                       {140, 0}, &XXinFaAttr::onButtonXiulian);
    return true;
}

// Shows the art at the zero-based index and can be called again at any time: by the page after a
// reply, and by prossAction when a count-up ends. Without a table row for the art it stops before
// touching any widget.
void XXinFaAttr::setData(int index, const std::vector<proto::p_xin_fa_info>& list) {
    _index = index;
    const auto lines = xinfaLines(index, list);
    if (!lines.row) return;
    const auto& row = *lines.row;
    for (std::size_t i = 0; i < row.attr_list.size() && i < 3; ++i) {
        const auto caption = captionOf(row.attr_list[i]);
        if (caption.value != 0) _captions[i]->setString(textOf(caption));
    }
    // Put back on every call, since an earlier call may have left the pictures of an ended or a
    // special row on the button.
    _train->setTexture(XButtonState::Normal, "data/roleboost/xinfa/xiulian_btn1.png");
    _train->setTexture(XButtonState::Pressed, "data/roleboost/xinfa/xiulian_btn2.png");
    _train->setTexture(XButtonState::Disabled, "data/roleboost/xinfa/xiulian_btn3.png");
    _train->setEnable(true);
    if (lines.ended) {
        _train->setTexture(XButtonState::Disabled, "data/roleboost/xinfa/xiulian_btn4.png");
        _train->setEnable(false);
    }
    // When the trained level is finished, xinfaLines has already moved on to the next level's row,
    // so this id, which the training request sends, is that of the next level.
    _rowId = row.id;
    _breakHint->setVisible(row.special != 0);
    // Runs after the check for an ended art, so on a special row these pictures replace the ones
    // set above, the disabled one included.
    if (row.special) {
        _train->setTexture(XButtonState::Normal, "data/roleboost/xinfa/tupo1.png");
        _train->setTexture(XButtonState::Pressed, "data/roleboost/xinfa/tupo2.png");
        _train->setTexture(XButtonState::Disabled, "data/roleboost/xinfa/tupo3.png");
    }
    // A new detail starts with zeros in _previous, so opening an art shows its values at once
    // instead of counting up from 0.
    const bool hadValues = std::any_of(_previous.begin(), _previous.end(), [](int v) { return v != 0; });
    // Picks the first line that grew and animates that one. With 100 before and 125 now, _start is
    // 100 and _gain 25. A count-up already running is not restarted, and moving to a new level,
    // where the values fall back to 0, gives no gain.
    if (hadValues && _gain == 0) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (lines.current[i] - _previous[i] >= 1) {
                _gain = lines.current[i] - _previous[i];
                _start = _previous[i];
                _full = lines.full[i];
                _line = static_cast<int>(i);
                _shown = 0;
                break;
            }
        }
    }
    _name->setString(row.name);
    for (std::size_t i = 0; i < 3; ++i) _total[i]->setString(formatText("+%d", lines.total[i]));
    // During a count-up all three lines keep their old text and bar here. prossAction moves the
    // growing one, and its closing setData, with _gain back at 0, writes them all.
    if (_gain == 0) {
        for (std::size_t i = 0; i < 3; ++i) {
            _current[i]->setString(formatText("+%d", lines.current[i]));
            _bars[i]->setPercentage(static_cast<float>(lines.percent[i]));
        }
    }
    _desc->setString(row.desc);
    const auto* item = data::XItemXml::Instance()->getData(row.cl_id);
    if (!item) return;
    _costName->setString(item->name);
    _cost->setGoodsData(row.cl_id, 0, 1, 0, false, 0);
    const int held = heldOf(row.cl_id);
    _have->setString(formatText("%d", held));
    _have->setTextColor(engine::Color4B(held < row.cl_num ? engine::Color3B::RED : engine::Color3B::WHITE));
    // Puts the needed amount right behind the held one, whatever its digits: a held text 30 wide
    // gives x = 130 + 30 + 2 = 162. The 22 must stay equal to the font size of _have.
    _need->setPosition({_have->getPosition().x + XTextNode::measure(_have->getString(), 22) + 2, 115});
    _need->setString(formatText("/%d", row.cl_num));
    const long long silver = items::XBagCache::Instance()->silver();
    _silver->setString(items::itemsHost().formatSilver(row.silver));
    _silver->setTextColor(engine::Color4B(silver < row.silver ? engine::Color3B::RED : kYellow));
    _rate->setString(formatText("%.2f%%", static_cast<double>(row.rate)));
    // A button the finished last level disabled stays disabled.
    if (!lines.ended) _train->setEnable(held >= row.cl_num && silver >= row.silver);
    // Remembered after the comparison above. The setData that closes a count-up then finds no
    // difference and does not start another.
    _previous = lines.current;
    // One timer serves the life of the detail. Repeated setData calls must not schedule it again,
    // and it idles while _gain is 0.
    if (!_scheduled) {
        _scheduled = true;
        schedule([this](float dt) { prossAction(dt); }, "xinfa_gain", 0.1f);
    }
}

// One tick of the count-up. A gain of 25 from 100 has a step of ceil(25 / 10) = 3, so the label
// shows 100, 103 and so on to 124; the next value, 127, is past the end, and setData writes the
// exact 125.
void XXinFaAttr::prossAction(float /*seconds*/) {
    if (_gain == 0) return;
    const int shown = _start + _shown;
    if (shown < _start + _gain) {
        const auto line = static_cast<std::size_t>(_line);
        _bars[line]->setPercentage(_full == 0 ? 0.0f : static_cast<float>(shown) / static_cast<float>(_full) * 100);
        _current[line]->setString(formatText("+%d", shown));
        // Rounding up keeps the step at 1 or more. A gain of 3 would otherwise give a step of 0
        // and the count would not end.
        _shown += static_cast<int>(std::ceil(static_cast<double>(_gain) / kTicks));
        return;
    }
    // Cleared before setData, which writes the lines and looks for a new gain while this is 0.
    _gain = 0;
    setData(_index, records());
}

void XXinFaAttr::onButtonXiulian() {
    // Drops a running count-up, so that the setData after the reply can measure the new gain; it
    // skips that while _gain is set.
    _gain = 0;
    proto::m_xin_fa_xiu_lian_xiu_lian_tos request;
    request.m_xin_fa_id = _rowId;
    items::itemsHost().send(request);
}

void XXinFaAttr::onBagItemSelect() {
    const auto& goods = _cost->goods();
    // Type id 0 means that no cost item has been set on the cell yet, so there are no details to
    // open.
    if (goods.m_type_id == 0) return;
    items::openGoodsDetails(goods.m_id, goods.m_type_id, goods.m_amount, kDetailsForm);
}

// ---- The page --------------------------------------------------------------------------------------------------

XXinFa* XXinFa::create() {
    return createScreen<XXinFa>();
}

// Listens before it sends the request, so the reply finds its handler. The table is loaded here
// because the gate, the levels and the detail all look up rows in it.
XXinFa::XXinFa() {
    listen(&XXinFa::recv_xin_fa_xiu_lian_panel);
    listen(&XXinFa::recv_xin_fa_xiu_lian_xiu_lian);
    proto::m_xin_fa_xiu_lian_panel_tos request;
    items::itemsHost().send(request);
    data::XXinFaXml::Instance()->loadXml();
}

XXinFa::~XXinFa() {
    // The detail keeps a row's id and not a pointer to it, so no member refers to the rows dropped
    // here.
    data::XXinFaXml::Instance()->clear();
}

// Builds the ring, the totals and the help button. Levels and selection frames start hidden, and
// the detail does not exist yet; the first updateUI brings them.
bool XXinFa::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 640});
    addFrame("data/commonui/frame4.png");
    addPicture("data/roleboost/xinfa/xinfa.png", centre(253, 273));
    for (int i = 0; i < kXinfaArts; ++i) {
        const auto at = kRing[static_cast<std::size_t>(i)];
        auto* art = addButton(
            {"data/roleboost/xinfa/xinfa0.png", "data/roleboost/xinfa/xinfa0.png", "data/roleboost/xinfa/xinfa0.png"},
            centre(at.x, at.y), [this, i] { onButtonXinFa(i); });
        art->setTag(i);
        auto* level = XTextNode::create("", XFontManager::TTFFont(), 18);
        // Under the art, on the ring.
        level->setPosition({38, 8});
        level->setAnchorPoint({0.5f, 0.5f});
        level->setVisible(false);
        art->addChild(level, 5);
        _arts[static_cast<std::size_t>(i)] = art;
        _levels[static_cast<std::size_t>(i)] = level;
        auto* select = addPicture("data/roleboost/xinfa/select.png", centre(at.x, at.y), 11);
        select->setVisible(false);
        _selects[static_cast<std::size_t>(i)] = select;
    }
    for (std::size_t i = 0; i < kTotalLines.size(); ++i) {
        // Written over the centre picture, between the arts of the ring.
        addLabel(kTotalLines[i].caption, {173, kTotalLines[i].y}, {.size = 20, .color = kYellow})->setLocalZOrder(12);
        _totals[i] = countingLabel(20);
        _totals[i]->setString("0");
        _totals[i]->setAnchorPoint({0, 0});
        // The number starts 8 behind its caption, but not left of 232, so short captions keep a
        // common column: a width of 40 gives 221 and is moved to 232, a width of 60 gives 241.
        _totals[i]->setPosition(
            {std::max(232.0f, 181 + XTextNode::measure(textOf(kTotalLines[i].caption), 20)), kTotalLines[i].y});
        addChild(_totals[i], 12);
    }
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, centre(448, 515), &XXinFa::onButtonHelp);
    return true;
}

void XXinFa::onButtonHelp() {
    XRoleBoostData::Instance()->showHelp(kXinfaHelp);
}

// The tag counts from 0 and the art types from 1. An art without a level 1 row has no gate; below
// the unlock level a toast names that level and the present choice stays.
void XXinFa::onButtonXinFa(int tag) {
    const auto* first = firstRow(tag + 1);
    const int unlock = first ? first->pre_roleLevel : 0;
    if (items::itemsHost().roleLevel() < unlock) {
        return items::itemsHost().toast({kGateLevel.value, {std::int64_t{unlock}}});
    }
    _chosen = tag;
    _countUp = false;
    for (auto* select : _selects) select->setVisible(false);
    _selects[static_cast<std::size_t>(tag)]->setVisible(true);
    // The detail is rebuilt rather than refilled. Its _previous would otherwise hold the values of
    // the art shown before, and the difference between two arts would be counted up as a gain.
    if (_detail) _detail->removeFromParent();
    _detail = XXinFaAttr::create();
    if (!_detail) return;
    addChild(_detail, 3);
    _detail->setData(tag, records());
}

// Brings ring, detail and totals in line with the stored records and the role level. It can run
// repeatedly, as it replaces what it added before.
void XXinFa::updateUI() {
    const int roleLevel = items::itemsHost().roleLevel();
    for (int i = 0; i < kXinfaArts; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto* first = firstRow(i + 1);
        // A locked art keeps the plain picture from init and its hidden level.
        if (!first || roleLevel < first->pre_roleLevel) continue;
        _arts[index]->setTexture(XButtonState::Normal, formatText("data/roleboost/xinfa/xinfa%d_1.png", i + 1));
        _arts[index]->setTexture(XButtonState::Pressed, formatText("data/roleboost/xinfa/xinfa%d_2.png", i + 1));
        _levels[index]->setString(textOf(textIdAt(kLevelTextBase, xinfaLevel(i + 1, records()))));
        _levels[index]->setVisible(true);
        // Takes away the pulse of the last update, so that pulses do not pile up and an art that
        // no longer qualifies stops pulsing. The pulse's tag is 9, outside the arts' own 0 to 7.
        _arts[index]->removeChildByTag(kXinfaArts + 1);
        if (isShowEffect(i, records(), purse())) {
            if (auto* animate = XCreateAnimateByPlists("xinfa", 0.13f)) {
                auto* pulse = engine::Sprite::create();
                pulse->setTag(kXinfaArts + 1);
                pulse->setPosition(
                    {_arts[index]->getContentSize().width / 2, _arts[index]->getContentSize().height / 2});
                pulse->runAction(engine::RepeatForever::create(animate));
                _arts[index]->addChild(pulse, 4);
            }
        }
    }
    _selects[static_cast<std::size_t>(_chosen)]->setVisible(true);
    // On the first update there is no detail yet, so one is made for the initial choice, art 0.
    // Later updates keep it, which lets setData compare with the values shown before.
    if (!_detail) {
        _detail = XXinFaAttr::create();
        if (_detail) addChild(_detail, 3);
    }
    if (_detail) _detail->setData(_chosen, records());
    const auto totals = xinfaTotals(records(), roleLevel);
    // Hands over the old and the new total of a line, with _countUp telling whether this update
    // follows a training reply.
    for (std::size_t i = 0; i < totals.size(); ++i) {
        showCounting(_totals[i], _previous[i], totals[i], 2.0f, _countUp);
    }
    _previous = totals;
    // Valid for one update, so a later panel reply does not count up again.
    _countUp = false;
}

void XXinFa::recv_xin_fa_xiu_lian_panel(const proto::m_xin_fa_xiu_lian_panel_toc& /*reply*/) {
    updateUI();
}

void XXinFa::recv_xin_fa_xiu_lian_xiu_lian(const proto::m_xin_fa_xiu_lian_xiu_lian_toc& /*reply*/) {
    // Must be set before updateUI, which reads the flag and clears it.
    _countUp = true;
    updateUI();
}

}  // namespace growth
