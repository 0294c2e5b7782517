#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/panel.h"
#include "ui/toast.h"

// Three ways of telling the player something: the floating toast (queued, one started every 0.3 s), the modal
// message box with OK and cancel, and the scrolling notice strip of the game screen.

class XTimerTips : public engine::Node {
public:
    static constexpr int kZOrder = 99999999;
    static XTimerTips* Instance();

    /// Hangs the toasts over the scene and starts the tick.
    void AttachScene(engine::Node* scene);
    void DeAttachScene();
    /// Queues a text; dropped while not attached or during a story sequence.
    void showTips(const std::string& text);

    const std::vector<std::string>& queue() const { return _queue; }

private:
    void tick();
    std::vector<std::string> _queue;
    engine::Node* _holder = nullptr;
};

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

class XMarqueeTips : public XLayer {
public:
    static constexpr int kZOrder = 11111110;
    static XMarqueeTips* instance;

    static XMarqueeTips* create();
    XMarqueeTips();
    ~XMarqueeTips() override;

    void AttachScene(engine::Node* scene);
    void DeAttachScene();
    void showTips(const std::string& markup);
    bool isActive() const { return _active; }
    const std::vector<std::string>& queue() const { return _queue; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void tick();
    bool _active = false;
    bool _dragging = false;
    std::vector<std::string> _queue;
};
