// Meditation on the client: the reward's formula, the order of the go-and-sit checks, the family skill's line, and
// the page counting on once a second from the server's figures, asking once for fresh ones when the character
// stands up, and collecting.

#include <gtest/gtest.h>

#include "data/game_config.h"
#include "data/pk_family_tables.h"
#include "features/character/character_world.h"
#include "features/character/growth/growth_panel.h"
#include "features/character/growth/meditation_page.h"
#include "features/character/growth/meditation_rules.h"
#include "features/character/role_cache.h"
#include "features/items/ui_host.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/handlers/handler_table.h"
#include "net/receive_queue.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_get_reward_tos.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/layer_manager.h"
#include "ui/text_format.h"

namespace {

using growth::MeditationStep;

// Covers meditation from the bare rules up to the page. The first tests call the reward and the
// go-and-sit decision directly with tables of cases. The fixture then opens the real growth panel
// on a headless driver, plays the server by dispatching replies, plays the character through its
// own status field, and reads what the page shows and sends. Time passes only by stepping the
// driver, 24 steps to a counted second. The last test checks the family skill's line without a
// page.
TEST(MeditationRules, TheRewardOfTheSecondsSat) {
    struct Case {
        int level, seconds, low, exp, silver;
    };
    // The third case splits as 2172 for the full hour plus 2172 / 3 = 724 for the low one, 2896 in
    // all. One second at level 1 earns less than a whole unit and gives 0.
    for (const Case& c : {Case{10, 0, 0, 0, 0}, Case{10, 3600, 0, 2172, 58},
                          // An hour in the low window earns a third of the experience and of the silver.
                          Case{10, 7200, 3600, 2896, 77}, Case{1, 1, 0, 0, 0}, Case{60, 28800, 0, 53096, 1133}}) {
        const auto reward = growth::meditationReward(c.level, c.seconds, c.low);
        EXPECT_EQ(reward.exp, c.exp) << c.level << " " << c.seconds << " " << c.low;
        EXPECT_EQ(reward.silver, c.silver) << c.level << " " << c.seconds << " " << c.low;
    }
}

TEST(MeditationRules, TheGoAndSitChecksInTheirOrder) {
    // The place that passes each check: the map is the capital and no status stands in the way, so
    // the answer is to walk there.
    const growth::MeditationPlace fine{.mapKind = 0, .mapId = 10201, .country = 1, .capital = 10201};
    struct Case {
        growth::MeditationPlace place;
        MeditationStep step;
        int text;
    };
    // Changes a copy, so no case carries its change into the next.
    auto with = [&](auto change) {
        auto place = fine;
        change(place);
        return place;
    };
    // The first two cases break two rules at once, and the expected text tells which check comes
    // first: the map kind before the escort, the escort before the country. In the third the map
    // also differs from the capital of 0, yet the country's text wins over the map's.
    for (const Case& c : {
             Case{with([](auto& p) { p.mapKind = 3, p.escorting = true; }), MeditationStep::Refuse, 11002078},
             Case{with([](auto& p) { p.escorting = true, p.country = 0; }), MeditationStep::Refuse, 11002073},
             Case{with([](auto& p) { p.country = 0, p.capital = 0; }), MeditationStep::Refuse, 11002080},
             Case{with([](auto& p) { p.mapId = 10102; }), MeditationStep::Refuse, 11002079},
             Case{with([](auto& p) { p.status = 9, p.onTile = true; }), MeditationStep::Refuse, 11002072},
             Case{with([](auto& p) { p.status = 5, p.onTile = true; }), MeditationStep::Start, 0},
             Case{with([](auto& p) { p.status = 5; }), MeditationStep::Refuse, 11002071},
             Case{fine, MeditationStep::Walk, 0},
         }) {
        const auto decision = growth::meditationDecision(c.place);
        EXPECT_EQ(decision.step, c.step) << c.text;
        EXPECT_EQ(decision.text, c.text);
    }
}

/// The page's sends, kept by the fake services.
class Host : public items::XItemsUiHost {
public:
    // Holds a reference, so the services must outlive this host; the fixture declares them before
    // it for that reason.
    explicit Host(FakeServices& services) : _services(services) {}
    void send(nudol::Message& message) override { _services.send(message); }

private:
    FakeServices& _services;
};

// The fixture is itself the character world, so a test changes what the page reads by assigning to
// status.
class MeditationTest : public ::testing::Test, public XCharacterWorld {
protected:
    MeditationTest() {
        features::setGameServices(&services);
        setCharacterWorld(this);
        items::setItemsHost(&host);
        // An hour as the most that counts makes the limit easy to reach, and level 10 makes a full
        // hour worth the 2172 and 58 of the rule's test.
        data::XGameConfigXml::Instance()->roleboost.sit_time_max = 3600;
        // Without low windows the reward does not depend on the time of day at which the test
        // runs.
        data::XGameConfigXml::Instance()->roleboost.low_exp_time.clear();
        XRoleCache::Instance()->_role.m_attr.m_level = 10;
    }
    ~MeditationTest() override {
        // The panels close first, while the world, host and services they may still call are in
        // place; the pointers are cleared before the members behind them are destroyed.
        LayerManager::Instance()->closeAllPanel();
        setCharacterWorld(nullptr);
        items::setItemsHost(nullptr);
        features::setGameServices(nullptr);
    }

