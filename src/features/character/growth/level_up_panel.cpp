/*
 * Raises one needle, either by feeding it other needles or, once its level equals the cap, by a
 * quality step paid in silver and items. setDate draws a needle and chooses between the two modes;
 * UpdataCarials and tempUpData lay a feed into the cells and preview its result without touching
 * the needle. The button sends a request, and the reply leads through levelUpDone back to setDate,
 * which compares the old _needle with the new record and prepares the bar segments that update
 * then plays frame by frame. The feed picker finds this panel by its tag, reads its predicted
 * level and cap, and hands its selection back on OK. Both modes share the same row of cells and
 * the same button.
 */
#include "features/character/growth/level_up_panel.h"

#include <algorithm>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/meridian_tables.h"
#include "features/character/growth/needle_bag.h"
#include "features/character/growth/needle_details.h"
#include "features/character/growth/needle_info.h"
#include "features/character/growth/needle_store.h"
#include "features/items/bag_cache.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/item_widgets.h"
#include "foundation/saturating.h"
#include "platform/engine/action.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_quality_tos.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/font_manager.h"
#include "ui/label.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace growth {

namespace {

constexpr TextId kLevelCaption{11000109};
constexpr TextId kGainFormat{11100006};
constexpr TextId kQualityNotice{11000456};
constexpr TextId kNoQualityItems{11000457};
constexpr TextId kRoleLevelNeeded{11001111};
constexpr TextId kQualityNotReady{11000455};
constexpr TextId kNoFeed{11000173};
constexpr TextId kNoNeedle{11000163};
constexpr TextId kNoNeedleChosen{11100004};
constexpr TextId kStillFilling{11000595};
constexpr TextId kNothingToFeed{11000206};
constexpr TextId kFeedFull{11000161};
constexpr TextId kSixAtMost{11100005};
constexpr TextId kPickTitle{11001032};
constexpr int kLevelUpHelp = 14;
constexpr float kFillSeconds = 1.0f;
const engine::Color3B kGreen{0, 255, 18};

engine::Action* blinkForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)}));
}

// The midpoint at the left edge and a change rate of {1, 0} make the picture grow from left to
// right at full height.
engine::ProgressTimer* bar(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    auto* timer = engine::ProgressTimer::create(engine::Sprite::create(picture));
    timer->setType(engine::ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint({0, 0});
    timer->setPosition(at);
    timer->setPercentage(0);
    parent->addChild(timer, z);
    return timer;
}

// One attribute line: base comes from the level table, growth and current from the needle. The
// type is also the key under which _lastShown remembers the value.
struct LevelAttr {
    int type;
    TextId name;
    int base;
    int growth;
    std::int32_t current;
};

// In the order hp, attack, defence, attack_ex, defence_ex, with the values of a level record.
std::vector<LevelAttr> levelAttrs(const proto::p_jinzhen_info& needle, const data::XJingZhenData* record) {
    // A level without a record gives no lines at all, so callers may pass the lookup's result
    // unchecked.
    if (!record) return {};
    std::vector<LevelAttr> attrs{
        {1, TextId{11000101}, record->hp, needle.m_max_hp_grow, needle.m_max_hp},
        {5, TextId{11000099}, record->attack, needle.m_attack_grow, needle.m_attack},
        {7, TextId{11000100}, record->defence, needle.m_defense_grow, needle.m_defense},
        {9, TextId{11000102}, record->attack_ex, needle.m_neigong_attack_grow, needle.m_neigong_attack},
        {11, TextId{11000103}, record->defence_ex, needle.m_neigong_defense_grow, needle.m_neigong_defense},
    };
    // Attributes with a base of 0 get no line. tempUpData pairs lines by position, so the records
    // of the current and the previewed level have to drop the same attributes.
    std::erase_if(attrs, [](const LevelAttr& a) { return a.base == 0; });
    return attrs;
}

const data::XJingZhenData* levelRecord(int typeId, int level) {
    return data::XJingZhenDataXml::Instance()->GetJingMaiData({typeId, level});
}

std::string fraction(int a, int b) {
    return formatText("%d/%d", a, b);
}

}  // namespace

