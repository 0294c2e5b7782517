#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/scene.h"
#include "support/node_finder.h"

// Runs the client without a display for a test: the director in an offscreen window (real GL, no screen, no sound
// device; 960 x 640, or the WIDTHxHEIGHT of MIREWOOD_WINDOW_SIZE), frames stepped by hand on the game's fixed 1/24 s
// step, the clock held and moved on with the frames, the random draws seeded. A test puts a screen up (a scene-building
// function today, the application's own launch once there is one), then taps, drags and types through the real touch
// and text dispatch, waits for conditions by stepping frames (never by sleeping) and takes screenshots. A missing
// picture, frame or text id, or a format that doesn't fit its arguments, fails the test that caused it.

namespace mirewood_test {

/// The game's frame: walking and every timer depend on it.
inline constexpr float kFrameSeconds = 1.0f / 24;

struct DriverOptions {
    /// The clock at the start: 2026-03-07 09:05:00 UTC, a Saturday.
    std::int64_t startMillis = 1'772'874'300'000;
    /// The time zone: China's, where the game's servers are.
    std::int32_t utcOffsetSeconds = 8 * 3600;
    /// The seed of the random draws (std::rand).
    unsigned seed = 1;
    /// The folders pictures and texts are found in; empty takes the generated sample content.
    std::vector<std::string> searchPaths;
    /// Makes the scene that show() fills; empty makes the toolkit's scene, which carries the dialog stack.
    std::function<engine::Scene*()> makeScene;
};

/// Builds a screen into a fresh scene.
using SceneBuilder = std::function<void(engine::Scene& scene)>;

/// The file names of the shared libraries mapped into the program now.
std::vector<std::string> loadedLibraries();

class Driver {
public:
    explicit Driver(DriverOptions options = {});
    /// Lifts held fingers, ends the scene, gives the clock and the reporters back.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // --- Putting something up -------------------------------------------------------------------------------
    /// Fills a new scene with `build`, runs it in place of the current one and steps a frame, so that it is
    /// running and its first timers have fired.
    engine::Scene& show(const SceneBuilder& build);
    /// Runs a scene built elsewhere in place of the current one and steps a frame.
    engine::Scene& run(engine::Scene* scene);
    /// The application's launch: calls its launch callback on the headless director (which sets its own frame
    /// interval, design resolution and search paths and runs its first scene) and steps a frame. False when the
    /// launch refuses.
    bool launch(engine::Application& application);
    engine::Scene* scene() const;

    // --- Time -----------------------------------------------------------------------------------------------
    /// Steps whole frames of 1/24 s; the clock moves on with each.
    void step(int frames = 1);
    /// Steps frames until `condition` holds, at most `maxFrames`; true when it held. Giving up fails the test,
    /// naming `what`.
    bool waitFor(const std::function<bool()>& condition, int maxFrames = 240, std::string_view what = "condition");
    /// Sets the clock; the following frames move it on from there.
    void setClock(std::int64_t millis);
    std::int64_t clock() const;
    /// Frames stepped since the driver began.
    std::int64_t frames() const { return _frames; }
    unsigned seed() const { return _options.seed; }

    // --- Finding --------------------------------------------------------------------------------------------
    /// The front-most shown node drawing the picture file or sheet frame; null when none does.
    engine::Node* findPicture(std::string_view name) const;
    /// The front-most shown node whose text is `text`; null when none is.
    engine::Node* findText(std::string_view text) const;
    /// Every node (shown or not) that matches, in drawing order.
    std::vector<engine::Node*> findAll(const NodeQuery& query) const;

    // --- Touching -------------------------------------------------------------------------------------------
    /// Taps the centre of the front-most shown node drawing the picture; a missing one fails the test.
    bool tapPicture(std::string_view name);
    /// Taps the centre of the front-most shown node with the text; a missing one fails the test.
    bool tapText(std::string_view text);
    /// Taps the centre of the node.
    void tap(const engine::Node& node);
    /// Finger down, a frame, finger up, a frame: at a point in design coordinates (y up). A tap on the spot of the
    /// last one first waits out the time of a double tap, as a player's next tap there does; the buttons take a
    /// quicker one for the second tap of a double tap and drop it.
    void tap(engine::Vec2 point);
    /// The same tap at once, even right after one on the same spot: the second tap of a double tap.
    void quickTap(engine::Vec2 point);
    /// Two taps on the point, the second at once.
    void doubleTap(engine::Vec2 point);
    /// Three taps on the point, each at once after the last.
    void tripleTap(engine::Vec2 point);
    /// Finger down at `from`, moves in `moves` even steps of a frame each to `to`, finger up.
    void drag(engine::Vec2 from, engine::Vec2 to, int moves = 8);
    /// Taps at a pixel of the window (y down), which the director turns into design coordinates as it does a click.
    void tapWindowPixel(engine::Vec2 pixel);
    /// The parts of a touch, for holding a finger down across frames; `finger` is the touch id.
    void touchDown(engine::Vec2 point, int finger = 0);
    void touchMove(engine::Vec2 point, int finger = 0);
    void touchUp(engine::Vec2 point, int finger = 0);
    /// Fingers down now.
    std::size_t heldTouches() const;

    // --- Typing ---------------------------------------------------------------------------------------------
    /// Types UTF-8 text into the control that takes text input now, then steps a frame. Typing with nothing
    /// to take it fails the test.
    void type(std::string_view text);
    /// Backspace `count` times into the control that takes text input.
    void backspace(int count = 1);
    /// Presses and releases a key (SDL keycodes: Escape 27, Return 13) and steps a frame.
    void pressKey(engine::KeyCode key);

    // --- Pictures -------------------------------------------------------------------------------------------
    /// Draws the running scene and writes it to a PNG file (folders made as needed). Failing fails the test.
    bool screenshot(const std::string& path);

    /// The centre of a node in design coordinates.
    static engine::Vec2 centreOf(const engine::Node& node);

private:
    void flushProblems();

    DriverOptions _options;
    std::int64_t _clockBase = 0;
    std::int64_t _framesSinceClock = 0;
    std::int64_t _frames = 0;
    /// Where and when (the clock) the finger of the last tap went up.
    std::optional<std::pair<engine::Vec2, std::int64_t>> _lastTap;
};

}  // namespace mirewood_test
