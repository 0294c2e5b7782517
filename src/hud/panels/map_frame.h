#pragma once

#include <vector>

#include "hud/panels/map_rules.h"
#include "ui/layer.h"

/// The picture page of the map screen; the live one is `instance`, which the own character's updates keep current.
class XMapFrame : public XLayer {
public:
    static inline XMapFrame* instance = nullptr;
    static XMapFrame* create();
    XMapFrame();
    ~XMapFrame() override;
    bool init() override;
    void loadMap();
    void setMainCharacter(int mapX, int mapY, int tileX, int tileY);
    void drawPath();
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;

    /// The container of the path dots and the entry label.
    engine::Node* marks() const { return _container; }
    engine::Sprite* player() const { return _player; }
    const std::vector<engine::Sprite*>& teamSlots() const { return _team; }

private:
    XMapSize mapSize() const;

    engine::Sprite* _picture = nullptr;
    /// The exits and NPCs of the map, drawn once by loadMap.
    engine::Node* _static = nullptr;
    engine::Node* _container = nullptr;
    engine::Node* _path = nullptr;
    engine::Sprite* _player = nullptr;
    engine::Sprite* _arrow = nullptr;
    std::vector<engine::Sprite*> _team;
    XTextNode* _coordinates = nullptr;
};
