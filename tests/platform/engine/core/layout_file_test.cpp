// The editor layouts in the engine's own text format: elements become named sprites at their places, lines that do
// not read are skipped, and a text of another format is no layout.

#include <gtest/gtest.h>

#include "platform/engine/layout_file.h"

namespace {

TEST(LayoutFile, ElementsBecomeNamedSpritesAndBadLinesAreSkipped) {
    engine::Ptr<engine::Node> layout(
        engine::readLayout("mirewood-layout 1\r\n"
                           "# a comment\n"
                           "size 300 120\n"
                           "picture back data/none.png 0 0\n"
                           "button face01 a.png b.png 20 40\n"
                           "button broken a.png\n"
                           "size -5 x\n"
                           "unknown thing\n"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getContentSize().width, 300);
    EXPECT_EQ(layout->getContentSize().height, 120);
    EXPECT_NE(layout->getChildByName("back"), nullptr);
    auto* face = layout->getChildByName("face01");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getPosition().x, 20);
    EXPECT_EQ(face->getPosition().y, 40);
    ASSERT_NE(face->getChildByName("pressed"), nullptr);
    EXPECT_FALSE(face->getChildByName("pressed")->isVisible());
    EXPECT_EQ(layout->getChildByName("broken"), nullptr);
    EXPECT_EQ(layout->getChildren().size(), 2u);
    EXPECT_EQ(engine::readLayout("<xml/>"), nullptr);
    EXPECT_EQ(engine::readLayout(""), nullptr);
}

}  // namespace
