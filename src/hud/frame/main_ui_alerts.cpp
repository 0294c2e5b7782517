// What the receive handlers show on the HUD: the team button with the members' heads, the invitation, the map's
// name, the dungeon alarm, the fight-start pictures, the free-death notice and the arena's side panels.

#include "app/shell/game.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/social/team/team_cache.h"
#include "game/navigation.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/main_ui.h"
#include "hud/widgets/shortcut_bar.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/particle_system.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/team_ranking/m_team_invite_toc.h"
#include "ui/toast.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace {

constexpr TextId kInvitation{11005112};
// This is a picture path and is set without a resource type, while kTeamHead is the name of a
// sprite frame and has to go through createWithSpriteFrameName.
constexpr const char* kTransparent = "data/commonui/touming.png";
constexpr const char* kTeamHead = "data_uiframe_mainui_teamhead.png";
// Distance between neighbouring slots in the team button's own coordinates: slot 2 has its frame
// at x 114 and its button at 117. A button is 51 wide, so 6 points stay free between two of them.
constexpr float kHeadStep = 57;

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

/// Runs the steps one after the other.
engine::Sequence* steps(std::vector<engine::FiniteTimeAction*> actions) {
    return engine::Sequence::create(std::move(actions));
}

}  // namespace

// Safe to repeat: the slots are built on the first call with a team, kept as children of the team
// button and afterwards only shown or hidden. The team id comes from the role cache and the
// members from the team cache, so both have to be up to date before the call.
void XMainUI::setTeamInfo() {
    if (_buttonTeam == nullptr) return;
    const float s = XGame::_uiScale;
    // Zero or less means no team. The slots are hidden, not removed, so the next team finds them
    // ready.
    if (XRoleCache::Instance()->_role.m_base.m_team_id <= 0) {
        _buttonTeam->setPosition({20 * s, 400 * s});
        _buttonTeam->setTexture(XButtonState::Normal, "data_uiframe_mainui_team1.png", XTextureResType::Frame);
        _buttonTeam->setTexture(XButtonState::Pressed, "data_uiframe_mainui_team2.png", XTextureResType::Frame);
        for (int i = 0; i < kTeamSlots; ++i) {
            if (_teamHeadButtons[i] != nullptr) _teamHeadButtons[i]->setVisible(false);
            if (_teamHeadSprites[i] != nullptr) _teamHeadSprites[i]->setVisible(false);
        }
        return;
    }
    // The button gives up its own picture but must stay visible, because the heads are its
    // children and would vanish with it.
    _buttonTeam->setTexture(XButtonState::Normal, kTransparent);
    _buttonTeam->setTexture(XButtonState::Pressed, kTransparent);
    _buttonTeam->setPosition({0, 400 * s});
    for (int i = 0; i < kTeamSlots; ++i) {
        // If the frame can't be made the slot stays null, so a later call tries again.
        if (_teamHeadSprites[i] == nullptr) {
            _teamHeadSprites[i] = XSprite::createWithSpriteFrameName(kTeamHead);
            if (_teamHeadSprites[i] != nullptr) {
                _teamHeadSprites[i]->setAnchorPoint({0, 0});
                _teamHeadSprites[i]->setPosition({kHeadStep * static_cast<float>(i), 0});
                _buttonTeam->addChild(_teamHeadSprites[i], 1);
            }
        }
        // Both parts of every slot start hidden and the member loop below shows the ones in use.
        // Without this a team that shrinks from four to two would keep the heads of slots 2 and 3.
        if (_teamHeadSprites[i] != nullptr) _teamHeadSprites[i]->setVisible(false);
        if (_teamHeadButtons[i] == nullptr) {
            auto* member = XButton::create();
            member->setup(engine::Rect{kHeadStep * static_cast<float>(i) + 3, 4, 51, 51}, kTransparent, kTransparent,
                          "");
            // The comma opens the team view first and then gives true as the callback's result.
            member->_callback = [](engine::Node*) { return nav::openTeam(), true; };
            // Only the first slot carries the mark that updateTeamRequest switches on and off.
            if (i == 0) member->bindTips("data/commonui/info.png", {20, 20});
            _buttonTeam->addChild(member, 2);
            _teamHeadButtons[i] = member;
        }
        _teamHeadButtons[i]->setVisible(false);
    }
    // The HUD has five member slots; members beyond them are not drawn (a slot that isn't held is never written).
    const auto& members = XTeamCache::Instance()->_team.m_members;
    for (std::size_t i = 0; i < members.size() && i < _teamHeadButtons.size(); ++i) {
        auto* button = _teamHeadButtons[i];
        if (button == nullptr) continue;
        const auto& member = members[i];
        const std::string head = XHeadPicture::headIcon(member.m_role_id, member.m_skin.m_head, member.m_category);
        if (!head.empty()) {
            button->setTexture(XButtonState::Normal, head);
            button->setTexture(XButtonState::Pressed, head);
        }
        button->setVisible(true);
        if (_teamHeadSprites[i] != nullptr) _teamHeadSprites[i]->setVisible(true);
    }
}