// Lowest first, by star, then level, then type id: a needle of star 1 and level 9 stands before
// one of star 2 and level 1. Needles equal in all three compare false both ways, as a sort needs.
bool arrangeUp(const proto::p_jinzhen_info& a, const proto::p_jinzhen_info& b) {
    if (a.m_star != b.m_star) return a.m_star < b.m_star;
    if (a.m_level != b.m_level) return a.m_level < b.m_level;
    return a.m_type_id < b.m_type_id;
}

// The needle is set before the push, so the panel enters already filled.
void openNeedleLevelUp(const proto::p_jinzhen_info& needle) {
    if (auto* panel = XJingMaiLevelup::create()) {
        panel->setDate(needle);
        panel->push();
    }
}

// ---- The panel -------------------------------------------------------------------------------------------------

XJingMaiLevelup* XJingMaiLevelup::create() {
    return createScreen<XJingMaiLevelup>();
}

XJingMaiLevelup::XJingMaiLevelup() {
    setTag(kTag);
    listen(&XJingMaiLevelup::recv_jingmai_jinzhen_level_up);
    listen(&XJingMaiLevelup::recv_m_jingmai_jinzhen_quality_toc);
}

bool XJingMaiLevelup::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addFrame("data/commonui/frame3.png");
    addMaskLayer(kMaskColor);
    _showPos = PANEL_POS_CENTER;
    addIcon({485, 578}, "data/roleboost/jingmai/uplevel/title_up.png");
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    // Holds what depends on the needle, the stars and the attribute lines, so that setDate can
    // drop it all in one call. The fixed parts are children of the panel itself.
    _container = engine::Node::create();
    addChild(_container, 6);
    addPicture("data/roleboost/jingmai/uplevel/di.png", {62, 351});
    _name = addLabel("", centre(185, 489));
    _main = items::XBagItem::create(100, 100);
    // 10 lower than 382, where its top lay over the needle's name above it.
    _main->setPosition({133, 372});
    _main->setTarget([](items::XBagItem*) { return true; });
    addChild(_main, 2);
    addLabel(kLevelCaption, {295, 480});
    _levelLabel = addLabel("", {354, 480}, {.color = kGreen});
    addLabel("", {376, 480});
    addPicture("data/roleboost/jingmai/uplevel/process_bg.png", {456, 483});
    _expBar = bar(this, "data/roleboost/jingmai/uplevel/process.png", {456, 483}, 2);
    // Lies exactly over the experience bar, one layer higher; the experience text is raised to 4
    // to stay readable above both.
    _previewBar = bar(this, "data/roleboost/jingmai/uplevel/process1.png", {456, 483}, 3);
    _expLabel = addLabel("", {625, 495}, {.size = 20, .color = engine::Color3B::RED});
    _expLabel->setLocalZOrder(4);
    _notice = addLabel("", {888, 360}, {.size = 20, .color = engine::Color3B::RED, .anchor = {1, 0}});
    _notice->setVisible(false);
    addPicture("data/roleboost/jingmai/uplevel/tl.png", {485, 312});
    // The cells and their count labels have to exist before setDate or drawQualityUp runs, as both
    // walk through them without a null check.
    initCells();
    addPicture("data/commonui/line1.png", {48, 150});
    addPicture("data/roleboost/jingmai/uplevel/carial.png", {375, 78});
    _gain = addLabel("", {390, 85});
    // The plate is a common one, larger than this panel's cost line.
    addPicture("data/commonui/di2.png", {400, 37})->setScale(0.6f);
    addPicture("data/commonui/silver.png", {420, 41});
    _silver = addLabel("0", {462, 46});
    _auto = addButton(
        {"data/roleboost/jingmai/uplevel/btnautoselect1.png", "data/roleboost/jingmai/uplevel/btnautoselect2.png",
         "data/roleboost/jingmai/uplevel/btnautoselect3.png"},
        {163, 49}, &XJingMaiLevelup::OnButtonClickAuoSelect);
    _levelUp =
        addButton({"data/roleboost/jingmai/uplevel/btnuplevel1.png", "data/roleboost/jingmai/uplevel/btnuplevel2.png",
                   "data/roleboost/jingmai/uplevel/btnuplevel3.png"},
                  {621, 49}, &XJingMaiLevelup::OnButtonClickLevelup);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, centre(865, 495),
              [] { XRoleBoostData::Instance()->showHelp(kLevelUpHelp); });
    // With nothing remembered, the first setDate writes its values at once instead of counting up
    // to them.
    _lastShown.clear();
    // Without this the engine would not call update, and the segments prepared by setDate would
    // never play.
    scheduleUpdate();
    return true;
}

