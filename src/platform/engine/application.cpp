/*
 * Takes a game from opening its window to its exit status: callbacks are set before launch and
 * cleared after the loop, as they capture this; a failed init or launch gives 1.
 */
#include "platform/engine/application.h"

namespace engine {

int Application::run(const WindowConfig& config) {
    auto* director = Director::getInstance();
    if (!director->init(config)) return 1;
    director->setLifecycleCallbacks([this] { applicationDidEnterBackground(); },
                                    [this] { applicationWillEnterForeground(); });
    if (!applicationDidFinishLaunching()) {
        director->shutdown();
        return 1;
    }
    director->runLoop();
    director->setLifecycleCallbacks(nullptr, nullptr);
    director->shutdown();
    return 0;
}

}  // namespace engine
