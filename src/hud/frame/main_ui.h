#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/node.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "ui/button.h"
#include "ui/layer.h"

// The heads-up display of the game scene and the owner of its frame loop. `scene()` builds the game scene around
// it; every frame it first counts the loading steps (tables, sheets and animations one step a frame, with the
// receive drain held during the first steps) and, once the map entry has switched it to playing, runs the world,
// the low-health warning, the role head, the activity poll and the guidance. Its buttons open screens or send
// messages, and the receive handlers reach its team widgets, banners and alerts through `XMainUI::instance`, which
// is null outside the game scene.

namespace engine {
class Label;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

namespace proto {
class m_team_invite_toc;
}

class XRichEdit;
class XRoleheadLayer;
class XTaskInfoLayer;
class XShortcutLayer;
class XIconLinksLayer;
class XVoiceLayer;
class XMainUIPorts;

enum XMainUIState : int { XMainUIState_Idle = 0, XMainUIState_Playing = 1 };

/// The story-dungeon alarm kinds that show a picture (others show only the darkening).
enum DungoenConditionType : int { DungoenCondition_Rescue = 6, DungoenCondition_Boss = 7, DungoenCondition_Flee = 9 };

class XMainUI : public XLayer {
public:
    static inline XMainUI* instance = nullptr;

    static constexpr int kSplashZOrder = 1008611100;
    static constexpr int kNetBreakZOrder = 99999999;
    static constexpr int kAlarmZOrder = 9999999;
    static constexpr int kTeamSlots = 5;
    static constexpr int kAttrPopupTag = 99;
    static constexpr int kStoryZOrder = 11111111;
    static constexpr int kLockZOrder = 22222222;
    static constexpr int kMapSplashZOrder = 1008611000;
    static constexpr int kTopLayerZOrder = 30;
    static constexpr int kMarqueeTag = 11111110;
    /// The map-name banner that fades when the plate is hidden.
    static constexpr int kMapNameBannerTag = 58;

    /// Builds the game scene with the HUD and the layers around it.
    static engine::Scene* scene();
    /// Builds the HUD and the layers around it into a scene that carries the dialog stack.
    static XMainUI* assemble(engine::Scene& scene);
    static XMainUI* create();

    XMainUI();
    ~XMainUI() override;
    XMainUI(const XMainUI&) = delete;
    XMainUI& operator=(const XMainUI&) = delete;

    bool init() override;
    void update(float dt) override;
    void changeState(int state);

    // Staged loading.
    void onLoadingGame(int step);
    void loadChangeMapSplash();
    void updateChangeMapSplash(int value);
    void unloadChangeMapSplash();
    void onLoadingOver();
    void updateForNewDay();

    void exitDungeon();
    void setStoryMode(bool on);
    void updateWidgetVisable();
    void event_push_mode(void* data);
    void loadUIScript(const std::string& file);
    void loadStoryScript(const std::string& file);

    bool onButtonExit(engine::Node* sender);
    bool onButtonBigFace(engine::Node* sender);
    bool onButtonFriend(engine::Node* sender);
    bool onButtonStall(engine::Node* sender);
    bool onButtonHook(engine::Node* sender);
    bool onButtonHide(engine::Node* sender);
    bool onButtonChangeTarget(engine::Node* sender);

    // Team widgets, banners and alerts.
    void setTeamInfo();
    void updateTeamRequest();
    void teamInvite(const proto::m_team_invite_toc& invitation);
    void teamInviteAccept();
    void teamInviteRefuse();
    void showMapName(const std::string& name);
    void AlarmOn(int kind);
    void AlarmOff();
    void fightEffect(bool autoBattle);
    void recv_role2_mian_si();
    void hideFightJJCPanel();
    void setTargerNvpuNodeVisable(bool visible);
    void closeAttr();
    /// A shown picture of a HUD widget (a button, plate, bar, tracker or panel holder) lies under the point, in
    /// window coordinates: a touch there belongs to the HUD and not to the map below it.
    bool coversPoint(engine::Vec2 point) const;
    /// The last chat line in the strip.
    void setChatLine(const std::string& markup);

    XMainUIState _state = XMainUIState_Idle;
    XSplashLayer* _splashLayer = nullptr;
    engine::Sprite* _splashSpinner = nullptr;
    engine::Label* _splashPercent = nullptr;
    engine::Sprite* _splashBarSprite = nullptr;
    engine::ProgressTimer* _splashBar = nullptr;
    XLayer* _fightPanelLayer = nullptr;
    XLayer* _targetPanelLayer = nullptr;
    engine::Sprite* _spriteNetBreak = nullptr;
    XRoleheadLayer* _roleHeadLayer = nullptr;
    XTaskInfoLayer* _taskInfoLayer = nullptr;
    XShortcutLayer* _shortcutLayer = nullptr;
    XIconLinksLayer* _iconLinksLayer = nullptr;
    XSprite* _spriteMapName = nullptr;
    engine::Label* _labelMapName = nullptr;
    XAniButton* _buttonDropDown = nullptr;
    XButton* _buttonExit = nullptr;
    XAniButton* _buttonHook = nullptr;
    XButton* _buttonRoleHide = nullptr;
    XVoiceLayer* _buttonVoice = nullptr;
    XButton* _buttonStall = nullptr;
    XButton* _buttonFriend = nullptr;
    XButton* _buttonBigFace = nullptr;
    XButton* _buttonTeam = nullptr;
    std::array<XButton*, kTeamSlots> _teamHeadButtons{};
    engine::Sprite* _spriteHpWarning = nullptr;
    std::array<engine::Sprite*, kTeamSlots> _teamHeadSprites{};
    engine::Sprite* _chatStrip = nullptr;
    XRichEdit* _chatText = nullptr;
    XButton* _buttonChat = nullptr;
    // Shown again when the arena panels close, as the bag stands, unless an arena screen stored otherwise: the
    // potion button stays on the bar after the arena.
    bool _shortcutSubVisible = true;
    engine::ParticleSystem* _alarmParticle = nullptr;
    int _loadingStep = 0;
    bool _firstLoading = true;

private:
    engine::Vec2 addSplashBackground();
    void addSplashPortrait(const engine::Sprite* plate, engine::Vec2 scale);
    void addSplashTipsBoard(engine::Sprite* plate, engine::Vec2 scale);
    void addSplashProgress();
    void addButtons();
    void addWidgets();
    void hideWidgets();
    void defaultWidgetVisibility();
    void updateHpWarning();
    void pollActivity(float dt);
    void applyRoleHideFrames();
    void scheduleDailyTimers();

    engine::Ptr<engine::Node> _topLayer;
    float _activitySeconds = 0;
    bool _activityShown = false;
    std::unique_ptr<XMainUIPorts> _ports;
};

/// Loading tips for the splash: from a start drawn among the tips, each tip in turn is taken when a draw is odd,
/// numbered "1." and "2.", until two are taken or the walk has gone round once. `draw` gives the random values.
std::string buildLoadingTips(const std::vector<std::string>& tips, int start, const std::function<long()>& draw);

/// The process-wide first-load flag of the staged loading: set at start, cleared by step 28, never set again.
bool& firstLoadFlag();

/// The seconds from now-of-day until a daily event at `begin` (seconds since midnight) fires, with `end` its end:
/// a window that is over today or open now waits for tomorrow's begin; one still to come today waits for its begin.
int dailyTimerDelay(int nowOfDay, int begin, int end, bool& firesNow);
