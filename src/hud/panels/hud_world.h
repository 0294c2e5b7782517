#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the HUD's panels and widgets need of the world and the shell: the own character's place, walks and
// auto-battle, the current map, the server clock and the log-out. The game installs its own at launch; until then,
// and in tests without a world, there is no own character, the map is 0 of kind 0 and nothing moves.

struct XHudTile {
    int x = 0;
    int y = 0;
};

/// A jump point of the current map: its id, the map it leads to and its tile.
struct XHudJump {
    int id = 0;
    int targetMap = 0;
    XHudTile tile;
};

/// A static NPC of the current map and its map pixel.
struct XHudNpc {
    int id = 0;
    XHudTile pixel;
};

/// A member of the own team: whether it is the player, its map and tile.
struct XHudMember {
    bool self = false;
    int mapId = 0;
    XHudTile tile;
};

/// The own character's current target as the role head shows it.
struct XHudTarget {
    /// The unit kind: 0 none, 1 another role, 2 monster, 3 pet, 6 NPC, 9 gatherable, 100 the own role; other kinds
    /// leave the display as it was.
    int kind = 0;
    std::string name;
    int level = 0;
    std::int64_t hp = 0;
    std::int64_t maxHp = 0;
    /// The head picture: a head id for roles, a built-in head for the others.
    std::string head;
    /// Another role's id, head id and career, for the actions on it.
    int roleId = 0;
    int headId = 0;
    int career = 0;
};

class XHudWorld {
public:
    virtual ~XHudWorld() = default;

    static XHudWorld& current();
    /// Installs the world (it must outlive its use); nullptr restores the default.
    static void install(XHudWorld* world);

    virtual int mapId() const { return 0; }
    virtual int mapKind() const { return 0; }
    /// The map's size in pixels; 0 x 0 without a map.
    virtual int mapWidth() const { return 0; }
    virtual int mapHeight() const { return 0; }
    virtual bool inDungeon() const { return false; }
    /// The map pixel of a tile and back.
    virtual XHudTile tileToPixel(XHudTile tile) const { return {tile.x * 64, tile.y * 32}; }
    virtual XHudTile pixelToTile(XHudTile pixel) const { return {pixel.x / 64, pixel.y / 32}; }

    /// The jump points of the current map file, in file order.
    virtual std::vector<XHudJump> jumpPoints() const { return {}; }
    /// The static NPCs of the current map, in ascending id.
    virtual std::vector<XHudNpc> staticNpcs() const { return {}; }
    /// The members of the own team in their list order; empty without a team.
    virtual std::vector<XHudMember> teamMembers() const { return {}; }

    /// False without an own character.
    virtual bool hasOwnCharacter() const { return false; }
    virtual XHudTile ownTile() const { return {}; }
    virtual XHudTile ownPixel() const { return {}; }
    /// The tiles the own character has still to walk.
    virtual std::vector<XHudTile> ownPath() const { return {}; }
    /// Either of the own character's two action locks is set.
    virtual bool actionLocked() const { return false; }
    virtual void setHook(bool /*on*/) {}
    virtual void moveTo(XHudTile /*tile*/) {}
    virtual void runToNpc(int /*npcId*/) {}
    /// Queues a skill as the own character's next attack; 0 keeps the ordinary attack.
    virtual void attackWith(int /*skillId*/) {}

    /// The own stall: opened where the character may set one up, else a walk to the nearest stall tile of the
    /// map; nothing while the character is dead.
    virtual void goToStall(int /*stallMap*/) {}

    virtual XHudTarget target() const { return {}; }
    /// The last measured heartbeat delay of the game-server link.
    virtual std::int64_t heartbeatDelay() const { return 0; }

    /// Runs a command link.
    virtual void runEvent(const std::string& /*link*/) {}
    /// The server clock in seconds.
    virtual std::int64_t serverTime() const;
    /// Clears every cache and enters the login scene.
    virtual void logout() {}
    /// The name of the server logged in to.
    virtual std::string serverName() const;
};
