#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// The director owns the window, the GL context, the running scene and the services of the frame (scheduler,
// actions, events, renderer). One frame: window events, the scheduler (per-frame updates, then timers), the frame
// hooks, the switch to a scene given to replaceScene, drawing, and the end of the frame's autorelease pool.
// A test runs it headless (SDL_VIDEODRIVER=offscreen: real GL, no display) and steps frames itself.

namespace engine {

class ActionManager;
class FrameLog;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Window;

/// How the design area maps onto the window: `ShowAll` shows all of it, letterboxed, at the smaller of the two
/// scales; `NoBorder` fills the window at the larger scale and cuts what overflows.
enum class ResolutionPolicy { ShowAll, NoBorder };

struct WindowConfig {
    std::string title = "Mirewood";
    int width = 960;
    int height = 640;
    /// No visible window: forces SDL's offscreen video driver unless another one is asked for explicitly.
    bool headless = false;
};

class Director {
public:
    static Director* getInstance();
    ~Director();

    /// Opens the window with a GLES 2 context (RGBA8, depth 24, stencil 8). False when that fails.
    bool init(const WindowConfig& config);
    /// No window and no GL: scenes, timers, actions and touches work, drawing is skipped.
    void initWithoutWindow(Size frameSize);
    bool hasWindow() const;
    /// Closes the window, ends the scenes and lets go of every cached texture.
    void shutdown();

    // --- Screen ---------------------------------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size.
    Size getWinSize() const { return _designSize; }
    /// The window's size in pixels.
    Size getFrameSize() const { return _frameSize; }
    /// The part of the design area that shows, and its lower-left corner.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Pixels per design unit.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Window pixels (y down) to design coordinates (y up).
    Vec2 convertToGL(Vec2 windowPoint) const;
    void setClearColor(Color4F color) { _clearColor = color; }

    // --- Scenes ---------------------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// The new scene takes over at the start of the next drawing; the old one exits then.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }

    // --- Frames ---------------------------------------------------------------------------------------------
    /// The frame interval of the loop; 1/24 s unless set otherwise.
    void setAnimationInterval(double seconds) { _interval = seconds; }
    double getAnimationInterval() const { return _interval; }
    /// While stopped (the app in the background) the loop draws nothing and runs no timers.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    /// Draws one frame in `frames` (at least 1; every frame by default), and every frame that a capture waits for.
    /// A long headless run that needs the frames' logic more than their pictures draws fewer.
    void setDrawInterval(int frames) { _drawInterval = frames < 1 ? 1 : static_cast<std::uint64_t>(frames); }

    /// One frame of time `dt`: events, scheduler, hooks, scene switch, drawing, pool.
    void stepFrame(float dt);
    /// Runs frames at the animation interval until end() or the window closes. Between two frames it sleeps, and
    /// wakes whenever wake() is called to take what arrived: the arrival hooks run and finished background loads are
    /// handed over at once, and the next frame still comes at its time, so the frame rate stays that of the interval.
    void runLoop();
    /// Ends the running loop after its frame; a later runLoop runs again.
    void end() { _quit = true; }
    bool isQuitting() const { return _quit; }

    using FrameHookId = std::uint64_t;
    /// Calls `hook(dt)` once a frame on the main thread, after the scheduler; for services whose work comes from
    /// other threads (HTTP replies). Returns a handle for removeFrameHook; removal inside the hook is allowed.
    FrameHookId addFrameHook(std::function<void(float)> hook);
    void removeFrameHook(FrameHookId id);
    /// Wakes the sleeping loop; any thread may call it (a reply came, a background load finished).
    static void wake();
    /// Takes what arrived while the loop slept, or while one of its frames was drawn: the arrival hooks, then the
    /// finished background loads. Frames stepped outside the loop (a test's) take nothing so.
    void takeArrivals();
    /// Calls `hook()` on the main thread whenever the loop is woken between frames, to hand over replies that came
    /// in (a frame hook still runs once a frame). Returns a handle for removeFrameHook.
    FrameHookId addArrivalHook(std::function<void()> hook);
    /// Asked while the loop takes arrivals between two frames (or after a frame's drawing, before its swap): the next
    /// frame starts as soon as they are taken, not at its time, and the frames after it keep the interval from it (a
    /// new map is drawn once its entry is handled). Asked within a frame's logic it does nothing: that frame draws it.
    void drawSoon() { _drawSoon = true; }

    std::uint64_t getTotalFrames() const { return _frames; }
    float getDeltaTime() const { return _dt; }
    /// Draw calls of the last frame.
    unsigned getDrawCalls() const;

    /// Draws the running scene now and writes what shows to a PNG file. False when nothing can be drawn.
    bool saveScreenshot(const std::string& path);
    /// Writes the screen at the end of the next frame and then calls `done(success, path)`.
    void captureScreen(std::function<void(bool, const std::string&)> done, const std::string& path);

    /// Background and foreground, raised by minimising and restoring the window.
    void setLifecycleCallbacks(std::function<void()> background, std::function<void()> foreground);
    /// What minimising and restoring do (held touches end as cancelled first); the test driver calls them.
    void enterBackground();
    void enterForeground();

    /// Shows or hides the platform's text input (the soft keyboard); the input-method dispatcher calls it.
    void setTextInputActive(bool active);

    Scheduler& getScheduler() { return *_scheduler; }
    ActionManager& getActionManager() { return *_actionManager; }
    EventDispatcher& getEventDispatcher() { return *_eventDispatcher; }
    /// Null without a window.
    Renderer* getRenderer() const { return _renderer.get(); }

private:
    void stepFrameUnlogged(float dt);
    Director();
    void pollEvents();
    void switchScene();
    void drawScene();
    void updateViewport();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<FrameLog> _frameLog;  // MIREWOOD_FRAME_LOG

    Ptr<Scene> _runningScene;
    Ptr<Scene> _nextScene;
    bool _sendCleanupToScene = false;

    Size _designSize{960, 640}, _frameSize{960, 640};
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 960, 640};
    Color4F _clearColor{0, 0, 0, 1};

    double _interval = 1.0 / 24;
    bool _animating = true, _quit = false;
    bool _looping = false;  // within runLoop: arrivals are taken between frames and during a frame's drawing
    bool _drawSoon = false;
    std::uint64_t _frames = 0;
    std::uint64_t _drawInterval = 1;
    float _dt = 0;

    struct Hook {
        FrameHookId id;
        std::shared_ptr<std::function<void(float)>> fn;
    };
    std::vector<Hook> _hooks;
    std::vector<std::pair<FrameHookId, std::shared_ptr<std::function<void()>>>> _arrivalHooks;
    FrameHookId _nextHook = 1;

    std::vector<std::pair<std::string, std::function<void(bool, const std::string&)>>> _captures;
    std::function<void()> _onBackground, _onForeground;
    bool _minimised = false;
};

}  // namespace engine
