// mirewood: the game client in a window.
//   mirewood [--data-dir FOLDER] [--settings FILE] [--resources FOLDER]
// The data folder holds the app's writable, cache and external folders; the settings file is the installation's
// deployment settings (by default "deployment.conf" of the data folder); the resources are the app's own files (by
// default "app" beside the folder of the program).

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/shell/game_application.h"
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
    auto desktop = std::make_unique<host::DesktopHost>(host::DesktopOptions::fromArguments(argc, argv));
    host::DesktopHost* host = desktop.get();

    std::string settings = option(argc, argv, "--settings");
    if (settings.empty()) settings = (host->dataDir() / "deployment.conf").string();
    std::string resources = option(argc, argv, "--resources");
    if (resources.empty()) resources = (programFolder(argv[0]).parent_path() / "app").string();
    if (!std::filesystem::is_directory(resources)) {
        std::cerr << "mirewood: no app files in " << resources << "\n";
        return 1;
    }
    engine::FileUtils::Instance()->setResourceRoot(resources);

    host::KeyStore* keys = &host->keyStore();
    host::setJavaBridge(std::move(desktop));
    assembly::GameAssembly assembly;
    DesktopGame game({.settingsPath = settings, .keyStore = keys}, host);
    return game.run({.title = "Mirewood", .width = 960, .height = 640});
}
