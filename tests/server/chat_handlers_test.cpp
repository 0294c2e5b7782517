// The local server's chat and friends between two or three players on real links: who hears a channel line, the
// world channel's pause, private lines and the black list, friend requests as letters, flowers and charm, and goods
// linked into a line that another player fetches.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <vector>

#include "protocol/encode/body_writer.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_goods_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_tos.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/items/m_goods_show_goods_tos.h"
#include "protocol/messages/login_system/m_broadcast_laba_toc.h"
#include "protocol/messages/login_system/m_broadcast_laba_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/role/m_role2_datou_toc.h"
#include "protocol/messages/role/m_role2_datou_tos.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_tos.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_toc.h"
#include "protocol/messages/team_ranking/m_ranking_get_rank_tos.h"
#include "protocol/messages/team_ranking/m_team_apply_toc.h"
#include "protocol/messages/team_ranking/m_team_apply_tos.h"
#include "protocol/messages/team_ranking/m_team_create_toc.h"
#include "protocol/messages/team_ranking/m_team_create_tos.h"
#include "server/capture_session.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/handlers/item_store.h"
#include "server/wire_client.h"

namespace {

// Item type ids as the item tables know them; a grant takes such a type id, while a single stack
// in a bag has an id of its own.
constexpr int kRose = 80010001;
constexpr int kLoudspeaker = 80020001;

// Encodes a message to the raw body that the wire client sends. The string is a container of bytes
// here, not text.
std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

/// One role's client on the map: what it sends, and the server's messages read by name.
class Player {
public:
    // Puts the role on the map before any test step runs. The login goes first because it ties the
    // session to the role; it has no reply to wait for, since the fixture's login handler sends
    // none. The map entry is awaited, so a finished Player is present on the server. Messages that
    // come before the entry reply, such as a letter, stay queued for later calls.
    Player(std::uint16_t port, int roleId) : _wire(port) {
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        send(login);
        proto::m_map_enter_tos enter;
        enter.m_map_id = 10101;
        send(enter);
        next<proto::m_map_enter_toc>();
    }
    void send(const nudol::Message& m) { _wire.sendBody(clientBody(m)); }

    // Takes the oldest unread message of class M out of the queue, reading from the link until one
    // comes. Messages of other classes keep their places, so a test may read classes in another
    // order than they arrived. With A and B queued and C wanted, positions 0 and 1 are passed
    // over, position 2 equals the size, C is read into it and removed, and A and B remain.
    template <class M>
    M next() {
        for (std::size_t i = 0;; ++i) {
            // The link is read when the queue holds no further candidate. If it gives nothing, the
            // failure is recorded without stopping the test, and the caller gets a default message
            // to go on with.
            if (i == _unread.size() && !readOne()) {
                ADD_FAILURE() << "no " << M::kName;
                return M{};
            }
            if (_unread[i].first != M::kName) continue;
            // The body is copied first, because erasing the entry would destroy the string it is
            // read from.
            const std::string body = _unread[i].second;
            _unread.erase(_unread.begin() + static_cast<std::ptrdiff_t>(i));
            return server_testing::bodyAs<M>(body);
        }
    }
    /// Everything sent before has been handled and has arrived; false when a message of the class came meanwhile.
    template <class M>
    bool noneOf() {
        // The heartbeat serves as a barrier: messages reach a client in the order they were sent
        // to it, so whatever went to this player before the heartbeat's answer is in the queue
        // once that answer is read. The speaker's own reply should therefore be read before a
        // listener is asked about silence.
        send(proto::m_system_heartbeat_tos{});
        next<proto::m_system_heartbeat_toc>();
        // The whole queue is searched, with messages left over from earlier steps, so a test must
        // first take those it expects. A message found here is not removed, and a later next of
        // that class would return it.
        for (const auto& [name, body] : _unread) {
            if (name == M::kName) return false;
        }
        return true;
    }

private:
    // Moves one message from the link to the end of the queue. An empty body means that nothing
    // came, and next turns that into a failure.
    bool readOne() {
        const std::string body = _wire.nextBody();
        if (body.empty()) return false;
        _unread.emplace_back(server_testing::nameOfBody(body), body);
        return true;
    }

