// The screens that the game cannot open yet. A request by the player is answered with a toast that says so;
// what the HUD asks for on its own (guidance overlay, pop-ups, the role head's signal) is left undone quietly.
// A screen that gets built moves its function out of this file into its own folder.

#include <string>

#include "features/services/game_services.h"
#include "game/navigation.h"
#include "hud/frame/hud_widgets.h"

namespace nav {

namespace {

constexpr const char* kNotYet = "This is not open yet.";

void notYet() {
    features::gameServices().toast(kNotYet);
}

}  // namespace

void playStoryScript(const std::string& script) {
    if (XHudRoutes::playStory) return XHudRoutes::playStory(script);
    notYet();
}
void openTasks() {
    notYet();
}
void showNewFunction(int) {}
void showTaskLink(int, int, const std::string&, const std::string&) {
    notYet();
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
void openTeam() {
    notYet();
}
void openChat() {
    notYet();
}
void openStallList() {
    notYet();
}
void openDropList() {
    notYet();
}
void openBigFace(std::function<void(const std::string&)>) {
    notYet();
}

void openBag() {
    notYet();
}
void openPiece(int) {
    notYet();
}
void openEquipBoost(int) {
    notYet();
}

void openRoleScreen() {
    notYet();
}
void openRoleEquipGroup() {
    notYet();
}
void openRoleBoost(int) {
    notYet();
}
void openNeedleBag() {
    notYet();
}
void openSkills() {
    notYet();
}
void openTitles() {
    notYet();
}

void openFriends() {
    notYet();
}

void openFamily(int, int) {
    notYet();
}
void openFamilyList() {
    notYet();
}
void openCountry(int, int) {
    notYet();
}
void openStoryDungeonChapter(int) {
    notYet();
}
void openCountrySelect(int) {
    notYet();
}
void openEscortFromNpc(int) {
    notYet();
}
void openUnderPalace() {
    notYet();
}
void openDepot() {
    notYet();
}
void openPkMode() {
    notYet();
}
void openCountryChat() {
    notYet();
}

void openDungeonHub(int) {
    notYet();
}
void openStoryDungeonInfo(int) {
    notYet();
}
void openStoryDungeonChapters() {
    notYet();
}
void openWorldBossShop() {
    notYet();
}
void openActivity(int) {
    notYet();
}
void openRate() {
    notYet();
}
void openDaily() {
    notYet();
}
void openTomorrowReward() {
    notYet();
}
void openSharedReward() {
    notYet();
}
void openMail(int) {
    notYet();
}
void openRank() {
    notYet();
}
void openEscort() {
    notYet();
}

void openShop(int) {
    notYet();
}
void openMysteryShop() {
    notYet();
}
void openOwnStall() {
    notYet();
}
void openOwnStallPanel() {
    notYet();
}
void openOtherStall(int, const std::string&) {
    notYet();
}

void openMaids() {
    notYet();
}
void openMaidFormation() {
    notYet();
}
void openMaidAttributes(int, int) {
    notYet();
}
void showMaidLink(int) {
    notYet();
}

}  // namespace nav

// --- Widgets of the HUD that are not built yet: empty layers -----------------------------------------------------

XRoleheadLayer* XRoleheadLayer::create() {
    return createScreen<XRoleheadLayer>();
}
XTaskInfoLayer* XTaskInfoLayer::create() {
    return createScreen<XTaskInfoLayer>();
}
XShortcutLayer* XShortcutLayer::create() {
    return createScreen<XShortcutLayer>();
}
XIconLinksLayer* XIconLinksLayer::create() {
    return createScreen<XIconLinksLayer>();
}
XVoiceLayer* XVoiceLayer::create() {
    return createScreen<XVoiceLayer>();
}
XMapChangeSplashLayer* XMapChangeSplashLayer::create() {
    return createScreen<XMapChangeSplashLayer>();
}
