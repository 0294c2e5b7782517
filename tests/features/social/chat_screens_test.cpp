// The chat panel and the friend panel on the headless driver: the tabs a role's groups give, item links put in
// and sent in place of their names, the system tab, the insert panel's mission and maid cells, and a private line
// that needs someone to talk to.

#include <gtest/gtest.h>

#include "data/maid_tables.h"
#include "data/mission_tables.h"
#include "data/social_tables.h"
#include "features/character/role_cache.h"
#include "features/items/sample_bag.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/big_face.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_panel.h"
#include "features/social/chat/chat_widget.h"
#include "features/social/friends/friend_panel.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "platform/engine/caches.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_tos.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "support/driver.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace {

// Each test opens real panels on a headless driver and acts on them as a player would, by tapping
// or calling their handlers. The lambda given to driver.show first fills the shared caches and
// tables and then creates the panel, because the panel builds itself from what they hold.
// driver.step then runs frames so the layout can be measured and touched. What a panel sends or
// refuses is read back from services, which records messages and toasts. The caches are
// singletons, so a test sets the role fields it depends on.
class ChatScreensTest : public ModelTest {
protected:
    // The body of a destructor runs before the members are destroyed, so the panels close while
    // driver and host still exist. Closing them later would leave layers pointing at a host that
    // is gone.
    ~ChatScreensTest() override { LayerManager::Instance()->closeAllPanel(); }
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
};

TEST_F(ChatScreensTest, TheTabsFollowTheGroupsAndAnInsertedItemIsSentAsItsLink) {
    XChatFullLayer* panel = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        auto& base = XRoleCache::Instance()->_role.m_base;
        base.m_family_id = 7;
        // A team id of 0 means no team, while family 7 and faction 1 are groups the role does
        // have. This decides which tabs exist further down.
        base.m_team_id = 0;
        base.m_faction_id = 1;
        XRoleCache::Instance()->_role.m_attr.m_level = 30;
        XChatManager::Instance()->MessageClear(kChatAll);
        XChatManager::Instance()->_currentChannel = kChatTeam;  // the team was left since
        panel = XChatFullLayer::create();
        panel->show();
    });
    driver.step(2);
    // The stored channel was the team's, which has no tab now, so opening the panel has to move
    // the choice to the world channel. Otherwise the line sent later would go to a channel that
    // the panel does not show.
    EXPECT_EQ(XChatManager::Instance()->_currentChannel, kChatWorld);
    EXPECT_EQ(panel->tab(kChatTeam), nullptr);
    // The tabs stand 68 apart from 500 downwards: 500, 432, 364, 296, 228. The absent team tab
    // leaves no gap in the column.
    const std::pair<int, float> column[] = {
        {kChatSystem, 500}, {kChatMap, 432}, {kChatFamily, 364}, {kChatFaction, 296}, {kChatWorld, 228}};
    for (const auto& [channel, y] : column) {
        ASSERT_NE(panel->tab(channel), nullptr) << channel;
        EXPECT_EQ(panel->tab(channel)->getPositionY(), y) << channel;
    }

    proto::m_goods_show_goods_toc shown;
    auto sword = items_sample::sampleGoods(31, 10011301);
    // The same item is shown twice to tell the two stores apart. The link map is keyed by the
    // bracketed name and keeps one entry, while the text box receives the name twice.
    shown.m_goods = {sword, sword};
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_goods_show_goods_toc::kName, &shown);
    EXPECT_EQ(panel->links().size(), 1u);
    const std::string name = "[" + sword.m_display_name + "]";
    EXPECT_EQ(panel->textBox()->getText(), name + name);
    panel->onButtonSend();
    const auto sent = services.sentOf<proto::m_chat_in_channel_tos>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_channel, "channel_world");
    // Sending swaps the first name for its markup, so the content opens with the font tag and
    // still ends with the second name as plain text. The map is emptied by the same send, so a
    // later line cannot pick up an old link.
    EXPECT_EQ(sent[0].m_content.find("<font color=\"0x"), 0u);
    EXPECT_NE(sent[0].m_content.find("event:viewitem,31"), std::string::npos);
    EXPECT_EQ(sent[0].m_content.substr(sent[0].m_content.size() - name.size()), name) << "only the first name links";
    EXPECT_TRUE(panel->links().empty());

    // The system tab shows the stored texts and takes no line; switching tabs empties the box.
    panel->textBox()->setText("typed");
    panel->changeChannel(kChatSystem);
    EXPECT_EQ(panel->textBox()->getText(), "");
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    EXPECT_NE(panel->systemList(), nullptr);
}

