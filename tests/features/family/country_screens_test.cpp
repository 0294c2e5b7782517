// The country screens on the headless driver with the sample tables: the info page drawn from the held record (and
// without one), its appointment button and help-call pause, the activity pages and their links, the appointment
// dialog's name check, the country choice's closed and own countries, and the PK mode's refusals.

#include <gtest/gtest.h>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/pk_family_tables.h"
#include "data/table_files.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_activity.h"
#include "features/family/country/country_appoint.h"
#include "features/family/country/country_cache.h"
#include "features/family/country/country_host.h"
#include "features/family/country/country_panel.h"
#include "features/family/country/country_rules.h"
#include "features/family/country/country_select.h"
#include "features/family/country/pk_mode.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "protocol/messages/family_country/m_faction_appointed_tos.h"
#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_family_change_tos.h"
#include "protocol/messages/family_country/m_faction_help_tos.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/m_faction_select_tos.h"
#include "protocol/messages/family_country/m_faction_single_change_tos.h"
#include "protocol/messages/family_country/p_cabinet_info.h"
#include "protocol/messages/family_country/p_faction_info.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_role.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_node.h"

namespace {

using namespace country;

constexpr int kOwnId = 501;
// The fake server clock in seconds. It stays below 2147483647, so times derived from it fit the
// int fields of the records.
constexpr long long kNow = 1'800'000'000;

// Keeps the links and help pages that the screens ask for instead of opening them, so a test can
// compare them in order.
class Host : public CountryHost {
public:
    void runLink(const std::string& link) override { links.push_back(link); }
    void openHelp(int id) override { helps.push_back(id); }
    std::vector<std::string> links;
    std::vector<int> helps;
};

proto::p_cabinet_info officer(int id, int job, const std::string& name) {
    proto::p_cabinet_info entry;
    entry.m_role_id = id;
    entry.m_job = job;
    entry.m_role_name = name;
    entry.m_level = 40;
    entry.m_category = 2;
    return entry;
}

// The screens read singletons for the role, record, tables and host, so the constructor puts each
// test on the same footing and the destructor undoes what a test may have changed. The held record
// is left to the test: call holdRecord before opening a page that needs one.
class CountryScreensTest : public ::testing::Test {
protected:
    CountryScreensTest() {
        features::setGameServices(&services);
        setCountryHost(&host);
        data::XCountryXml::Instance()->loadXml();
        data::XPkXml::Instance()->loadXml();
        data::XGameConfigXml::Instance()->loadXml();
        game.now = kNow;
        auto& role = XRoleCache::Instance()->_role;
        // Starts from a blank role, so a family, PK mode or escort flag set by an earlier test
        // does not carry over.
        role = proto::p_role{};
        role.m_base.m_role_id = kOwnId;
        role.m_base.m_role_name = "Ann";
        role.m_base.m_faction_id = 2;
        role.m_attr.m_level = 40;
        role.m_attr.m_country_value = 17;
        // The time of the last help call outlives the page. At 0 it lies far more than ten minutes
        // before kNow, so a test's first call goes through.
        XCountryInfo::lastHelpCall() = 0;
    }
    ~CountryScreensTest() override {
        // Panels close first, while the services and the host they were opened with are still set.
        // Those pointers are cleared last, before the members behind them are destroyed.
        LayerManager::Instance()->closeAllPanel();
        XCountryCache::Instance()->recv_faction_info(new proto::m_faction_info_toc);
        // One test lowers the number of open countries and another changes the group gate in the
        // config, so both go back to their loaded state.
        data::XCountryXml::Instance()->open_count = 3;
        data::XGameConfigXml::Instance()->loadXml();
        setCountryHost(nullptr);
        features::setGameServices(nullptr);
    }
    /// Country 2 with Ann as king and two holders of job 3, its treasure at level 150 and its flag time now.
    void holdRecord(int king = kOwnId) {
        auto* info = new proto::m_faction_info_toc;
        for (int id = 1; id <= 3; ++id) {
            proto::p_faction_info country;
            country.m_faction_id = id;
            // A different figure for each country, 100, 200 and 300, lets a test tell whose value
            // a label shows.
            country.m_brick = id * 100;
            info->m_factions.push_back(country);
        }
        // The list starts at country 1, so index 1 is country 2, the role's own.
        auto& own = info->m_factions[1];
        own.m_baozang_level = 150;
        own.m_qizi_time = static_cast<int>(kNow - 100);
        // Bo and Cy share job 3 so that the page has to pick one of them. With another king id the
        // own role is left without a post.
        own.m_cabinet = {officer(king, 1, king == kOwnId ? "Ann" : "Kai"), officer(602, 3, "Bo"),
                         officer(603, 3, "Cy")};
        XCountryCache::Instance()->recv_faction_info(info);
    }
    // The panel is looked up by tag after it has been shown. The result is null when no such
    // dialog is open, so callers check it before use.
    XCountry* openCountry(int page, int sub) {
        driver.show([&](engine::Scene&) { nav::openCountry(page, sub); });
        return dynamic_cast<XCountry*>(LayerManager::Instance()->getDialogByTag(XCountry::kTag));
    }
    XCountryInfo* openInfo() {
        auto* panel = openCountry(1, 0);
        return panel ? dynamic_cast<XCountryInfo*>(panel->page()) : nullptr;
    }

