// The family screens on the headless driver with the sample family: what they send, show and refuse, and that
// each draws empty while no family record is held.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "data/table_context.h"
#include "features/commerce/commerce_host.h"
#include "features/commerce/sample_shop.h"
#include "features/family/family/family_activity.h"
#include "features/family/family/family_build.h"
#include "features/family/family/family_hub.h"
#include "features/family/family/family_list.h"
#include "features/family/family/family_members.h"
#include "features/family/family/family_notice.h"
#include "features/family/family/family_rank.h"
#include "features/family/family/family_recruit.h"
#include "features/family/family/family_shop.h"
#include "features/family/family/family_skills.h"
#include "features/family/family/family_welfare.h"
#include "features/family/family/family_widgets.h"
#include "features/family/sample_family.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_apply_add_tos.h"
#include "protocol/messages/family_country/m_family_build_level_up_toc.h"
#include "protocol/messages/family_country/m_family_build_level_up_tos.h"
#include "protocol/messages/family_country/m_family_event_list_toc.h"
#include "protocol/messages/family_country/m_family_event_list_tos.h"
#include "protocol/messages/family_country/m_family_get_benefit_toc.h"
#include "protocol/messages/family_country/m_family_list_toc.h"
#include "protocol/messages/family_country/m_family_member_change_toc.h"
#include "protocol/messages/family_country/m_family_member_change_tos.h"
#include "protocol/messages/family_country/m_family_set_notice_toc.h"
#include "protocol/messages/family_country/m_family_set_notice_tos.h"
#include "protocol/messages/family_country/p_family_event.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shop/m_shop_all_goods_tos.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_field.h"
#include "ui/text_format.h"
#include "ui/tips.h"

