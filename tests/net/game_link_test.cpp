/*
 * Drives the game's Client against a local peer and checks how it connects, frames messages, beats
 * and reports a lost link. Arriving messages collect in a queue guarded by a lock; update() or
 * takeArrivals() hands them to the handlers registered by name, on the test's own thread. FakeHost
 * keeps what the client tells its host. The client is one shared instance and the handlers and
 * message maker are global, so the fixture sets them before each of its tests and puts them back
 * after.
 */
#include "net/game_link.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "net/frame.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "net/send.h"
#include "net/server_map.h"
#include "net/support/test_messages.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "support/common/loopback.h"

using namespace testing_net;
using namespace mirewood_test;

namespace {

// Answers the client's questions from plain fields a test can change and records each call, so a
// test can count errors, logouts and heartbeats.
class FakeHost : public net::LinkHost {
public:
    std::vector<std::string> errors;
    int logouts = 0;
    bool resume = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> heartbeats;
    // In the unit update() is given, seconds, as is the limit below.
    int heartbeat = 10;
    int disconnect = 30;

    void gameError(const std::string& text, bool) override { errors.push_back(text); }
    void logoutToLogin() override { ++logouts; }
    bool resumeFlag() override { return resume; }
    void clearResumeFlag() override { resume = false; }
    int heartbeatInterval() override { return heartbeat; }
    int disconnectLimit() override { return disconnect; }
    void sendHeartbeat(std::uint32_t a, std::uint32_t b) override { heartbeats.emplace_back(a, b); }
    void setLastServerTime(std::int64_t t) { _lastServerTime = t; }
};

class GameLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<FakeHost>();
        link().setHost(host);
        // Makes a TestMessage for every name, which is what lets the handlers below cast the
        // message they get.
        proto::setMessageMaker([](const std::string& name) { return new TestMessage(name); });
        proto::clearRecvHandlers();
        // Gives `test_thing` the module id 12 and the method id 34 that the frame check looks for.
        ServerMapConfig::load(R"(<m><package name="p"><module name="test" id="12">
            <method id="34" name="test_thing"/></module></package></m>)");
    }
    void TearDown() override {
        // The link goes down first, while its host is still set; the flags a test may have turned
        // follow.
        link().resetConnect();
        link().m_disconnected = false;
        link().m_connectFailed = false;
        link().m_drainEnabled = true;
        link().setOneMessagePerFrame(false);
        link().setHost(nullptr);
        // The handlers hold references to locals of the test body, which are gone by now.
        proto::clearRecvHandlers();
        proto::setMessageMaker(nullptr);
    }
    static Client& link() { return *Client::Instance(); }

    /// Pumps until the condition holds.
    static bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Passes no time, so waiting here brings neither a heartbeat nor the silence limit
            // nearer, however long it takes.
            link().update(0);
            std::this_thread::yield();
        }
        return true;
    }

    void connect() {
        link().init("127.0.0.1", peer.port());
        ASSERT_TRUE(peer.accept());
        // Takes the prelude off the connection, so the next read of a test starts at a frame.
        ASSERT_EQ(peer.read(net::kPreludeSize), std::string(net::kPreludeSize, '\0'));
        // The peer can accept before the client has noticed that it is connected, hence the
        // pumping.
        ASSERT_TRUE(pumpUntil([] { return link().m_connected.load(); }));
    }

    std::shared_ptr<FakeHost> host;
    LoopbackPeer peer;
};

