/*
 * Draws goods as small cells: quality frame, icon, and marks such as lock, level, stars and
 * amount. XGoodsCell does the work for XBagItem and XBagItem2; its setGoodsData resets the cell,
 * copies the goods, completes them from the item table and then adds the marks that the goods'
 * type, the option bits and the cell's _kind call for. Selection, veil and tap handler live
 * outside that redraw and stay until they are set again. XBagItem4 is a lighter control that
 * rebuilds its children in setup and handles touches itself. Helpers at the top and cellName serve
 * both families.
 */
#include "features/items/item_cells.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "data/item_table.h"
#include "features/items/bag_cache.h"
#include "features/items/item_host.h"
#include "features/items/item_rules.h"
#include "features/items/item_types.h"
#include "features/items/item_widgets.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/label.h"
#include "platform/engine/renderer.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/font_manager.h"

namespace items {

namespace {

// Pictures sit at 20 and labels at 30, so the "+N" text and the plus sign stay in front of the
// selection mark and the decorations.
constexpr int kDecorationZ = 20;
constexpr int kLabelZ = 30;
constexpr int kAmountTag = 550;
constexpr int kPickAmountTag = 50;
/// Where the lock of bound goods ends in a cell, and a gap after it.
constexpr float kLockRight = 10 + 32 + 2;
// Largest move on either axis, in touch coordinates, that still counts as a tap on XBagItem4.
constexpr float kTapSlop = 20;
// Height of the name strip that kCellTall adds under XBagItem4: the picture stays 100 high and the
// cell becomes 123.
constexpr float kTallCell = 23;
const engine::Color4B kOutlineGreen{0, 160, 40, 255};

// One cycle lasts two seconds and begins with the fade out; blinkInForever runs the same pair in
// the opposite order.
engine::Action* blinkForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)}));
}

engine::Action* blinkInForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)}));
}

XTextNode* smallLabel(const std::string& text, float size = 16) {
    auto* label = XTextNode::create(text, XFontManager::TTFFont(), size);
    return label;
}

XTextNode* plusLabel(const std::string& text, float size) {
    auto* label = XTextNode::create(text, XFontManager::TTFFont(), size);
    label->setTextColor({0, 0, 0, 255});
    if (auto* engineLabel = label->label()) engineLabel->enableOutline(kOutlineGreen, 3);
    return label;
}

// Looks the name up before creating the sprite, so a frame that is not in the cache gives null and
// the caller leaves that piece out.
engine::Sprite* frameSprite(const std::string& name) {
    if (!engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return nullptr;
    return engine::Sprite::createWithSpriteFrameName(name);
}

// The default anchor is the bottom left corner, so coordinates passed without an anchor name that
// corner of the node, not its middle.
void place(engine::Node* node, engine::Vec2 at, engine::Vec2 anchor = {0, 0}) {
    node->setAnchorPoint(anchor);
    node->setPosition(at);
}

engine::Animation* qualityAnimation(int quality) {
    return engine::AnimationCache::getInstance()->getAnimation("itemquality" + std::to_string(quality));
}

constexpr std::uint8_t kVeilOpacity = 120;

// Accepts null because a cell may have no icon or star. If the gray program is not in the cache,
// the node keeps its colours.
void gray(engine::Node* node) {
    if (!node) return;
    if (auto* program =
            engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY)) {
        node->setShaderProgram(engine::Ptr<engine::ShaderProgram>(program));
    }
}

}  // namespace

// Clamps to the six frames, so quality 0 or -1 gives frame 1 and quality 9 gives frame 6.
std::string qualityFrameName(int quality) {
    return "data_uiframe_item_quality" + std::to_string(std::clamp(quality, 1, 6)) + ".png";
}

std::string iconFrameName(const std::string& icon) {
    return "data_uiframe_item_" + icon + ".png";
}

