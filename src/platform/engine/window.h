#pragma once

#include <memory>
#include <string>

#include "platform/engine/director.h"
#include "platform/engine/types.h"

// The desktop window and its GL ES 2 context, on SDL2. Only the director uses it.

namespace engine {

struct WindowEvent {
    enum class Kind {
        None,
        Quit,
        Minimised,
        Restored,
        FocusLost,
        MouseDown,
        MouseMove,
        MouseUp,
        KeyDown,
        KeyUp,
        Text,
        LowMemory
    };
    Kind kind = Kind::None;
    Vec2 point;  // window pixels, y down
    int key = 0;
    std::string text;
};

class Window {
public:
    /// Null (with the reason on standard error) when SDL or the context can't be had.
    static std::unique_ptr<Window> open(const WindowConfig& config);
    ~Window();

    Size pixelSize() const;
    void swap();
    bool poll(WindowEvent& event);
    void setTextInput(bool on);

private:
    Window() = default;
    void* _window = nullptr;
    void* _context = nullptr;
    bool _mouseDown = false;
    bool _offscreen = false;
};

}  // namespace engine