void XJingMaiLevelup::initCells() {
    for (std::size_t k = 0; k < kFeedCells; ++k) {
        // The cells stand 130 apart: 98, 228, 358 and so on, which leaves 30 between cells 100
        // wide.
        const float x = 98 + 130 * static_cast<float>(k);
        _cells[k] = items::XBagItem::create(100, 100);
        _cells[k]->setPosition({x, 180});
        _cells[k]->setBlinkIco(true);
        _cells[k]->setTarget([this](items::XBagItem* cell) {
            onBagItemSelect(cell);
            return true;
        });
        addChild(_cells[k], 2);
        // Anchored at its right edge, while the label for the needed amount starts one unit
        // further on. The two read as one text, such as 3/5, yet the held part can be coloured
        // alone.
        _have[k] = addLabel("", {x + 54, 186}, {.size = 18, .anchor = {1, 0}});
        _have[k]->setLocalZOrder(5);
        _have[k]->setVisible(false);
        _need[k] = addLabel("", {x + 55, 186}, {.size = 18});
        _need[k]->setLocalZOrder(5);
        _need[k]->setVisible(false);
    }
}

void XJingMaiLevelup::clearCell(std::size_t k) {
    _cells[k]->setGoodsData(proto::p_jinzhen_info{}, 0);
    _cells[k]->setBlinkIco(true);
}

// Redraws the whole panel for a needle and drops the chosen feed. The argument may be _needle
// itself, as tempUpData passes it, so _needle must not be reset on the way. Until it is
// overwritten near the end it still holds the needle shown before, which the bar's fill needs.
void XJingMaiLevelup::setDate(const proto::p_jinzhen_info& needle) {
    _container->removeAllChildren();
    // The lines point at labels that the container has just removed, so they have to go together
    // with them.
    _lines.clear();
    _feed.clear();
    _levelUp->setEnable(true);
    for (std::size_t k = 0; k < kFeedCells; ++k) clearCell(k);
    _name->setString(needle.m_name);
    _main->setGoodsData(needle, 0);
    items::addStars(_container, needle.m_star, {70, 480}, {0, -50});
    _cap = levelCap(needle);
    _predicted = needle.m_level;
    _levelCounter = 0;
    _levelLabel->setString(fraction(needle.m_level, _cap));
    _levelLabel->setTextColor(engine::Color4B(kGreen));
    // The attribute lines, counting up from what was shown before.
    float y = 440;
    // Gathered apart from _lastShown, because the loop still reads the old values there; they are
    // exchanged at the very end.
    std::map<int, std::int32_t> shown;
    for (const auto& attr : levelAttrs(needle, levelRecord(needle.m_type_id, needle.m_level))) {
        const auto name = textOf(attr.name);
        items::addText(_container, name, {295, y}, 24);
        auto* value = countingLabel(24);
        value->setAnchorPoint({0, 0});
        // A long name pushes its value, and the value its preview, to the right.
        const float valueX = std::max(355.0f, 303 + XTextNode::measure(name, 24));
        // A name 100 wide puts the value at max(355, 403) = 403 and its preview at 488. Names up
        // to 52 wide leave the value at 355, so short names share one column.
        value->setPosition({valueX, y});
        _container->addChild(value);
        const auto last = _lastShown.find(attr.type);
        // Counts only from a value that was remembered and differs; a new type or an unchanged
        // value is written directly.
        if (last != _lastShown.end() && last->second != attr.current) {
            showCounting(value, last->second, attr.current, 2.0f, true);
        } else {
            value->setString(formatText("%d", attr.current));
        }
        auto* preview = items::addText(_container, "", {valueX + 85, y}, 24, kGreen);
        _lines.push_back({attr.type, value, preview});
        shown[attr.type] = attr.current;
        y -= 38;
    }
    _gain->setString(formatText(kGainFormat, 0));
    _silver->setString("0");
    _silver->setTextColor(engine::Color4B(engine::Color3B::WHITE));
    _levelUp->setEnable(true);
    const auto progress = levelProgress(needle);
    _expLabel->setString(fraction(progress.progress, progress.span));
    // At the cap the bar is drawn full whatever the progress says. Level 1 is left out, so a
    // needle whose cap is 1 still shows its real share.
    _expBar->setPercentage(
        needle.m_level >= 2 && needle.m_level >= _cap ? 100.0f : barPercent(progress.progress, progress.span));
    _previewBar->stopAllActions();
    _previewBar->setPercentage(0);
    _expLabel->setVisible(true);
    // Only the same needle seen again is animated, from its old record to the new one. An id of 0
    // means that no needle was set yet, so the first call prepares no fill.
    if (_needle.m_jinzhen_id > 0 && _needle.m_jinzhen_id == needle.m_jinzhen_id) {
        _segments = fillSegments(_needle, needle);
        _segment = 0;
        _counter = 0;
        _segmentSeconds = kFillSeconds;
        // The level text starts from the old level and rises by one with each finished segment in
        // update.
        _levelBase = _needle.m_level;
    }
    _notice->setVisible(false);
    // Has to come after the segments, which need the old record, and before drawQualityUp, which
    // reads the new one from this member.
    _needle = needle;
    // At the cap the button stands for the quality step; below it, for feeding. In the second case
    // a role level under the record's need disables the button and shows the level that is
    // required.
    if (needle.m_level == _cap) {
        drawQualityUp();
    } else {
        const auto* record = levelRecord(needle.m_type_id, needle.m_level);
        if (record && items::itemsHost().roleLevel() < record->needrolelevel) {
            _levelUp->setEnable(false);
            _notice->setString(formatText(kRoleLevelNeeded, record->needrolelevel));
            _notice->setVisible(true);
        }
        _auto->setEnable(true);
        // Puts the feeding pictures back, since drawQualityUp may have replaced them when the
        // needle stood at its former cap.
        _levelUp->setTexture(XButtonState::Normal, "data/roleboost/jingmai/uplevel/btnuplevel1.png");
        _levelUp->setTexture(XButtonState::Pressed, "data/roleboost/jingmai/uplevel/btnuplevel2.png");
        _levelUp->setTexture(XButtonState::Disabled, "data/roleboost/jingmai/uplevel/btnuplevel3.png");
    }
    _lastShown = shown;
}