TEST_F(GameLinkTest, OpensWithThePreludeThenFramesBothWays) {
    link().init("127.0.0.1", peer.port());
    proto::send(TestMessage("m_test_thing_tos", 7, "hi"));  // queued before the connection is up
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.read(net::kPreludeSize), std::string(net::kPreludeSize, '\0'));
    // The 9 bytes before the body are four of length, one of sequence number with the compression
    // bit, and two each for module and method.
    const std::string frame = peer.read(9 + bodyOf(TestMessage("m_test_thing_tos", 7, "hi")).size());
    ASSERT_EQ(frame.size(), 9 + bodyOf(TestMessage("m_test_thing_tos", 7, "hi")).size());
    EXPECT_EQ(frame.substr(5, 4), std::string("\x00\x0c\x00\x22", 4));  // module 12, method 34

    std::vector<int> seen;
    proto::registerRecvHandler("m_test_thing_toc",
                               [&](nudol::Message* m) { seen.push_back(static_cast<TestMessage*>(m)->number); });
    const std::string reply = net::encodeFrame(0, 0, 0, bodyOf(TestMessage("m_test_thing_toc", 99)));
    // The cut falls inside the length field, and the second write carries the rest together with a
    // whole second frame. The receiver has to join the first and split the second off.
    peer.write(reply.substr(0, 3));
    peer.write(reply.substr(3) + reply);
    EXPECT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<int>{99, 99}));
}

TEST_F(GameLinkTest, ReportsAnAbsentServerAsAFailedConnection) {
    link().init("127.0.0.1", unusedPort());
    ASSERT_TRUE(pumpUntil([&] { return !host->errors.empty(); }));
    EXPECT_EQ(host->errors, std::vector<std::string>{"11000024"});
    // Started again without a reset: a failed connection does not keep the client from a new try.
    // Names under `.invalid` never resolve, and that gives the same error as a refused port.
    link().init("no-such-host.invalid", 5000);
    ASSERT_TRUE(pumpUntil([&] { return host->errors.size() == 2; }));
    EXPECT_EQ(host->errors.back(), "11000024");
}

TEST_F(GameLinkTest, APortOutsideItsRangeIsAFailedConnection) {
    // One turn of 16 bits past the listening port must not reach it.
    link().init("127.0.0.1", peer.port() + 65536);
    ASSERT_TRUE(pumpUntil([&] { return !host->errors.empty(); }));
    EXPECT_EQ(host->errors, std::vector<std::string>{"11000024"});
    EXPECT_FALSE(peer.accept(100ms));

    // Only a whole text that reads as 1 to 65535 is a port. Zero, a sign, a leading space,
    // trailing letters, an empty text and a number too large all give 0.
    const std::pair<std::string, int> texts[] = {{"8000", 8000}, {"65535", 65535},   {"1", 1},   {"0", 0}, {"65536", 0},
                                                 {"-1", 0},      {"99999999999", 0}, {"80x", 0}, {"", 0},  {" 80", 0}};
    for (const auto& [text, port] : texts) EXPECT_EQ(Client::portOf(text), port) << text;
}

TEST_F(GameLinkTest, ReportsAClosingServerAsALostLinkOrLogsOutAfterAResume) {
    for (bool resume : {false, true}) {
        host->errors.clear();
        connect();
        // Set only after the connection is up, so it is the loss of the link that meets the flag.
        host->resume = resume;
        peer.closeConnection();
        ASSERT_TRUE(pumpUntil([&] { return !link().m_connected; }));
        // The loss may be reported in a later pump than the one that clears `m_connected`. The
        // result is left unchecked because the expectations below show which report came.
        pumpUntil([&] { return !host->errors.empty() || host->logouts > 0; });
        if (resume) {
            EXPECT_TRUE(host->errors.empty());
            EXPECT_EQ(host->logouts, 1);
        } else {
            EXPECT_EQ(host->errors, std::vector<std::string>{"11000023"});
        }
    }
}

TEST_F(GameLinkTest, ADamagedLengthFieldDropsTheLink) {
    connect();
    // A length of 2 cannot be right: the length counts the sequence byte and the four id bytes, so
    // 5 is the least.
    peer.write(std::string("\0\0\0\2xx", 6));
    ASSERT_TRUE(pumpUntil([&] { return !host->errors.empty(); }));
    EXPECT_EQ(host->errors, std::vector<std::string>{"11000023"});
    // The client must also close its side, since after a bad length it cannot tell where the next
    // frame starts.
    EXPECT_TRUE(peer.waitForClose());
}

