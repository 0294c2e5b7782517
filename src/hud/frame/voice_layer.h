#pragma once

#include <string>

#include "features/social/chat/voice_recorder.h"
#include "ui/layer.h"

/// The HUD's hold-to-talk voice button beside the chat strip: a held recording goes to the map channel. While the
/// chat panel or the friend panel is open, those panels record for themselves and this button's reports are
/// ignored.
class XVoiceLayer : public XLayer, public XVoiceHolder {
public:
    static XVoiceLayer* create();
    XVoiceLayer();
    ~XVoiceLayer() override;
    bool init() override;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    void sendVoice(const std::string& text) override;

private:
    engine::Sprite* _image = nullptr;
    engine::Sprite* _indicator = nullptr;
};
