// The actions on another player and the target head's menu of them, through real taps on the headless driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "features/character/role/role_func.h"
#include "features/character/role_cache.h"
#include "features/social/friends/friend_cache.h"
#include "features/support/model_fixture.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_state_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/team_ranking/m_team_invite_tos.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/tips.h"

namespace {

// Checks the actions one player can take on another, and the target menu that offers them, by what
// ends up in two places: the requests recorded by the fake services and the layers held by the
// layer manager. The fixture seeds the shared friend cache with one id for each relation, and
// leaves one id in no list. A test then calls an action directly or opens the menu and taps it,
// steps the driver and reads the recorded requests. The caches and the layer manager are
// singletons that outlive a test, so the fixture sets them up and clears them again.
constexpr int kFriendId = 501;
constexpr int kEnemyId = 502;
constexpr int kStrangerId = 503;
constexpr int kNobodyId = 504;

// Adds nothing to XRoleFunc; it gives the fixture an object of its own on which to call the
// inherited actions.
class Actions : public XRoleFunc {};

class RoleFuncTest : public ::testing::Test {
protected:
    // The friend list goes in through the same receive call a server answer would use: 501 with
    // relation 1 and 502 with relation 2. 503 is added as a stranger, and 504 is left out on
    // purpose, so the lookup and menu tests have an id that no list knows.
    RoleFuncTest() {
        features::setGameServices(&services);
        auto list = boost::intrusive_ptr<proto::m_friend_list_toc>(new proto::m_friend_list_toc);
        for (const auto& [id, relation] : {std::pair{kFriendId, 1}, std::pair{kEnemyId, 2}}) {
            proto::p_friend_info known;
            known.m_role_id = id;
            known.m_role_name = "Known" + std::to_string(id);
            known.m_relation = relation;
            list->m_friends.push_back(known);
        }
        // Clearing comes first because the cache is shared by the tests of the process; an entry
        // left by another one could make 504 known.
        XFriendCache::Instance()->clear();
        XFriendCache::Instance()->recv_friend_list(list);
        XFriendCache::Instance()->addStranger(kStrangerId, 2, "Passer", 2);
        // Team 0 means no team, the state from which the team test starts before it sets team 33.
        XRoleCache::Instance()->_role.m_base.m_team_id = 0;
        XRoleCache::Instance()->_role.m_base.m_role_id = 7;
        driver.show([](engine::Scene&) {});
    }
    // The box and the menu must be closed here, or the next test would find them by tag. The
    // services pointer is taken back in the body because the member it points to is destroyed
    // right after it.
    ~RoleFuncTest() override {
        LayerManager::Instance()->closePanel(XRoleHeadMenu::kTag);
        LayerManager::Instance()->closePanel(XTipsLayer::kTag);
        XFriendCache::Instance()->clear();
        features::setGameServices(nullptr);
    }
    // Null when no layer has the tag or when it is of another type, so a test can use it to prove
    // that no box opened.
    static XTipsLayer* box() {
        return dynamic_cast<XTipsLayer*>(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag));
    }
    /// The menu's button captions, top first.
    static std::vector<std::string> menuCaptions() {
        // The sort key is the negated height, so an ascending sort puts the highest button first:
        // heights 300 and 200 become -300 and -200. Buttons at equal heights would fall back to
        // the order of their captions.
        std::vector<std::pair<float, std::string>> rows;
        if (auto* menu = LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag)) {
            for (const auto& child : menu->getChildren()) {
                if (auto* button = dynamic_cast<XDropDownButton*>(child.get())) {
                    rows.emplace_back(-button->getPositionY(), button->getLabel()->getString());
                }
            }
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> captions;
        for (const auto& row : rows) captions.push_back(row.second);
        return captions;
    }

    mirewood_test::Driver driver;
    FakeServices services;
    Actions actions;
};

// A zero id or an empty name ends an action early. The missing box covers the actions that ask
// first, and the empty request list covers those that send at once.
TEST_F(RoleFuncTest, EmptyKeysDoNothing) {
    actions.del(0, "Someone");
    actions.black("");
    actions.add("");
    actions.team(0);
    actions.view(0);
    actions.chat(0);
    // The longer form gets a usable name here, so it is the zero id alone that must stop it.
    actions.chat(0, 1, "Someone", 1);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(services.sent.empty());
}

TEST_F(RoleFuncTest, DeleteAndBlackListAskFirstAndCancelSendsNothing) {
    actions.del(kFriendId, "Known501");
    ASSERT_NE(box(), nullptr);
    EXPECT_NE(box()->messageLabel()->getString().find("Known501"), std::string::npos);
    // The frame is stepped before the check, so a request sent a little later than the click would
    // be caught too.
    box()->onButtonClickAskCancel(nullptr);
    driver.step();
    EXPECT_TRUE(services.sent.empty());

    actions.del(kFriendId, "Known501");
    // The box is looked up again for each question, since the cancelled one no longer answers for
    // the new request.
    box()->onButtonClickAskOk(nullptr);
    driver.step();
    ASSERT_EQ(services.sentOf<proto::m_friend_delete_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_friend_delete_tos>()[0].m_role_id, kFriendId);

    actions.black("Known501");
    box()->onButtonClickAskOk(nullptr);
    driver.step();
    ASSERT_EQ(services.sentOf<proto::m_friend_black_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_friend_black_tos>()[0].m_role_name, "Known501");

    // No box is answered between this call and the check: a friend request goes out at once,
    // unlike a deletion or a blacklisting.
    actions.add("Newcomer");
    ASSERT_EQ(services.sentOf<proto::m_friend_request_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_friend_request_tos>()[0].m_role_name, "Newcomer");
}

