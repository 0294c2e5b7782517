// The maid screens through real taps on the headless driver, with the sample maids: the chat card from its
// opener, placing a maid from the detail panel, the wash locks and their price, the card roll's single pick and
// the detail's countdown.

#include <gtest/gtest.h>

#include "features/companions/maid_card_roll.h"
#include "features/companions/maid_detail.h"
#include "features/companions/maid_formation.h"
#include "features/companions/maid_growup.h"
#include "features/companions/maid_hub.h"
#include "features/companions/maid_levelup.h"
#include "features/companions/maid_link.h"
#include "features/companions/maid_other.h"
#include "features/companions/maid_popups.h"
#include "features/companions/maid_wash.h"
#include "features/companions/sample_maids.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_friend_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_info_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_jinhua_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_load_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_load_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_query_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_query_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_shenjiao_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_unload_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_tos.h"
#include "protocol/messages/maid_pet/p_friend_nvpu_info.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace {

using namespace companions;

// Plays the maid panels as a player would: a test opens a panel, taps its controls, reads the
// requests sent and then hands in the server's reply through the message dispatcher. The fixture
// starts the headless driver with sample maids in the cache, and panels are found again by their
// tag in the layer manager. Replies are passed by value, so a test can change its own copy and
// deliver it again, while handlers get a pointer to a local that lives only for the call. Panels
// and the cache share the state the tests set directly, such as the current maid and the placing
// flag. Steps between taps matter, since controls ignore taps that follow too closely.
template <class Msg>
void deliver(Msg message) {
    CMessageDispatcher::Instance()->dispatchMsg(Msg::kName, &message);
}

class MaidScreensTest : public ModelTest {
protected:
    MaidScreensTest() {
        driver.show([this](engine::Scene&) { maids_sample::fillSampleMaids(host); });
    }
    // Panels are closed while the driver and the sample host still exist, and the items host is
    // cleared because the host is a member of this fixture.
    ~MaidScreensTest() override {
        LayerManager::Instance()->closeAllPanel();
        items::setItemsHost(nullptr);
    }
    // Gives null both when no dialog has the tag and when the dialog is of another type, so tests
    // use it to check that a panel is open and that it is gone.
    template <class T>
    T* panel(int tag) const {
        return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
    }
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
};

TEST_F(MaidScreensTest, TheChatLinkOpensTheCardWhichDrawsEachReplyAfresh) {
    nav::showMaidLink(42);
    driver.step();
    const auto asked = services.sentOf<proto::m_chat_get_nvpu_tos>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().m_link_id, 42);
    auto* card = panel<XMaidInfoLink>(XMaidInfoLink::kTag);
    ASSERT_NE(card, nullptr);
    // The card opens before its data arrives and stays empty until the reply.
    EXPECT_EQ(card->content()->getChildrenCount(), 0u);

    proto::m_chat_get_nvpu_toc reply;
    reply.m_nvpu = maids_sample::sampleReply().m_nvpu_list.front();
    deliver(reply);
    driver.step();
    const auto drawn = card->content()->getChildrenCount();
    EXPECT_GT(drawn, 10u);
    EXPECT_NE(driver.findText("A cheerful girl from the south."), nullptr);
    deliver(reply);
    driver.step();
    // The same reply again leaves the same number of children, which shows that the old drawing is
    // removed before the new one is added.
    EXPECT_EQ(card->content()->getChildrenCount(), drawn);

    // A maid the table doesn't know leaves the card empty; a refusal doesn't touch it.
    reply.m_nvpu.m_nvpu_id = 999;
    deliver(reply);
    EXPECT_EQ(card->content()->getChildrenCount(), 0u);
}

