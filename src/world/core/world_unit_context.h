#pragma once

#include "protocol/messages/shared_records/p_role.h"
#include "world/units/unit_context.h"

// The world's answers to what the scene units ask: the current map and its tiles, the root node, the camera, the
// pad, the own role and the dummy-role boxes. Installed, with the automatic battle, when the world is made.

class XWorldUnitContext : public XUnitContext {
public:
    engine::Node* rootNode() const override;
    engine::Node* namePlateLayer() const override;
    XMapMCM* currentMap() const override;
    bool mapReady() const override;
    int mapId() const override;
    int mapType() const override;
    int mapHeight() const override;
    XPoint2D tile2map(const XPoint2D& tile) const override;
    bool onMap(const XPoint2D& tile) const override;
    XPoint2D map2tile(const XPoint2D& point) const override;
    bool isAlphaTile(const XPoint2D& tile) const override;
    bool isSafeTile(const XPoint2D& tile) const override;
    bool isPkTile(const XPoint2D& tile) const override;
    bool isStallTile(const XPoint2D& tile) const override;
    bool isBoostTile(const XPoint2D& tile) const override;
    int isJumpPoint(const XPoint2D& tile) const override;
    std::vector<XPoint2D> findPath(const XPoint2D& from, const XPoint2D& to, bool search) const override;
    bool isInScreen(const XGSprite& unit) const override;
    void setExpectedNextMap(int mapId) override;
    void centreCamera(const XPoint2D& mapPoint) override;
    bool padOffset(XPoint2D& offset) const override;
    bool storyMode() const override;
    float sceneUserSetScale() const override;
    proto::p_role* ownRole() const override;
    void storeOwnExtras(int travelLock, const std::string& stallName) override;
    void box9Move(const XPoint2D& tile) override;
    void unitDestroyed(const XGSprite& unit) override;
};
