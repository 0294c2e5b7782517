/*
 * Runs the program frame by frame: a step takes the window's events, advances the scheduler, runs
 * the hooks, hands over loaded pictures, switches scenes, then draws and swaps. A scene asked for
 * while another runs waits in _nextScene until the frame's logic is over. Between frames runLoop
 * sleeps on a waker shared with other threads, and a wake makes it take arrivals at once. Without
 * a renderer the same logic runs, nothing is drawn and captures report failure. The screen methods
 * share one scale and viewport, worked out from the frame size and the design size.
 */
#include "platform/engine/director.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/frame_log.h"
#include "platform/engine/gl.h"
#include "platform/engine/heap_pages.h"
#include "platform/engine/ime.h"
#include "platform/engine/label.h"
#include "platform/engine/label_atlas.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/texture.h"
#include "platform/engine/window.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes that live in statics may still reach it while the program ends.
    static Director* director = new Director;
    return director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // Nothing in the frame step calls the action manager directly: this entry is what moves
    // actions, with the same dt as everything else the scheduler updates.
    _scheduler->scheduleUpdate(_actionManager.get(), Scheduler::kPrioritySystem,
                               [this](float dt) { _actionManager->update(dt); });
}

Director::~Director() = default;

// A second call keeps the first window and ignores the new config. When no window opens, _window
// stays null and init may be tried again.
bool Director::init(const WindowConfig& config) {
    if (_window) return true;
    heap_pages::begin();
    _window = Window::open(config);
    if (!_window) return false;
    // The renderer and the shader programs are made after this point because they need the GL
    // context that comes with the window.
    gl::setReady(true);
    _frameSize = _window->pixelSize();
    _renderer = std::make_unique<Renderer>();
    _frameLog = FrameLog::fromEnvironment();
    ShaderCache::getInstance()->loadDefaultPrograms();
    updateViewport();
    _quit = false;
    return true;
}

void Director::initWithoutWindow(Size frameSize) {
    _frameSize = frameSize;
    updateViewport();
    _quit = false;
}

bool Director::hasWindow() const {
    return _window != nullptr;
}

// Takes things down from the users to what they use: scenes, then the pool, then the caches, then
// shaders and renderer. The window goes last, so that GL objects are let go while there is still a
// context for them.
void Director::shutdown() {
    _nextScene.reset();
    if (_runningScene) {
        Ptr<Scene> scene = std::move(_runningScene);
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    _eventDispatcher->cancelAllTouches();
    _captures.clear();
    // Pooled objects may be the last holders of nodes and textures, so they go before the caches
    // are emptied.
    drainAutoreleasePool();
    AnimationCache::getInstance()->clear();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    LabelAtlas::getInstance()->retirePages();
    ShaderCache::getInstance()->clear();
    _renderer.reset();
    gl::setReady(false);
    _window.reset();
}

// --- Screen -----------------------------------------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // updateViewport divides by both sides, so a size without area is ignored and the former one
    // stays.
    if (width <= 0 || height <= 0) return;
    _designSize = {width, height};
    _policy = policy;
    updateViewport();
    if (_runningScene) _runningScene->setContentSize(_designSize);
}

// ShowAll takes the smaller scale and leaves bars, any other policy the larger one and cuts off
// the edges. A 960x640 design on a 1920x1080 frame has the scales 2 and 1.6875: ShowAll gives a
// 1620x1080 viewport at (150, 0), the others 1920x1280 at (0, -100).
void Director::updateViewport() {
    const float sx = _frameSize.width / _designSize.width;
    const float sy = _frameSize.height / _designSize.height;
    const float s = _policy == ResolutionPolicy::ShowAll ? std::min(sx, sy) : std::max(sx, sy);
    _scaleX = _scaleY = s;
    const float w = _designSize.width * s, h = _designSize.height * s;
    _viewport = {(_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h};
}

// The part of the design that is on the screen. In the cropped case of 960x640 on 1920x1080 the
// scale is 2, so 960x540 remains, and getVisibleOrigin puts its corner at (0, 50).
Size Director::getVisibleSize() const {
    if (_policy == ResolutionPolicy::ShowAll) return _designSize;
    return {std::min(_designSize.width, _frameSize.width / _scaleX),
            std::min(_designSize.height, _frameSize.height / _scaleY)};
}

Vec2 Director::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
}