namespace {

using namespace family;

// Hands a message to whatever listens under its name. It is taken by value so that a freshly built
// message has an address to pass. That copy dies on return, so a handler must not keep the
// pointer.
template <class M>
void deliver(M message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Runs the screens on the driver with fake services and sample hosts. The members exist before the
// constructor body installs pointers to them, and the destructor body clears those pointers before
// the members go. Panels are closed first, while the services and hosts they may call are still
// installed.
class FamilyScreensTest : public ::testing::Test {
protected:
    FamilyScreensTest() {
        features::setGameServices(&services);
        commerce::setCommerceHost(&host);
    }
    ~FamilyScreensTest() override {
        LayerManager::Instance()->closeAllPanel();
        commerce::setCommerceHost(nullptr);
        features::setGameServices(nullptr);
        // The constructor does not install this one, but build hands `items` to fillSampleRole,
        // and the object dies with the fixture.
        items::setItemsHost(nullptr);
    }
    /// Builds in the driver's scene with the sample role and family (or none).
    void build(const std::function<void()>& make, bool withFamily = true) {
        driver.show([&](engine::Scene&) {
            commerce_sample::fillSampleRole(items, 0);
            family_sample::loadTables();
            if (withFamily) {
                family_sample::fillSampleFamily();
            } else {
                // The cache is shared between tests, so having no family must be brought about by
                // quitting rather than taken for granted.
                XFamilyCache::Instance()->recv_family_quit();
            }
            make();
        });
        driver.step(2);
        services.sent.clear();
    }
    /// The applications page, open over the family hub.
    XGroupRequestListLayer* openApplications() {
        XGroupRequestListLayer* applies = nullptr;
        build([&] {
            auto* hub = XFamily::create();
            hub->push();
            applies = XGroupRequestListLayer::create();
            hub->addChild(applies);
        });
        return applies;
    }

    // Declared first and so destroyed last: the driver outlives the hosts and services, and
    // nothing it still holds at that point may reach for them.
    mirewood_test::Driver driver;
    items_sample::SampleHost items;
    commerce_sample::SampleCommerceHost host;
    FakeServices services;
};

TEST_F(FamilyScreensTest, EveryPageDrawsEmptyWhileNoFamilyRecordIsHeld) {
    build(
        [] {
            auto* hub = XFamily::create();
            hub->push();
            // Each setChild replaces the page before it, so four pages are built and three are
            // taken down again without a record.
            for (const int page : {kPageWelfare, kPageDevote, kPageActivity, kPageInfo}) hub->setChild(page, 1);
            XFamilySkillLayer::create()->push();
            XFamilyBuildLayer::create()->push();
            XFamilyMemberLayer::create()->push();
            XFamilyZhaorenLayer::create()->show();
            XFamilySetNoticeLayer::create()->show();
            auto* shop = XFamilyShop::create();
            shop->push();
            // The shop is given its goods as well, since its rows are filled from the reply and
            // must also manage without a family.
            deliver(family_sample::sampleShop());
        },
        false);
    auto* skills = dynamic_cast<XFamilySkillLayer*>(LayerManager::Instance()->getDialogByTag(kTagSkills));
    ASSERT_NE(skills, nullptr);
    // A skill is selected even without a family. It shows level 0 instead of reading a record that
    // is not there.
    ASSERT_NE(skills->selected(), nullptr);
    EXPECT_EQ(skills->selected()->level(), 0);
    EXPECT_EQ(XFamilyFuliLayer::tipText(), textOf(TextId{11005060}));
}

// For a number without a page the hub removes the page shown before and still reports the number
// asked for, so page() alone does not tell that something is on display.
TEST_F(FamilyScreensTest, TheHubShowsNoPageForANumberWithoutOne) {
    XFamily* hub = nullptr;
    build([&] {
        hub = XFamily::create();
        hub->push();
    });
    for (const int page : {3, 4, 6, 7, 8}) {
        hub->setChild(page);
        EXPECT_EQ(hub->currentPage(), nullptr);
        EXPECT_EQ(hub->page(), page);
    }
    // The second argument picks the sub-page, and for the activities sub-page 2 is the hunt.
    // Opening it after the empty numbers also shows that the hub recovers from them.
    hub->setChild(kPageActivity, 2);
    auto* activity = dynamic_cast<XFamilyActivity*>(hub->currentPage());
    ASSERT_NE(activity, nullptr);
    auto* collect = dynamic_cast<XFamilyActivityCollect*>(activity->shownPage());
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->kind(), kActivityHunt);
}

TEST_F(FamilyScreensTest, TheInfoPageShowsTheKindOneNoticeAndTheBenefitFigureAfterAMoneyChange) {
    XFamily* hub = nullptr;
    build([&] {
        hub = XFamily::create();
        hub->push();
    });
    auto* info = dynamic_cast<XFamilyInfo*>(hub->currentPage());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->noticeLine()->getString(), "Hall contest on Friday at 20:00. Bring potions and be on time.");
    // The event comes with a null message, so its handler must read the new figures from the
    // caches. Rows 6 and 9 hold different figures, 460 and 1000, so a refresh that wrote one into
    // the other's row would show.
    CMessageDispatcher::Instance()->dispatchMsg("event_money_change", nullptr);
    EXPECT_EQ(info->value(6)->getString(), "460");
    EXPECT_EQ(info->value(9)->getString(), "1000") << "the benefit row keeps the benefit figure";
    // A notice reply while the editor is closed redisplays the kind-1 notice, not the first of the list.
    deliver(proto::m_family_set_notice_toc{});
    EXPECT_EQ(info->noticeLine()->getString(), "Hall contest on Friday at 20:00. Bring potions and be on time.");
}

