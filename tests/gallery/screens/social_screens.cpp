// The chat and friend screens with a sample circle: the chat panel on the world channel with text, link, face,
// voice, own and announcement rows in English and Chinese, the insert panel, the loudspeaker, the big-face picker, the
// friend panel on a private chat, the add-friend panel with recommendations and the send-flowers dialog with its
// record.

#include "data/mission_tables.h"
#include "data/social_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/companions/sample_maids.h"
#include "features/items/sample_bag.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/big_face.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_panel.h"
#include "features/social/chat/chat_widget.h"
#include "features/social/chat/loudspeaker.h"
#include "features/social/friends/add_friend.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/friends/friend_panel.h"
#include "features/social/friends/send_flower.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "gallery/screens/hud_sample.h"
#include "platform/engine/caches.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_recommend_toc.h"
#include "protocol/messages/chat_friend_mail/p_chat_role.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_flower_record.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"

namespace {

// One host serves the whole file: sampleRole puts the bag in it before every screen, and
// chat_insert_maids then adds the maids to the same object. It is defined above the registration
// constant, so it is constructed first.
items_sample::SampleHost g_items;
// The player's own role id. The role cache, the speaker of the family line, the private chat and
// the flower records all use it, so a row can be recognised as the player's own by comparing ids.
constexpr int kOwnId = 1001;

// The type's own kName selects the handlers, so no name is passed by hand. Only the address goes
// to the dispatcher: add_friend passes a message on its stack, and a handler that kept that
// pointer would be left with a dangling one.
template <class M>
void deliver(M& message) {
    CMessageDispatcher::Instance()->dispatchMsg(M::kName, &message);
}

// Sample times are offsets back from this one, so the ages on the pictures follow the table
// context's clock and not the machine's. The cast to int holds epoch seconds up to 2147483647,
// which is reached in January 2038.
int now() {
    return static_cast<int>(data::tableContext().serverTime());
}

// Run by screen() ahead of each builder, so every picture starts from the same player, bag, chat
// frames and flower table, whichever screen was drawn before it.
void sampleRole() {
    items_sample::fillSampleBag(g_items);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/chat_0.plist");
    data::XFlowerXml::Instance()->loadXml();
    auto& role = XRoleCache::Instance()->_role;
    role.m_base.m_role_id = kOwnId;
    role.m_base.m_role_name = "Lin Feng";
    // Matches the suffix of "channel_family_7" in sampleChat; change the two together.
    role.m_base.m_family_id = 7;
    role.m_base.m_faction_id = 1;
    role.m_base.m_team_id = 0;
    role.m_attr.m_level = 32;
    role.m_attr.m_category = 1;
}

// The head picture follows the category, as it does for the friends and the recommended roles
// below, so Su Mei with category 2 also gets head 2.
proto::p_chat_role speaker(int id, const std::string& name, int category) {
    proto::p_chat_role r;
    r.m_role_id = id;
    r.m_role_name = name;
    r.m_category = category;
    r.m_head = category;
    return r;
}

// The age counts seconds into the past: with 600 the line is stamped ten minutes before now().
proto::m_chat_in_channel_toc line(const std::string& sign, const proto::p_chat_role& from, const std::string& text,
                                  int ago) {
    proto::m_chat_in_channel_toc l;
    l.m_channel = sign;
    l.m_sender = from;
    l.m_content = text;
    l.m_send_time = now() - ago;
    return l;
}

// The chat manager is a singleton filled by two screens, so it is cleared first; otherwise the
// rows of chat_panel would still be there when chat_panel_system adds the same ones. The ages then
// fall from 600 to 60 seconds, so the lines arrive oldest first, as they would in a live chat.
void sampleChat() {
    auto* chat = XChatManager::Instance();
    chat->MessageClear(kChatAll);
    chat->_currentChannel = kChatWorld;
    const auto mei = speaker(2002, "Su Mei", 2);
    const auto bo = speaker(2003, "Bo the Smith", 3);
    chat->recv_chat_in_channel(line("channel_world", mei, "Anyone for the boars? &03", 600));
    chat->recv_chat_in_channel(
        line("channel_world", bo,
             "Selling <font color=\"0xff008aff\"><a href=\"event:viewitem,12\">[Iron Sword]</a></font>"
             " cheap, whisper me.",
             420));
    // The empty braces make a default sender with no name given, because an announcement comes
    // from no player.
    chat->recv_chat_in_channel(
        line("channel_world_system", {}, "The world boss wakes at the Misty Ridge in 10 minutes.", 300));
    // Sent under kOwnId, so this is the row that shows the player's own side of the chat.
    chat->recv_chat_in_channel(
        line("channel_family_7", speaker(kOwnId, "Lin Feng", 1), "Family hunt tonight at eight, bring potions!", 200));
    chat->recv_chat_in_channel(
        line("channel_world", mei,
             "|yv_voice_msg_|http://127.0.0.1:8080/voice/clip?id=3|2500|Waiting at the village gate", 120));
    chat->recv_chat_in_channel(line("channel_world", bo,
                                    "A very long line to show how the bubble grows with its text: the river road is "
                                    "washed out, so take the hill path past the old shrine and the pines, then turn "
                                    "left at the bridge where the lanterns hang.",
                                    60));
    // These two lines enter through the manager's own call, with no channel, sender or time given,
    // unlike the received messages above.
    chat->addSystemMessage("You gained Red Rose x2.");
    chat->addSystemMessage("You gained Silver x500.");
}

// Fills the friend cache the way the server would: one list message with friends and flower
// records, then the private messages one by one. The cache is a singleton shared by three screens,
// so it is cleared first to keep the whispers from piling up from screen to screen.
void sampleFriends() {
    auto* friends = XFriendCache::Instance();
    friends->clear();
    // Held by a counted pointer because the cache's receiver takes one; the message can then
    // outlive this function.
    boost::intrusive_ptr<proto::m_friend_list_toc> list(new proto::m_friend_list_toc);
    const auto add = [&](int id, const std::string& name, int category, int level, int relation, bool online,
                         int charm) {
        proto::p_friend_info info;
        info.m_role_id = id;
        info.m_head = category;
        info.m_role_name = name;
        info.m_category = category;
        info.m_level = level;
        info.m_relation = relation;
        info.m_online = online;
        info.m_show_heart = false;
        info.m_charm = charm;
        // 86400 seconds make a day, so every friend is stamped twelve days, or 1036800 seconds,
        // back.
        info.m_time = now() - 86400 * 12;
        list->m_friends.push_back(info);
    };
    // The four entries differ on purpose: relation is 1 for three of them and 2 for Black Wind,
    // and Bo alone is offline, so the list has both relations and both online states to draw.
    add(2002, "Su Mei", 2, 35, 1, true, 128);
    add(2003, "Bo the Smith", 3, 28, 1, false, 40);
    add(2004, "Wu Ying", 1, 41, 1, true, 260);
    add(2005, "Black Wind", 3, 44, 2, true, 5);
    list->m_max_friends = 50;
    list->m_charm = 96;
    // One record is filled twice. push_back stores a copy, so overwriting the fields afterwards
    // leaves the first entry as it was: a gift to Su Mei three days ago, then one from her ten
    // minutes ago.
    proto::p_flower_record gift;
    gift.m_sender_id = kOwnId;
    gift.m_sender_name = "Lin Feng";
    gift.m_receiver_id = 2002;
    gift.m_receiver_name = "Su Mei";
    gift.m_item_type_id = 80010001;
    gift.m_send_time = now() - 3 * 86400;
    list->m_flower_records.push_back(gift);
    gift.m_sender_id = 2002;
    gift.m_sender_name = "Su Mei";
    gift.m_receiver_id = kOwnId;
    gift.m_receiver_name = "Lin Feng";
    gift.m_item_type_id = 80010002;
    gift.m_send_time = now() - 600;
    list->m_flower_records.push_back(gift);
    friends->recv_friend_list(list);
    // Both directions go through the same receiver, with only sender and receiver swapped. The
    // ages fall from 500 to 300 seconds, which keeps the talk in order.
    const auto whisper = [&](const proto::p_chat_role& from, const proto::p_chat_role& to, const std::string& text,
                             int ago) {
        boost::intrusive_ptr<proto::m_chat_in_pairs_toc> m(new proto::m_chat_in_pairs_toc);
        m->m_sender = from;
        m->m_receiver = to;
        m->m_content = text;
        m->m_send_time = now() - ago;
        friends->recv_chat_in_pairs(m);
    };
    const auto own = speaker(kOwnId, "Lin Feng", 1);
    const auto mei = speaker(2002, "Su Mei", 2);
    whisper(mei, own, "Hello! Are you free for the dungeon?", 500);
    whisper(own, mei, "Yes, give me five minutes.", 400);
    whisper(mei, own, "yv_voice_msg_|http://127.0.0.1:8080/voice/clip?id=4|4200|Fine, I will wait", 300);
}

// The builders open their panels through show() or push() and keep no pointer to them, so the
// layer manager is asked to close whatever is open.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
}

