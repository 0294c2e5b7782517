// The HUD's panels through the driver: the feedback form's wait and its dropped replies, the NPC dialog's lines
// and its own copy of the missions, the card of an unknown new function, the configuration page's sliders and the
// online-reward countdown, and the auto-battle skill picker that outlives its panel; the rewards the dialog and the
// task panel show beside what the local server pays.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/system_config.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/mission_tables.h"
#include "data/npc_tables.h"
#include "data/pk_family_tables.h"
#include "data/reward_price_tables.h"
#include "data/skill_tree_suit_tables.h"
#include "data/tutorial_tables.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/family/country/country_select.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/items/ui_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "foundation/message.h"
#include "foundation/message_dispatcher.h"
#include "hud/panels/config_page.h"
#include "hud/panels/feedback_page.h"
#include "hud/panels/hooking_panel.h"
#include "hud/panels/hooking_rules.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/new_func_tips.h"
#include "hud/panels/npc_dialog.h"
#include "hud/panels/npc_dialog_rules.h"
#include "hud/panels/settings_panel.h"
#include "hud/panels/task_panel.h"
#include "hud/panels/value_slider.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/role_head.h"
#include "hud/widgets/shortcut_bar.h"
#include "hud/widgets/skill_tips.h"
#include "hud/widgets/task_tracker.h"
#include "platform/engine/http/http_client.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "server/core/world.h"
#include "server/handlers/mission_progress.h"
#include "support/driver.h"
#include "support/node_finder.h"
#include "ui/font_manager.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/notices.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/text_node.h"
#include "ui/tips.h"

namespace {

// Takes the place of the game's services: texts come from the real language tables, and nothing
// that is sent leaves the test. Hand-ins are kept as copies, so they can be read after the message
// itself is gone; messages of other types are dropped.
class Captured : public features::GameServices {
public:
    std::string text(int id) const override { return XLanguageManager::Instance()->getText(id); }
    void send(nudol::Message& message) override {
        if (auto* done = dynamic_cast<proto::m_mission_do_tos*>(&message)) missionDone.push_back(*done);
    }
    std::vector<proto::m_mission_do_tos> missionDone;
};

// A world with fixed answers that the tests steer through its public fields. It is installed by
// pointer, so a change to tile, now or dungeon is seen the next time a panel asks.
class StandingWorld : public XHudWorld {
public:
    bool hasOwnCharacter() const override { return true; }
    bool inDungeon() const override { return dungeon; }
    bool dungeon = false;
    XHudTile ownTile() const override { return tile; }
    std::int64_t serverTime() const override { return now; }
    std::string serverName() const override { return "Misty Vale 3"; }
    XHudTile tile{0, 0};
    std::int64_t now = 1'000'000;
};

// Sets up the shared state that the panels read and takes it down again. The caches, tables and
// layers are singletons that outlive a test, so whatever a test depends on has to be set here or
// in its own body.
class HudScreens : public ::testing::Test {
protected:
    HudScreens() {
        features::setGameServices(&services);
        XHudWorld::install(&world);
        data::XGameConfigXml::Instance()->loadXml();
        data::XNpcXml::Instance()->LoadNpcData();
        data::XMissionXml::Instance()->loadXml();
        // The time of the last send is static: left over from another test, it could refuse this
        // test's first message as too soon.
        XFeedback::lastSend() = 0;
        proto::m_bag_expand_toc cells;
        // A mission can be handed in only with room in the bag, so each test starts with 40 cells.
        cells.m_max_grid = 40;
        items::XBagCache::Instance()->UpdateMaxBagCount(cells);
    }
    ~HudScreens() override {
        // Panels are closed and a frame is run while the world and the services are still
        // installed, since a closing panel may ask them. Only then are the two pointers taken
        // back, before the objects behind them die with the fixture.
        LayerManager::Instance()->closeAllPanel();
        driver.step();
        XHudWorld::install(nullptr);
        features::setGameServices(nullptr);
    }

    // Waits up to 48 frames, two seconds at the 24 a second that the tests count with, and returns
    // false if the text doesn't come.
    bool toastShown(const std::string& text) {
        return driver.waitFor([&] { return driver.findText(text) != nullptr; }, 48, text);
    }

    // Declared first, so it is built before the constructor's body uses the singletons and is
    // destroyed after the services and the world.
    mirewood_test::Driver driver;
    Captured services;
    StandingWorld world;
};

// The status decides what the dialog offers: 1 is a mission to accept, 2 one under way and 3 one
// ready to hand in. The step goes along with it.
proto::p_mission_info record(int id, int status, int step) {
    proto::p_mission_info r;
    r.m_id = id;
    r.m_type = 1;
    r.m_status = status;
    r.m_step = step;
    return r;
}

}  // namespace

TEST_F(HudScreens, FeedbackTooShortThenAFailedPostStillStartsTheWait) {
    XFeedback* page = nullptr;
    driver.show([&](engine::Scene& scene) {
        // The toasts looked for below are shown on the scene attached here.
        XTimerTips::Instance()->AttachScene(&scene);
        page = XFeedback::create();
        scene.addChild(page);
    });
    page->input()->setString("too short");
    driver.tapPicture("data/commonui/askok1.png");
    EXPECT_TRUE(toastShown("Please write a little more before you send."));
    // A refused text must not start the wait, or a player who wrote too little would have to sit
    // out ten minutes before trying again.
    EXPECT_EQ(XFeedback::lastSend(), 0);

    // Nothing listens on port 9 of this machine: the post fails, and the wait has begun all the same.
    page->input()->setString("The bridge east of the mill cannot be crossed.");
    page->feedPost("http://127.0.0.1:9/feedback", "title=x");
    // This second post goes the way of the button, with the typed text. The send time is set as
    // soon as the button is pressed, before any reply can come, so a failure can't undo it.
    page->onButtonSendMessage();
    EXPECT_EQ(XFeedback::lastSend(), world.now);
    // The replies are handed over by the client's dispatch, which the game's frame runs.
    EXPECT_TRUE(driver.waitFor(
        [] {
            engine::HttpClient::Instance()->dispatchPending();
            return engine::HttpClient::Instance()->pendingCount() == 0;
        },
        24 * 60, "the failed posts"));
    EXPECT_TRUE(toastShown("Your feedback could not be sent. Please try again later."));
    // 599 seconds after the send is one short of the 600 needed. The text is still long enough, so
    // only the wait can refuse it.
    world.now += 599;
    page->onButtonSendMessage();
    EXPECT_TRUE(toastShown("You have just sent feedback. Please wait ten minutes."));
}

