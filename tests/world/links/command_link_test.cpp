/*
 * Performs links as text through event::parse and checks what they lead to: a path or route, a
 * request sent, a toast or an open panel. The result of parse tells whether the link was taken up,
 * not whether it succeeded, so a request refused with a toast still counts as true. The role's
 * state is set directly in the role cache, and toasts are compared by text id. Some tests change
 * the shared game config and put it back, as it outlives them.
 */
#include <string>

#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "features/character/role_cache.h"
#include "features/social/social_tags.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_tos.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_enter_tos.h"
#include "protocol/messages/family_country/m_family_apply_add_tos.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "ui/layer_manager.h"
#include "world/links/command_link.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

class CommandLinkTest : public WorldTest {
protected:
    proto::p_role_base& base() { return XRoleCache::Instance()->_role.m_base; }
    // A walk shows as a path on this map or as way points still to come, so both are checked.
    bool walking() const { return !own()->getRunPath().empty() || !XWorld::Instance()->moveWayPoints().empty(); }
};

constexpr const char* kNotOpen = "This is not open yet.";

TEST_F(CommandLinkTest, TextBeforeTheMarkerIsIgnoredAndEmptyLinksDoNothing) {
    enterMap(10102, 3, 22);
    EXPECT_FALSE(event::parse("no link here"));
    EXPECT_FALSE(event::parse("the end event:"));
    EXPECT_FALSE(event::parse("event:,,,"));
    EXPECT_FALSE(event::parse("event:no_such_command,1"));
    EXPECT_FALSE(walking());
    // The same map with proper arguments does walk, which shows that the links above failed by
    // their own text.
    EXPECT_TRUE(event::parse("see event:gotomap,10102,10,22"));
    ASSERT_FALSE(own()->getRunPath().empty());
    EXPECT_EQ(own()->getRunPath().back(), (XPoint2D{10, 22}));
}

TEST_F(CommandLinkTest, ArgumentCountsDecideAndTooFewDoNothing) {
    enterMap(10102, 3, 22);
    // Four tokens, the empty piece dropped: kind 5001 to (7, 20) on the role country's map.
    data::XMonsterXml::Instance();
    EXPECT_TRUE(event::parse("event:gotomonster,5,7"));
    // The link is accepted although no walk begins.
    EXPECT_FALSE(walking());
    // Each lacks at least one argument its command needs. Some have several already, as
    // "event:openui,maidgrowup", because the count depends on the screen named.
    const char* tooFew[] = {"event:transfer,1,2",  "event:gotomap,10102,4", "event:openui",   "event:taskinfo,1,2,a",
                            "event:dostory",       "event:jionteam",        "event:tutorial", "event:openui,maidgrowup",
                            "event:gotocollect,1", "event:close_panel"};
    for (const char* link : tooFew) {
        EXPECT_FALSE(event::parse(link)) << link;
    }
    EXPECT_FALSE(walking());
    // Too few arguments are refused silently, with neither a request nor a toast.
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_TRUE(recorder.toasts.empty());
}

TEST_F(CommandLinkTest, WhileKeepingAStallOnlyTheItemLinkWorks) {
    enterMap(10102, 3, 22);
    // Status 5 is the stall state, in which the item link alone gets through.
    base().m_status = 5;
    EXPECT_TRUE(event::parse("event:viewitem,12"));
    EXPECT_TRUE(recorder.sentAny("m_chat_get_goods_tos"));
    EXPECT_FALSE(event::parse("event:gotomap,10102,10,22"));
    // An unknown command gets the stall's toast too, so the stall is checked before the command is
    // looked up.
    EXPECT_FALSE(event::parse("event:whatever"));
    EXPECT_EQ(recorder.toasts, (std::vector<std::string>{"11000229", "11000229"}));
    EXPECT_FALSE(walking());
}

TEST_F(CommandLinkTest, ScriptsRunOnlyFromTheGamesScriptFolder) {
    enterMap(10102, 3, 22);
    // In turn: an absolute path, a path that begins in the script folder but climbs out, a drive
    // path with a backslash, and a relative path to another folder.
    const char* refused[] = {"event:dostory,/etc/passwd", "event:dostory,script/../../home/x.lua",
                             "event:showjhlltips,C:\\x.lua", "event:dostory,data/photo.png"};
    for (const char* link : refused) EXPECT_FALSE(event::parse(link)) << link;
    // A refused path shows no toast, which sets it apart from the accepted script below.
    EXPECT_TRUE(recorder.toasts.empty());
    EXPECT_TRUE(event::parse("event:dostory,script/story/first.lua"));
    EXPECT_EQ(recorder.toasts, std::vector<std::string>{kNotOpen});  // no HUD here to play the story
}

