/*
 * Runs the widgets, particles, render textures and the texture cache through the fixture's scene,
 * and checks them by their state, their callbacks or the pixels of a captured frame. Input takes
 * the ways the engine itself offers: touches go through the event dispatcher and typing through
 * the IMEDispatcher, which passes text to whichever box is attached. Pictures are written to a
 * temporary folder first and loaded from there. What is put off to a later frame, such as a screen
 * capture or a background load, shows only after step().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine_test.h"
#include "platform/engine/caches.h"
#include "platform/engine/edit_box.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/ime.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/render_texture.h"
#include "platform/engine/rich_text.h"
#include "platform/engine/scheduler.h"

namespace engine::testing {
namespace {

using WidgetTest = EngineTest;

// A press and release of finger 0 on one spot, in design coordinates.
void tap(Vec2 p) {
    auto& d = Director::getInstance()->getEventDispatcher();
    d.dispatchTouch(TouchPhase::Began, 0, p);
    d.dispatchTouch(TouchPhase::Ended, 0, p);
}

TEST_F(WidgetTest, RichTextWrapsTextAroundPicturesAndNodes) {
    auto* rich = RichText::create();
    // With the size no longer taken from the content, the width of 200 set next is the limit at
    // which rows wrap. The height of 0 is no limit.
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize({200, 0});
    rich->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, "你好世界，这是一段会换行的文字", "", 20));
    auto* custom = Node::create();
    custom->setContentSize({50, 50});
    rich->pushBackElement(RichElementCustomNode::create(2, Color3B::WHITE, 255, custom));
    rich->pushBackElement(RichElementNewLine::create());
    rich->pushBackElement(RichElementText::create(3, Color3B::RED, 255, "end", "", 20));
    rich->formatText();
    // Elements are looked up by their place in the order of adding, from 0, and not by the tag
    // given to create: this one has tag 1. The line break counts too, which puts "end" at 3.
    const auto pieces = rich->nodesOfElement(0);
    EXPECT_GE(pieces.size(), 2u);  // the Chinese text wrapped
    // The half unit leaves room for rounding in the measured text.
    for (Node* piece : pieces) EXPECT_LE(piece->getBoundingBox().getMaxX(), 200.5f);
    EXPECT_EQ(rich->getContentSize().width, 200);
    const Node* last = rich->nodesOfElement(3).at(0);
    EXPECT_EQ(last->getPositionX(), 0);  // after the line break
    EXPECT_EQ(last->getPositionY(), 0);  // the last row is at the bottom
    // The custom node is in a row above "end", whose row stands at 0, and formatText has made it a
    // child of the rich text.
    EXPECT_GT(custom->getPositionY(), 0);
    EXPECT_EQ(custom->getParent(), rich);
}

TEST_F(WidgetTest, RichTextKeepsWordsWholeAfterAnElementOnTheRow) {
    const std::string words = "Mirewood wolves took 3,000 silver from the farmers, don't let them";
    // Steps of 9 move the point where the row runs out through the words, so breaks are tried at
    // many places. "Task: " takes up part of the first row, which leaves less room there than in
    // the rows that follow.
    for (float width = 120; width < 400; width += 9) {
        auto* rich = RichText::create();
        rich->ignoreContentAdaptWithSize(false);
        rich->setContentSize({width, 0});
        rich->pushBackElement(RichElementText::create(0, Color3B::YELLOW, 255, "Task: ", "", 20));
        rich->pushBackElement(RichElementText::create(1, Color3B::WHITE, 255, words, "", 20));
        rich->formatText();
        std::string joined;
        for (Node* piece : rich->nodesOfElement(1)) {
            const std::string& text = static_cast<Label*>(piece)->getString();
            EXPECT_LE(piece->getBoundingBox().getMaxX(), width + 0.5f);
            // Each piece is a row's share of the words: it starts and ends with a whole word.
            const std::size_t at = words.find(text);
            ASSERT_NE(at, std::string::npos) << width << ": " << text;
            EXPECT_TRUE(at == 0 || words[at - 1] == ' ') << width << ": " << text;
            EXPECT_TRUE(at + text.size() == words.size() || words[at + text.size()] == ' ') << width << ": " << text;
            // A break uses up the space it falls on, so one space is put back between pieces. The
            // result equals the words only if no row lost or repeated a part.
            joined += (joined.empty() ? "" : " ") + text;
        }
        EXPECT_EQ(joined, words) << width;
    }
}

TEST_F(WidgetTest, EditBoxTakesTypingWithMaskLimitAndChangeCallback) {
    auto* box = EditBox::create({200, 40});
    box->setAnchorPoint({0, 0});
    box->setPosition(100, 100);
    // The limit counts characters, not bytes: "ab" and two of the three Chinese characters fit,
    // though they take 8 bytes in UTF-8.
    box->setMaxLength(4);
    box->setInputFlag(EditBox::InputFlag::Password);
    std::vector<std::string> changes;
    box->onTextChanged = [&](EditBox*, const std::string& text) { changes.push_back(text); };
    int ended = 0;
    box->onEditingEnded = [&](EditBox*) { ++ended; };
    scene->addChild(box);
    auto* ime = IMEDispatcher::getInstance();

    ime->dispatchInsertText("x");  // nothing attached yet
    // The box covers 100 to 300 across and 100 to 140 up, so this tap lands in it and attaches it
    // to the keyboard.
    tap({150, 120});
    ASSERT_TRUE(box->isEditing());
    ime->dispatchInsertText("ab");
    ime->dispatchInsertText("中文字");
    // Takes off a whole character, here three bytes, and not just the last byte.
    ime->dispatchDeleteBackward();
    EXPECT_EQ(box->getText(), "ab中");
    // The mask has a star for each character, so "ab中" with its five bytes shows three.
    EXPECT_EQ(box->displayedText(), "***");
    // One call for each edit, with the text as it stands after the limit. The "x" typed before the
    // box was attached is not among them.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab中文", "ab中"}));

    tap({600, 600});  // elsewhere: typing ends
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(ended, 1);

    box->setInputMode(EditBox::InputMode::Numeric);
    box->setText("");
    box->openKeyboard();
    // Numeric mode drops the letter and keeps the digits around it, and the line break that
    // follows ends the typing instead of entering the text.
    ime->dispatchInsertText("1a2");
    ime->dispatchInsertText("\n");
    EXPECT_EQ(box->getText(), "12");
    EXPECT_FALSE(box->isEditing());
}

TEST_F(WidgetTest, EditBoxTextStandsClearOfItsEdges) {
    auto* box = EditBox::create({200, 40});
    box->setAnchorPoint({0, 0});
    box->setPosition(100, 100);
    box->setFont("", 20);
    // Pure red text lets the pixel search below tell it from what else is drawn there.
    box->setFontColor({255, 0, 0});
    scene->addChild(box);
    // Red columns of the box's row: the text is drawn in full blocks.
    const auto redColumns = [&] {
        const Image shot = capture();
        std::vector<int> columns;
        for (int x = 90; x < 310; ++x) {
            for (int y = 105; y < 135; ++y) {
                // Half a unit is added to look at the middle of a pixel. One red pixel is enough
                // to list the column, and the break keeps it from being listed twice.
                if (at(shot, float(x) + 0.5f, float(y) + 0.5f).r > 200) {
                    columns.push_back(x);
                    break;
                }
            }
        }
        return columns;
    };
    box->setText("\u2588\u2588");
    auto columns = redColumns();
    ASSERT_FALSE(columns.empty());
    // The box starts at 100, so the text keeps at least 8 clear of its left edge.
    EXPECT_GE(columns.front(), 108);  // a margin at the left
    std::string blocks;
    // Forty blocks at this size are far wider than the box, so the text has to scroll to show its
    // end.
    for (int i = 0; i < 40; ++i) blocks += "\u2588";
    box->setText(blocks);
    columns = redColumns();
    ASSERT_FALSE(columns.empty());
    // The right edge is at 300, so 292 leaves the same 8 as on the left.
    EXPECT_LE(columns.back(), 292);   // and one at the right, where a long text ends
    EXPECT_GE(columns.back(), 285);   // the end, where the cursor is, stays in view
    EXPECT_GE(columns.front(), 110);  // the rest is cut at the left margin, not drawn over the frame
    EXPECT_LE(columns.front(), 112);
}

TEST_F(WidgetTest, SliderFollowsTheFinger) {
    const mirewood_test::TempFolder dir("engine_slider");
    Image bar;
    bar.initWithPixels(std::vector<std::uint8_t>(200 * 20 * 4, 200), 200, 20, false);
    ASSERT_TRUE(bar.saveToPNG((dir / "bar.png").string()));
    auto* slider = Slider::create((dir / "bar.png").string(), (dir / "bar.png").string(), (dir / "bar.png").string());
    slider->setAnchorPoint({0, 0});
    slider->setPosition(100, 100);
    std::vector<float> values;
    slider->onValueChanged = [&](Slider*, float v) { values.push_back(v); };
    scene->addChild(slider);
    auto& d = Director::getInstance()->getEventDispatcher();
    d.dispatchTouch(TouchPhase::Began, 0, {150, 110});
    d.dispatchTouch(TouchPhase::Moved, 0, {400, 110});
    d.dispatchTouch(TouchPhase::Ended, 0, {400, 110});
    // The bar spans 100 to 300: a touch at 150 is 50 of 200 along, or 25 percent, and 400 lies
    // past the end and is held to 100. The release at the same spot reports nothing new.
    EXPECT_EQ(values, (std::vector<float>{25, 100}));
    slider->setValue(-5);
    // Values set from code are held to the range as well.
    EXPECT_EQ(slider->getValue(), 0);
}

TEST_F(WidgetTest, ParticlesFromAPlistAddUp) {
    const mirewood_test::TempFolder dir("engine_particles");
    Image dot;
    dot.initWithPixels(std::vector<std::uint8_t>(8 * 8 * 4, 255), 8, 8, false);
    ASSERT_TRUE(dot.saveToPNG((dir / "dot.png").string()));
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the particle system reads it. The picture is named without a folder and lies beside
    // the plist. No particle moves, as the speed is 0, so they pile up on one spot.
    std::ofstream(dir / "fire.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>50</integer><key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer><key>particleLifespan</key><real>10</real>
<key>angle</key><real>90</real><key>speed</key><real>0</real>
<key>startParticleSize</key><real>40</real><key>finishParticleSize</key><real>40</real>
<key>startColorRed</key><real>0.4</real><key>startColorGreen</key><real>0</real><key>startColorBlue</key><real>0</real>
<key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>0.4</real><key>finishColorGreen</key><real>0</real><key>finishColorBlue</key><real>0</real>
<key>finishColorAlpha</key><real>1</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>dot.png</string>
<key>emissionRate</key><real>24</real>
</dict></plist>)";
    auto* fire = ParticleSystem::create((dir / "fire.plist").string());
    EXPECT_TRUE(fire->isBlendAdditive());
    fire->setPosition(480, 320);
    scene->addChild(fire);
    for (int i = 0; i < 4; ++i) step();
    EXPECT_GE(fire->getParticleCount(), 2u);
    // Two or more particles on one spot add up to more red than one alone.
    EXPECT_GT(at(capture(), 480, 320).r, 150);
}

TEST_F(WidgetTest, DrawingIntoATextureAndCapturingTheScreen) {
    auto* rt = RenderTexture::create(64, 64);
    ASSERT_TRUE(rt);
    auto* sprite = Sprite::createWithTexture(solid(16, 16, {0, 255, 0, 255}).get());
    sprite->setAnchorPoint({0, 0});
    // The texture's y runs up: 48 plus the sprite's height of 16 reaches the top at 64.
    sprite->setPosition(0, 48);  // top-left corner of the texture
    rt->beginWithClear({0, 0, 1, 1});
    // Drawn between begin and end without being in the scene; the image read below holds the
    // sprite over the blue it was cleared to.
    rt->renderNode(sprite);
    rt->end();
    const Image image = rt->newImage();
    EXPECT_EQ(image.pixelAt(4, 4).g, 255);  // rows from the top
    EXPECT_EQ(image.pixelAt(40, 40).b, 255);
    rt->setAnchorPoint({0, 0});
    rt->setPosition(200, 200);
    scene->addChild(rt);

    bool captured = false;
    const mirewood_test::TempFolder folder("engine_cap");
    const auto path = folder / "shot.png";
    // Only asks for the capture; the picture is taken and the callback called during the step
    // below.
    Director::getInstance()->captureScreen(
        [&](bool ok, const std::string& written) { captured = ok && written == path.string(); }, path.string());
    step();
    ASSERT_TRUE(captured);
    Image shot;
    ASSERT_TRUE(shot.initWithFile(path.string()));
    // The texture covers 200 to 264 both ways, so this point is 4 in from its left and 4 down from
    // its top, the same spot as pixel (4, 4) above.
    EXPECT_EQ(at(shot, 204, 260).g, 255);  // the texture's top-left shows at the top-left
    EXPECT_EQ(at(shot, 240, 210).b, 255);
}

TEST_F(WidgetTest, TexturesLoadInTheBackgroundAndCanBeCancelled) {
    const mirewood_test::TempFolder dir("engine_async");
    Image img;
    img.initWithPixels(std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 4, false);
    ASSERT_TRUE(img.saveToPNG((dir / "a.png").string()));
    ASSERT_TRUE(img.saveToPNG((dir / "b.png").string()));
    auto* cache = TextureCache::getInstance();
    Texture2D* got = nullptr;
    int cancelledCalls = 0;
    cache->addImageAsync((dir / "a.png").string(), [&](Texture2D* t) { got = t; });
    const auto cancelled = cache->addImageAsync((dir / "b.png").string(), [&](Texture2D*) { ++cancelledCalls; });
    // Cancelled before a frame has run, so its callback must never be called, even if the worker
    // has the picture ready.
    cache->cancelAsync(cancelled);
    // The loaded picture is handed over in a later frame than the one in which the worker finished.
    for (int i = 0; i < 20000 && (got == nullptr || cache->pendingAsyncCount() > 0); ++i) {
        step();
        std::this_thread::yield();
    }
    // One more frame, in which a call that came late for the cancelled load would show.
    step();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 4);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(cache->getTextureForKey((dir / "a.png").string()), got);
    // Nothing but the cache holds the picture, so this drops it, and got must not be used from
    // here on.
    cache->purgeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey((dir / "a.png").string()), nullptr);
}

// A picture asked for in the background that the cache holds already is handed over in a later frame: no trimming of
// the cache to its budget in between takes it, nor makes it a missing picture.
TEST_F(WidgetTest, APictureFoundInTheCacheOutlastsATrimBeforeItIsHandedOver) {
    const mirewood_test::TempFolder dir("engine_async_cached");
    Image img;
    img.initWithPixels(std::vector<std::uint8_t>(4 * 4 * 4, 255), 4, 4, false);
    const std::string file = (dir / "a.png").string();
    ASSERT_TRUE(img.saveToPNG(file));
    auto* cache = TextureCache::getInstance();
    ASSERT_NE(cache->addImage(file), nullptr);  // cached, and held by nothing
    Texture2D* got = nullptr;
    // Kept apart from got, to tell a callback that was given null from one that never came.
    bool called = false;
    cache->addImageAsync(file, [&](Texture2D* t) {
        called = true;
        got = t;
    });
    const auto base = cache->textureBytes();
    cache->setBudget(0);  // the next trim takes all that nothing holds
    // No frame has run since the request, so the picture is still waiting to be handed over. The
    // waiting request has to hold it, or this trim would take it.
    cache->removeUnusedTextures();
    std::vector<std::string> missing;
    setMissingAssetReporter([&](AssetKind, const std::string& name) { missing.push_back(name); });
    for (int i = 0; i < 100 && !called; ++i) step();
    // The reporter refers to the local list, and the cache with its budget is shared with other
    // tests. Both are put back ahead of the ASSERT below, which may leave the test early.
    setMissingAssetReporter({});
    cache->setBudget(TextureCache::kDefaultBudget);
    ASSERT_TRUE(called);
    EXPECT_NE(got, nullptr);
    // The message is built only when the check fails, and then the list has a first entry.
    EXPECT_TRUE(missing.empty()) << missing.front();
    // No more bytes than before: the picture was handed over from the cache and not loaded a
    // second time beside it.
    EXPECT_LE(cache->textureBytes(), base);
    cache->purgeUnusedTextures();
}

}  // namespace
}  // namespace engine::testing
