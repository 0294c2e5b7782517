// The local server under clients that try to use it up: memory kept per request, replies nobody reads, requests
// too large to decode, an exhausted file table, slow web clients, amplifying ranges, large bodies, long names in
// the log and a feedback file without end. Each has its bound.

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <random>
#include <thread>

#include "net/support/test_messages.h"
#include "server/core/game_server.h"
#include "server/core/local_server.h"
#include "server/full_file_table.h"
#include "server/wire_client.h"
#include "support/common/loopback.h"
#include "support/common/temp_folder.h"

using namespace testing_net;
using namespace testing_server;

namespace {

// Each test gets its own running server with a single echo handler, and shows two things: the
// greedy link is ended or its cost bounded, and the server goes on serving others.
class GameLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // The reply carries the number but an empty text, so it stays small however large the
        // request was.
        game.on("m_echo_thing_tos", [](server::Request& r) {
            TestMessage m(r.name);
            m.decode(&r.body);
            r.session.push(bodyOf(TestMessage("m_echo_thing_toc", m.number, "")));
        });
        ASSERT_NE(game.start({.keepReceived = true}), 0);
    }
    /// True when a fresh client's request is answered.
    bool answers(int number) {
        // A new link for each call, so a true result also shows that the server still accepts
        // connections, which an older link could not prove.
        WireClient client(game.port());
        client.sendBody(bodyOf(TestMessage("m_echo_thing_tos", number, "")));
        return client.nextBody() == bodyOf(TestMessage("m_echo_thing_toc", number, ""));
    }

    // Declared before the game, which is built from it, so that it is also destroyed after it.
    server::World world;
    server::GameServer game{world};
};

