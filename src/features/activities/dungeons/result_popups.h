#pragma once

#include "ui/panel.h"

// The two pop-ups that close every instanced fight: the success pop-up, a turning light behind the won picture that
// may close itself after 5 s, and the failure pop-up with its shortcuts to the forge, cultivation and skills (the
// last two past their gates) and its exit. Each shortcut names the screen to open after leaving and presses the
// HUD's exit, which leaves at once because the result has arrived. Story, adventure and arena fights share them.

namespace activities {

class XDungeonSuccessLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13040;
    static XDungeonSuccessLayer* create();
    XDungeonSuccessLayer();
    ~XDungeonSuccessLayer() override;
    bool init() override;

    /// Keeps the flag and closes the pop-up after 5 s, whatever the flag.
    void SetAutoClose(bool autoClose);
    bool autoClose() const { return _autoClose; }

private:
    engine::Sprite* _light = nullptr;
    bool _autoClose = false;
    int _soundId = 0;
};

/// The failure kinds of the story result: 1 too weak for the dungeon, others out of time or lost.
enum XDungeonFailKind : int { kFailTooWeak = 1 };

class XDungeonFailLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 13041;
    static XDungeonFailLayer* create();
    XDungeonFailLayer();
    ~XDungeonFailLayer() override;
    bool init() override;

    void setFailType(int kind);

    void onButtonSkill();
    void onButtonDaZao();
    void onButtonXiuLian();
    void onButtonClose();

    XButton* forgeButton() const { return _forge; }
    XButton* cultivationButton() const { return _cultivation; }
    XButton* skillButton() const { return _skill; }
    XButton* exitButton() const { return _exit; }
    const std::string& failPicture() const { return _failPicture; }

private:
    engine::Sprite* _failKind = nullptr;
    std::string _failPicture;
    engine::Sprite* _light = nullptr;
    XButton* _forge = nullptr;
    XButton* _cultivation = nullptr;
    XButton* _skill = nullptr;
    XButton* _exit = nullptr;
    int _soundId = 0;
};

/// Shows the pop-up of a fight result: success (closing itself when asked) or failure of a kind.
void showDungeonResult(bool won, int failKind, bool autoClose);

}  // namespace activities
