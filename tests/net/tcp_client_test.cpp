/*
 * Runs the TCP client against a listening peer on the loopback and checks sending, failure
 * reports, name look-up, reconnecting and closing. A test gives the client its target with
 * connect, begins with start, and then waits until the callbacks have recorded the expected state.
 * Those callbacks run on the client's network thread, so results are awaited instead of being read
 * straight after a call. Derived clients add hooks to the look-up and to receiving.
 */
#include "net/tcp_client.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <boost/intrusive_ptr.hpp>
#include <filesystem>
#include <string>
#include <thread>

#include "support/common/loopback.h"

using namespace mirewood_test;

namespace {

// Records what the network thread reports.
class RecordingClient : public iClient, public Recorder {
public:
    // The network thread writes to the members of this class, so it has to end before they are
    // destroyed.
    ~RecordingClient() override { stopAndWait(); }

    std::string received;
    int connected = 0;
    int failed = 0;
    int lost = 0;

protected:
    void recv(std::string& chunk) override {
        note([&] { received += chunk; });
    }
    void onconnected() override {
        note([&] { ++connected; });
    }
    void onconnectfailed() override {
        note([&] { ++failed; });
    }
    void ondisconnect() override {
        note([&] { ++lost; });
    }
};

/// The TCP_NODELAY setting of this process's socket connected to the port on the loopback; -1 when there is none.
int noDelayOfSocketTo(std::uint16_t port) {
    // Searches the process's own descriptors, as Linux lists them under /proc, so the client need
    // not expose its socket.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        struct stat info {};
        // Files, pipes and the descriptor used for this listing itself are passed over.
        if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        // The remote port picks out the client's end: a listening socket has no peer, and the
        // accepted end has the client's own port as its remote one.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET ||
            ntohs(peer.sin_port) != port) {
            continue;
        }
        int value = -1;
        // Set again because getpeername has written the address size into it.
        length = sizeof value;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) != 0) return -1;
        return value;
    }
    return -1;
}

TEST(TcpClient, WritesQueuedPacketsAtOnceInOrderAndDeliversChunks) {
    LoopbackPeer peer;
    RecordingClient client;
    client.connect("127.0.0.1", peer.port());
    // Queued before the connection is up, and three back to back: each goes out whole, in order.
    const std::string big(100000, 'x');
    client.send("first;");
    client.start();
    client.send(big);
    client.send("third;");
    client.send("");
    ASSERT_TRUE(peer.accept());
    // The 6 + 100000 + 6 bytes must match exactly, so the packet queued before the start comes
    // first.
    EXPECT_EQ(peer.read(6 + big.size() + 6), "first;" + big + "third;");
    ASSERT_TRUE(client.waitFor([&] { return client.connected == 1; }));
    // Small packets go out at once, without waiting for the acknowledgement of the last.
    EXPECT_EQ(noDelayOfSocketTo(peer.port()), 1);

    peer.write("hello ");
    peer.write("world");
    // TCP may deliver the two writes as one chunk or as several, so the gathered text is compared
    // and not the number of calls.
    ASSERT_TRUE(client.waitFor([&] { return client.received == "hello world"; }));
    EXPECT_EQ(client.failed + client.lost, 0);
}

TEST(TcpClient, ReportsUnreachableAndUnresolvableHostsAsFailedConnections) {
    struct Case {
        std::string host;
        std::uint16_t port;
    };
    const Case cases[] = {
        {"127.0.0.1", unusedPort()},      // nothing listens
        {"no-such-host.invalid", 40000},  // the look-up fails
        {"::1", 40000},                   // an address of the other family
    };
    for (const auto& c : cases) {
        RecordingClient client;
        // The last argument asks for IPv4, which is why the literal "::1" fails here.
        client.connect(c.host, c.port, true);
        client.start();
        ASSERT_TRUE(client.waitFor([&] { return client.failed == 1; })) << c.host;
        EXPECT_EQ(client.connected, 0) << c.host;
        EXPECT_FALSE(client.isConnected());
    }
}

