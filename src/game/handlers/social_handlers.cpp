// Chat, friends, mail and flowers: the social caches are fed, the friend panel opens for a looked-up role, speech
// bubbles and faces show over roles with their map-channel line and voice, and sent flowers add charm.

#include <algorithm>

#include "data/social_tables.h"
#include "features/character/role_cache.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/mail/mail_cache.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "protocol/messages/chat_friend_mail/m_chat_add_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_auth_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_join_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_remove_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_delete_letter_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_add_chat_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_add_friendly_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_change_relative_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_congratulation_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_create_family_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_enemy_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_get_info_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_get_map_roles_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_get_search_role_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_info_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_modify_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_offline_request_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_offline_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_online_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_recommend_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_update_family_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_upgrade_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_datou_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"

namespace {

// Id of the label that game::plainText turns into the text in front of a chat strip line. The two
// charm ids below go to game::toastText together with the amount of charm.
constexpr int kTextNearby = 11002510;
constexpr int kTextCharmSent = 11000554;
constexpr int kTextCharmReceived = 11000555;
// Values of m_type in a role attribute reply. They tell what the lookup was for: 1 hands the reply
// to the listeners, 2 opens the friend panel, and another value is dropped without a toast.
constexpr int kLookupBroadcast = 1;
constexpr int kLookupFriendPanel = 2;
// Values of m_type in a datou message: with 1 the content goes to the role's face call, with 2 it
// is speech for a bubble and the chat. Other values are ignored.
constexpr int kDatouFace = 1;
constexpr int kDatouSpeech = 2;
// Milliseconds a face stays over the role; speech bubbles take their times from the game config
// instead.
constexpr int kFaceShowMs = 5000;

// Marks content as a voice message. It is searched for anywhere in the content, not just at the
// start, because a leading bar can stand before it.
constexpr std::string_view kVoiceMark = "yv_voice_msg_";

// Reads the id from the role cache at each call, so a changed role record is followed without a
// second copy to keep in step.
int ownRoleId() {
    return XRoleCache::Instance()->_role.m_base.m_role_id;
}

// Keeps empty pieces, so positions stay meaningful: "|a||b" gives "", "a", "", "b". An empty text
// gives one empty piece, which means the result has at least one element.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        // After a trailing separator, start equals the text's length. Both find and substr accept
        // that position, so "a|" ends with an empty second piece instead of failing.
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Writes one line into the HUD's chat strip and does nothing while there is no HUD. The line has
// the form label, name, colon, text, with the label in the colour from the game config.
void chatStripLine(const std::string& name, const std::string& text) {
    auto* h = game::hud();
    if (!h) return;
    const auto& config = *data::XGameConfigXml::Instance();
    // The four %s are filled in list order: colour, label, name, text. A change to the markup must
    // keep the arguments in the same order and number.
    h->setChatLine(features::gameServices().format("<font color=%s>%s</font><font color=0x00ff00>%s</font>:%s",
                                                   {config.chat.nearColor, game::plainText(kTextNearby), name, text}));
}

}  // namespace

