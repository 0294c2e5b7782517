/*
 * Checks how the layer cuts a map into tiles, which of them get a node as the root moves and
 * zooms, and when their pictures arrive. A test lays the map out, places the root, calls update
 * and then looks at the tiles; placing the root alone changes nothing until that update. Two
 * windows matter: a wide one in which tiles are shown, and the screen itself, where a shown tile
 * must not lack its picture on a new map's first update.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"
#include "world/view/map_tile_layer.h"
#include "world_fixture.h"

namespace {

class MapTileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world_testing::ensureEngine());
        root = engine::Node::create();
        layer = XMapTileLayer::create();
        root->addChild(layer.get());
    }
    void TearDown() override {
        // The fixture's references go before the pool is drained, so that nothing of this layer is
        // kept into the next test.
        layer = nullptr;
        root = nullptr;
        engine::drainAutoreleasePool();
    }
    int shown() const {
        int n = 0;
        // A tile has a node only while it is shown, so counting nodes counts shown tiles.
        for (const auto& t : layer->tiles()) n += t->node() != nullptr;
        return n;
    }
    engine::Ptr<engine::Node> root;
    engine::Ptr<XMapTileLayer> layer;
};

TEST_F(MapTileLayerTest, APartRowLiesAtTheBottomAndPicturesAreNamedByRowAndColumn) {
    // Rows come before columns in the arguments, and tiles are stored row by row from the top:
    // index 5 is row 1, column 2, so its x is 600. Heights are 300, 300 and the remaining 100,
    // which puts row 0 at y 400 and row 2 at y 0.
    layer->layOut(7, 900, 700, 3, 3, "map/7");
    const auto& tiles = layer->tiles();
    ASSERT_EQ(tiles.size(), 9u);
    EXPECT_EQ(tiles[0]->name(), "map/7/0_0.jpg");
    EXPECT_EQ(tiles[8]->name(), "map/7/2_2.jpg");
    EXPECT_EQ(tiles[0]->y(), 400);
    EXPECT_EQ(tiles[0]->height(), 300);
    EXPECT_EQ(tiles[6]->y(), 0);
    EXPECT_EQ(tiles[6]->height(), 100);
    EXPECT_EQ(tiles[5]->x(), 600);
    EXPECT_EQ(tiles[5]->width(), 300);
}

TEST_F(MapTileLayerTest, OnlyTilesNearTheScreenAreShown) {
    layer->layOut(7, 6000, 6000, 20, 20, "map/7");
    root->setPosition(-3000, -3000);
    layer->update(0);
    // Corners from -630 to 990 across and -620 to 670 up: columns 8 to 13, rows whose lower edge is 2400 to 3600.
    EXPECT_EQ(shown(), 6 * 5);
    // Far off the map every tile leaves the window, and the nodes made by the first update must be
    // gone again.
    root->setPosition(-100000, 0);
    layer->update(0);
    EXPECT_EQ(shown(), 0);
}

TEST_F(MapTileLayerTest, TheWindowGrowsWithTheZoomSoThatNoGroundDropsOut) {
    layer->layOut(7, 6000, 6000, 20, 20, "map/7");
    root->setScale(3.0f);
    // A tile whose corner lies 800 points left of the screen is 900 points wide: it still covers the left edge.
    root->setPosition(-800 - 3 * 300 * 5, -3 * 300 * 5);
    layer->update(0);
    bool leftEdgeCovered = false;
    for (const auto& t : layer->tiles()) {
        // The tile's left edge on screen. Column 5 starts at 1500, so it gives -5300 + 1500 * 3 =
        // -800, and the tile reaches from there to 100.
        const float cx = (root->getPosition().x / 3 + t->x()) * 3;
        if (t->node() && cx <= 0 && cx + 900 > 0) leftEdgeCovered = true;
    }
    EXPECT_TRUE(leftEdgeCovered);
}

TEST_F(MapTileLayerTest, ANewMapsFirstUpdateShowsItsTilesWithTheirPicturesOnScreen) {
    // The process id in the name keeps test programs that run side by side out of each other's
    // pictures.
    const auto dir = std::filesystem::temp_directory_path() / ("map_tiles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Image picture;
    picture.initWithPixels(std::vector<std::uint8_t>(8 * 8 * 4, 200), 8, 8, false);
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            // The files hold PNG data but carry the row_column.jpg names that the tiles ask for.
            ASSERT_TRUE(picture.saveToPNG((dir / (std::to_string(r) + "_" + std::to_string(c) + ".jpg")).string()));
        }
    }
    layer->layOut(7, 6000, 6000, 20, 20, dir.string());
    root->setPosition(-3000, -3000);
    // The flag is static, so it is shared by all layers; the check after the update expects it to
    // be cleared again.
    XMapTileLayer::_loadTileAsync = true;
    layer->update(0);
    EXPECT_FALSE(XMapTileLayer::_loadTileAsync);
    // Corners from -299 to 959 across and -299 to 639 up touch the 960 x 640 screen: 4 columns and 3 rows of the 6
    // and 5 that are shown.
    int onScreen = 0;
    for (const auto& t : layer->tiles()) {
        if (layer->window(*t) != XMapTileLayer::Window::OnScreen) continue;
        ++onScreen;
        // No engine frame has run since the update, so a picture found here was put in place by
        // the update itself.
        ASSERT_NE(t->node(), nullptr) << t->name();
        EXPECT_EQ(t->node()->getChildrenCount(), 1u) << t->name() << " is drawn without its picture";
    }
    EXPECT_EQ(onScreen, 4 * 3);
    EXPECT_EQ(shown(), 6 * 5);
    // Tiles shown outside the screen may still be loading from the folder, so loading is finished
    // before the folder is removed.
    engine::TextureCache::getInstance()->finishAsync();
    std::filesystem::remove_all(dir);
}

TEST_F(MapTileLayerTest, ATileHiddenBeforeItsPictureArrivesGetsNothingLater) {
    layer->layOut(7, 600, 600, 2, 2, "map/none");
    layer->update(0);
    ASSERT_EQ(shown(), 4);
    // Hidden straight after the update, before an engine frame has had the chance to deliver
    // anything.
    layer->tiles()[0]->hide();
    // Two frames give a late result time to arrive; it must neither bring the node back nor mark
    // the tile as loaded.
    engine::Director::getInstance()->stepFrame(0.1f);
    engine::Director::getInstance()->stepFrame(0.1f);
    EXPECT_EQ(layer->tiles()[0]->node(), nullptr);
    EXPECT_FALSE(layer->tiles()[0]->loaded());
}

}  // namespace

TEST_F(MapTileLayerTest, AShownTileIsDrawnWhereTheCameraPlacedIt) {
    // The sample village's size: a centred anchor on the layer would push every tile half a map away.
    layer->layOut(7, 2816, 1408, 5, 10, "map/7");
    root->setScale(0.85f);
    root->setPosition(-800, -354);
    layer->update(0);
    // Without this, the loop below would pass with no tile shown.
    ASSERT_GT(shown(), 0);
    for (const auto& t : layer->tiles()) {
        if (!t->node()) continue;
        const engine::Vec2 corner = t->node()->convertToWorldSpace({0, 0});
        // A tile's corner on screen is the root's position plus the tile's position times the
        // scale; half a point is allowed for rounding.
        EXPECT_NEAR(corner.x, -800 + t->x() * 0.85f, 0.5f) << t->name();
        EXPECT_NEAR(corner.y, -354 + t->y() * 0.85f, 0.5f) << t->name();
    }
}
