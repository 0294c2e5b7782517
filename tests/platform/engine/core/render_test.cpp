/*
 * Draws small scenes into the offscreen window, reads the picture back with capture() and compares
 * single points with colours worked out by hand; the y of a point grows upwards. Other checks look
 * at what frames cost, in draw calls, draws or heap bytes, and advance with plain steps. The
 * director and the caches are shared between tests, so those that set the draw interval or the
 * missing-asset reporter, or load sheets, undo that themselves.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_test.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/clipping_node.h"
#include "platform/engine/draw_node.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/renderer.h"
#include "platform/engine/sprite.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' own count of the heap in use (their header comes with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine::testing {
namespace {

using RenderTest = EngineTest;

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Two steps of 255 leave room for rounding in blending and sampling. Alpha is not compared.
void expectColor(Color4B got, Color4B want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 2) << where;
    EXPECT_NEAR(got.g, want.g, 2) << where;
    EXPECT_NEAR(got.b, want.b, 2) << where;
}

// A 2 x 2 picture: red and green on top, blue and white below.
Ptr<Texture2D> quadrants() {
    Image image;
    image.initWithPixels({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, 2, 2, false);
    auto texture = Texture2D::create(image);
    // Keeps the enlarged texels in hard-edged blocks in place of a blend from one to the next.
    texture->setAntiAlias(false);
    return texture;
}

TEST_F(RenderTest, ACapturedSpriteHasItsPixelsInPlaceFlippedAndTinted) {
    auto texture = quadrants();
    auto* sprite = Sprite::createWithTexture(texture.get());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    sprite->setScale(50);  // 100 x 100 on screen
    scene->addChild(sprite);
    Image shot = capture();
    // Each texel covers 50 x 50 and y points up, so the top row lies at 150 to 200 and its left
    // texel is centred on (125, 175).
    expectColor(at(shot, 125, 175), kRed, "top left");
    expectColor(at(shot, 175, 175), {0, 255, 0, 255}, "top right");
    expectColor(at(shot, 125, 125), kBlue, "bottom left");
    expectColor(at(shot, 90, 90), kBlack, "outside");

    // The flip swaps the columns inside the same rectangle, so green comes to (125, 175) and red
    // to (175, 175). The tint multiplies channel by channel: green or blue times red leaves
    // nothing, red stays whole.
    sprite->setFlippedX(true);
    sprite->setColor({255, 0, 0});
    shot = capture();
    expectColor(at(shot, 125, 175), {0, 0, 0, 255}, "green tinted red is black");
    expectColor(at(shot, 175, 175), kRed, "flipped red");
    expectColor(at(shot, 175, 125), {0, 0, 0, 255}, "flipped blue, tinted");

    // A sub-rectangle: the top-right texel only.
    auto* part = Sprite::createWithTexture(texture.get(), Rect{1, 0, 1, 1});
    EXPECT_EQ(part->getContentSize(), (Size{1, 1}));
}

TEST_F(RenderTest, InterleavedSpritesOfUpToFourSharedPagesDrawInOneCallEachFromItsOwnPicture) {
    const Color4B green{0, 255, 0, 255}, white{255, 255, 255, 255}, yellow{255, 255, 0, 255};
    const Color4B colours[] = {kRed, kBlue, green, white, yellow};
    std::vector<Ptr<Texture2D>> textures;
    for (const auto& c : colours) {
        textures.push_back(solid(4, 4, c));
        // Only textures marked like this may join others in one draw call; the unmarked one at the
        // end of the test batches by itself.
        textures.back()->setSharedPage(true);
    }
    // The four textures interleaved in the order of drawing, twice over.
    for (int i = 0; i < 8; ++i) {
        auto* sprite = Sprite::createWithTexture(textures[std::size_t(i % 4)].get());
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(5);
        // A sprite is 4 * 5 = 20 wide, so the samples at 30 + i * 30 and y 50 hit the centres.
        sprite->setPosition(float(20 + i * 30), 40);
        scene->addChild(sprite);
    }
    const Image shot = capture();
    for (int i = 0; i < 8; ++i) expectColor(at(shot, 30 + i * 30, 50), colours[i % 4], "an interleaved sprite");
    // The run of one page before the second comes (the first sprite) draws with the program of one page; the rest in
    // one call.
    step();
    EXPECT_EQ(Director::getInstance()->getDrawCalls(), 2u);

    // One call takes four pages at most, so a fifth has to open another: 2 + 1 = 3.
    auto* fifth = Sprite::createWithTexture(textures[4].get());
    fifth->setAnchorPoint({0, 0});
    fifth->setScale(5);
    fifth->setPosition(20, 100);
    scene->addChild(fifth);
    expectColor(at(capture(), 30, 110), yellow, "the fifth texture");
    step();
    EXPECT_EQ(Director::getInstance()->getDrawCalls(), 3u);

    // A texture of its own (the ground's tiles) batches alone, with the program of one texture.
    auto* own = Sprite::createWithTexture(solid(4, 4, yellow).get());
    own->setPosition(200, 200);
    // Being behind the others at z -1, it draws before their run and does not split it: 1 + 3 = 4
    // calls.
    scene->addChild(own, -1);
    step();
    EXPECT_EQ(Director::getInstance()->getDrawCalls(), 4u);
}

// A sheet of two 8 x 8 frames side by side, "<name>_a.png" in `left` and "<name>_b.png" in `right`.
std::string writeSheet(const std::filesystem::path& dir, const std::string& name, Color4B left, Color4B right) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Color4B c = x < 8 ? left : right;
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.initWithPixels(px, 16, 8, false);
    EXPECT_TRUE(image.saveToPNG((dir / (name + ".png")).string()));
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // path is returned. The plist names no picture: the loader has to find it by the shared stem,
    // so the two files must keep the same name.
    std::ofstream(dir / (name + ".plist")) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
  <key>)" << name << R"(_a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key>
    <string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
  <key>)" << name << R"(_b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string><key>offset</key>
    <string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
</dict></dict></plist>)";
    return (dir / (name + ".plist")).string();
}

TEST_F(RenderTest, SheetsOnTheSharedPagesDrawTheirOwnPixelsInOneCall) {
    const mirewood_test::TempFolder dir("engine_paged_sheets");
    const Color4B green{0, 255, 0, 255}, white{255, 255, 255, 255};
    const std::string first = writeSheet(dir.path(), "first", kRed, kBlue);
    const std::string second = writeSheet(dir.path(), "second", green, white);
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesOnPages(first));
    ASSERT_TRUE(frames->addSpriteFramesOnPages(second));
    EXPECT_FALSE(frames->addSpriteFramesOnPages((dir.path() / "none.plist").string()));
    // If the sheets lay on two pages, the run of the first page alone would take a call of its
    // own, and the count of 1 below would not hold.
    ASSERT_EQ(frames->getSpriteFrameByName("first_b.png")->getTexture(),
              frames->getSpriteFrameByName("second_a.png")->getTexture());

    // The frames of both sheets, interleaved in the order of drawing, and a plate picture beside them.
    struct Case {
        const char* frame;
        Color4B colour;
    } cases[] = {{"first_a.png", kRed}, {"second_a.png", green}, {"first_b.png", kBlue}, {"second_b.png", white}};
    float x = 40;
    for (const auto& c : cases) {
        auto* sprite = Sprite::createWithSpriteFrameName(c.frame);
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(5);
        sprite->setPosition(x, 40);
        scene->addChild(sprite);
        x += 60;
    }
    // The whole 16 x 8 picture becomes one frame of 80 x 40 on screen, green from x 40 to 80 and
    // white from 80 to 120.
    auto* plate = Sprite::createWithSpriteFrame(frames->pictureOnPages((dir.path() / "second.png").string()));
    ASSERT_NE(plate, nullptr);
    plate->setAnchorPoint({0, 0});
    plate->setScale(5);
    plate->setPosition(40, 140);
    scene->addChild(plate);
    const Image shot = capture();
    x = 60;
    for (const auto& c : cases) {
        expectColor(at(shot, int(x), 60), c.colour, c.frame);
        x += 60;
    }
    expectColor(at(shot, 60, 160), green, "the plate's left half");
    expectColor(at(shot, 100, 160), white, "the plate's right half");
    step();
    EXPECT_EQ(Director::getInstance()->getDrawCalls(), 1u);

    // A sheet's place is given back once its last frame ends, and the next sheet takes it.
    const Rect placed = frames->getSpriteFrameByName("first_a.png")->getRect();
    // The sprites, the cache and the pool may each still hold a frame. All three let go in turn,
    // since one frame left alive would keep the sheet's place taken.
    scene->removeAllChildren();
    frames->removeSpriteFramesFromFile(first);
    drainAutoreleasePool();
    const std::string third = writeSheet(dir.path(), "third", white, kRed);
    ASSERT_TRUE(frames->addSpriteFramesOnPages(third));
    // The third sheet has the size of the first, so it fits the freed place exactly.
    EXPECT_EQ(frames->getSpriteFrameByName("third_a.png")->getRect(), placed);
    frames->removeSpriteFramesFromFile(second);
    frames->removeSpriteFramesFromFile(third);
}

TEST_F(RenderTest, ADrawIntervalSkipsFramesButNeverOneThatACaptureWaitsFor) {
    struct Counted : Node {
        void draw(Renderer&, const AffineTransform&) override { ++draws; }
        int draws = 0;
    };
    auto* counted = make<Counted>();
    scene->addChild(counted);
    auto* director = Director::getInstance();
    director->setDrawInterval(4);
    step(0);  // the frame that adds it may or may not be drawn: count from here
    counted->draws = 0;
    // Eight frames are two whole intervals of four, so two draws come out wherever in the interval
    // the count starts.
    for (int i = 0; i < 8; ++i) step();
    EXPECT_EQ(counted->draws, 2);

    bool captured = false;
    const mirewood_test::TempFolder folder("engine_draw_interval");
    director->captureScreen([&](bool ok, const std::string&) { captured = ok; }, (folder / "shot.png").string());
    const int before = counted->draws;
    // One step must do, though with an interval of 4 it might have been a skipped frame.
    step();
    EXPECT_TRUE(captured);
    EXPECT_EQ(counted->draws, before + 1) << "a capture's frame is drawn";
    director->setDrawInterval(1);
}

/// Bytes the program holds on its heap now (not counting what a sanitizer keeps back from reuse).
std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer puts its own allocator in place of glibc's, so mallinfo2 would miss these bytes.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(RenderTest, FramesOfTheOffscreenWindowLeaveNothingBehindThem) {
    // A new picture drawn each frame and let go the next: the software rasteriser frees each one only once the
    // frames that drew it have finished.
    const auto frame = [this](int i) {
        auto texture = solid(256, 256, Color4B{static_cast<std::uint8_t>(i), 0, 0, 255});
        auto* sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(480, 320);
        scene->addChild(sprite);
        step();
        sprite->removeFromParent(true);
    };
    // Lets buffers and caches that grow in the first frames reach their size, so that the count
    // taken next is of a steady state.
    for (int i = 0; i < 20; ++i) frame(i);
    const std::size_t before = liveHeapBytes();
    // The limit below allows 8 MiB, the size of 32 such pictures: room for a few still in flight,
    // but not for 200.
    for (int i = 0; i < 200; ++i) frame(i);
    // 200 pictures of 256 KiB each: 50 MiB if they were kept.
    EXPECT_LT(liveHeapBytes(), before + (8u << 20));
}

TEST_F(RenderTest, TheGrayProgramIgnoresColourAndOpacity) {
    // v_fragmentColor is declared and not read. It carries the sprite's colour and opacity, so
    // leaving it out is what makes the program ignore both.
    auto program = ShaderProgram::create(ShaderCache::kPositionTextureColorNoMvpVertex, R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
})");
    ASSERT_TRUE(program);
    ShaderCache::getInstance()->addProgram(program, "ShaderPositionTextureColorGray");
    auto* sprite = Sprite::createWithTexture(solid(8, 8, kRed).get());
    sprite->setScale(10);
    sprite->setPosition(480, 320);
    sprite->setOpacity(128);
    sprite->setShaderProgram(ShaderCache::getInstance()->getProgram("ShaderPositionTextureColorGray"));
    scene->addChild(sprite);
    // 0.299 * 255 is 76. If the opacity of 128 counted, about 38 would show.
    expectColor(at(capture(), 480, 320), {76, 76, 76, 255}, "0.299 of red");
}

TEST_F(RenderTest, NestedAndInvertedClipping) {
    auto* fill = [] {
        auto* d = DrawNode::create();
        d->drawSolidRect({0, 0}, {400, 400}, {1, 0, 0, 1});
        return d;
    }();
    auto* outerMask = DrawNode::create();
    outerMask->drawSolidRect({0, 0}, {200, 200}, {1, 1, 1, 1});
    auto* outer = ClippingNode::create(outerMask);
    auto* innerMask = DrawNode::create();
    innerMask->drawSolidRect({50, 50}, {100, 100}, {1, 1, 1, 1});
    auto* inner = ClippingNode::create(innerMask);
    inner->setInverted(true);  // a hole in the outer window
    inner->addChild(fill);
    // The two masks must combine. The point (300, 300) lies outside the hole, so the inner node
    // alone would let it through; the outer window is what keeps it black.
    outer->addChild(inner);
    scene->addChild(outer);
    const Image shot = capture();
    expectColor(at(shot, 20, 20), kRed, "inside the window");
    expectColor(at(shot, 75, 75), kBlack, "inside the hole");
    expectColor(at(shot, 300, 300), kBlack, "outside the window");
}

TEST_F(RenderTest, ClippingByASpritesAlpha) {
    Image half;
    half.initWithPixels({255, 255, 255, 255, 0, 0, 0, 0}, 2, 1, false);  // left opaque, right clear
    auto maskTexture = Texture2D::create(half);
    maskTexture->setAntiAlias(false);
    auto* mask = Sprite::createWithTexture(maskTexture.get());
    mask->setAnchorPoint({0, 0});
    mask->setScale(100);
    auto* clip = ClippingNode::create(mask);
    // The mask counts where its alpha passes the threshold: 1 does, 0 does not, so the fill shows
    // only over the left 100 of the mask's 200.
    clip->setAlphaThreshold(0.05f);
    auto* fill = DrawNode::create();
    fill->drawSolidRect({0, 0}, {200, 100}, {0, 0, 1, 1});
    clip->addChild(fill);
    scene->addChild(clip);
    const Image shot = capture();
    expectColor(at(shot, 50, 50), kBlue, "opaque half");
    expectColor(at(shot, 150, 50), kBlack, "clear half");
}

TEST_F(RenderTest, NineSliceKeepsItsCornersAndOutlinesStayThin) {
    // A 3 x 3 picture: red corners, a blue centre, black edges.
    Image image;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const bool corner = x != 1 && y != 1, centre = x == 1 && y == 1;
            px.insert(px.end(), {std::uint8_t(corner ? 255 : 0), 0, std::uint8_t(centre ? 255 : 0), 255});
        }
    }
    image.initWithPixels(px, 3, 3, false);
    auto texture = Texture2D::create(image);
    texture->setAntiAlias(false);
    // The inner rectangle names the middle texel as the part that stretches and leaves a border
    // one texel wide on each side.
    auto* panel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect{0, 0, 3, 3}).get(), Rect{1, 1, 1, 1});
    // The panel covers 100 to 400 by 100 to 200 on screen. With borders of one pixel the centre
    // runs from 101 to 399 and 101 to 199, so (102, 102) and (398, 198) are blue, while the half
    // coordinates at 100.5 and 399.5 hit the middle of the corner pixels.
    panel->setContentSize({300, 100});
    panel->setAnchorPoint({0, 0});
    panel->setPosition(100, 100);
    scene->addChild(panel);
    auto* outline = DrawNode::create();
    outline->drawRect({500, 100}, {600, 200}, {0, 1, 0, 1}, 2);
    scene->addChild(outline);
    const Image shot = capture();
    expectColor(at(shot, 100.5f, 100.5f), kRed, "corner stays one pixel");
    expectColor(at(shot, 102, 102), kBlue, "the centre stretches");
    expectColor(at(shot, 398, 198), kBlue, "to the far corner");
    expectColor(at(shot, 399.5f, 199.5f), kRed, "far corner");
    expectColor(at(shot, 500, 150), {0, 255, 0, 255}, "outline");
    expectColor(at(shot, 550, 150), kBlack, "inside the outline");
}

TEST_F(RenderTest, ProgressBarsAndSweeps) {
    // For a bar the midpoint is the end it grows from and the rate its axis: 30 percent from the
    // left fills x 100 to 130, so 120 is red and 140 empty. Reversed, it fills 170 to 200. A
    // midpoint of y 1 is the top, where half fills y 150 to 200.
    struct Case {
        const char* name;
        ProgressTimer::Type type;
        Vec2 midpoint, rate;
        bool reverse;
        float percent;
        Vec2 filled, empty;  // points of the 100 x 100 timer placed at (100, 100)
    };
    // Sweeps start at the top and turn clockwise, or the other way when reversed, so a quarter
    // fills the upper right or the upper left. 90 percent ends at 324 degrees: (120, 120) lies at
    // 225 and is filled, (140, 190) at about 346 and is empty.
    const Case cases[] = {
        {"bar from the left", ProgressTimer::Type::Bar, {0, 0.5f}, {1, 0}, false, 30, {120, 150}, {140, 150}},
        {"bar from the top", ProgressTimer::Type::Bar, {0.5f, 1}, {0, 1}, false, 50, {150, 180}, {150, 120}},
        {"reversed bar", ProgressTimer::Type::Bar, {0, 0.5f}, {1, 0}, true, 30, {180, 150}, {110, 150}},
        {"sweep a quarter", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1, 1}, false, 25, {180, 180}, {120, 180}},
        {"reversed sweep", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1, 1}, true, 25, {120, 180}, {180, 180}},
        {"sweep most", ProgressTimer::Type::Radial, {0.5f, 0.5f}, {1, 1}, false, 90, {120, 120}, {140, 190}},
    };
    auto texture = solid(100, 100, kRed);
    for (const auto& c : cases) {
        auto* timer = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
        timer->setType(c.type);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        timer->setAnchorPoint({0, 0});
        timer->setPosition(100, 100);
        scene->addChild(timer);
        const Image shot = capture();
        expectColor(at(shot, c.filled.x, c.filled.y), kRed, c.name);
        expectColor(at(shot, c.empty.x, c.empty.y), kBlack, c.name);
        // Left in place, its red would show at the next case's empty point.
        timer->removeFromParent();
    }
}

TEST_F(RenderTest, SheetsFramesAndMissingPictures) {
    const mirewood_test::TempFolder dir("engine_sheet");
    // PNG data under a ".pvr.ccz" name: the decoder goes by content.
    Image image;
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool left = x < 8;
            px.insert(px.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
        }
    }
    image.initWithPixels(px, 16, 8, false);
    ASSERT_TRUE(image.saveToPNG((dir / "sheet.pvr.ccz").string()));
    // The blue frame is stored trimmed: 8 of its 10 columns, with the centre shifted right by 1,
    // so columns 0 and 1 are empty and 2 to 9 are drawn.
    std::ofstream(dir / "sheet.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>red.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
  <key>blue.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string><key>offset</key><string>{1,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{10,8}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.pvr.ccz</string></dict>
</dict></plist>)";
    const std::string plist = (dir / "sheet.plist").string();
    auto* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(plist));
    EXPECT_TRUE(frames->addSpriteFramesWithFile(plist));  // again: nothing to do
    auto* blue = Sprite::createWithSpriteFrameName("blue.png");
    // The size comes from sourceSize, not from the 8 x 8 stored.
    EXPECT_EQ(blue->getContentSize(), (Size{10, 8}));
    EXPECT_EQ(blue->getResourceName(), "blue.png");
    EXPECT_EQ(blue->getFrameName(), "blue.png");
    frames->addSpriteFrame(frames->getSpriteFrameByName("red.png"), "alias.png");  // a name of the cache's own
    EXPECT_EQ(Sprite::createWithSpriteFrameName("alias.png")->getFrameName(), "alias.png");
    // The plist does not list this name, so it is taken out by hand.
    frames->removeSpriteFrameByName("alias.png");
    blue->setScale(10);
    blue->setPosition(480, 320);
    scene->addChild(blue);

    std::vector<std::string> missing;
    setMissingAssetReporter([&](AssetKind, const std::string& name) { missing.push_back(name); });
    Sprite::create("no/such.png");
    Sprite::create("no/such.png");
    Sprite::createWithSpriteFrameName("nothing.png");
    // The first name was asked for twice and is reported once.
    EXPECT_EQ(missing, (std::vector<std::string>{"no/such.png", "nothing.png"}));
    // The reporter refers to the local vector, so it must be unset before the test returns.
    setMissingAssetReporter(nullptr);

    // The sheet is dropped while an animation still shows its frames.
    auto* animation = Animation::create();
    animation->addSpriteFrameWithName("red.png");
    animation->addSpriteFrameWithName("blue.png");
    Ptr<Animation> kept(animation);
    // The cache forgets the names, and the purge then drops textures nobody holds. The animation's
    // frames must hold theirs, or runner would have nothing to draw.
    frames->removeSpriteFramesFromFile(plist);
    TextureCache::getInstance()->purgeUnusedTextures();
    EXPECT_EQ(frames->getSpriteFrameByName("red.png"), nullptr);
    auto* runner = Sprite::create();
    runner->setAnchorPoint({0, 0});
    runner->setScale(10);
    scene->addChild(runner);
    animation->setDelayPerUnit(0.1f);
    runner->runAction(Animate::create(animation));
    // Each frame shows for 0.1 s: this step stays within the first, and a further 0.1 reaches the
    // second.
    step(0.05f);
    expectColor(at(capture(), 40, 40), kRed, "first frame of a dropped sheet");
    step(0.1f);
    expectColor(at(capture(), 60, 40), kBlue, "the blue frame");
    // The names stay with the sprites after their sheet left the cache; a texture of its own forgets the name.
    EXPECT_EQ(runner->getFrameName(), "blue.png");
    EXPECT_EQ(blue->getFrameName(), "blue.png");
    runner->setTexture(solid(2, 2, kRed).get());
    EXPECT_EQ(runner->getFrameName(), "");
    // At scale 10 the sprite spans x 430 to 530 and its drawn part 450 to 530. It still shows
    // blue, as the new texture went to runner alone.
    expectColor(at(capture(), 500, 320), kBlue, "the blue sprite");
}

}  // namespace
}  // namespace engine::testing
