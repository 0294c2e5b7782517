// How long a game link lives and how many one host holds: a link that passes no key check in time ends, so does one
// that goes silent (sooner once it plays a role), one that is heard from lives on, and an address holds a bounded
// number of links. The limits are the test's own, short ones.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "net/support/test_messages.h"
#include "server/core/game_server.h"
#include "server/wire_client.h"

using namespace std::chrono_literals;
using namespace testing_net;
using testing_server::WireClient;

namespace {

class LinkLife : public ::testing::Test {
protected:
    void SetUp() override {
        game.on("m_echo_thing_tos", [](server::Request& r) {
            TestMessage m(r.name);
            m.decode(&r.body);
            r.session.push(bodyOf(TestMessage("m_echo_thing_toc", m.number, "")));
        });
        // The key check and the role login as the login handlers leave the link, without their replies.
        game.on("m_key_thing_tos", [](server::Request& r) {
            TestMessage m(r.name);
            m.decode(&r.body);
            r.session.account = m.text;
        });
        game.on("m_role_thing_tos", [](server::Request& r) {
            TestMessage m(r.name);
            m.decode(&r.body);
            r.session.roleId = m.number;
        });
    }
    void start(const server::LinkLimits& links) { ASSERT_NE(game.start({.links = links}), 0); }

    static void echo(WireClient& client, int number) {
        client.sendBody(bodyOf(TestMessage("m_echo_thing_tos", number, "")));
        EXPECT_EQ(client.nextBody(), bodyOf(TestMessage("m_echo_thing_toc", number, "")));
    }
    static void keyCheck(WireClient& client, const std::string& account) {
        client.sendBody(bodyOf(TestMessage("m_key_thing_tos", 0, account)));
    }
    static void playRole(WireClient& client, int roleId) {
        client.sendBody(bodyOf(TestMessage("m_role_thing_tos", roleId, "")));
    }

    server::World world;
    server::GameServer game{world};
};

TEST_F(LinkLife, ALinkEndsWhenItPassesNoKeyCheckInTimeOrFallsSilent) {
    const server::LinkLimits limits{.loginTime = 300ms, .choosingTime = 400ms, .silenceTime = 200ms, .perAddress = 16};
    struct Case {
        const char* what;
        std::function<void(WireClient&)> act;
        std::chrono::milliseconds limit;
    };
    const std::vector<Case> cases{
        {"connected, and nothing more", [](WireClient&) {}, limits.loginTime},
        {"requests, but no key check",
         [](WireClient& c) {
             for (int i = 0; i < 3; ++i) echo(c, i);
         },
         limits.loginTime},
        {"the key check passed, no role", [](WireClient& c) { keyCheck(c, "ann"); }, limits.choosingTime},
        {"a role playing",
         [](WireClient& c) {
             keyCheck(c, "bo");
             playRole(c, 7);
         },
         limits.silenceTime},
    };
    start(limits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WireClient client(game.port());
        const auto begun = std::chrono::steady_clock::now();
        c.act(client);
        EXPECT_TRUE(client.closedByServer(5s));
        EXPECT_GE(std::chrono::steady_clock::now() - begun, c.limit) << "ended before its time";
    }
    EXPECT_TRUE(game.waitForNoSessions());
}

TEST_F(LinkLife, ALinkThatIsHeardFromLivesBeyondItsSilenceAndAKeyCheckTakesItPastTheLoginTime) {
    start({.loginTime = 200ms, .choosingTime = 200ms, .silenceTime = 200ms, .perAddress = 16});
    WireClient player(game.port());
    keyCheck(player, "ann");
    playRole(player, 7);
    // Half a silence between two requests, for five times the silence allowed and the login time.
    const auto until = std::chrono::steady_clock::now() + 1s;
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
        echo(player, i);
        ASSERT_FALSE(player.closedByServer(100ms)) << "ended while it spoke";
    }
    EXPECT_TRUE(player.closedByServer(5s)) << "silent at last";
}

TEST_F(LinkLife, AnAddressHoldsABoundedNumberOfLinks) {
    start({.perAddress = 3});
    std::vector<std::unique_ptr<WireClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<WireClient>(game.port()));
        echo(*held.back(), i);
    }
    WireClient beyond(game.port());
    EXPECT_TRUE(beyond.closedByServer(5s));
    // A link of the address that ends makes room for another.
    held.erase(held.begin());
    ASSERT_TRUE(game.waitForSessions(2));
    WireClient next(game.port());
    echo(next, 9);
    for (auto& client : held) echo(*client, 10);
}

// Links enough that say nothing, from however many hosts, keep no player out: beyond the bound of links waiting for
// their key check a newcomer takes the place of the one that has waited longest, and a link that passed its key check
// is never taken.
TEST_F(LinkLife, ANewcomerBeyondTheWaitingLinksEndsTheLongestWaitingAndNoPlayer) {
    start({.perAddress = 16, .waiting = 3});
    WireClient player(game.port());
    keyCheck(player, "ann");
    echo(player, 1);
    std::vector<std::unique_ptr<WireClient>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<WireClient>(game.port()));
        echo(*idle.back(), 10 + i);  // taken in turn, so that they wait in this order
    }
    WireClient newcomer(game.port());
    echo(newcomer, 20);
    EXPECT_TRUE(idle[0]->closedByServer(5s)) << "the longest waiting link stays";
    for (std::size_t i = 1; i < idle.size(); ++i) echo(*idle[i], 30 + int(i));
    // The newcomer passes its key check and waits no more: one link more may wait, and the one after it takes the
    // place of the next longest waiting.
    keyCheck(newcomer, "bo");
    echo(newcomer, 21);
    WireClient another(game.port());
    echo(another, 40);
    echo(*idle[1], 41);
    WireClient third(game.port());
    echo(third, 42);
    EXPECT_TRUE(idle[1]->closedByServer(5s));
    echo(*idle[2], 43);
    echo(another, 44);
    echo(player, 2);
    echo(newcomer, 22);
}

}  // namespace
