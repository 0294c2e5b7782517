// The team screens: what a player without a team, a member and a leader see; the member menu by leader and
// friendship; goals stored or sent; the refuse-all answers; the invitation list's filter and career labels; the
// members' and applicants' figures filling their cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/social_tables.h"
#include "features/character/character_world.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/team/team_cache.h"
#include "features/social/team/team_layer.h"
#include "features/social/team/team_requests.h"
#include "features/social/team/team_tags.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_goal_tos.h"
#include "protocol/messages/team_ranking/m_team_leave_toc.h"
#include "protocol/messages/team_ranking/p_team_role.h"
#include "support/driver.h"
#include "ui/button.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_node.h"

namespace {

using namespace team;

// Opens the real team screens on caches filled by hand and checks what they show and send. The
// fixture registers this recorder as the game services, sets the player up as role 1 of faction 1
// without a team, and empties the team and friend caches. A test first puts the player into a team
// if it needs one, then opens the panel, because visibility is checked right after opening. Input
// comes as taps through the driver where timing counts, otherwise as direct calls of the handlers.
// Replies go through the dispatcher, and the results are read from the recorder, the caches and
// the widgets.
class Services : public features::GameServices {
public:
    void send(nudol::Message& message) override {
        sent.push_back(message.getClassName());
        if (auto* apply = dynamic_cast<proto::m_team_apply_tos*>(&message)) answers.push_back(*apply);
        if (auto* goal = dynamic_cast<proto::m_team_goal_tos*>(&message)) goals.push_back(goal->m_goal_id);
    }
    std::string text(int id) const override { return std::to_string(id); }
    void toast(const std::string& text) override { toasts.push_back(text); }
    std::vector<std::string> sent, toasts;
    std::vector<proto::m_team_apply_tos> answers;
    std::vector<int> goals;
};

// The name is built from the id, so role 8 is called "r8".
proto::p_team_role member(int id, bool leader) {
    proto::p_team_role role;
    role.m_role_id = id;
    role.m_role_name = "r" + std::to_string(id);
    role.m_is_leader = leader;
    return role;
}

/// Every look stands as a plain node, which the cells scale and place.
class Figures : public XCharacterWorld {
public:
    // Makes a new node for each request and ignores the look asked for, so only scale and position
    // are left to check.
    engine::Node* standingFigure(int) override { return engine::Node::create(); }
};

/// Where a figure's frame lies in its cell.
engine::Rect frameOf(const engine::Node& figure) {
    // The node's position is the middle of the frame, so half the scaled size goes to each side. A
    // frame 100 wide at scale 0.5 and x = 60 would reach from 35 to 85.
    const engine::Size size{kFigureFrame.width * figure.getScaleX(), kFigureFrame.height * figure.getScaleY()};
    return {figure.getPosition().x - size.width / 2, figure.getPosition().y - size.height / 2, size.width, size.height};
}

// The screens read from singletons that outlast a test, so both ends of the fixture reset them.
class TeamScreensTest : public ::testing::Test {
protected:
    TeamScreensTest() {
        features::setGameServices(&services);
        data::XTeamMubiaoXml::Instance()->loadXml();
        XTeamCache::Instance()->clearData();
        // Clearing the cache does not touch this setting, so it gets its starting value here.
        XTeamCache::Instance()->_autoAccept = true;
        XFriendCache::Instance()->clear();
        auto& base = XRoleCache::Instance()->_role.m_base;
        base.m_role_id = 1;
        base.m_faction_id = 1;
        base.m_team_id = 0;
    }
    ~TeamScreensTest() override {
        // Panels are closed before the cache is emptied and the services go, so no open screen is
        // left to work with either of them missing.
        LayerManager::Instance()->closeAllPanel();
        XTeamCache::Instance()->clearData();
        features::setGameServices(nullptr);
        setNearbyRoles({});
    }
    /// The player in team 7 of three, led by `leader`.
    static void inTeam(int leader) {
        // The team id is kept twice, in the role record and in the team cache, and both must agree
        // for the player to count as in a team.
        XRoleCache::Instance()->_role.m_base.m_team_id = 7;
        auto& team = XTeamCache::Instance()->_team;
        team.m_team_id = 7;
        // The leader takes slot 0. With leader 2 the order is 2, 1, 3, which puts the player in
        // slot 1; with leader 1 it is 1, 2, 3.
        team.m_members = {member(leader, true), member(leader == 1 ? 2 : 1, false), member(3, false)};
    }
    // Team and applications have to be set before this call. Gives null if the panel did not open
    // or does not start on the team page, which the callers assert.
    XTeamInfoLayer* open() {
        driver.show([](engine::Scene&) {
            if (auto* panel = XTeamLayer::create()) panel->push();
        });
        auto* panel = dynamic_cast<XTeamLayer*>(LayerManager::Instance()->getDialogByTag(kTeamPanelTag));
        return panel ? dynamic_cast<XTeamInfoLayer*>(panel->page()) : nullptr;
    }
    static XTeamLayer* panel() {
        return dynamic_cast<XTeamLayer*>(LayerManager::Instance()->getDialogByTag(kTeamPanelTag));
    }