TEST_F(FamilyScreensTest, OneKeyApplySkipsOtherCountriesAndFamiliesAppliedTo) {
    XFamilyListLayer* list = nullptr;
    build([&] {
        list = XFamilyListLayer::create();
        list->push();
    });
    // The sample role belongs to a family, and applying is for a role without one, so the id is
    // cleared before the list arrives.
    XRoleCache::Instance()->_role.m_base.m_family_id = 0;
    proto::m_family_list_toc families;
    families.m_families = family_sample::sampleFamilies();
    // Family 22 is marked as applied to and must be missing from the requests. The comparison also
    // fixes the order in which they are sent.
    families.m_applied_ids = {22};
    deliver(families);
    list->OnButtonClickOnekey();
    std::vector<int> applied;
    for (const auto& m : services.sentOf<proto::m_family_apply_add_tos>()) applied.push_back(m.m_family_id);
    EXPECT_EQ(applied, (std::vector<int>{21, family_sample::kFamilyId, 25, 23}));
    services.sent.clear();
    // No reply has come in between, so the screen itself must have marked the families it just
    // applied to. A second press then finds none left.
    list->OnButtonClickOnekey();
    EXPECT_TRUE(services.sent.empty());
}

TEST_F(FamilyScreensTest, ApplyAndTheTalkWithTheHeadWaitForAFamilyToChoose) {
    XFamilyListLayer* list = nullptr;
    build([&] {
        list = XFamilyListLayer::create();
        list->push();
    });
    XRoleCache::Instance()->_role.m_base.m_family_id = 0;
    // Reads both buttons afresh at each call, the application first and the talk second.
    const auto live = [&] { return std::pair{list->applyButton()->isEnabled(), list->chatButton()->isEnabled()}; };
    EXPECT_EQ(live(), std::pair(false, false)) << "before the list comes";
    proto::m_family_list_toc families;
    deliver(families);
    EXPECT_EQ(live(), std::pair(false, false)) << "with no family founded yet";
    families.m_families = family_sample::sampleFamilies();
    deliver(families);
    EXPECT_TRUE(live().second) << "with the first family chosen";
    // An empty list after a filled one must also drop the chosen family, or the buttons would stay
    // live for a row that is gone.
    deliver(proto::m_family_list_toc{});
    EXPECT_EQ(live(), std::pair(false, false));
}

TEST_F(FamilyScreensTest, TheOpenListGivesWayToTheHubOnceAnApplicationMakesTheRoleAMember) {
    XFamilyListLayer* list = nullptr;
    build(
        [&] {
            list = XFamilyListLayer::create();
            list->push();
        },
        false);
    auto* layers = LayerManager::Instance();
    // The list closes only when the role's family id matches the record's. Id 0 and the
    // neighbouring id are tried first and must leave this same list object open.
    XRoleCache::Instance()->_role.m_base.m_family_id = 0;
    // Another family's record, or one before the role's own record names a family, leaves the list where it is.
    deliver(family_sample::sampleRecord());
    XRoleCache::Instance()->_role.m_base.m_family_id = family_sample::kFamilyId + 1;
    deliver(family_sample::sampleRecord());
    EXPECT_EQ(layers->getDialogByTag(kTagList), list);
    EXPECT_EQ(layers->getDialogByTag(kTagHub), nullptr);
    XRoleCache::Instance()->_role.m_base.m_family_id = family_sample::kFamilyId;
    deliver(family_sample::sampleRecord());
    // The change of screens is looked at after two steps, so the list is not taken down from
    // within the handler of the message that ends it without time to settle.
    driver.step(2);
    EXPECT_EQ(layers->getDialogByTag(kTagList), nullptr);
    EXPECT_NE(layers->getDialogByTag(kTagHub), nullptr);
}

