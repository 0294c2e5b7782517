// Chat and friends between two players on one server: the player links an item into a world line, which the second
// player (a bare game link) reads with the sender's record and fetches through the link; a second line inside the
// world channel's pause is refused; a held recording travels as a voice message stored on the voice service, and the
// second player's message is played from there beside the photo the panel asks for; and
// the player asks the second player for friendship by name, is accepted, whispers and sends a flower.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "features/activities/rankings/rank_layer.h"
#include "features/activities/rankings/rank_pages.h"
#include "features/character/head_picture.h"
#include "features/character/role/role_func.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/social/chat/chat_list.h"
#include "features/social/chat/chat_panel.h"
#include "features/social/chat/chat_rows.h"
#include "features/social/chat/chat_rules.h"
#include "features/social/chat/chat_widget.h"
#include "features/social/chat/voice_recorder.h"
#include "features/social/friends/add_friend.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/friends/friend_panel.h"
#include "features/social/friends/send_flower.h"
#include "foundation/byte_array.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "journeys/new_role.h"
#include "journeys/second_player.h"
#include "journeys/two_player_steps.h"
#include "net/message_factory.h"
#include "platform/engine/http/http_client.h"
#include "platform/engine/sprite.h"
#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_tos.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_datou_toc.h"
#include "protocol/messages/role/m_role2_datou_tos.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_submit_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "server/wire_client.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/notices.h"
#include "ui/rich_edit.h"

