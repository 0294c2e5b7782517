// The gray program drawn for real in the driver's offscreen window: grey by the luma weights, at the texture's own
// alpha, whatever the sprite's tint and opacity.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "platform/engine/renderer.h"
#include "platform/engine/sprite.h"
#include "support/driver.h"
#include "ui/font_manager.h"

namespace {

TEST(GrayShader, IgnoresTintAndOpacity) {
    mirewood_test::Driver driver;
    ASSERT_TRUE(XRenderer::init());
    driver.show([](engine::Scene& scene) {
        engine::Image red;
        red.initWithPixels(std::vector<std::uint8_t>(64 * 64 * 4, 0), 64, 64, false);
        for (std::size_t i = 0; i < red.pixels().size(); i += 4) red.pixels()[i] = 255, red.pixels()[i + 3] = 255;
        auto* sprite = engine::Sprite::createWithTexture(engine::Texture2D::create(red).get());
        sprite->setPosition({480, 320});
        sprite->setOpacity(128);
        sprite->setColor({0, 255, 0});
        sprite->setShaderProgram(
            engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY));
        scene.addChild(sprite);
    });
    const std::string path =
        (std::filesystem::temp_directory_path() / ("gray_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(driver.screenshot(path));
    engine::Image shot;
    ASSERT_TRUE(shot.initWithFile(path));
    std::filesystem::remove(path);
    const engine::Color4B c = shot.pixelAt(480, 320);
    EXPECT_NEAR(c.r, 76, 2);  // 0.299 of full red
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
}

}  // namespace
