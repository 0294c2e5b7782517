/*
 * Builds the repeated pieces of the item screens and attaches them to a parent node that the
 * caller passes in. Rows and headings go through addText, and stars get their frames from
 * plistAnimation, which loads the sheets into the shared frame cache on first use. Draw order is
 * fixed here: row backgrounds at 1, texts at 5, stars and sub-quality marks at 6, so marks lie
 * above texts within one parent.
 */
#include "features/items/item_widgets.h"

#include <algorithm>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite_frame.h"
#include "ui/font_manager.h"
#include "ui/panel.h"
#include "ui/text_format.h"

namespace items {

namespace {

constexpr float kStarSeconds = 0.13f;
// Upper limit on the sheets looked for per effect, numbered 0 to 7.
constexpr int kMaxSheets = 8;

// One cycle takes two seconds, one fading in and one fading out. Each call makes a new action,
// because a running action belongs to a single node.
engine::Action* blinkInForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)}));
}

}  // namespace

// Takes red from the top byte of the 24 bits, then green, then blue: 0xFF8000 becomes 255, 128, 0.
// Bits above the 24 are masked off.
engine::Color3B rgb(int colour) {
    return {static_cast<std::uint8_t>(colour >> 16 & 0xff), static_cast<std::uint8_t>(colour >> 8 & 0xff),
            static_cast<std::uint8_t>(colour & 0xff)};
}

engine::Color3B rgb(const Rgb& colour) {
    return {static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
            static_cast<std::uint8_t>(colour[2])};
}

// Sheets are numbered from 0 and frames from 1, and both searches end at the first missing number,
// so a gap hides whatever follows it. Frames are looked up in the shared cache, which is why the
// sheets must be loaded first.
engine::Animation* plistAnimation(const std::string& name, float secondsPerFrame) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int sheet = 0; sheet < kMaxSheets; ++sheet) {
        const std::string plist = "plist/uieffect/" + name + "_" + std::to_string(sheet) + ".plist";
        if (!engine::FileUtils::Instance()->isFileExist(plist)) break;
        // Skips a sheet that is already in the cache, so repeated calls, such as one for each
        // star, don't parse it again.
        if (!frames->isSpriteFramesWithFileLoaded(plist)) frames->addSpriteFramesWithFile(plist);
    }
    auto* animation = engine::Animation::create();
    int count = 0;
    for (int frame = 1;; ++frame) {
        const std::string frameName = "data_uieffect_" + name + "_" + std::to_string(frame) + ".png";
        if (!frames->getSpriteFrameByName(frameName)) break;
        animation->addSpriteFrameWithName(frameName);
        ++count;
    }
    if (count == 0) return nullptr;
    animation->setDelayPerUnit(secondsPerFrame);
    return animation;
}

XTabHost* dressItemScreen(XPanel& screen, const std::string& frame, std::function<void()> onEquipment,
                          std::function<void()> onGoods) {
    screen.addBackground("data/commonui/screenfull.png");
    screen.addMaskLayer(kMaskColor);
    screen.addFrame(frame);
    screen.addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    return screen.addTabs(
        {{"data/bag/equip1.png", "data/bag/equip2.png"}, {"data/bag/general1.png", "data/bag/general2.png"}}, {34, 549},
        {144, 0}, [equipment = std::move(onEquipment), goods = std::move(onGoods)](int index) {
            // Tab indexes follow the order of the picture pairs above: 0 is equipment and anything
            // else is goods. Reordering the pairs means changing this test too.
            if (index == 0) return equipment();
            goods();
        });
}

XTextNode* addText(engine::Node* parent, const std::string& text, engine::Vec2 at, float size, engine::Color3B colour,
                   engine::Vec2 anchor) {
    auto* label = XTextNode::create(text, XFontManager::TTFFont(), size);
    label->setTextColor(engine::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 5);
    return label;
}

// The bounding box is in the coordinates of the bar's parent, so the label lands correctly only
// when added to that same parent. The anchor at half height centres the text on the bar's middle
// line.
XTextNode* addBarHeading(engine::Node* parent, const engine::Node& bar, const std::string& text, float indent,
                         float size, engine::Color3B colour) {
    const auto back = bar.getBoundingBox();
    return addText(parent, text, {back.getMinX() + indent, back.getMidY()}, size, colour, {0, 0.5f});
}

// Fills row by row from left to right: with 2 columns, index 3 goes to column 1 of row 1. The
// returned labels are in the order of the rows, so index i is the value label of rows[i].
std::vector<XTextNode*> addAttrRows(engine::Node* parent, const std::vector<AttrRow>& rows, const RowLayout& layout,
                                    const std::vector<engine::Color3B>& colours) {
    std::vector<XTextNode*> values;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A column count of 0 or less is treated as 1, which keeps the remainder and the division
        // from dividing by zero.
        const int column = static_cast<int>(i) % std::max(1, layout.columns);
        const int row = static_cast<int>(i) / std::max(1, layout.columns);
        const engine::Vec2 at{layout.origin.x + layout.columnStep.x * column + layout.rowStep.x * row,
                              layout.origin.y + layout.columnStep.y * column + layout.rowStep.y * row};
        if (!layout.background.empty()) {
            auto* back = engine::Sprite::create(layout.background);
            back->setAnchorPoint({0, 0});
            back->setPosition(at);
            parent->addChild(back, 1);
        }
        // A colour list shorter than the rows is allowed; the remaining rows take the layout's
        // colour.
        const auto colour = i < colours.size() ? colours[i] : layout.colour;
        const std::string name = rows[i].nameText ? textOf(TextId{rows[i].nameText}) : std::string{};
        addText(parent, name, {at.x + layout.namePlace.x, at.y + layout.namePlace.y}, layout.size, colour);
        values.push_back(addText(parent, std::to_string(rows[i].value),
                                 {at.x + layout.valuePlace.x, at.y + layout.valuePlace.y}, layout.size, colour));
    }
    return values;
}

// A count of 0 or less adds nothing. If the animation has no frames, the star sprites are still
// added, but without a picture.
void addStars(engine::Node* parent, int count, engine::Vec2 first, engine::Vec2 step) {
    for (int i = 0; i < std::min(count, kMostStars); ++i) {
        auto* star = engine::Sprite::create();
        star->setAnchorPoint({0, 0});
        star->setPosition({first.x + step.x * i, first.y + step.y * i});
        if (auto* animation = plistAnimation("star1", kStarSeconds)) {
            star->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
        }
        parent->addChild(star, 6);
    }
}

// The sign and the number are separate labels, the number 20 to the right. Both start the same
// blink in this call, so they fade together.
void addSubQualityMark(engine::Node* parent, int plus, engine::Vec2 at) {
    if (plus <= 0) return;
    const auto add = [&](const std::string& text, engine::Vec2 where) {
        auto* label = engine::Label::createWithBMFont("font/subquality.fnt", text);
        if (!label) return;
        label->setAnchorPoint({0, 0});
        label->setPosition(where);
        label->runAction(blinkInForever());
        parent->addChild(label, 6);
    };
    add("+", at);
    add(std::to_string(plus), {at.x + 20, at.y});
}

}  // namespace items