    mirewood_test::Driver driver;
    FakeServices services;
    FakeGame game;
    Host host;
};

TEST_F(CountryScreensTest, TheInfoPageShowsTheOwnCountryAndOneHolderPerJob) {
    holdRecord();
    auto* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nameLabel()->getString(), "T12000056");
    EXPECT_EQ(info->kingLabel()->getString(), "Ann");
    EXPECT_EQ(info->jobLabel()->getString(), "T11005311") << "the king of country 2";
    // The figure is country 2's m_brick, 2 * 100 from holdRecord.
    EXPECT_EQ(info->figureLabel()->getString(), "200");
    EXPECT_EQ(info->valueLabel()->getString(), "17");
    // Treasure step 2 (0.05) less "qizisub" (0.05) within the flag's hour; the king's post adds 0.2.
    EXPECT_EQ(info->bonusLabel()->getString(), "T11005301|0.000000|20.000000");
    EXPECT_TRUE(info->sosButton()->isEnabled());

    ASSERT_EQ(info->list()->size(), 10);
    // Rows follow the job number and not the cabinet's order, so row index and job differ by one:
    // row 2 is job 3.
    for (int job = 1; job <= 10; ++job) EXPECT_EQ(info->row(job - 1)->job(), job);
    EXPECT_EQ(info->row(2)->nameLabel()->getString(), "Bo") << "the first holder of a job";
    EXPECT_TRUE(info->row(1)->vacant());
    EXPECT_TRUE(info->row(1)->vacancyMark()->isVisible()) << "the king sees vacancies";
    // A name of twelve wide characters is set smaller to keep to its column.
    info->row(5)->setup(officer(604, 6, "WWWWWWWWWWWW"));
    // The upper bound is the column's width. The lower one catches a name shrunk until it can no
    // longer be read.
    EXPECT_LE(info->row(5)->nameLabel()->getContentSize().width, 180);
    EXPECT_GE(info->row(5)->nameLabel()->getContentSize().width, 100);

    EXPECT_FALSE(info->setButton()->isEnabled()) << "the king's own row";
    info->onListItemSelected(info->row(2), 2);
    EXPECT_TRUE(info->setButton()->isEnabled()) << "over a held post";
    // Row 4 is job 5, a post nobody holds. The dialog opened next must take its job from this
    // selection, hence the 5 checked below.
    info->onListItemSelected(info->row(4), 4);
    EXPECT_TRUE(info->setButton()->isEnabled());
    info->onButtonClickSet();
    auto* appoint = dynamic_cast<XCountryAppoint*>(LayerManager::Instance()->getDialogByTag(XCountryAppoint::kTag));
    ASSERT_NE(appoint, nullptr);
    EXPECT_EQ(appoint->job(), 5);
    EXPECT_EQ(appoint->titleLabel()->getString(), "T11005307|T11005316");
}

