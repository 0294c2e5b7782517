// Friends on the server: requests that reach the asked role as friend-request letters (kind 5), accepted or
// refused from the letter (a refusal is told to the asker); the friend list with each role's level, state and charm;
// deleting a friend; the black list, set and lifted by the same request; recommendations of online roles; and flowers,
// which take one flower of the giver's bag and raise the charm of giver and receiver by the flower's amounts, recorded
// for both. Every relation, request, charm and record lives in the feature's tables.

#include <algorithm>
#include <climits>
#include <string>

#include "data/social_tables.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_recommend_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_recommend_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_refuse_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_request_tos.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "protocol/messages/shared_records/p_flower_record.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_tos.h"
#include "protocol/messages/team_ranking/p_rank_row.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/chat_delivery.h"
#include "server/handlers/commerce_money.h"
#include "server/handlers/friends_store.h"
#include "server/handlers/item_store.h"
#include "server/handlers/world_state.h"
#include "server/store/schema.h"

namespace server {

namespace {

// Stored in friend_relations.relation as seen from the owner's side of the pair. Rows already
// saved hold these numbers, so changing one changes the meaning of old rows. The client is also
// sent 0, for a role the owner keeps no relation with.
constexpr int kRelationFriend = 1;
constexpr int kRelationBlack = 3;
// Compared with >= before a friendship is made: with 49 friends one more fits, with 50 the next is
// refused.
constexpr int kMaxFriends = 50;
constexpr int kRecommended = 6;
// The newest 50 flower records the role gave or received go out with its friend list; older rows
// stay in the table.
constexpr int kShownRecords = 50;
/// Friend requests travel as letters of their own kind; their ids keep clear of the other letters'.
constexpr int kRequestLetterKind = 5;
// Added to a request's row id to make its letter id and subtracted again by requestIdOf, so
// request 12 travels as letter 50000012.
constexpr std::int64_t kRequestLetterBase = 50000000;
// An answered row is kept but no longer matches the queries, which ask for the open state.
// Accepting and refusing both set the same answered state, so the row does not tell which it was.
constexpr int kRequestOpen = 1;
constexpr int kRequestAnswered = 3;

constexpr const char* kNoRole = "Log in first.";
constexpr const char* kNoSuchRole = "There is no role of that name.";
constexpr const char* kSelf = "That is you.";
constexpr const char* kAlready = "You are friends already.";
constexpr const char* kAsked = "You have asked already; wait for the answer.";
constexpr const char* kRefusesYou = "That player does not take your requests.";
constexpr const char* kFull = "The friend list is full.";
constexpr const char* kNoRequest = "That request has been answered.";
constexpr const char* kNotFriend = "That role is not your friend.";
constexpr const char* kNoFlower = "That is not a flower.";
constexpr const char* kNoFlowerHeld = "You have no such flower.";
constexpr const char* kTakesNoFlowers = "That player does not take your flowers.";
constexpr const char* kRequestTitle = "Friend request";
// requestLetter finds and replaces the "%s" itself. The marker must stay in the text: without it
// find returns npos and replace throws std::out_of_range.
constexpr const char* kRequestText = "%s asks to be your friend.";
/// Told to the asker, after the refuser's name.
constexpr const char* kDeclined = " declined your friend request.";

// A friendship is two rows, one for each owner, while a black-listing is a single row of the role
// that made it. The primary key lets an owner keep only one relation to a role, so black-listing a
// friend replaces the friendship. Flower records hold the names as they were at the time of the
// gift.
const store::FeatureSchema friendTables(
    "friends",
    {
        // 1: relations (1 friend, 3 black-listed) as each owner keeps them, requests, charm and flower records
        "CREATE TABLE friend_relations(owner_id INTEGER NOT NULL, other_id INTEGER NOT NULL,"
        "                              relation INTEGER NOT NULL, since INTEGER NOT NULL,"
        "                              PRIMARY KEY(owner_id, other_id)) WITHOUT ROWID;"
        "CREATE TABLE friend_requests(id INTEGER PRIMARY KEY, from_id INTEGER NOT NULL, to_id INTEGER NOT NULL,"
        "                             time INTEGER NOT NULL, state INTEGER NOT NULL);"
        "CREATE TABLE friend_charm(role_id INTEGER PRIMARY KEY, charm INTEGER NOT NULL);"
        "CREATE TABLE friend_flowers(id INTEGER PRIMARY KEY, sender_id INTEGER NOT NULL, sender_name TEXT NOT NULL,"
        "                            receiver_id INTEGER NOT NULL, receiver_name TEXT NOT NULL,"
        "                            item_type_id INTEGER NOT NULL, time INTEGER NOT NULL)",
    });

// The table is read from its XML on the first call and shared by later ones. It lives until the
// program ends, so the pointer sendFlower takes into it stays valid.
const data::XFlowerXml& flowers() {
    static const data::XFlowerXml table = [] {
        data::XFlowerXml read;
        read.loadXml();
        return read;
    }();
    return table;
}

// Answers for one direction only: what the owner keeps of the other, which may differ from what
// the other keeps of the owner. An empty result compares unequal to every relation value, so
// callers can compare it directly without testing it first.
std::optional<int> relationOf(store::Database& db, int owner, int other) {
    store::Transaction tx(db);
    const auto found = tx.prepare("SELECT relation FROM friend_relations WHERE owner_id = ? AND other_id = ?")
                           .bind(1, owner)
                           .bind(2, other)
                           .oneInteger();
    tx.commit();
    if (!found) return std::nullopt;
    return static_cast<int>(*found);
}

// Writes the owner's side alone. A known pair keeps its single row and gets a new relation and
// time: a friend since 100 who is black-listed at 900 becomes one row with relation 3 and since
// 900.
void setRelation(Request& r, int owner, int other, int relation) {
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO friend_relations(owner_id, other_id, relation, since) VALUES(?, ?, ?, ?)"
          " ON CONFLICT(owner_id, other_id) DO UPDATE SET relation = excluded.relation, since = excluded.since")
        .bind(1, owner)
        .bind(2, other)
        .bind(3, relation)
        .bind(4, r.world.now())
        .run();
    tx.commit();
}

// Removes the owner's row whatever its relation, and does nothing when there is none. The other
// role's row needs a call of its own with the ids swapped.
void dropRelation(Request& r, int owner, int other) {
    store::Transaction tx(r.db());
    tx.prepare("DELETE FROM friend_relations WHERE owner_id = ? AND other_id = ?").bind(1, owner).bind(2, other).run();
    tx.commit();
}

// Only rows with the friend relation count, so black-listed roles take no place under kMaxFriends.
int friendCount(Request& r, int owner) {
    store::Transaction tx(r.db());
    const auto n = tx.prepare("SELECT COUNT(*) FROM friend_relations WHERE owner_id = ? AND relation = ?")
                       .bind(1, owner)
                       .bind(2, kRelationFriend)
                       .oneInteger();
    tx.commit();
    return static_cast<int>(n.value_or(0));
}

// A role has no row until a flower first brings it charm, and then reads as 0.
std::int64_t charmOf(store::Database& db, int roleId) {
    store::Transaction tx(db);
    const auto charm = tx.prepare("SELECT charm FROM friend_charm WHERE role_id = ?").bind(1, roleId).oneInteger();
    tx.commit();
    return charm.value_or(0);
}

// The first flower creates the row, later ones add to it. Both branches stop at 2147483647, the
// largest 32-bit int, because the messages carry charm as an int: 2147483640 plus 20 is stored as
// 2147483647 and does not turn negative when cast.
void addCharm(Request& r, int roleId, std::int64_t amount) {
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO friend_charm(role_id, charm) VALUES(?, MIN(?, 2147483647))"
          " ON CONFLICT(role_id) DO UPDATE SET charm = MIN(charm + excluded.charm, 2147483647)")
        .bind(1, roleId)
        .bind(2, amount)
        .run();
    tx.commit();
}

