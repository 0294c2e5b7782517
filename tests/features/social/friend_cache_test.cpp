// The friend cache: the friend list, strangers and private-chat histories.

#include <gtest/gtest.h>

#include "features/character/role_cache.h"
#include "features/social/friends/friend_cache.h"
#include "features/support/model_fixture.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"

namespace {

// Server messages are fed straight into the friend cache, and the tests check how it sorts them
// into the friend list, the strangers and the private histories. The fixture starts each test with
// friends 1 and 2 and role 7 as the player, so a line is the player's own echo when its sender is
// 7 and incoming otherwise. The cache is a singleton that outlives each test, so it is cleared
// both before and after. An event sink counts the tips that incoming lines raise.
constexpr int kOwnId = 7;
constexpr int kFriendPanel = 14000;

proto::p_friend_info info(int id, bool online = true, int state = 0, int level = 1, int order = 0) {
    proto::p_friend_info record;
    record.m_role_id = id;
    record.m_role_name = "r" + std::to_string(id);
    record.m_online = online;
    record.m_state = state;
    record.m_level = level;
    record.m_order = order;
    return record;
}

class Events : public XFriendEvents {
public:
    void showFriendTips() override { ++tips; }
    int tips = 0;
};

class FriendCacheTest : public ModelTest {
protected:
    // The player's id is set first, since the cache compares it with a line's sender and receiver
    // to find the peer. The list comes last because clear would drop it.
    FriendCacheTest() {
        XRoleCache::Instance()->_role.m_base.m_role_id = kOwnId;
        cache().clear();
        cache().setEvents(&events);
        proto::m_friend_list_toc list;
        list.m_friends = {info(1), info(2)};
        cache().recv_friend_list(shared(list));
    }
    // The sink is a member of the fixture, so the cache must let go of it before it is destroyed.
    ~FriendCacheTest() override {
        cache().setEvents(nullptr);
        cache().clear();
    }
    static XFriendCache& cache() { return *XFriendCache::Instance(); }

    // Passes one private line through the cache as if the server had sent it. The sender's head
    // and category are fixed so that a test can find them again in a stranger's entry.
    void message(int from, int to, const std::string& text = "hi") {
        proto::m_chat_in_pairs_toc pair;
        pair.m_sender.m_role_id = from;
        pair.m_sender.m_role_name = "r" + std::to_string(from);
        pair.m_sender.m_head = 40;
        pair.m_sender.m_category = 2;
        pair.m_receiver.m_role_id = to;
        pair.m_content = text;
        cache().recv_chat_in_pairs(shared(pair));
    }
    static std::vector<int> friendIds() {
        std::vector<int> ids;
        for (const auto& entry : cache().friendList()->m_friends) ids.push_back(entry.m_role_id);
        return ids;
    }
    static std::vector<int> historyIds() {
        std::vector<int> ids;
        for (const auto& history : cache()._histories) ids.push_back(history.roleId);
        return ids;
    }

