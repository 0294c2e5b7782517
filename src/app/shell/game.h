#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/types.h"

namespace engine {
class Scene;
}

// The shell's controller: it owns the top-level scene and switches among the four scenes, pumps the game-server
// link once a frame, keeps the screen scale factors and the server clock, sends the two login messages, and offers
// the small helpers of role names and money texts.

enum XGameScene : int {
    XGameScene_None = 0,
    XGameScene_Login = 1,
    XGameScene_ResCheck = 2,
    XGameScene_CreateRole = 3,
    XGameScene_Game = 4,
};

/// One monster or unit sprite sheet in use: when it was last used, its numbered parts (0: one unnumbered sheet) and
/// its folder kind.
struct PlistCache {
    std::int64_t lastUse = 0;
    int parts = 0;
    std::string kind;
};
/// A monster's sheet: resource id and action name.
using PlistKey = std::pair<int, std::string>;

class XGame {
public:
    static XGame* Instance();
    ~XGame();
    XGame(const XGame&) = delete;
    XGame& operator=(const XGame&) = delete;

    /// Builds the scene of an id; the game scene (4) belongs to the HUD, which registers its builder.
    using SceneBuilder = std::function<engine::Scene*()>;
    static void setSceneBuilder(XGameScene scene, SceneBuilder builder);

    /// Switches the running scene; the scene already current switches nothing.
    void EnterScene(int scene);
    int currentScene() const { return _scene; }
    /// The launch shows the logo, which is none of the game's scenes: the next EnterScene switches whatever scene
    /// an earlier launch in this process left current.
    void showingLogo() { _scene = XGameScene_None; }

    void send_login_role(int roleId);
    void login(const std::string& account, const std::string& key);

    void setFrameSize(engine::Size size) { _frameSize = size; }
    /// "%dX%d" of the frame size.
    std::string getFrameSize() const;

    /// A random role name of two or three characters of the sex's pool, as GB18030 bytes; empty for an empty pool.
    static std::string randName(int sex);
    /// The amount in its three money units; empty for a negative amount.
    static std::string formatSilver(long long amount);
    /// As formatSilver without the smallest unit, which is rounded up into the middle one.
    static std::string formatSilverL(int amount);

    /// What the delayed rate prompt needs from the world and the HUD: the current map's kind and the prompt itself.
    struct RatePrompt {
        std::function<int()> mapType;
        std::function<void()> show;
    };
    static void setRatePrompt(RatePrompt prompt);
    /// Shows the rate prompt after `seconds`, or, while the player stands on a map whose kind the game
    /// configuration ignores, tries again every 10 s.
    void delayRate(float seconds);
    void delayRate2(float seconds);

    /// Unloads the monster, trap and drop sheets (each map entry).
    void clearPlistCache();

    /// The app came back from the background: for the next second a dropped link returns to the login scene.
    void setResumed();
    bool resumeFlag() const { return _resume; }
    void clearResumeFlag();

    int _roleId = 0;
    /// The class chosen on the role creation screen; scripts read it (the class video).
    int _category = 0;
    bool _storyMode = false;
    std::vector<int> _loadedSheets;

    static float _sceneScale;
    static float _sceneScaleMinLimit;
    static float _uiScale;
    static float _sceneUserSetScale;
    static float _sceneScaleTemp;
    static std::int64_t _serverTime;
    static std::int64_t _lastServerTime;
    static std::int64_t server_opentime;
    static std::int64_t StallFinishTime;
    static std::map<PlistKey, PlistCache> _monsterPlistCache;
    static std::map<int, PlistCache> _otherPlistCache;

private:
    XGame();
    void schedulePack(float dt);

    int _scene = XGameScene_None;
    bool _resume = false;
    float _resumeTimer = 0;
    engine::Size _frameSize;
};

/// The shell's random draws (seeded at launch; a test seeds them with srand48).
long shellRandom();