// Does nothing until setTeamInfo has built the first slot. The mark is cleared first and comes
// back only when applications are waiting and the player leads the team, so losing the leadership
// also removes it.
void XMainUI::updateTeamRequest() {
    auto* first = _teamHeadButtons[0];
    if (first == nullptr) return;
    first->showTips(false);
    auto* team = XTeamCache::Instance();
    if (!team->_applications.empty() && team->isThisTeamLeader(XRoleCache::Instance()->_role.m_base.m_role_id)) {
        first->showTips(true);
    }
}

void XMainUI::teamInvite(const proto::m_team_invite_toc& invitation) {
    // The keys go into the team cache before the box opens, since both answers call the cache
    // without arguments.
    XTeamCache::Instance()->_invitation = {invitation.m_key1, invitation.m_key2, invitation.m_key3, invitation.m_key4};
    messageBox(
        formatText(kInvitation, invitation.m_role_name), [] { XTeamCache::Instance()->acceptInvitation(); },
        [] { XTeamCache::Instance()->refuseInvitation(); });
}

void XMainUI::teamInviteAccept() {
    XTeamCache::Instance()->acceptInvitation();
}

void XMainUI::teamInviteRefuse() {
    XTeamCache::Instance()->refuseInvitation();
}

// A visible name plate just takes the new text; otherwise a banner is made that lasts three
// seconds, two standing and one fading.
void XMainUI::showMapName(const std::string& name) {
    if (_spriteMapName != nullptr && _labelMapName != nullptr && _spriteMapName->isVisible()) {
        _labelMapName->setString(name);
        return;
    }
    const auto [W, H] = window();
    const float s = XGame::_uiScale;
    auto* banner = XSprite::create("data/npc/name.png");
    if (banner == nullptr) return;
    banner->setScale(1.5f * s);
    // Below the top row of the icon bar, which reaches the middle of the screen's top edge, and right of the role
    // head, so that on a map where the name plate stays hidden (the arena's ring) the banner covers neither.
    banner->setPosition({W / 2, H - 210 * s});
    // The name is a child of the banner. Without the cascade only the picture would fade, and the
    // text would stay at full strength until the removal.
    banner->setCascadeOpacityEnabled(true);
    addChild(banner, 0, kMapNameBannerTag);
    auto* label = engine::Label::createWithSystemFont(name, "", 26);
    label->setPosition({94, 43});
    banner->addChild(label);
    banner->setOpacity(255);
    banner->runAction(steps({engine::DelayTime::create(2), engine::FadeOut::create(1), engine::RemoveSelf::create()}));
}