TEST_F(FamilyScreensTest, ThePurchaseDialogPricesEachRisingUnitAndHoldsAWideTotal) {
    XFamilyShopBuyLayer* dialog = nullptr;
    // The goods are copied out because sampleShop() returns a temporary, and the copy serves all
    // three dialogs below.
    auto goods = family_sample::sampleShop().m_goods;
    build([&] {
        dialog = XFamilyShopBuyLayer::create();
        // The goods are set before the dialog is shown, so it already opens with one unit and its
        // price.
        dialog->SetBuyGood(goods[0]);
        dialog->show();
    });
    // Base 10 rising 10 % a unit, two bought before: 13, then 14.
    EXPECT_EQ(dialog->total(), 13);
    // The total adds up the price of each unit: 13 for the first and 14 for the second make 27,
    // not twice 13.
    dialog->onButtonAdd();
    EXPECT_EQ(dialog->total(), 27);
    EXPECT_EQ(dialog->price().kind, 7);
    EXPECT_TRUE(dialog->buyButton()->isEnabled());
    dialog->onButtonBuy();
    ASSERT_EQ(services.sentOf<proto::m_shop_buy_tos>().size(), 1u);
    // The amount and currency must be those on display, two units in currency 7, as the server
    // learns the choice from this message alone.
    const auto sent = services.sentOf<proto::m_shop_buy_tos>()[0];
    EXPECT_EQ(sent.m_shop_id, 10002);
    EXPECT_EQ(sent.m_amount, 2);
    EXPECT_EQ(sent.m_currency, 7);
    EXPECT_EQ(sent.m_use_vip_price, 0);

    // A limited goods holds the amount to what is left.
    auto* limited = XFamilyShopBuyLayer::create();
    limited->SetBuyGood(goods[2]);
    limited->show();
    limited->amountField()->setString("9");
    // Setting the string does not stand for typing, so the input handler is called by hand. It
    // cuts the typed 9 to the 3 units left.
    limited->onTextFieldInputText(limited->amountField(), "9");
    EXPECT_EQ(limited->amount(), 3);
    limited->close();

    // Two hundred units at 50 % a unit pass any int: the total is held wide and the purchase stays closed.
    auto dear = goods[0];
    dear.m_price = {family_sample::price(7, 1000, 1, 50)};
    // Nothing lowers the amount here and 200 stays as typed, so the total alone has to close the
    // button. A total that wrapped below zero would fail the comparison and could pass for
    // affordable.
    dear.m_bought = 0;
    auto* closed = XFamilyShopBuyLayer::create();
    closed->SetBuyGood(dear);
    closed->show();
    closed->amountField()->setString("200");
    closed->onTextFieldInputText(closed->amountField(), "200");
    EXPECT_EQ(closed->amount(), 200);
    EXPECT_GT(closed->total(), 460);
    EXPECT_FALSE(closed->buyButton()->isEnabled());
}

TEST_F(FamilyScreensTest, TheEventRecordShowsTheServersOrderFromTheTopAndAsksOnlyOnce) {
    build([] {}, true);
    // An empty log is what makes a page ask for it. The page is created after build, so its
    // request is not among the messages build drops.
    XFamilyCache::Instance()->_events.clear();
    auto* first = XFamilyEventRecordLayer::create();
    EXPECT_EQ(services.sentNames(), std::vector<std::string>{"m_family_event_list_tos"});
    proto::m_family_event_list_toc reply;
    for (const char* text : {"A", "B", "C"}) {
        proto::p_family_event e;
        e.m_time = 1700000000;
        e.m_content = text;
        reply.m_events.push_back(e);
    }
    // The cache takes the list before the message is dispatched, because the page fills its rows
    // from the cache. The other way round it would draw the log as it was before the reply.
    XFamilyCache::Instance()->recv_family_event_list(reply);
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_family_event_list_toc::kName, &reply);
    // The cache keeps a received list back to front, so the page has to read it from the end to
    // show A at the top and C at the bottom.
    ASSERT_EQ(first->rows().size(), 3u);
    EXPECT_NE(first->rows()[0].find('A'), std::string::npos);
    EXPECT_NE(first->rows()[2].find('C'), std::string::npos);
    services.sent.clear();
    // This page finds the log already held, so it fills its rows while being created and sends
    // nothing.
    auto* second = XFamilyEventRecordLayer::create();
    EXPECT_TRUE(services.sent.empty());
    EXPECT_EQ(second->rows().size(), 3u);
}