// The scene handed to the build step goes unused, since these panels are not added to it by hand.
// sampleRole must come before the builder, which creates panels that may read the role, the bag
// and the tables at once.
void screen(const char* name, std::function<void()> build, int settle = 4) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [build](mirewood_test::Driver&, engine::Scene&) {
                                           sampleRole();
                                           build();
                                       },
                                   .close = closeAll,
                                   .settleFrames = settle});
}

// Initialising this constant registers the screens before main starts; its value is not read. The
// sample data is filled later, when a build step is called.
const bool registered = [] {
    screen("chat_panel", [] {
        sampleChat();
        if (auto* panel = XChatFullLayer::create()) {
            panel->show();
            panel->textBox()->setText("Meet at [Iron Sword]");
        }
    });
    screen("chat_panel_system", [] {
        sampleChat();
        // Must follow sampleChat, which sets the world channel, and precede create(), so that the
        // panel opens on the system channel.
        XChatManager::Instance()->_currentChannel = kChatSystem;
        if (auto* panel = XChatFullLayer::create()) panel->show();
    });
    // No page is selected here, so the picture shows the one the widget opens with.
    screen("chat_insert_faces", [] {
        if (auto* widget = XChatWidget::create()) widget->show();
    });
    screen("chat_insert_gear", [] {
        if (auto* widget = XChatWidget::create()) {
            widget->show();
            // Calls the selection handler directly, in place of a tap on the widget's list.
            widget->onListItemSelected(kWidgetEquip);
        }
    });
    screen("chat_insert_maids", [] {
        // The maids have to be in place before the widget is created and its page asks for them.
        maids_sample::fillSampleMaids(g_items);
        if (auto* widget = XChatWidget::create()) {
            widget->show();
            widget->onListItemSelected(kWidgetMaid);
        }
    });
    screen("chat_insert_missions", [] {
        // The mission table and the cached list both come before the widget. Mission 2001 alone
        // has its type changed to 2, while 1003 and 1004 keep what missionRecord gave them, so the
        // page gets both kinds.
        data::XMissionXml::Instance()->loadXml();
        boost::intrusive_ptr<proto::m_mission_list_toc> list(new proto::m_mission_list_toc());
        auto branch = hud_sample::missionRecord(2001, 2, 1);
        branch.m_type = 2;
        list->m_missions = {hud_sample::missionRecord(1003, 2, 1), hud_sample::missionRecord(1004, 2, 1), branch};
        XMissionCache::Instance()->setMissionList(list);
        if (auto* widget = XChatWidget::create()) {
            widget->show();
            widget->onListItemSelected(kWidgetTask);
            // A finger on the first mission lights it.
            if (auto* cell = dynamic_cast<XCWidgetCell*>(widget->page()->list()->getItem(0))) cell->setHighlight(true);
        }
    });
    screen("loudspeaker", [] {
        if (auto* dialog = XSendLabaLayer::create()) {
            dialog->show();
            dialog->input()->setString("Selling roses at the Mossbrook well! Cheap!");
        }
    });
    screen("big_face", [] {
        // The face table is loaded before the picker is created from it.
        data::XTalkFaceXml::Instance()->loadXml();
        if (auto* picker = XBigFace::create()) picker->push();
    });
    screen("friend_panel", [] {
        sampleFriends();
        if (auto* panel = XFriend::create()) {
            panel->show();
            // sampleFriends filled the cache before this panel existed, so the cached list is
            // dispatched again now that the panel is shown. The counted pointer keeps the list
            // alive even if a handler replaces the one in the cache.
            auto list = boost::intrusive_ptr<proto::m_friend_list_toc>(XFriendCache::Instance()->friendList());
            deliver(*list);
        }
    });
    screen("add_friend", [] {
        sampleFriends();
        if (auto* panel = XAddFriend::create()) {
            panel->show();
            proto::m_friend_recommend_toc page;
            // Each tuple deduces the same type, with the name as const char*, which the braced
            // list needs in order to be looped over.
            for (const auto& [id, name, category, level] :
                 {std::tuple{3001, "Lin Hu", 1, 22}, std::tuple{3002, "Ada Stone", 2, 31},
                  std::tuple{3003, "Feng Qing", 3, 45}, std::tuple{3004, "Tam", 1, 18},
                  std::tuple{3005, "Quill Reed", 2, 27}}) {
                proto::p_friend_info info;
                info.m_role_id = id;
                info.m_head = category;
                info.m_role_name = name;
                info.m_category = category;
                info.m_level = level;
                page.m_roles.push_back(info);
            }
            // Set before the page is delivered, so the name is already known as asked when the
            // rows are built. It has to be spelled exactly as in role 3003 above.
            XFriendCache::Instance()->_askedNames = {"Feng Qing"};
            deliver(page);
        }
    });
    screen("send_flowers", [] {
        sampleFriends();
        if (auto* dialog = XSendFlower::create()) {
            // The same id, name and category that sampleFriends gives Su Mei, so the dialog's
            // receiver is also the other side of both flower records.
            dialog->setup(2002, "Su Mei", 2);
            dialog->show();
        }
    });
    return true;
}();

}  // namespace