TEST_F(CountryScreensTest, OnlyTheKingMayAppointAndTheRedrawFollowsTheCabinet) {
    // Role 700 is king here, so Ann is in the country without a post and the page shows the
    // placeholder text for her job.
    holdRecord(700);
    auto* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kingLabel()->getString(), "Kai");
    EXPECT_EQ(info->jobLabel()->getString(), "T11002061");
    EXPECT_FALSE(info->sosButton()->isEnabled()) << "no post, no help call";
    EXPECT_FALSE(info->row(1)->vacancyMark()->isVisible());
    // A king's row, a held post and a vacant one: for a role who is not king, none of them enables
    // the button.
    for (int row : {0, 2, 5}) {
        info->onListItemSelected(info->row(row), row);
        EXPECT_FALSE(info->setButton()->isEnabled()) << row;
    }

    proto::m_faction_cabinet_change_toc change;
    change.m_faction_id = 2;
    change.m_cabinet = {officer(700, 1, "Kai"), officer(kOwnId, 4, "Ann")};
    // The cache takes the new cabinet before the message is dispatched to the open page. The other
    // way round, the redraw would still find the old officers.
    XCountryCache::Instance()->recv_faction_cabinet_change(change);
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_faction_cabinet_change_toc::kName, &change);
    EXPECT_EQ(info->jobLabel()->getString(), "T11005315");
    EXPECT_TRUE(info->sosButton()->isEnabled());
    // The message carries the whole cabinet and replaces the old one, so a post it does not list
    // becomes vacant.
    EXPECT_TRUE(info->row(2)->vacant()) << "Bo and Cy left";
}

TEST_F(CountryScreensTest, WithoutARecordTheInfoPageDrawsTheCountryEmpty) {
    // The record sent has an empty country list, so the own country 2 is not found in it. The page
    // must still build its ten rows and show its placeholders and a figure of 0.
    XCountryCache::Instance()->recv_faction_info(new proto::m_faction_info_toc);
    auto* info = openInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kingLabel()->getString(), "T11002061");
    EXPECT_EQ(info->jobLabel()->getString(), "T11002061");
    EXPECT_EQ(info->figureLabel()->getString(), "0");
    EXPECT_EQ(info->list()->size(), 10);
    EXPECT_FALSE(info->sosButton()->isEnabled());
    EXPECT_FALSE(info->setButton()->isEnabled());
}

TEST_F(CountryScreensTest, AHelpCallWaitsTenMinutesOfServerTime) {
    holdRecord();
    auto* info = openInfo();
    ASSERT_NE(info, nullptr);
    info->onButtonClickSos();
    // At 599 seconds the call is dropped without a message to the player, hence the empty toasts.
    // One second more makes 600, and the second call is sent: the limit itself already counts as
    // waited.
    game.now += 599;
    info->onButtonClickSos();
    EXPECT_EQ(services.sentOf<proto::m_faction_help_tos>().size(), 1u);
    EXPECT_TRUE(services.toasts.empty());
    game.now += 1;
    info->onButtonClickSos();
    EXPECT_EQ(services.sentOf<proto::m_faction_help_tos>().size(), 2u);
}

TEST_F(CountryScreensTest, TheTreasureBonusDropsWithinTheFlagsHour) {
    const auto& table = *data::XCountryXml::Instance();
    proto::p_faction_info country;
    country.m_baozang_level = 600;
    country.m_qizi_time = 1000;
    // The flag's hour includes its last second: 4600 - 1000 = 3600 still lowers the bonus, and
    // 3601 no longer does. Level 600 falls in the step worth 0.1.
    EXPECT_FLOAT_EQ(treasureBonus(country, 4600, table), 0.1f - 0.05f);
    EXPECT_FLOAT_EQ(treasureBonus(country, 4601, table), 0.1f);
    // A negative level lies below the lowest step. The bonus is then 0, and the flag, long past at
    // 9999, takes nothing off.
    country.m_baozang_level = -5;
    EXPECT_FLOAT_EQ(treasureBonus(country, 9999, table), 0.0f) << "no step holds it";
}

