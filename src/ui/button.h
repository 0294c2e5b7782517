#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/action.h"
#include "platform/engine/sprite.h"
#include "ui/control.h"
#include "ui/tap_guard.h"
#include "ui/text_node.h"

// The push button of every screen (three state pictures, a caption, a click callback, a filter, a guard against
// double clicks in whole seconds, a blinking marker, a click sound), its variants, and the check box.
//
// Every button also lets the quick taps that follow a click on its spot go by (ui/tap_guard.h), whichever button now
// lies there (only a button without a click guard takes quick taps of its own, as a stepper's plus must): Create where
// Leave was, the next mission's button where the last one was handed in, is not pressed by a double tap.

enum class XButtonState : int { Normal = 0, Pressed = 1, Disabled = 2 };
enum class XTextureResType : int { Image = 0, Frame = 1 };
enum class XTextFontType : int { TTF = 0, System = 1 };

/// The sound of every button click.
inline constexpr const char* kClickSound = "audio/internal/ui_open.wav";

class XButton : public XControl {
public:
    using Callback = std::function<bool(engine::Node* sender)>;

    static XButton* create();
    XButton();

    void setup(engine::Vec2 position, const std::string& normal, const std::string& pressed,
               const std::string& disabled, XTextureResType type = XTextureResType::Image);
    void setup(const engine::Rect& rect, const std::string& normal, const std::string& pressed,
               const std::string& disabled, XTextureResType type = XTextureResType::Image);
    void setup(const std::string& normal, const std::string& pressed, const std::string& disabled,
               XTextureResType type = XTextureResType::Image);
    void setTexture(XButtonState state, const std::string& name, XTextureResType type = XTextureResType::Image);
    /// The state draws no picture until a texture is set again.
    void clearTexture(XButtonState state);
    void setState(XButtonState state);
    XButtonState getState() const { return _state; }
    void setEnable(bool enabled);
    bool isEnabled() const { return _enabled; }

    void setString(const std::string& text, const std::string& font, float size, XTextFontType type,
                   engine::Color3B color, engine::Vec2 offset);
    void setString(const std::string& text);
    void setFontColor(engine::Color3B color);
    void setAlignment(XTextAlign h, XTextVAlign v);
    void setUnderline(bool on, const char* file);
    XTextNode* getLabel() const { return _label; }

    void bindTips(const std::string& file, engine::Vec2 position);
    /// Binds the dot to the button's top-right corner, where it stays clear of a centred caption.
    void bindCornerTips(const std::string& file);
    void showTips(bool show);
    engine::Sprite* tips() const { return _tips; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// How long after a click, and how near its spot, a tap that begins is taken for the second of a double tap.
    static constexpr std::int64_t kDoubleTapMillis = XTapGuard::kMillis;
    static constexpr float kDoubleTapReach = XTapGuard::kReach;
    /// Forgets the last click, so that the next tap is nobody's second (a tap on a tab, a new scene of a test).
    static void forgetLastClick();

    Callback _callback;
    std::function<bool(engine::Node* sender)> _touchFilter;
    bool _enabled = true;
    int _clickInterval = 1;

protected:
    /// The visible/enabled/hit/filter tests of a touch begin, without the clipping test when `clip` is false.
    bool acceptsTouch(engine::Touch* touch, bool clip);
    void refreshUnderline();
    void loadInto(engine::Sprite* sprite, const std::string& name, XTextureResType type);

    engine::Sprite* _sprites[3] = {nullptr, nullptr, nullptr};
    engine::Vec2 _began;
    XTextNode* _label = nullptr;
    XButtonState _state = XButtonState::Normal;
    engine::Color3B _fontColor = engine::Color3B::BLACK;
    bool _underlineOn = false;
    engine::Sprite* _underline = nullptr;
    std::int64_t _lastClick = 0;
    engine::Sprite* _tips = nullptr;
    /// Drops the quick taps after a click: such a touch ends without a click.
    XTapGuard _tapGuard;
};

/// The centre of a dot on a button of that size: on its top edge, a little in from its right one, so the dot sits
/// over the frame's corner with most of itself beyond the button, clear of a centred caption.
engine::Vec2 cornerTipsCentre(const engine::Size& button);

/// A button with a looping attention animation and two blink modes.
class XAniButton : public XButton {
public:
    static XAniButton* create();
    void bindAni(engine::Animate* animate, bool visible);
    void bindAni(engine::Animate* animate, engine::Size size, bool visible, int z);
    void showAni(bool show);
    void removeAni();
    void setAlphaBlink(bool on);
    void setSwitchBlink(bool on);

private:
    engine::Sprite* _ani = nullptr;
    bool _phase = false;
};

/// A button that repeats its callback every 0.125 s while held.
class XRunButton : public XButton {
public:
    static XRunButton* create();
    bool init() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool _held = false;
};

/// A button that lets the touch go on to what lies behind it.
class XNoSwallowTouchesButton : public XButton {
public:
    static XNoSwallowTouchesButton* create();
    bool init() override;
};

class XCheckBox : public XControl {
public:
    static XCheckBox* create();

    virtual void setup(const engine::Rect& rect, const char* unchecked, const char* checked, const char* disabled);
    virtual void setup(engine::Vec2 position, const char* unchecked, const char* checked, const char* disabled);
    void setSelected(bool selected);
    bool getSelected() const { return _selected; }
    bool isEnabled() const { return _enabled; }
    void setEnable(bool enabled);
    void setTarget(std::function<void(engine::Node*)> target) { _target = std::move(target); }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    std::function<void(engine::Node*)> _target;
    engine::Sprite* _unchecked = nullptr;
    engine::Sprite* _checked = nullptr;
    engine::Sprite* _disabled = nullptr;
    bool _selected = false;
    bool _enabled = true;
};
