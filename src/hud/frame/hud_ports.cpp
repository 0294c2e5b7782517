/*
 * Connects the code below the HUD to a live XMainUI through four adapters, one each for the
 * receive handlers, the team cache, the mail cache and the world. XMainUIPorts registers them in
 * global slots and fills the XHudRoutes callbacks when it is made, and empties both at its end
 * unless a newer HUD has taken them over. A call travels from the lower code through an adapter to
 * the HUD or one of its widgets, and widget pointers are tested for null on the way. The adapters
 * hold plain references, so the HUD must outlive its ports.
 */
#include "hud/frame/hud_ports.h"

#include "app/shell/game.h"
#include "app/shell/logo/logo_scenes.h"
#include "features/activities/boss/boss_hud.h"
#include "features/activities/dungeons/drop_bag.h"
#include "features/activities/dungeons/dungeon_hud.h"
#include "features/items/bag_cache.h"
#include "features/missions/mission_cache.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_layer.h"
#include "features/social/team/team_cache.h"
#include "game/handlers/game_ports.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/main_menu.h"
#include "hud/panels/map_change_splash.h"
#include "hud/panels/new_func_tips.h"
#include "hud/panels/task_panel.h"
#include "hud/tutorial/guide_panels.h"
#include "hud/widgets/icon_links.h"
#include "hud/widgets/shortcut_bar.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "ui/layer_manager.h"
#include "ui/toast.h"
#include "world/core/world_hud.h"

using items::XBagCache;

namespace {

/// The card of a newly opened function. The reward that opened it often brings a new item too: while its put-on
/// prompt is up, the card waits until the prompt has closed.
void showNewFunctionCard(int id) {
    // The check runs again when the prompt closes, because the callback calls this same function:
    // if another prompt is up by then, the card waits once more. The id is captured by value, as
    // this call has long returned when the callback runs.
    if (auto* prompt =
            dynamic_cast<XNewHandPutonLayer*>(LayerManager::Instance()->getDialogByTag(XNewHandPutonLayer::kTag))) {
        prompt->openAfterClose([id] { showNewFunctionCard(id); });
        return;
    }
    showNewFuncTips(id);
}

/// The receive handlers' view of the HUD.
class HandlerHud : public game::GameHud {
public:
    explicit HandlerHud(XMainUI& hud) : _hud(hud) {}

    bool firstLoading() const override { return _hud._firstLoading; }
    void changeState(int state) override { _hud.changeState(state); }
    void updateWidgetVisable() override { _hud.updateWidgetVisable(); }
    void showMapName(const std::string& name) override { _hud.showMapName(name); }
    void checkMaskDialogAndSetVisable() override { LayerManager::Instance()->checkMaskDialogAndSetVisable(); }

    void splashProgress(int percent) override {
        if (auto* splash = mapSplash()) splash->updateChangeMapSplash(percent);
    }
    void splashReload() override {
        // The old picture is unloaded before the new load is asked for, and the progress goes back
        // to 0 before the splash is shown, so the last map's percentage doesn't appear.
        if (auto* splash = mapSplash()) {
            splash->unloadChangeMapSplash();
            splash->loadBeforeNextFrame();
            splash->updateChangeMapSplash(0);
            splash->setVisible(true);
        }
    }
    void splashDone() override {
        // The layer is only hidden, not removed, so splashReload can show it again for the next
        // map.
        if (auto* splash = mapSplash()) {
            splash->unloadChangeMapSplash();
            splash->setVisible(false);
        }
    }

    void setTeamInfo() override { _hud.setTeamInfo(); }
    void updateTeamRequest() override { _hud.updateTeamRequest(); }
    void teamInvite(proto::m_team_invite_toc& message) override { _hud.teamInvite(message); }
    void recvMianSi() override { _hud.recv_role2_mian_si(); }
    void fightEffect(bool on) override { _hud.fightEffect(on); }
    void alarmOn(int kind) override { _hud.AlarmOn(kind); }
    void alarmOff() override { _hud.AlarmOff(); }
    void hideFightJJCPanel() override { _hud.hideFightJJCPanel(); }
    void worldBossCountdown(bool enter) override {
        // The countdown stands in the top right corner, where the row of function icons is: the row folds away on
        // the boss's shore and opens again on the way back, unless the player folded it before.
        auto* icons = _hud._iconLinksLayer;
        if (enter) {
            activities::XFYZQTimeDownLayer::EnterFB(&_hud);
            // EnterFB has to come first, since the row folds only if a countdown instance exists
            // afterwards. The flag records that the folding was done here: a row the player had
            // already folded fails the expanded test and leaves the flag unset.
            if (icons != nullptr && icons->expanded() && activities::XFYZQTimeDownLayer::instance != nullptr) {
                icons->onButtonIconLinks();
                _iconsFoldedForBoss = true;
            }
            return;
        }
        activities::XFYZQTimeDownLayer::LeaveFB();
        // The same button call folds and unfolds, so the state is tested first. If the player
        // opened the row again during the fight, calling it here would fold it.
        if (_iconsFoldedForBoss && icons != nullptr && !icons->expanded()) icons->onButtonIconLinks();
        // Cleared on each leave, even when the row was not reopened, so that a later leave does
        // not act on an old folding.
        _iconsFoldedForBoss = false;
    }
    void worldBossFightLayer(bool hideOnly) override {
        if (hideOnly) return activities::XFYZQFightLayer::setHide();
        activities::XFYZQFightLayer::LeaveFB();
    }
    void setTargetNvpuNodeVisable(bool visible) override { _hud.setTargerNvpuNodeVisable(visible); }
    void setChatLine(const std::string& markup) override { _hud.setChatLine(markup); }

