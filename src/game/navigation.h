#pragma once

#include <functional>
#include <string>

// The one way into the screens of the HUD and of the features: every place that opens a screen calls one of these
// typed functions, so that a screen can move, change or be built later without touching its callers. A function
// opens its screen the way its callers expect (a page pushed on the dialog stack, a dialog shown, a tag looked up
// first where a screen must not open twice) and checks nothing that its callers already checked.

namespace nav {

// --- HUD ---------------------------------------------------------------------------------------------------------

/// Plays a story script (a relative "script/....lua" path, already checked by the caller) on the main HUD.
void playStoryScript(const std::string& script);
/// The mission panel.
void openTasks();
/// The notice of a newly opened function, above the HUD.
void showNewFunction(int id);
/// The mission-link dialog of a link: two ints and two texts as the link gives them.
void showTaskLink(int a, int b, const std::string& first, const std::string& second);
/// The welcome dialog of the guidance.
void showWelcome();
/// A guidance step on the HUD's overlay; nothing while the HUD or its overlay is missing.
void showTutorialStep(int id);
/// Empties and hides the HUD's guidance overlay; nothing while it is missing.
void clearTutorialTips();
/// Closes the HUD's attribute pop-ups.
void closeHudAttributes();
/// The escort-cart signal of the role head is switched off.
void stopCountryBlink();
/// The loudspeaker dialog for this loudspeaker goods.
void openLoudspeaker(int goodsId);
/// The team panel.
void openTeam();
/// The chat screen over the whole window.
void openChat();
/// The list of the stalls on the map.
void openStallList();
/// The pick list of the underground palace's drops.
void openDropList();
/// The big animated-face picker; `onPick` gets the face's text.
void openBigFace(std::function<void(const std::string&)> onPick);

// --- Items and equipment -----------------------------------------------------------------------------------------

void openBag();
void openDepot();
/// The fragment screen on one of its child pages (1 compose).
void openPiece(int childPage);
/// The equipment boost screen: 1 level-up, 2 quality-up, 3 wash.
void openEquipBoost(int page);

// --- Character and growth ----------------------------------------------------------------------------------------

void openRoleScreen();
/// The character screen with the equipment-group dialog over it.
void openRoleEquipGroup();
/// The growth screen: 1 mental arts, 2 meridians, 3 meditation.
void openRoleBoost(int page);
/// The needle bag opened from a link (opening mode 2); refreshed when already open.
void openNeedleBag();
void openSkills();
void openTitles();
/// Another player's equipment and attributes, as the server sends them.
void openOtherRole(int roleId);
/// The target head's menu of actions on another player (a role of the map): its lower-left corner at (x, y) of the
/// design area, raised so that its top stays 100 above that point.
void openTargetMenu(int roleId, const std::string& name, int head, int career, float x, float y);

// --- Social ------------------------------------------------------------------------------------------------------

void openFriends();
/// The friend panel on the private chat with a friend or a stranger of the friend cache.
void openFriendChat(int roleId);
/// The send-flowers dialog for a player.
void openSendFlower(int roleId, const std::string& name, int head);
/// The mail screen on a page (1 letters).
void openMail(int page);

// --- Family and country ------------------------------------------------------------------------------------------

/// The family screen on a child page with a sub-index (10 shop, 2 activities); page 0: its first page.
void openFamily(int childPage, int subIndex);
void openFamilyList();
/// The country screen: page 1 overview, 2 activities, with a sub-index.
void openCountry(int page, int subIndex);
/// The choose-country dialog: 1 join, 2 change, 3 view.
void openCountrySelect(int type);
/// The PK-mode panel.
void openPkMode();
/// The full chat panel on the country channel.
void openCountryChat();

// --- Activities, dungeons and rankings ---------------------------------------------------------------------------

/// The dungeon hub: 1 adventure dungeons, 2 arena, 3 world boss.
void openDungeonHub(int page);
/// The story-dungeon detail dialog of a dungeon.
void openStoryDungeonInfo(int id);
/// The story-dungeon chapter map, on the current chapter.
void openStoryDungeonChapters();
/// The story-dungeon chapter map on a chapter (1..10).
void openStoryDungeonChapter(int chapter);
void openWorldBossShop();
/// The activity screen on the page of a type (0 sign-in, 2 stamina); -1 on its first entry.
void openActivity(int type);
void openRate();
void openDaily();
void openTomorrowReward();
void openSharedReward();
/// The rankings, on the page of that number (the charm ranking is 4), else on the first.
void openRank(int page = 0);
void openEscort();
/// The escort panel (the open one, or a new page) with an NPC's request: 1000 accept a cart, 1001 go to the cart,
/// 1002 only the panel.
void openEscortFromNpc(int action);
/// The underground palace's list.
void openUnderPalace();

// --- Commerce ----------------------------------------------------------------------------------------------------

/// The shop: 1 mall, 2 divine-weapon draw, 4 recharge rewards.
void openShop(int page);
void openMysteryShop();
/// The own-stall screen.
void openOwnStall();
/// The own-stall panel (tag 31001) unless it is open already.
void openOwnStallPanel();
/// The stall of another player (tag 31004, made when not open) with its view request.
void openOtherStall(int ownerId, const std::string& stallName);

// --- Companions --------------------------------------------------------------------------------------------------

void openMaids();
/// The companion screen on its fight formation.
void openMaidFormation();
/// The attribute screen of a companion: 2 level-up, 3 growth.
void openMaidAttributes(int maidId, int childPage);
/// The companion-link dialog, with its details request.
void showMaidLink(int maidId);
/// Another player's companions, with their request; nothing for role id 0.
void openOtherMaids(int roleId, const std::string& name);

}  // namespace nav