TEST_F(MaidScreensTest, UseSendsTheMaidToTheFormationAndAnOccupiedPlaceAsksFirst) {
    nav::openMaids();
    driver.step();
    auto* hub = panel<XMaidLayer>(XMaidLayer::kTag);
    ASSERT_NE(hub, nullptr);
    // The detail shows the cache's current maid, so she is chosen before the layer is created.
    XMaidCache::Instance()->_currentMaidId = 4;
    auto* detail = XMaidAttrLayer::create();
    detail->push();
    driver.step();
    // Maid 4 stands on grid 1 already, so the detail shows her rest button; her use button sends her on.
    detail->onButtonClickUse();
    driver.step();
    EXPECT_EQ(panel<XMaidAttrLayer>(XMaidAttrLayer::kTag), nullptr);
    EXPECT_EQ(hub->pageNumber(), kMaidPageFight);
    EXPECT_TRUE(XMaidCache::Instance()->_placing);

    auto* page = dynamic_cast<XMaidFightPage*>(hub->page());
    ASSERT_NE(page, nullptr);
    driver.tap(*page->place(2));
    auto* box = panel<XTipsLayer>(XTipsLayer::kTag);
    ASSERT_NE(box, nullptr) << "the place is taken: a confirmation first";
    // The waiting state ends with the tap itself, before the question is answered, so cancelling
    // doesn't leave a maid waiting.
    EXPECT_FALSE(XMaidCache::Instance()->_placing);
    driver.tap(*box->cancelButton());
    EXPECT_TRUE(services.sentOf<proto::m_nvpu_load_tos>().empty());

    // The first tap used up the waiting state, so it is set again by hand to reach the OK branch.
    XMaidCache::Instance()->_placing = true;
    driver.step(30);  // a cell takes one tap a second
    driver.tap(*page->place(2));
    driver.tap(*panel<XTipsLayer>(XTipsLayer::kTag)->okButton());
    const auto loads = services.sentOf<proto::m_nvpu_load_tos>();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads.front().m_grid_id, 1);
    // The place's index goes out unchanged as the position, counting from 0.
    EXPECT_EQ(loads.front().m_pos, 2);
    EXPECT_EQ(loads.front().m_nvpu_id, 4);

    // Without a maid waiting, a place opens the chooser.
    driver.tap(*page->place(0));
    EXPECT_NE(panel<XMaidSelectLayer>(XMaidSelectLayer::kTag), nullptr);
}

TEST_F(MaidScreensTest, LocksRaiseTheWashPriceAndHoldOnTheirLinesAfterAWash) {
    nav::openMaidAttributes(2, kAttrPageWash);
    auto* panelOpen = panel<XMaidAttrLayer>(XMaidAttrLayer::kTag);
    ASSERT_NE(panelOpen, nullptr);
    auto* wash = dynamic_cast<XMaidWashPage*>(panelOpen->page());
    ASSERT_NE(wash, nullptr);
    EXPECT_EQ(wash->price(), 3000);
    driver.tap(*wash->lockBox(0));
    // The surcharge grows with the number of locks: the first adds 1500 and the second another
    // 3000, which makes 4500 on top of 3000.
    EXPECT_EQ(wash->price(), 3000 + 1500);
    driver.tap(*wash->lockBox(2));
    EXPECT_EQ(wash->price(), 3000 + 3 * 1500);
    EXPECT_FALSE(wash->lockBox(4)->isEnabled());

    driver.tap(*wash->washButton());
    auto washes = services.sentOf<proto::m_nvpu_xilian_tos>();
    ASSERT_EQ(washes.size(), 1u);
    // Boxes count from 0 but the server gets slots counted from 1, so boxes 0 and 2 are sent as 1
    // and 3.
    EXPECT_EQ(washes.front().m_lock_list, (std::vector<int>{1, 3}));

    proto::m_nvpu_xilian_toc reply;
    reply.m_nvpu = *XMaidCache::Instance()->getMaidInfo(2);
    // The lines come back in reverse order, so the locks hold only if they follow the slot and not
    // the position in the reply.
    std::reverse(reply.m_nvpu.m_xilian_attrs.begin(), reply.m_nvpu.m_xilian_attrs.end());
    reply.m_nvpu.m_xilian_new_attrs = {maids_sample::washLine(2, 5, 9000)};
    deliver(reply);
    EXPECT_TRUE(wash->lockBox(0)->getSelected());
    EXPECT_TRUE(wash->lockBox(2)->getSelected());
    EXPECT_FALSE(wash->lockBox(1)->getSelected());
    // The new line waits beside the old ones until the player decides; the save request goes out
    // only on the button tap below.
    EXPECT_TRUE(wash->pending());
    EXPECT_EQ(XMaidCache::Instance()->getMaidInfo(2)->m_xilian_new_attrs.size(), 1u);
    driver.tap(*wash->keepButton());
    EXPECT_EQ(services.sentOf<proto::m_nvpu_xilian_save_tos>().size(), 1u);
}

