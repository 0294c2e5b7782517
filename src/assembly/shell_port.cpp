/*
 * Carries out what the receive handlers ask of the shell by forwarding to singletons, static
 * fields and the functions that open screens. The clock values and the chosen role live in XGame,
 * the settings in SystemConfig and the notice mark in XLoginInfo, so other code that reads those
 * sees a change at once. Calls on a screen that may be absent check its pointer first and drop the
 * request when it is null; nothing is queued for later. The one piece of data kept here is the
 * settings record that settings() refills.
 */
#include "assembly/shell_port.h"
#include "platform/voice/yv_tool_manager.h"

#include "app/core/login_info.h"
#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "app/shell/logo/logo_scenes.h"
#include "app/shell/role/select_category.h"
#include "features/activities/arena/arena_page.h"
#include "features/activities/boss/boss_result.h"
#include "features/activities/dungeons/dungeon_hud.h"
#include "features/activities/dungeons/result_popups.h"
#include "features/activities/welfare/activity_hub.h"
#include "features/family/family/family_hub.h"
#include "features/items/details_open.h"
#include "features/items/details_rules.h"
#include "game/navigation.h"
#include "hud/frame/relive_open.h"
#include "hud/panels/update_notice.h"
#include "hud/widgets/shortcut_cache.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_info_toc.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_stop_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "ui/layer_manager.h"
#include "ui/notices.h"
#include "ui/sound_manager.h"
#include "ui/toast.h"