// Silver is worded by the host and can be long, while other goods give a short "X12". Callers
// therefore measure the text before they choose its size.
std::string amountText(int typeId, int amount) {
    if (typeId == kSilverTypeId) return itemsHost().formatSilver(amount);
    return "X" + std::to_string(amount);
}

// ---- The grid and pick-list cells ----

bool XGoodsCell::init(float width, float height) {
    if (!XLayer::init()) return false;
    _layout = {width, height};
    // Grid cells are square and take their height from the width; the height argument counts for
    // pick-list cells, which need room for the name.
    setContentSize({width, _kind.pickList ? height : width});
    // The picture is a square of the cell's width, lifted by _kind.raise. Frame, icon and overlay
    // share this centre and z 0, so the order in which they are added decides which covers which.
    const engine::Vec2 centre{width / 2, _kind.raise + width / 2};
    _frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(1));
    place(_frame, centre, {0.5f, 0.5f});
    addChild(_frame, 0);
    _icon = engine::Sprite::create();
    place(_icon, centre, {0.5f, 0.5f});
    addChild(_icon, 0);
    _overlay = engine::Sprite::create();
    place(_overlay, centre, {0.5f, 0.5f});
    addChild(_overlay, 0);
    _centre = plusLabel("", 24);
    // A fixed point rather than the computed centre; the two agree when the cell is 100 wide.
    place(_centre, {50, 50 + _kind.raise}, {0.5f, 0.5f});
    addChild(_centre, kLabelZ);
    _plus = plusLabel("+", 30);
    place(_plus, {70, 60 + _kind.raise * 2});
    _plus->setVisible(false);
    addChild(_plus, kLabelZ);
    _mark = engine::Sprite::create("data/commonui/itemselected1.png");
    if (_kind.pickList) {
        place(_mark, {0, _kind.raise});
    } else {
        place(_mark, centre, {0.5f, 0.5f});
    }
    _mark->setVisible(false);
    addChild(_mark, kDecorationZ);
    _decorations = engine::Node::create();
    addChild(_decorations, kDecorationZ);
    // An id of -1 marks a cell without goods, here and after ResetGoodsData.
    _goods.m_id = -1;
    return true;
}

// Brings the cell back to an empty quality 1 frame. The selection mark, the blinking plus and the
// button with its callback are left alone, so a reused cell keeps them across new goods.
void XGoodsCell::ResetGoodsData() {
    _decorations->removeAllChildren();
    _icon->setVisible(false);
    _frame->setSpriteFrame(qualityFrameName(1));
    _centre->setString("");
    _centre->stopAllActions();
    // A new sprite replaces the overlay, which drops both the running quality animation and the
    // last picture it showed. Being added again last at z 0, it stays in front of the icon.
    _overlay->removeFromParent();
    _overlay = engine::Sprite::create();
    place(_overlay, {_layout.width / 2, _kind.raise + _layout.width / 2}, {0.5f, 0.5f});
    addChild(_overlay, 0);
    // The star sprites were children of _decorations and are gone by now, so their pointers must
    // go too, or SetSpriteBlack would reach removed nodes.
    _stars.clear();
    _goods = {};
    _goods.m_id = -1;
    _item = nullptr;
}

// The reset comes first, so a type id below 1 leaves an empty-looking cell, though _goods still
// holds the record that was passed in.
void XGoodsCell::setGoodsData(const proto::p_goods& goods, std::uint64_t options, bool) {
    ResetGoodsData();
    _goods = goods;
    if (goods.m_type_id < 1) return;
    draw(options);
}

// Builds a record without a type; drawFrameAndIcon fills that in from the item table. With a type
// id the table does not know, m_type keeps the record's default.
void XGoodsCell::setGoodsData(int typeId, int amount, int quality, int subQuality, bool bound, std::uint64_t options,
                              bool unused) {
    proto::p_goods goods;
    goods.m_type_id = typeId;
    goods.m_amount = amount;
    goods.m_quality = quality;
    goods.m_sub_quality = subQuality;
    goods.m_bind = bound;
    setGoodsData(goods, options, unused);
}

