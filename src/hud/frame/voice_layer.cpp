/*
 * Connects a touch button to the voice recorder and sends the resulting text to the map chat. init
 * builds the picture and the indicator and attaches them to the recorder; the touch handlers then
 * pass each touch on to it and switch the picture to match.
 */
#include "hud/frame/voice_layer.h"

#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_panel.h"
#include "features/social/social_tags.h"
#include "platform/engine/caches.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"

namespace {

constexpr const char* kNormal = "data_uiframe_mainui_chat1.png";
constexpr const char* kPressed = "data_uiframe_mainui_chat2.png";
constexpr const char* kSheet = "plist/uiframe/mainui_chat_0.plist";

}  // namespace

XVoiceLayer* XVoiceLayer::create() {
    return createScreen<XVoiceLayer>();
}

XVoiceLayer::XVoiceLayer() : XVoiceHolder(this, Form::Channel) {
    // The dialogs are looked up at each call, so opening or closing one of these panels needs no
    // notice to this layer.
    recorder()->ignoreReports = [] {
        auto* stack = LayerManager::Instance();
        return stack->getDialogByTag(XChatFullLayer::kTag) != nullptr ||
               stack->getDialogByTag(social::kTagFriendPanel) != nullptr;
    };
}

void XVoiceLayer::sendVoice(const std::string& text) {
    XChatManager::Instance()->sendChatMessage(text, kChatMap);
}

XVoiceLayer::~XVoiceLayer() = default;

bool XVoiceLayer::init() {
    if (!XLayer::init()) return false;
    // The sheet has to be loaded before a sprite can be made from one of its frame names.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    _image = engine::Sprite::createWithSpriteFrameName(kNormal);
    // An empty sprite stands in when the frame is missing, because the code below and the touch
    // handlers use _image without a check.
    if (!_image) _image = engine::Sprite::create();
    _image->setAnchorPoint({0, 0});
    addChild(_image);
    setContentSize(_image->getContentSize());
    _indicator = engine::Sprite::create();
    _indicator->setPosition({480, 320});
    addChild(_indicator, 20);
    auto* time = XTextNode::create("", XFontManager::TTFFont(), 26);
    time->setTextColor({255, 0, 0, 255});
    time->setPosition({149, 75});
    _indicator->addChild(time, 1);
    recorder()->attach(_image, "", "", _indicator, time);
    registerTouchListener(true);
    return true;
}

// Declines the touch when the button or one of its ancestors is hidden, before the recorder hears
// of it. The pressed picture appears only once the recorder has accepted the position.
bool XVoiceLayer::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    if (!recorder()->touchBegan(touch->getLocation())) return false;
    if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kPressed))
        _image->setSpriteFrame(frame);
    return true;
}

void XVoiceLayer::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    recorder()->touchMoved(touch->getLocation());
    // A move can end the recording, in which case the button returns to its normal picture while
    // the finger is still down.
    if (!recorder()->recording()) {
        if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kNormal))
            _image->setSpriteFrame(frame);
    }
}

// Restores the normal picture whatever became of the recording.
void XVoiceLayer::ccxTouchEnded(engine::Touch*, engine::Event*) {
    recorder()->touchEnded();
    if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kNormal))
        _image->setSpriteFrame(frame);
}
