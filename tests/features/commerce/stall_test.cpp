// The stall: its rules (time left, reference prices, the price steps, records), the own stall's start, listings,
// selection and end, the listing dialog's checks, the stall list's walk and the purchase dialog's gold check.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/item_table.h"
#include "data/table_context.h"
#include "features/commerce/sample_shop.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_browser.h"
#include "features/commerce/stall/stall_listing.h"
#include "features/commerce/stall/stall_records.h"
#include "features/commerce/stall/stall_rules.h"
#include "features/items/item_cells.h"
#include "features/items/item_types.h"
#include "features/services/game_services.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_buy_tos.h"
#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_history_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_shangjia_tos.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/role/m_role_stall_update_tos.h"
#include "protocol/messages/role/m_role_stall_xiajia_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_shangjia_goods_info.h"
#include "protocol/messages/shared_records/p_xiajia_goods_info.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace {

using namespace commerce;

// Records what the stall screens send and toast, for the tests to read back.
class StallServices : public features::GameServices {
public:
    // The goods taken off are replaced by each new request, so a test sees the latest one only.
    // Listings and purchases are added up, which lets a test prove that a refused attempt sent
    // nothing.
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        if (auto* off = dynamic_cast<proto::m_role_stall_xiajia_tos*>(&message)) takenOff = off->m_goods;
        if (auto* up = dynamic_cast<proto::m_role_stall_shangjia_tos*>(&message)) listed.push_back(up->m_goods);
        if (auto* buy = dynamic_cast<proto::m_role_stall_buy_tos*>(&message)) bought.push_back(*buy);
    }
    // Returns the id as its own text, so a toast can be checked by its number.
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    std::vector<std::string> sent;
    std::vector<std::string> toasts;
    std::vector<proto::p_xiajia_goods_info> takenOff;
    std::vector<proto::p_shangjia_goods_info> listed;
    std::vector<proto::m_role_stall_buy_tos> bought;
};

// Passes a reply to the handlers registered for its name. It works on its own copy, which lives
// until the call returns.
template <class M>
void deliver(M message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

TEST(StallRules, TheClockHasNoLeadingZerosAndPricesStepWithinTheirBounds) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, each part written without padding.
    EXPECT_EQ(stallTimeLeft(3725), "1:2:5");
    EXPECT_EQ(stallTimeLeft(59), "0:0:59");
    // Steps of 10 within 50 and 200: three up from 100 shows 130; six down stops at 50.
    int percent = 100;
    // Each result is the input of the next step, as repeated presses on the button would make it.
    for (int i = 0; i < 3; ++i) percent = stepStallPercent(percent, 10, 50, 200).percent;
    EXPECT_EQ(percent, 130);
    percent = 100;
    PriceStep step;
    // The comma keeps both assignments inside the loop body, so the last step stays available for
    // the check of its redraw flag. Five presses go from 100 to 50, and the sixth would reach 40.
    for (int i = 0; i < 6; ++i) step = stepStallPercent(percent, -10, 50, 200), percent = step.percent;
    EXPECT_EQ(percent, 50);
    EXPECT_FALSE(step.redraw);  // the sixth press passes the floor
    // Steps of 30 from 70 with a floor of 50: the bound is set and nothing redraws; the next step up shows 80.
    step = stepStallPercent(70, -30, 50, 300);
    // 70 - 30 = 40 lies below the floor, so the percentage becomes 50. The next step counts from
    // that 50 and not from the 70 still shown.
    EXPECT_EQ(step.percent, 50);
    EXPECT_FALSE(step.redraw);
    EXPECT_EQ(stepStallPercent(step.percent, 30, 50, 300).percent, 80);
    // 99 at 101 percent is 99.99 and is cut to 99, so a small step on a low price can leave it
    // unchanged.
    EXPECT_EQ(stallPriceAt(99, 101), 99);
    EXPECT_EQ(stallPriceAt(200, 130), 260);
    EXPECT_EQ(stallTotal(999999, 999), 999999LL * 999);
}