TEST_F(HudScreens, AReplyForAClosedFeedbackPageIsDropped) {
    XFeedback* page = nullptr;
    driver.show([&](engine::Scene& scene) {
        page = XFeedback::create();
        scene.addChild(page);
    });
    // The client is shared by the whole program, so the count is compared with what it was and not
    // with 0.
    const auto before = engine::HttpClient::Instance()->pendingCount();
    page->feedPost("http://127.0.0.1:9/feedback", "title=x");
    EXPECT_EQ(engine::HttpClient::Instance()->pendingCount(), before + 1);
    // Taking the page off the scene cancels its request at once: the count falls without any
    // dispatch.
    page->removeFromParent();
    EXPECT_EQ(engine::HttpClient::Instance()->pendingCount(), before);
    // A second of frames gives a late reply the chance to arrive; if it still reached the removed
    // page, it would show here.
    driver.step(24);
}

TEST_F(HudScreens, AMissionOfOneLineIsHandedInByOnePressEvenAfterTheNpcIsGone) {
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(1010102);
    ASSERT_NE(npc, nullptr);
    driver.show([&](engine::Scene&) {
        // The NPC's table lives only for this call, as a map change frees the NPC that holds it.
        std::map<int, proto::p_mission_info> table{{1001, record(1001, 3, 2)}};
        openNpcDialog(*npc, table, {});
    });
    // By now the table given to the dialog has been destroyed. The size read here and the ids sent
    // by the tap must come from the dialog's own copy.
    auto* dialog = dynamic_cast<XNPCTaskLayer*>(LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->missions().size(), 1u);
    driver.tapPicture("data/npc/tijiao1.png");
    // With a single line there is nothing to continue, so the hand-in button shows at once and one
    // press sends the message and closes the dialog.
    ASSERT_EQ(services.missionDone.size(), 1u);
    EXPECT_EQ(services.missionDone[0].m_mission_id, 1001);
    EXPECT_EQ(services.missionDone[0].m_npc_id, 1010102);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag), nullptr);
}

TEST_F(HudScreens, ADoubleTapOnAHandInLeavesTheNextMissionsTalkWhereItBegins) {
    const auto* smith = data::XNpcXml::Instance()->getNpcBase(1010102);
    ASSERT_NE(smith, nullptr);
    driver.show([&](engine::Scene&) { openNpcDialog(*smith, {{1001, record(1001, 3, 2)}}, {}); });
    auto* handIn = driver.findPicture("data/npc/tijiao1.png");
    ASSERT_NE(handIn, nullptr);
    // The position is kept as a plain point because the button goes away with its dialog on the
    // first tap.
    const engine::Vec2 at = mirewood_test::Driver::centreOf(*handIn);
    driver.tap(at);
    ASSERT_EQ(services.missionDone.size(), 1u);
    // The smith has the next mission at once: its dialog opens with its button on the same spot.
    openNpcDialog(*smith, {{1002, record(1002, 1, 0)}}, {});
    driver.step();
    auto* next = driver.findPicture("data/npc/jixu1.png");
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(mirewood_test::Driver::centreOf(*next), at);
    // This is the second half of a double tap. It lands on the Continue button of the new dialog,
    // which must ignore it; had it counted, the accept button would be showing.
    driver.quickTap(at);
    EXPECT_NE(driver.findPicture("data/npc/jixu1.png"), nullptr);  // still on the first of its two lines
    EXPECT_EQ(driver.findPicture("data/npc/linqu1.png"), nullptr);
    EXPECT_EQ(services.missionDone.size(), 1u);
}

// Off until it follows the sample mission line's talk: with the first mission's three lines the Continue button
// doesn't move on under the driver's tap.
TEST_F(HudScreens, LinesShowContinueThenAcceptAndWalkingAwayCloses) {
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(1010101);
    ASSERT_NE(npc, nullptr);
    // The NPC's place is read from the table, so the distances below hold wherever the map puts
    // it. The offset of (3, 4) is 5 tiles, the farthest at which the dialog stays.
    int x = 0, y = 0;
    data::XNpcXml::Instance()->getNpcPosition(1010101, x, y);
    world.tile = {x + 3, y + 4};
    // The sample's first mission opens with three lines of talk.
    driver.show([&](engine::Scene&) { openNpcDialog(*npc, {{1001, record(1001, 1, 0)}}, {}); });
    // A button takes one tap a second, as a player reads a line before the next.
    int continues = 0;
    // Ends when the Continue button is gone; the limit of 5 keeps a button that never moves on
    // from looping for ever.
    for (; continues < 5 && driver.findPicture("data/npc/jixu1.png") != nullptr; ++continues) {
        EXPECT_EQ(driver.findPicture("data/npc/linqu1.png"), nullptr);
        driver.tapPicture("data/npc/jixu1.png");
        driver.step(24);
    }
    // Three lines take two presses: the last line already carries the accept button.
    EXPECT_EQ(continues, 2);
    EXPECT_NE(driver.findPicture("data/npc/linqu1.png"), nullptr);
    EXPECT_TRUE(services.missionDone.empty());
    // More than a second at 5 tiles leaves the dialog open, so the close that follows comes from
    // the step to 6 tiles and not from time passing.
    driver.step(30);
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag), nullptr);
    world.tile = {x + 6, y};
    EXPECT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag) == nullptr; },
                               30, "the walk-away close"));
}

