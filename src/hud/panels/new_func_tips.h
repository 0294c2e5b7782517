#pragma once

#include <functional>
#include <vector>

#include "ui/panel.h"

// The card that announces a newly opened function: its picture with a sound; the button sends the picture flying
// to the top-left corner and then runs the function's own command link. The card is modal.
class XNewFuncTips : public XPanel {
public:
    static constexpr PanelTag kTag = 15061;

    XNewFuncTips();
    bool init() override;
    /// Shows the entry; an unknown id leaves the card without a picture, and its button then just closes it.
    void setNewFunc(int id);
    void onButtonOK();
    void EndAction();
    bool ccxTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void ccxTouchMoved(engine::Touch*, engine::Event*) override {}
    void ccxTouchEnded(engine::Touch*, engine::Event*) override {}

    int shownId() const { return _id; }
    /// Runs the waiting screens' openings once the card is gone.
    void close() override;
    /// Holds the opening of a screen that would stand over the card until the card has closed.
    void openAfterClose(std::function<void()> open) { _afterClose.push_back(std::move(open)); }
    /// The same for the card of another function, which is then known to be waiting.
    void openAfterClose(std::function<void()> open, int cardId) {
        _waitingCards.push_back(cardId);
        openAfterClose(std::move(open));
    }
    bool waits(int cardId) const;

private:
    std::vector<std::function<void()>> _afterClose;
    std::vector<int> _waitingCards;
    int _id = 0;
    engine::Sprite* _picture = nullptr;
    XButton* _ok = nullptr;
};

/// Opens the card of an entry over the scene (the "newfunc" command link).
void showNewFuncTips(int id);
