#include "hud/frame/voice_layer.h"

XVoiceLayer* XVoiceLayer::create() {
    return createScreen<XVoiceLayer>();
}
