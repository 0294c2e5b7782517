#pragma once

#include "ui/panel.h"

// The underground palace's list of entries: each entry's picture, description and possible drops, and an Enter
// button that teleports the own character to the entry's point on the map of the role's country. The palace table
// is read when the list opens and let go when it closes.

class XRichEdit;

namespace activities {

class XDiGongItem : public XSelectLayer {
public:
    static XDiGongItem* create();
    void setup(int id);
    int id() const { return _id; }

private:
    int _id = 0;
};

class XDiGong : public XPanel {
public:
    static constexpr PanelTag kTag = 54098;
    static XDiGong* create();
    XDiGong();
    ~XDiGong() override;
    bool init() override;

    void onListItemSelected(XDiGongItem* item);
    void onButtonEnter();
    void onButtonHelp();

    CCXList* entries() const { return _entries; }
    CCXList* drops() const { return _drops; }
    int targetMap() const { return _map; }
    int targetX() const { return _x; }
    int targetY() const { return _y; }

private:
    CCXList* _entries = nullptr;
    engine::Sprite* _picture = nullptr;
    XRichEdit* _desc = nullptr;
    CCXList* _drops = nullptr;
    int _map = 0;
    int _x = 0;
    int _y = 0;
};

}  // namespace activities
