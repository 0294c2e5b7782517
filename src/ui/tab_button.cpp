/*
 * Keeps one tab of a group pressed and reports the player's choice. A touch presses the tab at
 * once and remembers its former state; the release either restores that state or runs the
 * callback, resets the group and presses the tab again. XTabHost gives each tab a callback that
 * records the index and passes it to onSelect. Selection from code goes through setFocus, which
 * runs no callback.
 */
#include "ui/tab_button.h"

#include <algorithm>

XTabButton* XTabButton::create() {
    return engine::makeInit<XTabButton>();
}

XTabButton::~XTabButton() {
    // The group keeps plain pointers and may outlive this tab through the others, so the tab must
    // take itself out.
    if (_group) _group->deattach(this);
}

void XTabButton::setGroup(engine::Ptr<XTabButtonGroup> group) {
    if (group) group->attach(this);
    _group = std::move(group);
}

void XTabButton::setFocus() {
    // The reset also turns this tab normal, so it must come before the press.
    if (_group) _group->reset();
    setState(XButtonState::Pressed);
}

bool XTabButton::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!acceptsTouch(touch, false)) return false;
    forgetLastClick();  // a tap of its own between a click and the next
    _began = touch->getLocation();
    // Saved before the press, so that the release can tell a new choice from a tap on the selected
    // tab.
    _saved = getState();
    setState(XButtonState::Pressed);
    return true;
}

void XTabButton::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Ptr<XTabButton> hold(this);  // the screen may rebuild its tabs in the callback
    const engine::Vec2 end = touch->getLocation();
    // A move of more than 20 on either axis cancels the tap; exactly 20 still counts.
    if (std::fabs(end.x - _began.x) > 20 || std::fabs(end.y - _began.y) > 20) {
        _began = {-1, -1};
        setState(_saved);
        return;
    }
    // Keeps the group alive for the reset even if the callback gives the tab another one.
    engine::Ptr<XTabButtonGroup> group = _group;
    // Runs before the reset, so the former tab still reports isSelected() during the callback.
    if (_saved != XButtonState::Pressed && _callback) _callback(this);
    if (group) group->reset();
    setState(XButtonState::Pressed);
}

void XTabButtonGroup::deattach(XTabButton* tab) {
    const auto found = std::find(_tabs.begin(), _tabs.end(), tab);
    if (found != _tabs.end()) _tabs.erase(found);
}

void XTabButtonGroup::reset() {
    // Walks a copy, so a change to _tabs during setState can't break the loop.
    for (auto* tab : std::vector<XTabButton*>(_tabs)) {
        if (tab->isEnabled()) tab->setState(XButtonState::Normal);
    }
}

XTabHost* XTabHost::create(const std::vector<Tab>& tabs, engine::Vec2 origin, engine::Vec2 step,
                           std::function<void(int)> onSelect) {
    auto* host = engine::makeInit<XTabHost>();
    host->setAnchorPoint({0, 0});
    host->_group = XTabButtonGroup::create();
    host->_onSelect = std::move(onSelect);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        auto* tab = XTabButton::create();
        tab->setup(origin + step * static_cast<float>(i), tabs[i].normal, tabs[i].selected, "");
        tab->setGroup(host->_group);
        const int index = static_cast<int>(i);
        // The host is captured uncounted: it holds its tabs as children, and a counted pointer
        // back would keep both alive for good.
        tab->_callback = [host, index](engine::Node*) {
            host->_selected = index;
            if (host->_onSelect) host->_onSelect(index);
            return true;
        };
        host->addChild(tab);
        host->_tabs.push_back(tab);
    }
    if (!host->_tabs.empty()) {
        host->_tabs.front()->setFocus();
        host->_selected = 0;
    }
    return host;
}

void XTabHost::select(int index) {
    XTabButton* t = tab(index);
    if (t == nullptr) return;
    // Done even for the current index, which shows the tab pressed again without a call to
    // onSelect.
    t->setFocus();
    if (index == _selected) return;
    _selected = index;
    // The callback may drop the last other reference to the host, which owns the very function
    // being run.
    engine::Ptr<XTabHost> hold(this);
    if (_onSelect) _onSelect(index);
}

XTabButton* XTabHost::tab(int index) const {
    return index >= 0 && index < count() ? _tabs[static_cast<std::size_t>(index)] : nullptr;
}
