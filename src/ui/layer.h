#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/list.h"
#include "ui/tab_button.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

// Layers, the base of every screen and row, with the one-line builders that screens are written in; and the small
// pieces around them: the modal colour mask, two-state row backgrounds, the touch blocker, the sprite and the
// scene that carries the dialog stack.

/// A label's look: size, colour, font (empty: the application's TTF font) and anchor.
struct XLabelStyle {
    float size = 24;
    engine::Color3B color = engine::Color3B::WHITE;
    std::string font;
    engine::Vec2 anchor{0, 0};
    engine::Size box{};
    XTextAlign align = XTextAlign::Left;
};

/// Where a widget goes: a point of its parent and the point of the widget that stands there (its lower-left corner
/// unless said otherwise). A plain point converts to it.
struct XPlace {
    engine::Vec2 position;
    engine::Vec2 anchor{0, 0};
    constexpr XPlace(engine::Vec2 p) : position(p) {}  // NOLINT: a point is a place
    constexpr XPlace(float x, float y) : position(x, y) {}
    constexpr XPlace(engine::Vec2 p, engine::Vec2 a) : position(p), anchor(a) {}
};
/// The widget's centre at the point.
constexpr XPlace centre(float x, float y) {
    return XPlace({x, y}, {0.5f, 0.5f});
}

class XRichEdit;

/// The two or three pictures of a button, in the order normal, pressed, disabled.
struct XButtonPictures {
    std::string normal;
    std::string pressed;
    std::string disabled;
};

class XLayer : public XControl {
public:
    static XLayer* create();
    ~XLayer() override;

    /// A plain layer lets touches through: it registers no listener.
    bool init() override;
    /// A picture at (0, 0) whose size becomes the layer's.
    void addBackground(const std::string& file);
    /// A picture at (0, 0) over the background; the size stays.
    void addFrame(const std::string& file);

    // --- One-line builders ----------------------------------------------------------------------------------
    /// A picture with its lower-left corner at the position.
    engine::Sprite* addPicture(const std::string& file, XPlace place, int z = 0);
    /// A text; the style's font empty takes the application's TTF font.
    XTextNode* addLabel(const std::string& text, XPlace place, const XLabelStyle& style = {});
    /// A text of the text table.
    XTextNode* addLabel(TextId id, XPlace place, const XLabelStyle& style = {});
    /// A button of the pictures at the position, calling the member function on a click.
    template <class T>
    XButton* addButton(const XButtonPictures& pictures, XPlace place, void (T::*onClick)()) {
        T* self = static_cast<T*>(this);
        return addButton(pictures, place, std::function<void()>([self, onClick] { (self->*onClick)(); }));
    }
    XButton* addButton(const XButtonPictures& pictures, XPlace place, std::function<void()> onClick);
    /// A button with a caption of the text table drawn over its picture.
    XButton* addTextButton(const XButtonPictures& pictures, XPlace place, TextId caption, std::function<void()> onClick,
                           const XLabelStyle& style = {});
    /// A read-only rich text box in the rectangle, in the application's TTF font.
    XRichEdit* addRichEdit(const engine::Rect& area, unsigned fontSize = 24, unsigned color = 0xFFFFFF);
    /// A row of tabs from `origin`, each `step` further, calling `onSelect(index)` when another is picked.
    XTabHost* addTabs(const std::vector<XTabHost::Tab>& tabs, engine::Vec2 origin, engine::Vec2 step,
                      std::function<void(int)> onSelect);
    /// A scrolling list in the rectangle with rows of the size; `columns` cells per row.
    CCXList* addList(const engine::Rect& area, engine::Size rowSize, int columns = 1, engine::Size spacing = {});

    /// Registers a member function for its message type; the registration ends with this node.
    template <class T, class Msg>
    void listen(void (T::*method)(const Msg&)) {
        listenWith(subscriptions(), static_cast<T*>(this), method);
    }
    /// Registers a callback for a local event; it ends with this node.
    void listen(const std::string& event, std::function<void(void*)> callback) {
        subscriptions().on(event, std::move(callback));
    }

protected:
    engine::Sprite* _background = nullptr;
    engine::Sprite* _frame = nullptr;
};

/// Builds a screen in its two phases: constructed with the arguments, then `init()`; autoreleased, null when init
/// fails. `createScreen<XHelp>()->show()`. A screen whose init fails listens no more: it lives on until the frame
/// ends, and the answer to a request that its constructor sent may come before then.
template <class T, class... Args>
T* createScreen(Args&&... args) {
    T* screen = engine::make<T>(std::forward<Args>(args)...);
    if (screen->init()) return screen;
    screen->subscriptions().clear();
    return nullptr;
}

/// A colour layer that swallows every touch: the modal mask behind a panel.
class XLayerColor : public engine::LayerColor {
public:
    static XLayerColor* create(engine::Color4B color);
    ~XLayerColor() override;

private:
    engine::Ptr<engine::EventListenerTouchOneByOne> _listener;
};

/// A row background with a normal and a selected picture; users show one or the other.
class XSelectLayer : public XControl {
public:
    static XSelectLayer* create();
    bool init() override;
    void setTexture(const std::string& normal, const std::string& selected);
    void setSelected(bool selected);

    engine::Sprite* _normal = nullptr;
    engine::Sprite* _selected = nullptr;
};

/// The common row background of several lists, with a centred black label.
class XCommonSelectLayer : public XSelectLayer {
public:
    static XCommonSelectLayer* create();
    bool init() override;

    XTextNode* _label = nullptr;
};

/// Blocks every touch while it is shown.
class XSplashLayer : public XControl {
public:
    static XSplashLayer* create();
    bool ccxTouchBegan(engine::Touch*, engine::Event*) override { return true; }
};

/// A sprite made the usual ways; null when the picture or frame is missing.
class XSprite : public engine::Sprite {
public:
    static XSprite* create();
    static XSprite* create(const std::string& file);
    static XSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static XSprite* createWithSpriteFrameName(const std::string& name);
};

/// The scene of every top-level screen: it carries the dialog stack.
class XBaseScene : public engine::Scene {
public:
    static XBaseScene* create();
};
