#pragma once

#include <string>

#include "hud/panels/map_rules.h"
#include "hud/panels/world_map_open.h"
#include "ui/panel.h"

class XMapFrame;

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
