/*
 * Connects the data caches to the screen: each cache reports through an events interface, and the
 * classes here turn those reports into HUD refreshes, effects, popups and sounds, or answer a
 * cache's question from another cache. ModelEvents owns one object of each class and registers
 * their addresses with the caches for as long as it lives. The handlers hold no data and look up
 * the HUD, the own character and the dialogs at each call, so a report that comes while its target
 * is missing has no effect on it.
 */
#include "assembly/model_events.h"

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "data/daily_activity_table.h"
#include "data/game_config.h"
#include "data/tutorial_tables.h"
#include "features/character/growth/needle_store.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_popups.h"
#include "features/family/family/family_cache.h"
#include "features/family/family/family_hub.h"
#include "features/items/bag_cache.h"
#include "features/missions/mission_cache.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_panel.h"
#include "features/social/friends/friend_cache.h"
#include "game/navigation.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/help_open.h"
#include "platform/voice/yv_tool_manager.h"
#include "protocol/messages/growth/m_xin_fa_xiu_lian_xiu_lian_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "ui/layer_manager.h"
#include "world/core/world.h"
#include "world/tutorial/tutorial.h"
#include "world/units/combat_effect.h"
#include "world/units/monster.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {

constexpr int kTutorialSkipped = 3;
// Subtracted from the unit's map y to place a damage number: a unit at y 600 gets its number at y
// 515.
constexpr int kNumberRaise = 85;

// Null both without a HUD and with a HUD that has no role head yet. Ask again at each use and do
// not keep the pointer.
XRoleheadLayer* roleHead() {
    auto* hud = XMainUI::instance;
    return hud ? hud->_roleHeadLayer : nullptr;
}

XIconLinksLayer* iconBar() {
    auto* hud = XMainUI::instance;
    return hud ? hud->_iconLinksLayer : nullptr;
}

// The unnamed namespace keeps this helper apart from the one of the same name in the HUD's port.
MyCharacter* own() {
    return ObjectManager::Instance()->getMyCharacter();
}