TEST_F(MaidScreensTest, TheCardRollTakesOnePickAndTurnsBothCardsOnTheReply) {
    XMaidCache::Instance()->_currentMaidId = 1;
    auto* roll = XMaidLevelupSelectLayer::create();
    proto::p_item cost;
    cost.m_goods_id = 40010101;
    cost.m_amount = 10;
    // The cost is handed over before the layer is shown, because the pick sends it along as the
    // items to spend.
    roll->setSuccKey({cost});
    roll->push();
    driver.step();
    // A tap beside the cards picks nothing; 0 stands for no pick, as the cards count from 1.
    driver.tap(engine::Vec2{480, 600});
    EXPECT_EQ(roll->pick(), 0);
    driver.tap(*roll->back(1));
    // The second card tap comes after a pick has been made and must neither change it nor send
    // another request.
    driver.tap(*roll->back(0));
    const auto sent = services.sentOf<proto::m_nvpu_jinhua_tos>();
    ASSERT_EQ(sent.size(), 1u);
    // The card at index 1 is pick 2.
    EXPECT_EQ(roll->pick(), 2);
    EXPECT_EQ(sent.front().m_items.size(), 1u);

    proto::m_nvpu_jinhua_toc reply;
    reply.m_is_jinhua = false;
    reply.m_nvpu = *XMaidCache::Instance()->getMaidInfo(1);
    reply.m_nvpu.m_level = 48;
    deliver(reply);
    // The cache takes the new record as soon as the reply is delivered, before the cards have
    // turned.
    EXPECT_EQ(XMaidCache::Instance()->getMaidInfo(1)->m_level, 48);
    EXPECT_TRUE(driver.waitFor([&] { return roll->mood(1)->isVisible(); }, 24, "the picked card's mood"));
    // Checked the moment the picked card's mood appears: the other card has to turn later, and the
    // roll closes after both.
    EXPECT_FALSE(roll->mood(0)->isVisible());
    EXPECT_TRUE(driver.waitFor([&] { return roll->mood(0)->isVisible(); }, 48, "the other card's mood"));
    EXPECT_TRUE(driver.waitFor([&] { return panel<XMaidLevelupSelectLayer>(XMaidLevelupSelectLayer::kTag) == nullptr; },
                               72, "the roll closing"));
}

TEST_F(MaidScreensTest, TheDetailCountsDownInMinutesAndStopsWhenNoInteractionIsLeft) {
    XMaidCache::Instance()->getMaidInfo(3)->m_next_shenjiao_time =
        static_cast<int>(data::tableContext().serverTime() + 3725);
    nav::openMaidAttributes(3, kAttrPageInfo);
    auto* detail = panel<XMaidAttrLayer>(XMaidAttrLayer::kTag);
    ASSERT_NE(detail, nullptr);
    // 3725 seconds are 62:05; a second may pass between setting the time and drawing it, so 62:04
    // is accepted too.
    EXPECT_TRUE(detail->countdown()->getString() == "62:05" || detail->countdown()->getString() == "62:04");
    EXPECT_FALSE(detail->interactButton()->isEnabled());
    LayerManager::Instance()->closeAllPanel();

    // All interactions used: no countdown and the button stays off.
    nav::openMaidAttributes(2, kAttrPageInfo);
    // Closing all panels ended the earlier detail, so the pointer is fetched again for the new
    // one.
    detail = panel<XMaidAttrLayer>(XMaidAttrLayer::kTag);
    EXPECT_EQ(detail->countdown()->getString(), "");
    EXPECT_FALSE(detail->interactButton()->isEnabled());
    // Interactions left and the time come: the button is on.
    LayerManager::Instance()->closeAllPanel();
    nav::openMaidAttributes(1, kAttrPageInfo);
    EXPECT_TRUE(panel<XMaidAttrLayer>(XMaidAttrLayer::kTag)->interactButton()->isEnabled());
}

