#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/button.h"
#include "ui/layer.h"

namespace engine {
struct HttpResponse;
}

class XSelectServerListLayer;

// The base layer of the login scene: background, role figures and logo, the music switch and the version label,
// and the server panel (the chosen server's button, the enter button, the server list, the spinner and the
// opening-time countdown). Enter asks the game-key service for a line key, then connects the game link and sends
// the key check. Also the fatal-error box of the game link and the log-out with its cache clearing.

class XLogin : public XLayer {
public:
    static XLogin* instance;

    XLogin();
    ~XLogin() override;

    bool init() override;
    /// From the server panel back to the account panel.
    virtual void back() {}
    /// Starts the game-key request.
    virtual void enter();

    /// Shows the chosen server of the last area.
    void refreshSelectServer();
    void erlangCheck(const std::string& address, const std::string& body);
    /// Posts a form with this screen as the owner of the reply, which `done` is given.
    void postForm(const std::string& address, const std::string& body,
                  std::function<void(const engine::HttpResponse&)> done);
    void onErlangCheckCompleted(const engine::HttpResponse* response);
    void updateTime(float dt);

    void onButtonVol();
    void onButtonBack();
    void onButtonClickServer();
    void onButtonClickEnterServer();

    void onExit() override;

    /// Clears every cache of the player who logs out.
    static void clearCache();
    /// clearCache, then the login scene.
    static void logout();
    /// What a feature clears on log-out; called by clearCache in the order added.
    static void addCacheClearer(std::function<void()> clear);

    XSelectServerListLayer* serverList() const { return _serverList; }
    XButton* enterButton() const { return _enter; }
    XButton* serverButton() const { return _serverButton; }
    XButton* backButton() const { return _back; }
    engine::Node* serverNode() const { return _serverNode; }
    XTextNode* countdownLabel() const { return _countdown; }
    std::int64_t openTime() const { return _openTime; }

protected:
    /// The spinner turns while a request is out.
    void startSpinner();
    /// The request is over: the spinner stops and hides, and enter can be pressed again.
    void endWaiting();
    /// The position of a design point on the stretched background.
    engine::Vec2 scaled(float x, float y) const { return {x * _scaleX, y * _scaleY}; }
    /// The x of the corner buttons: `fromRight` before the window's right edge.
    float cornerX(float fromRight) const;

    XSelectServerListLayer* _serverList = nullptr;
    XButton* _back = nullptr;
    XCheckBox* _music = nullptr;
    XTextNode* _version = nullptr;
    XTextNode* _countdown = nullptr;
    engine::Node* _serverNode = nullptr;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    std::int64_t _openTime = -1;
    engine::Sprite* _spinner = nullptr;
    XButton* _enter = nullptr;
    XButton* _serverButton = nullptr;

private:
    void addFigures();
    void addServerPanel();
};

/// The fatal-error box: one at a time, in place of any other message box; its OK logs out to the login scene.
void g_game_error(const std::string& text, bool closeFirst);
/// Shows the fatal-error box again, while it is not answered, on the game or role scene that a change of scene
/// entered; the other scenes forget it.
void g_game_error_after_scene_change(int scene);

/// The version the login screens show and send: "1.25." and the number of installed packs, or "1.25.0".
std::string installedVersion();
