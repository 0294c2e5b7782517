#include "ui/layer_manager.h"

#include <algorithm>

#include "foundation/message_dispatcher.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/ime.h"
#include "ui/panel.h"

namespace {

/// A panel opened over a field takes the keyboard from it, so that what is typed while the panel is up does not
/// reach the field behind it. A field of the panel itself keeps it.
void takeKeyboardFromBehind(const XPanel* panel) {
    auto* field = engine::IMEDispatcher::getInstance()->attached();
    if (field == nullptr || panel->_keepsKeyboard) return;
    for (auto* node = dynamic_cast<const engine::Node*>(field); node != nullptr; node = node->getParent()) {
        if (node == panel) return;
    }
    field->detachWithIME();
}

}  // namespace

LayerManager* LayerManager::Instance() {
    // Kept for the whole run: held once here and never let go.
    static LayerManager* instance = [] {
        auto* manager = new LayerManager();
        intrusive_ptr_add_ref(manager);
        manager->init();
        manager->setContentSize(engine::Director::getInstance()->getWinSize());
        return manager;
    }();
    return instance;
}

void LayerManager::attachScene(engine::Scene* scene) {
    if (getParent() != nullptr) {
        removeAllChildren(true);
        removeFromParent(true);
        engine::Director::getInstance()->getActionManager().removeAllActions();
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
    // The panels of the old scene are gone from the screen; keeping them listed would let a detached dialog block
    // its tag for good (no message box ever again). They are let go at the end of the frame.
    for (auto& panel : _stack) engine::autoreleaseObject(panel.get());
    _stack.clear();
    if (scene != nullptr) scene->addChild(this, kZOrder);
    checkMaskDialogAndSetVisable();
}

void LayerManager::open(XPanel* panel) {
    if (panel == nullptr) return;
    if (!panel->_allowDuplicate) {
        for (auto& open : _stack) {
            if (open->getTag() == panel->getTag()) {
                open->setVisible(true);
                return;
            }
        }
    }
    takeKeyboardFromBehind(panel);
    const int kind = panel->_conflictWin;
    if (kind == 1 || kind == 3) _groupA.insert(panel->getTag());
    if (kind == 2 || kind == 3) _groupB.insert(panel->getTag());

    const float s = panel->getScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = panel->getContentSize();
    engine::Vec2 p = panel->_showPos;
    if (p == PANEL_POS_CENTER) p = {(960 - size.width) / 2, (640 - size.height) / 2};
    panel->setPosition({s * p.x + (window.width - 960 * s) / 2, s * p.y + (window.height - 640 * s) / 2});

    _stack.emplace_back(panel);
    addChild(panel, panel->_aboveDialogs ? 1 : 0);
    checkMaskDialogAndSetVisable();
}

void LayerManager::push(XPanel* panel) {
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        if ((*it)->_isPage) {
            (*it)->setVisible(false);
            break;
        }
    }
    open(panel);
}

void LayerManager::replace(XPanel* panel) {
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        if ((*it)->_isPage) {
            if (panel) panel->_isPage = true;
            close(it->get());
            break;
        }
    }
    open(panel);
}

void LayerManager::close(XPanel* panel) {
    if (panel == nullptr) return;
    const auto found = std::find_if(_stack.begin(), _stack.end(), [&](const auto& p) { return p.get() == panel; });
    if (found != _stack.end()) {
        engine::Ptr<XPanel> held = std::move(*found);
        _stack.erase(found);
        panel->removeFromParent(true);
        // The stack's reference goes at the end of the frame, so that a callback of the panel still runs on it.
        engine::autoreleaseObject(held.get());
    }
    checkMaskDialogAndSetVisable();
}

void LayerManager::pop(XPanel* panel) {
    close(panel);
    for (auto it = _stack.rbegin(); it != _stack.rend(); ++it) {
        if ((*it)->_isPage) {
            engine::Ptr<XPanel> page = *it;
            page->refresh();
            page->setVisible(true);
            break;
        }
    }
}

void LayerManager::closePanel(int tag) {
    // Walk a copy from the top: closing removes entries and may open others.
    const auto copy = _stack;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        if ((*it)->getTag() == tag && (*it)->getParent() == this) (*it)->close();
    }
}

void LayerManager::closeAllPanel() {
    closeAllPanel(std::vector<int>{});
}

void LayerManager::closeAllPanel(const std::vector<int>& keep) {
    const auto copy = _stack;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
        XPanel* panel = it->get();
        if (!panel->_isPage || panel->getParent() != this) continue;
        if (std::find(keep.begin(), keep.end(), panel->getTag()) != keep.end()) continue;
        panel->close();
    }
}

XPanel* LayerManager::getDialogByTag(int tag) const {
    for (const auto& panel : _stack) {
        if (panel->getTag() == tag) return panel.get();
    }
    return nullptr;
}

bool LayerManager::isHasSmallDialogOnly() const {
    bool small = false;
    for (const auto& panel : _stack) {
        if (!panel->isVisible()) continue;
        const engine::Size s = panel->getContentSize();
        if (s.width >= 960 && s.height >= 640) return false;
        if (s.width < 960 && s.height < 640) small = true;
    }
    return small;
}

void LayerManager::closeConflictWin(int kind) {
    auto closeGroup = [this](const std::set<int>& group) {
        for (int tag : group) {
            if (XPanel* panel = getDialogByTag(tag)) panel->close();
        }
    };
    if (kind == 1 || kind == 3) closeGroup(_groupA);
    if (kind == 2 || kind == 3) closeGroup(_groupB);
}

void LayerManager::checkMaskDialogAndSetVisable() {
    const bool page = std::any_of(_stack.begin(), _stack.end(), [](const auto& p) { return p->_isPage; });
    static int kOn = 1;
    CMessageDispatcher::Instance()->dispatchMsg(kEventPushMode, page ? &kOn : nullptr);
}
