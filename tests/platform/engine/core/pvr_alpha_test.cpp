// PVR pictures and premultiplied alpha: while the loader is told that PVR files hold premultiplied colours, a
// half-transparent texel of one is drawn as stored; told otherwise, its colour is multiplied at upload as every
// other picture's is. Other files are never taken as premultiplied.

#include <gtest/gtest.h>

#include "engine_test.h"
#include "platform/engine/sprite.h"

namespace engine::testing {
namespace {

class PvrSwitch {
public:
    explicit PvrSwitch(bool on) { Image::setPVRImagesHavePremultipliedAlpha(on); }
    ~PvrSwitch() { Image::setPVRImagesHavePremultipliedAlpha(true); }
};

class PvrAlphaTest : public EngineTest {
protected:
    /// The red a 1 x 1 file of red 100 at half alpha shows, drawn large on the black scene.
    static int drawnRed(const std::string& path);
};

int PvrAlphaTest::drawnRed(const std::string& path) {
    Image image;
    EXPECT_TRUE(image.initWithFile(path));
    auto texture = Texture2D::create(image);
    auto* sprite = Sprite::createWithTexture(texture.get());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    sprite->setScale(40);
    Director::getInstance()->getRunningScene()->addChild(sprite);
    const auto shot = capture();
    sprite->removeFromParent();
    return at(shot, 120, 120).r;
}

TEST_F(PvrAlphaTest, APvrPictureIsTakenAsPremultipliedWhileTheLoaderIsToldSo) {
    const mirewood_test::TempFolder folder("pvr_alpha");
    Image stored;
    stored.initWithPixels({100, 0, 0, 128}, 1, 1, false);
    for (const char* name : {"ring.pvr", "ring.pvr.ccz", "ring.png"})
        ASSERT_TRUE(stored.saveToPNG((folder / name).string()));
    const auto pvr = (folder / "ring.pvr.ccz").string();
    const auto png = (folder / "ring.png").string();

    ASSERT_TRUE(Image::PVRImagesHavePremultipliedAlpha()) << "on unless switched off";
    Image image;
    ASSERT_TRUE(image.initWithFile((folder / "ring.pvr").string()));
    EXPECT_TRUE(image.premultiplied());
    EXPECT_TRUE(Texture2D::create(image)->sourcePremultiplied());
    EXPECT_NEAR(drawnRed(pvr), 100, 2) << "drawn as stored";
    EXPECT_NEAR(drawnRed(png), 50, 2) << "another file is multiplied at upload";
    {
        const PvrSwitch off(false);
        ASSERT_TRUE(image.initWithFile(pvr));
        EXPECT_FALSE(image.premultiplied());
        EXPECT_FALSE(Texture2D::create(image)->sourcePremultiplied());
        EXPECT_NEAR(drawnRed(pvr), 50, 2) << "multiplied at upload";
    }
}

}  // namespace
}  // namespace engine::testing