bool isOnline(Request& r, int roleId) {
    const auto online = chat_delivery::onlineRoles(r);
    return std::find(online.begin(), online.end(), roleId) != online.end();
}

/// A role as a friend row shows it, with the relation the owner keeps.
proto::p_friend_info friendRecord(Request& r, int roleId, int relation, std::int64_t since) {
    proto::p_friend_info info;
    const auto speaker = chat_delivery::speakerOf(r.world, roleId);
    info.m_role_id = roleId;
    info.m_head = speaker.m_head;
    info.m_role_name = speaker.m_role_name;
    info.m_category = speaker.m_category;
    // Level 1 stands in both when the role is not found and when it has no "level" number.
    const auto role = r.world.role(roleId);
    info.m_level = role ? static_cast<int>(role->number("level", 1)) : 1;
    // The relation and its time come from the caller and are not checked against the table. A
    // caller that has just changed the relation passes the new one, and passes 0 for both when
    // there is none.
    info.m_relation = relation;
    info.m_online = isOnline(r, roleId);
    info.m_show_heart = false;
    info.m_charm = static_cast<int>(charmOf(r.db(), roleId));
    info.m_time = static_cast<int>(since);
    return info;
}

// Builds the letter both for a fresh request and for those read back by openRequests, so a request
// looks the same and has the same id whenever it arrives.
proto::p_letter_info requestLetter(int requestId, const std::string& fromName, std::int64_t time) {
    proto::p_letter_info letter;
    letter.m_letter_id = static_cast<int>(kRequestLetterBase + requestId);
    letter.m_sender_name = fromName;
    letter.m_title = kRequestTitle;
    letter.m_send_time = static_cast<int>(time);
    letter.m_kind = kRequestLetterKind;
    letter.m_sub_kind = 1;
    letter.m_state = kRequestOpen;
    std::string text = kRequestText;
    // A plain text replacement, so percent signs in a name have no effect. For "Ann" the letter
    // reads "Ann asks to be your friend."
    text.replace(text.find("%s"), 2, fromName);
    letter.m_content = text;
    return letter;
}