namespace proto {

// The pattern of most handlers here: a refused request shows its reason and stops, so a failed
// reply reaches neither the cache nor the listeners. On success the cache is fed before the
// broadcast, so a listener that reads the cache finds this message already in it.
void g_recv_m_chat_in_channel_toc(m_chat_in_channel_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XChatManager::Instance()->recv_chat_in_channel(*m);
    game::broadcast(m);
}

void g_recv_m_chat_in_pairs_toc(m_chat_in_pairs_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    // The cache takes the result of game::held here, as it does for the friend list, where other
    // replies are passed by reference. The message itself is still used afterwards, by the
    // broadcast.
    XFriendCache::Instance()->recv_chat_in_pairs(game::held(m));
    game::broadcast(m);
}

void g_recv_m_friend_accept_toc(m_friend_accept_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFriendCache::Instance()->recv_friend_accept(*m);
    game::broadcast(m);
}

void g_recv_m_friend_delete_toc(m_friend_delete_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFriendCache::Instance()->recv_friend_delete(*m);
    game::broadcast(m);
}

void g_recv_m_friend_black_toc(m_friend_black_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFriendCache::Instance()->recv_friend_black(*m);
    game::broadcast(m);
}

void g_recv_m_friend_list_toc(m_friend_list_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    XFriendCache::Instance()->recv_friend_list(game::held(m));
    game::broadcast(m);
}

// Nothing is stored: the roles found on the map exist just in the message, so a panel that wants
// them has to take them from the broadcast. The search reply below works the same way.
void g_recv_m_friend_get_map_roles_toc(m_friend_get_map_roles_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    game::broadcast(m);
}

void g_recv_m_friend_get_search_role_toc(m_friend_get_search_role_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    game::broadcast(m);
}

// The reply goes to the mail cache without a look at its result, and nothing is toasted or
// broadcast here. The decision what to do with it lies with recv_delete_letter.
void g_recv_m_delete_letter_toc(m_delete_letter_toc* m) {
    XMailCache::Instance()->recv_delete_letter(*m);
}

// One reply type serves several askers, and m_type says which one is meant. The success check
// comes first, so a failed lookup shows its reason whatever its purpose was.
void g_recv_m_role2_getroleattr_toc(m_role2_getroleattr_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    if (m->m_type == kLookupBroadcast) return game::broadcast(m);
    if (m->m_type != kLookupFriendPanel) return;
    const auto& info = m->m_role_info;
    // The looked-up role need not be a friend, so its id, head, name and category are put into the
    // friend cache first. The panel is then opened with the id alone, which is why this order must
    // stay.
    XFriendCache::Instance()->addStranger(info.m_role_id, info.m_skin.m_head, info.m_role_name, info.m_category);
    game::shell().openFriendPanel(info.m_role_id);
}

// Shows a face or speech over a role. For speech the same text also goes to the chat strip, and a
// map-channel message is built from it for the chat manager.
void g_recv_m_role2_datou_toc(m_role2_datou_toc* m) {
    auto& world = game::world();
    const bool own = m->m_role_id == ownRoleId();
    // The own role is fetched through ownCharacter, others by id. The own flag is used again below
    // to keep the player from hearing their own voice message.
    game::RoleUnit* role = own ? world.ownCharacter() : world.character(m->m_role_id);
    // A role without a unit on this map ends the handler, so its speech gives no bubble and no
    // chat line either.
    if (!role) return;
    if (m->m_type == kDatouFace) return role->face(m->m_content, 0, kFaceShowMs);
    if (m->m_type != kDatouSpeech) return;

    // The text for the bubble and the chat strip. It starts as the whole content and is replaced
    // just when a voice message splits into enough pieces; m_content itself stays untouched for
    // the chat line.
    std::string spoken = m->m_content;
    // A voice message is "...|location|...|spoken text"; one with fewer pieces is shown as the plain text it is. The
    // voice button over the map sends it with a leading bar, as a channel's voice line is.
    if (m->m_content.find(kVoiceMark) != std::string::npos) {
        // With "|yv_voice_msg_|loc|x|hello" the split gives "", "yv_voice_msg_", "loc", "x",
        // "hello". Dropping the empty first piece leaves four, so parts[1] is "loc" and parts[3]
        // is "hello".
        auto parts = splitAt(m->m_content, '|');
        // Removing the empty piece makes the form with a leading bar and the form without one line
        // up, so the fixed indexes below fit both.
        if (!parts.empty() && parts.front().empty()) parts.erase(parts.begin());
        // Four pieces are the least for which parts[3] exists; this test guards both index
        // accesses.
        if (parts.size() >= 4) {
            // The autoplay setting governs the sound alone: the spoken text is taken over whether
            // or not the voice is played.
            if (!own && game::shell().autoPlayMapVoice()) game::shell().playVoice(parts[1]);
            spoken = parts[3];
        }
    }
    const auto& bubble = data::XGameConfigXml::Instance()->bubble;
    role->bubble(spoken, bubble.show_time, bubble.delay_time);
    // The name is read once and used for both the strip and the chat line, so the two agree.
    const std::string name = role->name();
    chatStripLine(name, spoken);

    // From here on a channel message is put together locally, as if it had come from the server on
    // the map channel. It goes straight to addMapMessage and not through the channel handler
    // above, so no channel message is broadcast.
    m_chat_in_channel_toc line;
    line.m_succ = true;
    line.m_channel = "channel_map";
    // The raw content is stored, not the spoken text, so the chat line of a voice message still
    // carries the mark and the location of the recording.
    line.m_content = m->m_content;
    line.m_sender.m_role_id = m->m_role_id;
    line.m_sender.m_role_name = name;
    // The speech carries no sender record: the head is the one the role is shown with on the map.
    line.m_sender.m_category = role->category();
    line.m_sender.m_head = role->head();
    // The line is stamped with the shell's server time at the moment it is handled, narrowed to
    // int.
    line.m_send_time = static_cast<int>(game::shell().serverTime());
    XChatManager::Instance()->addMapMessage(line);
}

// Works in two steps: charm and records change just when the own role sent or received the flower,
// while the HUD effect at the end is also reached for flowers between other roles.
void g_recv_m_flower_send_toc(m_flower_send_toc* m) {
    if (!m->m_succ) return game::toast(m->m_reason);
    const auto& f = m->m_record;
    const int own = ownRoleId();
    const auto* flowers = data::XFlowerXml::Instance();
    if (f.m_sender_id == own || f.m_receiver_id == own) {
        // The friend list may not have arrived yet: then there are no records or charm to add to.
        auto* list = XFriendCache::Instance()->friendList();
        // The record is added before the flower is looked up, so it is kept even when the table
        // does not know the item.
        if (list) list->m_flower_records.push_back(f);
        const auto* flower = flowers->getFlowerDataByItemTypeID(f.m_item_type_id);
        // An unknown flower ends the whole handler, not just this block: there is no charm, no
        // toast, no broadcast and no effect.
        if (!flower) return;
        // As an example, take a flower with add_self_charm 5 and add_target_charm 10. Sending it
        // adds 5 to the own charm and 10 to the receiver's friend entry; receiving it adds 10 to
        // the own charm.
        if (f.m_sender_id == own) {
            if (list) game::addClamped(list->m_charm, flower->add_self_charm);
            // The toast shows the amount from the table and does not depend on the friend list, so
            // it appears even before the list has arrived.
            game::toastText(kTextCharmSent, flower->add_self_charm);
            if (list) {
                for (auto& friendInfo : list->m_friends) {
                    // Keeps the charm shown for a friend in step with the flower just sent. A
                    // receiver who is not in the friend list matches no entry, and nothing
                    // changes.
                    if (friendInfo.m_role_id == f.m_receiver_id)
                        game::addClamped(friendInfo.m_charm, flower->add_target_charm);
                }
            }
        } else {
            if (list) game::addClamped(list->m_charm, flower->add_target_charm);
            game::toastText(kTextCharmReceived, flower->add_target_charm);
        }
        game::broadcast(m);
    }
    // With an empty table there is no plain flower to compare with. Without this exit plainItem
    // would fall back to 0, and a flower with a nonzero item id would set off the effect.
    if (flowers->all().empty()) return;
    // The flower under key 0 is the plain one, which gets no effect. If the table has entries but
    // none under 0, plainItem is 0 and flowers with a nonzero item id show the effect.
    const auto* plain = flowers->getFlowerData(0);
    const int plainItem = plain ? plain->item_type_id : 0;
    if (f.m_item_type_id != plainItem) {
        if (auto* h = game::hud()) h->showFlower();
    }
}

}  // namespace proto