    int ownStatus() const override { return status; }

    // Builds the panel inside the driver's scene, then finds it again by its tag. The result is
    // null when the panel or the page is not the expected one, so each test asserts on it before
    // use.
    growth::XXiuLian* open() {
        driver.show([](engine::Scene&) {
            auto* panel = growth::XRoleBoost::create();
            panel->setPage(growth::kPageXiuLian);
            panel->push();
        });
        auto* panel =
            dynamic_cast<growth::XRoleBoost*>(LayerManager::Instance()->getDialogByTag(growth::XRoleBoost::kTag));
        return panel ? dynamic_cast<growth::XXiuLian*>(panel->currentPage()) : nullptr;
    }
    // Goes through the dispatcher by message name, as a listener would get it. The reply lives on
    // the stack, so it is valid only during the call.
    void counters(int seconds, int low) {
        proto::m_zazen_info_toc reply;
        reply.m_award_count = seconds;
        reply.m_low_count = low;
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_zazen_info_toc::kName, &reply);
    }
    std::size_t infoRequests() const { return services.sentOf<proto::m_zazen_info_tos>().size(); }

    int status = 4;
    mirewood_test::Driver driver;
    FakeServices services;
    Host host{services};
};

TEST_F(MeditationTest, ThePageCountsOnUpToTheMostAndShowsTheReward) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(infoRequests(), 1u) << "the page asks at once";
    EXPECT_EQ(page->timeLabel()->getString(), "00:00:00");
    EXPECT_FALSE(XRoleCache::Instance()->_tipMeditation);
    counters(3598, 0);
    // The first step runs with the reply.
    EXPECT_EQ(page->seconds(), 3599);
    // One second's worth of steps, taking 3599 to the limit of 3600.
    driver.step(24);
    EXPECT_EQ(page->seconds(), 3600);
    EXPECT_EQ(page->timeLabel()->getString(), "01:00:00");
    EXPECT_EQ(page->expLabel()->getString(), "2172");
    EXPECT_FLOAT_EQ(page->bar()->getPercentage(), 100);
    EXPECT_TRUE(XRoleCache::Instance()->_tipMeditation);
    // Two more seconds pass, and the count must hold at the limit.
    driver.step(48);
    EXPECT_EQ(page->seconds(), 3600) << "the most that counts";
}