TEST_F(FamilyScreensTest, ARankingPageTakesOnlyItsOwnRankingAndMarksTheOwnRow) {
    XFamilyRank* rank = nullptr;
    build([&] {
        rank = XFamilyRank::create();
        rank->push();
    });
    auto* families = dynamic_cast<XFamilyRankFamily*>(rank->shownPage());
    ASSERT_NE(families, nullptr);
    // The first page stands on ranking 1010. The reply for 1011 arrives under the same message
    // name, so the page must compare the ranking's number before it fills its rows.
    deliver(family_sample::sampleRanking(1011));
    EXPECT_EQ(families->list()->size(), 0);
    deliver(family_sample::sampleRanking(1010));
    ASSERT_EQ(families->list()->size(), 5);
    auto* own = dynamic_cast<XFamilyRankRow*>(families->list()->getItem(1));
    ASSERT_NE(own, nullptr);
    // Row 1 is among the first places, which have a colour of their own, so the own colour must be
    // applied after it.
    EXPECT_EQ(own->label(0)->getTextColor(), engine::Color4B(kOwnColour)) << "own colour over the medal's";
    auto* short_ = XFamilyRankFamilyItem::create();
    proto::p_rank_row row;
    row.m_columns = {"only one"};
    // Four columns are asked of a row that holds one. The missing ones stay blank instead of being
    // read past the end of the data.
    short_->SetRankData(1, row, 4);
    EXPECT_EQ(short_->label(3)->getString(), "");
}

TEST_F(FamilyScreensTest, TheBenefitRowFollowsItsFigureAndFlag) {
    XFamily* hub = nullptr;
    build([&] {
        hub = XFamily::create();
        // The page is chosen before the hub is pushed, and the choice must survive the opening.
        hub->setChild(kPageWelfare);
        hub->push();
    });
    auto* page = dynamic_cast<XFamilyFuliLayer*>(hub->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->benefitButton(), nullptr);
    EXPECT_TRUE(page->benefitButton()->isEnabled());
    EXPECT_FLOAT_EQ(page->benefitBar()->getPercentage(), 100);
    // The reply carries nothing, so the page itself sets the flag on the held record. It also
    // disables the button and empties the bar from 100 to 0.
    deliver(proto::m_family_get_benefit_toc{});
    EXPECT_FALSE(page->benefitButton()->isEnabled());
    EXPECT_FLOAT_EQ(page->benefitBar()->getPercentage(), 0);
    EXPECT_TRUE(heldFamily()->m_self_info.m_is_get_benefit) << "kept in the cache for a rebuilt page";
    // The figure decides whether there is a button at all, and the flag whether it can be pressed.
    // With a figure of 0 the new page has none, so callers must expect a null from benefitButton.
    heldFamily()->m_self_info.m_benefit = 0;
    auto* none = XFamilyFuliLayer::create();
    EXPECT_EQ(none->benefitButton(), nullptr);
}

TEST_F(FamilyScreensTest, ARecruitingBroadcastWaitsFiveHundredServerSeconds) {
    // The server's clock stands still, so that no second turns between the test's reading and the panel's.
    struct StillClock : data::TableContext {
        long long serverTime() const override { return 1'900'000'000; }
    } clock;
    // Puts the clock in place and takes it out again even when an ASSERT leaves the test early. It
    // is declared after the clock and so destroyed before it, which keeps the table context from
    // pointing at a clock that is gone.
    struct Installed {
        explicit Installed(const data::TableContext* context) { data::setTableContext(context); }
        ~Installed() { data::setTableContext(nullptr); }
    } installed(&clock);
    XFamilyZhaorenLayer* panel = nullptr;
    build([&] {
        panel = XFamilyZhaorenLayer::create();
        panel->show();
    });
    const auto now = static_cast<std::int64_t>(data::tableContext().serverTime());
    // _lastSent is static and outlives a panel, so the test sets it before each press instead of
    // relying on what an earlier sending left there.
    XFamilyZhaorenLayer::_lastSent = now - 499;
    panel->editor()->setString("Come hunt with us");
    panel->OnButtonClickChangeNotice();
    EXPECT_TRUE(services.sentOf<proto::m_family_set_notice_tos>().empty());
    // The refused text is still kept in the cache, so what was typed is not lost while the pause
    // runs.
    EXPECT_EQ(XFamilyCache::Instance()->_recruitText, "Come hunt with us");
    // At exactly 500 seconds the text goes out, as a notice of kind 2, the kind the cache reads
    // its recruiting text from.
    XFamilyZhaorenLayer::_lastSent = now - 500;
    panel->OnButtonClickChangeNotice();
    const auto sent = services.sentOf<proto::m_family_set_notice_tos>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_type, 2);
    EXPECT_EQ(sent[0].m_content, "Come hunt with us");
}

