#pragma once

#include <vector>

#include "platform/engine/types.h"

// What the world reads of the game above it: the HUD's loading progress and where its widgets lie, the shell's story
// mode, the current main mission for the feature gates and the bag's potions. The HUD installs its own at launch;
// until then, and in tests, the world sees a finished loading screen, no widgets, no story mode and no main mission.

class XWorldHud {
public:
    virtual ~XWorldHud() = default;

    /// The loading screen's progress, 1 to 100.
    virtual int loadingProgress() const { return 100; }
    /// True while a story plays: no fight is shown and the own character does not fight on its own.
    virtual bool storyMode() const { return false; }
    /// The id of the current main mission (XMissionCache::mainMissionID).
    virtual int mainMissionId() const { return 0; }
    /// The bag's potion cool-down slot is clear (XBagCache).
    virtual bool hpPotionReady() const { return false; }
    /// Uses a potion of the type the shortcut bar shows (XBagCache::useHp (XShortcutLayer::_showHPTypeID, true)).
    virtual void useHpPotion() {}
    /// A HUD widget lies under the window point, so a touch there is not the map's.
    virtual bool coversPoint(engine::Vec2) const { return false; }
};

/// The HUD in use.
XWorldHud& worldHud();
/// Installs a HUD that outlives its use; nullptr restores the default.
void setWorldHud(XWorldHud* hud);

/// The player's settings that the world reads (SystemConfig mirrors them here as they change).
struct XWorldSettings {
    bool screenShake = true;
    bool findMonster = false;  // ask the server for monsters when none is near
    bool hookSkill = false;    // the automatic battle uses the hook skills
    std::vector<int> hookSkills;
    bool autoHp = false;
    int autoHpPercent = 0;
    float zoom = 1.0f;
};

XWorldSettings& worldSettings();
