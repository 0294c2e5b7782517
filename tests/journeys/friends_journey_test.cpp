// Two friends on one server, each step through the buttons a player meets: the player (of no country yet) is told
// by the stall button to choose a country first, chooses Xixia, opens a stall on Mirehold's market stones from the
// same button and sells to the second player (a bare game link), the gold leaving the buyer and reaching the
// seller; then the family button, open once the capital's missions are reached, leads to the family that the second
// player founded, the player applies and the head's acceptance makes the player a member. And the other way round
// for friendship: the second player's request arrives as a letter, and accepted from it, each lists the other. And
// "Talk to Head" on the family list, before the player knows the head, opens the private chat with the head, even
// while a stranger's unread line waits on the friend panel. A request the second player refuses is told to the asker,
// and a whisper from the second player marks the chat bubble of the HUD until the friends are opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "features/character/role_cache.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_listing.h"
#include "features/family/country/country_select.h"
#include "features/family/family/family_list.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/friends/friend_panel.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_layer.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "hud/panels/main_menu.h"
#include "hud/tutorial/guide_panels.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "journeys/two_player_steps.h"
#include "journeys/ways_in.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "protocol/messages/family_country/m_family_create_toc.h"
#include "protocol/messages/family_country/m_family_create_tos.h"
#include "protocol/messages/role/m_role_stall_buy_toc.h"
#include "protocol/messages/role/m_role_stall_buy_tos.h"
#include "protocol/messages/role/m_role_stall_guangtan_toc.h"
#include "protocol/messages/role/m_role_stall_guangtan_tos.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_rows.h"
#include "support/node_finder.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/notices.h"
#include "ui/text_field.h"
#include "ui/text_format.h"
#include "ui/toast.h"

