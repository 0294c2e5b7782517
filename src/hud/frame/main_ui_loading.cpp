// The staged loading of the game scene (one step a frame, the drain held during the first steps, the heavy tables
// only on the first entry of the run), its loading screen, and the start of play when the count reaches 100.

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/core/app_config.h"
#include "app/core/login_info.h"
#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "data/adventure_tables.h"
#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/daily_activity_table.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/equip_tables.h"
#include "data/escort_vip_tables.h"
#include "data/fashion_table.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "data/maid_tables.h"
#include "data/map_trap_tables.h"
#include "data/meridian_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/piece_tables.h"
#include "data/pk_family_tables.h"
#include "data/reward_price_tables.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "data/social_tables.h"
#include "data/title_cheats_tables.h"
#include "data/tutorial_tables.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "features/items/ui_host.h"
#include "features/missions/mission_cache.h"
#include "features/social/friends/friend_cache.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/widgets/shortcut_bar.h"
#include "net/game_link.h"
#include "net/send.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_tos.h"
#include "protocol/messages/family_country/m_family_info_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_title_info_tos.h"
#include "protocol/messages/growth/m_vip_pay_count_tos.h"
#include "protocol/messages/growth/m_zazen_info_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/maid_pet/m_nvpu_info_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/mission_welfare/m_zaxiang_weixin_info_tos.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"
#include "ui/animation_builders.h"
#include "ui/language_manager.h"
#include "ui/text_format.h"
#include "ui/toast.h"
#include "ui/ui_environment.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/units/npc.h"

namespace {

constexpr TextId kLoadingCaption{11000022};
constexpr int kUpdatePlateTag = 197;
// The last step that holds the drain and also the last one with work in onLoadingGame; a new case
// above it would not be reached.
constexpr int kLastHeldStep = 29;
constexpr int kDaySeconds = 86400;
constexpr const char* kNewDayKey = "newday";

template <class Table>
void load() {
    Table::Instance()->loadXml();
}

// The fold over the comma loads the tables strictly from left to right, so the order in a list is
// the order of loading.
template <class... Tables>
void loadAll() {
    (load<Tables>(), ...);
}

/// Seconds since midnight of "HH:MM:SS"; -1 for an empty or broken time.
int secondsOfDay(const std::string& text) {
    int h = 0, m = 0, s = 0;
    // Two fields are enough and the seconds then stay 0: "12:30" gives 45000, "06:30:15" gives
    // 23415.
    if (text.empty() || std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) < 2) return -1;
    return h * 3600 + m * 60 + s;
}

// Reads the server's time in the device's time zone, so the times in the timer table count as
// local times.
int localSecondsOfDay(std::int64_t serverTime) {
    const std::time_t t = static_cast<std::time_t>(serverTime);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

/// A label in the application's TTF font; the system font while there is none.
engine::Label* ttfLabel(const std::string& text, float size, engine::Size box = {}) {
    const auto& font = uiEnvironment().ttfFont;
    return font.empty() ? engine::Label::createWithSystemFont(text, "", size, box)
                        : engine::Label::createWithTTF(text, font, size, box);
}

// Both conditions must hold: with a gate of level 20 and mission 100, level 25 at mission 90 is
// still closed. Missions are compared by the size of their ids.
bool gateOpen(const data::FeatureGate& gate, int level, int mission) {
    return level >= gate.level && mission >= gate.taskid;
}

}  // namespace

// The flag lives as long as the process, not the HUD object, so a HUD made anew does not load the
// heavy tables again. It is returned by reference so that onLoadingGame can clear it.
bool& firstLoadFlag() {
    static bool first = true;
    return first;
}

// Takes up to two tips, one for each odd draw, and numbers them in the order taken. With tips a,
// b, c, start 1 and draws 1, 0, 1 it takes b, passes c, wraps to a and gives "1.b" and "2.a". The
// start must be an index into the list; for an empty list it doesn't matter.
std::string buildLoadingTips(const std::vector<std::string>& tips, int start, const std::function<long()>& draw) {
    const int n = static_cast<int>(tips.size());
    std::string text;
    if (n == 0) return text;
    // From tip 0 the walk ends at the end of the list; from another tip it wraps to 0 and goes on until two tips
    // are taken. The bound only stops a source of draws that never gives an odd value.
    int count = 0;
    for (int i = start, draws = 0; i < start + n && draws < 64 * n; ++draws) {
        // The wrap comes before the tip is read, so the index is in range when it is used.
        if (i == n) i = 0;
        if ((draw() & 1) != 0) {
            ++count;
            text += std::to_string(count) + "." + tips[static_cast<std::size_t>(i)] + "\n\n";
        }
        if (count == 2) break;
        ++i;
    }
    return text;
}