    void roleHeadReset() override {
        if (auto* head = _hud._roleHeadLayer) head->reset();
    }
    void roleHeadShowTips() override {
        if (auto* head = _hud._roleHeadLayer) head->showTips();
    }
    void roleHeadUpdateTips() override {
        if (auto* head = _hud._roleHeadLayer) head->updateTips();
    }
    void setCountryBlink(bool on, bool blink) override {
        if (auto* head = _hud._roleHeadLayer) head->setCountryBlink(on, blink);
    }
    void iconsReset() override {
        if (auto* icons = _hud._iconLinksLayer) icons->reset();
    }
    void iconsUpdateActivyTips() override {
        if (auto* icons = _hud._iconLinksLayer) icons->updateActivyTips();
    }
    void iconsResetOnlineReward() override {
        if (auto* icons = _hud._iconLinksLayer) icons->resetOnlineReward();
    }
    void iconsUpdateIAPTips() override {
        if (auto* icons = _hud._iconLinksLayer) icons->updateIAPTips();
    }
    void taskInfoReset() override {
        if (auto* tasks = _hud._taskInfoLayer) tasks->reset();
    }
    void hideShortcutSubPanel() override {
        // Neither the bar nor its sub-panel need exist; in both cases there is nothing to hide.
        if (_hud._shortcutLayer == nullptr) return;
        if (auto* sub = _hud._shortcutLayer->subPanel()) sub->setVisible(false);
    }
    void showTutorial(int id) override {
        if (auto* lock = lockLayer()) lock->showTutorial(id);
    }

    // The end time matters only on entering; a leave ignores it.
    void storyDungeonLayer(bool enter, std::int64_t endTime) override {
        if (enter) return activities::XJHLLFightLayer::EnterFB(static_cast<std::uint64_t>(endTime));
        activities::XJHLLFightLayer::LeaveFB();
    }
    void adventureDungeonLayer(bool enter, std::int64_t endTime, int dungeonId) override {
        if (enter) return activities::XJHQYFightLayer::EnterFB(static_cast<std::uint64_t>(endTime), dungeonId);
        activities::XJHQYFightLayer::LeaveFB();
    }
    void dropDownLayer(bool enter) override {
        if (enter) return activities::XFightDropDownLayer::EnterFB();
        activities::XFightDropDownLayer::LeaveFB();
    }

    void effect(const data::GCUiEffect& effect, const std::string& picture) override {
        if (auto* top = XTopLayer::instance) {
            // An empty particle name stays empty, as wrapping it would give the path
            // "plist/particle/.plist". A name such as "snow" becomes "plist/particle/snow.plist".
            top->Effect(effect.particle.empty() ? "" : "plist/particle/" + effect.particle + ".plist", effect.ani,
                        picture, effect.scale);
        }
    }
    void showFlower() override {
        if (auto* top = XTopLayer::instance) top->showFlower();
    }
    void silverDropEffect() override {
        if (auto* top = XTopLayer::instance) top->silverDropEffect();
    }

    // Not part of the GameHud interface: the tutorial routes set up by XMainUIPorts use it too.
    // The overlay is looked up at each call instead of being stored, so it may be added to the
    // scene after the ports are made.
    XLockLayer* lockLayer() const { return sibling<XLockLayer>(); }

private:
    static XMapChangeSplashLayer* mapSplash() { return XMapChangeSplashLayer::instance; }

    template <class T>
    T* sibling() const {
        // The overlay hangs on the scene beside the HUD, so the search starts from the HUD's
        // parent. It covers direct children only and returns the first that is a T, or null when
        // there is none or the HUD is not in a scene yet.
        auto* scene = _hud.getParent();
        if (scene == nullptr) return nullptr;
        for (const auto& child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        }
        return nullptr;
    }

