// The title panel on the kept title state, on the headless driver with the game's clock.

#include <gtest/gtest.h>

#include "data/table_context.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/sample_role.h"
#include "features/character/titles/title_panel.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_title_change_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_title_load_toc.h"
#include "protocol/messages/growth/m_title_load_tos.h"
#include "protocol/messages/growth/m_title_unlock_tos.h"
#include "protocol/messages/growth/p_title_info.h"
#include "support/driver.h"
#include "support/node_finder.h"
#include "ui/layer_manager.h"

namespace {

using namespace character;

// Runs the title panel on the title list kept in the shared XFBData instance. Most tests change
// that list or send a message and then read the rows and the detail, so the list is dropped around
// each test to keep one from seeing the titles of another.
class TitlePanelTest : public ::testing::Test {
protected:
    TitlePanelTest() { features::setGameServices(&services); }
    ~TitlePanelTest() override {
        // Panels close while the services and the host are still registered, and the kept list
        // goes after them.
        LayerManager::Instance()->closeAllPanel();
        XFBData::Instance()->_titleList.reset();
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    // Without titles the kept list stays null, the state before the server has sent any. The role,
    // its bag and the tables are filled first, since the rows come from the title table.
    XTitle* open(bool withTitles = true) {
        driver.show([this, withTitles](engine::Scene&) {
            character_sample::fillRoleAndBag(host, 1);
            XFBData::Instance()->_titleList.reset();
            if (withTitles) character_sample::fillTitles();
            nav::openTitles();
        });
        return dynamic_cast<XTitle*>(LayerManager::Instance()->getDialogByTag(XTitle::kTag));
    }
    // Rows are found by title because their place depends on which titles are owned. Returns null
    // if no row has the id.
    static XTitleItem* byId(XTitle* panel, int id) {
        for (int i = 0; i < panel->list()->size(); ++i) {
            if (panel->row(i)->titleId() == id) return panel->row(i);
        }
        return nullptr;
    }

    mirewood_test::Driver driver;
    FakeServices services;
    items::XItemsUiHost host;
};

TEST_F(TitlePanelTest, TheTimeOfATitle) {
    // 266400 seconds are 3 whole days and 2 hours.
    const auto t = titleTime(3 * 86400 + 7200);
    EXPECT_EQ(t.days, 3);
    const auto short_ = titleTime(5 * 3600 + 3 * 60 + 9);
    EXPECT_EQ(short_.days, 0);
    // 18189 seconds are 5 hours, 3 minutes and 9 seconds; the parts are padded to two digits.
    EXPECT_EQ(formatText("%02d:%02d:%02d", short_.hours, short_.minutes, short_.seconds), "05:03:09");
    // A time already past counts as nothing left instead of giving negative parts.
    EXPECT_EQ(titleTime(-5).hours, 0);
    proto::p_title_info record;
    record.m_end_time = 100;
    // The second of the end itself still counts as owned, the one after does not.
    EXPECT_TRUE(titleOwned(record, 100));
    EXPECT_FALSE(titleOwned(record, 101));
    // An end time of 0 means owned for good, whatever the clock says.
    record.m_end_time = 0;
    EXPECT_TRUE(titleOwned(record, 1'000'000));
}

TEST_F(TitlePanelTest, WithoutAKeptStateEveryTitleIsNotOwned) {
    auto* panel = open(false);
    // All six titles of the table are listed, though nothing is known about owning them.
    ASSERT_EQ(panel->list()->size(), 6);
    for (int i = 0; i < panel->list()->size(); ++i) EXPECT_FALSE(panel->row(i)->owned()) << i;
    EXPECT_FALSE(panel->detail()->loadButton()->isEnabled());
    EXPECT_EQ(panel->detail()->timeLabel()->getString(), "00:00:00");
}

TEST_F(TitlePanelTest, OwnedTitlesComeFirstAndAnExpiredOneIsNotOwned) {
    auto* info = XFBData::Instance();
    auto* panel = open();
    std::vector<int> order;
    for (int i = 0; i < panel->list()->size(); ++i) order.push_back(panel->row(i)->titleId());
    // Owned titles 1, 2 and 5 lead, then 3, 4 and 6; each group is in the order of its ids.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 5, 3, 4, 6}));
    EXPECT_TRUE(byId(panel, 1)->locked());
    EXPECT_TRUE(byId(panel, 2)->worn());
    // The first, owned for good, shows so.
    EXPECT_EQ(panel->detail()->timeLabel()->getString(), textOf(TextId{11000080}));

    // Index 1 is title 2, as the sample adds 1, 2 and 5 in that order. Its end is put ten seconds
    // into the past, while the record itself stays in the list.
    info->_titleList->m_titles[1].m_end_time = static_cast<int>(data::tableContext().serverTime() - 10);
    // Ownership is worked out from the clock when the rows are filled, so the changed end time
    // shows only after this call.
    panel->setData();
    EXPECT_FALSE(byId(panel, 2)->owned());
    EXPECT_TRUE(byId(panel, 2)->statusMark()->isVisible());
}

TEST_F(TitlePanelTest, TheDetailCountsDownAndAskForTheListOnceAtTheEnd) {
    auto* panel = open();
    panel->OnListItemSelected(byId(panel, 2), 1);
    // With a day or more left only the days are shown: 3 days and 2 hours give 3.
    EXPECT_EQ(panel->detail()->timeLabel()->getString(), formatText(TextId{11000132}, 3));
    auto* ending = byId(panel, 5);
    panel->OnListItemSelected(ending, 2);
    const auto shown = panel->detail()->timeLabel()->getString();
    EXPECT_EQ(shown.size(), 8u);
    // The sample gives title 5 five hours and 189 seconds, so the hour still reads 05 if the test
    // runs up to three minutes late. Minutes and seconds are not compared, as the clock is moving.
    EXPECT_EQ(shown.substr(0, 3), "05:");
    // Bring the end near: a few seconds left (the server time is the wall clock here).
    auto record = ending->record();
    record.m_end_time = static_cast<int>(data::tableContext().serverTime() + 6);
    // The row alone gets the new end time; the kept list still has the old one.
    ending->setOwned(5, record, false, false);
    // Chosen again so that the detail takes over the changed record.
    panel->OnListItemSelected(ending, 2);
    // Enough steps to get past the six seconds, with some left over in which a second request
    // would show.
    driver.step(24 * 8);
    // Reaching the end asks the server for the list once, not again on each frame after it.
    EXPECT_EQ(services.sentOf<proto::m_title_info_tos>().size(), 1u);
    EXPECT_FALSE(panel->detail()->loadButton()->isEnabled());
    EXPECT_FALSE(panel->detail()->lockButton()->isEnabled());
    EXPECT_EQ(panel->detail()->timeLabel()->getString(), "00:00:00");
}

TEST_F(TitlePanelTest, RepliesMoveTheMarksAndALostTitleStaysTakenOff) {
    auto* panel = open();
    // Points into the list that open() stored; it stays valid because the test changes that list
    // and does not replace it.
    auto* kept = XFBData::Instance()->_titleList.get();
    // As the game's handler does before it broadcasts: the worn title is now 5.
    kept->m_load_title_id = 5;
    proto::m_title_load_toc load;
    load.m_title_id = 5;
    // The message tells the panel to read the kept state again, so the state has to be changed
    // before it is sent.
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_title_load_toc::kName, &load);
    EXPECT_TRUE(byId(panel, 5)->worn());
    EXPECT_FALSE(byId(panel, 2)->worn());
    // An owned title that is not worn has no status mark.
    EXPECT_FALSE(byId(panel, 2)->statusMark()->isVisible());