/// The open requests to a role, as the letters its mail shows.
proto::m_letter_get_toc openRequests(Request& r, int roleId) {
    proto::m_letter_get_toc letters;
    store::Transaction tx(r.db());
    // The join gives the asker's present name and leaves out a request whose asker has no row in
    // roles any more. Ordering by id puts the oldest request first.
    auto rows = tx.prepare(
        "SELECT q.id, q.time, roles.name FROM friend_requests q JOIN roles ON roles.id = q.from_id"
        " WHERE q.to_id = ? AND q.state = ? ORDER BY q.id");
    rows.bind(1, roleId).bind(2, kRequestOpen);
    while (rows.step())
        letters.m_letters.push_back(requestLetter(static_cast<int>(rows.integer(0)), rows.text(2), rows.integer(1)));
    tx.commit();
    return letters;
}

void friendList(Request& r) {
    const int owner = r.session.roleId;
    if (!r.world.role(owner)) return refuse<proto::m_friend_list_toc>(r, kNoRole);
    proto::m_friend_list_toc reply;
    {
        store::Transaction tx(r.db());
        // Friends and black-listed roles are read together, the oldest relation first; the client
        // tells them apart by m_relation.
        auto rows = tx.prepare(
            "SELECT other_id, relation, since FROM friend_relations WHERE owner_id = ? ORDER BY since, other_id");
        rows.bind(1, owner);
        // friendRecord reads the charm in a transaction of its own, so the relations are copied
        // out here and turned into records after the commit.
        std::vector<std::tuple<int, int, std::int64_t>> relations;
        while (rows.step())
            relations.emplace_back(static_cast<int>(rows.integer(0)), static_cast<int>(rows.integer(1)),
                                   rows.integer(2));
        // Descending order makes the limit keep the newest records; ascending order would keep the
        // oldest ones and never show a new gift once the limit is reached.
        auto records = tx.prepare(
            "SELECT sender_id, sender_name, receiver_id, receiver_name, item_type_id, time FROM friend_flowers"
            " WHERE sender_id = ? OR receiver_id = ? ORDER BY id DESC LIMIT ?");
        records.bind(1, owner).bind(2, owner).bind(3, kShownRecords);
        while (records.step()) {
            proto::p_flower_record record;
            record.m_sender_id = static_cast<int>(records.integer(0));
            record.m_sender_name = records.text(1);
            record.m_receiver_id = static_cast<int>(records.integer(2));
            record.m_receiver_name = records.text(3);
            record.m_item_type_id = static_cast<int>(records.integer(4));
            record.m_send_time = static_cast<int>(records.integer(5));
            // Inserting at the front undoes the descending order of the query: rows read as 9, 8,
            // 7 are sent as 7, 8, 9.
            reply.m_flower_records.insert(reply.m_flower_records.begin(), record);
        }
        tx.commit();
        for (const auto& [other, relation, since] : relations)
            reply.m_friends.push_back(friendRecord(r, other, relation, since));
    }
    reply.m_max_friends = kMaxFriends;
    reply.m_charm = static_cast<int>(charmOf(r.db(), owner));
    r.session.push(reply);
    // Requests that came while the role was away arrive with its list.
    const auto letters = openRequests(r, owner);
    if (!letters.m_letters.empty()) r.session.push(letters);
}