// Maps a needle onto a goods record, with its star count carried in m_sub_quality, where
// drawKindMarks reads it for needles. The type set here matters when the table has no entry;
// otherwise the table's type replaces it.
void XGoodsCell::setGoodsData(const proto::p_jinzhen_info& needle, std::uint64_t options, bool unused) {
    proto::p_goods goods;
    goods.m_type = kNeedle;
    goods.m_id = needle.m_jinzhen_id;
    goods.m_type_id = needle.m_type_id;
    goods.m_quality = needle.m_quality;
    goods.m_sub_quality = needle.m_star;
    goods.m_level = needle.m_level;
    setGoodsData(goods, options, unused);
}

// drawFrameAndIcon must run first: it settles _item and the type and quality in _goods, which the
// two mark methods read.
void XGoodsCell::draw(std::uint64_t options) {
    drawFrameAndIcon();
    if (_goods.m_bind) addDecoration(engine::Sprite::create("data/commonui/lock.png"), {10, 5 + _kind.raise});
    drawKindMarks(options);
    drawListMarks(options);
}

/// The quality frame and the item's icon, in place of a slot's mask picture.
void XGoodsCell::drawFrameAndIcon() {
    _item = data::XItemXml::Instance()->getData(_goods.m_type_id);
    if (_item) {
        _goods.m_type = _item->type;
        // Quality 1 is taken as "not filled in" and gives way to the table's: a record with 1
        // whose table entry says 4 is drawn, starred and coloured as 4. Grid cells keep the 1 for
        // maid cards; pick lists replace it there as well.
        const bool replaceQuality = _kind.pickList || _item->effect != kEffectMaidCard;
        if (replaceQuality && _goods.m_quality == 1) _goods.m_quality = _item->quality;
    }
    _frame->setSpriteFrame(qualityFrameName(_goods.m_quality));
    // Replaces the gray program that SetSpriteBlack may have put on the frame for the previous
    // goods.
    _frame->setShaderProgram({});
    if (_item && !_item->ico.empty()) {
        if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(iconFrameName(_item->ico))) {
            _icon->setSpriteFrame(frame);
            _icon->setVisible(true);
        }
    }
    // A slot's mask picture gives way to the goods (an empty name would leave the old picture in place).
    if (_button) {
        // The pictures go but the button stays, so the cell keeps answering taps with its present
        // callback.
        for (const auto state : {XButtonState::Normal, XButtonState::Pressed, XButtonState::Disabled}) {
            _button->clearTexture(state);
        }
    }
}

// A null node is skipped, so a picture that could not be created costs its mark and nothing else.
// Whatever is added here disappears with the next ResetGoodsData.
void XGoodsCell::addDecoration(engine::Node* node, engine::Vec2 at, engine::Vec2 anchor) {
    if (!node) return;
    place(node, at, anchor);
    _decorations->addChild(node, kDecorationZ);
}

void XGoodsCell::addLevelLabel() {
    auto* label = smallLabel("Lv" + std::to_string(_goods.m_level));
    addDecoration(label, {85, 5 + _kind.raise}, {1, 0});
}

// Centres the row around x 50 in steps of 17, in whole pixels. Three stars start at 50 - 51 / 2 =
// 25 and stand at 25, 42 and 59; two stand at 33 and 50. A count of zero or less draws none.
void XGoodsCell::addStars(int count) {
    count = std::min(count, kMostStars);
    for (int i = 0; i < count; ++i) {
        auto* star = engine::Sprite::create("data/commonui/itemstar.png");
        // NOLINTNEXTLINE(bugprone-integer-division): whole pixels
        addDecoration(star, {static_cast<float>(50 - (17 * count) / 2 + 17 * i), 75 + _kind.raise});
        _stars.push_back(star);
    }
}