    testing_server::WireClient _wire;
    // Message name and undecoded body, in order of arrival. Decoding waits until next, where the
    // class is known.
    std::vector<std::pair<std::string, std::string>> _unread;
};

/// The asker asks the named role to be friends; the letters the asked one gets with the request (the welcome letter
/// of the map entry may come first).
std::vector<proto::p_letter_info> askToBeFriends(Player& asker, Player& asked, const std::string& name) {
    // The asker's reply is checked first, then the letter on the other link. The name must be that
    // of the asked player, since it alone decides who gets the request.
    proto::m_friend_request_tos ask;
    ask.m_role_name = name;
    asker.send(ask);
    EXPECT_TRUE(asker.next<proto::m_friend_request_toc>().m_succ);
    auto letters = asked.next<proto::m_letter_get_toc>().m_letters;
    // Kind 5 marks a friend request. If the first letter message holds another kind, it is dropped
    // and the following one taken. An empty list is returned as it is, so callers assert the size
    // before they use the first letter.
    if (!letters.empty() && letters[0].m_kind != 5) letters = asked.next<proto::m_letter_get_toc>().m_letters;
    return letters;
}

class ChatHandlersTest : public ::testing::Test {
protected:
    // Builds the world for each test anew. The clock and the login handler are set before the
    // server starts, so no request can meet the server without them. The roles are made after
    // that, and tests then open Player links to the running server by its port.
    void SetUp() override {
        server_testing::useSampleTables();
        world.setClock([this] { return clock.load(); });
        // Login here trusts the role id in the message and stores it in the session; nothing is
        // sent back.
        game.on(proto::m_login_role_tos::kName,
                [](server::Request& r) { r.session.roleId = server::requestAs<proto::m_login_role_tos>(r).m_role_id; });
        ASSERT_NE(game.start(), 0);
        annId = world.createRole("a", "Ann");
        boId = world.createRole("b", "Bo");
        cyId = world.createRole("c", "Cy");
        // Cy is put in country 2 and the other two are left as created, so a line on that
        // country's channel tells Cy apart from Ann and Bo.
        world.updateRole(cyId, [](server::Role& role) { role.numbers["country"] = 2; });
    }
    // Gives goods straight to the stored role, without a message. The item store is loaded from
    // the role, changed and saved back inside one update; without the save the change would stay
    // in the local copy.
    void grant(int roleId, int typeId, int amount) {
        world.updateRole(roleId, [&](server::Role& role) {
            auto s = server::ItemStore::load(role);
            s.grant(typeId, amount);
            s.save(role);
        });
    }
    // Builds a channel line. The sign names the channel, and for teams, families and countries it
    // ends in the number of the group.
    static proto::m_chat_in_channel_tos line(const std::string& sign, const std::string& text) {
        proto::m_chat_in_channel_tos m;
        m.m_channel = sign;
        m.m_content = text;
        return m;
    }
    // Builds a private line; the receiver is given by role name, not by id.
    static proto::m_chat_in_pairs_tos whisper(const std::string& to, const std::string& text) {
        proto::m_chat_in_pairs_tos m;
        m.m_content = text;
        m.m_target_name = to;
        return m;
    }