TEST_F(HudScreens, TheFamilyTipNamesTheFirstRewardSkillAtMostAtTheFamilysLevel) {
    data::XFamilySkillXml::Instance()->loadXml();
    const std::string none = textOf(TextId{11005060});
    ASSERT_FALSE(none.empty());
    EXPECT_EQ(familySkillTip(nullptr), none);

    proto::m_family_info_toc family;
    EXPECT_EQ(familySkillTip(&family), none);  // the shell of a family left
    // An id other than 0 is what makes this a family; without it the message counts as none at
    // all.
    family.m_summary.m_family_id = 7;
    proto::p_family_skill_info attack, reward;
    attack.m_skill_id = 1;  // a skill of another kind comes first and is passed over
    attack.m_level = 1;
    reward.m_skill_id = 3;
    reward.m_level = 1;
    // Both skills stay at level 1 for the rest of the test, so the change of words at the end can
    // only come from the family's own level. The attack skill stands first to show that the kind
    // is checked and not just the position.
    family.m_self_info.m_skills = {attack, reward};
    EXPECT_EQ(familySkillTip(&family), "[Kin Rewards]:Family missions pay a little more.");  // level 0 is the first
    family.m_summary.m_level = 2;
    EXPECT_EQ(familySkillTip(&family), "[Kin Rewards]:Family missions pay a tenth more.");
}

TEST_F(HudScreens, TheTrackerShowsTheMissionAsItIsNowAndOnlyOnce) {
    boost::intrusive_ptr<proto::m_mission_list_toc> list(new proto::m_mission_list_toc());
    list->m_missions = {record(1001, 1, 0)};
    // The tracker takes its mission from this cache when it is created, so the list has to be in
    // place first.
    XMissionCache::Instance()->setMissionList(list);
    XTaskInfoLayer* tracker = nullptr;
    driver.show([&](engine::Scene& scene) {
        tracker = XTaskInfoLayer::create();
        scene.addChild(tracker);
    });
    ASSERT_NE(tracker->shown(), nullptr);
    EXPECT_EQ(tracker->shown()->_record.m_status, 1);
    // Holding the old line keeps it alive after its removal, so that it can be asked below whether
    // it is still running.
    const engine::Ptr<engine::Node> before(tracker->shown());

    // Taken and done at once: the same mission comes back ready to hand in.
    proto::m_mission_update_toc update;
    update.m_missions = {record(1001, 3, 2)};
    // The cache takes the change before the message is dispatched: a listener that reads the cache
    // then finds the new status, not the old one.
    XMissionCache::Instance()->updateMission(update);
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_mission_update_toc::kName, &update);
    driver.step();
    ASSERT_NE(tracker->shown(), nullptr);
    EXPECT_EQ(tracker->shown()->_record.m_status, 3);
    EXPECT_FALSE(before->isRunning());  // the old line went; it is not left behind the new one
    // The cache outlives the test, so the list is taken out again and the next tracker doesn't
    // start with it.
    XMissionCache::Instance()->setMissionList(nullptr);
}

TEST_F(HudScreens, TheRoleHeadsLevelRisesWithItsBarsWhileTheRingClimbsAfter) {
    auto& role = XRoleCache::Instance()->_role;
    // Level 3 at 50 of 100 is where the ring starts: half full.
    role.m_attr.m_category = 1;
    role.m_attr.m_level = 3;
    role.m_attr.m_exp = 50;
    role.m_attr.m_next_level_exp = 100;
    role.m_base.m_hp = role.m_base.m_max_hp = 200;
    XRoleheadLayer* head = nullptr;
    driver.show([&](engine::Scene& scene) {
        head = XRoleheadLayer::create();
        scene.addChild(head);
        head->reset();
    });
    ASSERT_NE(driver.findText("3"), nullptr);

    // The ring must first fill up from 50 percent before it may show level 4, and then climbs to
    // 10 percent. The level text and the health bar don't wait for it.
    role.m_attr.m_level = 4;
    role.m_attr.m_exp = 10;
    role.m_base.m_hp = role.m_base.m_max_hp = 240;
    head->reset();
    driver.step();
    EXPECT_NE(driver.findText("240/240"), nullptr);
    EXPECT_NE(driver.findText("4"), nullptr) << "the level shows with the grown bar";
    // Texts are matched whole, so this shows that the level label itself has changed.
    EXPECT_EQ(driver.findText("3"), nullptr);
    EXPECT_EQ(head->ring().shownLevel, 3) << "the ring is still on its way";
    EXPECT_TRUE(driver.waitFor([&] { return head->ring().shownLevel == 4; }, 24 * 5, "the ring's climb"));
    EXPECT_NE(driver.findText("4"), nullptr);
}

TEST_F(HudScreens, EveryMissionOfTheSampleLineShowsWhollyOnTheTrackersBoard) {
    // The board keeps a mission's words inside it: a long one is set smaller instead of scrolling out of sight.
    for (int id = 1001; id <= 1010; ++id) {
        if (data::XMissionXml::Instance()->getData(id) == nullptr) continue;
        // Each status has its own words on the board, and any of the three may be the longest.
        for (const auto& [status, step] : {std::pair{1, 0}, {2, 1}, {3, 2}}) {
            SCOPED_TRACE(std::to_string(id) + " status " + std::to_string(status));
            auto* item = XTaskInfoItem::create();
            item->setTask(record(id, status, step));
            ASSERT_NE(item->text(), nullptr);
            // The height of the words is the number of lines after wrapping times the line height;
            // it must not exceed the height of the text's own box.
            const float height =
                static_cast<float>(item->text()->lines().size()) * static_cast<float>(item->text()->lineHeight());
            EXPECT_LE(height, item->text()->getContentSize().height);
        }
    }
}