TEST(StallRules, ReferencePricesComeFromTheTableAndStayInsideIt) {
    data::XItemData item;
    for (int q = 0; q < 5; ++q) {
        // Each value tells its own place: the hundreds give the list, counted from 1, and the last
        // digit the position in it, counted from 0. A result of 203 can therefore only come from
        // the fourth value of the second list.
        for (int s = 0; s < 5; ++s) item.stallPrices[q][s] = (q + 1) * 100 + s;
    }
    proto::p_goods goods;
    goods.m_type = 105;
    goods.m_quality = 2;
    // For this type the quality picks the list, and the price is the list's first value: quality 2
    // gives 200.
    EXPECT_EQ(stallReferencePrice(goods, item), 200);
    goods.m_quality = 9;  // held to the table's last list
    EXPECT_EQ(stallReferencePrice(goods, item), 500);
    goods.m_type = 1;
    goods.m_quality = 2;
    goods.m_extra_attrs.resize(2);
    // The table's highest value is 504, so a price of 600 shows that this goods' price is not a
    // plain table entry.
    EXPECT_EQ(stallReferencePrice(goods, item), 600);
    goods.m_extra_attrs.clear();
    goods.m_quality = 4;
    goods.m_sub_quality = 0;  // entry 8: the fourth value of the second list
    // Entry 8 counts through the lists from 0 with five values in each: 8 = 1 x 5 + 3.
    EXPECT_EQ(stallReferencePrice(goods, item), 203);
    goods.m_sub_quality = 40;  // held to the table's last entry
    EXPECT_EQ(stallReferencePrice(goods, item), 504);
    // The largest int must also end at the last entry. The index has to be held in range without
    // the sum wrapping to a negative number on the way.
    goods.m_sub_quality = std::numeric_limits<int>::max();
    EXPECT_EQ(stallReferencePrice(goods, item), 504);
    goods.m_quality = 0;
    goods.m_type = 105;
    // A quality of 0 would point before the first list, and it is held to that list instead.
    EXPECT_EQ(stallReferencePrice(goods, item), 100);
}

TEST(StallRules, RecordsReadNewestFirstWithGreenStamps) {
    std::tm march{};
    // Months count from 0 in std::tm, so 2 is March and the stamp has to add one. Hours and
    // minutes are padded to two digits, month and day are not.
    march.tm_mon = 2;
    march.tm_mday = 3;
    march.tm_hour = 9;
    march.tm_min = 5;
    EXPECT_EQ(stallRecordStamp(march), "<font color=\"0x00FF00\">[3-3  09:05]</font>");
    // No records give an empty text, without a heading or a stray line break.
    EXPECT_TRUE(stallRecordsText({}).empty());
}

