#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/node.h"

struct lua_State;

namespace host {
class KeyStore;
}

// The application object: the launch that prepares folders, search paths, texts, configuration, screen metrics,
// sound, the Lua engine and the voice service before the first scene, and what happens when the app goes to the
// background and comes back.

/// An invisible node that pumps the voice service once a frame; it is never added to a scene.
class DispatchMsgNode : public engine::Node {
public:
    bool init() override;
    void update(float dt) override;

    bool _scheduled = false;
};

struct LaunchOptions {
    /// The deployment settings file (secrets and switches of the installation), outside the search paths.
    std::string settingsPath;
    /// Where the remembered password is kept; none remembers no password.
    host::KeyStore* keyStore = nullptr;
};

class GameApplication : public engine::Application {
public:
    explicit GameApplication(LaunchOptions options = {});
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The screen scales for a frame size: (scene, scene lower limit, ui), and whether the design resolution is the
    /// frame itself.
    struct Metrics {
        bool onePointPerPixel = false;
        float sceneScale = 1.0f;
        float sceneScaleMinLimit = 1.0f;
        float uiScale = 1.0f;
    };
    static Metrics metricsFor(float width, float height);
    /// Lays the game out on the director's frame: the design resolution and the scene and panel scales of
    /// `metricsFor`. The launch calls it; so does anything that must show a screen as the game would.
    static void applyScreenMetrics();

    /// Registers the game's Lua module in the script engine's state at launch; the HUD hands it in.
    static void setLuaModule(std::function<void(lua_State*)> open);

private:
    LaunchOptions _options;
    engine::Ptr<DispatchMsgNode> _pump;
};