/// What the kind of goods shows on its cell: a needle's level and stars, a fragment's mark, equipment's level,
/// stars and quality steps, other goods' amount.
void XGoodsCell::drawKindMarks(std::uint64_t options) {
    const float up = _kind.raise;
    const int type = _goods.m_type;
    // Needles and fragments are tested ahead of the wider isEquipment and isGoods checks, so their
    // own marks win if those checks accept them too.
    if (type == kNeedle) {
        addLevelLabel();
        if (_kind.pickList || (options & kCellStars)) addStars(_goods.m_sub_quality);
    } else if (type == kFragment) {
        addDecoration(engine::Sprite::create("data/commonui/itemsuipian.png"), {68, 42 + up});
        if (options & kCellAmount)
            addDecoration(smallLabel(amountText(_goods.m_type_id, _goods.m_amount)),
                          {_kind.pickList ? 85.0f : 75.0f, _kind.pickList ? 25.0f : 13.0f},
                          {_kind.pickList ? 1.0f : 0.0f, 0});
    } else if (isEquipment(type)) {
        if (options & kCellLevel) addLevelLabel();
        if (options & kCellAmount)
            addDecoration(smallLabel(amountText(_goods.m_type_id, _goods.m_amount)),
                          {_kind.pickList ? 75.0f : 85.0f, 5 + up}, {1, 0});
        if (_kind.pickList || (options & kCellStars)) addStars(detailStarCount(_goods, _item));
        if (options & kCellQualityAnimation) {
            // The first step shows as the animation alone, and the label counts the steps after
            // it: 1 step gives no text, 3 steps give "+2". The animation also needs a quality
            // above 2, while the label does not.
            const int steps = subQualitySteps(_goods.m_quality, _goods.m_sub_quality);
            if (steps >= 1 && _goods.m_quality > 2) {
                if (auto* animation = qualityAnimation(_goods.m_quality)) {
                    _overlay->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
                }
            }
            if (steps > 1) {
                _centre->setString("+" + std::to_string(steps - 1));
                _centre->runAction(blinkInForever());
            }
        }
    } else if (isGoods(type)) {
        if (options & kCellAmount) {
            // A long amount ("50 silver") takes a smaller size, down to 11, to keep clear of the bound goods' lock.
            const std::string text = amountText(_goods.m_type_id, _goods.m_amount);
            const float right = _kind.pickList ? 85.0f : 90.0f;
            // The label is anchored on its right edge and grows leftwards. In a grid cell it has
            // 90 units, or 90 - 44 = 46 when the goods are bound; in a pick list 85 or 41.
            const float room = right - (_goods.m_bind ? kLockRight : 0.0f);
            float size = 16;
            while (size > 11 && XTextNode::measure(text, size) > room) size -= 1;
            auto* amount = smallLabel(text, size);
            addDecoration(amount, {right, 5 + up}, {1, 0});
            // The tag belongs to a child of _decorations, so a search by tag has to start there
            // and not at the cell.
            amount->setTag(_kind.pickList ? kPickAmountTag : kAmountTag);
        }
        // Plain goods show their quality as stars, unlike needles, whose stars come from the sub
        // quality.
        if (!_kind.pickList && (options & kCellStars)) addStars(_goods.m_quality);
    }
}

