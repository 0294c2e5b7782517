#pragma once

#include <memory>

// What the parts below the HUD reach of it while it exists: the receive handlers' view of the HUD, the team
// cache's events and the world's questions (loading progress, story mode, main mission, potions). A HUD makes one
// of these and installs its pieces; its end takes them away again, so a handler that runs outside the game scene
// finds no HUD.

class XMainUI;

class XMainUIPorts {
public:
    explicit XMainUIPorts(XMainUI& hud);
    ~XMainUIPorts();
    XMainUIPorts(const XMainUIPorts&) = delete;
    XMainUIPorts& operator=(const XMainUIPorts&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};
