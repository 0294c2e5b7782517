#include "support/driver.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <set>

#include "foundation/time_utils.h"
#include "platform/engine/audio/audio_engine.h"
#include "platform/engine/director.h"
#include "platform/engine/edit_box.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/ime.h"
#include "platform/engine/label.h"
#include "platform/engine/object.h"
#include "platform/engine/texture.h"
#include "support/problems.h"
#include "ui/button.h"
#include "ui/language_manager.h"
#include "ui/layer.h"
#include "ui/layer_manager.h"
#include "ui/sound_manager.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

#ifndef MIREWOOD_CONTENT_DIR
#error "MIREWOOD_CONTENT_DIR names the generated sample content"
#endif

namespace mirewood_test {

std::vector<std::string> loadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

namespace {

const char* kindName(engine::AssetKind kind) {
    switch (kind) {
        case engine::AssetKind::Picture:
            return "picture";
        case engine::AssetKind::Frame:
            return "sprite frame";
        case engine::AssetKind::Sound:
            return "sound";
        case engine::AssetKind::Font:
            return "font";
        case engine::AssetKind::Sheet:
            return "sprite sheet";
    }
    return "file";
}

/// Keeps the graphics libraries (SDL, EGL, GL ES, Mesa's drivers) mapped after the window closes. They keep a
/// few kilobytes to the end that they never free; once unloaded, the leak checker could no longer tell that the
/// memory is theirs, and the suppressions that name them would not apply.
void pinGraphicsLibraries() {
    static const std::regex graphics(R"((libSDL2|libEGL|libGLES|libGLX|libGL\.|libglapi|libgallium|libdrm|_dri\.so))");
    for (const auto& name : loadedLibraries()) {
        if (std::regex_search(name, graphics)) ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

/// Closes the window when the test program ends, so that the scenes, caches and GL objects are let go while the
/// leak checker watches.
class WindowEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        auto* director = engine::Director::getInstance();
        if (!director->hasWindow()) return;
        pinGraphicsLibraries();
        director->shutdown();
    }
};

[[maybe_unused]] const auto* const windowEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

/// The texts of the engine's labels and edit boxes and of the toolkit's text nodes.
void installTextReaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        registerTextReader([](const engine::Node& node) -> std::optional<std::string> {
            if (const auto* text = dynamic_cast<const XTextNode*>(&node)) return text->getString();
            if (const auto* label = dynamic_cast<const engine::Label*>(&node)) return label->getString();
            if (const auto* edit = dynamic_cast<const engine::EditBox*>(&node)) return edit->getText();
            return std::nullopt;
        });
    });
}

engine::Director& director() {
    return *engine::Director::getInstance();
}

/// The offscreen window's size: 960 x 640, or WIDTHxHEIGHT from MIREWOOD_WINDOW_SIZE for a run at another size.
engine::WindowConfig windowConfig() {
    engine::WindowConfig config;
    config.headless = true;
    if (const char* size = std::getenv("MIREWOOD_WINDOW_SIZE"); size && *size) {
        int width = 0, height = 0;
        char end = 0;
        if (std::sscanf(size, "%dx%d%c", &width, &height, &end) == 2 && width >= 320 && height >= 320 &&
            width <= 8192 && height <= 8192) {
            config.width = width;
            config.height = height;
        } else {
            ADD_FAILURE() << "MIREWOOD_WINDOW_SIZE takes WIDTHxHEIGHT, e.g. 1280x720, not " << size;
        }
    }
    return config;
}

}  // namespace

Driver::Driver(DriverOptions options) : _options(std::move(options)) {
    // No display and no sound device, unless the caller asked for a real one.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    takeProblems();
    installTextReaders();
    engine::setMissingAssetReporter([](engine::AssetKind kind, const std::string& name) {
        reportProblem(std::string("missing ") + kindName(kind) + ": " + name);
    });
    XLanguageManager::setMissingTextReporter([](int id) { reportProblem("missing text id " + std::to_string(id)); });
    setFormatMismatchReporter([](std::string_view format, std::string_view problem) {
        reportProblem("the format \"" + std::string(format) + "\" doesn't fit its arguments: " + std::string(problem));
    });

    // Sounds play on the engine's audio into the dummy device, so that a missing one is reported like a picture.
    engine::AudioEngine::Instance()->setReporter(
        [](std::string_view message) { reportProblem("sound: " + std::string(message)); });
    XSoundManager::setBackend(makeEngineAudioBackend());

    auto& d = director();
    if (!d.hasWindow()) {
        if (!d.init(windowConfig())) ADD_FAILURE() << "no offscreen window with a GL ES 2 context";
        // Pinned as soon as they are loaded: a test that closes the director itself (the toolkit's tests that run
        // without a window do, after each) would otherwise unload them before the program ends.
        pinGraphicsLibraries();
    }
    d.setAnimationInterval(kFrameSeconds);
    d.setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    d.startAnimation();

    auto* files = engine::FileUtils::Instance();
    files->setSearchPaths(_options.searchPaths.empty() ? std::vector<std::string>{MIREWOOD_CONTENT_DIR}
                                                       : _options.searchPaths);
    XLanguageManager::Instance()->clear();
    XLanguageManager::Instance()->loadFile("zh");

    setLocalTimeOffset(_options.utcOffsetSeconds);
    setClock(_options.startMillis);
    // The clock starts again where the last test's started: its last click is no one's to follow.
    XButton::forgetLastClick();
    std::srand(_options.seed);
}

