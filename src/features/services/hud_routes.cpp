// The screen functions whose screens belong to the HUD: each goes through the route that the live HUD set. Without
// a HUD a request by the player is answered with the toast of screens that cannot open; what the game asks for on
// its own (guidance, the new-function card, the role head's signal) is left undone quietly.

#include "features/services/hud_routes.h"

#include "features/services/game_services.h"
#include "game/navigation.h"

namespace nav {

namespace {

constexpr const char* kNotOpen = "This is not open yet.";

void notOpen() {
    features::gameServices().toast(kNotOpen);
}

}  // namespace

void playStoryScript(const std::string& script) {
    if (XHudRoutes::playStory) return XHudRoutes::playStory(script);
    notOpen();
}
void openTasks() {
    if (XHudRoutes::openTasks) return XHudRoutes::openTasks();
    notOpen();
}
void showTaskLink(int missionId, int number, const std::string& sharer, const std::string& description) {
    if (XHudRoutes::showTaskLink) return XHudRoutes::showTaskLink(missionId, number, sharer, description);
    notOpen();
}
void showNewFunction(int id) {
    if (XHudRoutes::showNewFunction) XHudRoutes::showNewFunction(id);
}
void showWelcome() {
    if (XHudRoutes::showWelcome) XHudRoutes::showWelcome();
}
void showTutorialStep(int id) {
    if (XHudRoutes::showTutorialStep) XHudRoutes::showTutorialStep(id);
}
void clearTutorialTips() {
    if (XHudRoutes::clearTutorialTips) XHudRoutes::clearTutorialTips();
}
void closeHudAttributes() {
    if (XHudRoutes::closeAttributes) XHudRoutes::closeAttributes();
}
void stopCountryBlink() {
    if (XHudRoutes::stopCountryBlink) XHudRoutes::stopCountryBlink();
}

}  // namespace nav