TEST_F(FamilyScreensTest, BuildingsRaiseOnlyForOfficersWithTheFunds) {
    XFamilyBuildLayer* build_ = nullptr;
    build([&] {
        build_ = XFamilyBuildLayer::create();
        build_->push();
    });
    auto* hall = dynamic_cast<XFamilyBuildFamilyLayer*>(build_->currentPage());
    ASSERT_NE(hall, nullptr);
    // The funds are set to the exact cost, which fixes the bound: equal funds are enough.
    heldFamily()->m_summary.m_funds = 3000;
    hall->OnButtonClickBtnLevelup();
    ASSERT_EQ(services.sentOf<proto::m_family_build_level_up_tos>().size(), 1u) << "funds equal to the cost pass";
    // The reply names no level, so the screen must raise the held family's level itself.
    deliver(proto::m_family_build_level_up_toc{});
    EXPECT_EQ(heldFamily()->m_summary.m_level, 3) << "raised at once";
    services.sent.clear();
    // A building missing from the list counts as level 1, so the cost falls back to 1000 and funds
    // of 999 are one short.
    heldFamily()->m_builds.clear();
    hall->updateShow();
    heldFamily()->m_summary.m_funds = 999;
    hall->OnButtonClickBtnLevelup();
    EXPECT_TRUE(services.sentOf<proto::m_family_build_level_up_tos>().empty()) << "level 1 costs 1000";
    // The own post is lowered to 3 and the funds are made plentiful, so that the post alone can be
    // what refuses the request.
    for (auto& m : heldFamily()->m_members) {
        if (m.m_role_id == family_sample::kOwnRoleId) m.m_member_level = 3;
    }
    heldFamily()->m_summary.m_funds = 99999;
    hall->OnButtonClickBtnLevelup();
    EXPECT_TRUE(services.sentOf<proto::m_family_build_level_up_tos>().empty());
}

TEST_F(FamilyScreensTest, EachTapOnTheDevotionPlusIsOneStep) {
    XFamily* hub = nullptr;
    build([&] {
        hub = XFamily::create();
        hub->push();
        hub->setChild(kPageDevote, 1);
    });
    auto* devote = dynamic_cast<XFamilyBuildDevoteLayer*>(hub->currentPage());
    ASSERT_NE(devote, nullptr);
    // The page has several plus buttons with the same picture, so the one meant has to be told by
    // where it stands.
    const auto plus = driver.findAll({.picture = "data/family/build/add1.png"});
    ASSERT_FALSE(plus.empty());
    // The first plus is the silver's; three quick taps in the same second.
    const auto* silverPlus = *std::min_element(plus.begin(), plus.end(), [](const auto* a, const auto* b) {
        return a->getParent()->convertToWorldSpace(a->getPosition()).y >
               b->getParent()->convertToWorldSpace(b->getPosition()).y;
    });
    // Three taps at 100 each must make 300. A tap swallowed as part of a double tap, or counted
    // twice, would give another sum.
    for (int i = 0; i < 3; ++i) driver.tap(*silverPlus);
    EXPECT_EQ(devote->silver(), 300);
}