namespace game {

// Binds the chat, friend, mail and flower messages to their handling. Types that need no code of
// their own are named in the lists at the top; the others have a function above and are added with
// on. A type belongs in one of these places, not in two.
void registerSocialHandlers(HandlerTable& table) {
    table.conditionalBroadcast<proto::m_friend_recommend_toc, proto::m_letter_accept_goods_toc,
                               proto::m_chat_get_nvpu_toc>();
    table.plainBroadcast<proto::m_friend_refuse_toc, proto::m_friend_add_chat_pairs_toc>();
    table.toastOnFailure<proto::m_friend_request_toc>();
    table.empty<proto::m_chat_auth_toc, proto::m_chat_join_channel_toc, proto::m_chat_add_black_toc,
                proto::m_chat_remove_black_toc, proto::m_chat_get_black_toc, proto::m_friend_enemy_toc,
                proto::m_friend_offline_request_toc, proto::m_friend_change_relative_toc,
                proto::m_friend_add_friendly_toc, proto::m_friend_online_toc, proto::m_friend_offline_toc,
                proto::m_friend_upgrade_toc, proto::m_friend_info_toc, proto::m_friend_modify_toc,
                proto::m_friend_create_family_toc, proto::m_friend_get_info_toc, proto::m_friend_update_family_toc,
                proto::m_friend_congratulation_toc>();

    // Just the function is passed, so the message type follows from its parameter. A new handler
    // has no effect until it is added here.
    table.on(proto::g_recv_m_chat_in_channel_toc);
    table.on(proto::g_recv_m_chat_in_pairs_toc);
    table.on(proto::g_recv_m_friend_accept_toc);
    table.on(proto::g_recv_m_friend_delete_toc);
    table.on(proto::g_recv_m_friend_black_toc);
    table.on(proto::g_recv_m_friend_list_toc);
    table.on(proto::g_recv_m_friend_get_map_roles_toc);
    table.on(proto::g_recv_m_friend_get_search_role_toc);
    table.on(proto::g_recv_m_delete_letter_toc);
    table.on(proto::g_recv_m_role2_getroleattr_toc);
    table.on(proto::g_recv_m_role2_datou_toc);
    table.on(proto::g_recv_m_flower_send_toc);
}

}  // namespace game