TEST_F(CommandLinkTest, LinksThatWalkNeedTheOwnCharacter) {
    // No map has been entered, so there is no own character to walk.
    EXPECT_FALSE(event::parse("event:gotomap,10102,10,22"));
    EXPECT_FALSE(event::parse("event:gotonpc,1020101"));
    EXPECT_FALSE(event::parse("event:transfer,10102,10,22,0"));
    EXPECT_FALSE(event::parse("event:openui,stall"));
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(CommandLinkTest, RequestsAndTheirRefusals) {
    enterMap(10102, 3, 22);
    EXPECT_TRUE(event::parse("event:jionteam,44"));
    EXPECT_TRUE(event::parse("event:jionfamily,3"));
    EXPECT_TRUE(event::parse("event:enterdungoen,8"));
    EXPECT_EQ(recorder.sent,
              (std::vector<std::string>{"m_team_apply_tos", "m_family_apply_add_tos", "m_jh_fb_enter_tos"}));
    // The same three links follow with the role already in a team, in a family and on escort. The
    // recorder is emptied so that only their effects count.
    recorder.clear();
    base().m_team_id = 2;
    base().m_family_id = 3;
    base().m_is_yabiao = true;
    EXPECT_TRUE(event::parse("event:jionteam,44"));
    EXPECT_TRUE(event::parse("event:jionfamily,3"));
    EXPECT_TRUE(event::parse("event:enterdungoen,8"));
    EXPECT_TRUE(recorder.sent.empty());
    // One toast per link, in order: team, family, escort. The links are still true because they
    // were understood.
    EXPECT_EQ(recorder.toasts, (std::vector<std::string>{"11005102", "11005029", "11002070"}));
}

TEST_F(CommandLinkTest, TheOwnStallIsOpenedOnlyInTheOwnCapital) {
    enterMap(10102, 3, 22);
    XWorld::Instance()->_mapType = 1;
    EXPECT_TRUE(event::parse("event:openui,stall"));
    XWorld::Instance()->_mapType = 0;
    EXPECT_TRUE(event::parse("event:openui,stall"));  // not the capital
    // The role is still outside the capital, but a missing country is reported first: the toast is
    // 11002076, not 11002075.
    base().m_faction_id = 0;
    EXPECT_TRUE(event::parse("event:openui,stall"));
    base().m_faction_id = 7;  // no such country: no capital either
    EXPECT_TRUE(event::parse("event:openui,stall"));
    // In order: map type 1, a map that is not the capital, country 0 and country 7. The last two
    // give the same text.
    EXPECT_EQ(recorder.toasts, (std::vector<std::string>{"11002077", "11002075", "11002076", "11002076"}));

    recorder.clear();
    base().m_faction_id = 1;
    // Country 1 has its capital on map 10201, so the checks above pass and only the gate can
    // refuse.
    enterMap(10201, 23, 43);
    // The gate asks for level 50, which the test's role does not have.
    data::XGameConfigXml::Instance()->openUI.Stall = {.level = 50, .taskid = 0, .state = 0};
    EXPECT_TRUE(event::parse("event:openui,stall"));
    EXPECT_EQ(recorder.toasts, std::vector<std::string>{"12000002"});  // the gate's text
    EXPECT_FALSE(walking());
    // An empty gate asks for nothing, so the link now leads to a walk.
    data::XGameConfigXml::Instance()->openUI.Stall = {};
    EXPECT_TRUE(event::parse("event:openui,stall"));
    EXPECT_TRUE(walking());  // to the nearest stall tile
}

TEST_F(CommandLinkTest, ALinkThatLeadsBackToItselfStops) {
    enterMap(10102, 3, 22);
    auto& link = data::XGameConfigXml::Instance()->jhll.icon_event;
    const std::string saved = link;
    // The config's link names the same screen as the link being performed, so following it leads
    // back to the start. Without a stop the parse would never return.
    link = "event:openui,fb_jiang_hu,1";
    EXPECT_TRUE(event::parse("event:openui,fb_jiang_hu,99"));
    // The config is shared with later tests. EXPECT does not leave the test on a failure, so this
    // line is still reached.
    link = saved;
}

TEST_F(CommandLinkTest, AnOpenUiLinkOpensItsScreenOrIsRefused) {
    enterMap(10102, 3, 22);
    recorder.clear();
    EXPECT_TRUE(event::parse("event:openui,friend"));
    EXPECT_NE(LayerManager::Instance()->getDialogByTag(social::kTagFriendPanel), nullptr);
    EXPECT_TRUE(recorder.toasts.empty());
    LayerManager::Instance()->closePanel(social::kTagFriendPanel);
    recorder.clear();
    EXPECT_TRUE(event::parse("event:openui,vip"));
    // An unknown screen is refused with false alone, while the known one above is true; neither
    // shows a toast.
    EXPECT_FALSE(event::parse("event:openui,no_such_screen"));
    EXPECT_TRUE(recorder.toasts.empty());
}

TEST_F(CommandLinkTest, TheItemScreensOpenAsPages) {
    enterMap(10102, 3, 22);
    auto& wash = data::XGameConfigXml::Instance()->openUI.wash;
    const auto savedGate = wash;
    // Emptied so that no condition on the role keeps the wash screen shut.
    wash = {};
    const std::pair<const char*, int> screens[] = {{"event:openui,bag", 12001},
                                                   {"event:openui,piece", 32500},
                                                   {"event:openui,boost_wash", 15020},
                                                   {"event:openui,skill", 14060}};
    for (const auto& [link, tag] : screens) {
        recorder.clear();
        EXPECT_TRUE(event::parse(link)) << link;
        EXPECT_NE(LayerManager::Instance()->getDialogByTag(tag), nullptr) << link;
        EXPECT_TRUE(recorder.toasts.empty()) << link;
        // Closed before the next link, so that each screen is opened from the same state.
        LayerManager::Instance()->closePanel(tag);
    }
    wash = savedGate;
}

TEST_F(CommandLinkTest, AWalkToAnNpcTwoMapsAwayGoesThroughTheField) {
    enterMap(10101, 18, 11);
    EXPECT_TRUE(event::parse("event:gotonpc,1020101"));
    // The route holds only the next jump and the goal. The jump after that is worked out on the
    // next map.
    const auto& route = XWorld::Instance()->moveWayPoints();
    ASSERT_EQ(route.size(), 2u);
    EXPECT_EQ(route[0].map, 10101);
    EXPECT_EQ(route[0].x, 34);  // the jump to the field
    EXPECT_EQ(route[0].y, 14);
    EXPECT_EQ(route[1].type, XWP_NPC);
    EXPECT_EQ(route[1].targetId, 1020101);
    ASSERT_FALSE(own()->getRunPath().empty());
    // The path on this map ends at the jump of the first way point, not at the goal.
    EXPECT_EQ(own()->getRunPath().back(), (XPoint2D{34, 14}));

    // On the field the route goes on to the capital's jump.
    enterMap(10102, 3, 22);
    // The character was put on the field without walking through the jump, so the route is
    // advanced by hand here, as a map entry does in play.
    EXPECT_TRUE(XWorld::Instance()->advanceMoveWayPoints());
    const auto& next = XWorld::Instance()->moveWayPoints();
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front().map, 10102);
    // The front is now the field's own jump, while the back still names the NPC.
    EXPECT_EQ(next.front().x, 54);
    EXPECT_EQ(next.back().targetId, 1020101);

    // In the capital the last step walks up to the NPC, stopping two tiles short.
    enterMap(10201, 23, 43);
    XWorld::Instance()->advanceMoveWayPoints();
    ASSERT_NE(ObjectManager::Instance()->getNpc(1020101), nullptr);
    const auto path = own()->getRunPath();
    ASSERT_FALSE(path.empty());
    // The path ends near the NPC's tile (23, 19), so a distance of up to 2 is accepted.
    EXPECT_LE(MyCharacter::checkDistance(path.back(), {23, 19}), 2);
}

TEST_F(CommandLinkTest, EveryLinkOfTheSampleGuideBookIsOneTheGameCarriesOut) {
    enterMap(10101, 20, 20);
    auto* book = data::XGuideBookXml::Instance();
    book->loadXml();
    int links = 0;
    for (const auto* topics : {&book->miji(), &book->lilian()}) {
        // The links run one after another in the same world, so each starts from what the earlier
        // ones left behind.
        for (const auto& [id, topic] : *topics) {
            for (const auto& item : topic.items) {
                // Items without a link are plain text and are not counted.
                if (item.event.empty()) continue;
                ++links;
                EXPECT_TRUE(event::parse(item.event)) << item.desc << ": " << item.event;
            }
        }
    }
    // Without this minimum, a book that loaded empty would pass with no link checked.
    EXPECT_GE(links, 3);
    book->clear();
}

}  // namespace
}  // namespace world_testing
