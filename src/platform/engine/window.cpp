/*
 * Opens an SDL window with a GL ES 2 context, presents its frames and translates SDL's event queue
 * into WindowEvent values. open() either returns a window that has both or cleans up and returns
 * null, and the destructor takes everything down in reverse order. After that, a caller drains
 * poll() until it gives false, draws, and calls swap(). The left-button state kept between poll()
 * calls decides which mouse events get through.
 */
#include "platform/engine/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/engine/gl.h"

namespace engine {

std::unique_ptr<Window> Window::open(const WindowConfig& config) {
    // A driver named in the environment wins over the headless choice. The hint must be set before
    // the video subsystem starts, as the driver is picked then.
    if (config.headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL then also sends touches as mouse events, so poll() needs no finger cases.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "engine: no video: " << SDL_GetError() << '\n';
        return nullptr;
    }
    // These attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Window> window(new Window);
    SDL_Window* sdlWindow = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             config.width, config.height, SDL_WINDOW_OPENGL);
    if (!sdlWindow) {
        std::cerr << "engine: no window: " << SDL_GetError() << '\n';
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // Stored before the context is tried, so that if that fails, the early return destroys the SDL
    // window through ~Window().
    window->_window = sdlWindow;
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        std::cerr << "engine: no GL ES 2 context: " << SDL_GetError() << '\n';
        return nullptr;
    }
    window->_context = context;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Asks which driver is really running rather than trusting config.headless, since the
    // environment may have picked another.
    window->_offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    SDL_GL_SetSwapInterval(0);  // the loop keeps its own pace
    // SDL may start with text input on, so it is turned off here; Text events then wait for
    // setTextInput(true).
    SDL_StopTextInput();
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for, and both before SDL itself.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Shuts down every SDL subsystem in the process, not only video, so nothing else that uses SDL
    // may outlive the window.
    SDL_Quit();
}

// Measures the GL drawing surface, which is what a viewport needs, and not the size asked for in
// the config.
Size Window::pixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    return {float(w), float(h)};
}

void Window::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
    // Nothing shows an offscreen surface, so its swap never waits for a frame's drawing to end; the software
    // rasteriser then keeps every frame's queued work and every deleted texture, hundreds of megabytes in a few
    // minutes. Each frame is finished here instead.
    if (_offscreen) glFinish();
}

void Window::setTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Gives at most one event a call. Inside the switch, `continue` goes on to the next SDL event, so
// ignored ones never reach the caller, and false means that the queue is empty.
bool Window::poll(WindowEvent& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Clears what an earlier call or a skipped event left, so a key event can't carry old text
        // or an old point.
        out = WindowEvent{};
        switch (e.type) {
            case SDL_APP_LOWMEMORY:
                out.kind = WindowEvent::Kind::LowMemory;
                return true;
            case SDL_QUIT:
                out.kind = WindowEvent::Kind::Quit;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    out.kind = WindowEvent::Kind::Minimised;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    out.kind = WindowEvent::Kind::Restored;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    out.kind = WindowEvent::Kind::FocusLost;
                } else {
                    continue;
                }
                return true;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) continue;
                _mouseDown = true;
                out.kind = WindowEvent::Kind::MouseDown;
                out.point = {float(e.button.x), float(e.button.y)};
                return true;
            case SDL_MOUSEMOTION:
                // Motion counts only as a drag: moves before a left press or after its release are
                // dropped, so each MouseMove follows a MouseDown.
                if (!_mouseDown) continue;
                out.kind = WindowEvent::Kind::MouseMove;
                out.point = {float(e.motion.x), float(e.motion.y)};
                return true;
            case SDL_MOUSEBUTTONUP:
                // A release whose press was not seen here is dropped too, which keeps downs and
                // ups paired.
                if (e.button.button != SDL_BUTTON_LEFT || !_mouseDown) continue;
                _mouseDown = false;
                out.kind = WindowEvent::Kind::MouseUp;
                out.point = {float(e.button.x), float(e.button.y)};
                return true;
            // Holding a key makes SDL repeat SDL_KEYDOWN, and the repeats are passed on as further
            // KeyDown events.
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
                // The key code follows the keyboard layout; it is not the physical position.
                out.key = e.key.keysym.sym;
                return true;
            case SDL_TEXTINPUT:
                out.kind = WindowEvent::Kind::Text;
                // UTF-8 text, which may hold several bytes for one character; it is copied, as the
                // SDL event is gone after return.
                out.text = e.text.text;
                return true;
            default:
                continue;
        }
    }
    return false;
}

}  // namespace engine

// SDL's GL loader and Mesa keep a few allocations until the process ends; under the leak checker those (and only
// those) are not counted as leaks.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the hook the leak checker looks for
extern "C" const char* __lsan_default_suppressions() {
    // One pattern a line, matched as a substring of the names in a leak's call stack, so
    // "libgallium" also covers a library file with a version in its name.
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libEGL.so\n"
           "leak:libglapi.so\n"
           "leak:libdbus-1.so\n";
}