TEST_F(FamilyScreensTest, TheHeadshipIsAskedForAndTheOwnRowOpensNoMenu) {
    XFamilyMemberLayer* screen = nullptr;
    build([&] {
        // Fills the family again with the own role at post 1, replacing what build filled in,
        // before the screen reads it.
        family_sample::fillSampleFamily(1);
        screen = XFamilyMemberLayer::create();
        screen->push();
    });
    auto* list = dynamic_cast<XFamilyRoleList*>(screen->currentPage());
    ASSERT_NE(list, nullptr);
    // The own row is looked for by role id, as its place depends on the ordering. Entries that are
    // not member rows fail the cast and are passed over.
    for (int i = 0; i < list->list()->size(); ++i) {
        auto* row = dynamic_cast<XFamilyRoleListItem*>(list->list()->getItem(i));
        if (row && row->_roleId == family_sample::kOwnRoleId) list->onListItemSelected(row);
    }
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(kTagRoleMenu), nullptr);

    auto* menu = XFamilyRoleMenu::create();
    menu->setup(1003, "Tiger Wen", 0, 3, 3);
    menu->show();
    menu->onButtonMemberLevel();
    auto* posts = dynamic_cast<XFamilyMemberLevelMenu*>(LayerManager::Instance()->getDialogByTag(kTagPostMenu));
    ASSERT_NE(posts, nullptr);
    EXPECT_EQ(posts->levels(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Giving post 1 away costs the own role its headship, so it opens a question first. Nothing
    // may be sent before the answer, nor after a cancel.
    posts->onButtonChangeLevel(1);
    EXPECT_TRUE(services.sentOf<proto::m_family_member_change_tos>().empty()) << "asked first";
    auto* box = dynamic_cast<XTipsLayer*>(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag));
    ASSERT_NE(box, nullptr);
    box->onButtonClickAskCancel(box->cancelButton());
    EXPECT_TRUE(services.sentOf<proto::m_family_member_change_tos>().empty());
    // Any such question is for the headship: post 4 goes out at once from the same menu, which the
    // cancel left usable.
    posts->onButtonChangeLevel(4);
    ASSERT_EQ(services.sentOf<proto::m_family_member_change_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_family_member_change_tos>()[0].m_member_level, 4);
}

TEST_F(FamilyScreensTest, APostBelowTheSecondReadsTheNoticeOnly) {
    XFamilySetNoticeLayer* editor = nullptr;
    build([&] {
        family_sample::fillSampleFamily(3);
        editor = XFamilySetNoticeLayer::create();
        editor->show();
    });
    EXPECT_TRUE(editor->editor()->_readOnly);
    EXPECT_FALSE(editor->okButton()->isEnabled());
    // The first editor is closed before the post changes, so that the second one is opened afresh
    // and takes its rights from the new post.
    LayerManager::Instance()->closeAllPanel();
    family_sample::fillSampleFamily(2);
    auto* officer = XFamilySetNoticeLayer::create();
    officer->show();
    EXPECT_FALSE(officer->editor()->_readOnly);
    // The empty text is refused in the editor even for a post that may write. The text after it
    // goes out as kind 1, the family notice, not the recruiting text.
    officer->editor()->setString("");
    officer->OnButtonClickChangeNotice();
    EXPECT_TRUE(services.sentOf<proto::m_family_set_notice_tos>().empty()) << "an empty notice is not sent";
    officer->editor()->setString("Meet at the hall");
    officer->OnButtonClickChangeNotice();
    ASSERT_EQ(services.sentOf<proto::m_family_set_notice_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_family_set_notice_tos>()[0].m_type, 1);
}

TEST_F(FamilyScreensTest, TheFamilyShopLinkOpensTheShopOnItsTypeAndTheActivityLinkItsPage) {
    build([] {});
    // The shop is a screen of its own and not a page of the hub, so the link must open it
    // directly. It asks for the goods of shop 10002, the same number a purchase is sent with.
    nav::openFamily(kPageShop, 0);
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(kTagShop), nullptr);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(kTagHub), nullptr) << "no blank hub";
    const auto asked = services.sentOf<proto::m_shop_all_goods_tos>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].m_shop_id, 10002);
    // "family_active" with argument 3 asks for sub-page 2: the valley hunt.
    nav::openFamily(kPageActivity, 2);
    auto* hub = dynamic_cast<XFamily*>(LayerManager::Instance()->getDialogByTag(kTagHub));
    ASSERT_NE(hub, nullptr);
    auto* activity = dynamic_cast<XFamilyActivity*>(hub->currentPage());
    ASSERT_NE(activity, nullptr);
    auto* shown = dynamic_cast<XFamilyActivityCollect*>(activity->shownPage());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind(), kActivityHunt);
}

}  // namespace

