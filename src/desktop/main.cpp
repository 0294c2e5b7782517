// mirewood: the game client in a window.
//   mirewood [--data-dir FOLDER] [--settings FILE] [--resources FOLDER] [--size WIDTHxHEIGHT]
// The data folder holds the app's writable, cache and external folders; the settings file is the installation's
// deployment settings (by default "deployment.conf" of the data folder); the resources are the app's own files (by
// default "app" beside the folder of the program); the size is the window's, in pixels (by default 960x640).

#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/settings/deployment_settings.h"
#include "app/shell/game_application.h"
#include "assembly/character_port.h"
#include "assembly/game_assembly.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/host/desktop_host.h"

namespace {

std::string option(int argc, char** argv, const char* name) {
    const std::string prefix = std::string(name) + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) return argv[i + 1];
        if (std::string_view(argv[i]).starts_with(prefix)) return argv[i] + prefix.size();
    }
    return {};
}

/// "WIDTHxHEIGHT" with both sides from 320 to 8192 pixels; nothing for anything else.
std::optional<std::pair<int, int>> windowSize(std::string_view text) {
    constexpr int kSmallest = 320;
    constexpr int kLargest = 8192;
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return std::nullopt;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        if (value < kSmallest || value > kLargest) return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, cross));
    const auto height = side(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

std::filesystem::path programFolder(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path();
}

/// The game with the desktop's Java side pumped once a frame.
class DesktopGame : public GameApplication {
public:
    DesktopGame(LaunchOptions options, host::DesktopHost* host) : GameApplication(std::move(options)), _host(host) {}

    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->addFrameHook([host = _host](float) { host->pump(); });
        return GameApplication::applicationDidFinishLaunching();
    }

private:
    host::DesktopHost* _host;
};

}  // namespace

int main(int argc, char** argv) {
    std::pair<int, int> size{960, 640};
    if (const std::string given = option(argc, argv, "--size"); !given.empty()) {
        const auto parsed = windowSize(given);
        if (!parsed) {
            std::cerr << "mirewood: --size takes WIDTHxHEIGHT, e.g. 1280x720\n";
            return 2;
        }
        size = *parsed;
    }

    auto desktop = std::make_unique<host::DesktopHost>(host::DesktopOptions::fromArguments(argc, argv));
    host::DesktopHost* host = desktop.get();

    std::string settings = option(argc, argv, "--settings");
    if (settings.empty()) settings = (host->dataDir() / "deployment.conf").string();
    // The payment stand-in is the partner's side: it alone, beside the game server, holds the notice key.
    if (const auto deployment = DeploymentSettings::load(settings))
        host->setPaymentNoticeKey(deployment->paymentNoticeKey);
    std::string resources = option(argc, argv, "--resources");
    if (resources.empty()) resources = (programFolder(argv[0]).parent_path() / "app").string();
    if (!std::filesystem::is_directory(resources)) {
        std::cerr << "mirewood: no app files in " << resources << "\n";
        return 1;
    }
    engine::FileUtils::Instance()->setResourceRoot(resources);

    host->setNativeCallbacks({.photoPicked = assembly::photoPicked});
    host::KeyStore* keys = &host->keyStore();
    host::setJavaBridge(std::move(desktop));
    assembly::GameAssembly assembly;
    DesktopGame game({.settingsPath = settings, .keyStore = keys}, host);
    return game.run({.title = "Mirewood", .width = size.first, .height = size.second});
}