TEST_F(GameLinkTest, BeatsAndDropsASilentServer) {
    connect();
    // As the role-login reply's handler does: the first heartbeat goes out in the pump whose drain switched it on.
    proto::registerRecvHandler("m_login_role_toc", [&](nudol::Message*) {
        link().m_heartbeatOn = true;
        link().m_heartbeatSent = false;
        link().m_heartbeatTime = 0;
        link().m_silenceTime = 0;
        host->setLastServerTime(0);
        host->setServerTime(1000);
    });
    peer.write(net::encodeFrame(0, 0, 0, bodyOf(TestMessage("m_login_role_toc"))));
    ASSERT_TRUE(pumpUntil([&] { return !host->heartbeats.empty(); }));
    EXPECT_EQ(host->heartbeats.front(), std::make_pair(0u, 0u));

    // 6 s lie within the interval of 10, so no second heartbeat goes out.
    link().update(6);
    EXPECT_EQ(host->heartbeats.size(), 1u);
    link().update(5);  // 11 s since the last one
    EXPECT_EQ(host->heartbeats.size(), 2u);
    link().update(31);  // a heartbeat is due, so the silence check waits
    EXPECT_EQ(host->heartbeats.size(), 3u);
    EXPECT_TRUE(link().m_connected);
    // Half a second after the last heartbeat none is due, so this pump does check the silence,
    // which is past the limit of 30.
    link().update(0.5f);
    EXPECT_FALSE(link().m_connected);
    link().update(0);
    EXPECT_EQ(host->errors, std::vector<std::string>{"11000023"});
}

TEST_F(GameLinkTest, NeverDropsASilentServerWithTheHeartbeatOff) {
    connect();
    // Far beyond both the interval and the limit, yet without a login reply neither counts.
    link().update(1000);
    EXPECT_TRUE(link().m_connected);
    EXPECT_TRUE(host->heartbeats.empty());
}

TEST_F(GameLinkTest, AHeldBackDrainWaitsExactlyOnePumpAndArrivalsBetweenFramesAreTakenOtherwise) {
    connect();
    int seen = 0;
    proto::registerRecvHandler("m_test_thing_toc", [&](nudol::Message*) { ++seen; });
    // Sends one message and waits, without pumping, until it is queued.
    const auto arrive = [&] {
        peer.write(net::encodeFrame(0, 0, 0, bodyOf(TestMessage("m_test_thing_toc"))));
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        for (;;) {
            {
                // The queue is filled while this thread only waits, so even a look at it needs the
                // lock.
                std::lock_guard lock(proto::g_RecvMsgLock);
                if (!proto::g_ResvMsgs.empty()) return;
            }
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            std::this_thread::yield();
        }
    };
    arrive();
    link().m_drainEnabled = false;
    // This pump hands nothing over but switches the drain on again, so a hold ends by itself.
    link().update(0);
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(link().m_drainEnabled);
    link().takeArrivals();  // between frames the hold still lasts
    EXPECT_EQ(seen, 0);
    link().update(0);
    EXPECT_EQ(seen, 1);
    // After a pump that handed over, what comes before the next frame is taken at once.
    arrive();
    link().takeArrivals();
    EXPECT_EQ(seen, 2);
    arrive();
    // A hold set between frames stops takeArrivals() as well; the third message stays in the
    // queue.
    link().m_drainEnabled = false;
    link().takeArrivals();
    EXPECT_EQ(seen, 2);
}

