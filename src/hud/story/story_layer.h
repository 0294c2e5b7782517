#pragma once

#include <string>

#include "ui/button.h"
#include "ui/layer.h"

// The story player over the HUD: it runs a cut-scene script event by event (the script defines "eventsAmount",
// "eventDelayTime" and "parseEvent"), draws the letterbox bands, the talk box with the speaker's bust, name and
// line, the "click" hint and the skip-all button, and swallows every touch while it is shown. Only a relative
// "script/....lua" path is played, and a script that fails ends the story and leaves story mode, so that a broken
// story never leaves the HUD hidden.

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class XStoryLayer : public XLayer {
public:
    static inline XStoryLayer* instance = nullptr;

    static XStoryLayer* create();
    XStoryLayer();
    ~XStoryLayer() override;
    XStoryLayer(const XStoryLayer&) = delete;
    XStoryLayer& operator=(const XStoryLayer&) = delete;

    bool init() override;

    /// Plays a story script: a relative "script/....lua" path without ".."; any other path plays nothing.
    void playScript(const std::string& file) { load(file); }
    /// Runs the script file, then starts at its first event.
    void load(const std::string& file);
    void next();
    void scriptStep();
    void skip();
    void skipAll();
    void showStoryPanel(bool visible);
    /// Texts are GBK bytes, as the scripts hand them in.
    void spriteBustTalk(const std::string& name, int bustId, const std::string& content);
    void spritePearlTalk(const std::string& name, int bustId, const std::string& content);
    bool OnButtonClickSkip(engine::Node* sender);
    bool OnButtonClickSkipAll(engine::Node* sender);
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// One step of the typewriter.
    void lableAction(float dt);

    /// The script failed: the story ends at once with all that its last event would have cleaned up.
    void abortStory();

    int _eventIndex = 0;
    engine::Sprite* _clickHint = nullptr;
    XButton* _buttonSkipAll = nullptr;
    engine::Sprite* _bandTop = nullptr;
    XButton* _buttonNext = nullptr;
    engine::Sprite* _spriteBust = nullptr;
    engine::Sprite* _spriteNamePlate = nullptr;
    engine::Label* _labelName = nullptr;
    engine::Label* _labelContent = nullptr;
    std::string _typedText;
    int _typedCount = 0;
    std::string _speaker = "-1";
    float _scaleX = 1;
    float _scaleY = 1;

private:
    void changeSpeaker(const std::string& name, int bustId);
    void stopTyping();
    /// Leaves story mode and clears the story's sprites and effects.
    void endStoryMode();
};

/// The bytes of a GBK line shown after the typewriter's step at `count`: up to `count` inclusive, a double-byte
/// character never cut in half. `count` moves on past the second byte of a pair that starts at it.
std::string typedPrefix(const std::string& text, int& count);
