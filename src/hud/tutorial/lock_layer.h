#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/types.h"
#include "ui/layer.h"

// The new-player guide's overlay over the HUD. A step darkens the screen except one rectangle (when it locks),
// animates a tapping hand over the rectangle, shows the guide's speech bubble, lets touches reach the game only
// inside the rectangle, and once the player has tapped there runs the step's follow-up command link. Between steps
// the overlay is hidden, and a step that has nothing to show leaves it hidden.

namespace data {
struct XTutorialData;
}

class XLockLayer : public XLayer {
public:
    static inline XLockLayer* instance = nullptr;
    /// The ids of the held shortcut layout's entries in order; nothing while no layout is held. The shortcut bar's
    /// owner fills it in.
    static inline std::function<std::optional<std::vector<int>>()> shortcutIds;
    /// The last accepted touch begin and end of every overlay, in milliseconds.
    static inline std::int64_t lastTouchBegan = 0;
    static inline std::int64_t lastTouchEnded = 0;

    static XLockLayer* create();
    XLockLayer();
    ~XLockLayer() override;
    XLockLayer(const XLockLayer&) = delete;
    XLockLayer& operator=(const XLockLayer&) = delete;

    bool init() override;

    void showTutorial(int id);
    void showBattlePickTutorial(int id);
    void setNoLockRect(const engine::Rect& rect, bool lock);
    void setTouchAllow();
    void callbackEnd();
    /// Empties and hides the overlay (the guide's tip is removed).
    void clearTips();

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch*, engine::Event*) override {}
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    std::string _event;
    engine::Rect _rect;
    bool _lock = false;
    engine::Sprite* _hand = nullptr;
    engine::Vec2 _touchStart;
    bool _touchAllowed = true;
    float _delay = 0.2f;

private:
    /// The rectangle of a step that targets an item cell; nothing when neither screen shows the item.
    std::optional<engine::Rect> findItemRect(const data::XTutorialData& step);
    void addHand(engine::Vec2 centre);
    void addBubble(const data::XTutorialData& step);
    void forget();

    bool _accepted = false;
};

/// The guide's speech bubble with its portrait and name.
class XTutorialTipLayer : public XLayer {
public:
    static constexpr int kTag = 81008;
    static XTutorialTipLayer* create();
    bool init() override;
    void setText(const std::string& text);
    void setDir(int dir);

private:
    XRichEdit* _text = nullptr;
    engine::Sprite* _portrait = nullptr;
};

// --- Rules ------------------------------------------------------------------------------------------------------

/// Step 201 (the first shortcut) is skipped when the held layout's second and third entries both hold an id above
/// 0; a layout not held, or one of fewer than three entries, never skips it.
bool skipsShortcutStep(int id, const std::optional<std::vector<int>>& layoutIds);
/// The steps whose rectangle keeps its distance to the right edge.
bool anchorsRight(int id);
/// The steps that complete by themselves after 5 s.
bool completesByItself(int id);
/// The screen rectangle of a step's "clickrect" for a window of `window` and UI scale `scale`; `missionStep` keeps
/// the plain window-relative place of a step that targets an item cell.
engine::Rect tutorialRect(const data::XTutorialData& step, engine::Size window, float scale, bool missionStep);
/// A touch ends a step: it moved at most 20 in x and in y, and `delay` seconds passed since the last accepted end.
bool completesStep(engine::Vec2 start, engine::Vec2 end, std::int64_t now, std::int64_t lastEnd, float delay);
