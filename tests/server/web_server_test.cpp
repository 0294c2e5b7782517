#include "server/core/web_server.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "net/download.h"
#include "net/support/recording_sink.h"
#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using mirewood_test::readFile;
using Sink = testing_net::RecordingSink;

namespace {

TEST(WebServer, ServesPacksWithRangesToTheDownload) {
    const mirewood_test::TempFolder folder("mirewood-web");
    const fs::path& root = folder.path();
    fs::create_directories(root / "device");
    std::string pack(300000, '\0');
    for (std::size_t i = 0; i < pack.size(); ++i) pack[i] = static_cast<char>(i * 31 + i / 977);
    folder.write("packs/base.zip", pack);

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
            folder.write("device/base.zip", pack.substr(0, 120000));
            folder.write("device/base.zip_size", std::string("\xE0\x93\x04\x00\xC0\xD4\x01\x00", 8));  // 300000, 120000
        }
        boost::intrusive_ptr<Sink> sink(new Sink);
        boost::intrusive_ptr<Download> d(new Download);
        ASSERT_TRUE(d->download(base + "/packs/base.zip", (root / "device").string(), "", sink.get(), true));
        ASSERT_TRUE(sink->waitFor([&] { return sink->complete + sink->failed > 0; }));
        EXPECT_EQ(sink->complete, 1);
        EXPECT_EQ(sink->codes, std::vector<int>{206});
        EXPECT_EQ(readFile(root / "device" / "base.zip"), pack) << (cut ? "resumed" : "fresh");
        EXPECT_FALSE(fs::exists(root / "device" / "base.zip_size"));
    }

    boost::intrusive_ptr<Sink> sink(new Sink);
    boost::intrusive_ptr<Download> missing(new Download);
    ASSERT_TRUE(missing->download(base + "/packs/none.zip", (root / "device").string(), "", sink.get(), true));
    ASSERT_TRUE(sink->waitFor([&] { return sink->failed > 0; }));
    EXPECT_EQ(sink->codes, std::vector<int>{404});
    EXPECT_FALSE(fs::exists(root / "device" / "none.zip"));
    web.stop();
}

}  // namespace
