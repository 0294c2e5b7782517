/*
 * Passes a panel's opening and closing to the shared LayerManager and builds its usual furniture.
 * After init, a panel goes on the stack through show, push or replace, and both the close button
 * and a closing tap end in the virtual close. Push also marks the panel as a page, and close reads
 * that mark to choose between pop and close on the manager.
 */
#include "ui/panel.h"

#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "ui/layer_manager.h"
#include "ui/ui_environment.h"

XPanel::XPanel() {
    setTag(0);
}

// `_conflictWin` is read here, so it has to be set before init runs; changing it afterwards closes
// nothing by itself.
bool XPanel::init() {
    registerTouchListener(true);
    LayerManager::Instance()->closeConflictWin(_conflictWin);
    setScale(uiEnvironment().uiScale);
    return true;
}

void XPanel::show() {
    LayerManager::Instance()->open(this);
}

void XPanel::push() {
    _isPage = true;
    LayerManager::Instance()->push(this);
}

void XPanel::replace() {
    LayerManager::Instance()->replace(this);
}

void XPanel::close() {
    // Keeps the panel alive to the end of this method, even if the manager drops the last other
    // reference.
    engine::Ptr<XPanel> hold(this);
    if (_isPage) {
        LayerManager::Instance()->pop(this);
    } else {
        LayerManager::Instance()->close(this);
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void XPanel::conflict(ConflictWin kind) {
    LayerManager::Instance()->closeConflictWin(kind);
}

bool XPanel::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (_touchClose) _closeTap.began(touch->getLocation(), this);
    return XLayer::ccxTouchBegan(touch, event);
}

void XPanel::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    // The guard is asked first, so it hears of every release, even with `_touchClose` off; true
    // means the touch is dropped.
    if (_closeTap.ended(touch->getLocation()) || !_touchClose) return;
    closedByTap(touch->getLocation());
}

void XPanel::closedByTap(engine::Vec2 place) {
    // What lies behind must not take the next quick tap on that spot either.
    XTapGuard::clicked(place, this);
    close();
}

void XPanel::addIcon(engine::Vec2 position, const std::string& file) {
    addTitle(position, file);
}

void XPanel::addTitle(engine::Vec2 position, const std::string& file) {
    auto* sprite = engine::Sprite::create(file);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(position);
    addChild(sprite);
}

XButton* XPanel::addCloseButton(engine::Vec2 position, const std::string& normal, const std::string& pressed,
                                const std::string& disabled, XTextureResType type) {
    auto* button = XButton::create();
    button->setup(position, normal, pressed, disabled, type);
    button->_callback = [this](engine::Node*) {
        close();
        return true;
    };
    addChild(button, 1000);
    return button;
}

// Measured from the panel's current size, which must be settled first. For a centred 600 x 400
// panel at scale 1 in a 1136 x 640 window the mask starts at (-268, -120), the window's corner,
// and the order -1000 puts it behind the panel's content.
void XPanel::addMaskLayer(engine::Color4B color) {
    const engine::Size size = getContentSize();
    if (LayerManager::Instance()->isHasSmallDialogOnly() && (size.width < 960 || size.height < 640)) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* mask = XLayerColor::create(color);
    mask->setContentSize(win);
    mask->setScale(2);
    mask->setAnchorPoint({0, 0});
    mask->setPosition({-(win.width - size.width) / 2, -(win.height - size.height) / 2});
    addChild(mask, -1000);
}

void XPanel::dressFullScreen(const std::string& background, const std::string& title) {
    addBackground(background);
    if (!title.empty()) addTitle(PANEL_POS_TITLE, title);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
}

void XPanel::dressSmall(const std::string& background, engine::Vec2 closeAt) {
    addBackground(background);
    addMaskLayer(kMaskColor);
    _showPos = PANEL_POS_CENTER;
    // A negative x, as in the default, means no close button.
    if (closeAt.x >= 0) addCloseButton(closeAt, kCloseNormal, kClosePressed, "");
}
