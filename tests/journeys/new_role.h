#pragma once

#include <functional>

#include "journeys/journey_fixture.h"
#include "server/core/world.h"

// A new player's way into the game: registration (quick or typed by hand), a new role, the opening story skipped,
// and the welcome with the walk to the first mission's giver that follows it; and the way out to the login scene.

class XLogin_Mirewood;

namespace mirewood_test {

inline constexpr int kUpdateFrames = 24 * 600;  // the whole first install, downloads and unpacking in real time
inline constexpr int kReplyFrames = 24 * 60;

/// Plays into the game scene with a new role. The server's record of the role may be changed first, while the
/// opening story plays and before the role logs in.
bool enterWithNewRole(JourneyFixture& journey, const std::function<void(server::Role&)>& prepare = {});

/// The login scene's screen; null in any other scene.
XLogin_Mirewood* loginScreen();
/// On the login screen: registers the account typed by hand with its password twice. Registering logs in, and
/// the server panel shows.
void registerByHand(Driver& driver, const char* account, const char* password);
/// On the server panel of a new account: creates its role, whose opening story then plays.
void createRole(JourneyFixture& journey);
/// A fatal error of the link; its OK logs out to the login scene, where the services point at the server again.
void logOutByLinkError(JourneyFixture& journey);

/// Waits until the game scene shows its HUD, loaded, and the own character stands on the map.
bool waitForPlay(Driver& driver);

bool welcomeOpen();
/// The dialog of an NPC.
bool dialogOpen();
/// The welcome greets a new role; the walk to the first mission's giver waits until its button is tapped.
bool passTheWelcome(Driver& driver);
/// Passes the welcome and closes the dialog that the walk to the first mission's giver opened, so that the HUD is
/// free.
void closeTheGiversDialog(Driver& driver);
/// Walks through the village's way out into the field, onto the grass among the boars, and starts auto-battle.
void fightInTheField(Driver& driver);

}  // namespace mirewood_test