void requestFriend(Request& r) {
    const auto message = requestAs<proto::m_friend_request_tos>(r);
    using Toc = proto::m_friend_request_toc;
    const auto asker = r.world.role(r.session.roleId);
    if (!asker) return refuse<Toc>(r, kNoRole);
    // A result of 0 means that no role has the name, here and in the other handlers that look a
    // role up.
    const int asked = chat_delivery::roleByName(r, message.m_role_name);
    if (asked == 0) return refuse<Toc>(r, kNoSuchRole);
    if (asked == asker->id) return refuse<Toc>(r, kSelf);
    if (relationOf(r.db(), asker->id, asked) == kRelationFriend) return refuse<Toc>(r, kAlready);
    // The asked role is passed as the owner, so it is its black list that counts, not the asker's.
    if (friends_store::blocks(r.db(), asked, asker->id)) return refuse<Toc>(r, kRefusesYou);
    // Only the asker's list is measured here. The asked role's list may be full now and have room
    // later, so accept checks both.
    if (friendCount(r, asker->id) >= kMaxFriends) return refuse<Toc>(r, kFull);
    store::Transaction tx(r.db());
    // The search and the insert share a transaction, so that an asker has at most one open request
    // to the same role. Answered requests do not match, which lets a refused role ask again. The
    // early return comes before anything is written.
    if (tx.prepare("SELECT 1 FROM friend_requests WHERE from_id = ? AND to_id = ? AND state = ?")
            .bind(1, asker->id)
            .bind(2, asked)
            .bind(3, kRequestOpen)
            .oneInteger()) {
        return refuse<Toc>(r, kAsked);
    }
    tx.prepare("INSERT INTO friend_requests(from_id, to_id, time, state) VALUES(?, ?, ?, ?)")
        .bind(1, asker->id)
        .bind(2, asked)
        .bind(3, r.world.now())
        .bind(4, kRequestOpen)
        .run();
    // SQLite keeps the last row id for the connection, so it has to be read before another insert
    // runs on it.
    const int id = static_cast<int>(*tx.prepare("SELECT last_insert_rowid()").oneInteger());
    tx.commit();
    r.session.push(Toc{});
    proto::m_letter_get_toc letters;
    letters.m_letters.push_back(requestLetter(id, asker->name, r.world.now()));
    // The request is already stored, so a role that is away now gets the same letter from
    // openRequests when it loads its friend list.
    chat_delivery::sendToRole(r, asked, letters);
}

/// The request a letter id names; any int from a client, worked out wide.
std::int64_t requestIdOf(int letterId) {
    // Letter 50000012 gives 12. Letter 3 gives -49999997, which matches no request. In int
    // arithmetic the lowest int less the base would overflow, which is undefined behaviour.
    return static_cast<std::int64_t>(letterId) - kRequestLetterBase;
}

/// The open request of the letter, made to the session's role by the role of the name; 0 when there is none.
int openRequestOf(Request& r, int letterId, const std::string& fromName) {
    const int from = chat_delivery::roleByName(r, fromName);
    store::Transaction tx(r.db());
    // All four conditions must hold, so a letter addressed to another role, one already answered,
    // or one sent with the wrong name finds nothing. An unknown name gives 0 as the asker, which
    // matches no request either.
    const auto found =
        tx.prepare("SELECT id FROM friend_requests WHERE id = ? AND from_id = ? AND to_id = ? AND state = ?")
            .bind(1, requestIdOf(letterId))
            .bind(2, from)
            .bind(3, r.session.roleId)
            .bind(4, kRequestOpen)
            .oneInteger();
    tx.commit();
    // The result is the asker's role id, not the request's; callers go on using the letter id to
    // answer the request.
    return found ? from : 0;
}

