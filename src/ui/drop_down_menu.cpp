/*
 * Entries are only collected until show() lays them out, attaches them and sizes the menu before
 * the panel opens. Afterwards each entry answers touches itself without swallowing them, so what
 * lies behind it can get the same touch.
 */
#include "ui/drop_down_menu.h"

XDropDownButton* XDropDownButton::create() {
    return engine::makeInit<XDropDownButton>();
}

bool XDropDownButton::init() {
    registerTouchListener(false, false);
    return true;
}

bool XDropDownButton::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    const engine::Vec2 local = convertToNodeSpace(p);
    const engine::Size s = getContentSize();
    // The edges count as hits, and the 40 x 40 minimum doesn't apply here. The filter is asked
    // last, only for a touch that passed every other test.
    if (!(isVisible() && isAncestorsVisible(this) && _enabled && local.x >= 0 && local.y >= 0 && local.x <= s.width &&
          local.y <= s.height && isClippingParentContainsPoint(p) && (!_touchFilter || _touchFilter(this))))
        return false;
    // A touch the guard takes is claimed, but the button doesn't turn pressed.
    if (_tapGuard.began(p, this)) return true;
    _began = p;
    setState(XButtonState::Pressed);
    return true;
}

XDropDownMenu* XDropDownMenu::create() {
    return engine::makeInit<XDropDownMenu>();
}

void XDropDownMenu::show() {
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        XDropDownButton* entry = _entries[i].get();
        // With three entries 50 high, the first gets y 100 and the last 0.
        entry->setPositionY(static_cast<float>(n - 1 - i) * entry->getContentSize().height);
        addChild(entry);
    }
    if (n > 0) {
        const engine::Size first = _entries.front()->getContentSize();
        setContentSize({first.width, static_cast<float>(n) * first.height});
    }
    XPanel::show();
}

float XDropDownMenu::getMenuButtonHeight() const {
    return _entries.empty() ? 0 : static_cast<float>(_entries.size()) * _entries.front()->getContentSize().height;
}

bool XDropDownMenu::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    XPanel::ccxTouchBegan(touch, event);  // the panel's own touch, outside its frame too
    return isVisible();
}
