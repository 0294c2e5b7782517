/*
 * Runs a listening game server and talks to it over loopback sockets, so that framing, dispatch by
 * request name and pushes are tested end to end. The fixture starts the server before each test
 * body; a test then registers its handlers, connects clients and compares whole bodies in the
 * order they arrive. What the server took in is read back through its kept requests, which have to
 * be waited for. The last test replaces the plain client with the game's own link, a process-wide
 * object that must be reset afterwards.
 */
#include "server/core/game_server.h"

#include <gtest/gtest.h>

#include "net/game_link.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "net/send.h"
#include "net/support/test_messages.h"
#include "server/store/database.h"
#include "server/wire_client.h"

using namespace testing_net;
using namespace testing_server;

namespace {

class GameServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(game.start({.keepReceived = true}), 0); }

    bool receivedCount(std::size_t n) {
        return game.waitForReceived([n](const auto& r) { return r.size() >= n; });
    }

    // The server keeps a reference to the world, so the world is declared first and destroyed
    // last.
    server::World world;
    server::GameServer game{world};
};

TEST_F(GameServerTest, ServesSeveralClientsAndAnswersByRequestName) {
    game.on("m_echo_thing_tos", [](server::Request& r) {
        TestMessage m(r.name);
        m.decode(&r.body);
        r.session.push(bodyOf(TestMessage("m_echo_thing_toc", m.number * 2, m.text)));
    });
    WireClient a(game.port()), b(game.port());
    a.sendBody(bodyOf(TestMessage("m_echo_thing_tos", 21, "a")));
    b.sendBody(bodyOf(TestMessage("m_echo_thing_tos", 5, std::string(3000, 'b'))), true);
    EXPECT_EQ(a.nextBody(), bodyOf(TestMessage("m_echo_thing_toc", 42, "a")));
    EXPECT_EQ(b.nextBody(), bodyOf(TestMessage("m_echo_thing_toc", 10, std::string(3000, 'b'))));
    ASSERT_TRUE(receivedCount(2));
    const auto got = game.received();
    // The two clients write on separate connections, so which request is kept first isn't fixed;
    // only that the sessions differ is checked.
    EXPECT_NE(got[0].session, got[1].session);
    EXPECT_EQ(game.sessions().size(), 2u);

    // Pushed to every client; a large body goes compressed and arrives whole.
    game.push(bodyOf(TestMessage("m_news_toc", 1, std::string(5000, 'n'))));
    EXPECT_EQ(a.nextBody(), bodyOf(TestMessage("m_news_toc", 1, std::string(5000, 'n'))));
    EXPECT_EQ(b.nextBody(), bodyOf(TestMessage("m_news_toc", 1, std::string(5000, 'n'))));
}

// A push made inside a transaction leaves only if every enclosing step commits. Two kinds are
// exempt: the reply that answers the request itself, and pushes from a step that wrote nothing.
TEST_F(GameServerTest, APushGoesOnlyWithTheStepThatMadeIt) {
    using server::store::Transaction;
    world.database().exec("CREATE TABLE steps(n INTEGER)");
    const auto push = [](server::Request& r, const char* name) { r.session.push(bodyOf(TestMessage(name))); };
    const auto write = [](Transaction& step) { step.prepare("INSERT INTO steps(n) VALUES(1)").run(); };
    game.on("m_steps_tos", [&](server::Request& r) {
        {
            // The request's own reply answers it from inside a step that refuses.
            Transaction refused(r.db());
            // The write gives the step something to undo; without it, it would count as a read and
            // its push would go out.
            write(refused);
            push(r, "m_refused_step_toc");
            push(r, "m_steps_toc");
        }
        {
            Transaction kept(r.db());
            {
                Transaction inner(r.db());
                write(inner);
                push(r, "m_kept_step_toc");
                inner.commit();
            }
            kept.commit();
        }
        {
            Transaction refused(r.db());
            {
                Transaction inner(r.db());
                write(inner);
                push(r, "m_inside_a_refused_step_toc");
                // The inner commit isn't final: the outer step ends without one, so both the row
                // and the push are dropped.
                inner.commit();
            }
        }
        {
            // A step that only read has nothing to undo.
            Transaction read(r.db());
            read.prepare("SELECT COUNT(*) FROM steps").oneInteger();
            push(r, "m_read_step_toc");
        }
        push(r, "m_request_toc");
    });
    game.on("m_after_tos", [&](server::Request& r) { push(r, "m_after_toc"); });
    WireClient client(game.port());
    client.sendBody(bodyOf(TestMessage("m_steps_tos")));
    client.sendBody(bodyOf(TestMessage("m_after_tos")));
    // Bodies are read strictly in order, so a push that should have been dropped would show up as
    // a mismatch. The second request's answer at the end proves that nothing trailed the first.
    for (const char* name : {"m_steps_toc", "m_kept_step_toc", "m_read_step_toc", "m_request_toc", "m_after_toc"})
        EXPECT_EQ(client.nextBody(), bodyOf(TestMessage(name)));
}

TEST_F(GameServerTest, RefusesUnhandledRequestsOnlyWhereTheReplyHasAFlag) {
    game.setRefusalMaker([](const std::string& name, const std::string& reason) -> std::optional<std::string> {
        if (name != "m_sample_buy_tos") return std::nullopt;
        return bodyOf(TestMessage("m_sample_buy_toc", 0, reason));
    });
    WireClient client(game.port());
    client.sendBody(bodyOf(TestMessage("m_quiet_thing_tos")));
    client.sendBody(bodyOf(TestMessage("m_sample_buy_tos")));
    // The quiet request was sent first, so the buy refusal being the first body to arrive shows
    // that the other got no answer.
    const std::string reply = client.nextBody();
    EXPECT_EQ(reply, bodyOf(TestMessage("m_sample_buy_toc", 0, "not available on this server")));
    ASSERT_TRUE(receivedCount(2));
    EXPECT_EQ(game.received()[0].name, "m_quiet_thing_tos");
}

TEST_F(GameServerTest, ClosesAConnectionWhoseStreamIsDamaged) {
    WireClient client(game.port());
    // The length is given because the text starts with zero bytes and would otherwise end at once.
    client.write(std::string("\0\0\0\1x", 5));
    EXPECT_TRUE(client.closedByServer());
}

TEST_F(GameServerTest, TalksToTheGameLink) {
    proto::setMessageMaker([](const std::string& name) { return new TestMessage(name); });
    std::vector<int> seen;
    proto::registerRecvHandler("m_hello_toc",
                               [&](nudol::Message* m) { seen.push_back(static_cast<TestMessage*>(m)->number); });
    game.on("m_hello_tos", [](server::Request& r) { r.session.push(bodyOf(TestMessage("m_hello_toc", 7))); });

    Client::Instance()->init("127.0.0.1", game.port());
    proto::send(TestMessage("m_hello_tos", 1, std::string(900, 'h')));  // goes compressed
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.empty() && std::chrono::steady_clock::now() < deadline) {
        Client::Instance()->update(0);
        std::this_thread::yield();
    }
    EXPECT_EQ(seen, std::vector<int>{7});
    ASSERT_TRUE(receivedCount(1));
    EXPECT_EQ(game.received()[0].body, bodyOf(TestMessage("m_hello_tos", 1, std::string(900, 'h'))));
    // The link, the handlers and the maker outlive the test, and the handler holds a reference to
    // the local `seen`, so all are cleared here.
    Client::Instance()->resetConnect();
    proto::clearRecvHandlers();
    proto::setMessageMaker(nullptr);
}

}  // namespace
