/*
 * Drives the updater frame by frame against a real local server on the loopback address and checks
 * the states it passes, the files it installs and the failures it reports. publish builds packs
 * and a matching description in the server's folder, run turns frames until a wanted state is
 * reached, and RecordingHost collects the failures. The updater, the HTTP client, the file
 * utilities, the settings and the address list are shared by the whole process, so the fixture
 * sets them anew before each test. Waiting loops have a deadline, so a hang ends in a failed
 * check.
 */
#include "app/core/res_update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/core/app_config.h"
#include "app/core/folders.h"
#include "app/core/pack_file_system.h"
#include "app/core/test_folder.h"
#include "app/settings/deployment_settings.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/http/http_client.h"
#include "server/core/local_server.h"
#include "support/common/loopback.h"

using namespace testing_app;
using mirewood_test::LoopbackPeer;
namespace fs = std::filesystem;

namespace {

// Keeps the reported failures in order, so tests can check how many there were as well as their
// kind.
class RecordingHost : public ResUpdateHost {
public:
    void updateFailed(UpdateFailure failure) override { failures.push_back(failure); }
    std::vector<UpdateFailure> failures;
};

struct Pack {
    std::string name;
    std::vector<ZipEntry> entries;
    // When false the description names the pack without a digest, which the settings of the
    // fixture do not accept.
    bool withDigest = true;
};

class ResUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = freshFolder("update");
        fs::create_directories(root / "files" / "mirewood");
        fs::create_directories(root / "writable");
        __xxfile.set((root / "writable").string(), (root / "cache").string(), (root / "external").string());
        engine::FileUtils::Instance()->setResourceRoot((root / "app").string());
        engine::FileUtils::Instance()->setSearchPaths({__xxfile.writable + "960X640", "960X640", "loginres"});
        DeploymentSettings settings;
        // With this on, a pack that has no digest is refused as unverified.
        settings.requirePackDigest = true;
        DeploymentSettings::setCurrent(settings);

        server::LocalServer::Options options;
        options.filesFolder = (root / "files").string();
        local = std::make_unique<server::LocalServer>(options);
        // The server must run before the address is built, because the port is asked from it.
        ASSERT_TRUE(local->start());
        XAppConfigXml::Instance()->_updateUrls = {"http://127.0.0.1:" + std::to_string(local->web().port()) +
                                                  "/update/"};
        host = std::make_shared<RecordingHost>();
        // The fixture keeps its own reference to the host, so that the tests can read the failures
        // from it.
        ResUpdate::Instance().setHost(host);
        // The updater may still be in the state where the previous test left it.
        ResUpdate::Instance().restart();
    }
    void TearDown() override {
        // The updater outlives the test, so it is reset before the server it talks to is stopped.
        ResUpdate::Instance().restart();
        local->stop();
    }

    void publish(const std::vector<Pack>& packs) {
        std::string xml = "<Config><Resources>";
        // The first pack becomes the outer element and the others SP elements inside it: packs a
        // and b give mirewood with pack a around one SP with pack b. An empty list leaves
        // Resources empty.
        for (std::size_t i = 0; i < packs.size(); ++i) {
            const auto path = root / "files" / "mirewood" / packs[i].name;
            makeZip(path, packs[i].entries);
            // The digest is taken from the finished archive, so a test that changes the file
            // afterwards gets a mismatch.
            const std::string digest =
                packs[i].withDigest ? " sha256=\"" + game::file_system::fileSha256(path.string()) + "\"" : "";
            xml += (i == 0 ? "<mirewood pack=\"" : "<SP pack=\"") + packs[i].name + "\"" + digest + (i ? "/>" : ">");
        }
        xml += packs.empty() ? "" : "</mirewood>";
        xml += "</Resources></Config>";
        writeFile(root / "files" / "description.xml", xml);
    }

    /// Runs frames until the updater is done or stays in the state for good; the states it passed through.
    std::vector<int> run(UpdateState until = UpdateState::Done) {
        auto& updater = ResUpdate::Instance();
        std::vector<int> path{static_cast<int>(updater.state())};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Answers of the HTTP client are handed out here, on the thread of the test, before
            // the updater takes its step.
            engine::HttpClient::Instance()->dispatchPending();
            updater.update(0.05f);
            const int state = static_cast<int>(updater.state());
            // Only changes are recorded, so the result does not depend on how many frames a state
            // lasted.
            if (path.empty() || path.back() != state) path.push_back(state);
            // After a failure the updater can already be in the wanted state while its pause still
            // runs, so the state alone is not enough to stop.
            if (updater.state() == until && !updater.pausing()) break;
            std::this_thread::yield();
        }
        return path;
    }

    fs::path installed(const std::string& name) const { return root / "writable" / "960X640" / name; }

    fs::path root;
    std::unique_ptr<server::LocalServer> local;
    std::shared_ptr<RecordingHost> host;
};