/// The pick lists' cells: the name under the picture and the marks of the list's options.
void XGoodsCell::drawListMarks(std::uint64_t options) {
    if (_kind.pickList) {
        if (_item) {
            // A long name takes a smaller size, down to 12, so that it keeps to its cell.
            float size = 20;
            while (size > 12 && XTextNode::measure(_item->name, size) > _layout.width) size -= 1;
            auto* name = XTextNode::create(_item->name, XFontManager::SystemFont(), size);
            // The colour is packed as 0xRRGGBB: 0xFF8000 splits into 255, 128 and 0. The shift
            // binds tighter than the mask, so the green part needs no brackets.
            const int colour = XBagCache::qualityColor(_goods.m_quality);
            name->setTextColor({static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8 & 0xff),
                                static_cast<std::uint8_t>(colour & 0xff), 255});
            addDecoration(name, {50, 10}, {0.5f, 0.5f});
        }
        // This mark and the two shortage marks share one spot, so when several of these options
        // are set, the one added later covers the earlier.
        if (options & kCellMaxLevel) addDecoration(engine::Sprite::create("data/commonui/maxlevel.png"), {0, 30});
        if (options & kCellMaterialShort)
            addDecoration(engine::Sprite::create("data/commonui/itemmaterialshort.png"), {0, 30});
        if (options & kCellLevelShort)
            addDecoration(engine::Sprite::create("data/commonui/itemlevelshort.png"), {0, 30});
        if (options & kCellSuit) {
            addDecoration(engine::Sprite::create("data/commonui/itemsuit" +
                                                 std::to_string(itemsHost().currentEquipGroup()) + ".png"),
                          {0, 0});
        }
        // The worn mark stands above the level at the foot of the picture, raised with it, not on it.
        if (options & kCellWorn)
            addDecoration(engine::Sprite::create("data/commonui/itemworn.png"), {70, 35 + _kind.raise});
    } else if (options & kCellWorn) {
        addDecoration(engine::Sprite::create("data/commonui/itemworn.png"), {70, 35 + _kind.raise});
    }
}

// Creates the button once; later calls just swap its callback. Its z order lies above the marks
// and labels, so they do not cover the tap area.
void XGoodsCell::setTargetOf(std::function<bool()> tap) {
    if (!_button) {
        _button = XButton::create();
        _button->setup(engine::Rect{0, _kind.raise / 2, _layout.width, _layout.width}, "", "", "");
        addChild(_button, _kind.pickList ? 100 : 10000);
    }
    _button->_callback = [tap = std::move(tap)](engine::Node*) { return tap(); };
}

void XGoodsCell::setMaskPic(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    // The mask pictures are the button's textures, so a cell without a target gets a button whose
    // tap does nothing but return true. A later setTargetOf replaces that callback and keeps the
    // pictures.
    if (!_button) setTargetOf([] { return true; });
    _button->setTexture(XButtonState::Normal, normal);
    _button->setTexture(XButtonState::Pressed, pressed);
    _button->setTexture(XButtonState::Disabled, disabled);
    if (!_kind.pickList) _button->runAction(blinkForever());
}

void XGoodsCell::setBlinkIco(bool blink) {
    _plus->setVisible(blink);
    // Stops the old blink first, so that repeated calls do not pile up fades on the same label.
    _plus->stopAllActions();
    if (blink) _plus->runAction(blinkForever());
}

// SetSelect, SetItemMc and XBagItem2::SetCurMark share the one _mark sprite, so the last call
// decides what is seen. Each therefore sets texture and opacity anew; without the 255 here a
// selection after SetItemMc would keep the veil's 120. _selected follows this method alone, not
// what the mark shows.
void XGoodsCell::SetSelect(bool selected) {
    _selected = selected;
    _mark->setTexture("data/commonui/itemselected1.png");
    _mark->setOpacity(255);
    _mark->setVisible(selected);
}

void XGoodsCell::SetItemMc(bool shown) {
    _mark->setTexture("data/commonui/mc.png");
    // A veil over the goods, not a lid: the goods under it stay seen (a suit's missing piece, a sold-out offer).
    _mark->setOpacity(kVeilOpacity);
    _mark->setVisible(shown);
}

// Works on the sprites of the present goods, so call it after setGoodsData: that call restores the
// frame's program and builds new stars.
void XGoodsCell::SetSpriteBlack() {
    gray(_icon);
    gray(_frame);
    if (_kind.pickList) {
        for (auto* star : _stars) gray(star);
    }
}

XBagItem* XBagItem::create(float width, float height) {
    auto* cell = engine::make<XBagItem>();
    return cell->init(width, height) ? cell : nullptr;
}