// From window pixels, y running down, to design units, y running up. With the scale 2 and the
// viewport at (0, -100) on a 1080 high frame, the bottom left pixel (0, 1080) becomes (0, 50), the
// visible origin.
Vec2 Director::convertToGL(Vec2 p) const {
    return {(p.x - _viewport.origin.x) / _scaleX, (_frameSize.height - p.y - _viewport.origin.y) / _scaleY};
}

// --- Scenes -----------------------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    _runningScene = scene;
    _runningScene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    // A second request before the switch overwrites the first, whose scene then never enters.
    _nextScene = scene;
    _sendCleanupToScene = true;
}

void Director::switchScene() {
    if (!_nextScene) return;
    Ptr<Scene> old = std::move(_runningScene);
    Ptr<Scene> next = std::move(_nextScene);
    if (old) {
        // The old scene exits before the new one enters, so the two are not running at the same
        // time.
        if (old->isRunning()) old->onExit();
        if (_sendCleanupToScene) old->cleanup();
    }
    _runningScene = next;
    if (!_runningScene->isRunning()) _runningScene->onEnter();
    // The old scene goes at the end of this frame with the pool, after all that still refers to it.
    if (old) autoreleaseObject(old.get());
}

// --- Frames -----------------------------------------------------------------------------------------------------

void Director::setTextInputActive(bool active) {
    if (_window) _window->setTextInput(active);
}

void Director::setLifecycleCallbacks(std::function<void()> background, std::function<void()> foreground) {
    _onBackground = std::move(background);
    _onForeground = std::move(foreground);
}

// The flag pairs the two callbacks: repeated minimise events call _onBackground once, and
// _onForeground comes only after it.
void Director::enterBackground() {
    if (_minimised) return;
    _minimised = true;
    _eventDispatcher->cancelAllTouches();
    if (_onBackground) _onBackground();
}

void Director::enterForeground() {
    if (!_minimised) return;
    _minimised = false;
    if (_onForeground) _onForeground();
}

void Director::pollEvents() {
    if (!_window) return;
    WindowEvent event;
    while (_window->poll(event)) {
        switch (event.kind) {
            case WindowEvent::Kind::Quit:
                _quit = true;
                break;
            case WindowEvent::Kind::Minimised:
                enterBackground();
                break;
            case WindowEvent::Kind::Restored:
                enterForeground();
                break;
            case WindowEvent::Kind::LowMemory:
                TextureCache::getInstance()->purgeUnusedTextures();
                break;
            case WindowEvent::Kind::FocusLost:
                _eventDispatcher->cancelAllTouches();
                break;
            case WindowEvent::Kind::MouseDown:
                // The mouse acts as one touch with the id 0, its point turned into design units
                // first.
                _eventDispatcher->dispatchTouch(TouchPhase::Began, 0, convertToGL(event.point));
                break;
            case WindowEvent::Kind::MouseMove:
                _eventDispatcher->dispatchTouch(TouchPhase::Moved, 0, convertToGL(event.point));
                break;
            case WindowEvent::Kind::MouseUp:
                _eventDispatcher->dispatchTouch(TouchPhase::Ended, 0, convertToGL(event.point));
                break;
            case WindowEvent::Kind::KeyDown:
                // These two keys edit the attached text field, and the key event still goes to the
                // dispatcher afterwards.
                if (IMEDispatcher::getInstance()->attached()) {
                    if (event.key == 8) IMEDispatcher::getInstance()->dispatchDeleteBackward();
                    if (event.key == 13) IMEDispatcher::getInstance()->dispatchInsertText("\n");
                }
                _eventDispatcher->dispatchKey(event.key, true);
                break;
            case WindowEvent::Kind::KeyUp:
                _eventDispatcher->dispatchKey(event.key, false);
                break;
            case WindowEvent::Kind::Text:
                IMEDispatcher::getInstance()->dispatchInsertText(event.text);
                break;
            case WindowEvent::Kind::None:
                break;
        }
    }
}

