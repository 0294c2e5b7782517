/*
 * Drives the HTTP client against real servers on the loopback and checks what its callbacks
 * receive. The fixture registers the routes, starts the plain server on its own thread and holds
 * one client; a test sends a request, then runs frames through dispatchPending until the callback
 * has written into a local of the test. A shared future holds back the slow route, so its promise
 * must be fulfilled before the server can be stopped and joined. The certificate test stands apart
 * from the fixture, with a TLS server and a client of its own.
 */
#include "platform/engine/http/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "support/common/self_signed.h"
#include "support/common/temp_folder.h"

// The test server's library is built without the thread sanitizer, which then takes the hand-over between the
// server's own worker threads for a race. The client under test is instrumented and not covered by this.
extern "C" const char* __tsan_default_suppressions() {
    // The sanitizer's runtime finds this function by its name and reads one suppression a line
    // from the string. The star covers a version suffix on the shared library's file name.
    return "race:libcpp-httplib.so*\n";
}

namespace fs = std::filesystem;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using testing::HasSubstr;

namespace {

// A server on the loopback at a port of the system's choosing, run on a thread of its own.
template <typename Server>
class LocalServer {
public:
    template <typename... Args>
    explicit LocalServer(Args&&... args) : server(std::forward<Args>(args)...) {}
    // Covers a test that leaves early through a failed assertion: destroying a thread that is
    // still joinable would end the whole program.
    ~LocalServer() { stop(); }

    void start() {
        // One request a connection, so that stopping never waits for an idle connection to time out.
        server.set_keep_alive_max_count(1);
        // Bound here and not on the thread, so that url() has the real port as soon as start()
        // returns.
        port = server.bind_to_any_port("127.0.0.1");
        // A failed assertion leaves only this function. The thread is then never started, and
        // stop() passes over the join.
        ASSERT_GT(port, 0);
        _thread = std::thread([this] { server.listen_after_bind(); });
        // The socket listens already; waiting for the loop keeps stop() from coming before it.
        while (!server.is_running()) std::this_thread::yield();
    }
    // May be called again: after the first join the thread is no longer joinable, so a later
    // TearDown and the destructor find nothing left to wait for.
    void stop() {
        server.stop();
        if (_thread.joinable()) _thread.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    Server server;
    int port = 0;

private:
    std::thread _thread;
};

// Runs frames until the condition holds; false after a few seconds without it.
bool runFramesUntil(HttpClient& client, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first frame, so one that holds already runs no frame at
    // all.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client.dispatchPending();
    }
    return true;
}

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        auto& server = _http.server;
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("X-Game"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // A reply that goes on and on (for this test, up to 64 MiB).
        server.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                                 // With pieces of 64 KiB the end comes after 1024 of
                                                 // them. A client with a limit of 200 KiB passes it
                                                 // within the fourth, at 256 KiB.
                                                 const std::string piece(64 * 1024, 'e');
                                                 sent += piece.size();
                                                 // A failed write means that the client has hung up;
                                                 // returning false ends the reply there.
                                                 if (!sink.write(piece.data(), piece.size())) return false;
                                                 if (sent >= std::size_t{64} << 20) sink.done();
                                                 return true;
                                             });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Occupies one of the server's worker threads until the gate opens.
            _release.wait();
            res.set_content("late", "text/plain");
        });
        _http.start();
    }
    void TearDown() override {
        // Opens the gate before stopping, since the server waits for its workers and one held in
        // the slow route would never finish. A promise can be fulfilled only once and throws the
        // second time, so a test that opens the gate itself has to put a new promise in its place.
        _gate.set_value();
        _http.stop();
    }

    // Sends and runs frames until the reply comes.
    std::optional<HttpResponse> fetch(HttpRequest request) {
        std::optional<HttpResponse> reply;
        _client.send(std::move(request), [&](const HttpResponse& r) { reply = r; });
        // No frame has run yet, so the callback must not have been called from within send(),
        // however fast the server was.
        EXPECT_FALSE(reply) << "a reply must wait for a frame";
        EXPECT_TRUE(runFramesUntil(_client, [&] { return reply.has_value(); }));
        return reply;
    }

    std::promise<void> _gate;
    // Needs _gate to be declared above it. It stays tied to the first promise: giving _gate a new
    // one later does not close the slow route again.
    std::shared_future<void> _release = _gate.get_future().share();
    LocalServer<httplib::Server> _http;
    HttpClient _client;
};

