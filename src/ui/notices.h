#pragma once

#include <string>
#include <vector>

#include "ui/layer.h"

// Two of the ways of telling the player something: the floating toast (queued, one started every 0.3 s) and the
// scrolling notice strip of the game screen; ui/tips.h has the modal message box.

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