Director::FrameHookId Director::addFrameHook(std::function<void(float)> hook) {
    const FrameHookId id = _nextHook++;
    // Held by a shared pointer so that the copy of the list made each frame shares the function:
    // its captured state lives on between calls, and a hook that removes itself isn't destroyed
    // while it runs.
    _hooks.push_back({id, std::make_shared<std::function<void(float)>>(std::move(hook))});
    return id;
}

// Both kinds of hook draw their ids from _nextHook, so an id stands in one list at most and this
// removes either kind.
void Director::removeFrameHook(FrameHookId id) {
    std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; });
    std::erase_if(_arrivalHooks, [id](const auto& h) { return h.first == id; });
}

Director::FrameHookId Director::addArrivalHook(std::function<void()> hook) {
    const FrameHookId id = _nextHook++;
    _arrivalHooks.emplace_back(id, std::make_shared<std::function<void()>>(std::move(hook)));
    return id;
}

void Director::takeArrivals() {
    if (!_animating) return;
    auto hooks = _arrivalHooks;  // a hook may remove itself or others
    for (auto& [id, fn] : hooks) {
        const FrameHookId hookId = id;
        // Asks the live list before each call, so a hook removed by an earlier one in this round
        // is not called any more.
        if (std::any_of(_arrivalHooks.begin(), _arrivalHooks.end(), [&](const auto& h) { return h.first == hookId; }))
            (*fn)();
    }
    TextureCache::getInstance()->pumpAsync();
    drainAutoreleasePool();
}

unsigned Director::getDrawCalls() const {
    return _renderer ? _renderer->getDrawCalls() : 0;
}

void Director::drawScene() {
    if (!_renderer) return;
    Label::rasterizeChanged();
    _renderer->beginFrame(_viewport, _clearColor);
    // Nodes draw in design units, and the target maps that rectangle onto the viewport's pixels.
    _renderer->pushTarget(Rect{0, 0, _designSize.width, _designSize.height}, int(_viewport.size.width),
                          int(_viewport.size.height));
    if (_runningScene) _runningScene->visit(*_renderer, AffineTransform::identity());
    _renderer->flush();
    _renderer->popTarget();
    _renderer->resetDrawCalls();
}

