#pragma once

#include <string>

#include "ui/layer.h"

namespace engine {
class Scene;
struct HttpResponse;
}  // namespace engine

// The scenes around the login: the first scene after launch, which fetches the feature flags from the update
// service while it shows the pre-logo; the logo as a still picture or a video, and the optional login video, before
// the resource check; after a new role, the optional category video and the opening story page before the game.

class XPreLogo : public XLayer {
public:
    static engine::Scene* scene();
    ~XPreLogo() override;
    bool init() override;

    void getLogoPhp(int index);
    void getLogoPhpCallback(const engine::HttpResponse& response);
    void initAction(float interval);

    /// Reads the flag document (a leading byte order mark is skipped); false when it is no XML document.
    static bool readFlags(const std::string& body);

    static bool _logoVideo;
    static bool _loginVideo;
    static bool _categoryVideo;
    static bool _friendInvited;
    static bool _keyReward;
    static bool _guideBook;
    static bool _wxshared;

private:
    engine::Sprite* _preLogo = nullptr;
    engine::Sprite* _dots[6] = {};
    engine::Sprite* _tips = nullptr;
    int _urlIndex = 0;
};

/// The still logo: fades in over 3 s, out over 2 s, then the resource check.
class XSpriteLogo : public XLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};

/// A video played by a Lua script through the Java video view; the script's end handler sets the finish flag.
class XVideoLayer : public XLayer {
public:
    bool init() override;
    void update(float dt) override;
    void setVideoFinish() { _finished = true; }

protected:
    virtual const char* script() const = 0;
    /// What follows the video.
    virtual void finish() = 0;

    bool _finished = false;
};

class XVideoLogo : public XVideoLayer {
public:
    static XVideoLogo* instance;
    static engine::Scene* scene();
    XVideoLogo() { instance = this; }
    ~XVideoLogo() override;

protected:
    const char* script() const override { return "video/logo.lua"; }
    void finish() override;
};

class XVideoLogin : public XVideoLayer {
public:
    static XVideoLogin* instance;
    static engine::Scene* scene();
    XVideoLogin() { instance = this; }
    ~XVideoLogin() override;

protected:
    const char* script() const override { return "video/login.lua"; }
    void finish() override;
};

class XVideoCategory : public XVideoLayer {
public:
    static XVideoCategory* instance;
    static engine::Scene* scene();
    XVideoCategory() { instance = this; }
    ~XVideoCategory() override;

protected:
    const char* script() const override { return "video/category.lua"; }
    void finish() override;
};

/// The opening story page after a new role: a revealed picture over snow, then the game.
class XPreLogin : public XLayer {
public:
    static engine::Scene* scene();
    bool init() override;
    /// The role logs in and the game scene follows (once).
    void actionFinal();
    void OnButtonClickSkip() { actionFinal(); }

private:
    bool _done = false;
};

/// After a role was created: the category video when the flags ask for it, else the opening story.
void enterOpening();
