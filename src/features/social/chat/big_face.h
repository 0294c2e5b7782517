#pragma once

#include <functional>
#include <string>

#include "ui/panel.h"

// The big-face picker that the HUD opens: the faces of the editor layout "ccs/chat/aniface.csb"; a face picked
// gives its animated markup to the HUD, which shows it over the own character. A touch beside the faces closes it.

class XBigFace : public XPanel {
public:
    static constexpr PanelTag kTag = 10017;
    static constexpr int kFaces = 39;
    static XBigFace* create();
    XBigFace();
    bool init() override;

    void setCallback(std::function<void(const std::string&)> callback) { _callback = std::move(callback); }
    /// The markup of a face of the layout; its delay from the talk-face table, 100 ms for a face the table lacks.
    static std::string faceMarkup(const std::string& name);
    void pick(const std::string& name);
    engine::Node* layout() const { return _layout; }

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    engine::Node* faceAt(engine::Vec2 point) const;

    engine::Node* _layout = nullptr;
    engine::Node* _pressed = nullptr;
    std::function<void(const std::string&)> _callback;
};