namespace {

// Reads what was just drawn, so it has to come before the swap, after which the back buffer's
// content is undefined.
bool readScreen(Size frame, const std::string& path) {
    const int w = int(frame.width), h = int(frame.height);
    if (w <= 0 || h <= 0) return false;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run from the bottom.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, row 0 of the picture comes from GL's row 2 and row 2 from its row 0.
        std::copy_n(pixels.data() + std::size_t(h - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    }
    Image image;
    image.initWithPixels(std::move(flipped), w, h, true);
    return image.saveToPNG(path);
}

}  // namespace

bool Director::saveScreenshot(const std::string& path) {
    if (!_renderer) return false;
    // A scene still waiting is brought in first, so the picture shows it and not the one it
    // replaces.
    switchScene();
    drawScene();
    return readScreen(_frameSize, path);
}

// Only queued here: the next animated step takes the picture and calls `done`, and a waiting
// capture makes that step draw even when the draw interval would skip it.
void Director::captureScreen(std::function<void(bool, const std::string&)> done, const std::string& path) {
    _captures.emplace_back(path, std::move(done));
}

namespace {

struct Waker {
    std::mutex mutex;
    std::condition_variable cv;
    // Remembers a wake that comes while the loop isn't waiting, which the condition variable alone
    // would lose. Several wakes before it is read count as one.
    bool woken = false;
};

Waker& waker() {
    static auto* w = new Waker;  // never destroyed: worker threads may wake it while the program ends
    return *w;
}

/// Whether the loop was woken since the last call, and forgets it.
bool takeWake() {
    auto& w = waker();
    std::lock_guard lock(w.mutex);
    return std::exchange(w.woken, false);
}

}  // namespace

void Director::stepFrame(float dt) {
    heap_pages::advise();
    // The time logged covers the whole step, with events and the swap, while dt is the time handed
    // to the logic.
    const auto start = std::chrono::steady_clock::now();
    stepFrameUnlogged(dt);
    if (_frameLog) {
        _frameLog->record(dt, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                          getDrawCalls());
    }
}

void Director::stepFrameUnlogged(float dt) {
    pollEvents();
    // Events are polled even while nothing animates, so that a restore or a quit still gets
    // through.
    if (!_animating) {
        drainAutoreleasePool();
        return;
    }
    _dt = dt;
    ++_frames;
    _scheduler->update(dt);
    auto hooks = _hooks;  // a hook may remove itself or others
    for (auto& hook : hooks) {
        if (std::any_of(_hooks.begin(), _hooks.end(), [&](const Hook& h) { return h.id == hook.id; })) (*hook.fn)(dt);
    }
    TextureCache::getInstance()->pumpAsync();
    // After the logic and before the drawing: a scene asked for in this frame is already the one
    // drawn.
    switchScene();
    _drawSoon = false;  // asked within the frame's logic: this frame draws it
    // With an interval of 3, frames 3, 6 and 9 are drawn and the others only run their logic.
    if (_renderer && _frames % _drawInterval != 0 && _captures.empty()) {
        // A frame left undrawn: its logic has run, its picture would only be overdrawn by the next one's.
    } else if (_renderer) {
        drawScene();
        // Taken out of the member before the callbacks run, so a capture asked for by one of them
        // waits for the next frame instead of changing the list being walked.
        auto captures = std::move(_captures);
        _captures.clear();
        for (auto& [path, done] : captures) {
            const bool ok = readScreen(_frameSize, path);
            if (done) done(ok, path);
        }
        // The driver draws what it was given while this thread takes what came during the drawing (a reply to a
        // request of this frame's); only what comes from here on waits for the swap. What is taken asks anew
        // whether the next frame is to come at once (`drawSoon`).
        glFlush();
        // Only within runLoop: a step called from elsewhere leaves the wake flag set for the loop
        // to find.
        if (_looping && takeWake()) takeArrivals();
        _window->swap();
    } else {
        auto captures = std::move(_captures);
        _captures.clear();
        for (auto& [path, done] : captures) {
            if (done) done(false, path);
        }
    }
    drainAutoreleasePool();
}

void Director::wake() {
    auto& w = waker();
    {
        std::lock_guard lock(w.mutex);
        w.woken = true;
    }
    // Notified after the lock is let go, so the loop doesn't wake up only to wait for the mutex.
    w.cv.notify_one();
}

void Director::runLoop() {
    using Clock = std::chrono::steady_clock;
    auto& w = waker();
    auto last = Clock::now();
    _looping = true;
    while (!_quit) {
        const auto start = Clock::now();
        const float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        // After a long stall the logic advances by a quarter of a second at most: a pause of 3 s
        // counts as 0.25.
        stepFrame(std::min(dt, 0.25f));
        if (_quit) break;
        // What the frame took after its drawing may already ask for the next one.
        bool soon = std::exchange(_drawSoon, false);
        // Counted from the frame's start, so its work is part of the interval: at 16 ms, a frame
        // that took 6 leaves 10 for waiting. After an overrun the time is already past, and the
        // wait below only looks for a wake already set.
        const auto next = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_interval));
        // A reply that comes between two frames is taken at once, not at the next frame: what it starts (another
        // request, a map's pictures) is then ready for that frame, which comes at once when an arrival asks for it.
        while (!soon) {
            {
                std::unique_lock lock(w.mutex);
                // False means that the time came with no wake. The predicate also sends spurious
                // wake-ups back to waiting.
                if (!w.cv.wait_until(lock, next, [&] { return w.woken; })) break;
                w.woken = false;
            }
            // Called with the mutex released: a hook may call wake() itself, which would otherwise
            // deadlock, and worker threads aren't held up.
            takeArrivals();
            if (_quit) break;
            soon = std::exchange(_drawSoon, false);
        }
    }
    _looping = false;
    _quit = false;  // a later runLoop runs again
}

}  // namespace engine