// Matches on the id alone, without looking at who the request is for or whether it is open. Call
// it only after openRequestOf has found the request for the session's role.
void answerRequest(Request& r, int letterId) {
    store::Transaction tx(r.db());
    tx.prepare("UPDATE friend_requests SET state = ? WHERE id = ?")
        .bind(1, kRequestAnswered)
        .bind(2, requestIdOf(letterId))
        .run();
    tx.commit();
}

void accept(Request& r) {
    const auto message = requestAs<proto::m_friend_accept_tos>(r);
    using Toc = proto::m_friend_accept_toc;
    const int owner = r.session.roleId;
    if (!r.world.role(owner)) return refuse<Toc>(r, kNoRole);
    const int from = openRequestOf(r, message.m_letter_id, message.m_role_name);
    if (from == 0) return refuse<Toc>(r, kNoRequest);
    // The asker may have black-listed the role since it asked: the old request does not undo that.
    if (friends_store::blocks(r.db(), from, owner)) {
        // The request is closed although no friendship comes of it. Left open, it would come back
        // with every friend list while the asker's black-listing stands.
        answerRequest(r, message.m_letter_id);
        return refuse<Toc>(r, kRefusesYou);
    }
    // A friendship adds a row to both lists, so both need room. This check comes before
    // answerRequest: when a list is full the request stays open and can be accepted once a friend
    // has been deleted.
    if (friendCount(r, owner) >= kMaxFriends || friendCount(r, from) >= kMaxFriends) return refuse<Toc>(r, kFull);
    answerRequest(r, message.m_letter_id);
    // Both rows are needed, or the friendship would show on one side only. If the owner had
    // black-listed the asker, accepting replaces that relation.
    setRelation(r, owner, from, kRelationFriend);
    setRelation(r, from, owner, kRelationFriend);
    Toc reply;
    reply.m_friend = friendRecord(r, from, kRelationFriend, r.world.now());
    reply.m_letter_id = message.m_letter_id;
    r.session.push(reply);
    // Each side is sent the other's record. The asker's copy sets no letter id, since the letter
    // lies in the accepting role's mail.
    Toc told;
    told.m_friend = friendRecord(r, owner, kRelationFriend, r.world.now());
    chat_delivery::sendToRole(r, from, told);
}

void refuseRequest(Request& r) {
    const auto message = requestAs<proto::m_friend_refuse_tos>(r);
    using Toc = proto::m_friend_refuse_toc;
    // This also covers a session without a role: the search is limited to requests made to the
    // session's role, so it finds none.
    const int from = openRequestOf(r, message.m_letter_id, message.m_role_name);
    if (from == 0) return refuse<Toc>(r, kNoRequest);
    // Closed before the reply goes out, so refusing the same letter twice gets kNoRequest the
    // second time.
    answerRequest(r, message.m_letter_id);
    Toc reply;
    reply.m_letter_id = message.m_letter_id;
    r.session.push(reply);
    // The asker hears of it as a failed request, the one answer to asking that its game shows.
    if (const auto refuser = r.world.role(r.session.roleId)) {
        proto::m_friend_request_toc told;
        told.m_succ = false;
        // kDeclined begins with a space, so the name joins on directly: "Ann declined your friend
        // request."
        told.m_reason = refuser->name + kDeclined;
        chat_delivery::sendToRole(r, from, told);
    }
}

void deleteFriend(Request& r) {
    const auto message = requestAs<proto::m_friend_delete_tos>(r);
    using Toc = proto::m_friend_delete_toc;
    const int owner = r.session.roleId;
    if (!relationOf(r.db(), owner, message.m_role_id)) return refuse<Toc>(r, kNotFriend);
    dropRelation(r, owner, message.m_role_id);
    Toc reply;
    reply.m_role_id = message.m_role_id;
    r.session.push(reply);
    // The other side is removed only if it is a friendship. If that role has black-listed the
    // owner, its row must stay, or deleting would lift the black-listing from outside.
    if (relationOf(r.db(), message.m_role_id, owner) == kRelationFriend) {
        dropRelation(r, message.m_role_id, owner);
        Toc told;
        // The other client is told the owner's id, since that is the entry to take out of its own
        // list.
        told.m_role_id = owner;
        chat_delivery::sendToRole(r, message.m_role_id, told);
    }
}

