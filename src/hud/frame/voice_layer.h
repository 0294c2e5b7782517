#pragma once

#include "ui/layer.h"

/// The hold-to-talk voice button beside the chat strip. It is an empty layer until chat is built, so that the HUD
/// keeps its shape around it.
class XVoiceLayer : public XLayer {
public:
    static XVoiceLayer* create();
};