namespace mirewood_test {
namespace {

constexpr int kXixia = 2;
constexpr int kStarStone = 40010002;
// The friend panel's tag on the dialog stack.
constexpr int kFriendPanel = 14000;
constexpr int kBuyersGold = 5000;
const char* const kFamilyName = "ReedLanterns";

/// The second player: of Xixia, of the level and with the bound gold that founding a family asks for, and gold to
/// buy with.
const OtherRole kFriend{.account = "rowan", .name = "Rowan", .prepare = [](server::Role& role) {
                            role.numbers["country"] = kXixia;
                            role.numbers["level"] = 40;
                            auto store = server::ItemStore::load(role);
                            store.goldBind = 600000;
                            store.gold = kBuyersGold;
                            store.save(role);
                        }};

template <class T>
T* panel(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

commerce::XStallParentLayer* ownStall() {
    return panel<commerce::XStallParentLayer>(commerce::XStallParentLayer::kTag);
}

/// The toast waits in the queue or shows.
bool toasted(Driver& driver, const std::string& text) {
    return driver.waitFor(
        [&] {
            const auto& queue = XTimerTips::Instance()->queue();
            return std::find(queue.begin(), queue.end(), text) != queue.end() || driver.findText(text) != nullptr;
        },
        24, text);
}

bool toasted(Driver& driver, TextId id) {
    return toasted(driver, textOf(id));
}

/// Taps the HUD's friends button (the social bubble).
void tapFriendsButton(Driver& driver) {
    ASSERT_TRUE(driver.tapPicture("data_uiframe_mainui_friends1.png"));
}

/// A new role of the level, holding that mission of the main line, in play with nothing open.
bool playAt(JourneyFixture& journey, int level, int mission) {
    const bool entered = enterWithNewRole(journey, [level, mission](server::Role& role) {
        role.numbers["level"] = level;
        server::missions::saveHeld(role, {server::missions::Held{.id = mission}});
    });
    if (!entered || !waitForPlay(journey.driver())) return false;
    journey.driver().step(24);
    LayerManager::Instance()->closeAllPanel();
    return true;
}

/// Opens the main menu from the role head and taps the button that draws `face`. A notice that floats over the head
/// takes the tap while it shows, so the head is tapped again until the menu opens.
void tapMenuButton(Driver& driver, const char* face) {
    engine::Vec2 head;
    ASSERT_TRUE(roleHeadTouch(head));
    const auto open = [] { return LayerManager::Instance()->getDialogByTag(XMainMenu::kTag) != nullptr; };
    for (int tries = 0; tries < 10 && !open(); ++tries) {
        driver.tap(head);
        driver.step(12);
    }
    ASSERT_TRUE(open()) << "the main menu";
    ASSERT_TRUE(driver.tapPicture(face));
}

TEST(FriendsJourney, AStallSaleInTheCapitalAndAFamilyApplicationThroughTheMenuButtons) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        // On Mirehold's market stones, of the stall's level, with the capital's missions reached.
        role.numbers["level"] = 30;
        role.numbers["map"] = 10201;
        role.numbers["tx"] = 8;
        role.numbers["ty"] = 32;
        server::missions::saveHeld(role, {server::missions::Held{.id = 1010}});
        auto store = server::ItemStore::load(role);
        store.grant(kStarStone, 6);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));
    driver.step(24);
    LayerManager::Instance()->closePanel(XWelcome::kTag);  // the welcome, if it came, would walk to Mossbrook
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetBagGoodNumByTypeId(kStarStone) == 6; },
                               kReplyFrames, "the stones"));
    auto& base = XRoleCache::Instance()->_role.m_base;
    EXPECT_EQ(base.m_faction_id, 0) << "a new role has no country";

    // Without a country the stall button says what comes first.
    ASSERT_NO_FATAL_FAILURE(tapMenuButton(driver, "data_uiframe_mainui_uistall1.png"));
    EXPECT_TRUE(toasted(driver, TextId{11002076}));
    EXPECT_EQ(ownStall(), nullptr);
    LayerManager::Instance()->closeAllPanel();

    // Xixia chosen, its capital is Mirehold too: the same button opens the own stall on the market stones.
    nav::openCountrySelect(country::kSelectFirst);
    auto* select = panel<country::XCountrySelect>(country::XCountrySelect::kTag);
    ASSERT_NE(select, nullptr);
    driver.tap(*select->button(kXixia));
    ASSERT_TRUE(driver.waitFor([&] { return base.m_faction_id == kXixia; }, kReplyFrames, "the country"));
    ASSERT_NO_FATAL_FAILURE(tapMenuButton(driver, "data_uiframe_mainui_uistall1.png"));
    ASSERT_TRUE(driver.waitFor([] { return ownStall() != nullptr; }, kReplyFrames, "the own stall"));
    driver.tap(*ownStall()->startButton());
    ASSERT_TRUE(driver.waitFor([] { return ownStall()->stalling(); }, kReplyFrames, "the stall open"));
    ownStall()->OnButtonClickItem();
    auto* listing = openListing(driver, kStarStone);
    ASSERT_NE(listing, nullptr);
    const int price = listing->priceField()->getInt();
    ASSERT_GT(price, 0);
    listing->amountField()->setString("4");
    listing->onButtonOK();
    ASSERT_TRUE(
        driver.waitFor([] { return ownStall()->selling()->getItemNum() == 1; }, kReplyFrames, "the stones on sale"));

    // The friend buys three: the gold leaves the buyer and reaches the seller.
    OtherPlayer rowan(journey.server(), kFriend);
    auto& world = journey.server().world();
    const int sellerId = base.m_role_id;
    proto::m_role_stall_guangtan_tos look;
    look.m_role_id = sellerId;
    rowan.send(look);
    const auto onSale = rowan.next<proto::m_role_stall_guangtan_toc>();
    ASSERT_EQ(onSale.m_goods.size(), 1u);
    proto::m_role_stall_buy_tos buy;
    buy.m_role_id = sellerId;
    buy.m_id = onSale.m_goods[0].m_entry_id;
    buy.m_num = 3;
    rowan.send(buy);
    const auto bought = rowan.next<proto::m_role_stall_buy_toc>();
    ASSERT_TRUE(bought.m_succ) << bought.m_reason;
    EXPECT_EQ(server::ItemStore::load(*world.role(rowan.roleId)).gold, kBuyersGold - 3 * price);
    ASSERT_TRUE(driver.waitFor([price] { return items::XBagCache::Instance()->gold() == 3 * price; }, kReplyFrames,
                               "the seller's gold"));
    LayerManager::Instance()->closeAllPanel();

    // The friend founds a family of Xixia; the family button leads the player to it, and the player applies.
    proto::m_family_create_tos create;
    create.m_family_name = kFamilyName;
    rowan.send(create);
    const auto founded = rowan.next<proto::m_family_create_toc>();
    ASSERT_TRUE(founded.m_succ) << founded.m_reason;
    ASSERT_NO_FATAL_FAILURE(tapMenuButton(driver, "data_uiframe_mainui_uifamily1.png"));
    ASSERT_NO_FATAL_FAILURE(applyAndBeAccepted(driver, rowan, founded.m_family_id, kFamilyName));
}