namespace mirewood_test {
namespace {

constexpr int kRose = 80010001;

/// The second player, of another school than the first.
const OtherRole kBo{.category = 2, .sex = 2};

XChatFullLayer* chatPanel() {
    return dynamic_cast<XChatFullLayer*>(LayerManager::Instance()->getDialogByTag(XChatFullLayer::kTag));
}

XFriend* friendPanel() {
    return dynamic_cast<XFriend*>(LayerManager::Instance()->getDialogByTag(14000));
}

template <class T>
T* topPanel() {
    const auto& panels = LayerManager::Instance()->panels();
    return panels.empty() ? nullptr : dynamic_cast<T*>(panels.back().get());
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool toasted(const std::string& text) {
    const auto& queue = XTimerTips::Instance()->queue();
    return std::find(queue.begin(), queue.end(), text) != queue.end();
}

TEST(ChatJourney, AnItemLinkedIntoTheWorldChannelIsReadAndFetchedByTheOtherPlayerAndTheVoiceTravelsWithIt) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 3;  // a sender's picture opens its menu from the friends' level
        auto store = server::ItemStore::load(role);
        store.grant(kRose, 2);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->GetBagGoodNumByTypeId(kRose) == 2; },
                               kReplyFrames, "the roses"));
    OtherPlayer bo(journey.server(), kBo);
    const int ownId = XRoleCache::Instance()->_role.m_base.m_role_id;

    // The rose goes into the line through the insert panel's items page; the server's reply makes it a link.
    nav::openChat();
    ASSERT_TRUE(driver.waitFor([] { return chatPanel() != nullptr; }, 24, "the chat panel"));
    chatPanel()->onButtonWidget();
    ASSERT_TRUE(driver.waitFor([] { return topPanel<XChatWidget>() != nullptr; }, 24, "the insert panel"));
    topPanel<XChatWidget>()->onListItemSelected(kWidgetGeneral);
    auto* items = topPanel<XChatWidget>()->page()->list();
    ASSERT_GT(items->size(), 0);
    driver.tap(*items->getItem(0));
    ASSERT_TRUE(driver.waitFor([] { return chatPanel()->links().size() == 1; }, kReplyFrames, "the item link"));
    EXPECT_EQ(chatPanel()->textBox()->getText(), "[Red Rose]");
    chatPanel()->textBox()->setText(chatPanel()->textBox()->getText() + " for sale 便宜");
    chatPanel()->onButtonSend();

    const auto heard = bo.next<proto::m_chat_in_channel_toc>();
    ASSERT_TRUE(heard.m_succ) << heard.m_reason;
    EXPECT_EQ(heard.m_channel, "channel_world");
    EXPECT_EQ(heard.m_sender.m_role_id, ownId);
    EXPECT_EQ(heard.m_sender.m_head, XRoleCache::Instance()->_role.m_attr.m_category);
    const auto at = heard.m_content.find("event:viewitem,");
    ASSERT_NE(at, std::string::npos) << heard.m_content;
    EXPECT_NE(heard.m_content.find("便宜"), std::string::npos);
    proto::m_chat_get_goods_tos fetch;
    fetch.m_goods_id = std::stoi(heard.m_content.substr(at + 15));
    bo.send(fetch);
    const auto linked = bo.next<proto::m_chat_get_goods_toc>();
    ASSERT_TRUE(linked.m_succ);
    EXPECT_EQ(linked.m_goods.m_type_id, kRose);
    // The own line comes back as a row and onto the HUD's line.
    ASSERT_TRUE(
        driver.waitFor([] { return chatPanel()->messageList()->getItemCount() == 1; }, kReplyFrames, "the row"));
    ASSERT_NE(XMainUI::instance, nullptr);

    // A second line inside the pause is refused here and keeps its text.
    chatPanel()->textBox()->setText("again");
    chatPanel()->onButtonSend();
    EXPECT_TRUE(toasted(textOf(TextId{11000154})));
    EXPECT_EQ(chatPanel()->textBox()->getText(), "again");

    // The other player puts up a photo; its line reaches the panel, whose row asks the server for the photo and draws
    // it from the answer.
    proto::m_role2_head_submit_tos photo;
    photo.m_data = readFile(std::filesystem::path(MIREWOOD_APP_DIR) / "loginres" / "logo.jpg");
    ASSERT_TRUE(XHeadPicture::usablePhoto(photo.m_data));
    bo.send(photo);
    const int boHead = bo.next<proto::m_role2_base_reload_toc>().m_base.m_head;
    ASSERT_GT(boHead, 0);
    proto::m_chat_in_channel_tos hello;
    hello.m_channel = "channel_world";
    hello.m_content = "你好 Lin!";
    bo.send(hello);
    ASSERT_TRUE(driver.waitFor([] { return chatPanel()->messageList()->getItemCount() == 2; }, kReplyFrames,
                               "the other's row"));
    auto* boRow = dynamic_cast<XChatItem2*>(chatPanel()->messageList()->getItem(1));
    ASSERT_NE(boRow, nullptr);
    EXPECT_EQ(boRow->sender().m_head, boHead);
    ASSERT_TRUE(driver.waitFor([boRow] { return boRow->head() != nullptr; }, kReplyFrames, "the other's photo"));
    EXPECT_EQ(boRow->head()->getResourceName(), XHeadPicture::cachedPhoto(boHead));
    EXPECT_GT(boRow->head()->getContentSize().width, 0) << "the photo is drawn";

    // The picture's menu leads to a private chat; closed, it leaves the world chat answering, the menu gone.
    boRow->onButtonHead();
    ASSERT_TRUE(driver.waitFor([] { return LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag) != nullptr; },
                               24, "the picture's menu"));
    ASSERT_TRUE(driver.tapText("Chat"));
    ASSERT_TRUE(driver.waitFor([] { return friendPanel() != nullptr; }, kReplyFrames, "the private chat"));
    LayerManager::Instance()->closePanel(14000);
    driver.step(2);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XRoleHeadMenu::kTag), nullptr);
    ASSERT_NE(chatPanel(), nullptr);

    // Two seconds held on the talk button on the nearby tab: a voice message of the map channel.
    std::int64_t clock = 50'000;
    YVSDK::YVToolManager::getSingletonPtr()->setClock([&clock] { return clock; });
    chatPanel()->changeChannel(2);
    auto* recorder = chatPanel()->recorder();
    const auto talk = driver.findPicture("data/chat/mc1.png");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(recorder->touchBegan(talk->convertToWorldSpace({5, 5})));
    clock += 2000;
    recorder->touchEnded();
    // The recording is stored on the voice service and comes back over the map as the own line.
    ASSERT_TRUE(
        driver.waitFor([] { return chatPanel()->messageList()->getItemCount() == 1; }, kReplyFrames, "the voice line"));
    const auto spoken = bo.next<proto::m_role2_datou_toc>([](const auto& m) { return m.m_type == 2; });
    YVSDK::YVToolManager::getSingletonPtr()->setClock({});
    const auto voice = chat::readVoiceText(spoken.m_content, 4);
    ASSERT_TRUE(voice) << spoken.m_content;
    EXPECT_EQ(chat::voiceSeconds(voice->lengthMs), 2);
    EXPECT_TRUE(YVSDK::YVToolManager::getSingletonPtr()->isServiceUrl(voice->url)) << voice->url;
    const auto clip = voice->url.substr(voice->url.find('=') + 1);
    std::optional<std::int64_t> stored;
    {
        // The database is the server's while no transaction of the test is open.
        server::store::Transaction tx(journey.server().world().database());
        stored = tx.prepare("SELECT length(data) FROM voice_clips WHERE clip = ?").bind(1, clip).oneInteger();
        tx.commit();
    }
    ASSERT_TRUE(stored);
    EXPECT_GT(*stored, 44);

    // The other player stores a three-second message on the voice service over HTTP, then speaks it on the map.
    const std::string service = YVSDK::YVToolManager::getSingletonPtr()->serviceUrl();
    std::string boClip;
    engine::HttpRequest upload;
    upload.method = engine::HttpRequest::Method::Post;
    upload.url = service + "/store?" + bo.proof;
    upload.headers.push_back("Content-Type: audio/wav");
    upload.body = YVSDK::toneRecording(3000);
    bool answered = false;
    engine::HttpClient::Instance()->send(std::move(upload), [&](const engine::HttpResponse& reply) {
        answered = true;
        if (reply.succeeded) boClip = reply.body;
    });
    ASSERT_TRUE(driver.waitFor([&answered] { return answered; }, kReplyFrames, "the stored message"));
    ASSERT_FALSE(boClip.empty());
    proto::m_role2_datou_tos boVoice;
    boVoice.m_type = 2;
    boVoice.m_content = chat::channelVoiceText(service + "/clip?id=" + boClip, 3000, "快来 come quick");
    bo.send(boVoice);
    ASSERT_TRUE(driver.waitFor([] { return chatPanel()->messageList()->getItemCount() == 2; }, kReplyFrames,
                               "the other's voice row"));
    auto* row = dynamic_cast<XChatItem2*>(chatPanel()->messageList()->getItem(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->voiceSeconds(), 3);
    EXPECT_NE(driver.findText("3s"), nullptr) << "the seconds are shown";

    // Tapped, the message is fetched from the voice service and played to its end; the playback report reaches the
    // panel, whose rows stop their speakers.
    auto* dispatcher = YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher();
    int played = 0;
    const int listener = 0;
    dispatcher->registerMsg(YVSDK::kStartPlayVoiceRespond, &listener, [&played](YVSDK::YVMessage*) { ++played; });
    row->onButtonVoice();
    EXPECT_TRUE(YVSDK::YVToolManager::getSingletonPtr()->isPlaying());
    const bool ended = driver.waitFor([&played] { return played == 1; }, 24 * 6, "the end of the playback");
    dispatcher->unregisterMsg(YVSDK::kStartPlayVoiceRespond, &listener);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(YVSDK::YVToolManager::getSingletonPtr()->isPlaying());
    const auto fetched = YVSDK::YVToolManager::getSingletonPtr()->cacheFileOf(service + "/clip?id=" + boClip);
    EXPECT_TRUE(std::filesystem::exists(fetched)) << fetched;
}

