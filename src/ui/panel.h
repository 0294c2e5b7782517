#pragma once

#include <string>

#include "ui/layer.h"
#include "ui/panel_tag.h"
#include "ui/tap_guard.h"

// A screen or dialog on the dialog stack: opened with show, push or replace, closed with close, with the flags the
// stack reads, a requested position in the 960 x 640 design area and the dressing builders (background, mask,
// title, close button).

inline constexpr engine::Vec2 PANEL_POS_CENTER{-1, -1};
inline constexpr engine::Vec2 PANEL_POS_CLOSE{863, 542};
inline constexpr engine::Vec2 PANEL_POS_TITLE{485, 578};

/// The darkening of the modal mask behind message boxes and small panels.
inline constexpr engine::Color4B kMaskColor{0, 0, 0, 164};

class XPanel : public XLayer {
public:
    XPanel();

    /// Registers the swallowing listener, closes conflicting panels and takes the UI scale.
    bool init() override;

    void show();
    void push();
    void replace();
    virtual void close();
    virtual void conflict(ConflictWin kind);
    /// Rebuilds the content when the stack shows the page again.
    virtual void refresh() {}

    /// A panel that closes on a touch anywhere (`_touchClose`) drops the quick taps after the click that opened it.
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void addIcon(engine::Vec2 position, const std::string& file);
    void addTitle(engine::Vec2 position, const std::string& file);
    XButton* addCloseButton(engine::Vec2 position, const std::string& normal, const std::string& pressed,
                            const std::string& disabled, XTextureResType type = XTextureResType::Image);
    void addMaskLayer(engine::Color4B color);

    // --- Dressing in one line -------------------------------------------------------------------------------
    /// A full-screen page: the 960 x 640 background, its title picture and the close button.
    void dressFullScreen(const std::string& background, const std::string& title = {});
    /// A small dialog: its background, the darkening mask, centred, with an optional close button at `closeAt`.
    void dressSmall(const std::string& background, engine::Vec2 closeAt = {-1, -1});

    ConflictWin _conflictWin = 0;
    bool _touchClose = false;
    bool _isPage = false;
    bool _allowDuplicate = false;
    /// Stays above the dialogs opened after it (a prompt that must be answered, not hidden by the next dialog).
    bool _aboveDialogs = false;
    /// Leaves the keyboard to the field behind it, whose input it helps with (the chat's insert picker); any other
    /// panel takes the keyboard from a field behind it when it opens.
    bool _keepsKeyboard = false;
    engine::Vec2 _showPos{0, 0};

protected:
    /// Closes the panel on a tap at the spot, which then counts as a click (ui/tap_guard.h).
    void closedByTap(engine::Vec2 place);
    /// The guard of a panel that closes on a touch beside or anywhere: a touch it drops neither closes the panel nor
    /// presses what lies in it.
    XTapGuard _closeTap;
};

/// The pictures of the close button of every panel.
inline constexpr const char* kCloseNormal = "data/commonui/close1.png";
inline constexpr const char* kClosePressed = "data/commonui/close2.png";
