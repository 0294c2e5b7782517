// mirewood-server: the local stand-in for the game server and the web services.
//   mirewood-server [--host ADDRESS] [--game-port N] [--web-port N] [--data FOLDER] [--files FOLDER]
//                   [--settings FILE] [--tables FOLDER] [--sms-outbox FILE]
// The settings file holds the keys shared with the game; when it is missing it is made with fresh random keys, so
// that the first run of ./play makes the installation's signing key.
// The tables (missions, items, the game configuration) are read from the folder that holds "xmllib/", the built
// content folder. Ports default to 0, which picks free ones; the chosen ports are printed on the first line. The SMS
// with the phone-binding codes are written to the outbox file given, the phone's on a desktop.
//
//   mirewood-server raise-role NAME LEVEL [--data FOLDER]
// Raises the saved role of that name to the level (1 to 100) while no server serves the folder; the folder defaults
// to the one ./play keeps its world in, $XDG_DATA_HOME/mirewood/server/data (else ~/.local/share/...).

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/engine/files/file_utils.h"
#include "server/core/local_server.h"
#include "server/core/role_raise.h"
#include "server/handlers/phone_store.h"

namespace {

constexpr const char* kRaiseUsage = "usage: mirewood-server raise-role NAME LEVEL [--data FOLDER]\n";

/// The data folder of the server that ./play starts.
std::string playDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path root = data != nullptr && *data != '\0' ? std::filesystem::path(data)
                                       : home != nullptr                ? std::filesystem::path(home) / ".local/share"
                                                                        : std::filesystem::path(".");
    return (root / "mirewood/server/data").string();
}

int raiseRoleCommand(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::cerr << kRaiseUsage;
        return 2;
    }
    const std::string name = argv[2];
    char* end = nullptr;
    const long level = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || level < server::kLowestRaisedLevel || level > server::kHighestRaisedLevel) {
        std::cerr << "mirewood-server: a level is " << server::kLowestRaisedLevel << " to "
                  << server::kHighestRaisedLevel << "\n";
        return 2;
    }
    std::string folder = playDataFolder();
    if (argc == 6) {
        if (std::string(argv[4]) != "--data") {
            std::cerr << kRaiseUsage;
            return 2;
        }
        folder = argv[5];
    }
    // A folder without a world is a wrong folder: making an empty world there would help nobody.
    if (!std::filesystem::exists(std::filesystem::path(folder) / "world.db")) {
        std::cerr << "mirewood-server: there is no saved world in " << folder << "\n";
        return 1;
    }
    const auto alone = server::ServedFolder::change(folder);
    if (!alone) {
        std::cerr << "mirewood-server: a server is running on " << folder
                  << "; stop it (end every ./play) and raise the role then\n";
        return 1;
    }
    server::World world(folder);
    if (!world.load()) {
        std::cerr << "mirewood-server: cannot read the saved world in " << folder << "\n";
        return 1;
    }
    if (const auto refusal = server::raiseRole(world, name, static_cast<int>(level))) {
        std::cerr << "mirewood-server: " << *refusal << "\n";
        return 1;
    }
    std::cout << name << " is now level " << level << "\n";
    return 0;
}

bool parse(int argc, char** argv, server::LocalServer::Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--game-port") {
            options.gamePort = static_cast<std::uint16_t>(std::atoi(value.c_str()));
        } else if (arg == "--web-port") {
            options.webPort = static_cast<std::uint16_t>(std::atoi(value.c_str()));
        } else if (arg == "--data") {
            options.dataFolder = value;
        } else if (arg == "--files") {
            options.filesFolder = value;
        } else if (arg == "--settings") {
            options.settingsPath = value;
        } else if (arg == "--sms-outbox") {
            server::phone_service::setSmsOutbox(value);
        } else if (arg == "--tables") {
            // Made absolute: a relative search path is taken inside the resource root, which would name the
            // folder twice.
            const std::string folder = std::filesystem::absolute(value).string();
            engine::FileUtils::Instance()->setResourceRoot(folder);
            engine::FileUtils::Instance()->setSearchPaths({folder + "/"});
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "raise-role") return raiseRoleCommand(argc, argv);
    server::LocalServer::Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: mirewood-server [--host ADDRESS] [--game-port N] [--web-port N] [--data FOLDER] "
                     "[--files FOLDER] [--settings FILE] [--tables FOLDER] [--sms-outbox FILE]\n";
        return 2;
    }
    // Blocked before the server's threads start, so that they inherit the mask and only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::LocalServer local(options);
    if (!local.start()) {
        std::cerr << "mirewood-server: " << local.failure() << "\n";
        return 1;
    }
    std::cout << "game " << local.game().port() << " web " << local.web().port() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    local.stop();
    return 0;
}
