/*
 * Assembles screens from small descriptions: the add methods create a node, place it and attach it
 * to the layer. Fixed z values settle what covers what: labels get 1, lists and rich edits 5,
 * buttons and tabs 10, and pictures the caller's value. The other classes supply a colour layer
 * that stops touches, a picture with two states, and sprite and scene factories that return null
 * on failure where they check for it.
 */
#include "ui/layer.h"

#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "ui/font_manager.h"
#include "ui/language_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"

XLayer* XLayer::create() {
    return engine::makeInit<XLayer>();
}

XLayer::~XLayer() {
    // Sweeps the whole cache, not just this layer's pictures; a texture dropped here is loaded
    // again at its next use.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

// The base init() isn't called, so the touch listener it would register is missing; a derived
// layer that needs touches must register its own.
bool XLayer::init() {
    return true;
}

void XLayer::addBackground(const std::string& file) {
    _background = engine::Sprite::create(file);
    _background->setAnchorPoint({0, 0});
    _background->setPosition({0, 0});
    addChild(_background);
    // The background gives the layer its size; addFrame() leaves that size alone.
    setContentSize(_background->getContentSize());
}

void XLayer::addFrame(const std::string& file) {
    _frame = engine::Sprite::create(file);
    _frame->setAnchorPoint({0, 0});
    _frame->setPosition({0, 0});
    addChild(_frame);
}

engine::Sprite* XLayer::addPicture(const std::string& file, XPlace place, int z) {
    auto* sprite = engine::Sprite::create(file);
    sprite->setAnchorPoint(place.anchor);
    sprite->setPosition(place.position);
    addChild(sprite, z);
    return sprite;
}

XTextNode* XLayer::addLabel(const std::string& text, XPlace place, const XLabelStyle& style) {
    auto* label = XTextNode::create(text, style.font.empty() ? XFontManager::TTFFont() : style.font, style.size,
                                    style.box, style.align, XTextVAlign::Center);
    label->setTextColor(engine::Color4B(style.color));
    // An anchor of (0, 0) in the place counts as not given and yields to the style's. A label
    // anchored at its bottom left therefore needs (0, 0) in the style as well.
    label->setAnchorPoint(place.anchor == engine::Vec2{0, 0} ? style.anchor : place.anchor);
    label->setPosition(place.position);
    addChild(label, 1);
    return label;
}

XTextNode* XLayer::addLabel(TextId id, XPlace place, const XLabelStyle& style) {
    // The text is looked up once, so a table loaded later doesn't change labels that already
    // exist.
    return addLabel(XLanguageManager::Instance()->getText(id.value), place, style);
}

XButton* XLayer::addButton(const XButtonPictures& pictures, XPlace place, std::function<void()> onClick) {
    auto* button = XButton::create();
    button->setup(pictures.normal, pictures.pressed, pictures.disabled, XTextureResType::Image);
    // Read after setup(), which gives the button its pictures.
    const engine::Size size = button->getContentSize();
    // The button's own anchor stays as it is and the requested one becomes an offset: a 100 x 40
    // button placed at (200, 100) with anchor (0.5, 0.5) goes to (150, 80).
    button->setPosition(place.position - engine::Vec2{size.width * place.anchor.x, size.height * place.anchor.y});
    button->_callback = [onClick = std::move(onClick)](engine::Node*) {
        // Calling an empty std::function throws, so a button without an action is tested for here.
        if (onClick) onClick();
        return true;
    };
    addChild(button, 10);
    return button;
}

XButton* XLayer::addTextButton(const XButtonPictures& pictures, XPlace place, TextId caption,
                               std::function<void()> onClick, const XLabelStyle& style) {
    // The button is already placed by its own size when the caption arrives, so the caption's
    // length doesn't move it.
    XButton* button = addButton(pictures, place, std::move(onClick));
    button->setString(XLanguageManager::Instance()->getText(caption.value),
                      style.font.empty() ? XFontManager::TTFFont() : style.font, style.size, XTextFontType::TTF,
                      style.color, {0, 0});
    return button;
}

CCXList* XLayer::addList(const engine::Rect& area, engine::Size rowSize, int columns, engine::Size spacing) {
    auto* list = CCXList::create();
    list->setup(area, columns, rowSize, spacing.width, spacing.height);
    addChild(list, 5);
    return list;
}

XRichEdit* XLayer::addRichEdit(const engine::Rect& area, unsigned fontSize, unsigned color) {
    auto* edit = XRichEdit::create();
    edit->setup("", area.size, XFontManager::TTFFont(), fontSize, color);
    edit->setPosition(area.origin);
    addChild(edit, 5);
    return edit;
}

XTabHost* XLayer::addTabs(const std::vector<XTabHost::Tab>& tabs, engine::Vec2 origin, engine::Vec2 step,
                          std::function<void(int)> onSelect) {
    auto* host = XTabHost::create(tabs, origin, step, std::move(onSelect));
    addChild(host, 10);
    return host;
}

XLayerColor* XLayerColor::create(engine::Color4B color) {
    auto* layer = engine::make<XLayerColor>();
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    layer->initWithColor(color, size.width, size.height);
    layer->_listener = engine::EventListenerTouchOneByOne::create();
    // Claims a touch without testing its position; with swallowing on, nothing behind the layer
    // receives it.
    layer->_listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    layer->_listener->setSwallowTouches(true);
    // Scene graph priority asks nodes in front first, so controls drawn above this layer still get
    // their touches.
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(layer->_listener.get(),
                                                                                                 layer);
    return layer;
}

XLayerColor::~XLayerColor() {
    // The listener is tied to this node and must leave the dispatcher with it. It is null when the
    // layer wasn't made by create().
    if (_listener) engine::Director::getInstance()->getEventDispatcher().removeEventListener(_listener.get());
}

XSelectLayer* XSelectLayer::create() {
    return engine::makeInit<XSelectLayer>();
}

// Both pictures stay attached and setSelected() only swaps their visibility, so one of them shows
// at a time, at first the normal one.
bool XSelectLayer::init() {
    _normal = engine::Sprite::create();
    _selected = engine::Sprite::create();
    for (auto* s : {_normal, _selected}) {
        s->setAnchorPoint({0, 0});
        s->setPosition({0, 0});
        addChild(s);
    }
    _selected->setVisible(false);
    return true;
}

// Leaves the layer's content size alone; whoever sets the pictures must set it too if it matters.
void XSelectLayer::setTexture(const std::string& normal, const std::string& selected) {
    _normal->setTexture(normal);
    _selected->setTexture(selected);
}

void XSelectLayer::setSelected(bool selected) {
    _normal->setVisible(!selected);
    _selected->setVisible(selected);
}

XCommonSelectLayer* XCommonSelectLayer::create() {
    return engine::makeInit<XCommonSelectLayer>();
}

bool XCommonSelectLayer::init() {
    // Must come first, as it creates the two sprites that setTexture() fills.
    XSelectLayer::init();
    setTexture("data/commonui/textbg1.png", "data/commonui/textbg2.png");
    // Read once the picture is set, since the sprite was created without one. The size is taken
    // from the normal picture only.
    const engine::Size size = _normal->getContentSize();
    setContentSize(size);
    _label = XTextNode::create("", XFontManager::TTFFont(), 30, {250, 36}, XTextAlign::Center, XTextVAlign::Center);
    _label->setAnchorPoint({0.5f, 0.5f});
    _label->setPosition({size.width / 2, size.height / 2});
    _label->setTextColor({0, 0, 0, 255});
    // Added after the two sprites at the same z, so the text is drawn over them.
    addChild(_label);
    return true;
}

XSplashLayer* XSplashLayer::create() {
    return engine::makeInit<XSplashLayer>();
}

XSprite* XSprite::create() {
    auto* sprite = engine::make<XSprite>();
    sprite->init();
    return sprite;
}

XSprite* XSprite::create(const std::string& file) {
    auto* sprite = engine::make<XSprite>();
    // Null tells the caller that the file gave no sprite; the overload without a file doesn't
    // check its init().
    return sprite->initWithFile(file) ? sprite : nullptr;
}

XSprite* XSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    // Lets createWithSpriteFrameName() pass its lookup straight on: a null frame gives a null
    // sprite.
    if (frame == nullptr) return nullptr;
    auto* sprite = engine::make<XSprite>();
    return sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

XSprite* XSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

XBaseScene* XBaseScene::create() {
    auto* scene = engine::makeInit<XBaseScene>();
    // Only a scene whose init() succeeded is attached, so the manager is never handed null from
    // here.
    if (scene) LayerManager::Instance()->attachScene(scene);
    return scene;
}