    // The worn title 5 ran out: the handler cleared it; the message names it in field 5.
    kept->m_load_title_id = 0;
    proto::m_title_change_toc lost;
    lost.m_type = 2;
    lost.m_titles = kept->m_titles;
    // The field carries the title that was lost, not one to wear. If the panel copied it into the
    // kept state, title 5 would be worn again, which the two checks below rule out.
    lost.m_load_title_id = 5;
    lost.m_lock_title_id = 1;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_title_change_toc::kName, &lost);
    EXPECT_EQ(kept->m_load_title_id, 0);
    EXPECT_FALSE(byId(panel, 5)->worn());

    panel->OnListItemSelected(byId(panel, 1), 0);
    // Title 1 is the locked one, so the lock button sends a request to unlock.
    panel->detail()->onButtonLock();
    ASSERT_EQ(services.sentOf<proto::m_title_unlock_tos>().size(), 1u);
    // No title is worn by now, so the button asks to wear title 1 and does not take anything off.
    panel->detail()->onButtonLoad();
    ASSERT_EQ(services.sentOf<proto::m_title_load_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_title_load_tos>()[0].m_title_id, 1);
}

TEST_F(TitlePanelTest, EveryNameKeepsClearOfItsLockAndStatusMarks) {
    auto* panel = open();
    ASSERT_NE(panel, nullptr);
    // Measured from the content size whether or not the node is visible, so the room for a hidden
    // mark is kept clear too.
    auto box = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    constexpr float kGap = 4;
    for (int i = 0; i < panel->list()->size(); ++i) {
        auto* row = panel->row(i);
        const auto name = box(*row->nameLabel());
        // The lock mark is to the left of the name and the status mark to the right, so the name
        // has to fit between them with the gap on both sides.
        EXPECT_GE(name.getMinX(), box(*row->lockMark()).getMaxX() + kGap) << row->nameLabel()->getString();
        EXPECT_LE(name.getMaxX(), box(*row->statusMark()).getMinX() - kGap) << row->nameLabel()->getString();
    }
}

