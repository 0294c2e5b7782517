// The meridian page on the headless driver: its totals before the first count, and each meridian row keeping its
// texts clear of its picture.

#include <gtest/gtest.h>

#include <vector>

#include "features/character/growth/growth_panel.h"
#include "features/character/growth/meridian_page.h"
#include "features/character/growth/needle_details.h"
#include "features/character/role_cache.h"
#include "features/character/sample_needles.h"
#include "features/items/ui_host.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/growth/m_jingmai_attr_info_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_level_up_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "support/driver.h"
#include "ui/layer_manager.h"

namespace {

// Opens the meridian page and the needle details on a headless driver and measures what was laid
// out. The fixture installs this host and the fake services, loads the growth tables and opens the
// growth panel on the meridian page. The tests then compare label texts and the edges of
// rectangles rather than pixels, so a layout may move freely as long as its parts stay apart.
class Host : public items::XItemsUiHost {
public:
    explicit Host(FakeServices& services) : _services(services) {}
    void send(nudol::Message& message) override { _services.send(message); }

private:
    FakeServices& _services;
};

class MeridianPageTest : public ::testing::Test {
protected:
    MeridianPageTest() {
        features::setGameServices(&services);
        items::setItemsHost(&host);
        XRoleCache::Instance()->_role.m_attr.m_level = 40;
        needles_sample::loadGrowthTables();
    }
    ~MeridianPageTest() override {
        // Panels close while the host and services are still installed, since both are members
        // that go away right after this body.
        LayerManager::Instance()->closeAllPanel();
        items::setItemsHost(nullptr);
        features::setGameServices(nullptr);
    }

    // The item sheets are loaded before the panel is created, within the same scene callback. A
    // null result means that the panel or its current page is of another type.
    growth::XJingMai* open() {
        driver.show([](engine::Scene&) {
            items::loadItemSheets();
            auto* panel = growth::XRoleBoost::create();
            panel->setPage(growth::kPageJingMai);
            panel->push();
        });
        auto* panel =
            dynamic_cast<growth::XRoleBoost*>(LayerManager::Instance()->getDialogByTag(growth::XRoleBoost::kTag));
        return panel ? dynamic_cast<growth::XJingMai*>(panel->currentPage()) : nullptr;
    }

    mirewood_test::Driver driver;
    FakeServices services;
    Host host{services};
};

TEST_F(MeridianPageTest, TheTotalsStayEmptyAndAnUnlitRowKeepsItsWordsOffItsPicture) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    // An update without any values is handed straight to the page, so there is nothing for a total
    // to count up to.
    page->recv_jingmai_attr_info(proto::m_jingmai_attr_info_toc{});
    driver.step(4);
    // Nothing counted yet: no total differs from the last one shown.
    for (std::size_t box = 0; box < 5; ++box) EXPECT_EQ(page->valueLabel(box)->getString(), "") << box;

    ASSERT_NE(page->attrList(), nullptr);
    // Without this check an empty list would skip the loop below and the test would pass without
    // measuring a row.
    ASSERT_FALSE(page->attrList()->rows().empty());
    for (const auto* row : page->attrList()->rows()) {
        ASSERT_FALSE(row->starSum()->getString().empty());  // "Unlit"
        const auto words = row->starSum()->getBoundingBox();
        const auto picture = row->icon()->getBoundingBox();
        // The words must start at or beyond the picture's right edge. The checks after it keep the
        // picture inside the row at the left, bottom and top.
        EXPECT_GE(words.getMinX(), picture.getMaxX());
        EXPECT_GE(picture.getMinX(), 0);
        EXPECT_GE(picture.getMinY(), 0);
        EXPECT_LE(picture.getMaxY(), row->getContentSize().height);
    }
}

}  // namespace

namespace {

// The needle's three buttons stand one above the other at the right of its details, each clear of the next.
TEST_F(MeridianPageTest, TheNeedleDetailsButtonsKeepClearOfEachOther) {
    // Fills the store first, as the details are opened for needle 1 taken from it.
    needles_sample::fillSampleNeedles();
    driver.show([](engine::Scene&) {
        items::loadItemSheets();
        growth::showNeedleDetails(XRoleBoostData::Instance()->GetInfoData(1));
    });
    std::vector<engine::Rect> boxes;
    // Listed from the top button down; the comparison at the end relies on this order.
    for (const char* picture :
         {"data/roleboost/jingmai/ronglian1.png", "data/bag/details/getway1.png", "data/bag/details/drop1.png"}) {
        auto* node = driver.findPicture(picture);
        ASSERT_NE(node, nullptr) << picture;
        // Each button's own rectangle is carried into world coordinates, so the boxes compare
        // correctly even if the buttons have different parents.
        boxes.push_back(node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize())));
    }
    // The y axis points up, so the lower edge of each button must not fall below the upper edge of
    // the next. Touching edges pass.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_GE(boxes[i].getMinY(), boxes[i + 1].getMaxY()) << i;
}

}  // namespace