    Events events;
};

TEST_F(FriendCacheTest, TheListIsOrderedOnlineStatusLevelThenOrder) {
    proto::m_friend_list_toc list;
    list.m_friends = {info(1, false, 4, 90), info(2, true, 0, 10, 1), info(3, true, 9, 5), info(4, true, 0, 10, 7),
                      info(5, true, 0, 30)};
    cache().recv_friend_list(shared(list));
    // Role 1 is offline and comes last despite its high status and level. Among those online, 3
    // leads with status 9, then 5 with level 30 beats 4 and 2 with level 10, and order 7 puts 4
    // before 2.
    EXPECT_EQ(friendIds(), (std::vector<int>{3, 5, 4, 2, 1}));
}

TEST_F(FriendCacheTest, AListOfAHundredThousandRelationsKeepsWhatTheScreensCanList) {
    proto::m_friend_list_toc list;
    // All the filler entries share id 9, so the 500 that remain also show that entries are not
    // merged by id.
    list.m_friends.assign(100000, info(9));
    list.m_friends.front() = info(1, true, 9, 5);
    cache().recv_friend_list(shared(list));
    EXPECT_EQ(cache().friendList()->m_friends.size(), 500u);
    EXPECT_EQ(friendIds().front(), 1);
}

TEST_F(FriendCacheTest, ALongListKeepsTheFirstOfItsOrderWhereverTheyCame) {
    proto::m_friend_list_toc list;
    list.m_friends.assign(500, info(9, false));  // a black list of roles long gone, sent first
    for (auto& blocked : list.m_friends) blocked.m_relation = 3;
    // This online friend is entry 501. Cutting to 500 before sorting would lose it, so the list
    // must be sorted first and cut afterwards.
    list.m_friends.push_back(info(1, true, 0, 40));
    list.m_friends.back().m_relation = 1;
    cache().recv_friend_list(shared(list));
    EXPECT_EQ(cache().friendList()->m_friends.size(), 500u);
    EXPECT_EQ(friendIds().front(), 1);
}

TEST_F(FriendCacheTest, PrivateMessagesFileUnderTheirPeer) {
    message(kOwnId, 50);  // own echo to a new peer
    message(1, kOwnId);   // from a friend
    message(60, kOwnId);  // from a stranger, twice
    message(60, kOwnId);
    // Histories stand in the order in which their peers first appeared. An echo is filed under its
    // receiver and an incoming line under its sender, so 50 comes first.
    EXPECT_EQ(historyIds(), (std::vector<int>{50, 1, 60}));
    EXPECT_EQ(cache().getHistory(50)->unread, 0);
    EXPECT_EQ(cache().getHistory(60)->unread, 1);
    EXPECT_EQ(cache().getHistory(60)->messages.size(), 2u);
    // Only 60 becomes a stranger: 1 is already a friend, and 50 was merely written to.
    ASSERT_EQ(cache()._strangers.size(), 1u);
    EXPECT_EQ(cache()._strangers[0].roleId, 60);
    EXPECT_EQ(cache()._strangers[0].head, 40);
    EXPECT_EQ(cache()._strangers[0].career, 2);
    // Each of the three incoming lines raises a tip, and the player's own echo raises none.
    EXPECT_EQ(events.tips, 3);
    // With the friend panel open the player can already see the line, so the next one leaves the
    // count at 3.
    services.openPanels.insert(kFriendPanel);
    message(60, kOwnId);
    EXPECT_EQ(events.tips, 3);
}

TEST_F(FriendCacheTest, AHistoryIsEvictedOnlyForANewPeer) {
    // Peers 100 to 199 fill the histories exactly to their limit of 100.
    for (int peer = 100; peer < 200; ++peer) message(peer, kOwnId);
    ASSERT_EQ(cache()._histories.size(), 100u);
    message(150, kOwnId);  // a known peer: everybody stays
    EXPECT_EQ(cache()._histories.front().roleId, 100);
    EXPECT_EQ(cache().getHistory(150)->messages.size(), 2u);
    // An echo to a new peer needs room as much as an incoming line does. Peer 100 is dropped from
    // the front and 500 is added at the back.
    message(kOwnId, 500);  // a new peer: the oldest goes
    EXPECT_EQ(cache()._histories.size(), 100u);
    EXPECT_EQ(cache()._histories.front().roleId, 101);
    EXPECT_EQ(cache()._histories.back().roleId, 500);
}

TEST_F(FriendCacheTest, AFloodOfLinesFromOnePeerKeepsItsLastHundred) {
    for (int line = 0; line < 1000; ++line) message(60, kOwnId, std::to_string(line));
    const auto& lines = cache().getHistory(60)->messages;
    ASSERT_EQ(lines.size(), XFriendCache::kMaxHistoryLines);
    EXPECT_EQ(lines.front()->m_content, "900");
    EXPECT_EQ(lines.back()->m_content, "999");
}

TEST_F(FriendCacheTest, AcceptBlackAndDeleteEditTheEntries) {
    message(60, kOwnId);
    message(70, kOwnId);
    proto::m_friend_accept_toc accept;
    accept.m_friend = info(60);
    cache().recv_friend_accept(accept);
    // Accepting appends the role to the end of the list without sorting again, and takes it out of
    // the strangers.
    EXPECT_EQ(friendIds(), (std::vector<int>{1, 2, 60}));
    EXPECT_FALSE(cache().isStranger(60));

    proto::m_friend_black_toc black;
    black.m_friend = info(60);
    black.m_friend.m_relation = 2;
    black.m_add = true;
    cache().recv_friend_black(black);
    EXPECT_EQ(cache().getFriend(60)->m_relation, 2);
    EXPECT_NE(cache().getHistory(60), nullptr);
    // The same message with the add flag cleared undoes the relation: the friend entry goes, and
    // its history with it.
    black.m_add = false;
    cache().recv_friend_black(black);
    // Role 70 was never a friend. The removal must still clear its stranger entry and history, and
    // it gives the same toast.
    black.m_friend = info(70);
    cache().recv_friend_black(black);
    EXPECT_EQ(friendIds(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(cache()._strangers.empty());
    EXPECT_TRUE(cache()._histories.empty());
    EXPECT_EQ(services.toasts, (std::vector<std::string>{"T11000124|r60", "T11000125|r60", "T11000125|r70"}));

    message(2, kOwnId);
    proto::m_friend_delete_toc gone;
    gone.m_role_id = 2;
    cache().recv_friend_delete(gone);
    gone.m_role_id = 1;  // no history
    cache().recv_friend_delete(gone);
    EXPECT_TRUE(friendIds().empty());
    EXPECT_TRUE(cache()._histories.empty());
}

TEST_F(FriendCacheTest, StrangersAndClearing) {
    message(60, kOwnId);
    message(kOwnId, 80);
    // Neither call adds anything: 1 is a friend and 60 is a stranger already, so the one entry
    // stays.
    cache().addStranger(1, 0, "friend", 1);
    cache().addStranger(60, 0, "again", 1);
    EXPECT_EQ(cache()._strangers.size(), 1u);
    cache().delStranger(60);
    EXPECT_FALSE(cache().isStranger(60));
    EXPECT_NE(cache().getHistory(60), nullptr);
    // Role 80 was only written to and has no stranger entry. Here the history goes, whereas for 60
    // the stranger entry went and the history stayed.
    cache().delStranger(80);
    EXPECT_EQ(cache().getHistory(80), nullptr);

    cache().clear();
    // A cleared cache has no list at all, which differs from an empty one. Accept and delete must
    // cope with the null pointer and must not create a list.
    EXPECT_EQ(cache().friendList(), nullptr);
    EXPECT_TRUE(cache()._histories.empty());
    proto::m_friend_accept_toc accept;  // before any list: nothing to edit, nothing to break
    accept.m_friend = info(5);
    cache().recv_friend_accept(accept);
    proto::m_friend_delete_toc gone;
    gone.m_role_id = 5;
    cache().recv_friend_delete(gone);
    EXPECT_EQ(cache().friendList(), nullptr);
}

}  // namespace