TEST_F(CountryScreensTest, ActivityPagesShowTheirFrameAndRunTheirCountrysLinks) {
    holdRecord();
    auto* panel = openCountry(2, 4);
    ASSERT_NE(panel, nullptr);
    auto* activities = dynamic_cast<XCountryActivity*>(panel->page());
    ASSERT_NE(activities, nullptr);
    EXPECT_NE(dynamic_cast<XCountryActivityBCDQ*>(activities->page()), nullptr);
    EXPECT_EQ(activities->frameImage(), "data/commonui/frame14.png");
    // A link left empty for the country does nothing.
    auto& table = data::XCountryXml::Instance()->activities;
    // Activity 4 is the page opened above, and event2 is the link for country 2, the role's own.
    table[4].event2.clear();
    dynamic_cast<XCountryActivityPage*>(activities->page())->onButtonGoto();
    EXPECT_TRUE(host.links.empty()) << "the camp raid has no link for country 2";

    // The border watch runs the own country's link; a role without a country gets none.
    table[1].event1 = "event:gotonpc,1";
    table[1].event2 = "event:gotonpc,2";
    // The page is fetched again after the selection, since choosing another activity changes what
    // page() returns.
    activities->setSelect(1);
    dynamic_cast<XCountryActivityPage*>(activities->page())->onButtonGoto();
    // The country is read when the button is pressed and not when the page is built: the same page
    // runs event1 after this change. With country 0 the third press adds nothing, so three presses
    // leave two links.
    XRoleCache::Instance()->_role.m_base.m_faction_id = 1;
    dynamic_cast<XCountryActivityPage*>(activities->page())->onButtonGoto();
    XRoleCache::Instance()->_role.m_base.m_faction_id = 0;
    dynamic_cast<XCountryActivityPage*>(activities->page())->onButtonGoto();
    EXPECT_EQ(host.links, (std::vector<std::string>{"event:gotonpc,2", "event:gotonpc,1"}));

    XRoleCache::Instance()->_role.m_base.m_faction_id = 2;
    activities->setSelect(0);
    auto* treasure = dynamic_cast<XCountryActivityTMBZ*>(activities->page());
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(activities->frameImage(), "data/commonui/frame5.png");
    // Each button carries its target country as its tag, which is what onButtonGoto takes. The own
    // country has no row, so country 2 sees 1 and 3.
    EXPECT_EQ(treasure->goButton(0)->getTag(), 1) << "for country 2 the first row is country 1";
    EXPECT_EQ(treasure->goButton(1)->getTag(), 3);
    // The m_brick figures of countries 1 and 3 from holdRecord, shown beside their buttons.
    EXPECT_NE(driver.findText("100"), nullptr);
    EXPECT_NE(driver.findText("300"), nullptr);
    host.links.clear();
    treasure->onButtonGoto(treasure->goButton(1)->getTag());
    // There is no country 7, so this press must add no link and the list keeps the single one for
    // country 3.
    treasure->onButtonGoto(7);
    EXPECT_EQ(host.links, std::vector<std::string>{"event:gotonpc,1020101"});
    // The neighbour before comes first and the one after second, wrapping round at the ends: for
    // country 1 these are 3 and 2, for country 3 they are 2 and 1.
    EXPECT_EQ(otherCountries(1), (std::array<int, 2>{3, 2}));
    EXPECT_EQ(otherCountries(3), (std::array<int, 2>{2, 1}));
}

TEST_F(CountryScreensTest, TheAppointmentRefusesANameWithASpaceAndClosesOnTheBroadcast) {
    XCountryAppoint* dialog = nullptr;
    // The dialog is opened by itself, so the job that a row of the info page would supply is set
    // by hand.
    driver.show([&](engine::Scene&) {
        dialog = XCountryAppoint::create();
        dialog->setCurJob(3);
        dialog->show();
    });
    ASSERT_NE(dialog, nullptr);
    // A space inside the name is enough for a refusal. The box is then emptied and nothing goes to
    // the server.
    dialog->nameBox()->setText("Bo Li");
    dialog->OnButtonClickSet();
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11000167"});
    EXPECT_EQ(dialog->nameBox()->getText(), "");
    EXPECT_TRUE(services.sent.empty());

    dialog->nameBox()->setText("Bo");
    dialog->OnButtonClickSet();
    const auto sent = services.sentOf<proto::m_faction_appointed_tos>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_job, 3);
    EXPECT_EQ(sent[0].m_role_name, "Bo");
    ASSERT_NE(LayerManager::Instance()->getDialogByTag(XCountryAppoint::kTag), nullptr) << "until the reply";
    proto::m_faction_appointed_toc reply;
    // The reply is left at its defaults: its arrival alone closes the dialog. The step after it
    // gives the panel a frame to go before it is looked up.
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_faction_appointed_toc::kName, &reply);
    driver.step();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XCountryAppoint::kTag), nullptr);
}