// The friends open at level 3 with "Boars in the Reeds" taken, the family at level 5 once "The Caravan Master" is
// handed in: a locked button says which of the two is missing.
TEST(FriendsJourney, BelowTheirLevelTheFriendsAndTheFamilyButtonsNameTheLevel) {
    JourneyFixture journey;
    ASSERT_TRUE(playAt(journey, 2, 1002));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(tapFriendsButton(driver));
    EXPECT_TRUE(toasted(driver, formatText(TextId{12000002}, 3)));
    ASSERT_NO_FATAL_FAILURE(tapMenuButton(driver, "data_uiframe_mainui_uifamily3.png"));
    EXPECT_TRUE(toasted(driver, formatText(TextId{12000002}, 5)));
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(family::kTagList), nullptr);
}

TEST(FriendsJourney, AtTheirLevelTheFriendsAndTheFamilyButtonsNameTheMission) {
    JourneyFixture journey;
    ASSERT_TRUE(playAt(journey, 5, 1003));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(tapFriendsButton(driver));
    EXPECT_TRUE(toasted(driver, formatText(TextId{12000003}, "Boars in the Reeds")));
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(kFriendPanel), nullptr);
    ASSERT_NO_FATAL_FAILURE(tapMenuButton(driver, "data_uiframe_mainui_uifamily3.png"));
    EXPECT_TRUE(toasted(driver, formatText(TextId{12000004}, "The Caravan Master")));
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(family::kTagList), nullptr);
}

TEST(FriendsJourney, TheSecondPlayersFriendRequestArrivesAndOnceAcceptedEachListsTheOther) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    const auto& own = XRoleCache::Instance()->_role.m_base;

    OtherPlayer rowan(journey.server(), OtherRole{.account = "rowan", .name = "Rowan"});
    proto::m_friend_request_tos ask;
    ask.m_role_name = own.m_role_name;
    rowan.send(ask);
    const auto asked = rowan.next<proto::m_friend_request_toc>();
    ASSERT_TRUE(asked.m_succ) << asked.m_reason;

    // The request shows on the mailbox's social page while the player plays; accepted there, the friend is listed.
    auto* mails = XMailCache::Instance();
    ASSERT_TRUE(driver.waitFor([&] { return mails->_social.letters.size() == 1; }, kReplyFrames, "the request"));
    EXPECT_TRUE(mails->_social.flag);
    nav::openMail(kMailSocial);
    auto* box = panel<mail::XMailLayer>(mail::XMailLayer::kTag);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->list()->size(), 1);
    EXPECT_EQ(box->row(0)->letter().m_sender_name, "Rowan");
    driver.tap(*box->row(0));
    auto* letter = dynamic_cast<mail::XSocialPage*>(box->letterPage());
    ASSERT_NE(letter, nullptr);
    ASSERT_TRUE(letter->answerable());
    letter->onButtonAccept();
    ASSERT_TRUE(driver.waitFor([&] { return XFriendCache::Instance()->getFriend(rowan.roleId) != nullptr; },
                               kReplyFrames, "the new friend"));
    EXPECT_TRUE(letter->doneShown());
    LayerManager::Instance()->closeAllPanel();
    nav::openFriends();
    XFriend* friends = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            friends = panel<XFriend>(14000);
            return friends != nullptr && friends->roleList()->size() == 1;
        },
        kReplyFrames, "the friend on the friend panel"));

    // The one who asked lists the player at once.
    rowan.send(proto::m_friend_list_tos{});
    const auto list = rowan.next<proto::m_friend_list_toc>();
    ASSERT_EQ(list.m_friends.size(), 1u);
    EXPECT_EQ(list.m_friends[0].m_role_id, own.m_role_id);
}

