/*
 * Checks how animations are built from sprite sheets and numbered pictures, and that their sheets
 * are unloaded again. Each test writes its own small sheets or pictures, calls the builders, and
 * then looks at the frame count, at which sheets are loaded and at __aniPlistCache, the map from a
 * stored animation's name to its number of sheets. The frame cache, the animation cache and that
 * map are shared by the whole process, so every test has to leave them empty for the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/sprite_frame.h"
#include "ui/animation_builders.h"
#include "ui_fixture.h"

namespace {

class AnimationBuildersTest : public UiTest {
protected:
    // Frames or animations left in these stores would let loaded() and XCreateAnimate answer for
    // an earlier test.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::AnimationCache::getInstance()->clear();
        __aniPlistCache.clear();
        UiTest::TearDown();
    }

    /// A sheet "plist/uieffect/<sheet>.plist" with 8x8 frames "data_uieffect_<name>_<n>.png" for the given numbers.
    void sheet(const std::string& sheet, const std::string& name, const std::vector<int>& numbers) {
        const std::string base = "plist/uieffect/" + sheet;
        // The frames lie in one row, 8 pixels apart in the order given: {1, 2, 4} makes a 24x8
        // picture with frames at x 0, 8 and 16. A gap in the numbers is a gap in the frame names,
        // not in the picture.
        picture(base + ".png", 8 * int(numbers.size()), 8);
        std::ofstream plist(root / (base + ".plist"));
        plist << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
        int x = 0;
        for (int n : numbers) {
            plist << "<key>data_uieffect_" << name << "_" << n << ".png</key><dict><key>frame</key><string>{{" << x
                  << ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  << "<key>sourceSize</key><string>{8,8}</string></dict>";
            x += 8;
        }
        plist << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
              << "<string>" << sheet << ".png</string></dict></dict></plist>";
    }

    // Asks by the resolved full path, the same form in which the tests add a sheet by hand.
    static bool loaded(const std::string& sheet) {
        const auto full = engine::FileUtils::Instance()->fullPathForFilename("plist/uieffect/" + sheet + ".plist");
        return engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(full);
    }

    // Null counts as zero frames, so a check for 0 does not tell a missing animation from an empty
    // one.
    static std::size_t frameCount(engine::Animate* animate) {
        return animate == nullptr ? 0 : animate->getAnimation()->getFrames().size();
    }
};

TEST_F(AnimationBuildersTest, NumberedSheetsAreCountedAndUnloadedExactly) {
    sheet("burst_0", "burst", {1, 2});
    sheet("burst_1", "burst", {3});
    sheet("burst_2", "burst", {4, 5});
    sheet("burst_4", "burst", {6});  // after the gap: never loaded
    XCreateAnimationCacheByPlists("burst", 0.05f);
    // The value is the number of sheets loaded: burst_0 to burst_2 make 3, and the count ends at
    // the missing burst_3.
    EXPECT_EQ(__aniPlistCache, (std::map<std::string, int>{{"burst", 3}}));
    EXPECT_TRUE(loaded("burst_0") && loaded("burst_1") && loaded("burst_2"));
    EXPECT_FALSE(loaded("burst_4"));

    engine::Animate* animate = XCreateAnimate("burst");
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(frameCount(animate), 5u);
    EXPECT_EQ(animate->getAnimation()->getLoops(), 1u);
    // Five frames of 0.05 s each.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.25f);

    // A sheet loaded by hand under another name, to show that the removal unloads the three burst
    // sheets and leaves the rest of the cache alone.
    sheet("other", "other", {1});
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        engine::FileUtils::Instance()->fullPathForFilename("plist/uieffect/other.plist"));
    XRemoveAnimationCache("burst");
    EXPECT_EQ(XCreateAnimate("burst"), nullptr);
    EXPECT_FALSE(loaded("burst_0") || loaded("burst_1") || loaded("burst_2"));
    EXPECT_TRUE(loaded("other"));
    EXPECT_TRUE(__aniPlistCache.empty());
}

TEST_F(AnimationBuildersTest, SingleSheetIsRecordedAsZeroAndUnloaded) {
    sheet("glow", "glow", {1, 2, 3});
    XCreateAnimationCacheByPlist("glow", 0.1f);
    // Zero marks a single sheet without a number in its file name; a numbered set holds its count
    // instead, so the two kinds can be told apart on removal.
    EXPECT_EQ(__aniPlistCache, (std::map<std::string, int>{{"glow", 0}}));
    EXPECT_EQ(frameCount(XCreateAnimate("glow")), 3u);
    XRemoveAnimationCache("glow");
    EXPECT_FALSE(loaded("glow"));
    EXPECT_TRUE(__aniPlistCache.empty());
}

TEST_F(AnimationBuildersTest, RemovingANameNeverStoredUnloadsItsSingleSheetOnly) {
    sheet("spark", "spark", {1});
    sheet("burst_0", "burst", {1});
    XCreateAnimationCacheByPlists("burst", 0.1f);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        engine::FileUtils::Instance()->fullPathForFilename("plist/uieffect/spark.plist"));
    // The spark sheet was added straight to the frame cache, so the map has no entry for it. The
    // removal must still unload the sheet of that name and leave the entry for burst unchanged.
    const auto before = __aniPlistCache;
    XRemoveAnimationCache("spark");
    EXPECT_FALSE(loaded("spark"));
    EXPECT_TRUE(loaded("burst_0"));
    EXPECT_EQ(__aniPlistCache, before);
    EXPECT_NE(XCreateAnimate("burst"), nullptr);
}

TEST_F(AnimationBuildersTest, OneOffAnimationsStopAtTheFirstGapAndUnloadTheirSheets) {
    sheet("hit", "hit", {1, 2, 4});
    engine::Animate* single = XCreateAnimateByPlist("hit", 0.1f);
    // Frames 1 and 2 are taken; 3 is missing, so 4 is not reached although the sheet holds it.
    EXPECT_EQ(frameCount(single), 2u);
    EXPECT_FALSE(loaded("hit"));

    // Frame numbers run on from sheet to sheet: wave_0 ends with 1 and wave_1 starts with 2, which
    // gives one animation of two frames.
    sheet("wave_0", "wave", {1});
    sheet("wave_1", "wave", {2});
    engine::Animate* numbered = XCreateAnimateByPlists("wave", 0.1f);
    EXPECT_EQ(frameCount(numbered), 2u);
    EXPECT_FALSE(loaded("wave_0") || loaded("wave_1"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->frameCount(), 0u);
    EXPECT_TRUE(__aniPlistCache.empty());  // only stored animations are recorded

    EXPECT_EQ(frameCount(XCreateAnimateByPlists("nothing", 0.1f)), 0u);  // no sheet: an empty animation
    EXPECT_EQ(XCreateAnimate("never-stored"), nullptr);
}

TEST_F(AnimationBuildersTest, NumberedPicturesMakeWholeTextureFrames) {
    picture("data/fx/star1.png", 12, 10);
    picture("data/fx/star2.png", 12, 10);
    picture("data/fx/star4.png", 12, 10);
    engine::Animate* animate = XCreateAnimate("data/fx/", "star", 0.2f);
    ASSERT_EQ(frameCount(animate), 2u);
    // The second frame comes from star2 and covers its whole 12x10 picture. With star3 missing,
    // star4 is left out, and two frames of 0.2 s last 0.4 s.
    const auto& frame = *animate->getAnimation()->getFrames()[1].frame;
    EXPECT_EQ(frame.getRect(), (engine::Rect{0, 0, 12, 10}));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
}

TEST_F(AnimationBuildersTest, NamesThatLeaveTheirFolderGiveNothing) {
    // This sheet does exist, at plist/escape.plist outside the effect folder, so the null results
    // below for its name come from the name itself and not from an absent file.
    sheet("../escape", "x", {1});
    for (const std::string name : {"../escape", "/etc/passwd", ""}) {
        EXPECT_EQ(XCreateAnimateByPlist(name, 0.1f), nullptr) << name;
        EXPECT_EQ(XCreateAnimateByPlists(name, 0.1f), nullptr) << name;
        XCreateAnimationCacheByPlist(name, 0.1f);
        XCreateAnimationCacheByPlists(name, 0.1f);
    }
    EXPECT_EQ(XCreateAnimate("../", "x", 0.1f), nullptr);
    EXPECT_TRUE(__aniPlistCache.empty());
}

}  // namespace