    mirewood_test::Driver driver;
    Services services;
};

TEST_F(TeamScreensTest, WithoutATeamOnlyCreateAndQuickTeamShowAndAGoalIsOnlyStored) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    // Without a team not even empty places are shown; a leader would see all five.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(page->slot(i)->isVisible());
    EXPECT_TRUE(page->createButton()->isVisible());
    EXPECT_TRUE(page->quickButton()->isVisible());
    EXPECT_FALSE(page->leaveButton()->isVisible());
    EXPECT_FALSE(panel()->requestTabShown());
    // The button is hidden, but its handler can still be called and then answers with a toast
    // instead of a request.
    page->onButtonLeave();
    EXPECT_EQ(services.toasts.back(), "11005102");
    page->onButtonGoal();
    ASSERT_NE(page->goalList(), nullptr);
    EXPECT_TRUE(page->goalList()->isVisible());
    page->onGoalChosen(2);
    EXPECT_EQ(XTeamCache::Instance()->_team.m_goal_id, 2);
    // There is no team whose goal the server could change, so the choice stays in the cache and
    // only closes the list.
    EXPECT_TRUE(services.goals.empty());
    EXPECT_FALSE(page->goalList()->isVisible());
}

TEST_F(TeamScreensTest, ADoubleTapOnLeaveLeavesAndMakesNoTeamWithCreateThatTookItsPlace) {
    inTeam(2);
    auto* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->leaveButton()->isVisible());
    // Measured before the first tap, as the button may be hidden afterwards while the second tap
    // must hit the same point.
    const engine::Vec2 at = mirewood_test::Driver::centreOf(*page->leaveButton());
    driver.tap(at);
    ASSERT_EQ(services.sent, std::vector<std::string>{"m_team_leave_tos"});
    // The reply is in before the second tap: Create stands where Leave stood.
    XRoleCache::Instance()->_role.m_base.m_team_id = 0;
    proto::m_team_leave_toc left;
    // The dispatched reply makes the open page swap its buttons; the role's team id had to be 0
    // before that.
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_team_leave_toc::kName, &left);
    ASSERT_TRUE(page->createButton()->isVisible());
    // Without this overlap the second tap would miss Create anyway and the test would prove
    // nothing.
    ASSERT_TRUE(page->createButton()->getGlobalBoundingBox().containsPoint(at));
    // Follows so closely that it still belongs to the first click, so the button now under the
    // finger must not react.
    driver.quickTap(at);
    EXPECT_EQ(services.sent, std::vector<std::string>{"m_team_leave_tos"});
    // Enough time for the next tap to count as a new click, which Create then has to accept.
    driver.step(24);
    driver.tap(at);  // a tap of its own
    EXPECT_EQ(services.sent.back(), "m_team_create_tos");
}

TEST_F(TeamScreensTest, TheGoalListOutlivesTheQuickTapsOfTheClickThatOpenedIt) {
    inTeam(1);
    auto* page = open();
    ASSERT_NE(page, nullptr);
    const engine::Vec2 at = mirewood_test::Driver::centreOf(*page->goalButton());
    // The first tap opens the list; the other two land while it is already up and must neither
    // close it nor choose a goal.
    driver.tripleTap(at);
    ASSERT_NE(page->goalList(), nullptr);
    EXPECT_TRUE(page->goalList()->isVisible());
    EXPECT_TRUE(services.goals.empty());
    driver.tap({20, 20});  // a tap of its own outside the list closes it
    EXPECT_FALSE(page->goalList()->isVisible());
}

TEST_F(TeamScreensTest, AMemberSeesItsMatesOnlyAndCannotPickTheGoal) {
    inTeam(2);
    auto* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->slot(2)->isVisible());
    // Three members fill slots 0 to 2. A plain member sees no empty places beyond them.
    EXPECT_FALSE(page->slot(3)->isVisible());
    EXPECT_FALSE(page->recruitButton()->isVisible());
    page->onButtonGoal();
    // The list is not even created for a member, so the check is for null and not for a hidden
    // list.
    EXPECT_EQ(page->goalList(), nullptr);
    // The leader's menu for a member: view and add friend only; the own slot does nothing.
    page->slot(1)->onTouched();
    // Slot 1 holds the player, since the leader 2 comes first in the member list.
    EXPECT_EQ(page->menu(), nullptr);
    page->slot(0)->onTouched();
    ASSERT_NE(page->menu(), nullptr);
    // Buttons 0 and 1 are kick and make leader, which only a leader may see; 2 adds a friend and 3
    // views the player.
    EXPECT_FALSE(page->menuButton(0)->isVisible());
    EXPECT_FALSE(page->menuButton(1)->isVisible());
    EXPECT_TRUE(page->menuButton(2)->isVisible());
    EXPECT_TRUE(page->menuButton(3)->isVisible());
}