// Elder Wen of Mossbrook: his talk line heads the dialog, his missions are rows that open their lines, and the row
// that his table gives him opens the choice of a new country.
TEST_F(HudScreens, TheVillageElderOffersHisTalkHisMissionsAndHisCountryRow) {
    const auto* elder = data::XNpcXml::Instance()->getNpcBase(1010101);
    ASSERT_NE(elder, nullptr);
    std::vector<int> actions;
    // Ids without a row in the action table would give a row with nothing behind it, so they are
    // left out before the dialog gets the list.
    for (int id : elder->action_id)
        if (data::XNpcXml::Instance()->getNpcAction(id) != nullptr) actions.push_back(id);
    ASSERT_EQ(actions, std::vector<int>{1008});
    const std::map<int, proto::p_mission_info> missions{{1001, record(1001, 1, 0)}, {1002, record(1002, 2, 0)}};
    // Called twice, because opening a mission leaves the first view and the country row is on that
    // view only.
    const auto open = [&] { driver.show([&](engine::Scene&) { openNpcDialog(*elder, missions, actions); }); };
    // What the dialog's rich texts hold.
    const auto reads = [&](const std::string& words) {
        // Hidden nodes don't count, and the words must match the whole text.
        bool found = false;
        mirewood_test::forEachNode(*driver.scene(), [&](engine::Node& node) {
            const auto* text = dynamic_cast<XRichEdit*>(&node);
            if (text && mirewood_test::isShown(node) && text->getString() == words) found = true;
        });
        return found;
    };

    open();
    // The talk line is picked by chance from two, so either is right.
    EXPECT_TRUE(reads("Welcome to Mossbrook.") || reads("Our gate willow is 300 years old."));
    const auto* first = data::XMissionXml::Instance()->getData(1001);
    ASSERT_NE(first, nullptr);
    // The title is put together from the same three parts as the row shows: the key word of the
    // mission's kind, its name and its status.
    const std::string title = XMissionCache::missionKeyWord(first->type, first->big_group, 0) + first->name +
                              XMissionCache::missionStatus(1, first->min_level);
    ASSERT_NE(driver.findText(title), nullptr) << title;
    ASSERT_NE(driver.findText("Change country"), nullptr);

    // A mission row shows the mission's first line, with the button that goes on, and the dialog stays.
    driver.tapText(title);
    EXPECT_TRUE(reads("At last, young one, you are awake."));
    EXPECT_NE(driver.findPicture("data/npc/jixu1.png"), nullptr);
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag), nullptr);

    // The country row closes the dialog and opens the choice of a country.
    open();
    driver.tapText("Change country");
    // One frame lets the closing of the dialog and the opening of the country choice take effect
    // before both are looked up.
    driver.step();
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag), nullptr);
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(country::XCountrySelect::kTag), nullptr);
}

TEST_F(HudScreens, MissionTitlesFitTheirRows) {
    driver.show([](engine::Scene&) {
        openNpcDialog(*data::XNpcXml::Instance()->getNpcBase(1010101),
                      {{1001, record(1001, 1, 0)}, {1002, record(1002, 2, 0)}}, {});
    });
    float widest = 0;
    for (const auto& [id, status] : {std::pair{1001, 1}, std::pair{1002, 2}}) {
        const auto* mission = data::XMissionXml::Instance()->getData(id);
        ASSERT_NE(mission, nullptr);
        const std::string title = XMissionCache::missionKeyWord(mission->type, mission->big_group, 0) + mission->name +
                                  XMissionCache::missionStatus(status, mission->min_level);
        // The raw title is measured at the row's full size of 24. The check after the loop needs
        // at least one above 320, or the fitting would never be put to work here.
        widest = std::max(widest, XTextNode::create(title, XFontManager::TTFFont(), 24)->getContentSize().width);
        auto* node = driver.findText(title);
        ASSERT_NE(node, nullptr) << title;
        const auto* label = dynamic_cast<engine::Label*>(node);
        // A text may be found as a plain label or as an XTextNode that wraps one; both cases end
        // in the label, which knows its lines.
        if (const auto* text = dynamic_cast<XTextNode*>(node)) label = text->label();
        ASSERT_NE(label, nullptr) << title;
        // Both limits matter: a title that wrapped could keep under 320 and still run into the
        // next row.
        EXPECT_EQ(label->getStringNumLines(), 1u) << title;
        EXPECT_LE(label->getContentSize().width, 320) << title;
    }
    EXPECT_GT(widest, 320);  // a title too long for the row at the row's size
}

TEST_F(HudScreens, AFullBagHoldsTheMissionButton) {
    proto::m_bag_expand_toc none;
    // No cells at all means no free cell, whatever the bag holds. The fixture's 40 come back with
    // the next test.
    none.m_max_grid = 0;
    items::XBagCache::Instance()->UpdateMaxBagCount(none);
    driver.show([&](engine::Scene& scene) {
        XTimerTips::Instance()->AttachScene(&scene);
        openNpcDialog(*data::XNpcXml::Instance()->getNpcBase(1010101), {{1001, record(1001, 3, 1)}}, {});
    });
    driver.tapPicture("data/npc/tijiao1.png");
    // The hand-in is stopped before anything is sent, so the player is told by a toast and the
    // server isn't asked.
    EXPECT_TRUE(services.missionDone.empty());
    EXPECT_TRUE(toastShown("Your bag is full."));
}