TEST_F(MaidScreensTest, TheOneKeyFillLaysSixUnitsAndTheFeedCountsThemPerGoods) {
    nav::openMaidAttributes(1, kAttrPageGrowUp);
    auto* page = dynamic_cast<XMaidGrowupPage*>(panel<XMaidAttrLayer>(XMaidAttrLayer::kTag)->page());
    ASSERT_NE(page, nullptr);
    driver.tap(*page->oneKeyButton());
    EXPECT_FALSE(page->oneKeyButton()->isVisible());
    EXPECT_TRUE(page->growButton()->isVisible());
    // The cards (quality 3, four of them) sort first, then the ribbons (quality 3): 4 + 2 units.
    int filled = 0;
    // An empty cell holds goods with id -1, so only ids above 0 count as filled.
    for (int k = 0; k < XMaidGrowupPage::kCells; ++k) filled += page->cell(k)->goods().m_id > 0 ? 1 : 0;
    EXPECT_EQ(filled, 6);
    // Each unit costs its quality times 10: six units of quality 3 make 180.
    EXPECT_EQ(page->silver()->getString(), items::itemsHost().formatSilver(6 * 3 * 10));
    driver.step(12);  // Grow stands where One Key stood: a tap at once would be a double tap
    driver.tap(*page->growButton());
    const auto feeds = services.sentOf<proto::m_nvpu_chengzhang_tos>();
    ASSERT_EQ(feeds.size(), 1u);
    EXPECT_EQ(feeds.front().m_nvpu_id, 1);
    std::vector<std::pair<int, int>> fed;
    for (const auto& item : feeds.front().m_items) fed.emplace_back(item.m_goods_id, item.m_amount);
    // Six cells become two entries, since units of the same goods are counted together in the
    // order they were laid.
    EXPECT_EQ(fed, (std::vector<std::pair<int, int>>{{44, 4}, {43, 2}}));

    proto::m_nvpu_chengzhang_toc reply;
    reply.m_nvpu = *XMaidCache::Instance()->getMaidInfo(1);
    // The reply is a copy, so the cached growth changes only when the message is handled; the last
    // check compares the two.
    reply.m_nvpu.m_exps[0].m_exp += 500;
    deliver(reply);
    EXPECT_EQ(page->cell(0)->goods().m_id, -1) << "the fed cells are empty again";
    EXPECT_EQ(XMaidCache::Instance()->getMaidInfo(1)->m_exps[0].m_exp, reply.m_nvpu.m_exps[0].m_exp);
}