TEST_F(TeamScreensTest, ALeaderSeesEmptyPlacesTheRequestsTabAndSendsItsGoal) {
    inTeam(1);
    auto* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->slot(4)->isVisible());
    // Role id 0 marks an empty place, here the fifth of a team of three.
    EXPECT_EQ(page->slot(4)->roleId(), 0);
    EXPECT_TRUE(page->recruitButton()->isVisible());
    EXPECT_TRUE(panel()->requestTabShown());
    page->onGoalChosen(3);
    // The same choice that was only stored without a team goes to the server when the leader makes
    // it.
    EXPECT_EQ(services.goals, std::vector<int>{3});
    // The leader's menu of a friend: kick, make leader and view, stacked 53 apart.
    auto list = boost::intrusive_ptr<proto::m_friend_list_toc>(new proto::m_friend_list_toc());
    proto::p_friend_info mate;
    // Role 2 sits in slot 1, so the menu opened below is that of a friend.
    mate.m_role_id = 2;
    list->m_friends = {mate};
    XFriendCache::Instance()->recv_friend_list(list);
    page->slot(1)->onTouched();
    ASSERT_NE(page->menu(), nullptr);
    EXPECT_TRUE(page->menuButton(0)->isVisible());
    EXPECT_TRUE(page->menuButton(1)->isVisible());
    EXPECT_FALSE(page->menuButton(2)->isVisible());
    // The hidden friend button takes up no room: the three visible ones stand at 0, 53 and 106,
    // and the menu is 3 * 53 = 159 high.
    EXPECT_EQ(page->menuButton(3)->getPosition().y, 106);
    EXPECT_EQ(page->menu()->getContentSize().height, 159);
    // Any leave reply hides the requests tab.
    proto::m_team_leave_toc left;
    left.m_is_self = false;
    // The members stay the same and the player still leads, so it is the reply itself that hides
    // the tab.
    left.m_members = XTeamCache::Instance()->_team.m_members;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_team_leave_toc::kName, &left);
    EXPECT_FALSE(panel()->requestTabShown());
}

TEST_F(TeamScreensTest, RefuseAllAnswersEveryApplicationAndLeavesTheListToTheServer) {
    inTeam(1);
    // Set before the panel opens, so that the request page finds both applications when it is
    // chosen.
    XTeamCache::Instance()->_applications = {member(8, false), member(9, false)};
    open();
    panel()->setPage(1);
    // The panel gives its current page by its base type; the cast fails if page 1 is not the
    // request page.
    auto* requests = dynamic_cast<XTeamRequestLayer*>(panel()->page());
    ASSERT_NE(requests, nullptr);
    EXPECT_EQ(requests->list()->size(), 2);
    requests->onButtonRefuseAll();
    ASSERT_EQ(services.answers.size(), 2u);
    // Op 3 is the refusal, and each applicant gets an answer of its own.
    EXPECT_EQ(services.answers[0].m_op, 3);
    EXPECT_EQ(services.answers[1].m_applicant_id, 9);
    // Both entries stay until the server's replies remove them; the button only sends.
    EXPECT_EQ(XTeamCache::Instance()->_applications.size(), 2u);
    // Each call flips the setting, so two calls lead back to the starting value.
    requests->onCheckAuto();
    EXPECT_FALSE(XTeamCache::Instance()->_autoAccept);
    requests->onCheckAuto();
    EXPECT_TRUE(XTeamCache::Instance()->_autoAccept);
}

TEST_F(TeamScreensTest, TheInvitationListOffersOwnCountryPlayersWithoutATeam) {
    inTeam(1);
    // A function is handed over, not a list, so the invitation screen can ask for the players when
    // it builds its rows.
    setNearbyRoles([] {
        std::vector<proto::p_map_role> roles(4);
        for (int i = 0; i < 4; ++i) {
            roles[static_cast<std::size_t>(i)].m_role_id = 20 + i;
            roles[static_cast<std::size_t>(i)].m_faction_id = 1;
            // Category 4 lies outside the three schools, so the row has no class name to show.
            roles[static_cast<std::size_t>(i)].m_skin.m_category = 4;
        }
        roles[1].m_faction_id = 2;  // another country
        roles[2].m_team_id = 5;     // in a team
        return roles;
    });
    auto* invite = XTeamInviteLayer::create();
    ASSERT_NE(invite, nullptr);
    invite->show();
    ASSERT_EQ(invite->list()->size(), 2);
    auto* row = dynamic_cast<XTeamInviteItem*>(invite->list()->getItem(1));
    ASSERT_NE(row, nullptr);
    // Of 20 to 23, the second has another faction and the third has a team. That leaves 20 and 23,
    // so row 1 is role 23.
    EXPECT_EQ(row->roleId(), 23);
    EXPECT_TRUE(row->careerLabel()->getString().empty());
}