// Turns the feeding view into the quality view. It only ever disables the main button, so it
// counts on setDate having enabled it first, and _qualityReady starts as true and falls with the
// first thing that is lacking.
void XJingMaiLevelup::drawQualityUp() {
    _auto->setEnable(false);
    _levelUp->setTexture(XButtonState::Normal, "data/roleboost/jingmai/uplevel/btnqualityup1.png");
    _levelUp->setTexture(XButtonState::Pressed, "data/roleboost/jingmai/uplevel/btnqualityup2.png");
    _levelUp->setTexture(XButtonState::Disabled, "data/roleboost/jingmai/uplevel/btnqualityup3.png");
    _notice->setString(textOf(kQualityNotice));
    _notice->setVisible(true);
    _qualityReady = true;
    const auto* step =
        data::XJinzhenQualityupXml::Instance()->getQualityupData(_needle.m_type_id, _needle.m_quality_stage);
    if (!step) return;
    const auto* bag = items::XBagCache::Instance();
    _silver->setString(items::itemsHost().formatSilver(step->silver));
    const bool poor = bag->silver() < step->silver;
    _silver->setTextColor(engine::Color4B(poor ? engine::Color3B::RED : engine::Color3B::WHITE));
    if (poor) {
        _qualityReady = false;
        _levelUp->setEnable(false);
    }
    for (std::size_t k = 0; k < kFeedCells; ++k) {
        // Each cell is emptied and its counts hidden before the list's end is checked, so cells
        // beyond the needed items keep nothing from an earlier drawing.
        _cells[k]->ResetGoodsData();
        _have[k]->setVisible(false);
        _need[k]->setVisible(false);
        if (k >= step->needitem.size()) continue;
        const auto& item = step->needitem[k];
        _cells[k]->setGoodsData(item.type_id, 0, 1, 0, false, 0);
        const int held = bag->GetBagGoodNumByTypeId(item.type_id);
        _have[k]->setString(formatText("%d", held));
        _need[k]->setString(formatText("/%d", item.amount));
        _have[k]->setVisible(true);
        _need[k]->setVisible(true);
        // Holding 3 of 5 shows a red 3 before /5 and blocks the step; holding 5 or more shows
        // green.
        const bool shortOf = held < item.amount;
        _have[k]->setTextColor(engine::Color4B(shortOf ? engine::Color3B::RED : kGreen));
        if (shortOf) {
            _qualityReady = false;
            _levelUp->setEnable(false);
        }
    }
    if (step->needitem.empty()) _notice->setString(textOf(kNoQualityItems));
}