/// Puts a role on the black list, or takes it off when it is on it already. A black-listed friend is no longer a
/// friend on either side.
void black(Request& r) {
    const auto message = requestAs<proto::m_friend_black_tos>(r);
    using Toc = proto::m_friend_black_toc;
    const int owner = r.session.roleId;
    if (!r.world.role(owner)) return refuse<Toc>(r, kNoRole);
    const int other = chat_delivery::roleByName(r, message.m_role_name);
    if (other == 0) return refuse<Toc>(r, kNoSuchRole);
    if (other == owner) return refuse<Toc>(r, kSelf);
    Toc reply;
    // Only an existing black-listing is lifted. Lifting deletes the row, so a friendship that
    // stood before is not restored and the record goes out with relation 0.
    if (relationOf(r.db(), owner, other) == kRelationBlack) {
        dropRelation(r, owner, other);
        reply.m_friend = friendRecord(r, other, 0, 0);
        reply.m_add = false;
    } else {
        // Overwrites the owner's friend row if there is one, so that side needs no separate
        // delete.
        setRelation(r, owner, other, kRelationBlack);
        reply.m_friend = friendRecord(r, other, kRelationBlack, r.world.now());
        reply.m_add = true;
        // The other role learns of this as a plain friend deletion, not as a black-listing. If it
        // has black-listed the owner in turn, its row is left alone.
        if (relationOf(r.db(), other, owner) == kRelationFriend) {
            dropRelation(r, other, owner);
            proto::m_friend_delete_toc told;
            told.m_role_id = owner;
            chat_delivery::sendToRole(r, other, told);
        }
    }
    r.session.push(reply);
}

void recommend(Request& r) {
    const int owner = r.session.roleId;
    if (!r.world.role(owner)) return refuse<proto::m_friend_recommend_toc>(r, kNoRole);
    proto::m_friend_recommend_toc reply;
    // Takes the first matching roles in the order onlineRoles gives them. The reply holds at most
    // six and may be empty.
    for (const int id : chat_delivery::onlineRoles(r)) {
        if (static_cast<int>(reply.m_roles.size()) >= kRecommended) break;
        // Leaves out the role itself, roles it already has as friends or on its black list, and
        // roles that have black-listed it, since requestFriend would refuse a request to those.
        if (id == owner || relationOf(r.db(), owner, id) || friends_store::blocks(r.db(), id, owner)) continue;
        reply.m_roles.push_back(friendRecord(r, id, 0, 0));
    }
    r.session.push(reply);
}