// Builds only the fields that decide whether and where a mission is listed; the rest keep their
// defaults.
proto::p_mission_info mission(int id, int type, int step) {
    proto::p_mission_info m;
    m.m_id = id;
    m.m_type = type;
    m.m_step = step;
    return m;
}

TEST_F(ChatScreensTest, TheMissionPageListsTheMissionsUnderWayAndACellLightsWhilePressed) {
    XChatWidget* widget = nullptr;
    std::vector<std::pair<std::string, std::string>> inserted;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        data::XMissionXml::Instance()->loadXml();
        data::XMaidXml::Instance()->loadXml();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
        XRoleCache::Instance()->_role.m_attr.m_level = 5;
        // Steps index the statuses from 0, so the last step is the size less one. Reading it from
        // the table keeps the test right if the mission gains a step.
        const int last = static_cast<int>(data::XMissionXml::Instance()->getData(1002)->statuses.size()) - 1;
        boost::intrusive_ptr<proto::m_mission_list_toc> list(new proto::m_mission_list_toc());
        // Under way, not begun, at its last step, above the role's level, and one the tables lack.
        list->m_missions = {mission(2001, 2, 1), mission(1003, 1, 0), mission(1002, 1, last),
                            mission(1011, 1, 1), mission(1002, 1, 1), mission(999999, 1, 1)};
        XMissionCache::Instance()->setMissionList(list);
        widget = XChatWidget::create();
        widget->setCallback(
            [&](const std::string& display, const std::string& markup) { inserted.emplace_back(display, markup); });
        widget->show();
        widget->onListItemSelected(kWidgetTask);
    });
    driver.step(2);
    auto* page = widget->page();
    ASSERT_NE(page, nullptr);
    // Of the six entries only 2001 at step 1 and 1002 at step 1 remain. 1002 has type 1 and comes
    // first, although 2001 with type 2 was sent before it.
    ASSERT_EQ(page->list()->size(), 2) << "the main missions come before the side ones";
    auto* first = dynamic_cast<XCWidgetTaskItem*>(page->list()->getItem(0));
    ASSERT_NE(first, nullptr);
    // The driver takes world positions, so a point inside the cell is converted first. This works
    // only after the steps above have placed the list.
    const auto at = first->convertToWorldSpace({80, 40});
    driver.touchDown(at);
    EXPECT_TRUE(first->highlighted());
    driver.touchUp(at);
    EXPECT_FALSE(first->highlighted());
    // One press and release gives exactly one insertion, made of the plain name for the text box
    // and the markup that replaces it on sending.
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].first, "[" + data::XMissionXml::Instance()->getData(1002)->name + "]");
    EXPECT_EQ(inserted[0].second.find("<a href=\"event:taskinfo,1002,"), 0u) << inserted[0].second;

    // A maid card whose record is missing stays empty.
    auto* card = XCWidgetMaidItem::create(999999, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getChildrenCount(), 0u);
}

