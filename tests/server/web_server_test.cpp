#include "server/core/web_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/download.h"
#include "net/support/loopback_peer.h"

namespace fs = std::filesystem;

namespace {

class Sink : public iDownloadEvent {
public:
    std::mutex mutex;
    std::condition_variable cv;
    int complete = 0, failed = 0;
    std::vector<int> codes;

    void onConnected() override {}
    void onConnectFailed() override {
        note([&] { ++failed; });
    }
    void onDisConnected() override {}
    void onRecvHttpCode(int code) override {
        note([&] { codes.push_back(code); });
    }
    void onDownloadEvent(int, int) override {}
    void onDownloadComplete() override {
        note([&] { ++complete; });
    }
    bool waitFor(const std::function<bool()>& done) { return testing_net::waitUntil(mutex, cv, done); }

private:
    template <typename F>
    void note(F f) {
        {
            std::lock_guard lock(mutex);
            f();
        }
        cv.notify_all();
    }
};

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WebServer, ServesPacksWithRangesToTheDownload) {
    const fs::path root = fs::temp_directory_path() / ("mirewood-web-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "packs");
    fs::create_directories(root / "device");
    std::string pack(300000, '\0');
    for (std::size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 31 + i / 977);
    std::ofstream(root / "packs" / "base.zip", std::ios::binary) << pack;

    server::WebServer web;
    ASSERT_TRUE(web.serveFolder("/packs", (root / "packs").string()));
    web.route("/ping", [](const server::WebRequest& r) {
        return server::WebReply{200, "text/plain", "pong " + r.params.at("n")};
    });
    ASSERT_NE(web.start(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(web.port());

    // A fresh transfer, then one resumed from a cut copy: both end identical to the pack.
    for (bool cut : {false, true}) {
        if (cut) {
            std::ofstream(root / "device" / "base.zip", std::ios::binary) << pack.substr(0, 120000);
            std::ofstream record(root / "device" / "base.zip_size", std::ios::binary);
            const unsigned char bytes[8] = {0xE0, 0x93, 0x04, 0x00, 0xC0, 0xD4, 0x01, 0x00};  // 300000, 120000
            record.write(reinterpret_cast<const char*>(bytes), 8);
        }
        boost::intrusive_ptr<Sink> sink(new Sink);
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(base + "/packs/base.zip", (root / "device").string(), "", sink.get(), true));
        ASSERT_TRUE(sink->waitFor([&] { return sink->complete + sink->failed > 0; }));
        EXPECT_EQ(sink->complete, 1);
        EXPECT_EQ(sink->codes, std::vector<int>{206});
        EXPECT_EQ(fileBytes(root / "device" / "base.zip"), pack) << (cut ? "resumed" : "fresh");
        EXPECT_FALSE(fs::exists(root / "device" / "base.zip_size"));
    }

    boost::intrusive_ptr<Sink> sink(new Sink);
    boost::intrusive_ptr<Download> missing(new Download);
    ASSERT_TRUE(missing->download(base + "/packs/none.zip", (root / "device").string(), "", sink.get(), true));
    ASSERT_TRUE(sink->waitFor([&] { return sink->failed > 0; }));
    EXPECT_EQ(sink->codes, std::vector<int>{404});
    EXPECT_FALSE(fs::exists(root / "device" / "none.zip"));
    web.stop();
    fs::remove_all(root);
}

}  // namespace