void sendFlower(Request& r) {
    const auto message = requestAs<proto::m_flower_send_tos>(r);
    using Toc = proto::m_flower_send_toc;
    const auto giver = r.world.role(r.session.roleId);
    if (!giver) return refuse<Toc>(r, kNoRole);
    // Looked up before the bag is touched, so that an item outside the flower table is never taken
    // as a gift.
    const auto* flower = flowers().getFlowerDataByItemTypeID(message.m_item_type_id);
    if (!flower) return refuse<Toc>(r, kNoFlower);
    const int receiverId = chat_delivery::roleByName(r, message.m_role_name);
    if (receiverId == 0) return refuse<Toc>(r, kNoSuchRole);
    if (receiverId == giver->id) return refuse<Toc>(r, kSelf);
    if (friends_store::blocks(r.db(), receiverId, giver->id)) return refuse<Toc>(r, kTakesNoFlowers);
    // The callback cannot refuse the request itself, so it leaves its result here for the check
    // after updateRole.
    bool taken = false;
    BagChange change;
    ItemStore before, after;
    r.world.updateRole(giver->id, [&](Role& role) {
        auto s = ItemStore::load(role);
        // The copies from before and after the take go to pushPurse with the change.
        before = s;
        taken = s.take(flower->item_type_id, 1, change.changed, change.deleted);
        // Leaving before save keeps the role's goods as they were when there is no such flower in
        // the bag.
        if (!taken) return;
        // Goods that were removed also leave the bag's cells, so their ids are reported in both
        // lists.
        change.cellsOut = change.deleted;
        s.save(role);
        after = s;
    });
    if (!taken) return refuse<Toc>(r, kNoFlowerHeld);
    // Reached only once the flower has been taken. With amounts of 1 and 10, a giver at 4 goes to
    // 5 and a receiver who has no charm yet starts at 10.
    addCharm(r, giver->id, flower->add_self_charm);
    addCharm(r, receiverId, flower->add_target_charm);
    Toc gift;
    // A reference into the message, so the stored row and the message sent to both roles are
    // filled from the same values.
    auto& record = gift.m_record;
    record.m_sender_id = giver->id;
    record.m_sender_name = giver->name;
    record.m_receiver_id = receiverId;
    // The name is taken from the role found, not from the text the client sent.
    record.m_receiver_name = chat_delivery::speakerOf(r.world, receiverId).m_role_name;
    record.m_item_type_id = flower->item_type_id;
    record.m_send_time = static_cast<int>(r.world.now());
    store::Transaction tx(r.db());
    tx.prepare(
          "INSERT INTO friend_flowers(sender_id, sender_name, receiver_id, receiver_name, item_type_id, time)"
          " VALUES(?, ?, ?, ?, ?, ?)")
        .bind(1, record.m_sender_id)
        .bind(2, record.m_sender_name)
        .bind(3, record.m_receiver_id)
        .bind(4, record.m_receiver_name)
        .bind(5, record.m_item_type_id)
        .bind(6, record.m_send_time)
        .run();
    tx.commit();
    commerce_money::pushPurse(r.session, change, before, after);
    // The gift is told to the two it concerns: giver and receiver count its charm.
    r.session.push(gift);
    chat_delivery::sendToRole(r, receiverId, gift);
}

// Ties each client message to its handler by the message's name; a new handler has to be added
// here to be reached.
void install(HandlerSet& set) {
    set.on(proto::m_friend_list_tos::kName, friendList);
    set.on(proto::m_friend_request_tos::kName, requestFriend);
    set.on(proto::m_friend_accept_tos::kName, accept);
    set.on(proto::m_friend_refuse_tos::kName, refuseRequest);
    set.on(proto::m_friend_delete_tos::kName, deleteFriend);
    set.on(proto::m_friend_black_tos::kName, black);
    set.on(proto::m_friend_recommend_tos::kName, recommend);
    set.on(proto::m_flower_send_tos::kName, sendFlower);
}

// Nothing calls install by name: constructing this object hands it over.
const FeatureHandlers registered(install);

}  // namespace

// The order of the ids matters: the first is the role whose black list is read, the second the
// role looked for on it. With no relation between them the answer is false.
bool friends_store::blocks(store::Database& db, int ownerId, int otherId) {
    return relationOf(db, ownerId, otherId) == kRelationBlack;
}

std::vector<proto::p_rank_row> friends_store::charmRanking(store::Database& db, int rows) {
    std::vector<proto::p_rank_row> ranked;
    store::Transaction tx(db);
    // The inner join leaves out charm whose role is gone; the left join keeps a role without a
    // category and shows it as 1. Equal charm is ordered by the lower id, so the ranking does not
    // change between calls.
    auto select = tx.prepare(
        "SELECT r.id, r.name, COALESCE(c.value, 1), f.charm FROM friend_charm f JOIN roles r ON r.id = f.role_id"
        " LEFT JOIN role_numbers c ON c.role_id = r.id AND c.key = 'category'"
        " WHERE f.charm > 0 ORDER BY f.charm DESC, r.id LIMIT ?");
    select.bind(1, rows);
    while (select.step()) {
        proto::p_rank_row row;
        // Places follow the row order and are not shared: charms of 30, 30 and 10 get places 1, 2
        // and 3.
        row.m_place = static_cast<int>(ranked.size()) + 1;
        row.m_id = static_cast<int>(select.integer(0));
        row.m_columns = {select.text(1), std::to_string(select.integer(2)), std::to_string(select.integer(3))};
        ranked.push_back(row);
    }
    tx.commit();
    return ranked;
}

}  // namespace server