TEST_F(GameLimits, KeepsOnlyTheNewestRequestsWithinItsBound) {
    // Each frame is a few hundred bytes that inflate to 50 KB: 200 of them would keep 10 MB.
    WireClient client(game.port());
    for (int i = 0; i < 200; ++i)
        client.sendBody(bodyOf(TestMessage("m_echo_thing_tos", i, std::string(50'000, 'p'))), true);
    // Replies are read only once everything is sent; having all 200 means that each request was
    // handled before the kept ones are counted.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(client.nextBody().empty());
    std::size_t kept = 0;
    for (const auto& r : game.received()) kept += r.body.size();
    // At a little over 50,000 bytes each, at most 83 bodies fit in 4,194,304 bytes, so most of the
    // 200 must have been dropped.
    EXPECT_LE(kept, 4u * 1024 * 1024);
    ASSERT_FALSE(game.received().empty());
    EXPECT_NE(game.received().back().body.find(std::string(100, 'p')), std::string::npos) << "the newest is kept";
}

TEST_F(GameLimits, EndsALinkWhoseRequestIsLargerThanAnyOfTheGame) {
    struct Case {
        const char* what;
        std::string body;
        bool compressed;
    };
    // The first case is large on the wire already; the second is small there and reaches about
    // 960,000 bytes only when inflated, so a check of the frame's length alone would let it
    // through.
    for (const Case& c : {
             Case{"a frame of 3 MB", bodyOf(TestMessage("m_echo_thing_tos", 1, "")) + std::string(3'000'000, 'l'),
                  false},
             Case{"a small frame inflating to 1 MB",
                  bodyOf(TestMessage("m_echo_thing_tos", 1, std::string(60'000, 'l'))) + std::string(900'000, '\0'),
                  true},
         }) {
        SCOPED_TRACE(c.what);
        WireClient client(game.port());
        client.sendBody(c.body, c.compressed);
        EXPECT_TRUE(client.closedByServer());
    }
    EXPECT_TRUE(answers(7));
}

TEST_F(GameLimits, EndsALinkAsSoonAsItsFrameIsToldLargerThanAnyRequest) {
    // The length of a 4 MB frame and the first bytes of its body, the rest never sent.
    WireClient client(game.port());
    const std::string frame = net::encodeFrame(0x01, 1, 2, std::string(4 * 1024 * 1024 - 16, 'l'));
    // With 1000 bytes of over four million sent, a server that waited for the whole body before
    // judging its size would leave this link open.
    client.write(frame.substr(0, 1000));
    EXPECT_TRUE(client.closedByServer());
    EXPECT_TRUE(answers(6));
}

TEST_F(GameLimits, EndsALinkThatLeavesAFrameUnfinishedButKeepsAnIdleOne) {
    // The frame time is given at the start, so the server is started again with a short one; the
    // echo handler stays registered, and the port is read afresh below.
    game.stop();
    ASSERT_NE(game.start({.keepReceived = true, .frameTime = std::chrono::milliseconds(200)}), 0);
    // Connected before the halfway link, so it has been silent for longer than that one by the
    // time that one is closed.
    WireClient idle(game.port());
    WireClient halfway(game.port());
    const std::string frame = net::encodeFrame(0x01, 1, 2, bodyOf(TestMessage("m_echo_thing_tos", 1, "halfway")));
    halfway.write(frame.substr(0, frame.size() / 2));
    EXPECT_TRUE(halfway.closedByServer());
    idle.sendBody(bodyOf(TestMessage("m_echo_thing_tos", 5, "")));
    EXPECT_EQ(idle.nextBody(), bodyOf(TestMessage("m_echo_thing_toc", 5, "")));
}

TEST_F(GameLimits, EndsTheLinkOfAClientThatNeverReads) {
    WireClient idle(game.port());
    idle.sendBody(bodyOf(TestMessage("m_echo_thing_tos", 1, "")));
    // The request is sent only to learn the session's id, which the pushes below need.
    ASSERT_TRUE(game.waitForReceived([](const auto& r) { return !r.empty(); }));
    const int session = game.received().front().session;
    std::mt19937 draw(7);
    std::string noise(100'000, '\0');
    for (auto& c : noise) c = static_cast<char>(draw());  // does not compress
    // At most 30 MB is pushed, and the loop ends early once the session is gone. Noise that
    // compressed well would put far less on the wire and might never fill the buffers.
    for (int i = 0; i < 300 && game.sessions().size() == 1; ++i) game.push(noise, session);
    EXPECT_TRUE(game.waitForNoSessions());
    EXPECT_TRUE(answers(8));
}

TEST_F(GameLimits, LogsAnUnknownRecordNameShortAndEscaped) {
    testing::internal::CaptureStderr();
    WireClient client(game.port());
    client.sendBody(bodyOf(TestMessage("m_" + std::string(20'000, 'n') + "\x1b[2J_tos", 1, "")));
    ASSERT_TRUE(game.waitForReceived([](const auto& r) { return !r.empty(); }));
    EXPECT_TRUE(answers(9));  // handled after the unknown one
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no handler for m_nnn"), std::string::npos);
    EXPECT_LT(log.size(), 1000u);
    EXPECT_EQ(log.find('\x1b'), std::string::npos);
}

TEST_F(GameLimits, GoesOnAcceptingAfterTheFileTableRanOut) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(testing_server::logsWhileTheFileTableIsFull(game.port(), "accept failed"));
    EXPECT_TRUE(answers(10));
    // Ends the capture and drops its text; googletest allows one stderr capture at a time, so an
    // open one would break the next test that starts its own.
    testing::internal::GetCapturedStderr();
}

class WebLimits : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("packs/pack.dat", std::string(100'000, 'd'));
        options.dataFolder = (folder / "data").string();
        options.filesFolder = (folder / "packs").string();
        local = std::make_unique<server::LocalServer>(options);
        // The same password that the feedback test posts as its pwd field.
        local->settings().feedbackPassword = "form password";
        ASSERT_TRUE(local->start());
    }
    void TearDown() override { local->stop(); }

    mirewood_test::TempFolder folder{"mirewood-limits"};
    server::LocalServer::Options options;
    std::unique_ptr<server::LocalServer> local;
};

TEST_F(WebLimits, RefusesManyRangesAndLargeBodies) {
    httplib::Client web("127.0.0.1", local->web().port());
    std::string fifty = "bytes=0-";
    // Fifty ranges, each the whole file: 50 times 100,000 bytes would make a 5 MB reply to one
    // short header.
    for (int i = 1; i < 50; ++i) fifty += ",0-";
    const auto amplified = web.Get("/packs/pack.dat", {{"Range", fifty}});
    ASSERT_TRUE(amplified);
    EXPECT_EQ(amplified->status, 416);
    EXPECT_LT(amplified->body.size(), 1000u);
    const auto resumed = web.Get("/packs/pack.dat", {{"Range", "bytes=99000-"}});
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->status, 206);
    // From offset 99,000 to the end of the 100,000 bytes leaves 1000; a single range must keep
    // working for resumed downloads.
    EXPECT_EQ(resumed->body.size(), 1000u);

    const auto large = web.Post("/feedback", std::string(1'000'000, 'b'), "application/octet-stream");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
}

TEST_F(WebLimits, SlowClientsLeaveWorkersForTheOthers) {
    // Twenty clients that start a request and never finish it.
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) {
        const int fd = mirewood_test::connectToLoopback(local->web().port());
        // The blank line that ends the headers is missing, so the server has to go on waiting for
        // the rest.
        const std::string start = "GET /packs/pack.dat HTTP/1.1\r\nHost: x\r\n";
        ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    httplib::Client web("127.0.0.1", local->web().port());
    // If the slow clients held all the workers, this request would time out after two seconds and
    // give an empty result.
    web.set_read_timeout(2, 0);
    const auto answered = web.Get("/packs/pack.dat", {{"Range", "bytes=0-9"}});
    EXPECT_TRUE(answered);
    // Closed only after the answer, since closing sooner would release whatever the slow clients
    // hold.
    for (const int fd : slow) ::close(fd);
}

TEST_F(WebLimits, TheFeedbackFileStopsGrowingAtItsBound) {
    const auto file = folder / "data" / "feedback.txt";
    // Leaves 100 bytes below the bound, while the content alone is 200, so the entry cannot fit.
    mirewood_test::writeFile(file, std::string(4 * 1024 * 1024 - 100, 'f'));
    httplib::Client web("127.0.0.1", local->web().port());
    const httplib::Params post{
        {"title", "Fen Field"}, {"content", std::string(200, 'c')}, {"pwd", "form password"}, {"fid", "43"}};
    const auto full = web.Post("/feedback", post);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 503);
    // The size is unchanged to the byte: a refused entry is not written in part either.
    EXPECT_EQ(std::filesystem::file_size(file), 4u * 1024 * 1024 - 100);
}

}  // namespace
