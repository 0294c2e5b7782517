#pragma once

#include <string>
#include <string_view>
#include <vector>

// Typed text. A control that takes text is an IMEDelegate; the dispatcher sends the window's text input to the one
// attached (the soft keyboard on a phone), Backspace as deleteBackward and Return as "\n".

namespace engine {

class IMEDelegate {
public:
    IMEDelegate();
    virtual ~IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    /// Asks to receive the text; true when attached.
    virtual bool attachWithIME();
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

    virtual bool canAttachWithIME() { return true; }
    virtual bool canDetachWithIME() { return true; }
    virtual void didAttachWithIME() {}
    virtual void didDetachWithIME() {}
    virtual void insertText(std::string_view /*text*/) {}
    virtual void deleteBackward() {}
    virtual void keyboardWillShow() {}
    virtual void keyboardWillHide() {}
    virtual std::string getContentText() { return {}; }
};

class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    void dispatchInsertText(std::string_view text);
    void dispatchDeleteBackward();
    IMEDelegate* attached() const { return _attached; }
    std::string getContentText() const;

private:
    friend class IMEDelegate;
    bool attach(IMEDelegate* delegate);
    bool detach(IMEDelegate* delegate);
    void remove(IMEDelegate* delegate);

    IMEDelegate* _attached = nullptr;
};

}  // namespace engine