    // Time in seconds that tests move by hand, so pauses pass without sleeping. It is atomic
    // because the server may read it while a test changes it. The order of these members matters
    // too: they are destroyed from the last to the first, so the server goes before the world it
    // uses, and the world before the clock its callback reads.
    std::atomic<std::int64_t> clock{1'772'874'300};
    server::World world;
    server::GameServer game{world};
    int annId = 0, boId = 0, cyId = 0;
};

TEST_F(ChatHandlersTest, AChannelLineReachesItsListenersWithTheSpeakerAndTheTimeAndTheWorldRestsBetweenLines) {
    Player ann(game.port(), annId), bo(game.port(), boId), cy(game.port(), cyId);
    ann.send(line("channel_world", "Hello 江湖 <font color=\"0xff0000\">all</font>"));
    // The speaker gets the same message as the listeners, so it serves both as the line and as the
    // answer to the request. Cy hears it too, though of another country.
    for (Player* p : {&ann, &bo, &cy}) {
        const auto heard = p->next<proto::m_chat_in_channel_toc>();
        ASSERT_TRUE(heard.m_succ);
        EXPECT_EQ(heard.m_channel, "channel_world");
        // Markup travels as it was written: the readers rely on it.
        EXPECT_EQ(heard.m_content, "Hello 江湖 <font color=\"0xff0000\">all</font>");
        EXPECT_EQ(heard.m_sender.m_role_id, annId);
        EXPECT_EQ(heard.m_sender.m_role_name, "Ann");
        EXPECT_EQ(heard.m_sender.m_head, 1);
        EXPECT_EQ(heard.m_send_time, clock.load());
    }
    // The pause: refused to the speaker only, until the world cooldown has passed.
    clock += 5;
    // Five seconds after the first line the world still rests, and at ten it is open. The refused
    // attempt in between does not start the pause again: otherwise only five seconds would have
    // passed at the second try, and that one would be refused like the first.
    ann.send(line("channel_world", "again"));
    EXPECT_FALSE(ann.next<proto::m_chat_in_channel_toc>().m_succ);
    EXPECT_TRUE(bo.noneOf<proto::m_chat_in_channel_toc>());
    clock += 5;
    ann.send(line("channel_world", "again"));
    EXPECT_TRUE(ann.next<proto::m_chat_in_channel_toc>().m_succ);
    EXPECT_EQ(bo.next<proto::m_chat_in_channel_toc>().m_content, "again");
    EXPECT_EQ(cy.next<proto::m_chat_in_channel_toc>().m_content, "again");

    // A country line reaches that country only; another country's sign, a family without one, a sign of no
    // channel and text that is not UTF-8 are refused.
    cy.send(line("channel_faction_2", "for the south"));
    EXPECT_EQ(cy.next<proto::m_chat_in_channel_toc>().m_content, "for the south");
    EXPECT_TRUE(ann.noneOf<proto::m_chat_in_channel_toc>());
    // The last case, which the note above leaves out, is a line of 1025 bytes, refused for its
    // length.
    for (const auto& refused :
         {line("channel_faction_2", "spy"), line("channel_family_3", "hi"), line("channel_record_system", "fake"),
          line("channel_world", "\xff\xfe"), line("channel_world", std::string(1025, 'a'))}) {
        // Moving on 20 seconds each time keeps the world's pause and the limit on fast speaking
        // out of play, so each refusal comes from the line itself.
        clock += 20;
        ann.send(refused);
        EXPECT_FALSE(ann.next<proto::m_chat_in_channel_toc>().m_succ) << refused.m_channel;
    }
    // Cy would have heard the country line and both world lines, had they been let through.
    EXPECT_TRUE(cy.noneOf<proto::m_chat_in_channel_toc>());
}

TEST_F(ChatHandlersTest, ATeamLineReachesTheSpeakersTeamAlone) {
    Player ann(game.port(), annId), bo(game.port(), boId), cy(game.port(), cyId);
    ann.send(line("channel_team_1", "anyone?"));
    EXPECT_FALSE(ann.next<proto::m_chat_in_channel_toc>().m_succ) << "in no team yet";

    proto::m_team_create_tos make;
    make.m_role_id = annId;
    ann.send(make);
    const int team = ann.next<proto::m_team_create_toc>().m_team_id;
    ASSERT_GT(team, 0);
    // The same message carries both steps of joining. The leader and the applicant stay as they
    // are and the operation changes: 1, sent by Bo, applies, and 2, sent by Ann, lets him in.
    proto::m_team_apply_tos apply;
    apply.m_role_id = annId;
    apply.m_op = 1;
    apply.m_applicant_id = boId;
    bo.send(apply);
    ASSERT_TRUE(bo.next<proto::m_team_apply_toc>().m_succ);
    apply.m_op = 2;
    ann.send(apply);
    ASSERT_TRUE(ann.next<proto::m_team_apply_toc>().m_succ);

    // The channel's sign is built from the id the server gave the team. Cy's refusal below shows
    // that naming an existing team is not enough: the speaker must belong to it.
    const std::string sign = "channel_team_" + std::to_string(team);
    bo.send(line(sign, "on my way"));
    EXPECT_EQ(ann.next<proto::m_chat_in_channel_toc>().m_content, "on my way");
    EXPECT_EQ(bo.next<proto::m_chat_in_channel_toc>().m_content, "on my way");
    cy.send(line(sign, "let me in"));
    EXPECT_FALSE(cy.next<proto::m_chat_in_channel_toc>().m_succ) << "not of that team";
    EXPECT_TRUE(ann.noneOf<proto::m_chat_in_channel_toc>());
}

TEST_F(ChatHandlersTest, FriendsAskByLetterAcceptWhisperAndTheBlackListSilences) {
    Player ann(game.port(), annId), bo(game.port(), boId);
    const auto letters = askToBeFriends(ann, bo, "Bo");
    ASSERT_EQ(letters.size(), 1u);
    proto::m_friend_request_tos ask;
    EXPECT_EQ(letters[0].m_kind, 5);
    EXPECT_EQ(letters[0].m_sender_name, "Ann");
    // Asking twice, asking oneself and a name of nobody are refused.
    for (const char* name : {"Bo", "Ann", "Nobody"}) {
        ask.m_role_name = name;
        ann.send(ask);
        EXPECT_FALSE(ann.next<proto::m_friend_request_toc>().m_succ) << name;
    }
    // Only the asked role accepts, once.
    proto::m_friend_accept_tos accept;
    // The name in an acceptance is the asker's, and the letter id comes from the asked role's
    // letter. Ann sends the very same message as Bo, so what makes hers fail is who sends it.
    accept.m_role_name = "Ann";
    accept.m_letter_id = letters[0].m_letter_id;
    ann.send(accept);
    EXPECT_FALSE(ann.next<proto::m_friend_accept_toc>().m_succ);
    bo.send(accept);
    const auto accepted = bo.next<proto::m_friend_accept_toc>();
    ASSERT_TRUE(accepted.m_succ);
    EXPECT_EQ(accepted.m_friend.m_role_name, "Ann");
    EXPECT_EQ(accepted.m_friend.m_relation, 1);
    EXPECT_TRUE(accepted.m_friend.m_online);
    // Each side is told of the other: Bo's answer carries Ann, and Ann's notice carries Bo. Her
    // own refusal was read above, so this is the notice.
    EXPECT_EQ(ann.next<proto::m_friend_accept_toc>().m_friend.m_role_id, boId);
    // The letter has been answered, so a second acceptance finds no open request.
    bo.send(accept);
    EXPECT_FALSE(bo.next<proto::m_friend_accept_toc>().m_succ);
    ann.send(proto::m_friend_list_tos{});
    const auto list = ann.next<proto::m_friend_list_toc>();
    ASSERT_EQ(list.m_friends.size(), 1u);
    EXPECT_EQ(list.m_friends[0].m_role_name, "Bo");

    // A private line reaches both parties.
    ann.send(whisper("Bo", "psst"));
    for (Player* p : {&ann, &bo}) {
        const auto heard = p->next<proto::m_chat_in_pairs_toc>();
        EXPECT_EQ(heard.m_content, "psst");
        EXPECT_EQ(heard.m_sender.m_role_id, annId);
        EXPECT_EQ(heard.m_receiver.m_role_id, boId);
    }
    ann.send(whisper("Nobody", "psst"));
    EXPECT_FALSE(ann.next<proto::m_chat_in_pairs_toc>().m_succ);

    // Bo black-lists Ann: the friendship ends on both sides and Ann's lines no longer reach Bo.
    proto::m_friend_black_tos black;
    black.m_role_name = "Ann";
    bo.send(black);
    EXPECT_TRUE(bo.next<proto::m_friend_black_toc>().m_add);
    EXPECT_EQ(ann.next<proto::m_friend_delete_toc>().m_role_id, boId);
    ann.send(whisper("Bo", "hello?"));
    EXPECT_FALSE(ann.next<proto::m_chat_in_pairs_toc>().m_succ);
    // Ann's line succeeds in the world channel although Bo is left out. A private line to him is
    // refused, while a channel line just skips him.
    ann.send(line("channel_world", "anyone"));
    EXPECT_TRUE(ann.next<proto::m_chat_in_channel_toc>().m_succ);
    EXPECT_TRUE(bo.noneOf<proto::m_chat_in_channel_toc>());
    ask.m_role_name = "Bo";
    ann.send(ask);
    EXPECT_FALSE(ann.next<proto::m_friend_request_toc>().m_succ);
    // The same request lifts the mark.
    bo.send(black);
    // The black list request is a switch, and m_add tells which way it went: true when the mark
    // was set, false when it was lifted.
    EXPECT_FALSE(bo.next<proto::m_friend_black_toc>().m_add);
    ann.send(whisper("Bo", "back"));
    EXPECT_EQ(bo.next<proto::m_chat_in_pairs_toc>().m_content, "back");
}

TEST_F(ChatHandlersTest, AFlowerTakesOneFromTheBagAndRaisesTheCharmOfBoth) {
    grant(annId, kRose, 1);
    Player ann(game.port(), annId), bo(game.port(), boId);
    proto::m_flower_send_tos give;
    give.m_role_name = "Bo";
    give.m_item_type_id = kRose;
    ann.send(give);
    const auto gift = ann.next<proto::m_flower_send_toc>();
    ASSERT_TRUE(gift.m_succ);
    EXPECT_EQ(gift.m_record.m_sender_id, annId);
    EXPECT_EQ(gift.m_record.m_receiver_name, "Bo");
    // The receiver is told with the same message class as the giver, with the same record in it.
    EXPECT_EQ(bo.next<proto::m_flower_send_toc>().m_record.m_item_type_id, kRose);
    // No rose left, not a flower, oneself: refused.
    ann.send(give);
    EXPECT_FALSE(ann.next<proto::m_flower_send_toc>().m_succ);
    // A new rose is given so that the gift to herself is not refused for want of one. It is still
    // in the bag at the end, where one is counted: refused gifts cost nothing.
    grant(annId, kRose, 1);
    give.m_item_type_id = kLoudspeaker;
    ann.send(give);
    EXPECT_FALSE(ann.next<proto::m_flower_send_toc>().m_succ);
    give.m_item_type_id = kRose;
    give.m_role_name = "Ann";
    ann.send(give);
    EXPECT_FALSE(ann.next<proto::m_flower_send_toc>().m_succ);

    ann.send(proto::m_friend_list_tos{});
    const auto annList = ann.next<proto::m_friend_list_toc>();
    // One rose is worth 1 charm to the giver and 2 to the receiver, which also fixes their order
    // in the ranking below.
    EXPECT_EQ(annList.m_charm, 1);
    ASSERT_EQ(annList.m_flower_records.size(), 1u);
    bo.send(proto::m_friend_list_tos{});
    EXPECT_EQ(bo.next<proto::m_friend_list_toc>().m_charm, 2);
    EXPECT_EQ(server::ItemStore::load(*world.role(annId)).held(kRose), 1);

    // The charm ranking lists both, the receiver first.
    proto::m_ranking_get_rank_tos ask;
    ask.m_rank_id = 1009;
    ann.send(ask);
    const auto ranking = ann.next<proto::m_ranking_get_rank_toc>();
    // Cy has neither given nor received, and has no row. In the rows, column 0 holds the name and
    // column 2 the charm as text.
    ASSERT_EQ(ranking.m_rows.size(), 2u);
    EXPECT_EQ(ranking.m_rows[0].m_id, boId);
    EXPECT_EQ(ranking.m_rows[0].m_columns.at(2), "2");
    EXPECT_EQ(ranking.m_rows[1].m_place, 2);
    EXPECT_EQ(ranking.m_rows[1].m_columns.at(0), "Ann");
}

TEST_F(ChatHandlersTest, TheBlackListOutlastsAnOldRequestAndRefusesFlowersAndAGiftIsToldToItsTwoAlone) {
    grant(annId, kRose, 2);
    Player ann(game.port(), annId), bo(game.port(), boId), cy(game.port(), cyId);
    const auto letters = askToBeFriends(ann, bo, "Bo");
    ASSERT_EQ(letters.size(), 1u);
    // Letter ids at the ends of the int range name no request.
    for (const int id : {INT_MIN, INT_MAX}) {
        proto::m_friend_accept_tos odd;
        odd.m_role_name = "Ann";
        odd.m_letter_id = id;
        bo.send(odd);
        EXPECT_FALSE(bo.next<proto::m_friend_accept_toc>().m_succ);
        proto::m_friend_refuse_tos no;
        no.m_role_name = "Ann";
        no.m_letter_id = id;
        bo.send(no);
        EXPECT_FALSE(bo.next<proto::m_friend_refuse_toc>().m_succ);
    }
    // Ann black-lists Bo after asking; Bo's acceptance of the old request is refused and the mark stays.
    proto::m_friend_black_tos black;
    black.m_role_name = "Bo";
    ann.send(black);
    ASSERT_TRUE(ann.next<proto::m_friend_black_toc>().m_add);
    proto::m_friend_accept_tos accept;
    accept.m_role_name = "Ann";
    accept.m_letter_id = letters[0].m_letter_id;
    bo.send(accept);
    EXPECT_FALSE(bo.next<proto::m_friend_accept_toc>().m_succ);
    bo.send(whisper("Ann", "friends?"));
    EXPECT_FALSE(bo.next<proto::m_chat_in_pairs_toc>().m_succ) << "Ann still does not take Bo's lines";

    // Bo black-lists Ann back: her flowers are refused and stay in her bag.
    black.m_role_name = "Ann";
    bo.send(black);
    ASSERT_TRUE(bo.next<proto::m_friend_black_toc>().m_add);
    proto::m_flower_send_tos give;
    give.m_role_name = "Bo";
    give.m_item_type_id = kRose;
    ann.send(give);
    EXPECT_FALSE(ann.next<proto::m_flower_send_toc>().m_succ);
    // Both roses are still there, so the refusal came before anything was taken from the bag.
    EXPECT_EQ(server::ItemStore::load(*world.role(annId)).held(kRose), 2);
    // A gift to Cy is told to Ann and Cy, not to Bo, who stands on the same map.
    give.m_role_name = "Cy";
    ann.send(give);
    EXPECT_TRUE(ann.next<proto::m_flower_send_toc>().m_succ);
    EXPECT_EQ(cy.next<proto::m_flower_send_toc>().m_record.m_sender_id, annId);
    EXPECT_TRUE(bo.noneOf<proto::m_flower_send_toc>());
}

TEST_F(ChatHandlersTest, ARefusedRequestIsToldToItsAskerAloneAndOnce) {
    Player ann(game.port(), annId), bo(game.port(), boId), cy(game.port(), cyId);
    const auto letters = askToBeFriends(ann, bo, "Bo");
    ASSERT_EQ(letters.size(), 1u);
    proto::m_friend_refuse_tos no;
    no.m_role_name = "Ann";
    no.m_letter_id = letters[0].m_letter_id;
    bo.send(no);
    EXPECT_TRUE(bo.next<proto::m_friend_refuse_toc>().m_succ);
    // The refusal reaches the asker as a second answer to her request, now with m_succ false and a
    // reason. The first answer was already taken in askToBeFriends, so next cannot mistake it for
    // this one.
    const auto told = ann.next<proto::m_friend_request_toc>();
    EXPECT_FALSE(told.m_succ);
    EXPECT_EQ(told.m_reason, "Bo declined your friend request.");
    EXPECT_TRUE(cy.noneOf<proto::m_friend_request_toc>());
    // The answered letter refused again is refused itself, and Ann hears nothing more.
    bo.send(no);
    EXPECT_FALSE(bo.next<proto::m_friend_refuse_toc>().m_succ);
    EXPECT_TRUE(ann.noneOf<proto::m_friend_request_toc>());
}

TEST_F(ChatHandlersTest, LinkedGoodsAreFetchedByTheReadersOfTheirLineAndOnlyOwnGoodsAreLinked) {
    grant(annId, kRose, 3);
    grant(boId, kRose, 1);
    Player ann(game.port(), annId), bo(game.port(), boId), cy(game.port(), cyId);
    const int annGoods = server::ItemStore::load(*world.role(annId)).goods.at(0).m_id;
    proto::m_goods_show_goods_tos show;
    // The same goods named twice are shown once.
    show.m_goods_ids = {annGoods, annGoods};
    ann.send(show);
    const auto shown = ann.next<proto::m_goods_show_goods_toc>();
    ASSERT_TRUE(shown.m_succ);
    ASSERT_EQ(shown.m_goods.size(), 1u);
    EXPECT_EQ(shown.m_goods[0].m_type_id, kRose);
    proto::m_chat_get_goods_tos fetch;
    // The id to fetch is the one from the show reply, not the bag's id. It stands for the goods as
    // shown, and the link in the text carries this id.
    fetch.m_goods_id = shown.m_goods[0].m_id;
    // Shown in the picker only: nobody else fetches them by their id.
    bo.send(fetch);
    EXPECT_FALSE(bo.next<proto::m_chat_get_goods_toc>().m_succ);
    // The server finds the id in the text of the line itself; receiving a line with this link is
    // what lets a reader fetch the goods.
    const std::string link = "<a href=\"event:viewitem," + std::to_string(fetch.m_goods_id) + "\">[Rose]</a>";
    ann.send(whisper("Bo", "look " + link));
    ASSERT_TRUE(ann.next<proto::m_chat_in_pairs_toc>().m_succ);
    bo.send(fetch);
    const auto read = bo.next<proto::m_chat_get_goods_toc>();
    ASSERT_TRUE(read.m_succ);
    EXPECT_EQ(read.m_goods.m_type_id, kRose);
    // Three is the size of Ann's stack. Bo holds a single rose of the same type, so the amount
    // proves that he reads hers and not his own.
    EXPECT_EQ(read.m_goods.m_amount, 3);
    cy.send(fetch);
    EXPECT_FALSE(cy.next<proto::m_chat_get_goods_toc>().m_succ) << "Cy did not receive the line";
    ann.send(fetch);
    EXPECT_TRUE(ann.next<proto::m_chat_get_goods_toc>().m_succ) << "the owner";
    // Bo linking Ann's goods in a line of his lets nobody else read them.
    bo.send(line("channel_world", "see " + link));
    ASSERT_TRUE(bo.next<proto::m_chat_in_channel_toc>().m_succ);
    cy.send(fetch);
    EXPECT_FALSE(cy.next<proto::m_chat_get_goods_toc>().m_succ);
    // An id that was never given out is refused, and so is showing goods that are not in one's own
    // bag, as the last step does.
    fetch.m_goods_id += 100;
    bo.send(fetch);
    EXPECT_FALSE(bo.next<proto::m_chat_get_goods_toc>().m_succ);
    show.m_goods_ids = {annGoods + 50};
    ann.send(show);
    EXPECT_FALSE(ann.next<proto::m_goods_show_goods_toc>().m_succ);
}

TEST_F(ChatHandlersTest, OnlyTheNewestShownGoodsOfAnOwnerAreKept) {
    grant(annId, kRose, 1);
    Player ann(game.port(), annId);
    const int annGoods = server::ItemStore::load(*world.role(annId)).goods.at(0).m_id;
    proto::m_goods_show_goods_tos show;
    show.m_goods_ids = {annGoods};
    proto::m_chat_get_goods_tos first;
    // Each showing gets a new id, even for the same goods. Of 70 showings the newest 64 are kept,
    // so the 6 oldest are gone, the first among them.
    for (int i = 0; i < 70; ++i) {
        ann.send(show);
        const auto shown = ann.next<proto::m_goods_show_goods_toc>();
        if (i == 0) first.m_goods_id = shown.m_goods.at(0).m_id;
    }
    {
        server::store::Transaction tx(world.database());
        EXPECT_EQ(tx.prepare("SELECT COUNT(*) FROM chat_linked_goods WHERE owner_id = ?").bind(1, annId).oneInteger(),
                  64);
        // The test's own transaction is ended before the next request goes to the server, which
        // works on the same database.
        tx.commit();
    }
    // Even the owner can no longer fetch goods whose entry was dropped.
    ann.send(first);
    EXPECT_FALSE(ann.next<proto::m_chat_get_goods_toc>().m_succ);
}

TEST_F(ChatHandlersTest, ARoleSpeaksTenLinesInTenSecondsOverItsHeadAndOnAnyChannelAndThenWaits) {
    Player ann(game.port(), annId), bo(game.port(), boId);
    const auto overHead = [](const std::string& text) {
        proto::m_role2_datou_tos m;
        m.m_type = 2;
        m.m_content = text;
        return m;
    };
    // Lines refused for their channel, their absent peer or the world's pause take no place.
    for (int i = 0; i < 10; ++i) {
        ann.send(line("channel_team_1", "x"));
        EXPECT_EQ(ann.next<proto::m_chat_in_channel_toc>().m_reason, "You are not in that team.");
        ann.send(whisper("Cy", "hi"));
        EXPECT_EQ(ann.next<proto::m_chat_in_pairs_toc>().m_reason, "That player is not online.");
    }
    ann.send(line("channel_world", "one"));
    EXPECT_TRUE(ann.next<proto::m_chat_in_channel_toc>().m_succ);
    // This line is refused for the pause and must not count either, or the ten below would come
    // out one short.
    ann.send(line("channel_world", "paused"));
    EXPECT_EQ(ann.next<proto::m_chat_in_channel_toc>().m_reason, "The world channel is resting; wait a moment.");
    // The sent ones count, over the head too: one on the world, four in private, five over the head.
    for (int i = 0; i < 4; ++i) {
        ann.send(whisper("Bo", "hi"));
        EXPECT_TRUE(ann.next<proto::m_chat_in_pairs_toc>().m_succ);
    }
    for (int i = 0; i < 5; ++i) {
        ann.send(overHead("look " + std::to_string(i)));
        EXPECT_EQ(bo.next<proto::m_role2_datou_toc>().m_content, "look " + std::to_string(i));
    }
    // 1 + 4 + 5 makes ten lines sent, so this is the eleventh. The limit is shared: neither a
    // private line nor one over the head gets through now.
    ann.send(whisper("Bo", "one more"));
    EXPECT_EQ(ann.next<proto::m_chat_in_pairs_toc>().m_reason, "You are speaking too fast; wait a moment.");
    ann.send(overHead("one more"));
    EXPECT_TRUE(bo.noneOf<proto::m_role2_datou_toc>());
    // The ten lines were all spoken at the same moment, so after ten seconds they leave the window
    // together.
    clock += 10;
    ann.send(whisper("Bo", "later"));
    EXPECT_TRUE(ann.next<proto::m_chat_in_pairs_toc>().m_succ);
    ann.send(overHead("later"));
    EXPECT_EQ(bo.next<proto::m_role2_datou_toc>().m_content, "later");
}

TEST_F(ChatHandlersTest, ALineCarryingTheSpeakersVoiceClipLetsItsHearersFetchIt) {
    {
        // The clip is stored with Ann as its owner before she speaks, since the test is about a
        // speaker sending a clip of her own.
        server::store::Transaction tx(world.database());
        tx.prepare("INSERT INTO voice_clips(data, time, clip, owner_id) VALUES('RIFF', 0, 'AnnClip1', ?)")
            .bind(1, annId)
            .run();
        tx.commit();
    }
    Player ann(game.port(), annId), bo(game.port(), boId);
    // The clip is named by the id inside the voice marker's text, which must match the stored one.
    ann.send(whisper("Bo", "|yv_voice_msg_|http://127.0.0.1:8080/voice/clip?id=AnnClip1|1200|(voice)"));
    ASSERT_TRUE(ann.next<proto::m_chat_in_pairs_toc>().m_succ);
    ASSERT_TRUE(bo.next<proto::m_chat_in_pairs_toc>().m_succ);
    // Both players' messages are awaited first, so the line has been handled when the table is
    // read. The row found must name Bo as a hearer.
    server::store::Transaction tx(world.database());
    EXPECT_EQ(tx.prepare("SELECT role_id FROM voice_hearers WHERE clip = 'AnnClip1'").oneInteger(), boId);
    tx.commit();
}

TEST_F(ChatHandlersTest, ALoudspeakerIsUsedUpAndHeardByEveryone) {
    grant(annId, kLoudspeaker, 1);
    Player ann(game.port(), annId), bo(game.port(), boId);
    proto::m_broadcast_laba_tos shout;
    shout.m_content = "Selling roses!";
    // The loudspeaker is named by its id in Ann's bag, unlike a flower, which is named by its
    // type.
    shout.m_laba_id = server::ItemStore::load(*world.role(annId)).goods.at(0).m_id;
    ann.send(shout);
    for (Player* p : {&ann, &bo}) {
        const auto heard = p->next<proto::m_broadcast_laba_toc>();
        EXPECT_TRUE(heard.m_succ);
        EXPECT_FALSE(heard.m_no_marquee);
        EXPECT_EQ(heard.m_sender_name, "Ann");
        EXPECT_EQ(heard.m_content, "Selling roses!");
    }
    // The one loudspeaker is spent, so the same id no longer names anything in her bag.
    ann.send(shout);
    EXPECT_FALSE(ann.next<proto::m_broadcast_laba_toc>().m_succ);
}

}  // namespace