TEST_F(MaidScreensTest, ALevelUpThatCanFailAsksForTheCharmUnlessTheBoxIsTicked) {
    nav::openMaidAttributes(1, kAttrPageLevelUp);
    auto* page = dynamic_cast<XMaidLevelupPage*>(panel<XMaidAttrLayer>(XMaidAttrLayer::kTag)->page());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->costs().size(), 1u);
    EXPECT_EQ(page->costs().front().m_goods_id, 40010101);
    page->onButtonClickLevelup();
    auto* dialog = panel<XMaidLevelupSuccLayer>(XMaidLevelupSuccLayer::kTag);
    ASSERT_NE(dialog, nullptr) << "a 30% chance asks first";
    EXPECT_TRUE(dialog->enough());
    driver.tap(*dialog->checkBox());
    // The tick is kept in the cache and outlives the dialog, which is what lets the second
    // level-up skip it.
    EXPECT_TRUE(XMaidCache::Instance()->_levelUpCheck);
    dialog->onButtonCancel();
    driver.step();
    auto* roll = panel<XMaidLevelupSelectLayer>(XMaidLevelupSelectLayer::kTag);
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->spend().size(), 1u) << "cancel goes on without the charm";
    // Closed before the next click, because the lookup by tag below must find a new roll and not
    // this one.
    roll->close();
    driver.step();

    // Ticked, with a charm in the bag: straight to the roll with it.
    page->onButtonClickLevelup();
    roll = panel<XMaidLevelupSelectLayer>(XMaidLevelupSelectLayer::kTag);
    ASSERT_NE(roll, nullptr);
    // The usual cost comes first and the charm is added at the end.
    ASSERT_EQ(roll->spend().size(), 2u);
    EXPECT_EQ(roll->spend().back().m_goods_id, 40010102);
    roll->close();

    // Too little silver is refused on the spot.
    proto::m_login_role_toc poor;
    // Only the grid count is filled in, so the bag that replaces the old one brings no silver; the
    // page is reset to work from it.
    poor.m_bag_info.m_max_grid = 60;
    items::XBagCache::Instance()->SetBagData(poor);
    page->reset();
    page->onButtonClickLevelup();
    EXPECT_EQ(services.toasts.back(), "T11000301");
}

TEST_F(MaidScreensTest, AnInteractionIntoAHigherBandAnnouncesIt) {
    auto* maid = XMaidCache::Instance()->getMaidInfo(5);
    maid->m_friendly = 190;
    // Her next time lies five seconds back, which turns the interaction button on.
    maid->m_next_shenjiao_time = static_cast<int>(data::tableContext().serverTime() - 5);
    nav::openMaidAttributes(5, kAttrPageInfo);
    auto* detail = panel<XMaidAttrLayer>(XMaidAttrLayer::kTag);
    ASSERT_TRUE(detail->interactButton()->isEnabled());
    driver.tap(*detail->interactButton());
    EXPECT_EQ(services.sentOf<proto::m_nvpu_shenjiao_tos>().front().m_nvpu_id, 5);
    // Searches the open panels by type instead of by tag and stops at the first match.
    const auto tipsShown = [] {
        for (const auto& open : LayerManager::Instance()->panels()) {
            if (dynamic_cast<XMaidFriendlyTipsLayer*>(open.get())) return true;
        }
        return false;
    };
    proto::m_nvpu_shenjiao_toc reply;
    reply.m_nvpu = *maid;
    // From 190 to 199 she stays in her band, so the reply is stored without an announcement. The
    // next one, from 199 to 230, is measured against that stored value and crosses the limit.
    reply.m_nvpu.m_friendly = 199;
    deliver(reply);
    EXPECT_FALSE(tipsShown()) << "still a stranger";
    reply.m_nvpu.m_friendly = 230;
    deliver(reply);
    EXPECT_TRUE(tipsShown());
    EXPECT_EQ(XMaidCache::Instance()->getMaidInfo(5)->m_friendly, 230);
    EXPECT_EQ(services.sentOf<proto::m_nvpu_info_tos>().size(), 2u) << "every screen hears the new list";
}