TEST(FriendsJourney, TalkToHeadOnTheFamilyListOpensThePrivateChatWithTheHeadAndTheLineReachesTheHead) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        // Of Xixia in Mirehold, of the family's level, with the capital's missions reached.
        role.numbers["level"] = 30;
        role.numbers["country"] = kXixia;
        role.numbers["map"] = 10201;
        role.numbers["tx"] = 8;
        role.numbers["ty"] = 32;
        server::missions::saveHeld(role, {server::missions::Held{.id = 1010}});
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));
    driver.step(24);
    LayerManager::Instance()->closePanel(XWelcome::kTag);
    const std::string ownName = XRoleCache::Instance()->_role.m_base.m_role_name;

    // A stranger's line waits unread: a panel opened on no one would choose its row.
    OtherPlayer wren(journey.server(), OtherRole{.account = "wren", .name = "Wren"});
    proto::m_chat_in_pairs_tos hello;
    hello.m_content = "hello there";
    hello.m_target_name = ownName;
    wren.send(hello);
    auto* friends = XFriendCache::Instance();
    ASSERT_TRUE(driver.waitFor(
        [&] {
            const auto* history = friends->getHistory(wren.roleId);
            return history != nullptr && history->unread != 0;
        },
        kReplyFrames, "the stranger's line"));

    // The head, whom the player has never met, founds a family; its row's "Talk to Head" looks the head up.
    OtherPlayer rowan(journey.server(), kFriend);
    proto::m_family_create_tos create;
    create.m_family_name = kFamilyName;
    rowan.send(create);
    ASSERT_TRUE(rowan.next<proto::m_family_create_toc>().m_succ);
    ASSERT_EQ(friends->getFriend(rowan.roleId), nullptr);
    ASSERT_FALSE(friends->isStranger(rowan.roleId));
    ASSERT_NO_FATAL_FAILURE(tapMenuButton(driver, "data_uiframe_mainui_uifamily1.png"));
    family::XFamilyListLayer* list = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            list = panel<family::XFamilyListLayer>(family::kTagList);
            return list != nullptr && list->held() && list->list()->size() == 1;
        },
        kReplyFrames, "the family list"));
    driver.tap(*list->list()->getItem(0));
    ASSERT_TRUE(list->chatButton()->isVisible());
    driver.tap(*list->chatButton());

    // The private chat opens on the head, among the strangers; the typed line goes to the head.
    XFriend* chat = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            chat = panel<XFriend>(14000);
            return chat != nullptr && chat->peerName() == "Rowan";
        },
        kReplyFrames, "the private chat with the head"));
    EXPECT_TRUE(friends->isStranger(rowan.roleId));
    driver.tap(*chat->textBox());
    driver.type("May I join?");
    chat->onButtonSend();
    const auto line = rowan.next<proto::m_chat_in_pairs_toc>();
    EXPECT_EQ(line.m_content, "May I join?");
    EXPECT_NE(friends->getHistory(wren.roleId)->unread, 0) << "the stranger's line still waits";
}

TEST(FriendsJourney, ARefusedAskerIsToldAndAWhisperMarksTheChatBubble) {
    JourneyFixture journey;
    // Past the friends' gate, as a player at level 30 is.
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 30;
        server::missions::saveHeld(role, {server::missions::Held{.id = 1010}});
    }));
    Driver& driver = journey.driver();
    ASSERT_TRUE(waitForPlay(driver));
    driver.step(24);
    LayerManager::Instance()->closePanel(XWelcome::kTag);
    const auto& own = XRoleCache::Instance()->_role.m_base;
    OtherPlayer rowan(journey.server(), OtherRole{.account = "rowan", .name = "Rowan"});

    // Asked by name from the add-friend panel, Rowan refuses from the letter; the asker reads why.
    const auto letter = askFriendship(rowan, "Rowan").letter;
    proto::m_friend_refuse_tos no;
    no.m_role_name = letter.m_sender_name;
    no.m_letter_id = letter.m_letter_id;
    rowan.send(no);
    EXPECT_TRUE(rowan.next<proto::m_friend_refuse_toc>().m_succ);
    const std::string declined = "Rowan declined your friend request.";
    EXPECT_TRUE(driver.waitFor(
        [&] {
            const auto& queue = XTimerTips::Instance()->queue();
            return std::find(queue.begin(), queue.end(), declined) != queue.end() ||
                   driver.findText(declined) != nullptr;
        },
        kReplyFrames, declined));
    EXPECT_EQ(XFriendCache::Instance()->getFriend(rowan.roleId), nullptr);
    LayerManager::Instance()->closeAllPanel();
    LayerManager::Instance()->closePanel(14000);  // the friends are a dialog: closed by their own button
    driver.step(2);

    // With the friends closed, Rowan's whisper lights the chat bubble's mark; opening the friends puts it out.
    ASSERT_NE(XMainUI::instance, nullptr);
    ASSERT_EQ(LayerManager::Instance()->getDialogByTag(14000), nullptr) << "the friends are closed";
    auto* bubble = XMainUI::instance->_buttonFriend;
    ASSERT_NE(bubble->tips(), nullptr);
    EXPECT_FALSE(bubble->tips()->isVisible());
    proto::m_chat_in_pairs_tos whisper;
    whisper.m_content = "Sorry, my list is full. 改天吧";
    whisper.m_target_name = own.m_role_name;
    rowan.send(whisper);
    EXPECT_TRUE(rowan.next<proto::m_chat_in_pairs_toc>().m_succ);
    ASSERT_TRUE(driver.waitFor([&] { return bubble->tips()->isVisible() && isShown(*bubble->tips()); }, kReplyFrames,
                               "the unread mark on the chat bubble"));
    XMainUI::instance->onButtonFriend(bubble);
    EXPECT_FALSE(bubble->tips()->isVisible());
}

}  // namespace
}  // namespace mirewood_test
