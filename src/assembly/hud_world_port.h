#pragma once

#include "hud/panels/hud_world.h"

// The HUD panels' view of the world: the current map and its file, the object manager's own character and NPCs,
// the game link's delay, the command links and the log-out.

namespace assembly {

class HudWorldPort : public XHudWorld {
public:
    int mapId() const override;
    int mapKind() const override;
    int mapWidth() const override;
    int mapHeight() const override;
    bool inDungeon() const override;
    XHudTile tileToPixel(XHudTile tile) const override;
    XHudTile pixelToTile(XHudTile pixel) const override;
    std::vector<XHudJump> jumpPoints() const override;
    std::vector<XHudNpc> staticNpcs() const override;
    /// The own team's members from the team cache, with the places the server last told.
    std::vector<XHudMember> teamMembers() const override;

    bool hasOwnCharacter() const override;
    XHudTile ownTile() const override;
    XHudTile ownPixel() const override;
    std::vector<XHudTile> ownPath() const override;
    /// The story plays, or the map is changing: the own character takes no action of the player's.
    bool actionLocked() const override;
    void setHook(bool on) override;
    void moveTo(XHudTile tile) override;
    void runToNpc(int npcId) override;
    void attackWith(int skillId) override;
    void goToStall(int stallMap) override;

    XHudTarget target() const override;
    std::int64_t heartbeatDelay() const override;
    void runEvent(const std::string& link) override;
    void logout() override;

private:
    /// The picture for a role's head on the target plate; a missing photo is asked for once.
    std::string headOf(int roleId, int head, int career) const;
    /// The last head picture found, by what it was found for: the plate asks every frame, and finding it looks on
    /// disk. A photo still missing is not kept, so that it shows once it comes.
    struct HeadKey {
        bool shipped = false;  // a shipped head of a monster, pet or NPC; else a role's head by its career
        int head = 0;
        int career = 0;
        bool operator==(const HeadKey&) const = default;
    };
    std::string foundHead(HeadKey key, int roleId) const;
    mutable int _askedHead = 0;
    mutable HeadKey _headKey{.head = -1};
    mutable std::string _headPath;
};

}  // namespace assembly