// Previews a feed: level, attribute gains, bar, experience and cost. _needle stays as it is, so
// another choice can be previewed from the same start. An empty feed goes back to the plain view
// through setDate.
void XJingMaiLevelup::tempUpData(const std::vector<proto::p_jinzhen_info>& feed) {
    _feed = feed;
    const int gain = resultExp(_needle, feed);
    if (feed.empty()) return setDate(_needle);
    const auto prediction = predictFeed(_needle, gain);
    // The picker reads this through predictedLevel and takes no further needle once it reaches the
    // cap.
    _predicted = prediction.level;
    _levelBase = _needle.m_level;
    _levelLabel->setString(fraction(prediction.level, _cap));
    _levelLabel->setTextColor(engine::Color4B(prediction.level < _cap ? kGreen : engine::Color3B::RED));
    for (auto& line : _lines) {
        line.preview->stopAllActions();
        line.preview->setString("");
    }
    if (prediction.previewLevel > 0) {
        const auto attrs = levelAttrs(_needle, levelRecord(_needle.m_type_id, prediction.previewLevel));
        // Bounded by both lists, as the previewed level may yield another number of attributes
        // than the lines drawn by setDate.
        for (std::size_t i = 0; i < attrs.size() && i < _lines.size(); ++i) {
            _lines[i].preview->setString(
                formatText("+%d", attrIncrease(attrs[i].base, attrs[i].growth, attrs[i].current)));
            _lines[i].preview->runAction(blinkForever());
        }
    }
    _expLabel->setString(fraction(prediction.progress, prediction.span));
    _previewBar->stopAllActions();
    _previewBar->setPercentage(barPercent(prediction.progress, prediction.span));
    _previewBar->runAction(blinkForever());
    // Below the cap the solid bar is emptied, leaving the blinking preview alone on the track.
    if (prediction.level < _cap) _expBar->setPercentage(0);
    // Gain and cost are counted from the cells, not from the argument, so the cells must be filled
    // before this method is called, as UpdataCarials does.
    const int cellGain = resultExp(_needle, GetCarialVec());
    _gain->setString(formatText(kGainFormat, cellGain));
    const auto cost = feedSilver(cellGain);
    _silver->setString(items::itemsHost().formatSilver(cost));
    const bool poor = items::XBagCache::Instance()->silver() < cost;
    _silver->setTextColor(engine::Color4B(poor ? engine::Color3B::RED : engine::Color3B::WHITE));
    // A button the role level disabled stays disabled.
    const auto* record = levelRecord(_needle.m_type_id, _needle.m_level);
    const bool levelOk = !record || items::itemsHost().roleLevel() >= record->needrolelevel;
    // Both conditions are checked again here because this call would otherwise enable a button
    // that setDate had disabled for the role level.
    _levelUp->setEnable(!poor && levelOk);
}

// Empties every cell before laying in the new feed, so a shorter choice leaves no old needle
// behind. Needles beyond the last cell are not laid in.
void XJingMaiLevelup::UpdataCarials(const std::vector<proto::p_jinzhen_info>& feed) {
    for (std::size_t k = 0; k < kFeedCells; ++k) clearCell(k);
    for (std::size_t k = 0; k < kFeedCells && k < feed.size(); ++k) _cells[k]->setGoodsData(feed[k], 0);
    tempUpData(feed);
}