TEST_F(HudScreens, TheCardOfAnUnknownFunctionCanBeClosed) {
    data::XNewFuncXml::Instance()->loadXml();
    // No row of the table has the id 999, so this card has no target to fly to: it must be gone
    // right after the tap, with no wait as for a known function.
    driver.show([](engine::Scene&) { showNewFuncTips(999); });
    ASSERT_NE(LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag), nullptr);
    driver.tapPicture("data/dungeon/jhll/exit1.png");
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag), nullptr);
}

TEST_F(HudScreens, ANewFunctionCardWaitsUntilTheMessageBoxIsAnswered) {
    auto* layers = LayerManager::Instance();
    bool worn = false;
    driver.show([&](engine::Scene&) {
        auto* box = XTipsLayer::create();
        // Only the OK button has an action here; the empty one belongs to Cancel.
        box->setup("Wearing it binds it to you. Wear it?", TIPS_OK_CANCEL, [&] { worn = true; }, {});
        box->show();
        // Asked for twice while the box is open, the card must wait and still come only once.
        showNewFuncTips(999);
        showNewFuncTips(999);
    });
    EXPECT_EQ(layers->getDialogByTag(XNewFuncTips::kTag), nullptr) << "the card does not hide the question";
    driver.tapPicture("data/commonui/askok1.png");
    EXPECT_TRUE(worn);
    EXPECT_EQ(layers->getDialogByTag(XTipsLayer::kTag), nullptr);
    EXPECT_NE(layers->getDialogByTag(XNewFuncTips::kTag), nullptr) << "the card follows the answer";
    int cards = 0;
    // Looking up a tag gives one dialog even if two share it, so the children are counted instead;
    // the comparison adds 1 for each card.
    for (const auto& child : layers->getChildren()) cards += child->getTag() == XNewFuncTips::kTag;
    EXPECT_EQ(cards, 1);
    driver.tapPicture("data/dungeon/jhll/exit1.png");
    EXPECT_EQ(layers->getDialogByTag(XNewFuncTips::kTag), nullptr);
}

TEST_F(HudScreens, NewFunctionCardsComeOneAtATimeAndEachOnce) {
    data::XNewFuncXml::Instance()->loadXml();
    // The skill card belongs to the first mission's end: the level that mission gives brings no second one.
    EXPECT_EQ(data::XNewFuncXml::Instance()->getNewFuncDataID(2, 0), 0);
    auto* layers = LayerManager::Instance();
    const auto cards = [&] {
        int n = 0;
        for (const auto& child : layers->getChildren()) n += child->getTag() == XNewFuncTips::kTag;
        return n;
    };
    // 999 is asked for again while it shows and 998 again while it waits, so both kinds of repeat
    // are covered.
    driver.show([](engine::Scene&) {
        showNewFuncTips(999);
        showNewFuncTips(999);
        showNewFuncTips(998);
        showNewFuncTips(998);
    });
    EXPECT_EQ(cards(), 1);
    auto* card = dynamic_cast<XNewFuncTips*>(layers->getDialogByTag(XNewFuncTips::kTag));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->shownId(), 999);
    driver.tapPicture("data/dungeon/jhll/exit1.png");
    // The first card is closed by now and its pointer must not be used again, so the card on top
    // is looked up anew.
    card = dynamic_cast<XNewFuncTips*>(layers->getDialogByTag(XNewFuncTips::kTag));
    ASSERT_NE(card, nullptr) << "the waiting card follows";
    EXPECT_EQ(card->shownId(), 998);
    EXPECT_EQ(cards(), 1);
    driver.step(12);  // the next card stands where the last was closed: a tap at once would be a double tap
    driver.tapPicture("data/dungeon/jhll/exit1.png");
    EXPECT_EQ(layers->getDialogByTag(XNewFuncTips::kTag), nullptr);
}

TEST_F(HudScreens, AKnownFunctionFliesAwayAndRunsItsLink) {
    data::XNewFuncXml::Instance()->loadXml();
    // Like the fixture's world, but it notes each link that a panel asks to run.
    struct Linking : StandingWorld {
        void runEvent(const std::string& link) override { links.push_back(link); }
        std::vector<std::string> links;
    } linking;
    XHudWorld::install(&linking);
    driver.show([](engine::Scene&) { showNewFuncTips(1); });
    driver.tapPicture("data/dungeon/jhll/exit1.png");
    // A known function's card stays on the layer while it flies, so its end is waited for; the
    // link must have run exactly once by then.
    EXPECT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XNewFuncTips::kTag) == nullptr; },
                               60, "the card's flight"));
    ASSERT_EQ(linking.links.size(), 1u);
    EXPECT_EQ(linking.links[0], data::XNewFuncXml::Instance()->getNewFuncData(1)->event);
    // The local world dies at the end of this body, before the fixture closes its panels, so the
    // fixture's own goes back in first.
    XHudWorld::install(&world);
}

TEST_F(HudScreens, DraggingTheMusicSliderToTheLeftStoresZero) {
    // Starting at 30 makes the 0 at the end a result of the drag and not a leftover.
    SystemConfig::Instance()->musicVolume = 30;
    XRoleCache::Instance()->_role.m_attr.m_category = 1;
    XConfig* page = nullptr;
    driver.show([&](engine::Scene& scene) {
        page = XConfig::create();
        scene.addChild(page);
    });
    const auto at = mirewood_test::Driver::centreOf(*page->musicSlider());
    // The finger goes 400 to the left of the slider's centre; the value must stop at 0 and not
    // fall below it. The setting and the label are both checked because each has to follow the
    // slider.
    driver.drag(at, {at.x - 400, at.y});
    EXPECT_EQ(SystemConfig::Instance()->musicVolume, 0);
    EXPECT_NE(driver.findText("0%"), nullptr);
}