namespace assembly {

namespace {

// The after-dungeon choices of the failure panel.
constexpr int kReturnSkills = 1;
constexpr int kReturnBag = 2;
constexpr int kReturnTraining = 3;
// Needs its own case in openReturnScreen: without it the value would reach the default branch and
// could open the dungeon hub.
constexpr int kReturnNothing = 4;
// A page of the role boost panel, not a choice. It equals kReturnTraining by coincidence of
// numbering, so the two must be changed separately.
constexpr int kTrainingPage = 3;

}  // namespace

void ShellPort::enterScene(int scene) {
    XGame::Instance()->EnterScene(scene);
}

void ShellPort::sendLoginRole(int roleId) {
    XGame::Instance()->send_login_role(roleId);
}

void ShellPort::saveLoginInfo(int roleId, int /*secondValue*/) {  // seam: unread
    // The login record keeps the role id of the last login; its files have no place for the second value.
    auto* info = XLoginInfo::Instance();
    info->saveLoginInfo();
    info->_roleId = roleId;
}

// Notes the choice in XGame and sends nothing; the login request goes out through sendLoginRole,
// which takes its role id as an argument.
void ShellPort::chooseRole(int roleId, int category) {
    XGame::Instance()->_roleId = roleId;
    XGame::Instance()->_category = category;
}

void ShellPort::playCreatedRoleIntro() {
    enterOpening();
}

void ShellPort::roleNameExists() {
    // Without a live selection screen the answer is dropped without a message.
    if (XSelectCategory::instance != nullptr) XSelectCategory::instance->OnRolenameExist();
}

void ShellPort::clearPlistCache() {
    XGame::Instance()->clearPlistCache();
}

std::int64_t ShellPort::serverTime() const {
    return XGame::_serverTime;
}
// Leaves the last server time alone. A caller that wants to compare two readings has to store the
// earlier one through setLastServerTime itself.
void ShellPort::setServerTime(std::int64_t t) {
    XGame::_serverTime = t;
}
std::int64_t ShellPort::lastServerTime() const {
    return XGame::_lastServerTime;
}
void ShellPort::setLastServerTime(std::int64_t t) {
    XGame::_lastServerTime = t;
}
void ShellPort::setServerOpenTime(std::int64_t t) {
    XGame::server_opentime = t;
}
std::int64_t ShellPort::serverOpenTime() const {
    return XGame::server_opentime;
}
void ShellPort::setStallFinishTime(std::int64_t t) {
    XGame::StallFinishTime = t;
}
std::int64_t ShellPort::stallFinishTime() const {
    return XGame::StallFinishTime;
}

// The inbound half of the settings: the server's record is written into SystemConfig here, and
// settings() builds a record back out of it.
void ShellPort::resetSettings(const proto::p_sys_config& config) {
    SystemConfig::Instance()->reset(&config);
}

const proto::p_sys_config& ShellPort::settings() const {
    // The handlers read the settings as the server's record; SystemConfig is where they live.
    static proto::p_sys_config record;
    // The record is static and outlives the call, so it is emptied first; otherwise a field that
    // fill leaves untouched would still show the value from an earlier call.
    record = proto::p_sys_config{};
    SystemConfig::Instance()->fill(record);
    return record;
}

// The values are narrowed to float and passed on without clamping, so the caller answers for their
// range.
void ShellPort::setVolumes(double music, double effect) {
    XSoundManager::setBackVolume(static_cast<float>(music));
    XSoundManager::setEffectVolume(static_cast<float>(effect));
}

bool ShellPort::autoPlayMapVoice() const {
    return SystemConfig::Instance()->voiceAutoPlayMap;
}

void ShellPort::playVoice(const std::string& location) {
    auto* tools = YVSDK::YVToolManager::getSingletonPtr();
    // The running playback is stopped first, so a new message replaces the old one instead of
    // competing with it.
    tools->stopPlay();
    tools->playRecord({"", location});
}

void ShellPort::stopMusic() {
    XSoundManager::stopMusic();
}

std::string ShellPort::writablePath() const {
    return engine::FileUtils::Instance()->getWritablePath();
}

void ShellPort::recvShortcutInit(const boost::intrusive_ptr<proto::m_shortcut_init_toc>& message) {
    XShortcutCache::Instance()->recv_shortcut_init(message);
}

void ShellPort::messageBox(const std::string& text) {
    ::messageBox(text);
}

// Both callbacks arrive by value, so filling in an empty cancel changes the local copy alone, and
// both can then be moved into the box. An empty ok is passed on as it is.
void ShellPort::confirmBox(const std::string& text, std::function<void()> ok, std::function<void()> cancel) {
    // A box with a cancel action shows both buttons; one without it still needs one to offer the choice.
    if (!cancel) cancel = [] {};
    ::messageBox(text, std::move(ok), std::move(cancel));
}

void ShellPort::marquee(const std::string& text) {
    // The text is lost when no strip is on screen.
    if (auto* strip = XMarqueeTips::instance) strip->showTips(text);
}

void ShellPort::closePanel(int tag) {
    LayerManager::Instance()->closePanel(tag);
}

// Looks the tag up among the layer manager's children and detaches the node directly, whereas
// closePanel leaves the closing to the manager. An unknown tag does nothing.
void ShellPort::closeChildPanel(int tag) {
    auto* stack = LayerManager::Instance();
    if (auto* child = stack->getChildByTag(tag)) child->removeFromParent();
}

void ShellPort::openFriendPanel(int roleId) {
    nav::openFriendChat(roleId);
}

void ShellPort::openEquipDetails(const proto::p_goods& goods) {
    items::openItemDetails(goods, items::kFormPlain);
}

// Builds a bare goods record from the three numbers so the same details view as for equipment can
// be used. The other fields keep their defaults, so the view has no further data about this
// particular item.
void ShellPort::openGoodsDetails(int goodsId, int typeId, int amount) {
    proto::p_goods goods;
    goods.m_id = goodsId;
    goods.m_type_id = typeId;
    goods.m_amount = amount;
    items::openItemDetails(goods, items::kFormPlain);
}

void ShellPort::openTitles() {
    nav::openTitles();
}

void ShellPort::refreshFamilyHubTips() {
    family::refreshHubTips();
}

void ShellPort::openFamilyHub() {
    nav::openFamily(0, 0);
}

void ShellPort::refreshActivityHub() {
    // The cast covers two cases at once: with no dialog under the tag, or one of another class, it
    // yields null and the refresh is skipped.
    if (auto* hub = dynamic_cast<activities::XActivity*>(
            LayerManager::Instance()->getDialogByTag(activities::XActivity::kTag))) {
        hub->tips();
    }
}

void ShellPort::showReliveLayer(int kind, int a, int b, const std::string& killer) {
    showRelivePanel(kind, a, b, killer);
}

void ShellPort::showWorldBossResult(proto::m_world_boss_fb_fight_stop_toc& message) {
    if (auto* result = activities::XFYZQResultLayer::create()) {
        // The result is filled in before it is shown, so the panel does not appear without its
        // data.
        result->recv_world_boss_fb_fight_stop(message);
        result->show();
    }
}

// Reads a static field, so an answer is available even when the arena page is not open.
int ShellPort::arenaTarget() const {
    return activities::XHSLJPage::_HSLJTargetID;
}

void ShellPort::showDungeonResult(bool won, int failType, bool autoClose) {
    activities::showDungeonResult(won, failType, autoClose);
}

void ShellPort::showAdventureOpenTips(int type) {
    activities::showAdventureOpenTips(type);
}

// The choice takes precedence over the page. Choice 2 with page 5 opens the bag and choice 4 with
// page 5 opens nothing, while choice 0 with page 5 falls to the default and opens the dungeon hub
// at page 5. Choice 0 with page 0 stays where it is.
void ShellPort::openReturnScreen(int choice, int dungeonPage) {
    switch (choice) {
        case kReturnSkills:
            return nav::openSkills();
        case kReturnBag:
            return nav::openBag();
        case kReturnTraining:
            return nav::openRoleBoost(kTrainingPage);
        case kReturnNothing:
            return;
        default:
            if (dungeonPage != 0) nav::openDungeonHub(dungeonPage);
    }
}

void ShellPort::showUpdateNotice() {
    if (auto* notice = XUpdateNotice::create()) notice->show();
}

bool ShellPort::noticePending() const {
    return XLoginInfo::Instance()->_updateNotice != 0;
}

void ShellPort::clearNoticePending() {
    auto* info = XLoginInfo::Instance();
    // Loading has to come before the mark is cleared: a load afterwards could bring the stored
    // mark back, and saving without a load could write out stale values beside it.
    info->loadGameInfo();
    info->_updateNotice = 0;
    info->saveGameInfo();
}

}  // namespace assembly