TEST_F(GameLinkTest, OneMessagePerFrameHandsTheFramesOfOneReadOverFrameByFrameInOrder) {
    connect();
    link().setOneMessagePerFrame(true);
    std::vector<int> seen;
    proto::registerRecvHandler("m_test_thing_toc",
                               [&](nudol::Message* m) { seen.push_back(static_cast<TestMessage*>(m)->number); });
    std::string three;
    for (int n : {1, 2, 3}) three += net::encodeFrame(0, 0, 0, bodyOf(TestMessage("m_test_thing_toc", n)));
    peer.write(three);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        {
            std::lock_guard lock(proto::g_RecvMsgLock);
            // All three must be queued before the first pump. Otherwise a pump that found a single
            // message would pass without showing that the others were held back.
            if (proto::g_ResvMsgs.size() == 3) break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
    link().update(0);
    EXPECT_EQ(seen, std::vector<int>{1});
    link().takeArrivals();  // nothing between frames
    EXPECT_EQ(seen, std::vector<int>{1});
    link().update(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    link().setOneMessagePerFrame(false);
    // With the limit off again, an ordinary pump hands over what was left.
    link().update(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(SendPath, NumbersFramesFrom1To112AndCompressesLargeBodies) {
    std::vector<int> sequence;
    // The counter is shared and may start anywhere, so only the steps are checked. 113 frames in a
    // row contain the step from 112 back to 1 wherever they begin.
    for (int i = 0; i < 113; ++i) {
        sequence.push_back(static_cast<unsigned char>(proto::frameMessage(TestMessage("m_test_thing_tos"))[4]));
    }
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        EXPECT_EQ(sequence[i], sequence[i - 1] == 112 ? 1 : sequence[i - 1] + 1);
    }
    // The encoded body is 30 bytes and the text: 512 stays plain, 513 goes compressed.
    const std::string plain = proto::frameMessage(TestMessage("m_test_thing_tos", 0, std::string(482, 'a')));
    // 30 + 482 makes a body of 512, and 9 bytes of header bring the frame to 521.
    EXPECT_EQ(plain.size(), 521u);
    // 0x0205 is 517: the body of 512 and the 5 header bytes after the length field, which does not
    // count itself.
    EXPECT_EQ(plain.substr(0, 4), std::string("\0\0\x02\x05", 4));
    EXPECT_EQ(plain[4] & 0x80, 0);
    const std::string packed = proto::frameMessage(TestMessage("m_test_thing_tos", 0, std::string(483, 'a')));
    // The top bit of the sequence byte marks a compressed body; numbers up to 112 leave it free.
    EXPECT_NE(packed[4] & 0x80, 0);
    // Only the body is compressed, so inflating starts after the 9 header bytes.
    EXPECT_EQ(net::inflateBody(packed.substr(9)), bodyOf(TestMessage("m_test_thing_tos", 0, std::string(483, 'a'))));
    // Equal letters shrink so far that the last byte of the length field holds the whole length.
    EXPECT_EQ(static_cast<std::size_t>(packed[3]) + 4, packed.size());
    // Unknown methods go out with ids 0 and 0; an overlong text is not sent at all.
    EXPECT_EQ(proto::frameMessage(TestMessage("m_unmapped_thing_tos")).substr(5, 4), std::string(4, '\0'));
    EXPECT_EQ(proto::frameMessage(TestMessage("m_test_thing_tos", 0, std::string(70000, 'a'))), "");
}

TEST(SendPath, TracesEveryMessageButTheHeartbeat) {
    ::testing::internal::CaptureStdout();
    proto::send(TestMessage("m_system_heartbeat_tos"));
    proto::send(TestMessage("m_test_thing_tos"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" >> send:m_test_thing_tos\n"), std::string::npos);
    // The hour and the minute of the trace's time are two digits each: "15:05", never "15:5".
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(^\d{4}-\d{1,2}-\d{1,2} \d{2}:\d{2} >> send:)"))) << out;
    EXPECT_EQ(out.find("heartbeat"), std::string::npos);
    // Two messages were sent and one line came out, so the heartbeat left not even an empty line.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    // The client is shared with the other tests, so it is reset after these sends made without a
    // connection.
    Client::Instance()->resetConnect();
}

}  // namespace