TEST_F(RoleFuncTest, TeamAsksForTheStateWithoutATeamAndInvitesWithOne) {
    actions.team(kNobodyId);
    ASSERT_EQ(services.sentOf<proto::m_role2_state_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_role2_state_tos>()[0].m_type, 1);
    EXPECT_EQ(services.sentOf<proto::m_role2_state_tos>()[0].m_role_id, kNobodyId);
    EXPECT_TRUE(services.sentOf<proto::m_team_invite_tos>().empty());

    // The same call with the same id now takes the other path. The state requests still number one
    // at the end, which proves that the invitation replaces the state question and does not follow
    // it.
    XRoleCache::Instance()->_role.m_base.m_team_id = 33;
    actions.team(kNobodyId);
    ASSERT_EQ(services.sentOf<proto::m_team_invite_tos>().size(), 1u);
    const auto invite = services.sentOf<proto::m_team_invite_tos>()[0];
    EXPECT_EQ(invite.m_role_id, kNobodyId);
    EXPECT_EQ(invite.m_kind, 0);
    EXPECT_EQ(invite.m_team_id, 33);
    EXPECT_EQ(services.sentOf<proto::m_role2_state_tos>().size(), 1u);
}

TEST_F(RoleFuncTest, ChatLooksUpOnlyPlayersThatNeitherListKnows) {
    // One id from the friend list and one from the strangers: either is enough to chat without
    // asking the server.
    actions.chat(kFriendId);
    actions.chat(kStrangerId);
    EXPECT_TRUE(services.sentOf<proto::m_role2_getroleattr_tos>().empty());
    actions.chat(kNobodyId);
    ASSERT_EQ(services.sentOf<proto::m_role2_getroleattr_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_role2_getroleattr_tos>()[0].m_role_id, kNobodyId);
    EXPECT_EQ(services.sentOf<proto::m_role2_getroleattr_tos>()[0].m_type, 2);

    // This form brings the player's details along, so the id is stored as a stranger directly. The
    // count of attribute requests stays at one from the call before.
    actions.chat(kNobodyId, 3, "Wanderer", 3);
    EXPECT_TRUE(XFriendCache::Instance()->isStranger(kNobodyId));
    EXPECT_EQ(services.sentOf<proto::m_role2_getroleattr_tos>().size(), 1u);
}

TEST_F(RoleFuncTest, TheTargetMenuOffersTheButtonsOfTheRelation) {
    const auto t = [](int id) { return textOf(TextId{id}); };
    struct Case {
        int roleId;
        std::vector<int> buttons;
    };
    // The ids stand in the order expected from top to bottom. The friend gets 12000101 where the
    // unknown player gets 12000106, and the enemy keeps four buttons, among them 12000105, which
    // the unknown player lacks.
    const Case cases[] = {
        {kFriendId, {12000100, 12000101, 12000102, 12000108, 12000103, 12000104, 12000105, 12000107}},
        {kEnemyId, {12000102, 12000103, 12000105, 12000107}},
        {kNobodyId, {12000100, 12000106, 12000102, 12000108, 12000103, 12000104, 12000107}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roleId);
        nav::openTargetMenu(c.roleId, "Someone", 1, 1, 300, 500);
        driver.step();
        std::vector<std::string> expected;
        for (int id : c.buttons) expected.push_back(t(id));
        EXPECT_EQ(menuCaptions(), expected);
        auto* menu = LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag);
        ASSERT_NE(menu, nullptr);
        // The position is the lower edge, so position plus height is the upper one. It must be 500
        // for eight buttons as for four: a longer menu grows downwards.
        EXPECT_FLOAT_EQ(menu->getPositionY() + menu->getContentSize().height, 500);
        // The menu is closed before the next case, so that the lookup by tag cannot return the one
        // just checked.
        LayerManager::Instance()->closePanel(XRoleHeadMenu::kTag);
        driver.step();
    }
}

TEST_F(RoleFuncTest, AMenuButtonRunsItsActionAndATapClosesTheMenu) {
    nav::openTargetMenu(kNobodyId, "Someone", 1, 1, 300, 500);
    driver.step();
    // 12000106 is offered for an id that no list knows. The request must carry the name given to
    // openTargetMenu, as there is no cache entry to take it from.
    ASSERT_TRUE(driver.tapText(textOf(TextId{12000106})));
    driver.step();
    ASSERT_EQ(services.sentOf<proto::m_friend_request_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_friend_request_tos>()[0].m_role_name, "Someone");
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag), nullptr);
}

}  // namespace