TEST_F(CountryScreensTest, TheChoiceShutsClosedCountriesAndTheOwnOne) {
    const auto open = [&](int mode) {
        driver.show([&](engine::Scene&) { nav::openCountrySelect(mode); });
        return dynamic_cast<XCountrySelect*>(LayerManager::Instance()->getDialogByTag(XCountrySelect::kTag));
    };
    auto& base = XRoleCache::Instance()->_role.m_base;
    base.m_faction_id = 0;
    // With one country open, 2 and 3 are shut. The role has no country yet, so nothing is shut for
    // being its own.
    data::XCountryXml::Instance()->open_count = 1;
    auto* select = open(1);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->button(1)->isEnabled());
    for (int shut : {2, 3}) {
        EXPECT_FALSE(select->button(shut)->isEnabled()) << shut;
        EXPECT_TRUE(select->greyed(shut));
        EXPECT_TRUE(select->unopenMark(shut)->isVisible());
    }
    EXPECT_EQ(select->costLabel()->getString(), "");
    // This button stands for country 1, the one still open, and the choice is sent with that id.
    select->onButtonBeiSong();
    const auto chosen = services.sentOf<proto::m_faction_select_tos>();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].m_faction_id, 1);
    EXPECT_EQ(chosen[0].m_field2, 1);
    driver.step();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XCountrySelect::kTag), nullptr);

    data::XCountryXml::Instance()->open_count = 3;
    // Now that three countries are open, the own one is the one shut. It is greyed like a closed
    // country but has no mark, which is how the player tells the two apart.
    base.m_faction_id = 3;
    base.m_country_change_count = 2;
    for (int mode : {1, 2, 3}) {
        select = open(mode);
        ASSERT_NE(select, nullptr);
        EXPECT_FALSE(select->button(3)->isEnabled()) << mode;
        EXPECT_TRUE(select->greyed(3));
        EXPECT_FALSE(select->unopenMark(3)->isVisible());
        EXPECT_TRUE(select->button(2)->isEnabled());
        // The first choice, mode 1, shows no cost. Modes 2 and 3 show one each, here with two
        // changes already counted for the role.
        const char* cost = mode == 2 ? "T12000071|2000" : mode == 3 ? "T12000071|1000" : "";
        EXPECT_EQ(select->costLabel()->getString(), cost);
        select->onButtonXiXia();
        driver.step();
    }
    // The mode decides which message a press sends: 1 a choice, 2 a change for the role alone, 3
    // one for the family. The first entry comes from the press made while one country was open.
    EXPECT_EQ(services.sentNames(),
              (std::vector<std::string>{"m_faction_select_tos", "m_faction_select_tos", "m_faction_single_change_tos",
                                        "m_faction_family_change_tos"}));
    EXPECT_EQ(services.sentOf<proto::m_faction_family_change_tos>()[0].m_faction_id, 2);
}

TEST_F(CountryScreensTest, ThePkModesHelpButtonKeepsClearOfItsCloseButton) {
    driver.show([&](engine::Scene&) { nav::openPkMode(); });
    auto* help = driver.findPicture("data/commonui/help1.png");
    auto* close = driver.findPicture(kCloseNormal);
    ASSERT_NE(help, nullptr);
    ASSERT_NE(close, nullptr);
    // Turns a node's own rectangle into world coordinates, so that two nodes under different
    // parents can be compared.
    const auto box = [](const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
    };
    // If the two overlapped, a tap meant for one button could land on the other.
    EXPECT_FALSE(box(*help).intersectsRect(box(*close)));
    // A tap on the close button's middle closes the panel.
    driver.tap(*close);
    driver.step();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XPkMode::kTag), nullptr);
}

