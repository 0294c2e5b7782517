/*
 * Builds the death panels, counts them down, and turns clicks or an expired countdown into revive
 * requests. showRelivePanel picks the class by death kind, and setKiller fills in who made the
 * kill. The ordinary and world boss panels share buildCommon and updateInfo, which reach their
 * differences through countdownStart, countdownKind, spotCost and bossPanel. Sending a request
 * does not close these two: they stay until recv_role2_relive runs. The escort panel sends nothing
 * and closes itself when its time is up.
 */
#include "hud/frame/relive_panels.h"

#include "data/game_config.h"
#include "data/monster_table.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/social/friends/friend_cache.h"
#include "foundation/saturating.h"
#include "net/send.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_info_toc.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "protocol/messages/role/m_role2_relive_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "ui/label.h"
#include "ui/language_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/tips.h"
#include "world/units/monster.h"
#include "world/units/object_manager.h"

using items::XBagCache;

namespace {

constexpr TextId kTitle{10000019};
constexpr TextId kKilledBy{11001023};
constexpr TextId kFightProgress{11001024};
constexpr TextId kPrefixRole{11001075};
constexpr TextId kPrefixMonster{11001076};
constexpr TextId kPrefixBoss{11001077};
constexpr TextId kBlackListFriend{11000123};
// Key of the one-second tick. Scheduling and unscheduling must use the same key, or a stopped
// countdown would go on and send its request.
constexpr const char* kTick = "relive";
constexpr int kBossRank = 3;
// Highest total of gold and bound gold that still opens the recharge prompt: 4 prompts, 5 sends
// the request.
constexpr int kMinimumGold = 4;
// Relations as recv_role2_relive reads them: 1 asks before black-listing, 2 closes without a
// request. Anything else, including the 0 used for a killer who is not in the friend cache, is
// black-listed at once.
constexpr int kRelationFriend = 1;
constexpr int kRelationKeep = 2;

const auto& reliveConfig() {
    return data::XGameConfigXml::Instance()->relive;
}

}  // namespace

// For a world boss panel this constructor runs first, so the derived one replaces the tag set
// here. The reply handler is virtual, so this one registration also serves the derived override.
XReliveLayer::XReliveLayer() {
    setTag(kTag);
    listen(&XReliveLayer::recv_role2_relive);
}

bool XReliveLayer::init() {
    if (!XPanel::init()) return false;
    buildCommon(75, 160);
    return true;
}

// Must run from init, not from a constructor: bossPanel, spotCost and countdownStart are virtual,
// and during the base constructor they would give the ordinary panel's answers. The two parameters
// move and size the killer line, which leaves the world boss panel room for its progress text.
void XReliveLayer::buildCommon(float killerHeight, float killerY) {
    dressSmall("data/commonui/screensmall.png");
    addLabel(kTitle, {50, 250}, {.size = 24});
    _killerLine = addRichEdit({33, killerY, 400, killerHeight}, 22, 0xFFFFFF);
    addButton({"data/commonui/ljfh1.png", "data/commonui/ljfh2.png"}, {20, 60}, [this] { onButtonClickReviveLocal(); });
    auto* home =
        addButton({"data/commonui/hcfh1.png", "data/commonui/hcfh2.png", bossPanel() ? "data/commonui/hcfh3.png" : ""},
                  {245, 60}, [this] { onButtonClickReviveHome(); });
    // The button keeps its place but is disabled with its third picture; the handler it would call
    // is empty in the world boss panel.
    if (bossPanel()) home->setEnable(false);
    // The price's box under the revive-here button, clear of the buttons above and of the countdown's plate.
    auto* priceBox = addPicture("data/commonui/di2.png", {50, 10});
    const auto box = priceBox->getContentSize();
    // Stretches the box to 150 by 46 whatever the picture's size, for example by 2 for a picture
    // 75 wide. A picture without a size would divide by zero, so it keeps its scale.
    if (box.width > 0 && box.height > 0) {
        priceBox->setScaleX(150 / box.width);
        priceBox->setScaleY(46 / box.height);
    }
    addPicture("data/commonui/goldbind.png", {70, 14});
    addLabel(std::to_string(spotCost()), {112, 19}, {.size = 24});
    addPicture("data/commonui/daojishi.png", {213, 5});
    _seconds = countdownStart();
    _countdown = addLabel(std::to_string(_seconds), {380, 17}, {.size = 24});
    _ticking = true;
    schedule([this](float dt) { updateInfo(dt); }, kTick, 1.0f);
}