TEST_F(TitlePanelTest, TheLowerPlateEndsBelowTheAttributeBoxes) {
    auto* panel = open();
    ASSERT_NE(panel, nullptr);
    // The lowest and highest edge on the screen of every picture of the file.
    auto span = [&](std::string_view file) {
        // The edges start the wrong way round, so that the first picture found sets both. If none
        // is found, low stays above high.
        std::pair<float, float> edges{1e9f, -1e9f};
        mirewood_test::forEachNode(*panel, [&](engine::Node& node) {
            if (!mirewood_test::drawsPicture(node, file)) return;
            const auto size = node.getContentSize();
            const float low = node.convertToWorldSpace({0, 0}).y;
            const float high = node.convertToWorldSpace({size.width, size.height}).y;
            edges = {std::min(edges.first, low), std::max(edges.second, high)};
        });
        return edges;
    };
    const auto plate = span("data/title/bg.png");
    const auto boxes = span("data/title/box1.png");
    // Fails when a picture is not on the panel at all; the comparison below would otherwise pass
    // without having measured anything.
    ASSERT_LT(plate.first, plate.second);
    ASSERT_LT(boxes.first, boxes.second);
    // Screen y grows upwards, so the highest edge of the plate may at most touch the lowest edge
    // of the boxes.
    EXPECT_LE(plate.second, boxes.first) << "the plate's top edge crosses the attribute boxes";
}

}  // namespace

namespace {

// The list shows five rows and a part of the sixth; a drag up brings the last row whole into the list's view.
TEST_F(TitlePanelTest, ADragBringsTheLastRowWholeIntoView) {
    auto* panel = open();
    ASSERT_NE(panel, nullptr);
    const int count = panel->list()->size();
    // With fewer rows the list might have nothing to scroll and the drag would prove nothing.
    ASSERT_GE(count, 6);
    auto box = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    const engine::Rect view = box(*panel->list());
    // The drag starts inside the list, 60 above its lower edge, so that the list receives the
    // touch, and goes up by 300.
    const engine::Vec2 from{view.getMidX(), view.getMinY() + 60};
    driver.drag(from, {from.x, from.y + 300}, 10);
    // Gives the list time to come to rest before the row is measured.
    driver.step(48);
    // Taken after the drag, because the row's place on the screen moves with the scrolling.
    const engine::Rect last = box(*panel->row(count - 1));
    // One unit of tolerance at both edges allows for rounding of the positions.
    EXPECT_GE(last.getMinY(), view.getMinY() - 1);
    EXPECT_LE(last.getMaxY(), view.getMaxY() + 1);
}

}  // namespace