// The shade and the sign each remove themselves after three seconds. The fire of a boss alarm has
// no timer and burns until AlarmOff.
void XMainUI::AlarmOn(int kind) {
    const auto [W, H] = window();
    auto* shade = engine::LayerColor::create({0, 0, 0, 164}, W, H);
    // With the anchor in the middle, the tenfold scale grows the shade evenly to all sides of the
    // window.
    shade->setIgnoreAnchorPointForPosition(false);
    shade->setAnchorPoint({0.5f, 0.5f});
    shade->setPosition({W / 2, H / 2});
    shade->setScale(10);
    addChild(shade, kAlarmZOrder);
    shade->runAction(steps({engine::DelayTime::create(3), engine::RemoveSelf::create()}));

    auto* sign = XSprite::create();
    sign->setPosition({W / 2, H / 2});
    // The sign is stretched along each side on its own from a 960 x 640 layout: a 1280 x 720
    // window gives 1.33 across and 1.125 up.
    sign->setScaleX(W / 960);
    sign->setScaleY(H / 640);
    addChild(sign, kAlarmZOrder);
    const char* picture = nullptr;
    if (kind == DungoenCondition_Boss) {
        // An earlier fire goes first; overwriting its pointer would leave it on the HUD with
        // nothing to remove it by.
        if (_alarmParticle != nullptr) AlarmOff();
        _alarmParticle = engine::ParticleSystem::create("plist/particle/fire.plist");
        if (_alarmParticle != nullptr) {
            _alarmParticle->setPosition({W / 2, 0});
            _alarmParticle->setScaleX(W / 960);
            _alarmParticle->setScaleY(H / 640);
            addChild(_alarmParticle, kAlarmZOrder);
        }
        picture = "data/dungeon/bosslx.png";
    } else if (kind == DungoenCondition_Rescue) {
        picture = "data/dungeon/qrlx.png";
    } else if (kind == DungoenCondition_Flee) {
        picture = "data/dungeon/tflx.png";
    }
    if (picture != nullptr) sign->setTexture(picture);
    sign->runAction(steps({engine::DelayTime::create(1), engine::FadeOut::create(1), engine::FadeIn::create(1),
                           engine::RemoveSelf::create()}));
}

// Harmless without a fire. The pointer is cleared because the removal may free the node.
void XMainUI::AlarmOff() {
    if (_alarmParticle == nullptr) return;
    _alarmParticle->removeFromParent();
    _alarmParticle = nullptr;
}

// Picture n starts at 0.8 * (n - 1) seconds and grows and rises for 0.85, so each one overlaps the
// next by 0.05. The fourth starts at 2.4 and ends at 3.25, just before the hook is set at 3.4.
void XMainUI::fightEffect(bool autoBattle) {
    const auto [W, H] = window();
    for (int n = 1; n <= 4; ++n) {
        auto* picture = XSprite::create("data/dungeon/fighteffect" + std::to_string(n) + ".png");
        // A picture that can't be made is skipped without moving the others, as their delays
        // depend on n alone.
        if (picture == nullptr) continue;
        picture->setPosition({W / 2, H / 2});
        picture->setVisible(false);
        addChild(picture);
        picture->runAction(steps({engine::DelayTime::create(0.8f * static_cast<float>(n - 1)), engine::Show::create(),
                                  engine::Spawn::create({engine::ScaleTo::create(0.85f, 1.5f),
                                                         engine::MoveTo::create(0.85f, {W / 2, H / 2 + 100})}),
                                  engine::RemoveSelf::create()}));
    }
    if (!autoBattle) return;
    // The character is looked up when the delay ends, not captured now, because it may have gone
    // by then.
    runAction(steps({engine::DelayTime::create(3.4f), engine::CallFunc::create([] {
                         if (auto* own = ObjectManager::Instance()->getMyCharacter()) own->setHook(true);
                     })}));
}

void XMainUI::recv_role2_mian_si() {
    auto* notice = addPicture("data/mainui/miansi.png", {0, 0});
    notice->setScale(XGame::_uiScale);
    notice->runAction(
        steps({engine::DelayTime::create(1.5f), engine::FadeOut::create(0.5f), engine::RemoveSelf::create()}));
}

// Empties both holders but keeps them, hidden, for the next fight.
void XMainUI::hideFightJJCPanel() {
    if (_shortcutLayer != nullptr) {
        // The potion button comes back only with an elixir to show: the bar keeps the one it shows as the bag
        // changes.
        if (auto* sub = _shortcutLayer->subPanel()) {
            sub->setVisible(_shortcutSubVisible && XShortcutLayer::_showHPTypeID != 0);
        }
    }
    for (auto* holder : {_fightPanelLayer, _targetPanelLayer}) {
        if (holder == nullptr) continue;
        holder->removeAllChildren();
        holder->setVisible(false);
    }
}

void XMainUI::setTargerNvpuNodeVisable(bool visible) {
    if (_targetPanelLayer != nullptr) _targetPanelLayer->setVisible(visible);
}

// Takes out only the tagged popup and leaves the holders' other children and their visibility
// alone, unlike hideFightJJCPanel.
void XMainUI::closeAttr() {
    for (auto* holder : {_targetPanelLayer, _fightPanelLayer}) {
        if (holder == nullptr) continue;
        if (auto* popup = holder->getChildByTag(kAttrPopupTag)) {
            popup->removeAllChildren();
            popup->removeFromParent();
        }
    }
}
