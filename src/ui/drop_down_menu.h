#pragma once

#include <vector>

#include "ui/panel.h"

// Pop-up action menus: a column of entries; a tap on an entry runs its action and, for menus that ask for it, any
// tap closes the menu.

class XDropDownButton : public XButton {
public:
    static XDropDownButton* create();
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
};

class XDropDownMenu : public XPanel {
public:
    static constexpr PanelTag kTag = 54001;
    static XDropDownMenu* create();
    XDropDownMenu() { setTag(kTag); }

    void addMenuItem(XDropDownButton* entry) { _entries.push_back(entry); }
    /// Stacks the entries (the first on top), sizes the menu and opens it.
    void show();
    float getMenuButtonHeight() const;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    std::vector<engine::Ptr<XDropDownButton>> _entries;
};