TEST_F(MeditationTest, StandingUpAsksOnceForFreshCountersUntilTheCharacterSitsAgain) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    counters(100, 0);
    EXPECT_EQ(page->seconds(), 101);
    status = 0;
    // Four seconds of standing give four chances to ask, yet the total is 2: one request on
    // opening and one on standing up. The count stays frozen at 101 meanwhile.
    driver.step(24 * 4);
    EXPECT_EQ(infoRequests(), 2u);
    EXPECT_TRUE(page->stopped());
    EXPECT_EQ(page->seconds(), 101);
    // The fresh counters start the count again.
    status = 4;
    // 120 becomes 121 with the reply, and the two seconds after it make 123.
    counters(120, 0);
    driver.step(24 * 2);
    EXPECT_EQ(page->seconds(), 123);
}

TEST_F(MeditationTest, CollectingDisablesTheButtonAndTheNextStepEarnsTheRewardBack) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    // With no reply yet there are no seconds to collect, so the press must send nothing.
    page->onButtonGet();
    EXPECT_TRUE(services.sentOf<proto::m_zazen_get_reward_tos>().empty()) << "nothing to collect";
    counters(3599, 0);
    page->onButtonGet();
    ASSERT_EQ(services.sentOf<proto::m_zazen_get_reward_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_zazen_get_reward_tos>()[0].m_get_type, 1);
    EXPECT_FALSE(page->rewardButton()->isEnabled()) << "until the reply";
    // The server's refusal, through the receive handlers, gives the button back for another try.
    game::registerHandlers();
    boost::intrusive_ptr<proto::m_zazen_get_reward_toc> refusal(new proto::m_zazen_get_reward_toc);
    refusal->m_succ = false;
    refusal->m_reason = "You are not sitting.";
    // The receive handlers are registered only around this refusal and cleared after it, so the
    // global table does not carry over into other tests.
    proto::g_dispatch_msg(refusal.get());
    proto::clearRecvHandlers();
    EXPECT_TRUE(page->rewardButton()->isEnabled());
    page->onButtonGet();
    ASSERT_EQ(services.sentOf<proto::m_zazen_get_reward_tos>().size(), 2u);
    proto::m_zazen_get_reward_toc reply;
    // This reply keeps its default fields and is taken as a success: the button comes back, the
    // experience text is emptied and the silver shows 0.
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_zazen_get_reward_toc::kName, &reply);
    EXPECT_TRUE(page->rewardButton()->isEnabled());
    EXPECT_EQ(page->expLabel()->getString(), "");
    EXPECT_EQ(page->silverLabel()->getString(), "0");
    // The page still holds 3600 seconds, as no new counters came, so the next counted second works
    // out the same reward again.
    driver.step(24);
    EXPECT_EQ(page->expLabel()->getString(), "2172") << "the counters held earn it back";
}

TEST(MeditationFamilyTip, TheMeditationSkillOfTheRecordOrTheNoSkillText) {
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
    engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES});
    const std::string none = growth::meditationFamilyTip(nullptr, 0);
    EXPECT_EQ(none, textOf(TextId{11005060}));
    // The record has not arrived although the role is in a family.
    EXPECT_EQ(growth::meditationFamilyTip(nullptr, 12), none);
    proto::m_family_info_toc family;
    family.m_summary.m_family_id = 12;
    family.m_summary.m_level = 1;
    proto::p_family_skill_info other, meditation;
    other.m_skill_id = 1;
    other.m_level = 1;
    meditation.m_skill_id = 4;
    // The family is at level 1, so the line shows that level's 10% although the skill says 3.
    meditation.m_level = 3;  // held to the family's level
    family.m_self_info.m_skills = {other, meditation};
    // Skill 1 comes first in the list and must be passed over: the skill is found by its id, 4,
    // and not by its place.
    EXPECT_EQ(growth::meditationFamilyTip(&family, 12), "[Quiet Mind]:Meditation +10%");
    // A role id of family 0 wins over a record that is still held.
    EXPECT_EQ(growth::meditationFamilyTip(&family, 0), none) << "no family any more";
}

}  // namespace