int XReliveLayer::countdownStart() const {
    return reliveConfig().normal_relive_time;
}

// The price grows with the paid revives already counted on the role: with a base price of 5 and a
// count of 2 it is 5 * (2 + 1) = 15. It is read once, when the label is built.
int XReliveLayer::spotCost() const {
    return sat::mul(reliveConfig().normal_relive_gold,
                    sat::add(XRoleCache::Instance()->_role.m_attr.m_gold_relive_count, 1));
}

// Keeps the killer for the reply handler and composes the line. The prefix stays empty for an
// unknown killer kind, or for a monster that the object manager no longer holds.
void XReliveLayer::setKiller(int killerId, int killerKind, const std::string& killerName) {
    _killerId = killerId;
    _killerKind = killerKind;
    _killerName = killerName;
    std::string prefix;
    if (killerKind == XKiller_Role) {
        prefix = XLanguageManager::Instance()->getText(kPrefixRole.value);
    } else if (killerKind == XKiller_Monster) {
        const auto* monster = ObjectManager::Instance()->getMonster(killerId);
        // In the world boss panel the ids 1 and 2 count as the boss by themselves, so the boss
        // prefix appears even when no such unit is found on the map.
        const bool bossId = bossPanel() && (killerId == 1 || killerId == 2);
        if (bossId || (monster != nullptr && monster->rarity() == kBossRank)) {
            prefix = XLanguageManager::Instance()->getText(kPrefixBoss.value);
        } else if (monster != nullptr) {
            prefix = XLanguageManager::Instance()->getText(kPrefixMonster.value);
        }
    }
    _killerText = formatText(kKilledBy, prefix, killerName);
    if (_killerLine != nullptr) _killerLine->setString(_killerText);
}

void XReliveLayer::send_role2_relive(int kind) {
    proto::m_role2_relive_tos request;
    request.m_type = kind;
    proto::send(&request);
}

void XReliveLayer::stopCountdown() {
    _ticking = false;
    unschedule(kTick);
}

// Runs once a second. Starting from 2, the ticks show 1, then 0, and the third one sends the
// request and stops the countdown, so it goes out once.
void XReliveLayer::updateInfo(float) {
    if (_seconds > 0) {
        --_seconds;
    } else {
        // The request goes out one second after the label reached 0.
        send_role2_relive(countdownKind());
        stopCountdown();
    }
    if (_countdown != nullptr) _countdown->setString(std::to_string(_seconds));
}

void XReliveLayer::onButtonClickReviveLocal() {
    auto* bag = XBagCache::Instance();
    // The sum is taken in 64 bits, so two large balances cannot overflow an int.
    if (std::int64_t{bag->gold()} + bag->goldBind() <= kMinimumGold) {
        if (auto* prompt = XRechargeTipsLayer::create()) prompt->show();
        return;
    }
    send_role2_relive(XRelive_Spot);
}

// Stopping the countdown keeps it from sending a second request while the panel waits for the
// reply.
void XReliveLayer::onButtonClickReviveHome() {
    send_role2_relive(XRelive_Home);
    stopCountdown();
}

void XReliveLayer::send_friend_black() {
    proto::m_friend_black_tos request;
    request.m_role_name = _killerName;
    proto::send(&request);
}