TEST_F(MaidScreensTest, AVisitToAnotherPlayersMaidUsesOneOfTheDaysVisits) {
    nav::openOtherMaids(2002, "林平之");
    // The list is filled from this reply, so it has to arrive before the cards are read.
    deliver(maids_sample::sampleOther());
    auto* list = panel<XMaidOtherLayer>(XMaidOtherLayer::kTag);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(services.sentOf<proto::m_nvpu_query_tos>().front().m_role_id, 2002);
    ASSERT_TRUE(list->card(0)->owned());
    EXPECT_TRUE(list->card(0)->markerShown());
    EXPECT_FALSE(list->card(1)->markerShown()) << "visited today already";
    list->card(0)->onButtonEnter();
    auto* detail = panel<XMaidOtherAttrLayer>(XMaidOtherAttrLayer::kTag);
    ASSERT_NE(detail, nullptr);
    // The text carries the number of visits left, 1 before the visit and 0 after it.
    EXPECT_EQ(detail->remaining()->getString(), formatText(TextId{11000631}, 1));
    ASSERT_TRUE(detail->interactButton()->isEnabled());
    driver.tap(*detail->interactButton());
    const auto visits = services.sentOf<proto::m_nvpu_friend_shenjiao_tos>();
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits.front().m_role_id, 2002);
    // The request carries the maid's id and not her card index: card 0 holds maid 3.
    EXPECT_EQ(visits.front().m_nvpu_id, 3);

    proto::m_nvpu_friend_shenjiao_toc reply;
    // Only the maid and the silver are filled in; the fall from 1 visit to 0 is worked out on this
    // side.
    reply.m_nvpu_id = 3;
    reply.m_silver = 500;
    deliver(reply);
    EXPECT_EQ(detail->remaining()->getString(), formatText(TextId{11000631}, 0));
    EXPECT_FALSE(detail->interactButton()->isEnabled());
    EXPECT_FALSE(list->card(0)->markerShown());
    EXPECT_FALSE(list->card(2)->markerShown()) << "the day's visits are used up";

    // The detail shows the visit's gain itself: the bag's toasts of goods gained wait until it closes.
    EXPECT_FALSE(items::XBagCache::_showNewItemTips);
    LayerManager::Instance()->closePanel(XMaidOtherAttrLayer::kTag);
    // The flag is read after a step, so that the closing panel has had time to go.
    driver.step();
    EXPECT_TRUE(items::XBagCache::_showNewItemTips);
}

TEST_F(MaidScreensTest, TheListPagesThreeCardsAtATimeByArrowsAndSwipes) {
    nav::openMaids();
    deliver(maids_sample::sampleReply());
    auto* list = dynamic_cast<XMaidListPage*>(panel<XMaidLayer>(XMaidLayer::kTag)->page());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->leftArrow()->isVisible());
    EXPECT_TRUE(list->rightArrow()->isVisible());
    EXPECT_TRUE(list->card(0)->owned());
    driver.tap(*list->rightArrow());
    EXPECT_EQ(list->start(), 3);
    // With the start at 3, card 1 is the fifth entry and card 2 the sixth, so the own maids end
    // within this page.
    EXPECT_TRUE(list->card(1)->owned()) << "the fifth own maid";
    EXPECT_FALSE(list->card(2)->owned()) << "then the maids not met, in id order";
    // Lets enough time pass for the same arrow to take a second tap.
    driver.step(30);
    driver.tap(*list->rightArrow());
    EXPECT_EQ(list->start(), 6);
    EXPECT_FALSE(list->rightArrow()->isVisible());
    EXPECT_TRUE(list->card(0)->isVisible());
    // Seven maids in all: the start at 6 leaves a single card on the last page, and the right
    // arrow goes because 6 + 3 is past the end.
    EXPECT_FALSE(list->card(1)->isVisible());
    // A swipe of exactly 50 points stays; one to the right goes back a page. A finger let go over a card opens
    // her detail, which goes again before the next swipe.
    const auto swipe = [&](float from, float to) {
        driver.drag({from, 300}, {to, 300}, 1);
        LayerManager::Instance()->closePanel(XMaidAttrLayer::kTag);
        driver.step(30);
    };
    swipe(300, 350);
    EXPECT_EQ(list->start(), 6);
    // 120 points to the right go back from 6 to 3, and the same distance to the left then returns
    // to 6.
    swipe(300, 420);
    EXPECT_EQ(list->start(), 3);
    swipe(600, 480);
    EXPECT_EQ(list->start(), 6);
}

}  // namespace