// Gives the seconds until the next start, and tells whether today's window is already open. At
// 10:00 (36000), a window from 9:00 to 11:00 fires now and again in 82800 seconds, one from 7:00
// to 8:00 waits 75600 until tomorrow, and one from 12:00 waits 7200.
int dailyTimerDelay(int nowOfDay, int begin, int end, bool& firesNow) {
    firesNow = false;
    // Without an end the window is a single moment, so a start that has passed waits for tomorrow
    // instead of firing late.
    if (end < 0) end = begin;
    if (end < nowOfDay) return kDaySeconds - nowOfDay + begin;
    // Strictly before: a start equal to now gives delay 0 with firesNow false, so the schedule
    // fires it and it doesn't run twice.
    if (begin < nowOfDay) {
        firesNow = true;
        return kDaySeconds - nowOfDay + begin;
    }
    return begin - nowOfDay;
}

void XMainUI::onLoadingGame(int step) {
    // Steps 0 and 1 do nothing but this. It is set at each held step, so a drain switched on
    // between two frames goes off again.
    if (step <= kLastHeldStep) Client::Instance()->m_drainEnabled = false;
    if (step < 2 || step > kLastHeldStep) return;
    // The flag falls only at step 28, after the last step that asks for it, so a first loading
    // broken off earlier loads its tables again next time.
    const bool first = firstLoadFlag();
    using namespace data;
    switch (step) {
        case 2:
            if (first) XNpc::loadSheets();
            break;
        case 4:
            if (first) {
                loadAll<XDungeonXml, XDungeonChapterXml, XDungeonStrongholdXml, XDungeonPosXml, XTitleXml,
                        XDungeonStarXml>();
            }
            break;
        case 5:
            // These two are loaded at every entry, not just the first.
            loadAll<XCountryXml, XTeamMubiaoXml>();
            break;
        case 6:
            if (first) {
                loadAll<XEquipsRankDataXml, XJHQYXml, XHSLJRewardXml, XTutorialXml, XNewFuncXml, XFashionXml,
                        XJingMaiXml, XJingZhenDataXml, XJinzhenQualityupXml, XItemXml, XItemSuperLinkXml, XSuitXml,
                        XEquipBoostLevelupXml, XEquipBoostQualityupXml, XDailyActivityXml, XYaBiaoXml, XVipXml,
                        XMaidXml, XMaidSuitXml, XMaidAttribXml, XMaidFriendlyXml, XMaidLevelXml, XMaidGridXml,
                        XDungeonTitleXml, XFlowerXml, XCheatsXml, XPieceResolveXml, XPieceSplitXml, XTalkFaceXml,
                        XFamilyBulidFamilyXml, XFamilyBulidSkillXml, XFamilySkillXml, XSellPriceXml, XMapJumpXml,
                        XFriendPushInviteXml, XFriendPushReceiveXml, XFriendPushBindXml>();
            }
            break;
        case 7:
            if (first) {
                load<XMissionXml>();
                // The NPC table has its own loading method, so it can't stand in a loadAll list.
                XNpcXml::Instance()->LoadNpcData();
                loadAll<XMonsterXml, XEquipSkinXml>();
            }
            break;
        case 8:
            if (first) {
                loadAll<PetConfig, XFYZQXml, XOnlineRewardXml, XTomorrowXml, XPkXml, XSkillTreeXml, XSkillEffectXml>();
            }
            break;
        case 9:
            if (first) loadAll<XTrapXml, XCollectXml, XCountryJobPetsXml>();
            break;
        case 11:
            if (first) {
                for (const auto& [name, delay] :
                     std::initializer_list<std::pair<const char*, float>>{{"itemquality3", 0.13f},
                                                                          {"itemquality4", 0.13f},
                                                                          {"itemquality5", 0.13f},
                                                                          {"selectenemy", 0.2f},
                                                                          {"selectother", 0.2f},
                                                                          {"walkclick", 0.13f},
                                                                          {"voice_speaker", 0.13f},
                                                                          {"voice_speaker_big", 0.13f}}) {
                    XCreateAnimationCacheByPlists(name, delay);
                }
            }
            break;
        case 12:
            if (first) {
                // The item cells' sheets: "item_0" with the quality frames and animations they draw with.
                items::loadItemSheets();
                engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/uiframe/bufficon_0.plist");
            }
            break;
        case 13:
            if (first) load<XMapXml>();
            break;
        case 14:
            if (first) load<XBuffXml>();
            break;
        case 28:
            firstLoadFlag() = false;
            break;
        case 29:
            // Runs at every entry, so textures left from before the loading don't pile up from map
            // to map.
            engine::TextureCache::getInstance()->removeUnusedTextures();
            break;
        default:
            break;
    }
}