// Carries the role cache's reports to the HUD and the own character, and lets that cache reach the
// bag's money and goods without knowing the bag.
class RoleEvents : public XRoleCacheEvents {
public:
    void roleLoaded(bool skipTutorial) override {
        if (skipTutorial) Tutorial::Instance()->changeState(kTutorialSkipped);
        // The tip goes whether or not the tutorial is skipped, and after the state has changed.
        Tutorial::Instance()->delTip();
    }
    void showDamage(XDamageTarget target, int unitId, int amount) override {
        XGSprite* unit = nullptr;
        auto* objects = ObjectManager::Instance();
        // The unit id is used only for other roles and monsters; the own character is found
        // without it. A unit that is no longer there leaves the pointer null, and no number is
        // drawn.
        switch (target) {
            case XDamageTarget::OwnCharacter:
                unit = objects->getMyCharacter();
                break;
            case XDamageTarget::OtherRole:
                unit = objects->getCharacter(unitId).get();
                break;
            case XDamageTarget::Monster:
                unit = objects->getMonster(unitId);
                break;
        }
        if (unit == nullptr) return;
        // The type follows who was hit: a monster gets FT_HpLoss, and both kinds of role get
        // FT_MpLoss.
        const FightType type = target == XDamageTarget::Monster ? FT_HpLoss : FT_MpLoss;
        // Drawn in the others' style whoever is hit, the own character too.
        Effect::Instance()->showDamageEffect(type, amount, 0, unit->mapPos().x, unit->mapPos().y - kNumberRaise,
                                             FE_Normal, false);
    }
    bool hasOwnCharacter() const override { return own() != nullptr; }
    void addExpEffect(int gain) override {
        if (auto* character = own()) character->addExpEffect(gain);
    }
    void addHpEffect(int delta) override {
        if (auto* character = own()) character->addHpEffect(delta);
    }
    void hpStored(int hp, int maxHp) override {
        if (auto* character = own()) {
            character->delHpEffect(hp, maxHp);
            character->updateSmallHpPct();
        }
    }
    // Plays everything that goes with a new level, from the HUD's widgets to the cards that open.
    // Each part checks its own target, so a missing top layer or character does not stop the rest.
    void levelUpShown(int level) override {
        const auto* config = data::XGameConfigXml::Instance();
        data::XDailyActivityXml::Instance()->refreshOpenTimeData();
        auto* hud = XMainUI::instance;
        if (hud != nullptr) hud->updateWidgetVisable();
        if (auto* top = XTopLayer::instance) {
            const auto& effect = config->uiEffect.Levelup;
            // Empty names in the table stay empty, so that no path is built around a missing name.
            // With the png "lvup" the picture is "data/uiframe/lihuaevent/lvup.png".
            top->Effect(effect.particle.empty() ? "" : "plist/particle/" + effect.particle + ".plist", effect.ani,
                        effect.png.empty() ? "" : "data/uiframe/lihuaevent/" + effect.png + ".png", effect.scale);
        }
        if (auto* character = own()) {
            const auto& e = config->levelupRole;
            character->addEffect(e.plist, e.delay, e.scale, e.offset_y, e.loop_time, e.frame_time, e.is_rotation,
                                 e.behind_sprite, e.tag);
        }
        if (hud != nullptr && hud->_taskInfoLayer != nullptr) {
            // The limit itself is included: with a TaskBlink level of 30 the tip shows at 30 and
            // is hidden from 31 on. The call is made at every level-up so that it also takes the
            // tip away.
            hud->_taskInfoLayer->setTipVisible(level <= config->openUI.TaskBlink.level);
        }
        const auto& pk = config->openUI.pkmode;
        // Equality, not "at least", keeps the panel from opening again at each later level. The
        // main mission must have reached its id by then, and neither a dungeon nor a story may be
        // running.
        if (level == pk.level && XMissionCache::Instance()->mainMissionID() >= pk.taskid &&
            !XWorld::Instance()->_isInstance && !XGame::Instance()->_storyMode) {
            nav::openPkMode();
        }
        // Only an id above 0 opens a card; other results mean that nothing is shown for this
        // level. This is apart from the PK panel, so one level can open both.
        if (const int id = data::XNewFuncXml::Instance()->getNewFuncDataID(level, 0); id > 0) nav::showNewFunction(id);
    }
    void refreshRoleHead(bool scoreChanged) override {
        auto* head = roleHead();
        // The flag is only ever raised here, before the reset. A later call with scoreChanged
        // false leaves a raised flag as it is and does not cancel it.
        if (head == nullptr) return;
        // A new battle power that came with this change plays the big counter once, on the head's next figure.
        if (scoreChanged) head->_scoreEffect = true;
        head->reset();
    }
    void refreshVipTips() override {
        // The role head and the icon bar are checked apart, so either is refreshed when the other
        // is missing.
        if (auto* head = roleHead()) head->showTips();
        if (auto* icons = iconBar()) icons->updateIAPTips();
    }
    void moneyStored(XMoneyKind kind, int value) override { items::XBagCache::Instance()->storeMoney(kind, value); }
    std::string formatSilver(long long amount) const override { return XGame::formatSilver(amount); }
    std::optional<proto::p_goods> bagGoods(int goodsId) const override {
        auto goods = items::XBagCache::Instance()->GetBagGoodInfo(goodsId);
        // The bag answers with a record whose id is 0 when it has no such goods; this turns it
        // into nullopt, so the role cache need not know that convention.
        if (goods.m_id == 0) return std::nullopt;
        return goods;
    }
};

// Lights the tip on the HUD's friend button. The button is checked as well as the HUD, since it
// may not be there.
class FriendEvents : public XFriendEvents {
public:
    void showFriendTips() override {
        if (auto* hud = XMainUI::instance; hud != nullptr && hud->_buttonFriend != nullptr) {
            hud->_buttonFriend->showTips(true);
        }
    }
};

class FamilyEvents : public XFamilyEvents {
public:
    // Calls updateTips, while the maid handler's method of the same name calls showTips: the two
    // are not interchangeable.
    void refreshRoleHeadTips() override {
        if (auto* head = roleHead()) head->updateTips();
    }
    void refreshFamilyPanelTips() override { family::refreshHubTips(); }
};