TEST_F(ChatScreensTest, TheBigFacePickerOutlivesTheQuickTapsOfTheClickThatOpenedIt) {
    std::vector<std::string> picked;
    // The picker is looked up by its tag on each call, because every opening makes a new one and a
    // kept pointer would outlive its layer. A null result means that it is closed.
    const auto picker = [] {
        return dynamic_cast<XBigFace*>(LayerManager::Instance()->getDialogByTag(XBigFace::kTag));
    };
    const auto open = [&] {
        if (auto* faces = XBigFace::create()) {
            faces->setCallback([&](const std::string& markup) { picked.push_back(markup); });
            faces->push();
        }
    };
    XLayer* hud = nullptr;
    driver.show([&](engine::Scene& scene) {
        data::XTalkFaceXml::Instance()->loadXml();
        hud = XLayer::create();
        scene.addChild(hud);
        open();
    });
    driver.step(2);
    ASSERT_NE(picker(), nullptr);
    const auto* face = picker()->layout()->getChildByName("aniface01");
    ASSERT_NE(face, nullptr);
    // The position is copied out while the picker is open; the face node must not be used after
    // the close that follows.
    const engine::Vec2 onFace = mirewood_test::Driver::centreOf(*face);
    picker()->close();
    driver.step();
    // The HUD's button lies under a face, or beside the faces, where a tap closes the picker.
    for (const engine::Vec2 spot : {onFace, engine::Vec2{30, 30}}) {
        auto* button = hud->addButton({"data/commonui/close1.png"}, XPlace(spot, {0.5f, 0.5f}), open);
        driver.step();
        const std::size_t before = picked.size();
        // The first tap presses the button and opens the picker, and the next two land on the
        // picker itself. They must neither choose a face nor close it, so the picker is still
        // there and the count of picks is unchanged.
        driver.tripleTap(spot);
        EXPECT_NE(picker(), nullptr) << spot.x;
        EXPECT_EQ(picked.size(), before) << spot.x;
        // This separate tap closes the picker at both spots, but only the one on the face picks
        // something. That is why the total after the loop is 1 and not 2.
        driver.tap(spot);  // a tap of its own
        EXPECT_EQ(picker(), nullptr) << spot.x;
        // Without this the first button would stay in the HUD during the second round.
        button->removeFromParent();
    }
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(ChatScreensTest, APrivateLineOrVoiceWithNoOneChosenIsRefused) {
    XFriend* panel = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        panel = XFriend::create();
        panel->show();
    });
    driver.step(2);
    panel->textBox()->setText("hello?");
    panel->onButtonSend();
    panel->sendPrivate("yv_voice_msg_|http://127.0.0.1:8080/voice/clip?id=1|900|(voice)");
    // The typed line and the voice text take different ways in, yet each is refused with the same
    // toast, and nothing reaches the server.
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"T11000247", "T11000247"}));
    EXPECT_TRUE(services.sentOf<proto::m_chat_in_pairs_tos>().empty());
}

TEST_F(ChatScreensTest, APickerLeftOpenByAClosedFriendPanelInsertsNothing) {
    XFriend* panel = nullptr;
    driver.show([&](engine::Scene&) {
        // The game loads the face sheet at start; the picker's face page draws from it.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
        items_sample::fillSampleBag(host);
        panel = XFriend::create();
        panel->show();
    });
    driver.step(2);
    panel->textBox()->setText("kept");
    panel->onButtonWidget();
    driver.step(1);
    auto* picker = dynamic_cast<XChatWidget*>(LayerManager::Instance()->getDialogByTag(XChatWidget::kTag));
    ASSERT_NE(picker, nullptr);
    // Both layers are used after the panel closes, so these references keep them alive. Without
    // them the last lines could read freed objects instead of testing the callback.
    engine::Ptr<XChatWidget> holdPicker(picker);
    engine::Ptr<XFriend> holdPanel(panel);
    // The friend panel closes while its picker stays open: a face picked then goes into no closed panel.
    LayerManager::Instance()->close(panel);
    driver.step(2);
    // The choice is made straight through the picker's handler, so the outcome depends only on
    // whether its callback still reaches the closed panel.
    picker->onWidgetSelected("[face]", "<img src=\"face1.png\"/>");
    EXPECT_EQ(panel->textBox()->getText(), "kept");
}

}  // namespace
