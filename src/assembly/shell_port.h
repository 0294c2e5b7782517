/*
 * Declares the adapter through which the receive handlers reach the running shell without naming
 * its singletons. Handlers hold a game::GameShell and call it; the overrides here forward each
 * request to the object that owns the matter. Control runs one way, except for confirmBox, whose
 * callbacks bring the player's answer back to the caller.
 */
#pragma once

#include "game/handlers/game_ports.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/shared_records/p_goods.h"

// The receive handlers' shell: scenes and the login record of XGame and XLoginInfo, the server clock of XGame, the
// player settings of SystemConfig, the toolkit's boxes and the dialog stack, and the screens through the typed
// functions that open them.

namespace assembly {

// Has no data members, so instances are interchangeable and creating or destroying one leaves the
// game's state as it was.
class ShellPort : public game::GameShell {
public:
    void enterScene(int scene) override;
    void sendLoginRole(int roleId) override;
    // The second value is accepted to satisfy the interface and then ignored.
    void saveLoginInfo(int roleId, int secondValue) override;
    void chooseRole(int roleId, int category) override;
    void playCreatedRoleIntro() override;
    void roleNameExists() override;
    void clearPlistCache() override;

    std::int64_t serverTime() const override;
    // The clock setters are plain stores: they neither check the value nor keep it from running
    // backwards, and setting one leaves the others unchanged.
    void setServerTime(std::int64_t t) override;
    std::int64_t lastServerTime() const override;
    void setLastServerTime(std::int64_t t) override;
    void setServerOpenTime(std::int64_t t) override;
    std::int64_t serverOpenTime() const override;
    void setStallFinishTime(std::int64_t t) override;
    std::int64_t stallFinishTime() const override;

    void resetSettings(const proto::p_sys_config& config) override;
    // The reference points at one shared record that the next call overwrites. Copy the fields
    // that must survive, for instance when comparing settings before and after resetSettings.
    // Changes made to SystemConfig afterwards do not appear in it until settings() is called
    // again.
    const proto::p_sys_config& settings() const override;
    void setVolumes(double music, double effect) override;
    bool autoPlayMapVoice() const override;
    void playVoice(const std::string& location) override;
    void stopMusic() override;
    std::string writablePath() const override;

    void recvShortcutInit(const boost::intrusive_ptr<proto::m_shortcut_init_toc>& message) override;

    void messageBox(const std::string& text) override;
    // An empty cancel is allowed and still gives the player a second button, which then does
    // nothing.
    void confirmBox(const std::string& text, std::function<void()> ok, std::function<void()> cancel) override;
    void marquee(const std::string& text) override;
    void closePanel(int tag) override;
    void closeChildPanel(int tag) override;

    void openFriendPanel(int roleId) override;
    void openEquipDetails(const proto::p_goods& goods) override;
    void openGoodsDetails(int goodsId, int typeId, int amount) override;
    void openTitles() override;
    void openFamilyHub() override;
    void refreshFamilyHubTips() override;
    void refreshActivityHub() override;
    void showReliveLayer(int kind, int a, int b, const std::string& killer) override;
    void showWorldBossResult(proto::m_world_boss_fb_fight_stop_toc& message) override;
    void showDungeonResult(bool won, int failType, bool autoClose) override;
    void showAdventureOpenTips(int type) override;
    // The page matters only for a choice that has no screen of its own; there, 0 means no page to
    // return to.
    void openReturnScreen(int choice, int dungeonPage) override;
    int arenaTarget() const override;
    void showUpdateNotice() override;
    bool noticePending() const override;
    void clearNoticePending() override;
};

}  // namespace assembly