// Takes the ids from the cells and fetches each record from the store, so the result follows the
// store's data, in the order of the cells. Cells without an id are skipped.
std::vector<proto::p_jinzhen_info> XJingMaiLevelup::GetCarialVec() const {
    std::vector<proto::p_jinzhen_info> fed;
    for (const auto* cell : _cells) {
        if (cell->goods().m_id > 0) fed.push_back(XRoleBoostData::Instance()->GetInfoData(cell->goods().m_id));
    }
    return fed;
}

void XJingMaiLevelup::AutoSelect() {
    if (_needle.m_level == _cap) return;
    const auto chosen = autoSelectFeed(_needle, XRoleBoostData::Instance()->GetNoGroup());
    // Taken from the cells for the comparison below. When there is nothing to choose, this same
    // feed is laid in again after the message.
    _feed = GetCarialVec();
    if (chosen.empty()) {
        items::itemsHost().messageBox({kNothingToFeed.value, {}}, nullptr);
    } else if (chosen.size() == _feed.size() && std::all_of(chosen.begin(), chosen.end(), [&](const auto& c) {
                   return std::any_of(_feed.begin(), _feed.end(),
                                      [&](const auto& f) { return f.m_jinzhen_id == c.m_jinzhen_id; });
               })) {
        // Pressed again with the same choice: the cells are emptied.
        _feed.clear();
    } else {
        _feed = chosen;
    }
    UpdataCarials(_feed);
}

void XJingMaiLevelup::OnButtonClickAuoSelect() {
    if (_needle.m_jinzhen_id == 0) return items::itemsHost().toast({kNoNeedle.value, {}});
    if (animating()) return items::itemsHost().toast({kStillFilling.value, {}});
    AutoSelect();
}

// One button with two meanings, told apart by the same comparison with the cap that setDate draws
// by. The quality request carries just the needle's id; feeding needs at least one needle.
void XJingMaiLevelup::OnButtonClickLevelup() {
    if (_needle.m_level == _cap) {
        if (!_qualityReady) return items::itemsHost().toast({kQualityNotReady.value, {}});
        proto::m_jingmai_jinzhen_quality_tos request;
        request.m_jinzhen_id = _needle.m_jinzhen_id;
        return items::itemsHost().send(request);
    }
    if (_feed.empty()) return items::itemsHost().toast({kNoFeed.value, {}});
    send_jingmai_jinzhen_level_up();
}

// Only ids are sent. Nothing is taken from the cells or the needle here; the view changes when the
// reply arrives.
void XJingMaiLevelup::send_jingmai_jinzhen_level_up() {
    proto::m_jingmai_jinzhen_level_up_tos request;
    request.m_jinzhen_id = _needle.m_jinzhen_id;
    for (const auto& fed : _feed) request.m_cost_ids.push_back(fed.m_jinzhen_id);
    items::itemsHost().send(request);
}

void XJingMaiLevelup::onBagItemSelect(items::XBagItem* cell) {
    // Fetched again so that the picker starts from the store's present record; the check for id 0
    // has to follow this line.
    _needle = XRoleBoostData::Instance()->GetInfoData(_needle.m_jinzhen_id);
    if (cell == _main) return;
    if (_needle.m_jinzhen_id == 0) return items::itemsHost().toast({kNoNeedleChosen.value, {}});
    if (animating()) return items::itemsHost().toast({kStillFilling.value, {}});
    // Below the cap any cell, filled or empty, opens the picker for the whole feed. At the cap the
    // cells show needed items, so a tap opens that item's details, and an empty cell does nothing.
    if (_needle.m_level != _cap) {
        if (auto* picker = XJingZhenUpBagLayer::create()) {
            picker->SetBagItem(_needle, GetCarialVec());
            picker->show();
        }
        return;
    }
    if (cell->goods().m_type_id > 0) {
        auto* popup = items::XGeneralDetails::create();
        if (!popup) return;
        popup->setup(cell->goods().m_id, cell->goods().m_type_id, cell->goods().m_amount, 0);
        popup->show();
    }
}