bool XBagItem::init(float width, float height) {
    if (!XGoodsCell::init(width, height)) return false;
    // These sprites are children of the cell and not of _decorations, so they outlive a change of
    // goods and can be switched without a redraw. The worn mark here is separate from the one
    // drawn for kCellWorn.
    _worn = engine::Sprite::create("data/commonui/itemworn.png");
    _box = engine::Sprite::create("data/commonui/itemselected2.png");
    _qualityUp = engine::Sprite::create("data/commonui/quility_up.png");
    for (auto* sprite : {_worn, _box, _qualityUp}) {
        place(sprite, {0, 0});
        sprite->setVisible(false);
        addChild(sprite, kDecorationZ);
    }
    return true;
}

void XBagItem::setTarget(std::function<bool(XBagItem*)> callback) {
    // The lambda holds a bare pointer to the cell, and the button that keeps the lambda is the
    // cell's own child. An empty callback makes the tap return true.
    setTargetOf([this, callback = std::move(callback)] { return callback ? callback(this) : true; });
}

void XBagItem::SetCurIco(bool shown) {
    _qualityUp->setVisible(shown);
}

void XBagItem::SetWorn(bool shown) {
    _worn->setVisible(shown);
}

void XBagItem::SetBoxSelected(bool shown) {
    _box->setVisible(shown);
}

// Hiding also ends the animation, and showing again does not restart it; the next setGoodsData
// with kCellQualityAnimation does. That call also brings a new, visible overlay, so hiding has to
// be repeated after it.
void XBagItem::setEffectVisable(bool shown) {
    if (!shown) _overlay->stopAllActions();
    _overlay->setVisible(shown);
}

XBagItem2* XBagItem2::create(float width, float height) {
    auto* cell = engine::make<XBagItem2>();
    return cell->init(width, height) ? cell : nullptr;
}

void XBagItem2::setTarget(std::function<bool(XBagItem2*)> callback) {
    setTargetOf([this, callback = std::move(callback)] { return callback ? callback(this) : true; });
}

void XBagItem2::SetCurMark(bool shown) {
    _mark->setTexture("data/commonui/quility_up.png");
    _mark->setOpacity(255);
    _mark->setVisible(shown);
}

void XBagItem2::SetColorRight() {
    _icon->setColor({255, 255, 255});
}

void XBagItem2::SetColorBlack() {
    // A tint on the icon alone, independent of the gray program. ResetGoodsData does not touch it,
    // so it lasts until SetColorRight.
    _icon->setColor({100, 100, 180});
}

// ---- The light cell ----

XTextNode* cellName(const std::string& name, float width) {
    // Tries one line at sizes 20 down to 15, then wraps at 15. The anchor tells the caller which
    // case it got: y 0 for a single line standing on its base, y 1 for wrapped lines hanging from
    // their top.
    constexpr float kSize = 20;
    constexpr float kFloor = 15;
    for (float size = kSize; size >= kFloor; --size) {
        auto* line = XTextNode::create(name, XFontManager::TTFFont(), size);
        if (line->getContentSize().width <= width) {
            line->setAnchorPoint({0.5f, 0});
            return line;
        }
    }
    auto* lines = XTextNode::create(name, XFontManager::TTFFont(), kFloor, {width, 0}, XTextAlign::Center);
    lines->setAnchorPoint({0.5f, 1});
    return lines;
}

XBagItem4* XBagItem4::create() {
    return engine::makeInit<XBagItem4>();
}

bool XBagItem4::init() {
    if (!XControl::init()) return false;
    registerTouchListener(false);
    reset(0);
    return true;
}

void XBagItem4::reset(std::uint64_t options) {
    _extra = (options & kCellTall) ? kTallCell : 0;
    setContentSize({100, 100 + _extra});
    removeAllChildren();
    // The sprites are removed with the other children, so the pointers are cleared; the touch
    // handlers and setColorGray test them for null.
    _icon = _star = _pressed = nullptr;
    _frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(1));
    place(_frame, {0, _extra});
    addChild(_frame);
}

