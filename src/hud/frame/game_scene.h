#pragma once

// The game scene (scene 4) of the shell: installing it makes the shell's switch to scene 4 build the HUD's scene.

namespace hud {

/// Registers the game scene's builder and the game's script module with the shell; the program calls it once at
/// launch.
void installGameScene();

}  // namespace hud