TEST_F(HudScreens, TheSettingsPanelShowsOnePageAtATime) {
    XRoleCache::Instance()->_role.m_attr.m_category = 1;
    XSetting* panel = nullptr;
    driver.show([&](engine::Scene&) {
        panel = XSetting::create();
        panel->push();
    });
    // The panel opens on the configuration page. Tapping the other tab replaces what page()
    // returns, so one page is current at a time.
    EXPECT_NE(dynamic_cast<XConfig*>(panel->page()), nullptr);
    driver.tapText("Feedback");
    EXPECT_NE(dynamic_cast<XFeedback*>(panel->page()), nullptr);
}

TEST_F(HudScreens, ALongFrameMovesTheOnlineCountdownOneSecondOnly) {
    auto* panel = new proto::m_system_reward_online_reward_panel_toc();
    // Nothing taken and no time passed: the countdown starts with the whole wait of the first
    // reward.
    panel->m_taken = {};
    panel->m_next_time = 0;
    // The role cache holds the panel from here on and lets it go at the reset below. The panel and
    // the reward table must be there before the bar is created, as the bar reads both.
    XRoleCache::Instance()->_onlineRewardPanel = panel;
    data::XOnlineRewardXml::Instance()->loadXml();
    XIconLinksLayer* bar = nullptr;
    driver.show([&](engine::Scene& scene) {
        bar = XIconLinksLayer::create();
        scene.addChild(bar);
    });
    const int before = bar->secondsLeft();
    // With one second or less a tick would end the countdown, so the single step is looked at only
    // above that.
    if (before > 1) {
        // A frame of 1.5 seconds takes off one second, not two.
        bar->update(1.5f);
        EXPECT_EQ(bar->secondsLeft(), before - 1);
    }
    // Without a panel there is nothing to count, so the bar must go back to 0 and an empty label
    // instead of keeping the last time.
    XRoleCache::Instance()->_onlineRewardPanel.reset();
    bar->resetOnlineReward();
    EXPECT_EQ(bar->secondsLeft(), 0);
    EXPECT_EQ(bar->countdownLabel()->getString(), "");
}

// Each mission of the sample line, for each school: the NPC dialog's reward row and the task panel's reward cells
// show the silver, experience and goods that the local server pays on its hand-in.
TEST_F(HudScreens, TheRewardsShownForTheSampleLineAreWhatTheServerPaysEachSchool) {
    data::XItemXml::Instance()->loadXml();
    items::loadItemSheets();
    struct School {
        int category;
        int sex;
    };
    // The goods of a mission can differ by school, so every mission is checked once for each of
    // the three.
    for (const School school : {School{1, 1}, School{2, 2}, School{3, 1}}) {
        auto& role = XRoleCache::Instance()->_role;
        role.m_attr.m_category = school.category;
        role.m_base.m_sex = school.sex;
        role.m_attr.m_level = 5;
        server::Role paid{.id = 1, .account = "ann", .name = "Ann"};
        // The server's role gets the same school and sex as the client's; otherwise the two sides
        // would rightly disagree about the goods.
        paid.numbers = {{"category", school.category}, {"sex", school.sex}};
        for (int id = 1001; id <= 1010; ++id) {
            SCOPED_TRACE(testing::Message() << "school " << school.category << ", mission " << id);
            // The server's own reckoning is the yardstick, so a change to the reward tables or the
            // payment that only one side follows fails here.
            const auto payment = server::missions::paymentFor(id, paid);
            ASSERT_GT(payment.silver + payment.exp, 0);
            const auto* mission = data::XMissionXml::Instance()->getData(id);
            ASSERT_NE(mission, nullptr);
            // The mission's first status names the NPC that gives it out, and the dialog is opened
            // with that one.
            const auto* giver = data::XNpcXml::Instance()->getNpcBase(mission->statuses.front().npc_id);
            ASSERT_NE(giver, nullptr);

            // The dialog: silver and experience beside their icons, then a cell for each of the goods.
            driver.show([&](engine::Scene&) { openNpcDialog(*giver, {{id, record(id, 1, 0)}}, {}); });
            auto* dialog = LayerManager::Instance()->getDialogByTag(XNPCTaskLayer::kTag);
            ASSERT_NE(dialog, nullptr);
            const auto shows = [](engine::Node& root, const std::string& text) {
                return !mirewood_test::findNodes(root, {.text = text}).empty();
            };
            // The dialog writes silver in the game's money format, while the task panel below
            // shows it as a plain number.
            EXPECT_TRUE(shows(*dialog, items::itemsHost().formatSilver(payment.silver)));
            EXPECT_TRUE(shows(*dialog, std::to_string(payment.exp)));
            // Each goods' name keeps to its own cell, so that neighbouring names never run into each other.
            std::vector<std::pair<int, int>> cells;
            mirewood_test::forEachNode(*dialog, [&](engine::Node& node) {
                auto* cell = dynamic_cast<items::XBagItem4*>(&node);
                if (!cell) return;
                // The 0 stands in for the amount on both sides, so this comparison covers only the
                // types, their order and their number.
                cells.emplace_back(cell->typeId(), 0);
                const auto* item = data::XItemXml::Instance()->getData(cell->typeId());
                ASSERT_NE(item, nullptr);
                const auto found = mirewood_test::findNodes(*cell, {.text = item->name});
                ASSERT_FALSE(found.empty()) << item->name;
                // Cell and name are compared in world coordinates, since the name may lie several
                // nodes deep. Half a unit is allowed for rounding.
                const float left = cell->convertToWorldSpace({0, 0}).x;
                const float right = cell->convertToWorldSpace({cell->getContentSize().width, 0}).x;
                for (const auto* name : found) {
                    EXPECT_GE(name->convertToWorldSpace({0, 0}).x, left - 0.5f) << item->name;
                    EXPECT_LE(name->convertToWorldSpace({name->getContentSize().width, 0}).x, right + 0.5f)
                        << item->name;
                }
            });
            std::vector<std::pair<int, int>> goods;
            for (const auto& [type, amount] : payment.goods) goods.emplace_back(type, 0);
            EXPECT_EQ(cells, goods);
            // The dialog must be gone before the task panel opens, so that neither the layers nor
            // the next round hold anything of it.
            LayerManager::Instance()->closeAllPanel();
            driver.step();

            // The task panel: a cell with the picture and the amount of each of the goods, the experience and the
            // silver.
            boost::intrusive_ptr<proto::m_mission_list_toc> list(new proto::m_mission_list_toc());
            list->m_missions = {record(id, 1, 0)};
            XMissionCache::Instance()->setMissionList(list);
            XTask* panel = nullptr;
            driver.show([&](engine::Scene&) {
                panel = XTask::create();
                panel->push();
            });
            // Besides the goods, the panel shows experience and silver as cells of their own,
            // under item types 91000000 and 91000001, whose pictures come from the item table.
            auto expected = payment.goods;
            expected.emplace_back(91000000, payment.exp);
            expected.emplace_back(91000001, payment.silver);
            for (const auto& [type, amount] : expected) {
                // A payment of nothing gets no cell, so none is looked for.
                if (amount <= 0) continue;
                const auto* item = data::XItemXml::Instance()->getData(type);
                ASSERT_NE(item, nullptr) << type;
                EXPECT_FALSE(
                    mirewood_test::findNodes(*panel, {.picture = "data_uiframe_item_" + item->ico + ".png"}).empty())
                    << type;
                EXPECT_TRUE(shows(*panel, std::to_string(amount))) << type;
            }
            // The mission's table also lists goods that this school isn't paid. Their pictures
            // must be missing from the panel, or it would promise too much.
            for (const auto& prop : mission->reward.props) {
                const bool isPaid = std::any_of(payment.goods.begin(), payment.goods.end(),
                                                [&](const auto& g) { return g.first == prop.prop_id; });
                const auto* item = data::XItemXml::Instance()->getData(prop.prop_id);
                if (isPaid || !item) continue;
                EXPECT_TRUE(
                    mirewood_test::findNodes(*panel, {.picture = "data_uiframe_item_" + item->ico + ".png"}).empty())
                    << prop.prop_id;
            }
            LayerManager::Instance()->closeAllPanel();
            driver.step();
        }
    }
}

