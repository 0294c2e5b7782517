#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/game_application.h"
#include "assembly/game_assembly.h"
#include "platform/host/desktop_host.h"
#include "server/core/local_server.h"
#include "support/driver.h"

// A player's machine and the local server for one journey: a fresh data folder, the local server in-process on free
// ports serving the installed packs, the sample configuration pointed at those ports, and the app launched under
// the driver, with the game assembled as the program assembles it: the real receive handlers, game scene and HUD.

namespace mirewood_test {

class JourneyFixture {
public:
    JourneyFixture();
    ~JourneyFixture();

    /// Launches the app (the logo scene first).
    void launch();
    /// Launches the app and waits for the login scene, whose services then point at the server; false (and a
    /// failure) when it does not come.
    bool launchToLogin();
    /// Steps frames until the shell shows the scene; false (and a failure) when it does not come.
    bool waitForScene(int scene, int maxFrames);
    /// The game configuration read by the login scene names the sample's fixed port; the journey's server has its
    /// own.
    void pointServicesAtServer();

    Driver& driver() { return *_driver; }
    server::LocalServer& server() { return *_server; }
    host::DesktopHost& desktop() { return *_desktop; }
    const std::filesystem::path& root() const { return _root; }
    std::filesystem::path writable() const { return _desktop->writableFolder(); }

private:
    std::filesystem::path _root;
    std::unique_ptr<server::LocalServer> _server;
    host::DesktopHost* _desktop = nullptr;
    std::unique_ptr<Driver> _driver;
    std::unique_ptr<assembly::GameAssembly> _assembly;
    std::unique_ptr<GameApplication> _app;
};

}  // namespace mirewood_test
