#pragma once

#include <functional>

#include "journeys/journey_fixture.h"
#include "server/core/world.h"

// A new player's way into the game: quick registration, a new role, the opening story skipped, and the welcome
// with the walk to the first mission's giver that follows it.

namespace mirewood_test {

inline constexpr int kUpdateFrames = 24 * 600;
inline constexpr int kReplyFrames = 24 * 60;

/// Plays into the game scene with a new role. The server's record of the role may be changed first, while the
/// opening story plays and before the role logs in.
bool enterWithNewRole(JourneyFixture& journey, const std::function<void(server::Role&)>& prepare = {});

bool welcomeOpen();
/// The dialog of an NPC.
bool dialogOpen();
/// The welcome greets a new role; the walk to the first mission's giver waits until its button is tapped.
bool passTheWelcome(Driver& driver);
/// Passes the welcome and closes the dialog that the walk to the first mission's giver opened, so that the HUD is
/// free.
void closeTheGiversDialog(Driver& driver);

}  // namespace mirewood_test
