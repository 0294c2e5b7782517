#pragma once

#include <set>
#include <vector>

#include "ui/layer.h"

class XPanel;

/// The local event broadcast after each change of the stack: data 1 while a page is open, null when none is.
inline constexpr const char* kEventPushMode = "event_push_mode";

// The dialog stack on top of every scene: it holds the open panels in stack order, places them in the design area,
// keeps one panel per tag, hides and shows pages as they are pushed and popped, and tells whether a page is open.

class LayerManager : public XLayer {
public:
    static constexpr int kZOrder = 9999999;

    static LayerManager* Instance();

    /// Moves the stack onto a new scene. The panels of the old scene are closed and let go, so that none stays
    /// listed and blocks its tag.
    void attachScene(engine::Scene* scene);

    void open(XPanel* panel);
    void push(XPanel* panel);
    void replace(XPanel* panel);
    void close(XPanel* panel);
    void pop(XPanel* panel);
    void closePanel(int tag);
    void closeAllPanel();
    void closeAllPanel(const std::vector<int>& keep);
    XPanel* getDialogByTag(int tag) const;
    bool isHasSmallDialogOnly() const;
    void closeConflictWin(int kind);
    void checkMaskDialogAndSetVisable();

    const std::vector<engine::Ptr<XPanel>>& panels() const { return _stack; }

private:
    std::vector<engine::Ptr<XPanel>> _stack;
    std::set<int> _groupA;
    std::set<int> _groupB;
};
