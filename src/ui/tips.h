#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/panel.h"
#include "ui/toast.h"

// The modal message box with OK and cancel, and the boxes whose OK leads to the shop (ui/notices.h has the floating
// toasts and the notice strip, ui/toast.h the one-line ways of showing either).

enum TipsBtn : int { TIPS_OK = 0, TIPS_OK_CANCEL = 1 };

class XTipsLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 81001;
    static XTipsLayer* create();
    XTipsLayer() { setTag(kTag); }

    bool init() override;
    void setup(const std::string& text, int buttons, std::function<void()> onOk, std::function<void()> onCancel);
    bool onButtonClickAskOk(engine::Node* sender);
    bool onButtonClickAskCancel(engine::Node* sender);
    /// Holds the opening of a screen that would stand over the box until the box is answered or closed; it opens
    /// after the answer's own callback.
    void openAfterClose(std::function<void()> open) { _afterClose.push_back(std::move(open)); }
    void close() override;

    XButton* okButton() const { return _ok; }
    XButton* cancelButton() const { return _cancel; }
    XTextNode* messageLabel() const { return _message; }

protected:
    XButton* _ok = nullptr;
    XButton* _cancel = nullptr;
    XTextNode* _message = nullptr;
    std::function<void()> _onOk;
    std::function<void()> _onCancel;

private:
    bool answer(const std::function<void()>& callback);
    std::vector<std::function<void()>> _afterClose;
};

/// The box whose OK leads to the shop's recharge page.
class XRechargeTipsLayer : public XTipsLayer {
public:
    static constexpr PanelTag kTag = 81002;
    static XRechargeTipsLayer* create();
    XRechargeTipsLayer() { setTag(kTag); }
    bool init() override;
};

/// The box whose OK leads to the shop's mall when stamina is short.
class XBuyTiliTipsLayer : public XTipsLayer {
public:
    static constexpr PanelTag kTag = 81003;
    static XBuyTiliTipsLayer* create();
    XBuyTiliTipsLayer() { setTag(kTag); }
    bool init() override;
};
