#pragma once

// What the world reads of the game above it: the HUD's loading progress and the shell's story mode, and the
// current main mission for the feature gates. The HUD installs its own at launch; until then, and in tests, the
// world sees a finished loading screen, no story mode and no main mission.

class XWorldHud {
public:
    virtual ~XWorldHud() = default;

    /// The loading screen's progress, 1 to 100.
    virtual int loadingProgress() const { return 100; }
    /// True while a story plays: no fight is shown and the own character does not fight on its own.
    virtual bool storyMode() const { return false; }
    /// The id of the current main mission (XMissionCache::mainMissionID).
    virtual int mainMissionId() const { return 0; }
    /// True when the main HUD exists.
    virtual bool hudExists() const { return false; }
};

/// The HUD in use.
XWorldHud& worldHud();
/// Installs a HUD that outlives its use; nullptr restores the default.
void setWorldHud(XWorldHud* hud);