// Shows what happens to the maids: tips on the role head, result and help popups, the hearts
// effect and the goods gained.
class MaidEvents : public XMaidEvents {
public:
    void refreshRoleHeadTips() override {
        if (auto* head = roleHead()) head->showTips();
    }
    void showOnekeyResult(const std::vector<MaidFriendlyDesc>& lines) override { companions::showOnekeyResult(lines); }
    void showHelp(int topic) override { openHelpPanel(topic); }
    void playHearts() override {
        if (auto* top = XTopLayer::instance) top->Effect("plist/particle/heart.plist", "", "", 1.0f);
    }
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override {
        XGetGoodsEffectLayer::Instance()->showFix(goods);
    }
};

// Links the chat manager to its full panel, the HUD's chat line, the voice settings and the voice
// player.
class ChatEvents : public XChatEvents {
public:
    XChatPanelPort* chatPanel() override {
        // Looked up at each call, as the player may close the panel at any time; null means that
        // it is not open.
        return dynamic_cast<XChatFullLayer*>(LayerManager::Instance()->getDialogByTag(XChatFullLayer::kTag));
    }
    void setHudLine(const std::string& markup) override {
        if (auto* hud = XMainUI::instance) hud->setChatLine(markup);
    }
    bool autoPlay(XVoiceAutoPlay which) const override {
        const auto* config = SystemConfig::Instance();
        switch (which) {
            case XVoiceAutoPlay::World:
                return config->voiceAutoPlayWorld;
            case XVoiceAutoPlay::Family:
                return config->voiceAutoPlayFamily;
            case XVoiceAutoPlay::Team:
                return config->voiceAutoPlayTeam;
            case XVoiceAutoPlay::Map:
                return config->voiceAutoPlayMap;
        }
        // Reached only by a value outside the named cases: such a voice line does not play by
        // itself.
        return false;
    }
    void playVoice(const std::string& url) override {
        auto* tools = YVSDK::YVToolManager::getSingletonPtr();
        // Whatever still plays is stopped first, so that two recordings do not run over each
        // other.
        tools->stopPlay();
        tools->playRecord({"", url});
    }
};

// Serves the role boost data, whose gains use the same goods fly-in and help panel as the maids'.
class NeedleEvents : public XRoleBoostEvents {
public:
    void showGainedGoods(const std::vector<proto::p_goods>& goods) override {
        XGetGoodsEffectLayer::Instance()->showFix(goods);
    }
    void showHelp(int topic) override { openHelpPanel(topic); }
};

}  // namespace

// The handlers live here by value, so their addresses stay the same as long as the Parts object
// does. The caches hold those bare addresses and do not own them.
struct ModelEvents::Parts {
    RoleEvents role;
    FriendEvents friends;
    FamilyEvents family;
    MaidEvents maids;
    ChatEvents chat;
    NeedleEvents needles;
};

// The parts are made in the initializer, before the first cache gets an address. Each cache has
// one place for events, so a second ModelEvents alive at the same time would take over the first
// one's reports.
ModelEvents::ModelEvents() : _parts(std::make_unique<Parts>()) {
    XRoleCache::Instance()->setEvents(&_parts->role);
    XFriendCache::Instance()->setEvents(&_parts->friends);
    XFamilyCache::Instance()->setEvents(&_parts->family);
    XMaidCache::Instance()->setEvents(&_parts->maids);
    XChatManager::Instance()->setEvents(&_parts->chat);
    XRoleBoostData::Instance()->setEvents(&_parts->needles);
}

// The caches outlive this object, so each must let go of its handler here: the parts are destroyed
// right after this body, and an address left behind would point to freed memory. The order is the
// reverse of the constructor's.
ModelEvents::~ModelEvents() {
    XRoleBoostData::Instance()->setEvents(nullptr);
    XChatManager::Instance()->setEvents(nullptr);
    XMaidCache::Instance()->setEvents(nullptr);
    XFamilyCache::Instance()->setEvents(nullptr);
    XFriendCache::Instance()->setEvents(nullptr);
    XRoleCache::Instance()->setEvents(nullptr);
}

}  // namespace assembly
