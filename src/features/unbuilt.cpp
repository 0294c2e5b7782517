// The screens that the game cannot open yet. A request by the player is answered with a toast that says so.
// A screen that gets built moves its function out of this file into its own folder.

#include <string>

#include "features/services/game_services.h"
#include "game/navigation.h"

namespace nav {

namespace {

constexpr const char* kNotYet = "This is not open yet.";

void notYet() {
    features::gameServices().toast(kNotYet);
}

}  // namespace

void openLoudspeaker(int) {
    notYet();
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
void openBigFace(std::function<void(const std::string&)>) {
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