Driver::~Driver() {
    auto& d = director();
    d.getEventDispatcher().cancelAllTouches();
    // The dialog stack outlives scenes; its panels go with the driver's last scene. Where a scene without the stack
    // took the last one's place, the stack lost its parent with the panels still on it: they go too, or the next
    // test's first scene would show them.
    LayerManager::Instance()->attachScene(nullptr);
    LayerManager::Instance()->removeAllChildren(true);
    LayerManager::Instance()->removeFromParent(true);
    if (d.getRunningScene()) {
        d.replaceScene(engine::Scene::create());
        d.stepFrame(kFrameSeconds);
        d.stepFrame(kFrameSeconds);
    }
    engine::drainAutoreleasePool();
    d.setLifecycleCallbacks({}, {});
    XSoundManager::setBackend(nullptr);
    engine::AudioEngine::Instance()->close();
    engine::AudioEngine::Instance()->setReporter(nullptr);
    flushProblems();
    engine::setMissingAssetReporter(nullptr);
    XLanguageManager::setMissingTextReporter(nullptr);
    setFormatMismatchReporter(nullptr);
    setCurrentTimeMillis(std::nullopt);
    setLocalTimeOffset(std::nullopt);
}

// --- Putting something up ---------------------------------------------------------------------------------------

engine::Scene& Driver::show(const SceneBuilder& build) {
    engine::Scene* scene = _options.makeScene ? _options.makeScene() : XBaseScene::create();
    build(*scene);
    return run(scene);
}

engine::Scene& Driver::run(engine::Scene* scene) {
    // Held in case nothing else holds it past the frame that switches to it.
    engine::Ptr<engine::Scene> keep(scene);
    director().replaceScene(scene);
    step();
    return *scene;
}

bool Driver::launch(engine::Application& application) {
    const bool launched = application.applicationDidFinishLaunching();
    // The launch sets the game's own frame interval; the driver keeps stepping 1/24 s whatever it chose.
    director().setLifecycleCallbacks([&application] { application.applicationDidEnterBackground(); },
                                     [&application] { application.applicationWillEnterForeground(); });
    step();
    return launched;
}

engine::Scene* Driver::scene() const {
    return director().getRunningScene();
}

// --- Time -------------------------------------------------------------------------------------------------------

void Driver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        ++_frames;
        ++_framesSinceClock;
        // Whole milliseconds from the frame count, so that the clock doesn't drift from the frames.
        setCurrentTimeMillis(_clockBase + std::llround(double(_framesSinceClock) * 1000.0 * kFrameSeconds));
        director().stepFrame(kFrameSeconds);
    }
    flushProblems();
}

bool Driver::waitFor(const std::function<bool()>& condition, int maxFrames, std::string_view what) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        step();
    }
    if (condition()) return true;
    ADD_FAILURE() << "gave up waiting for " << what << " after " << maxFrames << " frames";
    return false;
}

void Driver::setClock(std::int64_t millis) {
    _clockBase = millis;
    _framesSinceClock = 0;
    setCurrentTimeMillis(millis);
}

std::int64_t Driver::clock() const {
    return CurrentTimeMillis();
}

// --- Finding ----------------------------------------------------------------------------------------------------

std::vector<engine::Node*> Driver::findAll(const NodeQuery& query) const {
    auto* root = scene();
    return root ? findNodes(*root, query) : std::vector<engine::Node*>{};
}

engine::Node* Driver::findPicture(std::string_view name) const {
    auto found = findAll({.picture = std::string(name)});
    return found.empty() ? nullptr : found.back();
}

engine::Node* Driver::findText(std::string_view text) const {
    auto found = findAll({.text = std::string(text)});
    return found.empty() ? nullptr : found.back();
}

