#pragma once

#include <string>
#include <vector>

#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/shared_records/p_role.h"
#include "world/map/point_2d.h"

// What the scene units ask of the world, the HUD and the caches above them: the current map's geometry and tile
// tests, the world's root node, the camera, the pad, story mode, the own role's record and a few HUD widgets. The
// world fills it when it starts (XWorld, the HUD and XRoleCache behind it); until then, and in tests, a default
// answers as if no map were loaded and no HUD existed.

namespace engine {
class Node;
}
namespace proto {
class p_role;
class m_faction_info_toc;
}  // namespace proto

class XGSprite;
class XNpc;
class XMapMCM;

class XUnitContext {
public:
    virtual ~XUnitContext() = default;

    // The current map.
    /// The world's root node that holds the units' nodes; null before the world exists.
    virtual engine::Node* rootNode() const { return nullptr; }
    /// The layer above every unit that holds their name plates, so that the plates draw in one run.
    virtual engine::Node* namePlateLayer() const { return rootNode(); }
    /// The loaded map file; null before the first map.
    virtual XMapMCM* currentMap() const { return nullptr; }
    /// Whether the map is loaded and its units may walk (XWorld's ready flag).
    virtual bool mapReady() const { return false; }
    /// The map id and its kind (XMapType: -1 before the first map, 0 the open country).
    virtual int mapId() const { return 0; }
    virtual int mapType() const { return -1; }
    /// The map's height in pixels; map y grows downwards and nodes stand at (x, height - y).
    virtual int mapHeight() const { return 0; }
    /// Tile to map pixel point and back, by the current map file (the bare diamond grid without one).
    virtual XPoint2D tile2map(const XPoint2D& tile) const;
    /// Whether a tile lies on the current map; true while no map is loaded.
    virtual bool onMap(const XPoint2D& /*tile*/) const { return true; }
    virtual XPoint2D map2tile(const XPoint2D& point) const;
    virtual bool isAlphaTile(const XPoint2D& /*tile*/) const { return false; }
    virtual bool isSafeTile(const XPoint2D& /*tile*/) const { return false; }
    virtual bool isPkTile(const XPoint2D& /*tile*/) const { return false; }
    virtual bool isStallTile(const XPoint2D& /*tile*/) const { return false; }
    /// A meditation tile.
    virtual bool isBoostTile(const XPoint2D& /*tile*/) const { return false; }
    /// 0 none, 1 a jump of the map file, else the target map id of a jump point the server opened.
    virtual int isJumpPoint(const XPoint2D& /*tile*/) const { return 0; }
    /// The tiles from `from` to `to`, `from` excluded; empty when there is no way (XWorld::findPath).
    virtual std::vector<XPoint2D> findPath(const XPoint2D& /*from*/, const XPoint2D& /*to*/, bool /*search*/) const {
        return {};
    }
    /// Whether the unit lies in the visible window (XWorld::isInScreen).
    virtual bool isInScreen(const XGSprite& /*unit*/) const { return true; }
    /// The world's expected next map, set by the underground-palace jumps.
    virtual void setExpectedNextMap(int /*mapId*/) {}

    // Camera, pad and story mode.
    virtual void centreCamera(const XPoint2D& /*mapPoint*/) {}
    /// The pad's tile offset (DPad::getDTile); false when it is not held.
    virtual bool padOffset(XPoint2D& /*offset*/) const { return false; }
    virtual bool storyMode() const { return false; }

    // Scales and the screen (XGame).
    virtual float uiScale() const { return 1.0f; }
    virtual float sceneScale() const { return 1.0f; }
    virtual float sceneUserSetScale() const { return 1.0f; }
    virtual float screenWidth() const { return 960; }
    virtual float screenHeight() const { return 640; }
    /// The TTF font's file (XFontManager::TTFFont); empty: the default font.
    virtual std::string ttfFont() const { return {}; }
    /// The player setting that hides other players.
    virtual bool hideOthers() const { return false; }

    // The own role and the caches.
    /// The own role's record (XRoleCache::_role); null when no role is loaded.
    virtual proto::p_role* ownRole() const { return nullptr; }
    /// What the role cache keeps beside the role's record: the travel lock and the stall name of the own record.
    virtual void storeOwnExtras(int /*travelLock*/, const std::string& /*stallName*/) {}
    /// The country cache's last faction message, with the cabinets; null when none is held.
    virtual const proto::m_faction_info_toc* factionInfo() const { return nullptr; }
    /// The own family member level (1 the head), 0 without a family.
    virtual int familyMemberLevel() const { return 0; }
    virtual bool showJoinFaction() const { return false; }
    virtual bool isChapterOpen(int /*chapter*/) const { return false; }
    /// The escort gate of the configuration, evaluated against the main mission.
    virtual bool escortOpen() const { return false; }
    /// The target NPC of the escort record for the own level; 0 when none.
    virtual int escortTargetNpc() const { return 0; }
    /// Counts a killed monster in the current dungeon's state.
    virtual void countKill(bool /*rare*/) {}

    // The HUD.
    /// Adds a panel to the HUD; false when there is no HUD.
    virtual bool addToHud(engine::Node* /*node*/) { return false; }
    virtual void showStallButton(bool /*shown*/) {}
    virtual void showDropListButton(bool /*shown*/) {}
    /// XRoleheadLayer::reset.
    virtual void refreshRoleHead() {}
    /// The map frame's own-character marker and path, when the map frame is open.
    virtual void updateMapFrame(const XPoint2D& /*mapPoint*/, const XPoint2D& /*tile*/) {}
    virtual bool hasMapFrame() const { return false; }
    /// XBox9Manager::move.
    virtual void box9Move(const XPoint2D& /*tile*/) {}
    /// The shortcut layer's skill-tutorial hint for that monster type.
    virtual void armSkillTutorial(int /*monsterType*/) {}
    /// XMissionCache::updateMission: the NPCs' mission signs.
    virtual void updateMissionSigns() {}
    /// A tapped NPC: closes every page but the message box (tag 81001), makes it the mission cache's current NPC
    /// and opens its dialog with the offered actions (XNPCTaskLayer or XNPCTalkLayer).
    virtual void openNpcDialog(XNpc& /*npc*/, const std::vector<int>& /*offeredActions*/) {}
    /// XSoundManager: a sound effect once, and an NPC's sound.
    virtual void playEffect(const std::string& /*file*/) {}
    virtual void playNpcEffect(const std::string& /*effect*/) {}

    /// A unit is going: the touch layer's selected unit and the fight dispatcher's units in fight forget it.
    virtual void unitDestroyed(const XGSprite& /*unit*/) {}
};

/// The context in use.
XUnitContext& unitContext();
/// Installs a context that outlives its use; nullptr restores the default.
void setUnitContext(XUnitContext* context);

/// Whether the unit of a record from the server may be placed: there is a record, and a tile it gives lies on the
/// map. Units come in the map entry, in the map's slices and one at a time; each way is checked with this.
template <class Record>
bool placeableRecord(const Record* record) {
    if (record == nullptr) return false;
    if constexpr (requires { record->m_pos.m_tx; }) {
        return unitContext().onMap({record->m_pos.m_tx, record->m_pos.m_ty});
    }
    return true;
}