// Notes the thread on which names are looked up.
class ResolvingClient : public RecordingClient {
public:
    std::thread::id resolvedOn;

protected:
    bool resolve(std::string& host, std::uint16_t port, bool ipv4) override {
        // Notes the thread first, then leaves the real look-up to the base class.
        note([&] { resolvedOn = std::this_thread::get_id(); });
        return RecordingClient::resolve(host, port, ipv4);
    }
};

TEST(TcpClient, LooksNamesUpOnTheNetworkThread) {
    LoopbackPeer peer;
    ResolvingClient client;
    client.connect("localhost", peer.port());
    client.start();
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(client.waitFor([&] { return client.connected == 1; }));
    // An id that was never set would also differ from this thread's, so this check proves that a
    // look-up took place at all.
    EXPECT_NE(client.resolvedOn, std::thread::id{});
    EXPECT_NE(client.resolvedOn, std::this_thread::get_id());
}

TEST(TcpClient, ResolvesNamesToTheFamilyAskedFor) {
    std::string host = "localhost";
    // The host string is replaced by the address found; a literal of the right family stays as it
    // is.
    ASSERT_TRUE(iClient::url2ip(host, 40000, true));
    EXPECT_EQ(host, "127.0.0.1");
    std::string literal = "127.0.0.1";
    EXPECT_TRUE(iClient::url2ip(literal, 1, true));
    EXPECT_EQ(literal, "127.0.0.1");
    std::string v6 = "::1";
    // A literal of the other family is refused, not converted.
    EXPECT_FALSE(iClient::url2ip(v6, 1, true));
    EXPECT_TRUE(iClient::url2ip(v6, 1, false));
}

TEST(TcpClient, ReportsALossOnceAndConnectsAgain) {
    LoopbackPeer peer;
    RecordingClient client;
    client.connect("127.0.0.1", peer.port());
    client.start();
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(client.waitFor([&] { return client.connected == 1; }));
    peer.closeConnection();
    ASSERT_TRUE(client.waitFor([&] { return client.lost == 1; }));
    EXPECT_FALSE(client.isConnected());

    // The same object is used again after a loss; it needs both a new connect and a new start.
    client.connect("127.0.0.1", peer.port());
    client.start();
    client.send("again");
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.read(5), "again");
    // Neither the reconnect nor the time since then has added a second report of the first loss.
    EXPECT_EQ(client.lost, 1);
}

TEST(TcpClient, CloseDropsTheQueueAndShutsTheSocket) {
    LoopbackPeer peer;
    RecordingClient client;
    client.connect("127.0.0.1", peer.port());
    client.start();
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(client.waitFor([&] { return client.connected == 1; }));
    client.close();
    // Sent after the close, so it must not wait for the next connection. If it did, the read of
    // three bytes below would return "dro" instead of "new".
    client.send("dropped");
    EXPECT_TRUE(peer.waitForClose());

    client.connect("127.0.0.1", peer.port());
    client.start();
    client.send("new");
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.read(3), "new");
}

// A client let go by its last holder inside its own callback is not freed under the running network thread.
class SelfReleasingClient : public RecordingClient {
public:
    // Holds the only counted reference, so the client keeps itself alive until this is reset.
    boost::intrusive_ptr<SelfReleasingClient> self;

protected:
    void recv(std::string& chunk) override {
        // The chunk is recorded before the release, while the members are certain to exist.
        RecordingClient::recv(chunk);
        self.reset();
    }
};

TEST(TcpClient, SurvivesBeingReleasedInsideItsOwnCallback) {
    LoopbackPeer peer;
    {
        // This plain pointer is not counted. Once the peer has written, the client may be gone, so
        // the pointer's scope ends before that.
        auto* client = new SelfReleasingClient;
        client->self = client;
        client->connect("127.0.0.1", peer.port());
        client->start();
        ASSERT_TRUE(peer.accept());
    }
    peer.write("bye");
    // The peer sees the connection close although nobody called close: letting go of the last
    // reference is enough to end it.
    EXPECT_TRUE(peer.waitForClose());
}

}  // namespace