TEST_F(ResUpdateTest, FirstRunInstallsEveryPackAndTheNextDownloadsNothing) {
    publish({{"base_1.dat", {{"960X640/", ""}, {"960X640/xmllib/a.xml", "<a/>"}}},
             {"sounds_1.dat", {{"960X640/audio/s.mp3", std::string(200000, 's')}}}});
    // Each pack takes the round 3, 5, 7, 8, 9 and returns to 3, so two packs give two rounds; the
    // 3 that finds nothing left goes on to 10 and 11.
    EXPECT_EQ(run(), (std::vector<int>{0, 1, 2, 3, 5, 7, 8, 9, 3, 5, 7, 8, 9, 3, 10, 11}));
    EXPECT_EQ(readFile(installed("xmllib/a.xml")), "<a/>");
    EXPECT_EQ(fs::file_size(installed("audio/s.mp3")), 200000u);
    // One pack was installed besides the base pack.
    EXPECT_EQ(ResUpdate::Instance().getLocalSplen(), 1);
    EXPECT_FALSE(fs::exists(root / "writable" / "base_1.zip"));
    EXPECT_TRUE(host->failures.empty());

    ResUpdate::Instance().restart();
    // Neither pack is fetched again: the first comparison goes straight to the end.
    EXPECT_EQ(run(), (std::vector<int>{0, 1, 2, 3, 10, 11}));

    // Changed content comes as a new base pack: everything is installed again.
    publish({{"base_2.dat", {{"960X640/xmllib/a.xml", "<b/>"}}}, {"sounds_1.dat", {{"960X640/audio/s.mp3", "t"}}}});
    ResUpdate::Instance().restart();
    run();
    EXPECT_EQ(readFile(installed("xmllib/a.xml")), "<b/>");
    // sounds_1.dat has kept its name, and its new content still arrives.
    EXPECT_EQ(readFile(installed("audio/s.mp3")), "t");
}

TEST_F(ResUpdateTest, ADeadFirstAddressEndsInTheSameFiles) {
    publish({{"base_1.dat", {{"960X640/f", "x"}}}});
    auto& urls = XAppConfigXml::Instance()->_updateUrls;
    // Nothing is expected to listen on port 1, so the first address fails and the updater has to
    // move on to the real one behind it.
    urls.insert(urls.begin(), "http://127.0.0.1:1/update/");
    run();
    EXPECT_EQ(readFile(installed("f")), "x");
    // The dead address costs exactly one failure; the pack then comes from the second address
    // without another.
    EXPECT_EQ(host->failures, std::vector<UpdateFailure>{UpdateFailure::VersionCheck});
}

TEST_F(ResUpdateTest, APackFoundInTheAppsOwnFilesIsUnpackedWithoutADownload) {
    publish({{"base_1.dat", {{"960X640/f", "x"}}}});
    fs::create_directories(root / "app" / "loginres");
    // The pack lies in loginres under the app's resource root, one of the search paths set by the
    // fixture.
    fs::copy_file(root / "files" / "mirewood" / "base_1.dat", root / "app" / "loginres" / "base_1.dat");
    // Compared with a downloaded pack the round lacks states 7 and 8: after 5 it goes directly to
    // 9.
    EXPECT_EQ(run(), (std::vector<int>{0, 1, 2, 3, 5, 9, 3, 10, 11}));
    EXPECT_EQ(readFile(installed("f")), "x");
}

TEST_F(ResUpdateTest, GoingToTheBackgroundDuringADownloadEndsInTheSameFiles) {
    // 4 << 20 is 4194304 bytes, and the pattern compresses badly, so that the download is still
    // under way when the test interrupts it.
    std::string big(4 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
    publish({{"base_1.dat", {{"960X640/big", big}}}});
    run(UpdateState::Downloading);
    ResUpdate::Instance().stop_update();
    // Stopping falls back to the comparison, from which the next frames begin the pack again; it
    // is not reported as a failure.
    EXPECT_EQ(ResUpdate::Instance().state(), UpdateState::Compare);
    run();
    EXPECT_EQ(readFile(installed("big")), big);
    EXPECT_TRUE(host->failures.empty());
}

TEST_F(ResUpdateTest, ARefusalThatLastsIsRetriedLessAndLessOften) {
    publish({{"base_1.dat", {{"960X640/f", "x"}}}});
    // The description still names the pack, so the version check succeeds and each download of the
    // pack is refused.
    fs::remove(root / "files" / "mirewood" / "base_1.dat");
    run(UpdateState::Compare);
    auto& updater = ResUpdate::Instance();
    std::vector<float> pauses;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pauses.size() < 6 && std::chrono::steady_clock::now() < deadline) {
        const std::size_t before = host->failures.size();
        // The pause runs on the time passed in, not on the clock: the first five add up to 3 + 6 +
        // 12 + 24 + 48 = 93 seconds, which takes about 186 of these steps.
        updater.update(0.5f);
        // Read right after the step that failed, before another step shortens it.
        if (host->failures.size() > before) pauses.push_back(updater.pauseLeft());
        std::this_thread::yield();
    }
    // The pause doubles from 3 seconds and stops at 60, where doubling 48 would give 96.
    EXPECT_EQ(pauses, (std::vector<float>{3, 6, 12, 24, 48, 60}));
    EXPECT_EQ(host->failures, std::vector<UpdateFailure>(6, UpdateFailure::Download));
}