// Gives each stall test its own driver, sample hosts and services, and opens the player's own
// stall in a chosen state.
class StallScreensTest : public ::testing::Test {
protected:
    StallScreensTest() {
        features::setGameServices(&services);
        setCommerceHost(&host);
    }
    // The panels must go first, while the services and hosts they use are still installed. The
    // pointers are cleared before the members they refer to are destroyed.
    ~StallScreensTest() override {
        LayerManager::Instance()->closeAllPanel();
        setCommerceHost(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    // The state is set on the host before the stall opens, because the stall reads it then: with 0
    // it waits for its start button, with 5 it is already running. The bag is filled before that
    // too, so the first list of goods has content. The result is null if the dialog did not open.
    XStallParentLayer* openOwn(int state) {
        host.state = state;
        driver.show([this](engine::Scene&) {
            commerce_sample::fillSampleRole(items);
            nav::openOwnStall();
        });
        driver.step(2);
        return dynamic_cast<XStallParentLayer*>(LayerManager::Instance()->getDialogByTag(XStallParentLayer::kTag));
    }
    // Builds a server listing of any length by going round the sample goods. Entry ids run from 1
    // without a gap, so the row at index 2 has id 3.
    static proto::m_role_stall_update_toc update(int count) {
        proto::m_role_stall_update_toc reply;
        const auto sample = commerce_sample::sampleStall();
        for (int i = 0; i < count; ++i) {
            auto info = sample[static_cast<std::size_t>(i) % sample.size()];
            info.m_entry_id = i + 1;
            reply.m_goods.push_back(info);
        }
        return reply;
    }

    mirewood_test::Driver driver;
    items_sample::SampleHost items;
    commerce_sample::SampleCommerceHost host;
    StallServices services;
};

TEST_F(StallScreensTest, BagTabsLeaveOutBoundGoodsAndPickingNeedsARunningStallWithRoom) {
    auto* stall = openOwn(0);
    ASSERT_NE(stall, nullptr);
    // The stall opens on the bag's gear, its tab shown selected; each tab lists only its own kinds.
    const auto kindsOf = [stall] {
        // Reads the type of every cell from the list as it stands at the call, because switching
        // tabs replaces the cells.
        std::vector<int> kinds;
        for (int i = 0; i < stall->bagList()->size(); ++i)
            kinds.push_back(dynamic_cast<items::XBagItem2*>(stall->bagList()->getItem(i))->goods().m_type);
        return kinds;
    };
    const auto selected = [stall] {
        std::vector<bool> states;
        // The selected tab is the one held in the pressed state. Comparing all three also proves
        // that the other two were released.
        for (int t = 0; t < 3; ++t) states.push_back(stall->tabButton(t)->getState() == XButtonState::Pressed);
        return states;
    };
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    auto kinds = kindsOf();
    EXPECT_EQ(kinds.size(), 4u);  // the bag's unbound gear
    for (const int kind : kinds) EXPECT_TRUE(items::isEquipment(kind)) << kind;
    stall->OnButtonClickSuiPian();
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    for (const int kind : kindsOf()) EXPECT_EQ(kind, items::kFragment);
    stall->OnButtonClickEquip();
    for (int i = 0; i < stall->bagList()->size(); ++i) {
        auto* cell = dynamic_cast<items::XBagItem2*>(stall->bagList()->getItem(i));
        ASSERT_NE(cell, nullptr);
        // The bound sword is equipment as well, so only the check for binding can have kept it off
        // this tab.
        EXPECT_FALSE(cell->goods().m_bind);
        EXPECT_NE(cell->goods().m_id, 1);  // the bound sword
    }
    // Every goods update rebuilds the bag's cells: the first is looked up each time.
    const auto first = [stall] { return dynamic_cast<items::XBagItem2*>(stall->bagList()->getItem(0)); };
    stall->onListItemSelected(first());
    // Before the stall runs, a tap on the goods is answered with a toast and opens no dialog.
    EXPECT_EQ(services.toasts.back(), "17000020");
    // The stall counts as running once the server's reply has arrived, and the start button then
    // disappears.
    deliver(proto::m_role_stall_request_toc{});
    EXPECT_TRUE(stall->stalling());
    EXPECT_FALSE(stall->startButton()->isVisible());
    // Nineteen of twenty places are taken, so one more listing must still be possible.
    deliver(update(19));
    stall->onListItemSelected(first());
    auto* listing = dynamic_cast<XStallUpSettingLayer*>(LayerManager::Instance()->panels().back().get());
    ASSERT_NE(listing, nullptr);
    // Closed so that the last panel in the next check cannot be this dialog.
    listing->close();
    deliver(update(20));
    EXPECT_EQ(stall->selling()->countLabel()->getString(), "20/20");
    stall->onListItemSelected(first());
    // With twenty listed the stall is full, and the same tap ends in a toast.
    EXPECT_EQ(services.toasts.back(), "17000019");
}

TEST_F(StallScreensTest, TakingOffSendsOnlyTheRowsStillSelected) {
    auto* stall = openOwn(5);
    ASSERT_TRUE(stall->stalling());
    // A stall that is already running when opened has to ask the server for its listing.
    EXPECT_NE(std::find(services.sent.begin(), services.sent.end(), "m_role_stall_update_tos"), services.sent.end());
    deliver(update(3));
    auto* selling = stall->selling();
    // Selecting works as a switch: the second tap on row 0 takes it out again and leaves only row
    // 2.
    selling->onListItemSelected(0);
    selling->onListItemSelected(2);
    selling->onListItemSelected(0);
    ASSERT_EQ(selling->selection().size(), 1u);
    selling->OnButtonClickDown();
    ASSERT_EQ(services.takenOff.size(), 1u);
    // The request carries the entry id, not the row's index.
    EXPECT_EQ(services.takenOff[0].m_entry_id, 3);
}

TEST_F(StallScreensTest, TheStallEndsOnceWhenItsClockRunsOutAndListsAgainFromZero) {
    const auto now = data::tableContext().serverTime();
    // The end is set 1 hour, 2 minutes and 5 seconds ahead before the stall opens, so its clock
    // starts from this value.
    host.setStallFinishTime(now + 3725);
    auto* stall = openOwn(5);
    deliver(update(20));
    driver.step(30);
    // The clock is the server's real one: a loaded machine may pass a few seconds here, never an hour.
    EXPECT_NE(stall->countdownLabel()->getString().find(": 1:"), std::string::npos)
        << stall->countdownLabel()->getString();
    // Moving the end into the past under the open stall makes the clock run out at a following
    // step, without any server message.
    host.setStallFinishTime(now - 1);
    driver.step(60);
    EXPECT_FALSE(stall->stalling());
    EXPECT_TRUE(stall->startButton()->isVisible());
    // Sixty steps pass after the end, so a check that fired again on every tick would show more
    // than one toast here.
    EXPECT_EQ(std::count(services.toasts.begin(), services.toasts.end(), "11000321"), 1);
    EXPECT_EQ(stall->selling()->getItemNum(), 0);
    EXPECT_EQ(stall->selling()->countLabel()->getString(), "0/20");
    // The server's own end message arrives when the stall has already closed itself, and it must
    // not announce the end again.
    deliver(proto::m_role_stall_finish_toc{});
    EXPECT_EQ(std::count(services.toasts.begin(), services.toasts.end(), "11000321"), 1);
    deliver(proto::m_role_stall_request_toc{});
    auto* first = dynamic_cast<items::XBagItem2*>(stall->bagList()->getItem(0));
    stall->onListItemSelected(first);
    // The twenty goods from before must no longer count. If they did, the tap would be refused as
    // on a full stall and no listing dialog would open.
    EXPECT_NE(dynamic_cast<XStallUpSettingLayer*>(LayerManager::Instance()->panels().back().get()), nullptr);
}

TEST_F(StallScreensTest, TheListingDialogRefusesBadAmountsAndListsAtTheSteppedPrice) {
    auto* stall = openOwn(5);
    // Two goods leave the stall plenty of room, so only the dialog's own checks decide what is
    // sent.
    deliver(update(2));
    // A copy of the goods, so its amount and id can still be compared after the dialog has used
    // it.
    auto stones = items::XBagCache::Instance()->GetBagGoodInfo(7);
    auto* dialog = XStallUpSettingLayer::create();
    dialog->setGoods(stones);
    dialog->show();
    const auto& limits = data::XGameConfigXml::Instance()->stallLimit;
    dialog->OnButtonClickAddPrice();
    // One press moves the percentage by the configured step from 100, and the price field follows
    // from the reference price.
    EXPECT_EQ(dialog->percent(), 100 + limits.percent);
    EXPECT_EQ(dialog->priceField()->getInt(), stallPriceAt(dialog->reference(), 100 + limits.percent));
    // One more than the bag holds is refused with a toast, and the dialog sends nothing.
    dialog->amountField()->setString(std::to_string(stones.m_amount + 1));
    dialog->onButtonOK();
    EXPECT_EQ(services.toasts.back(), "11000503");
    EXPECT_TRUE(services.listed.empty());
    dialog->amountField()->setString("3");
    dialog->onButtonOK();
    ASSERT_EQ(services.listed.size(), 1u);
    EXPECT_EQ(services.listed[0].m_goods_id, stones.m_id);
    EXPECT_EQ(services.listed[0].m_amount, 3);
    // The request carries the price of one unit at the raised percentage; the amount of 3 is not
    // multiplied in.
    EXPECT_EQ(services.listed[0].m_price, stallPriceAt(dialog->reference(), 100 + limits.percent));
    // A single goods has no amount buttons.
    auto* single = XStallUpSettingLayer::create();
    single->setGoods(items::XBagCache::Instance()->GetBagGoodInfo(2));
    // With a single unit there is nothing to choose, so the button is hidden.
    EXPECT_FALSE(single->amountMinus()->isVisible());
    (void)stall;
}

TEST_F(StallScreensTest, AFarStallIsWalkedToUnlessTheRoleKeepsItsOwn) {
    // The first stall can be opened where the role stands, the second has to be reached first.
    host.stalls = {{101, "Near", "Bo", 3, 2}, {102, "Far", "Lin", 12, 0}};
    driver.show([](engine::Scene&) { nav::openStallList(); });
    commerce_sample::fillSampleRole(items);
    auto* list = dynamic_cast<XStallOtherLayer*>(LayerManager::Instance()->getDialogByTag(XStallOtherLayer::kTag));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->size(), 2);
    // A near stall opens its browser at once and starts no walk.
    list->onListItemSelected(0);
    auto* browser =
        dynamic_cast<XStallOtherViewLayer*>(LayerManager::Instance()->getDialogByTag(XStallOtherViewLayer::kTag));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->seller(), 101);
    list->onListItemSelected(1);
    ASSERT_EQ(host.walks.size(), 1u);
    // The walk is told to stop 7 short of its target.
    EXPECT_EQ(host.walks[0].stopShort, 7);
    // The host only records the walk, so the test reports the arrival itself. The browser already
    // open is used again and changes its seller from 101 to 102.
    host.onArrival();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XStallOtherViewLayer::kTag), browser);
    EXPECT_EQ(browser->seller(), 102);
    // In this state the role keeps its own stall, so the tap is refused. The number of walks stays
    // at 1.
    host.state = 9;
    list->onListItemSelected(1);
    EXPECT_EQ(host.walks.size(), 1u);
    EXPECT_EQ(services.toasts.back(), "11000601");
}

