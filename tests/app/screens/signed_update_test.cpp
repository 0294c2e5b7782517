// The resource check screen against the local update service, with the publisher's key among the app's own files:
// a description signed with it installs its packs and leads to the login; an unsigned, altered or foreign-signed
// description, or a pack that differs from its signed digest, is refused on the screen and in the log, and the packs
// installed before stay as they were. Packs installed without the digest that the signed description gives them are
// installed again.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/core/app_config.h"
#include "app/core/description_signature.h"
#include "app/core/folders.h"
#include "app/core/pack_file_system.h"
#include "app/core/res_update.h"
#include "app/core/test_folder.h"
#include "app/settings/deployment_settings.h"
#include "app/shell/game.h"
#include "app/shell/update/res_checker.h"
#include "app/shell/update/update_host.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/http/http_client.h"
#include "server/core/local_server.h"
#include "support/driver.h"
#include "ui/language_manager.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_app;

enum class Served { Signed, Unsigned, Altered, ForeignKey, PackChanged, NoDigest, DamagedKey };

struct Case {
    const char* name;
    const char* what;
    Served served;
    UpdateFailure failure;  // None: installed
};

class SignedUpdate : public testing::TestWithParam<Case> {
protected:
    SignedUpdate() {
        _root = freshFolder("signed-update");
        __xxfile.set((_root / "writable").string(), (_root / "cache").string(), (_root / "external").string());
        _oldResourceRoot = engine::FileUtils::Instance()->getResourceRoot();
        engine::FileUtils::Instance()->setResourceRoot((_root / "app").string());
        _publisher = *makePublisherKeyPair();
        writeFile(_root / "app" / "loginres" / "publisher_key.pem", _publisher.publicPem);
        DeploymentSettings settings;
        settings.requirePackDigest = false;  // the key alone makes the digests required
        DeploymentSettings::setCurrent(settings);

        // An earlier edition is installed.
        writeFile(_root / "writable" / "960X640" / "f", "old");
        writeFile(_root / "writable" / "960X640_1.25.0.local",
                  "<Config>\n  <Resources>\n    <mirewood pack = \"base_0.dat\">\n    </mirewood>\n  </Resources>\n"
                  "</Config>\n");

        fs::create_directories(_root / "files" / "mirewood");
        server::LocalServer::Options options;
        options.filesFolder = (_root / "files").string();
        _local = std::make_unique<server::LocalServer>(options);
        EXPECT_TRUE(_local->start());
        *XAppConfigXml::Instance() = XAppConfigXml{};
        XAppConfigXml::Instance()->_updateUrls = {"http://127.0.0.1:" + std::to_string(_local->web().port()) +
                                                  "/update/"};
        ResUpdate::Instance().restart();
        ResUpdate::Instance().setHost(std::make_shared<ScreenUpdateHost>());
    }
    ~SignedUpdate() override {
        ResUpdate::Instance().restart();
        ResUpdate::Instance().setHost(nullptr);
        _local->stop();
        engine::FileUtils::Instance()->setResourceRoot(_oldResourceRoot);
        DeploymentSettings::setCurrent({});
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    /// Publishes one pack holding "f" = "new" as the service serves it in the case.
    void publish(Served served) {
        const auto pack = _root / "files" / "mirewood" / "base_1.dat";
        makeZip(pack, {{"960X640/f", "new"}});
        const std::string digest = game::file_system::fileSha256(pack.string());
        std::string xml = "<Config>\n  <Resources>\n    <mirewood pack=\"base_1.dat\"" +
                          (served == Served::NoDigest ? std::string{} : " sha256=\"" + digest + "\"") +
                          ">\n    </mirewood>\n  </Resources>\n</Config>\n";
        XResourceXml description;
        description.loadSignedPart(xml);
        const auto foreign = *makePublisherKeyPair();
        if (served != Served::Unsigned) {
            const auto& signer = served == Served::ForeignKey ? foreign.privatePem : _publisher.privatePem;
            xml = withSignature(xml, signDescription(description, signer));
        }
        if (served == Served::Altered || served == Served::PackChanged) {
            // Another pack is served; the altered description names it with its own digest.
            makeZip(pack, {{"960X640/f", "evil"}});
            if (served == Served::Altered) {
                xml.replace(xml.find(digest), digest.size(), game::file_system::fileSha256(pack.string()));
            }
        }
        if (served == Served::DamagedKey) {
            writeFile(_root / "app" / "loginres" / "publisher_key.pem", "-----BEGIN PUBLIC KEY-----\nAAAA\n");
        }
        writeFile(_root / "files" / "description.xml", xml);
    }

    /// Scene 2, as the logo scene enters it; its screen.
    XResChecker* enterResourceCheck() {
        XGame::Instance()->EnterScene(XGameScene_None);
        XGame::Instance()->EnterScene(XGameScene_ResCheck);
        _driver.step();
        return XResChecker::instance;
    }

    /// Frames until the updater is done or tells of a failure; in real time, as the downloads run.
    bool runUntilDoneOrRefused() {
        const auto& updater = ResUpdate::Instance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            engine::HttpClient::Instance()->dispatchPending();
            _driver.step();
            if (updater.failure() != UpdateFailure::None) return true;
            if (XGame::Instance()->currentScene() == XGameScene_Login) return true;
            std::this_thread::yield();
        }
        ADD_FAILURE() << "the update neither ended nor failed";
        return false;
    }