TEST_F(CountryScreensTest, ThePkModeRefusesWhatItCannotChange) {
    auto& base = XRoleCache::Instance()->_role.m_base;
    const auto open = [&] {
        driver.show([&](engine::Scene&) { nav::openPkMode(); });
        return dynamic_cast<XPkMode*>(LayerManager::Instance()->getDialogByTag(XPkMode::kTag));
    };
    // Steps a frame before looking, so a panel that is closing has gone by the time of the check.
    const auto isOpen = [&] {
        driver.step();
        return LayerManager::Instance()->getDialogByTag(XPkMode::kTag) != nullptr;
    };
    // One row per button: the mode the role is already in, the handler that asks for that same
    // mode, and the toast expected for it.
    struct Case {
        int mode;
        void (XPkMode::*press)();
        const char* toast;
    };
    // The gate's level alone: no mission list is held here.
    data::XGameConfigXml::Instance()->openUI.Group.taskid = 0;
    // Gives the role a family, so the family mode is refused for being active already and not for
    // the lack of one.
    base.m_family_id = 9;
    for (const auto& [mode, press, toast] : std::vector<Case>{{0, &XPkMode::OnButtonClickHeping, "T11000642"},
                                                              {1, &XPkMode::OnButtonClickBangpai, "T11000643"},
                                                              {2, &XPkMode::OnButtonClickZhandou, "T11000644"}}) {
        base.m_pk_mode = mode;
        services.toasts.clear();
        auto* dialog = open();
        ASSERT_NE(dialog, nullptr);
        (dialog->*press)();
        EXPECT_EQ(services.toasts, std::vector<std::string>{toast});
        // Asking for the current mode leaves the dialog open for another choice, unlike the
        // refusal during an escort further down.
        EXPECT_TRUE(isOpen()) << mode;
        LayerManager::Instance()->closeAllPanel();
    }
    EXPECT_TRUE(services.sent.empty());

    // Mode 0 differs from the family mode asked for, so the press gets past the check for the
    // current mode and reaches the family check.
    base.m_pk_mode = 0;
    base.m_family_id = 0;
    services.toasts.clear();
    open()->OnButtonClickBangpai();
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11000613"}) << "past the gate, without a family";
    const int gate = data::XGameConfigXml::Instance()->openUI.Group.level;
    // One level short of the gate. The role still has no family, yet the toast names the level, so
    // the gate is checked before the family.
    XRoleCache::Instance()->_role.m_attr.m_level = gate - 1;
    services.toasts.clear();
    open()->OnButtonClickBangpai();
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11000614|" + std::to_string(gate)});
    LayerManager::Instance()->closeAllPanel();

    // The flag blocks a change that would otherwise be allowed: the same press with the flag off
    // is sent below. The role's level is still under the group gate, which does not hold back this
    // mode.
    base.m_is_yabiao = true;
    services.toasts.clear();
    open()->OnButtonClickZhandou();
    EXPECT_EQ(services.toasts, std::vector<std::string>{"T11000029"});
    EXPECT_FALSE(isOpen()) << "the dialog closes after the attempt";
    EXPECT_TRUE(services.sent.empty());

    base.m_is_yabiao = false;
    open()->OnButtonClickZhandou();
    const auto sent = services.sentOf<proto::m_role2_pkmodemodify_tos>();
    // Nothing had been sent up to here, so the one message counted belongs to this press.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_pk_mode, 2);
    LayerManager::Instance()->closeAllPanel();

    // Without points the label stays empty instead of showing a penalty of zero.
    for (const auto& [value, label] : std::vector<std::pair<int, std::string>>{{0, ""}, {150, "T11000612|10"}}) {
        base.m_pk_point = value;
        auto* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->penaltyLabel()->getString(), label) << value;
        // The figure stands inside the panel, clear of its upper border.
        ASSERT_NE(dialog->pointLabel(), nullptr);
        const auto box = [](const engine::Node& node) {
            return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
        };
        const engine::Rect panel = box(*dialog);
        // World y grows upwards, so the upper border is the panel's largest y and the figure must
        // end at least 12 units below it.
        EXPECT_LE(box(*dialog->pointLabel()).getMaxY(), panel.getMaxY() - 12) << value;
        LayerManager::Instance()->closeAllPanel();
    }
}

}  // namespace