void XBagItem4::setup(int id, int typeId, int amount, int level, int quality, int subQuality, bool bound,
                      std::uint64_t options) {
    const auto* item = data::XItemXml::Instance()->getData(typeId);
    // An unknown type id leaves the cell as it was, including the id and picture of earlier goods.
    if (!item) return;
    const float e = (options & kCellTall) ? kTallCell : 0;
    _extra = e;
    setContentSize({100, 100 + e});
    // Recorded before the default is filled in, because the star picture below depends on whether
    // the caller gave a quality. For quality and sub quality alike, -1 means "take the table's".
    const bool qualityGiven = quality != -1;
    _id = id;
    _typeId = typeId;
    _quality = quality == -1 ? item->quality : quality;
    _subQuality = subQuality == -1 ? item->sub_quality : subQuality;
    // _pressed points at a removed child from here until it is assigned again near the end, so no
    // early return belongs in between. The children share one z order, which makes the order of
    // adding the order of drawing.
    removeAllChildren();
    _icon = _star = nullptr;
    _frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(_quality));
    place(_frame, {0, e});
    addChild(_frame);
    if (!item->ico.empty()) {
        if ((_icon = frameSprite(iconFrameName(item->ico)))) {
            place(_icon, {5, e + 3});
            addChild(_icon);
        }
    }
    if (bound) {
        auto* lock = engine::Sprite::create("data/commonui/lock.png");
        place(lock, {10, e + 13});
        addChild(lock);
    }
    const auto amountLabel = [&] {
        // A long amount ("3 silver 20 copper") breaks before its second figure, takes a smaller size, down to 11,
        // and is at last narrowed to the cell, so that it does not run into the cell beside it.
        std::string text = amountText(typeId, amount);
        constexpr float kRoom = 86;
        if (XTextNode::measure(text, 16) > kRoom) {
            // Starting at 1 and stopping before the last character keeps text[i + 1] in range, for
            // an empty text too. In "3 silver 20 copper" the space before "20" becomes the line
            // break.
            for (std::size_t i = 1; i + 1 < text.size(); ++i) {
                if (text[i] == ' ' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
                    text[i] = '\n';
                    break;
                }
            }
        }
        float size = 16;
        while (size > 11 && XTextNode::measure(text, size) > kRoom) size -= 1;
        auto* label = smallLabel(text, size);
        const float width = XTextNode::measure(text, size);
        // Last resort at size 11: a text 100 wide is scaled by 86 / 100 = 0.86. With the anchor on
        // the right, the edge at x 90 stays put.
        if (width > kRoom) label->setScaleX(kRoom / width);
        place(label, {90, e + 8}, {1, 0});
        addChild(label);
    };
    if (isEquipment(item->type)) {
        // Equipment that cannot rise above quality 1 shows one star in any case. Other equipment
        // shows quality + 1, so quality 3 uses the picture for 4, and shows none when the quality
        // was left to the table.
        const bool single = item->max_quality == item->quality && item->max_quality <= 1;
        if (single || qualityGiven) {
            const int stars = single ? 1 : _quality + 1;
            if ((_star = frameSprite("data_uiframe_item_star" + std::to_string(stars) + ".png"))) {
                place(_star, {5, e + 68});
                addChild(_star);
            }
        }
        const int steps = subQualitySteps(_quality, _subQuality);
        if (steps != 0 && _quality > 2) {
            if (auto* animation = qualityAnimation(_quality)) {
                auto* overlay = engine::Sprite::create();
                place(overlay, {-28, e - 27});
                overlay->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
                addChild(overlay);
            }
        }
        if (steps > 1) {
            auto* plus = plusLabel("+" + std::to_string(steps - 1), 24);
            place(plus, {50, e + 45}, {0.5f, 0.5f});
            plus->runAction(blinkInForever());
            addChild(plus);
        }
        if (options & kCellWorn) {
            if (auto* worn = frameSprite("data_uiframe_item_yzb.png")) {
                place(worn, {70, e + 13});
                addChild(worn);
            }
        }
        if (options & kCellLevel) {
            auto* label = smallLabel("Lv" + std::to_string(level));
            place(label, {85, e + 8}, {1, 0});
            addChild(label);
        }
    } else if (item->type == kSpecialAmountGoods) {  // NOLINT(bugprone-branch-clone): fragments come first below
        // These goods show their amount whatever the options say; the ordinary goods below need
        // kCellAmount.
        amountLabel();
    } else if (item->type == kFragment) {
        if (auto* piece = frameSprite("data_uiframe_item_piece.png")) {
            place(piece, {68, e + 42});
            addChild(piece);
        }
    } else if (isGoods(item->type) && item->type != kNeedle && (options & kCellAmount)) {
        amountLabel();
    }
    if (options & kCellTall) {
        auto* name = cellName(item->name, getContentSize().width);
        const int colour = XBagCache::qualityColor(_quality);
        name->setTextColor({static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8 & 0xff),
                            static_cast<std::uint8_t>(colour & 0xff), 255});
        // A single line stands on the bottom of the strip at y 0, while wrapped lines hang from
        // the picture's lower edge at y 23 and may reach below the cell.
        name->setPosition(name->getAnchorPoint().y > 0 ? engine::Vec2{50, e} : engine::Vec2{50, 0});
        addChild(name);
    }
    // Added last so that it covers the rest, and hidden until a touch begins. Without the frame it
    // stays null and the cell gives no pressed look.
    _pressed = frameSprite("data_uiframe_item_selected.png");
    if (_pressed) {
        place(_pressed, {0, e});
        _pressed->setVisible(false);
        addChild(_pressed);
    }
}

