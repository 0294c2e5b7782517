#pragma once

#include <vector>

#include "hud/panels/map_rules.h"
#include "hud/panels/world_map_open.h"
#include "ui/panel.h"

namespace engine {
class RenderTexture;
}

// The map screen: the current map's picture with its exits, NPCs, the player's place, team members and the path
// still to walk, beside a list of the exits and NPCs; choosing an entry marks it and "go" walks there; a tap on the
// picture walks to that point.

/// One row of the map list: an NPC (kind 1) or an exit (kind 3).
class XMapItem : public XCommonSelectLayer {
public:
    enum Kind { KindNpc = 1, KindOther = 2, KindExit = 3 };
    static XMapItem* create();
    bool init() override;
    void setup(const std::string& text, int kind, int id);
    std::string _text;
    int _kind = 0;
    int _id = 0;
};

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

class XMap : public XPanel {
public:
    static constexpr PanelTag kTag = 15040;
    static XMap* create();
    XMap() { setTag(kTag); }
    bool init() override;
    void loadMap();
    void onListItemSelected(engine::Node* row, int index);
    void onButtonGoto();

    CCXList* list() const { return _list; }
    int chosenKind() const { return _kind; }

private:
    XTextNode* _entryLabel = nullptr;
    engine::Sprite* _title = nullptr;
    CCXList* _list = nullptr;
    XMapFrame* _frame = nullptr;
    int _kind = 0;
    XHudTile _tile;
    int _npcId = 0;
};

// The splash that covers the game while a map change loads: a backdrop, a random bust with its name, two random
// tips and the loading line.
class XMapChangeSplashLayer : public XLayer {
public:
    static inline XMapChangeSplashLayer* instance = nullptr;
    /// The busts, their names and the tips of the start-up configuration; the shell fills them at launch.
    struct Lists {
        std::vector<int> busts;
        std::vector<std::string> names;
        std::vector<std::string> tips;
    };
    static Lists& lists();

    static XMapChangeSplashLayer* create();
    XMapChangeSplashLayer();
    ~XMapChangeSplashLayer() override;
    bool init() override;
    void loadChangeMapSplash();
    void updateChangeMapSplash(int) {}
    void unloadChangeMapSplash();
    bool loaded() const { return _splash != nullptr; }
    bool ccxTouchBegan(engine::Touch*, engine::Event*) override { return isVisible(); }
    void ccxTouchMoved(engine::Touch*, engine::Event*) override {}
    void ccxTouchEnded(engine::Touch*, engine::Event*) override {}

private:
    XControl* _splash = nullptr;
};

/// The splash's tips: from a random start, forward and wrapping, each tip taken on an even draw, until two are
/// taken or, from a start at 0, the end of the list is reached. `draw()` gives the random numbers.
std::string splashTips(const std::vector<std::string>& tips, const std::function<int()>& draw);