TEST_F(HudScreens, TheAutoBattlePickerOffersEachSchoolsFirstSkill) {
    // A new role holds its school's plain attack and the skill of its first bar slot; the picker offers the latter,
    // a heal on oneself as much as a strike.
    data::XSkillTreeXml::Instance()->loadXml();
    // Each pair is the plain attack and the first bar skill of one school.
    for (const auto& [combo, first] : {std::pair{1101, 1102}, {2101, 2102}, {3101, 3102}}) {
        SCOPED_TRACE(first);
        boost::intrusive_ptr<proto::m_skill_getskills_toc> learned(new proto::m_skill_getskills_toc);
        for (int id : {combo, first}) {
            proto::p_role_skill skill;
            skill.m_skill_id = id;
            skill.m_level = 1;
            learned->m_skills.push_back(skill);
        }
        XSkillCache::Instance()->recv_skill_getskills(learned);
        // All slots start empty, so a tap on a slot's frame opens the picker with no skill already
        // placed.
        SystemConfig::Instance()->hookSkills = std::vector<int>(kHookSkillSlots, 0);
        driver.show([&](engine::Scene&) { XHooking::create()->push(); });
        driver.tapPicture("data/setting/hook/frame.png");
        ASSERT_NE(LayerManager::Instance()->getDialogByTag(XEquipHookSkill::kTag), nullptr);
        // The picker must show the second skill and leave out the first, although both were
        // learned at the same level.
        EXPECT_NE(driver.findPicture("data/uiframe/skillicon/" + std::to_string(first) + ".png"), nullptr);
        EXPECT_EQ(driver.findPicture("data/uiframe/skillicon/" + std::to_string(combo) + ".png"), nullptr);
        LayerManager::Instance()->closeAllPanel();
        driver.step();
    }
}