TEST_F(HttpClientTest, RepliesArriveOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::optional<HttpResponse> reply;
    std::thread::id deliveredOn;
    _client.send({.url = _http.url("/hello"), .tag = "greeting"}, [&](const HttpResponse& r) {
        reply = r;
        deliveredOn = std::this_thread::get_id();
    });
    // The request counts as pending from send() until its reply is delivered; arrivedCount below
    // counts replies that wait for a frame.
    EXPECT_EQ(_client.pendingCount(), 1u);

    // However soon the reply is there, the frame that sent the request does not get it: the next one does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_client.arrivedCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(_client.arrivedCount(), 1u);
    _client.dispatchPending();
    EXPECT_FALSE(reply);
    _client.dispatchPending();
    ASSERT_TRUE(reply);

    EXPECT_EQ(deliveredOn, mainThread);
    EXPECT_TRUE(reply->succeeded) << reply->error;
    EXPECT_EQ(reply->responseCode, 200);
    EXPECT_EQ(reply->body, "hello there");
    EXPECT_EQ(reply->tag, "greeting");
    EXPECT_THAT(reply->headers, testing::Contains(HasSubstr("text/plain")));
    EXPECT_EQ(_client.pendingCount(), 0u);
    EXPECT_EQ(_client.arrivedCount(), 0u);
}

TEST_F(HttpClientTest, PostSendsTheBodyAndHeadersAsTheyAre) {
    // The route answers with the body, a bar and the header's value, so one comparison covers
    // both. The plus and percent signs would show any encoding or decoding on the way.
    const auto reply = fetch({.method = HttpRequest::Method::Post,
                              .url = _http.url("/echo"),
                              .headers = {"X-Game: mirewood"},
                              .body = "account=abc&password=a+b%&time=1"});
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->body, "account=abc&password=a+b%&time=1|mirewood");
}

TEST_F(HttpClientTest, OutcomesOfTransfers) {
    struct Case {
        const char* path;
        bool succeeded;
        long code;
        const char* body;
    };
    const Case cases[] = {
        {"/missing", false, 404, "no such page"},  // an answer, but not a success
        {"/moved", true, 200, "hello there"},      // redirects are followed
    };
    for (const auto& c : cases) {
        const auto reply = fetch({.url = _http.url(c.path)});
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->succeeded, c.succeeded) << c.path;
        EXPECT_EQ(reply->responseCode, c.code) << c.path;
        EXPECT_EQ(reply->body, c.body) << c.path;
    }

    // Nobody listens on the port any longer: the transfer fails with a reason and no status.
    const std::string closed = _http.url("/hello");
    // Stops the server in the middle of the test. The test framework calls TearDown once more at
    // the end, which needs the new promise set on the next line.
    TearDown();
    _gate = {};
    const auto refused = fetch({.url = closed});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->succeeded);
    EXPECT_EQ(refused->responseCode, 0);
    EXPECT_FALSE(refused->error.empty());

    const auto foreign = fetch({.url = "file:///etc/hostname"});
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(foreign->succeeded) << "only http and https are spoken";
}

TEST_F(HttpClientTest, AReplyLongerThanItsLimitFails) {
    const auto reply = fetch({.url = _http.url("/endless"), .maxBodyBytes = 200 * 1024});
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->succeeded);
    // Whatever part of the body is kept, it may not go beyond the limit.
    EXPECT_LE(reply->body.size(), 200u * 1024);
    EXPECT_THAT(reply->error, HasSubstr("limit"));

    // The text is exactly 11 bytes long, so a body as long as the limit still passes.
    const auto fits = fetch({.url = _http.url("/hello"), .maxBodyBytes = 11});
    ASSERT_TRUE(fits);
    EXPECT_TRUE(fits->succeeded) << fits->error;
    EXPECT_EQ(fits->body, "hello there");
}