    fs::path _root;
    std::string _oldResourceRoot;
    PublisherKeyPair _publisher;
    std::unique_ptr<server::LocalServer> _local;
    mirewood_test::Driver _driver;
};

TEST_P(SignedUpdate, OnlyWhatThePublishersKeyVouchesForIsInstalled) {
    const Case& c = GetParam();
    publish(c.served);
    XResChecker* screen = enterResourceCheck();
    ASSERT_NE(screen, nullptr);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(runUntilDoneOrRefused()) << c.what;
    const std::string log = testing::internal::GetCapturedStderr();
    const auto installed = readFile(_root / "writable" / "960X640" / "f");
    if (c.failure == UpdateFailure::None) {
        EXPECT_EQ(XGame::Instance()->currentScene(), XGameScene_Login) << c.what;
        EXPECT_EQ(installed, "new");
        EXPECT_EQ(ResUpdate::Instance().localList()._pack, "base_1.dat");
        return;
    }
    // Refused: the screen stays, telling why.
    ASSERT_NE(XGame::Instance()->currentScene(), XGameScene_Login) << c.what;
    EXPECT_EQ(ResUpdate::Instance().failure(), c.failure) << c.what;
    EXPECT_EQ(screen->statusLabel()->getString(), textOf(TextId{updateFailureText(c.failure)})) << c.what;
    EXPECT_NE(log.find(std::string("update: ") + updateFailureLogText(c.failure)), std::string::npos) << log;
    EXPECT_EQ(installed, "old") << c.what;
    EXPECT_NE(readFile(_root / "writable" / "960X640_1.25.0.local").find("base_0.dat"), std::string::npos) << c.what;
}

TEST_F(SignedUpdate, PacksInstalledWithoutTheirSignedDigestAreInstalledAgainOnce) {
    // The same pack name was installed before the app held its key, with other content.
    writeFile(_root / "writable" / "960X640" / "f", "tampered");
    writeFile(_root / "writable" / "960X640_1.25.0.local",
              "<Config>\n  <Resources>\n    <mirewood pack = \"base_1.dat\">\n    </mirewood>\n  </Resources>\n"
              "</Config>\n");
    publish(Served::Signed);
    ASSERT_NE(enterResourceCheck(), nullptr);
    ASSERT_TRUE(runUntilDoneOrRefused());
    EXPECT_EQ(XGame::Instance()->currentScene(), XGameScene_Login);
    EXPECT_EQ(readFile(_root / "writable" / "960X640" / "f"), "new");

    // Installed with its signed digest, it is not fetched again.
    writeFile(_root / "writable" / "960X640" / "f", "kept");
    ResUpdate::Instance().restart();
    ASSERT_NE(enterResourceCheck(), nullptr);
    ASSERT_TRUE(runUntilDoneOrRefused());
    EXPECT_EQ(XGame::Instance()->currentScene(), XGameScene_Login);
    EXPECT_EQ(readFile(_root / "writable" / "960X640" / "f"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, SignedUpdate,
    testing::Values(Case{"Signed", "signed with the app's key", Served::Signed, UpdateFailure::None},
                    Case{"Unsigned", "unsigned", Served::Unsigned, UpdateFailure::Unsigned},
                    Case{"Altered", "another pack and digest after signing", Served::Altered, UpdateFailure::Unsigned},
                    Case{"ForeignKey", "signed with another key", Served::ForeignKey, UpdateFailure::Unsigned},
                    Case{"DamagedKey", "the app's key file is damaged", Served::DamagedKey, UpdateFailure::Unsigned},
                    Case{"PackChanged", "a pack that differs from its signed digest", Served::PackChanged,
                         UpdateFailure::PackMismatch},
                    Case{"NoDigest", "a signed pack without a digest", Served::NoDigest,
                         UpdateFailure::UnverifiedPack}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