// May be called while the splash is up: the background, portrait and board are then kept, and only
// missing progress parts are made.
void XMainUI::loadChangeMapSplash() {
    if (_splashLayer == nullptr) {
        _splashLayer = XSplashLayer::create();
        _splashLayer->setPosition({0, 0});
        addChild(_splashLayer, kSplashZOrder);
        const auto scale = addSplashBackground();
        // The tips' board, made first so that the portrait can keep clear of it, and drawn over the background.
        auto* plate = engine::Sprite::create("update.png");
        addSplashPortrait(plate, scale);
        addSplashTipsBoard(plate, scale);
    }
    addSplashProgress();
}

/// The splash's picture stretched over the window; the stretch along each side.
engine::Vec2 XMainUI::addSplashBackground() {
    const auto [W, H] = engine::Director::getInstance()->getWinSize();
    auto* background = engine::Sprite::create("loading.jpg");
    background->setAnchorPoint({0, 0});
    const auto size = background->getContentSize();
    // A picture without a size would divide by zero, so it keeps its own scale.
    const float sx = size.width > 0 ? W / size.width : 1.0f;
    const float sy = size.height > 0 ? H / size.height : 1.0f;
    background->setScaleX(sx);
    background->setScaleY(sy);
    _splashLayer->addChild(background);

    return {sx, sy};
}