TEST_F(HttpClientTest, CancelledOwnerGetsNoReply) {
    // The two numbers serve only for their distinct addresses, which tell the owners apart.
    int closedPage = 0;
    int openPage = 0;
    bool closedCalled = false;
    bool openCalled = false;
    _client.send({.url = _http.url("/slow"), .owner = &closedPage}, [&](const HttpResponse&) { closedCalled = true; });
    _client.send({.url = _http.url("/hello"), .owner = &closedPage}, [&](const HttpResponse&) { closedCalled = true; });
    _client.send({.url = _http.url("/hello"), .owner = &openPage}, [&](const HttpResponse&) { openCalled = true; });
    // One call drops both requests of this owner, the held one included: three sent less two
    // cancelled leaves one pending.
    _client.cancel(&closedPage);
    EXPECT_EQ(_client.pendingCount(), 1u);

    ASSERT_TRUE(runFramesUntil(_client, [&] { return openCalled; }));
    // Lets the held handler answer now that its request is cancelled. The new promise is for
    // TearDown.
    _gate.set_value();
    _gate = {};
    // Another request sent after the slow one was let go: its reply comes after any the slow one could send.
    bool lastCalled = false;
    _client.send({.url = _http.url("/hello")}, [&](const HttpResponse&) { lastCalled = true; });
    ASSERT_TRUE(runFramesUntil(_client, [&] { return lastCalled; }));
    EXPECT_FALSE(closedCalled);
}

TEST_F(HttpClientTest, CallbackMayCancelRepliesOfTheSameFrame) {
    int page = 0;
    int calls = 0;
    const auto closeThePage = [&](const HttpResponse&) {
        ++calls;
        _client.cancel(&page);
    };
    for (int i = 0; i < 3; ++i) _client.send({.url = _http.url("/hello"), .owner = &page}, closeThePage);
    // Waits for the count and not for the calls: the two cancelled requests must leave it too,
    // although their callbacks never run.
    ASSERT_TRUE(runFramesUntil(_client, [&] { return _client.pendingCount() == 0; }));
    EXPECT_EQ(calls, 1);
}

TEST(HttpsClientTest, CertificatesAreChecked) {
    const mirewood_test::TempFolder folder("https_test");
    const auto files = mirewood_test::makeSelfSigned(folder.path());
    LocalServer<httplib::SSLServer> https(files.certificate.c_str(), files.key.c_str());
    https.server.Get("/key", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"succ\":\"ok\"}", "application/json");
    });
    https.start();

    HttpClient client;
    const auto fetch = [&] {
        std::optional<HttpResponse> reply;
        client.send({.url = https.url("/key", "https")}, [&](const HttpResponse& r) { reply = r; });
        EXPECT_TRUE(runFramesUntil(client, [&] { return reply.has_value(); }));
        // After a time-out the expectation above has failed already; the default response lets the
        // test go on where value() would throw.
        return reply.value_or(HttpResponse{});
    };

    // Nothing vouches for the self-signed certificate yet, so the handshake fails before any HTTP
    // is exchanged and the code stays 0.
    const auto untrusted = fetch();
    EXPECT_FALSE(untrusted.succeeded);
    EXPECT_EQ(untrusted.responseCode, 0);
    EXPECT_THAT(untrusted.error, HasSubstr("certificate"));

    // A self-signed certificate is its own issuer, so naming it here is enough. The setting must
    // also reach a client that has already made a request.
    client.setTrustedCertificates(files.certificate.string());
    const auto trusted = fetch();
    EXPECT_TRUE(trusted.succeeded) << trusted.error;
    EXPECT_EQ(trusted.body, "{\"succ\":\"ok\"}");

    https.stop();
}

}  // namespace