    XMainUI& _hud;
    bool _iconsFoldedForBoss = false;
};

/// The team cache's calls on the HUD.
class TeamEvents : public XTeamEvents {
public:
    explicit TeamEvents(XMainUI& hud) : _hud(hud) {}
    void refreshTeamHeads() override { _hud.setTeamInfo(); }
    void setApplyBadge(bool show) override {
        // The badge goes on the first head button only; without that button the change is dropped.
        if (auto* first = _hud._teamHeadButtons[0]) first->showTips(show);
    }
    // The two answers capture nothing and speak to the cache directly, so they don't depend on
    // this adapter still existing when the player answers.
    void askInvitation(const std::string& text) override {
        messageBox(
            text, [] { XTeamCache::Instance()->acceptInvitation(); },
            [] { XTeamCache::Instance()->refuseInvitation(); });
    }

private:
    XMainUI& _hud;
};

/// The mail cache's calls on the HUD: the mail icon's animation, and the open mailbox's selected letter.
class MailEvents : public XMailEvents {
public:
    explicit MailEvents(XMainUI& hud) : _hud(hud) {}
    void animateMailIcon() override {
        if (_hud._iconLinksLayer == nullptr) return;
        // A cast from null gives null, so this one test covers both a missing mail icon and one
        // that is not an XAniButton.
        if (auto* icon = dynamic_cast<XAniButton*>(_hud._iconLinksLayer->icon(IconMail))) icon->showAni(true);
    }
    void redrawSelectedLetter() override { mail::redrawOpenMailPanel(); }

private:
    XMainUI& _hud;
};

/// The world's questions to the HUD.
class WorldHud : public XWorldHud {
public:
    explicit WorldHud(XMainUI& hud) : _hud(hud) {}
    int loadingProgress() const override { return _hud._loadingStep; }
    bool storyMode() const override { return XGame::Instance()->_storyMode; }
    int mainMissionId() const override { return XMissionCache::Instance()->mainMissionID(); }
    // Potions share the cool-down of effect type 1, the first slot of the bag cache.
    bool hpPotionReady() const override { return XBagCache::Instance()->coolRemaining(1) <= 0; }
    // The type id is a static member of the shortcut bar, so no bar has to exist. The cool-down is
    // not tested here; hpPotionReady answers that separately.
    void useHpPotion() override { XBagCache::Instance()->useHp(XShortcutLayer::_showHPTypeID, true); }
    bool coversPoint(engine::Vec2 point) const override { return _hud.coversPoint(point); }

private:
    XMainUI& _hud;
};

}  // namespace

namespace {
// The parts installed now; a HUD that goes after a newer one was made leaves the newer one's in place.
const void* g_installed = nullptr;
}  // namespace

// Keeps the adapters in one heap block whose address stays fixed while the ports live. The global
// slots point into it, and the address also serves as the identity held in g_installed.
struct XMainUIPorts::Parts {
    explicit Parts(XMainUI& hud) : handlers(hud), team(hud), mail(hud), world(hud) {}
    HandlerHud handlers;
    TeamEvents team;
    MailEvents mail;
    WorldHud world;
};

XMainUIPorts::XMainUIPorts(XMainUI& hud) : _parts(std::make_unique<Parts>(hud)) {
    g_installed = _parts.get();
    // The launch flags that the HUD's menus read: the settings button and the sharing icon.
    XMainMenu::guideBook = XPreLogo::_guideBook;
    XIconLinksLayer::wxShared = XPreLogo::_wxshared;
    // The slots receive raw pointers into the parts and own nothing. They must be cleared or
    // overwritten before the parts are freed, which the destructor and a newer HUD's constructor
    // see to between them.
    game::setHud(&_parts->handlers);
    XTeamCache::Instance()->setEvents(&_parts->team);
    XMailCache::Instance()->setEvents(&_parts->mail);
    setWorldHud(&_parts->world);
    // Captures this, so the route may not outlive the ports. The lock layer is fetched at the time
    // of the call, and without one the step is skipped.
    XHudRoutes::showTutorialStep = [this](int id) {
        if (auto* lock = _parts->handlers.lockLayer()) lock->showTutorial(id);
    };
    XHudRoutes::clearTutorialTips = [this] {
        if (auto* lock = _parts->handlers.lockLayer()) lock->clearTips();
    };
    // Makes a new panel for each call and needs nothing from the ports; a failed create opens
    // nothing.
    XHudRoutes::openTasks = [] {
        if (auto* tasks = XTask::create()) tasks->push();
    };
    XHudRoutes::showTaskLink = [](int missionId, int number, const std::string& sharer,
                                  const std::string& description) {
        if (auto* card = XTaskInfoLink::create()) {
            // The card gets its mission data before it is shown.
            card->setup(missionId, number, sharer, description);
            card->show();
        }
    };
    XHudRoutes::showNewFunction = [](int id) { showNewFunctionCard(id); };
}

XMainUIPorts::~XMainUIPorts() {
    // Example: HUD A is made, then HUD B, then A ends. B's constructor has put its own address in
    // g_installed, so A returns here; clearing the slots would cut off B, which is still in use.
    if (g_installed != _parts.get()) return;
    g_installed = nullptr;
    // The slots are emptied in the destructor's body because members are destroyed after it: the
    // parts are still alive until the last pointer to them is gone. A slot added to the
    // constructor needs its line here too.
    XHudRoutes::showTutorialStep = nullptr;
    XHudRoutes::clearTutorialTips = nullptr;
    XHudRoutes::openTasks = nullptr;
    XHudRoutes::showTaskLink = nullptr;
    XHudRoutes::showNewFunction = nullptr;
    setWorldHud(nullptr);
    XTeamCache::Instance()->setEvents(nullptr);
    XMailCache::Instance()->setEvents(nullptr);
    game::setHud(nullptr);
}
