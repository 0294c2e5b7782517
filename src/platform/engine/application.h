#pragma once

#include "platform/engine/director.h"

// The application object: the launch callback and the background and foreground callbacks, and the loop that
// runs them. A game derives from it, and its main() calls run().

namespace engine {

class Application {
public:
    virtual ~Application() = default;

    /// Sets up the first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The window was minimised.
    virtual void applicationDidEnterBackground() {}
    /// The window was restored.
    virtual void applicationWillEnterForeground() {}

    /// Opens the window, launches, runs the loop, shuts down; the exit status.
    int run(const WindowConfig& config);
};

}  // namespace engine
