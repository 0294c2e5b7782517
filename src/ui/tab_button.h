#pragma once

#include <functional>
#include <vector>

#include "ui/button.h"

// Tab buttons tied into a radio group: pressing one selects it, deselects the others and tells the screen once.
// A tab carries an animation as any animated button does.
// The tab host builds a row of them in one line.

class XTabButtonGroup;

class XTabButton : public XAniButton {
public:
    static XTabButton* create();
    ~XTabButton() override;

    void setGroup(engine::Ptr<XTabButtonGroup> group);
    XTabButtonGroup* getGroup() const { return _group.get(); }
    /// Selects this tab from code: no callback.
    void setFocus();
    bool isSelected() const { return getState() == XButtonState::Pressed; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    engine::Ptr<XTabButtonGroup> _group;
    XButtonState _saved = XButtonState::Normal;
};

/// The radio group of a row of tabs; held by its tabs, it holds none of them.
class XTabButtonGroup : public iPtr {
public:
    static engine::Ptr<XTabButtonGroup> create() { return engine::Ptr<XTabButtonGroup>(new XTabButtonGroup()); }
    void attach(XTabButton* tab) { _tabs.push_back(tab); }
    void deattach(XTabButton* tab);
    /// Every enabled tab shows normal; disabled tabs keep their disabled picture.
    void reset();
    const std::vector<XTabButton*>& tabs() const { return _tabs; }

private:
    std::vector<XTabButton*> _tabs;
};

/// A row (or column) of tabs that calls `onSelect(index)` when the player picks another tab.
class XTabHost : public XControl {
public:
    struct Tab {
        std::string normal;
        std::string selected;
    };
    /// Tabs placed from `origin`, each `step` further; the first one selected without a call.
    static XTabHost* create(const std::vector<Tab>& tabs, engine::Vec2 origin, engine::Vec2 step,
                            std::function<void(int)> onSelect);

    bool init() override { return true; }  // the tabs take the touches
    /// Selects a tab from code and calls `onSelect` when it changes.
    void select(int index);
    int selected() const { return _selected; }
    XTabButton* tab(int index) const;
    int count() const { return static_cast<int>(_tabs.size()); }

private:
    engine::Ptr<XTabButtonGroup> _group;
    std::vector<XTabButton*> _tabs;
    std::function<void(int)> _onSelect;
    int _selected = -1;
};