// Passes the record's quality as given, so a 1 stays 1 here, while XGoodsCell would swap in the
// table's value.
void XBagItem4::setup(const proto::p_goods& goods, std::uint64_t options) {
    setup(goods.m_id, goods.m_type_id, goods.m_amount, goods.m_level, goods.m_quality, goods.m_sub_quality,
          goods.m_bind, options);
}

// Applies to the sprites of the last setup; the next setup or reset creates them anew in colour.
void XBagItem4::setColorGray() {
    gray(_frame);
    gray(_icon);
    gray(_star);
}

bool XBagItem4::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isAncestorsVisible(this)) return false;
    const auto world = touch->getLocation();
    const auto local = convertToNodeSpace(world);
    const auto size = getContentSize();
    // The name strip below _extra does not take touches, so in a tall cell the picture area alone
    // responds.
    if (local.x < 0 || local.y < _extra || local.x > size.width || local.y > size.height) return false;
    // Turns down a touch on a part of the cell that a clipping parent hides, for instance one
    // scrolled out of a list.
    if (!isClippingParentContainsPoint(world)) return false;
    // When the guard takes the touch, the cell still claims it but sets neither _start nor the
    // pressed look; ccxTouchEnded has the matching early return.
    if (_tapGuard.began(world, this)) return true;
    _start = world;
    if (_pressed) _pressed->setVisible(true);
    return true;
}

void XBagItem4::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    const auto end = touch->getLocation();
    if (_tapGuard.ended(end)) return;
    // Cleared before the distance test, so a drag removes the pressed look as well.
    if (_pressed) _pressed->setVisible(false);
    // Either axis alone can cancel: from (100, 100), ending at (120, 85) is still a tap, and (121,
    // 100) is a drag.
    if (std::abs(end.x - _start.x) > kTapSlop || std::abs(end.y - _start.y) > kTapSlop) {
        _start = {-1, -1};
        return;
    }
    XTapGuard::clicked(end, this);
    // Runs last, and no member is read after it, so the callback may call setup or reset on this
    // cell.
    if (_callback) _callback(this);
}

}  // namespace items