TEST_F(HudScreens, ASkillPickedAfterTheAutoBattlePanelHasClosedGoesNowhere) {
    // The picker lists learned skills that the table lets auto-battle cast; 1101 is not one of them.
    data::XSkillTreeXml::Instance()->loadXml();
    boost::intrusive_ptr<proto::m_skill_getskills_toc> learned(new proto::m_skill_getskills_toc);
    for (int id : {1101, 1102}) {
        proto::p_role_skill skill;
        skill.m_skill_id = id;
        skill.m_level = 1;
        learned->m_skills.push_back(skill);
    }
    XSkillCache::Instance()->recv_skill_getskills(learned);
    SystemConfig::Instance()->hookSkills = std::vector<int>(kHookSkillSlots, 0);
    constexpr const char* kWhirlwind = "data/uiframe/skillicon/1102.png";

    // Kept by the test or by nothing but the picker's choice: either way the late choice changes nothing.
    for (const bool testHoldsPanel : {true, false}) {
        // Says in a failure which of the two rounds it came from.
        SCOPED_TRACE(testHoldsPanel ? "panel held" : "panel let go");
        XHooking* panel = nullptr;
        driver.show([&](engine::Scene&) {
            panel = XHooking::create();
            panel->push();
        });
        // In the first round this keeps the closed panel alive so that its settings can be read;
        // in the second it is null, and the panel is free to go with its layer.
        const engine::Ptr<XHooking> held(testHoldsPanel ? panel : nullptr);
        driver.tapPicture("data/setting/hook/frame.png");
        ASSERT_NE(driver.findPicture(kWhirlwind), nullptr);
        // The picker is held in both rounds, because the cell clicked below belongs to it and must
        // still exist after the panel has closed.
        const engine::Ptr<XEquipHookSkill> picker(
            dynamic_cast<XEquipHookSkill*>(LayerManager::Instance()->getDialogByTag(XEquipHookSkill::kTag)));
        auto* cell = dynamic_cast<XHookingItem*>(driver.findPicture(kWhirlwind)->getParent());
        ASSERT_NE(picker, nullptr);
        ASSERT_NE(cell, nullptr);

        panel->close();
        driver.step(2);
        ASSERT_EQ(LayerManager::Instance()->getDialogByTag(XHooking::kTag), nullptr);
        // The click is called directly: it stands for a choice that arrives after the panel has
        // left the screen.
        cell->onClick(cell);
        // Without a held panel there is nothing to read, and that round shows only that the late
        // click does no harm.
        if (held) {
            EXPECT_EQ(held->working().skills, std::vector<int>(kHookSkillSlots, 0));
        }
    }
}

TEST_F(HudScreens, ATutorialMonsterShowsTheSkillHintForFiveSecondsButNotInADungeon) {
    XShortcutLayer* bar = nullptr;
    driver.show([&](engine::Scene& scene) {
        bar = XShortcutLayer::create();
        scene.addChild(bar);
    });
    const auto hintOpen = [] { return LayerManager::Instance()->getDialogByTag(XSkillTipsLayer::kTag) != nullptr; };
    const int monster = data::XGameConfigXml::Instance()->skillTutorial.monsterid1;
    bar->armSkillTutorial(monster);
    ASSERT_TRUE(driver.waitFor(hintOpen, 4, "the skill hint"));
    // One more second is well inside the hint's five.
    driver.step(24);
    EXPECT_TRUE(hintOpen()) << "it stays a while";
    // Six seconds of frames leave a margin over the five that the hint stays.
    ASSERT_TRUE(driver.waitFor([&] { return !bar->skillTutorialPending(); }, 24 * 6, "the hint's end"));
    EXPECT_FALSE(hintOpen());
    // The monster is the same as before, so the hint must stay away even though the first one has
    // ended.
    bar->armSkillTutorial(monster);
    driver.step(2);
    EXPECT_FALSE(hintOpen()) << "a monster that comes back shows no second hint";

    world.dungeon = true;
    // The second monster has shown no hint yet, so only the dungeon can be what holds it back.
    bar->armSkillTutorial(data::XGameConfigXml::Instance()->skillTutorial.monsterid2);
    driver.step(2);
    EXPECT_FALSE(hintOpen()) << "no hint inside a dungeon";
    world.dungeon = false;
}

TEST_F(HudScreens, SavingTheAutoBattleSettingsSaysSo) {
    driver.show([](engine::Scene& scene) {
        XTimerTips::Instance()->AttachScene(&scene);
        XHooking::create()->push();
    });
    ASSERT_TRUE(driver.tapPicture("data/setting/hook/save1.png"));
    // The text is fetched by its id, so the test holds whatever the language table says there.
    EXPECT_TRUE(toastShown(textOf(TextId{11002062})));
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(XHooking::kTag), nullptr) << "the panel stays open";
}

TEST_F(HudScreens, AutoBattleOffersTheSmallestElixirHeldUntilOneIsChosen) {
    data::XItemXml::Instance()->loadXml();
    constexpr int kSmallElixir = 20010001, kGreatElixir = 20010002;
    proto::m_login_role_toc login;
    // The great elixir comes first, both in the bag and by goods id. Picking by position would
    // therefore take the wrong one.
    for (const auto& [id, type] : {std::pair{1, kGreatElixir}, {2, kSmallElixir}}) {
        proto::p_goods goods;
        goods.m_id = id;
        goods.m_type_id = type;
        goods.m_amount = 3;
        login.m_goods.push_back(goods);
        // The goods themselves and the cell they lie in are two separate lists; each item is
        // entered in both.
        login.m_bag_info.m_grid_goods.push_back(id);
    }
    items::XBagCache::Instance()->SetBagData(login);
    // 0 means that the player hasn't chosen, and only then does the panel pick one itself.
    SystemConfig::Instance()->autoUseHpTypeId = 0;
    XHooking* panel = nullptr;
    driver.show([&](engine::Scene&) {
        panel = XHooking::create();
        panel->push();
    });
    // The pick is in the panel's working copy first; the stored setting gets it with the save
    // button below.
    EXPECT_EQ(panel->working().hpType, kSmallElixir);
    EXPECT_NE(driver.findText("Small Elixir X3"), nullptr);
    ASSERT_TRUE(driver.tapPicture("data/setting/hook/save1.png"));
    EXPECT_EQ(SystemConfig::Instance()->autoUseHpTypeId, kSmallElixir);
    LayerManager::Instance()->closeAllPanel();
    driver.step();

    // A choice of the player's stands.
    SystemConfig::Instance()->autoUseHpTypeId = kGreatElixir;
    driver.show([&](engine::Scene&) {
        panel = XHooking::create();
        panel->push();
    });
    // The small elixir is still in the bag, so this shows that a stored choice goes before the
    // default.
    EXPECT_EQ(panel->working().hpType, kGreatElixir);
    // The bag is shared by all tests, so the elixirs are taken out again.
    items::XBagCache::Instance()->clear();
}