// The common end of both replies. The replies' contents are not read: the new record comes from
// the store, which must hold it by now, while _needle still has the old one, and from that
// difference setDate makes the fill.
void XJingMaiLevelup::levelUpDone() {
    const auto& effects = data::XGameConfigXml::Instance()->uiEffect;
    items::playItemEffect(effects.Levelupsuc, "data/uiframe/lihuaevent/roleboostjinzhen.png");
    setDate(XRoleBoostData::Instance()->GetInfoData(_needle.m_jinzhen_id));
    auto* dialogs = LayerManager::Instance();
    // The other needle dialogs may be standing open with the old data; those that are found are
    // filled again.
    if (auto* choice = dynamic_cast<XJingMaiSelectLayer*>(dialogs->getDialogByTag(XJingMaiSelectLayer::kTag))) {
        choice->SetBagItem();
    }
    if (auto* bag = dynamic_cast<XJingMaiBagLayer*>(dialogs->getDialogByTag(XJingMaiBagLayer::kTag))) {
        bag->SetBagItem();
    }
}

// The starting points are gathered before levelUpDone, whose setDate empties the cells. Adding 50
// to both coordinates gives the middle of a cell 100 wide: the first, at {98, 180}, sends from
// {148, 230}.
void XJingMaiLevelup::recv_jingmai_jinzhen_level_up(const proto::m_jingmai_jinzhen_level_up_toc& /*reply*/) {
    std::vector<engine::Vec2> from;
    for (const auto* cell : _cells) {
        if (cell->goods().m_id > 0) from.push_back(cell->getPosition() + engine::Vec2{50, 50});
    }
    items::expFlyFrom(this, from, _main->getPosition() + engine::Vec2{50, 50});
    levelUpDone();
}

// The counts are hidden here because setDate clears the cells but leaves those labels alone; they
// would otherwise stay over the feeding view.
void XJingMaiLevelup::recv_m_jingmai_jinzhen_quality_toc(const proto::m_jingmai_jinzhen_quality_toc& /*reply*/) {
    for (std::size_t k = 0; k < kFeedCells; ++k) {
        _cells[k]->ResetGoodsData();
        _have[k]->setVisible(false);
        _need[k]->setVisible(false);
    }
    levelUpDone();
}

// Plays the segments from setDate, doing one thing per frame: fill the current segment, step to
// the next, or finish. No segments means no animation, and the method ends early.
void XJingMaiLevelup::update(float seconds) {
    XPanel::update(seconds);
    if (_segments.empty()) return;
    const auto& segment = _segments[_segment];
    // With a start of 40 and an end of 100, a counter of 25 gives 65 and the filling goes on; at
    // 60 the end is reached and the segment is done.
    const int at = sat::add(segment.start, _counter);
    if (at < segment.end) {
        _expBar->setPercentage(barPercent(at, segment.span));
        // A segment fills within its time even where the server's experience lies beyond its span.
        const int distance = std::max(segment.span, sat::sub(segment.end, segment.start));
        // With a span of 100, a start of 0 and an end of 250, the distance is 250, so the step is
        // sized for the whole way.
        _counter = sat::add(_counter, fillStep(distance, _segmentSeconds, seconds));
        _expLabel->setString(fraction(sat::add(segment.start, _counter), segment.span));
        return;
    }
    if (_segment + 1 < _segments.size()) {
        ++_segment;
        _counter = 0;
        // Passing from one segment to the next stands for one level: from base 5, the first change
        // shows 6 before the cap.
        ++_levelCounter;
        _levelLabel->setString(fraction(sat::add(_levelCounter, _levelBase), _cap));
        _levelLabel->setTextColor(engine::Color4B(kGreen));
        return;
    }
    // Finishes on the needle's own level and the last segment's end instead of the running
    // counters. Clearing the segments afterwards is what stops the animation.
    const auto last = _segments.back();
    _expBar->setPercentage(_needle.m_level >= 2 && _needle.m_level >= _cap ? 100.0f : barPercent(last.end, last.span));
    _levelLabel->setString(fraction(_needle.m_level, _cap));
    _expLabel->setString(fraction(last.end, last.span));
    _segments.clear();
}

// ---- The feed picker -------------------------------------------------------------------------------------------

XJingZhenUpBagLayer* XJingZhenUpBagLayer::create() {
    return createScreen<XJingZhenUpBagLayer>();
}

XJingZhenUpBagLayer::XJingZhenUpBagLayer() {
    setTag(kTag);
}