/// A portrait of the cast drawn at random, with its name, right of the tips' board.
void XMainUI::addSplashPortrait(const engine::Sprite* plate, engine::Vec2 scale) {
    const float s = XGame::_uiScale;
    const float sx = scale.x;
    const float sy = scale.y;
    auto* config = XAppConfigXml::Instance();
    // With no portraits configured the name plate is left out too.
    if (config->_bustIds.empty()) return;
    const auto index = static_cast<std::size_t>(std::rand()) % config->_bustIds.size();
    const auto bust = config->bust(index);
    // When the index gives no entry, the picture falls back to number 0 and the name to an empty
    // text.
    auto* picture = engine::Sprite::create("data/uiframe/bust/" + std::to_string(bust ? bust->id : 0) + ".png");
    picture->setAnchorPoint({0, 0});
    // Right of the tips' board, never under it.
    const float boardRight = 80 * sx + plate->getContentSize().width * s;
    picture->setPosition({std::max(500 * sx, boardRight + 8 * s), 80 * sy});
    picture->setScale(s);
    _splashLayer->addChild(picture);
    auto* namePlate = engine::Sprite::create("namebg.png");
    namePlate->setPosition({910 * sx, 450 * sy});
    namePlate->setScale(s);
    _splashLayer->addChild(namePlate);
    // The box is barely wider than one character at size 30, so the name wraps into a column down
    // the plate.
    auto* name = engine::Label::createWithSystemFont(bust ? bust->name : "", "", 30, {36, 200},
                                                     engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    name->setPosition({910 * sx, 450 * sy});
    name->setScale(s);
    _splashLayer->addChild(name);
}

/// The tips' board with tips drawn at random, the caption and the bar's trough.
void XMainUI::addSplashTipsBoard(engine::Sprite* plate, engine::Vec2 scale) {
    const float s = XGame::_uiScale;
    const float sx = scale.x;
    const float sy = scale.y;
    auto* config = XAppConfigXml::Instance();
    plate->setAnchorPoint({0, 0});
    plate->setPosition({80 * sx, 100 * sy});
    plate->setScale(s);
    _splashLayer->addChild(plate, 0, kUpdatePlateTag);
    auto* caption = ttfLabel(XLanguageManager::Instance()->getText(kLoadingCaption.value), 30);
    caption->setAnchorPoint({0, 0});
    caption->setPosition({50, 20});
    _splashLayer->addChild(caption);
    auto* trough = engine::Sprite::create("data/loginui/load2.png");
    trough->setAnchorPoint({0, 0});
    // The same point as the bar's in addSplashProgress; moving one without the other takes the bar
    // out of its trough.
    trough->setPosition({27, 60});
    trough->setScaleX(s);
    _splashLayer->addChild(trough);

    const auto& tips = config->_loginTips;
    // The empty list is caught first, because a remainder by zero is undefined.
    const int start = tips.empty() ? 0 : std::rand() % static_cast<int>(tips.size());
    auto* tipsLabel = ttfLabel(buildLoadingTips(tips, start, [] { return std::rand(); }), 26, {500, 270});
    // Anchored at its top left corner, the text hangs down from y 275 however many lines it has.
    // Being a child of the board, it scales with it.
    tipsLabel->setAnchorPoint({0, 1});
    tipsLabel->setPosition({18, 275});
    plate->addChild(tipsLabel);
}

/// The spinner with the percent on it and the progress bar, made once for the splash.
void XMainUI::addSplashProgress() {
    const auto [W, H] = engine::Director::getInstance()->getWinSize();
    const float s = XGame::_uiScale;
    // The spinner with the percent on it stands over the portrait and left of its name, clear of the tips' board:
    // in the middle of the window it covered the tips, and in the lower right corner the portrait (at 960 x 640 the
    // portrait reaches within 72 points of the right edge, the spinner's own width).
    const engine::Vec2 spinnerPlace{W - 130 * s, H * 400 / 640};
    if (_splashSpinner == nullptr) {
        _splashSpinner = engine::Sprite::create("data/loginui/loading.png");
        _splashSpinner->setPosition(spinnerPlace);
        _splashSpinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 360)));
        _splashLayer->addChild(_splashSpinner);
    }
    if (_splashPercent == nullptr) {
        // Starts empty; updateChangeMapSplash writes the number. The high z order below keeps it
        // readable over the spinner.
        _splashPercent = ttfLabel("", 22);
        _splashPercent->setPosition(spinnerPlace);
        _splashLayer->addChild(_splashPercent, 1001);
    }
    if (_splashBar == nullptr) {
        _splashBarSprite = engine::Sprite::create("data/loginui/load1.png");
        _splashBarSprite->setAnchorPoint({0, 0});
        _splashBar = engine::ProgressTimer::create(_splashBarSprite);
        _splashBar->setType(engine::ProgressTimer::Type::Bar);
        _splashBar->setAnchorPoint({0, 0});
        _splashBar->setPosition({27, 60});
        _splashBar->setPercentage(0);
        // The midpoint at the left and a change rate along x alone make the bar grow from left to
        // right at full height: 25 percent shows its left quarter.
        _splashBar->setMidpoint({0, 0});
        _splashBar->setBarChangeRate({1, 0});
        _splashBar->setScale(s);
        _splashLayer->addChild(_splashBar);
    }
}

// Out-of-range values are clamped, so 130 shows as 100% and -5 as 0%. Without a splash the call
// has no effect.
void XMainUI::updateChangeMapSplash(int value) {
    const int percent = std::clamp(value, 0, 100);
    if (_splashBar != nullptr) _splashBar->setPercentage(static_cast<float>(percent));
    if (_splashPercent != nullptr) _splashPercent->setString(std::to_string(percent) + "%");
}

// The parts go with the layer that holds them, so their pointers must be cleared as well. The
// nulls also make the next loadChangeMapSplash build everything anew, with a fresh portrait and
// fresh tips.
void XMainUI::unloadChangeMapSplash() {
    if (_splashLayer != nullptr) _splashLayer->removeFromParent();
    _splashLayer = nullptr;
    _splashSpinner = nullptr;
    _splashPercent = nullptr;
    _splashBar = nullptr;
    _splashBarSprite = nullptr;
}