TEST_F(TeamScreensTest, AnInvitationRowNamesEachSchoolByItsClassName) {
    inTeam(1);
    setNearbyRoles([] {
        std::vector<proto::p_map_role> roles(3);
        for (int i = 0; i < 3; ++i) {
            roles[static_cast<std::size_t>(i)].m_role_id = 20 + i;
            roles[static_cast<std::size_t>(i)].m_faction_id = 1;
            // Categories 1 to 3, one for each school, in the order of the rows.
            roles[static_cast<std::size_t>(i)].m_skin.m_category = i + 1;
        }
        return roles;
    });
    auto* invite = XTeamInviteLayer::create();
    ASSERT_NE(invite, nullptr);
    invite->show();
    ASSERT_EQ(invite->list()->size(), 3);
    // The text id follows from the school: 1 reads text 12000061 and 3 reads 12000063, while the
    // row index is one less than the school.
    for (int school = 1; school <= 3; ++school) {
        auto* row = dynamic_cast<XTeamInviteItem*>(invite->list()->getItem(school - 1));
        ASSERT_NE(row, nullptr);
        // The second school once showed the escort's refusal of a dungeon, which shares its old text id.
        EXPECT_EQ(row->careerLabel()->getString(), textOf(TextId{12000060 + school})) << school;
        EXPECT_NE(row->careerLabel()->getString(), textOf(TextId{11000230})) << school;
    }
}

TEST_F(TeamScreensTest, FiguresFillTheirCellsBetweenTheNameAndTheLevelOrTheAcceptButton) {
    Figures figures;
    // Has to be registered before the page is built, because the cells ask for their figures while
    // being filled.
    setCharacterWorld(&figures);
    inTeam(1);
    XTeamCache::Instance()->_applications = {member(8, false)};
    auto* page = open();
    ASSERT_NE(page, nullptr);
    // Role 2, the first mate after the player, who leads and holds slot 0.
    auto* slot = page->slot(1);
    ASSERT_NE(slot->figure(), nullptr);
    const auto frame = frameOf(*slot->figure());
    // The whole cell's width but its rim, and never over the name or the level.
    EXPECT_GE(frame.size.width, XTeamItem::kSize.width * 0.8f);
    // The frame is measured in the cell's own coordinates, so the cell reaches from 0 to its
    // width.
    EXPECT_GE(frame.getMinX(), 0);
    EXPECT_LE(frame.getMaxX(), XTeamItem::kSize.width);
    // Y grows upwards: the name is above the figure and the level below it, so the frame has to
    // fit between the two.
    EXPECT_LE(frame.getMaxY(), slot->nameLabel()->getBoundingBox().getMinY());
    EXPECT_GE(frame.getMinY(), slot->levelLabel()->getBoundingBox().getMaxY());
    // Equal proportions mean that both axes got the same scale and the figure is not stretched.
    EXPECT_FLOAT_EQ(frame.size.width / frame.size.height, kFigureFrame.width / kFigureFrame.height);

    // The panel changes to the request page here; the slot of the team page is not used after
    // this.
    panel()->setPage(1);
    auto* requests = dynamic_cast<XTeamRequestLayer*>(panel()->page());
    ASSERT_NE(requests, nullptr);
    auto* applicant = dynamic_cast<XTeamRequestItem*>(requests->list()->getItem(0));
    ASSERT_NE(applicant, nullptr);
    ASSERT_NE(applicant->figure(), nullptr);
    const auto standing = frameOf(*applicant->figure());
    // Applicants' figures are held to the same width as the members' figures.
    EXPECT_GE(standing.size.width, XTeamItem::kSize.width * 0.8f);
    EXPECT_LE(standing.getMaxY(), applicant->nameLabel()->getBoundingBox().getMinY());
    // In a request cell the accept button takes the place of the level as the lower limit.
    EXPECT_GE(standing.getMinY(), applicant->acceptButton()->getBoundingBox().getMaxY());
    // The world registered above is a local of this test, so the pointer must be withdrawn before
    // it goes out of scope.
    setCharacterWorld(nullptr);
}

}  // namespace