// Decides about the killer once the role is revived. A monster's kill just closes the panel; for a
// player the cached relation chooses between doing nothing, asking first and black-listing
// directly.
void XReliveLayer::recv_role2_relive(const proto::m_role2_relive_toc&) {
    if (_killerKind != XKiller_Role) return close();
    const auto* known = XFriendCache::Instance()->getFriend(_killerId);
    const int relation = known != nullptr ? known->m_relation : 0;
    if (relation == kRelationKeep) return close();
    if (relation == kRelationFriend) {
        // The question outlives the panel: it keeps what it needs.
        const std::string name = _killerName;
        messageBox(
            formatText(kBlackListFriend, name),
            [name] {
                proto::m_friend_black_tos request;
                request.m_role_name = name;
                proto::send(&request);
            },
            [] {});
        return close();
    }
    // The request takes the name from this panel's _killerName, so it is sent before the panel
    // closes.
    send_friend_black();
    close();
}

XFYZQReliveLayer::XFYZQReliveLayer() {
    setTag(kTag);
    listen(&XFYZQReliveLayer::recv_world_boss_fb_fight_info);
}

bool XFYZQReliveLayer::init() {
    // Going through XReliveLayer::init instead would run buildCommon twice, with a second set of
    // buttons and another schedule under the same key.
    if (!XPanel::init()) return false;  // NOLINT(bugprone-parent-virtual-call): the common layer is built below
    buildCommon(50, 185);
    _progress = addRichEdit({33, 140, 400, 42}, 18, 0xFFFFFF);
    return true;
}

int XFYZQReliveLayer::countdownStart() const {
    return reliveConfig().fb_relive_time;
}

// A flat price: unlike the ordinary panel's, it does not grow with the number of revives.
int XFYZQReliveLayer::spotCost() const {
    return reliveConfig().fyzq_relive_gold;
}

// Leaves out the friend and black list steps of the ordinary panel.
void XFYZQReliveLayer::recv_role2_relive(const proto::m_role2_relive_toc&) {
    close();
}

// The listener is registered in the constructor but _progress is made in init, so a message that
// arrives between the two is dropped.
void XFYZQReliveLayer::recv_world_boss_fb_fight_info(const proto::m_world_boss_fb_fight_info_toc& info) {
    if (_progress != nullptr)
        _progress->setString(formatText(kFightProgress, info.m_mark.m_mark_value, info.m_mark.m_rank));
}

XYaBiaoReliveLayer::XYaBiaoReliveLayer() {
    setTag(kTag);
}

bool XYaBiaoReliveLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/activity/yabiao/relivebg.png");
    _seconds = reliveConfig().yabiao_relive_time;
    const auto size = getContentSize();
    _label = XLabel::createWithBMFont("font/num5.fnt", std::to_string(_seconds));
    if (_label != nullptr) {
        _label->setAnchorPoint({0.5f, 0.5f});
        _label->setPosition({size.width / 2 - 10, size.height / 2 + 20});
        addChild(_label);
    }
    schedule([this](float dt) { updateInfo(dt); }, kTick, 1.0f);
    return true;
}

// Closes instead of showing 0: from 3 the label shows 3, 2, 1 and the third tick closes the panel.
// A configured time of 1 or less closes it on the first tick. No member is touched after close().
void XYaBiaoReliveLayer::updateInfo(float) {
    if (_seconds - 1 < 1) {
        unschedule(kTick);
        close();
        return;
    }
    --_seconds;
    if (_label != nullptr) _label->setString(std::to_string(_seconds));
}

void showRelivePanel(int deathKind, int killerId, int killerKind, const std::string& killerName) {
    constexpr int kWorldBoss = 3, kEscort = 4, kNone1 = 2, kNone2 = 5;
    if (deathKind == kNone1 || deathKind == kNone2) return;
    if (deathKind == kEscort) {
        if (auto* panel = createScreen<XYaBiaoReliveLayer>()) panel->show();
        return;
    }
    // setKiller is not virtual, yet it asks the virtual bossPanel(), so one call through the base
    // pointer serves both classes.
    XReliveLayer* panel = deathKind == kWorldBoss ? createScreen<XFYZQReliveLayer>() : createScreen<XReliveLayer>();
    if (panel == nullptr) return;
    panel->setKiller(killerId, killerKind, killerName);
    panel->show();
}