// Needs the server's time to be set, since every delay is counted from it.
void XMainUI::scheduleDailyTimers() {
    const int now = localSecondsOfDay(XGame::_serverTime);
    for (const auto& timer : data::XGameConfigXml::Instance()->timers) {
        const int begin = secondsOfDay(timer.begin_time);
        // The key names the schedule, so a timer without one can't be set, nor can one without a
        // readable start.
        if (begin < 0 || timer.key.empty()) continue;
        bool firesNow = false;
        const int delay = dailyTimerDelay(now, begin, secondsOfDay(timer.end_time), firesNow);
        // The texts are copied into the callback, which runs day after day, long after this loop
        // has ended.
        auto fire = [tips = timer.tips, command = timer.event](float) {
            if (!tips.empty()) toast(tips);
            event::parse(command);
        };
        // Catches up on a window that is already open; the schedule below then begins with
        // tomorrow's start.
        if (firesNow) fire(0);
        schedule(fire, timer.key, kDaySeconds, engine::Node::kRepeatForever, static_cast<float>(delay));
    }
    // Puts the new day's requests between one and five minutes after midnight, so that clients
    // don't all send in the same second. At 23:00 with a spread of 100 the first call comes after
    // 3760 seconds.
    const int spread = std::rand() % 240;
    schedule([this](float) { updateForNewDay(); }, kNewDayKey, kDaySeconds, engine::Node::kRepeatForever,
             static_cast<float>(kDaySeconds + 60 - now + spread));
}

// Turns the loaded scene over to play: sets the timers, asks the server for the first data, brings
// the HUD's layers up to date and only then takes the splash away.
void XMainUI::onLoadingOver() {
    scheduleDailyTimers();
    if (_roleHeadLayer != nullptr) _roleHeadLayer->setCountryBlink(false, false);
    setTeamInfo();
    data::XDailyActivityXml::Instance()->refreshOpenTimeData();
    XFriendCache::Instance()->send_friend_list();
    XFBData::Instance()->send_jh_fb_panel();
    // The same requests as at midnight, sent once now so that the player doesn't wait a day for
    // them.
    updateForNewDay();

    if (_roleHeadLayer != nullptr) _roleHeadLayer->reset();
    if (_shortcutLayer != nullptr) _shortcutLayer->setupHpTypeID(SystemConfig::Instance()->autoUseHpTypeId);
    if (_taskInfoLayer != nullptr) {
        const int level = XRoleCache::Instance()->_role.m_attr.m_level;
        // The tip shows up to and including the configured level.
        _taskInfoLayer->setTipVisible(level <= data::XGameConfigXml::Instance()->openUI.TaskBlink.level);
    }
    applyRoleHideFrames();
    // The splash goes before the unused textures are dropped, as its pictures count as used while
    // it stands.
    unloadChangeMapSplash();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // The update notice waits for a map that is no dungeon, outside a story; the flag stays set until then.
    auto* login = XLoginInfo::Instance();
    if (login->_updateNotice != 0 && !XWorld::Instance()->_isInstance && !XGame::Instance()->_storyMode) {
        // Loaded before the flag is cleared, so that the load can't bring the old flag back and
        // the save writes the zero.
        login->loadGameInfo();
        login->_updateNotice = 0;
        login->saveGameInfo();
    }
    _firstLoading = false;
}

// Runs at the end of each loading and once a day from the schedule. The first three requests go
// out regardless; the others wait until the player's level and main mission open their gate, so a
// feature that opens in between is first asked for here at the next run.
void XMainUI::updateForNewDay() {
    const auto& role = XRoleCache::Instance()->_role;
    const int level = role.m_attr.m_level;
    const int mission = XMissionCache::Instance()->mainMissionID();
    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    proto::send(proto::m_vip_pay_count_tos{});
    proto::send(proto::m_title_info_tos{});
    proto::send(proto::m_zaxiang_weixin_info_tos{});
    if (gateOpen(gates.Maid, level, mission)) proto::send(proto::m_nvpu_info_tos{});
    if (gateOpen(gates.SBCQ, level, mission)) proto::send(proto::m_shop_draw_info_tos{});
    if (gateOpen(gates.motel, level, mission)) proto::send(proto::m_system_reward_tili_panel_tos{});
    if (gateOpen(gates.levelgift, level, mission)) proto::send(proto::m_level_gift_info_tos{});
    if (gateOpen(gates.signed_, level, mission)) proto::send(proto::m_qian_dao_info_tos{});
    if (gateOpen(gates.roleboost, level, mission)) proto::send(proto::m_zazen_info_tos{});
    if (gateOpen(gates.hslj, level, mission)) proto::send(proto::m_jingji_info_tos{});
    if (gateOpen(gates.onlinereward, level, mission)) proto::send(proto::m_system_reward_online_reward_panel_tos{});
    // An open gate is not enough here: the request carries the family's id, so a player without a
    // family sends none.
    if (gateOpen(gates.Group, level, mission) && role.m_base.m_family_id > 0) {
        proto::m_family_info_tos family;
        family.m_family_id = role.m_base.m_family_id;
        proto::send(&family);
    }
    updateWidgetVisable();
}