bool XJingZhenUpBagLayer::init() {
    if (!XPanel::init()) return false;
    // No close button: the picker ends with OK.
    dressSmall("data/commonui/screenhalf.png");
    _title = addLabel(kPickTitle, centre(215, 513), {.size = 30, .color = engine::Color3B::BLACK});
    if (auto* text = _title->label()) text->enableOutline(engine::Color4B(128, 128, 128, 255), 1);
    _title->setLocalZOrder(30);
    _list = addList({10, 90, 414, 390}, {100, 120}, 4, {3, 10});
    _list->setScrollBarVisible(false);
    _ok = addButton({"data/equipboost/btnok1.png", "data/equipboost/btnok2.png", ""}, {119, 16},
                    &XJingZhenUpBagLayer::onButtonClickOk);
    return true;
}

// Lists the needles from GetNoGroup without the one being levelled, which cannot feed itself, the
// lowest first. The feed already lying in the panel is marked last, since the marks need the cells
// to be in the list.
void XJingZhenUpBagLayer::SetBagItem(const proto::p_jinzhen_info& levelled,
                                     const std::vector<proto::p_jinzhen_info>& feeds) {
    _list->reset();
    _levelled = levelled;
    auto candidates = XRoleBoostData::Instance()->GetNoGroup();
    std::erase_if(candidates, [&](const auto& n) { return n.m_jinzhen_id == levelled.m_jinzhen_id; });
    std::stable_sort(candidates.begin(), candidates.end(), arrangeUp);
    for (const auto& needle : candidates) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setGoodsData(needle, 0);
        cell->setTarget([this](items::XBagItem2* tapped) {
            onListItemSelected(tapped);
            return true;
        });
        _list->addItem(cell);
    }
    for (const auto& fed : feeds) setMarkAndSelect(fed.m_jinzhen_id, true);
}

// An id without a cell in the list is passed over. No limits are checked, so an earlier choice can
// be restored as it was.
void XJingZhenUpBagLayer::setMarkAndSelect(int needleId, bool selected) {
    for (auto* cell : needleCells(_list)) {
        if (cell->goods().m_id == needleId) cell->SetSelect(selected);
    }
}

std::vector<proto::p_jinzhen_info> XJingZhenUpBagLayer::GetSelectGoods() const {
    std::vector<proto::p_jinzhen_info> picked;
    for (auto* cell : needleCells(_list)) {
        if (cell->isSelected()) picked.push_back(XRoleBoostData::Instance()->GetInfoData(cell->goods().m_id));
    }
    return picked;
}

// Unmarking is allowed at any time; marking has to pass the limits first. The panel's prediction
// changes only on OK, so marks made since the picker opened are covered by the count and the
// experience check below.
void XJingZhenUpBagLayer::onListItemSelected(items::XBagItem2* cell) {
    if (cell->isSelected()) return cell->SetSelect(false);
    auto* panel = dynamic_cast<XJingMaiLevelup*>(LayerManager::Instance()->getDialogByTag(XJingMaiLevelup::kTag));
    if (panel && panel->predictedLevel() >= panel->cap()) return items::itemsHost().toast({kFeedFull.value, {}});
    const auto picked = GetSelectGoods();
    if (picked.size() >= kFeedCells) return items::itemsHost().toast({kSixAtMost.value, {}});
    if (panel) {
        if (const auto* record = levelRecord(_levelled.m_type_id, panel->cap() - 1)) {
            // Weighs the needles marked before this one: with need_exp 1000 and m_exp 300, a gain
            // of 700 still lets one more in and 701 does not. The last needle may therefore go
            // beyond the need.
            if (resultExp(_levelled, picked) > record->need_exp - _levelled.m_exp) {
                return items::itemsHost().toast({kFeedFull.value, {}});
            }
        }
    }
    cell->SetSelect(true);
}

// An OK without marks hands over an empty feed, which clears the cells and returns the panel to
// its plain view. If the panel is no longer there, the picker just closes.
void XJingZhenUpBagLayer::onButtonClickOk() {
    if (auto* panel = dynamic_cast<XJingMaiLevelup*>(LayerManager::Instance()->getDialogByTag(XJingMaiLevelup::kTag))) {
        panel->UpdataCarials(GetSelectGoods());
    }
    close();
}

}  // namespace growth
