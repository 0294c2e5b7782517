/*
 * Keeps at most one delegate attached to text input and passes typed text and deletions to it.
 * Attaching and detaching go through one shared dispatcher, which asks the delegate's permission,
 * changes the pointer, runs the delegate's hooks and last tells the Director whether input is
 * active.
 */
#include "platform/engine/ime.h"

#include "platform/engine/director.h"

namespace engine {

IMEDelegate::IMEDelegate() = default;

IMEDelegate::~IMEDelegate() {
    IMEDispatcher::getInstance()->remove(this);
}

bool IMEDelegate::attachWithIME() {
    return IMEDispatcher::getInstance()->attach(this);
}

bool IMEDelegate::detachWithIME() {
    return IMEDispatcher::getInstance()->detach(this);
}

bool IMEDelegate::isAttachedWithIME() const {
    return IMEDispatcher::getInstance()->attached() == this;
}

IMEDispatcher* IMEDispatcher::getInstance() {
    static IMEDispatcher dispatcher;
    return &dispatcher;
}

bool IMEDispatcher::attach(IMEDelegate* delegate) {
    if (_attached == delegate) return true;
    if (!delegate->canAttachWithIME()) return false;
    if (_attached) {
        if (!_attached->canDetachWithIME()) return false;
        IMEDelegate* old = _attached;
        // Cleared before the hook, so the old delegate already reads as detached inside it.
        _attached = nullptr;
        old->didDetachWithIME();
    }
    _attached = delegate;
    delegate->didAttachWithIME();
    delegate->keyboardWillShow();
    Director::getInstance()->setTextInputActive(true);
    return true;
}

bool IMEDispatcher::detach(IMEDelegate* delegate) {
    if (_attached != delegate || !delegate->canDetachWithIME()) return false;
    _attached = nullptr;
    delegate->keyboardWillHide();
    delegate->didDetachWithIME();
    Director::getInstance()->setTextInputActive(false);
    return true;
}

// Runs no hooks and asks no permission: it is called from the base destructor, when the derived
// part is gone and virtual calls would reach the base versions.
void IMEDispatcher::remove(IMEDelegate* delegate) {
    if (_attached == delegate) {
        _attached = nullptr;
        Director::getInstance()->setTextInputActive(false);
    }
}

void IMEDispatcher::dispatchInsertText(std::string_view text) {
    if (_attached && !text.empty()) _attached->insertText(text);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (_attached) _attached->deleteBackward();
}

std::string IMEDispatcher::getContentText() const {
    return _attached ? _attached->getContentText() : std::string{};
}

}  // namespace engine