// An unnamed namespace stays visible for the rest of its file, and so does the using directive
// inside it. That is why the fixture and the family names still work in the tests from here on.
TEST_F(FamilyScreensTest, AListFilledAgainHoldsEachRowOnce) {
    XFamily* hub = nullptr;
    XGroupRequestListLayer* applies = nullptr;
    build([&] {
        hub = XFamily::create();
        hub->push();
        applies = XGroupRequestListLayer::create();
        hub->addChild(applies);
    });
    auto* info = dynamic_cast<XFamilyInfo*>(hub->currentPage());
    ASSERT_NE(info, nullptr);
    const auto& members = heldFamily()->m_members;
    const auto online = std::count_if(members.begin(), members.end(), [](const auto& m) { return m.m_is_online; });
    // With nobody online an empty list would pass the comparison below, so the sample must have at
    // least one.
    ASSERT_GT(online, 0);
    // The online members, again after a member's change and after the family's record comes once more.
    deliver(proto::m_family_member_change_toc{});
    // The same message twice: a refill that did not clear the list first would show each member
    // again.
    deliver(proto::m_family_member_change_toc{});
    EXPECT_EQ(info->onlineList()->size(), online);

    // The applicants, again after a refresh.
    deliver(family_sample::sampleApplicants());
    deliver(family_sample::sampleApplicants());
    // The sample has four applicants, so a list that only appended would hold eight after the
    // second reply.
    EXPECT_EQ(applies->list()->size(), 4);
}

TEST_F(FamilyScreensTest, AServersListOfThousandsOfApplicantsShowsTheFirstHundred) {
    auto* applies = openApplications();
    auto crowd = family_sample::sampleApplicants();
    // The applicant is copied first, because assign may not be given a reference to an element of
    // the vector it is overwriting.
    const auto first = crowd.m_applies.front();
    crowd.m_applies.assign(100000, first);
    deliver(crowd);
    // All the entries are the same applicant, so the 100 rows also show that the list is cut by
    // count and equal entries are not merged.
    EXPECT_EQ(applies->list()->size(), 100);
}

TEST_F(FamilyScreensTest, TheApplicationButtonsWaitForAnApplicant) {
    auto* applies = openApplications();
    // Each button takes a tap, and looks it: the pictures have no greyed form, so a greyed button is drawn dimmed.
    const auto live = [&] {
        // Returns the enabled state of the accept, refuse, accept-all and refuse-all buttons in
        // that order, and at each reading checks that a button is drawn in full white exactly when
        // it is enabled.
        std::array<bool, 4> shown{};
        const XButton* buttons[] = {applies->acceptButton(), applies->refuseButton(), applies->acceptAllButton(),
                                    applies->refuseAllButton()};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const bool bright = buttons[i]->getDisplayedColor() == engine::Color3B::WHITE;
            EXPECT_EQ(bright, buttons[i]->isEnabled()) << "button " << i;
            shown[i] = buttons[i]->isEnabled();
        }
        return shown;
    };
    const std::array none{false, false, false, false};
    EXPECT_EQ(live(), none) << "before the list comes";
    deliver(proto::m_family_apply_info_toc{});
    EXPECT_EQ(live(), none) << "with no applicant";
    deliver(family_sample::sampleApplicants());
    EXPECT_EQ(live(), (std::array{true, true, true, true})) << "with applicants waiting";
    // The way back matters too: an empty list after a filled one must turn off all four buttons,
    // those for a single applicant as well as those for all.
    deliver(proto::m_family_apply_info_toc{});
    EXPECT_EQ(live(), none) << "once every application is dealt with";
}