TEST(ChatJourney, AFriendAskedByNameAcceptsAndGetsAWhisperAndAFlower) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        store.grant(kRose, 1);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    ASSERT_NO_FATAL_FAILURE(closeTheGiversDialog(driver));
    OtherPlayer bo(journey.server(), kBo);

    const auto [add, letter] = askFriendship(bo, "Linbo");
    ASSERT_NE(friendPanel(), nullptr) << "the friend panel";
    proto::m_friend_accept_tos accept;
    accept.m_role_name = letter.m_sender_name;
    accept.m_letter_id = letter.m_letter_id;
    bo.send(accept);
    EXPECT_TRUE(bo.next<proto::m_friend_accept_toc>().m_succ);
    ASSERT_TRUE(driver.waitFor([&] { return XFriendCache::Instance()->getFriend(bo.roleId) != nullptr; }, kReplyFrames,
                               "the new friend"));
    // The friend panel beneath lists the new friend without being opened again.
    ASSERT_TRUE(driver.waitFor([] { return friendPanel()->roleList()->size() == 1; }, kReplyFrames,
                               "the new friend on the open panel"));
    add->close();

    LayerManager::Instance()->closeAllPanel();
    nav::openFriendChat(bo.roleId);
    ASSERT_TRUE(driver.waitFor([&] { return friendPanel() && friendPanel()->peerName() == "Linbo"; }, kReplyFrames,
                               "the chat with the friend"));
    // Typed as a player types it: the spaces stay between the words.
    driver.tap(*friendPanel()->textBox());
    for (const char* piece : {"Hi ", "Linbo, ", "今晚 ", "一起打副本？"}) driver.type(piece);
    friendPanel()->onButtonSend();
    const auto whisper = bo.next<proto::m_chat_in_pairs_toc>();
    EXPECT_EQ(whisper.m_content, "Hi Linbo, 今晚 一起打副本？");
    ASSERT_TRUE(
        driver.waitFor([] { return friendPanel()->chatArea()->getItemCount() == 1; }, kReplyFrames, "the own whisper"));

    nav::openSendFlower(bo.roleId, "Linbo", 2);
    ASSERT_TRUE(driver.waitFor([] { return topPanel<XSendFlower>() != nullptr; }, 24, "the flowers"));
    topPanel<XSendFlower>()->onButtonFlower(kRose);
    const auto gift = bo.next<proto::m_flower_send_toc>();
    EXPECT_EQ(gift.m_record.m_item_type_id, kRose);
    ASSERT_TRUE(
        driver.waitFor([] { return topPanel<XSendFlower>()->shownCharm() == 2; }, kReplyFrames, "the friend's charm"));
    EXPECT_EQ(items::XBagCache::Instance()->GetBagGoodNumByTypeId(kRose), 0);

    // The charm ranking, from the flowers' ranking button, lists the friend first with the charm the rose brought.
    topPanel<XSendFlower>()->onButtonRank();
    auto* rank = topPanel<activities::XRankLayer>();
    ASSERT_NE(rank, nullptr);
    auto* charm = dynamic_cast<activities::XRankMlbPage*>(rank->page());
    ASSERT_NE(charm, nullptr);
    ASSERT_TRUE(driver.waitFor([&] { return charm->list()->size() == 2; }, kReplyFrames, "the charm ranking"));
    EXPECT_EQ(charm->row(0)->labels()[1]->getString(), "Linbo");
}

}  // namespace
}  // namespace mirewood_test