// A server's list of a hundred thousand entries shows what a stall holds, on the own stall and on another's.
TEST_F(StallScreensTest, AStallListOfAHundredThousandEntriesShowsItsTwenty) {
    auto* stall = openOwn(5);
    ASSERT_NE(stall, nullptr);
    deliver(update(100000));
    EXPECT_EQ(stall->selling()->countLabel()->getString(), "20/20");
    // The other stall opens while the own one is still up, and each must cut its list by itself.
    nav::openOtherStall(101, "Bo's Bargains");
    auto* browser =
        dynamic_cast<XStallOtherViewLayer*>(LayerManager::Instance()->getDialogByTag(XStallOtherViewLayer::kTag));
    ASSERT_NE(browser, nullptr);
    proto::m_role_stall_guangtan_toc goods;
    goods.m_goods = update(100000).m_goods;
    deliver(goods);
    EXPECT_EQ(browser->countLabel()->getString(), "20/20");
    // Cutting keeps the front of the list, so the first entry is still there and selected.
    EXPECT_EQ(browser->selected().m_entry_id, 1);
}

TEST_F(StallScreensTest, TheBrowserSelectsTheFirstGoodsAndThePurchasePaysInGoldAlone) {
    driver.show([](engine::Scene&) {});
    commerce_sample::fillSampleRole(items);
    nav::openOtherStall(101, "Bo's Bargains");
    auto* browser =
        dynamic_cast<XStallOtherViewLayer*>(LayerManager::Instance()->getDialogByTag(XStallOtherViewLayer::kTag));
    ASSERT_NE(browser, nullptr);
    // Until the seller's goods arrive nothing is selected, and the purchase must not be possible.
    EXPECT_FALSE(browser->buyButton()->isEnabled());
    proto::m_role_stall_guangtan_toc goods;
    goods.m_goods = commerce_sample::sampleStall();
    // The second goods gets an amount of 5 and a price of 200, so the totals further down follow
    // from these numbers.
    goods.m_goods[1].m_amount = 5;
    goods.m_goods[1].m_price = 200;
    deliver(goods);
    EXPECT_EQ(browser->selected().m_entry_id, 1);
    EXPECT_TRUE(browser->buyButton()->isEnabled());
    EXPECT_EQ(browser->countLabel()->getString(), "5/20");
    browser->onListItemSelected(1);
    // The goods' sections hold its effect and description from the item table, under dark headers.
    const auto* row = data::XItemXml::Instance()->getData(20010002);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> sections;
    std::vector<std::string> headers;
    // The details hold other nodes as well. Only the rich text blocks and the two header texts are
    // collected, in the order in which they were added.
    for (const auto& node : browser->details()->getChildren()) {
        auto* child = node.get();
        if (auto* edit = dynamic_cast<XRichEdit*>(child)) sections.push_back(edit->getString());
        auto* text = dynamic_cast<XTextNode*>(child);
        if (text && (text->getString() == textOf(TextId{11000226}) || text->getString() == textOf(TextId{11000227}))) {
            headers.push_back(text->getString());
            // The colour parts are never negative, so a sum of 0 means that all three are 0 and
            // the header is black.
            EXPECT_EQ(text->getTextColor().r + text->getTextColor().g + text->getTextColor().b, 0);
        }
    }
    // The order counts: the effect comes first and the description after it.
    EXPECT_EQ(sections, (std::vector<std::string>{row->desc_effect, row->desc}));
    EXPECT_EQ(headers.size(), 2u);
    auto* bag = items::XBagCache::Instance();
    // Gold alone is below the price of five units, while bound gold would cover it many times.
    // This lets the test tell the two apart.
    bag->setGold(900);
    bag->setGoldBind(5000);
    browser->onButtonBuy();
    auto* dialog = dynamic_cast<XStallBuyLayer*>(LayerManager::Instance()->panels().back().get());
    ASSERT_NE(dialog, nullptr);
    // From 1 unit, three presses give 4, and 4 x 200 = 800 fits into the 900 gold.
    for (int i = 0; i < 3; ++i) dialog->onButtonAdd();
    EXPECT_EQ(dialog->priceLabel()->getString(), "800");
    EXPECT_TRUE(dialog->buyButton()->isEnabled());
    dialog->onButtonAdd();
    EXPECT_EQ(dialog->priceLabel()->getString(), "1000");
    // Five units cost 1000. If bound gold counted as it does in the shop, the balance would be
    // 5900 and the button would stay enabled.
    EXPECT_FALSE(dialog->buyButton()->isEnabled());
    // A further press cannot go past the 5 units on offer.
    dialog->onButtonAdd();
    EXPECT_EQ(dialog->amount(), 5);
    // Back at 4 units the total of 800 is affordable again, so confirming sends the purchase with
    // that amount.
    dialog->onButtonSub();
    dialog->onButtonOK();
    ASSERT_EQ(services.bought.size(), 1u);
    EXPECT_EQ(services.bought[0].m_role_id, 101);
    // The request names the goods by its entry id in the stall, together with the seller's role
    // id.
    EXPECT_EQ(services.bought[0].m_id, 2);
    EXPECT_EQ(services.bought[0].m_num, 4);
    // A stall emptied by the purchase shows nothing to buy.
    deliver(proto::m_role_stall_buy_toc{});
    EXPECT_FALSE(browser->buyButton()->isEnabled());
    EXPECT_EQ(browser->countLabel()->getString(), "0/20");
}

}  // namespace