// --- Touching ---------------------------------------------------------------------------------------------------

engine::Vec2 Driver::centreOf(const engine::Node& node) {
    const auto size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

bool Driver::tapPicture(std::string_view name) {
    auto* node = findPicture(name);
    if (!node) {
        ADD_FAILURE() << "nothing shown draws the picture " << name;
        return false;
    }
    tap(*node);
    return true;
}

bool Driver::tapText(std::string_view text) {
    auto* node = findText(text);
    if (!node) {
        ADD_FAILURE() << "nothing shown has the text \"" << text << '"';
        return false;
    }
    tap(*node);
    return true;
}

void Driver::tap(const engine::Node& node) {
    tap(centreOf(node));
}

void Driver::tap(engine::Vec2 point) {
    if (_lastTap) {
        const auto [place, at] = *_lastTap;
        const bool near = std::fabs(point.x - place.x) <= XButton::kDoubleTapReach &&
                          std::fabs(point.y - place.y) <= XButton::kDoubleTapReach;
        // A clock set back waits for nothing.
        while (near && clock() >= at && clock() - at < XButton::kDoubleTapMillis) step();
    }
    quickTap(point);
}

void Driver::quickTap(engine::Vec2 point) {
    touchDown(point);
    step();
    touchUp(point);
    _lastTap = {point, clock()};
    step();
}

void Driver::doubleTap(engine::Vec2 point) {
    quickTap(point);
    quickTap(point);
}

void Driver::tripleTap(engine::Vec2 point) {
    doubleTap(point);
    quickTap(point);
}

void Driver::tapWindowPixel(engine::Vec2 pixel) {
    tap(director().convertToGL(pixel));
}

void Driver::drag(engine::Vec2 from, engine::Vec2 to, int moves) {
    touchDown(from);
    step();
    moves = std::max(moves, 1);
    for (int i = 1; i <= moves; ++i) {
        const float t = float(i) / float(moves);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        step();
    }
    touchUp(to);
    step();
}

void Driver::touchDown(engine::Vec2 point, int finger) {
    director().getEventDispatcher().dispatchTouch(engine::TouchPhase::Began, finger, point);
}

void Driver::touchMove(engine::Vec2 point, int finger) {
    director().getEventDispatcher().dispatchTouch(engine::TouchPhase::Moved, finger, point);
}

void Driver::touchUp(engine::Vec2 point, int finger) {
    director().getEventDispatcher().dispatchTouch(engine::TouchPhase::Ended, finger, point);
}

std::size_t Driver::heldTouches() const {
    return director().getEventDispatcher().activeTouchCount();
}

// --- Typing -----------------------------------------------------------------------------------------------------

void Driver::type(std::string_view text) {
    auto* ime = engine::IMEDispatcher::getInstance();
    if (!ime->attached()) {
        ADD_FAILURE() << "nothing takes the typed text \"" << text << '"';
        return;
    }
    ime->dispatchInsertText(text);
    step();
}

void Driver::backspace(int count) {
    auto* ime = engine::IMEDispatcher::getInstance();
    if (!ime->attached()) {
        ADD_FAILURE() << "nothing takes typed text";
        return;
    }
    for (int i = 0; i < count; ++i) ime->dispatchDeleteBackward();
    step();
}

void Driver::pressKey(engine::KeyCode key) {
    auto& events = director().getEventDispatcher();
    events.dispatchKey(key, true);
    events.dispatchKey(key, false);
    step();
}

// --- Pictures ---------------------------------------------------------------------------------------------------

bool Driver::screenshot(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code error;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // Written beside and moved in place, so that a reader never sees half a file.
    const fs::path partial = target.string() + "." + std::to_string(::getpid()) + ".part";
    const bool saved = director().saveScreenshot(partial.string());
    if (saved) fs::rename(partial, target, error);
    if (!saved || error) {
        fs::remove(partial, error);
        ADD_FAILURE() << "could not write the screenshot " << path;
        return false;
    }
    // What shows is also checked for texts that went out unformatted (once each: a text node and the label that
    // draws it hold the same text).
    if (auto* root = scene()) {
        std::set<std::string> unformatted;
        forEachNode(*root, [&](engine::Node& node) {
            if (!isShown(node)) return;
            if (auto text = textOf(node); text && looksUnformatted(*text)) unformatted.insert(*text);
        });
        for (const auto& text : unformatted) reportProblem("text shown unformatted: \"" + text + '"');
    }
    flushProblems();
    return true;
}

void Driver::flushProblems() {
    for (const auto& problem : takeProblems()) ADD_FAILURE() << problem;
}

}  // namespace mirewood_test