TEST_F(ResUpdateTest, ADownloadThatStallsFailsAndIsTriedAgain) {
    publish({{"base_1.dat", {{"960X640/f", "x"}}}});
    run(UpdateState::Compare);
    // The limit is shared by the downloads of the whole process. It is shortened so that a stall
    // shows within the test and set back to 30 seconds at the end.
    Download::setStallLimit(std::chrono::milliseconds(300), 1024);
    for (const bool announced : {false, true}) {
        // The packs now come from a peer that answers nothing, or a huge length and then a few bytes.
        LoopbackPeer peer;
        // The version check was already answered by the local server, so only the downloads of
        // packs go to the peer.
        XAppConfigXml::Instance()->_updateUrls = {"http://127.0.0.1:" + std::to_string(peer.port()) + "/update/"};
        host->failures.clear();
        run(UpdateState::Downloading);
        ASSERT_TRUE(peer.accept());
        // Waits for the first byte of the request, so that the peer does not answer before it was
        // asked.
        peer.read(1);
        // Two bytes of the announced 2000000000 arrive and then nothing, so an answer that has
        // begun must run into the limit just like a missing one.
        if (announced) peer.write("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\nzz");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (host->failures.empty() && std::chrono::steady_clock::now() < deadline) {
            ResUpdate::Instance().update(0.05f);
            std::this_thread::yield();
        }
        EXPECT_EQ(host->failures, std::vector<UpdateFailure>{UpdateFailure::Download}) << announced;
        run(UpdateState::Compare);  // and then tried again
        EXPECT_EQ(ResUpdate::Instance().state(), UpdateState::Compare) << announced;
    }
    Download::setStallLimit(std::chrono::seconds(30), 1024);
}

// Packs that the updater must refuse, and the failure it has to report for them.
struct RefusedCase {
    const char* what;
    std::vector<Pack> packs;
    UpdateFailure failure;
};

// Combines the fixture with a parameter, so each case runs with a fresh server and fresh folders.
class ResUpdateRefusalTest : public ResUpdateTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ResUpdateRefusalTest, TellsThePlayerInstallsNothingAndTriesAgain) {
    const auto& c = GetParam();
    publish(c.packs);
    // The expected failure also decides what is done to the published pack: for a mismatch its
    // file is replaced after the digest was written, for a failed download it is removed.
    if (c.failure == UpdateFailure::PackMismatch) {
        // The pack on the service no longer matches the digest of the description.
        makeZip(root / "files" / "mirewood" / c.packs[0].name, {{"960X640/f", "changed"}});
    } else if (c.failure == UpdateFailure::Download) {
        fs::remove(root / "files" / "mirewood" / c.packs[0].name);
    }
    run(UpdateState::Compare);  // the first comparison
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host->failures.empty() && std::chrono::steady_clock::now() < deadline) {
        engine::HttpClient::Instance()->dispatchPending();
        ResUpdate::Instance().update(0.05f);
        std::this_thread::yield();
    }
    ASSERT_FALSE(host->failures.empty()) << c.what;
    EXPECT_EQ(host->failures.front(), c.failure) << c.what;
    // The failure has just been reported, so the pause before the next try must be running.
    EXPECT_TRUE(ResUpdate::Instance().pausing());
    EXPECT_FALSE(fs::exists(installed("f"))) << c.what;
    // One case names its pack accountinfo.dat; that name must not appear in the writable folder
    // even as a temporary download.
    EXPECT_FALSE(fs::exists(root / "writable" / "accountinfo.dat")) << c.what;
    // After the pause the lists are compared again.
    run(UpdateState::Compare);
    EXPECT_EQ(ResUpdate::Instance().state(), UpdateState::Compare);
}

// The first three cases are refused for what the description says, a missing digest or a bad pack
// name. The last two publish a valid pack, which the test then changes or removes on the server.
INSTANTIATE_TEST_SUITE_P(
    Packs, ResUpdateRefusalTest,
    ::testing::Values(
        RefusedCase{"no digest", {{"base_1.dat", {{"960X640/f", "x"}}, false}}, UpdateFailure::UnverifiedPack},
        RefusedCase{"a login record's name", {{"accountinfo.dat", {{"960X640/f", "x"}}}}, UpdateFailure::BadPack},
        RefusedCase{"not a pack name", {{"base.zip", {{"960X640/f", "x"}}}}, UpdateFailure::BadPack},
        RefusedCase{"a changed pack", {{"base_1.dat", {{"960X640/f", "x"}}}}, UpdateFailure::PackMismatch},
        RefusedCase{"a missing pack", {{"base_1.dat", {{"960X640/f", "x"}}}}, UpdateFailure::Download}));

}  // namespace
