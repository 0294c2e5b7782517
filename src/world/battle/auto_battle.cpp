/*
 * Acts for the own character: strikes targets in a timed loop, takes health potions, follows a
 * target, and walks to NPCs, monsters, gather points, stalls and tiles. The loop picks a skill and
 * a target, beginAttack walks into reach or strikes, and useSkill plays the attack and sends it to
 * the server. After a refused strike, attackRefused first has the role go closer and then leaves
 * that target alone for a while. The walks to a place clear the old route, then either move on the
 * current map and act on arrival, or hand the world a route across maps.
 */
#include "world/battle/auto_battle.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "data/npc_tables.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "foundation/time_utils.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_zazen_start_tos.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/map_fight/m_collect_get_grafts_info_tos.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_find_monster_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_role.h"
#include "ui/sound_manager.h"
#include "world/battle/fight_case.h"
#include "world/battle/scene_unit_searcher.h"
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/map/map_manager.h"
#include "world/units/gather_bar.h"
#include "world/units/object_manager.h"

namespace {

constexpr std::int64_t kLoopMs = 200;
constexpr std::int64_t kFindMonsterSeconds = 5;
constexpr int kTextEscortMap = 11002070;
constexpr int kTextTravelLock = 11005340;
constexpr int kTextGatherLimit = 11005286;
constexpr int kTextStalling = 11000229;
constexpr int kTextTransferNear = 12000010;
constexpr int kTransferReach = 4;
constexpr int kArenaMap = XM_JJC;
constexpr int kStatusEscortBlocked = 8;
constexpr std::array<int, 5> kSkillRefusedStatuses{11, 14, 20, 21, 22};
/// After a refusal the target is struck from no farther than the school's combo skill reaches.
constexpr int kCloseInReach = 2;
/// How long a monster refused from beside it is left alone: it may come free, or the server see it nearer.
constexpr std::int64_t kLeaveAloneMs = 5000;
/// The two other countries of each country.
constexpr std::array<std::array<int, 2>, 4> kEnemyCountries{{{0, 0}, {2, 3}, {1, 3}, {1, 2}}};

const proto::p_role& role() {
    return XRoleCache::Instance()->_role;
}
int country() {
    return role().m_base.m_faction_id;
}
bool dead(const XRole& r) {
    return r.status() == kStatusDead;
}
bool stalling(int status) {
    return status == kStatusStalling || status == kStatusStallSitting;
}
int currentMap() {
    return XWorld::Instance()->_mapId;
}
MyCharacter* own() {
    return ObjectManager::Instance()->getMyCharacter();
}

bool isPlayer(const XGSprite& unit) {
    return unit.kind() == XSU_Character || unit.kind() == XSU_SettingRole;
}

/// The attack loop fights monsters, and another player only while she keeps no stall and the own PK mode and the map
/// make her a foe: a player tapped to look at her stall, or a neighbour in peace, stays selected and is not struck.
bool mayAutoAttack(XGSprite& target) {
    if (!isPlayer(target)) return true;
    if (stalling(target.status())) return false;
    auto* player = dynamic_cast<XCharacter*>(&target);
    return player != nullptr && player->canBeAttack() && player->selectRing() == XSE_Hostile;
}

/// The nearest gather point of the kind becomes the target and its gathering is asked for.
void gatherNearest(int kind) {
    MyCharacter* c = own();
    if (!c) return;
    XCollection* point = SceneUnitSearcher::searchCollection(c->tile(), kind);
    if (!point) return;
    MyCharacter::setTarget(point);
    proto::m_collect_get_grafts_info_tos request;
    request.m_collect_id = point->id();
    features::sendMessage(request);
}

}  // namespace

XAutoBattle* XAutoBattle::Instance() {
    static XAutoBattle driver;
    return &driver;
}

// `_givenUpAt` can keep its old value, because it is read only for a unit that matches `_givenUp`.
void XAutoBattle::reset() {
    _lastLoop = 0;
    _lastFindMonster = 0;
    _attacked = _closeIn = _givenUp = {};
}

// A key can still be compared after its unit has left the map, which a pointer could not. The kind
// is part of it so that a monster and a player with the same id stay apart.
XAutoBattle::UnitKey XAutoBattle::keyOf(const XGSprite& unit) {
    return {static_cast<int>(unit.kind()), unit.id()};
}

// Passes a found unit on unless it was given up less than five seconds ago: one given up at 10000
// ms is let through again from 15000 ms. Until then another foe is looked for, and null comes back
// when there is none that may be struck, so the role waits instead of returning to the refused
// one.
XGSprite* XAutoBattle::otherThanGivenUp(XGSprite* found) const {
    if (!found || keyOf(*found) != _givenUp || nowMs() - _givenUpAt >= kLeaveAloneMs) return found;
    XGSprite* other = SceneUnitSearcher::searchOtherEmeny(found);
    return other && mayAutoAttack(*other) ? other : nullptr;
}

// Works in two steps for the same target. The first refusal sets `_closeIn`, which makes
// beginAttack walk to within two tiles; the next one gives the target up. A refusal counts only
// while the unit last struck is still the selected one, so a late answer does not harm a newly
// chosen target.
void XAutoBattle::attackRefused(MyCharacter& c) {
    XGSprite* target = MyCharacter::target();
    if (!target || target == &c || keyOf(*target) != _attacked) return;
    if (_closeIn != _attacked) {
        _closeIn = _attacked;
        return;
    }
    _closeIn = {};
    _givenUp = _attacked;
    _givenUpAt = nowMs();
    // This may clear the selection; the loop then searches afresh at a later turn.
    MyCharacter::setTarget(otherThanGivenUp(target));
}

std::int64_t XAutoBattle::nowMs() const {
    return _millis ? _millis() : CurrentTimeMillis();
}

// Maps a number from 0 to 2^31 - 1, the range of lrand48, onto 0 to bound - 1; with a bound of 2,
// the value 1073741824 gives 1. As a float, the largest numbers round up to 2^31 and would yield
// the bound itself, which the last line brings back into range.
int XAutoBattle::randomBelow(int bound) const {
    const long r = _random ? _random() : lrand48();
    const int v = static_cast<int>(static_cast<float>(bound) * static_cast<float>(r) / 2147483648.0f);
    return v >= bound ? bound - 1 : v;
}

// One turn of the attack loop, run at most every 200 ms however often it is called. A skill
// pressed on the pad goes first. Without one, the loop works only while `autoFightActive` is set,
// with a ready hook skill in hook mode, or with 0, for which beginAttack puts in the combo skill.
void XAutoBattle::autoAtacck(MyCharacter& c, float) {
    if (worldHud().storyMode() || dead(c) || c.isHeld()) return;
    const std::int64_t now = nowMs();
    // A clock set back (the device's, or that of a new login) starts the loop afresh instead of stopping it until the
    // clock catches up.
    if (now >= _lastLoop && now - _lastLoop < kLoopMs) return;
    _lastLoop = now;
    int skill = c.padSkill;
    if (c.autoFightActive) {
        if (c.hook() && c.padSkill == 0 && worldSettings().hookSkill) skill = getHookSkill(c);
    } else if (c.padSkill == 0) {
        return;
    }
    XGSprite* target = MyCharacter::target();
    // Drops only the local pointer: the selection itself stays, unless a monster found below takes
    // its place.
    if (target && !mayAutoAttack(*target)) target = nullptr;
    if (!target) {
        target = otherThanGivenUp(SceneUnitSearcher::searchMonster(c.tile(), MyCharacter::_lockMonsterTypeID));
        if (!target) {
            // Counted in whole seconds and with more than five between two requests: after one in
            // second 100, the next goes out in second 106 at the earliest.
            const std::int64_t seconds = now / 1000;
            if ((XWorld::Instance()->_isInstance || worldSettings().findMonster) &&
                seconds - _lastFindMonster > kFindMonsterSeconds) {
                features::sendMessage(proto::m_role2_find_monster_tos{});
                _lastFindMonster = seconds;
            }
            return;
        }
        MyCharacter::setTarget(target);
    }
    beginAttack(c, target, skill, c.padSkill != 0);
}

// The order of the settings decides: the first skill that is in the cache, off cooldown and within
// the role's mana wins. 0 means that none is ready.
int XAutoBattle::getHookSkill(MyCharacter& c) {
    for (const int id : worldSettings().hookSkills) {
        const XSkillCacheData* skill = XSkillCache::Instance()->getSkill(id);
        if (skill && skill->remaining == 0 && skill->consumeMp <= c.mana()) return id;
    }
    return 0;
}

// Settles the target, the skill and the reach, in that order, and then either starts a walk or
// strikes. An arrival goes straight to useSkill and so skips the delay between strikes that is
// checked below.
void XAutoBattle::beginAttack(MyCharacter& c, XGSprite* target, int skillId, bool fromPad) {
    if (!target) return;
    const bool player = target->kind() == XSU_Character;
    // A role keeping a stall is there to trade with.
    if (isPlayer(*target) && stalling(target->status())) return;
    if (!target->canBeAttack()) {
        // The ring round a player is brought up to date in passing: it turns neutral when she
        // cannot be attacked, unless she is dead, and a few lines below it turns hostile again
        // when she can.
        if (player && target->status() != kStatusDead && target->selection() == XSE_Hostile) {
            target->addSelectEffect(XSE_Neutral);
        }
        return;
    }
    if (player && target->selection() == XSE_Neutral) target->addSelectEffect(XSE_Hostile);
    // The combo skill of the role's school (its category, not its country).
    if (skillId == 0) skillId = data::XSkillTreeXml::Instance()->comboSkillId(role().m_attr.m_category);
    const data::XSkillTreeData* skill = data::XSkillTreeXml::Instance()->skillTreeData(skillId);
    if (!skill) return;
    // Such a skill is cast on the role herself, so the distance below is taken to her own tile and
    // the selected unit's place does not matter.
    if (skill->effect_type == 1) target = &c;
    // A target the server found out of reach is walked right up to.
    const int reach = keyOf(*target) == _closeIn ? std::min(skill->distance, kCloseInReach) : skill->distance;
    if (SceneUnitSearcher::checkDistance(c.tile(), target->tile()) > reach) {
        // The walk aims one tile inside the reach, so a reach of 5 asks for a distance of 4, which
        // leaves some slack if the target moves. On arrival the role and the target are looked up
        // again, because either may have changed or gone during the walk.
        c.moveTo(target->tile(), std::max(reach - 1, 0), [this, skillId] {
            MyCharacter* me = own();
            if (me && MyCharacter::target()) useSkill(*me, skillId, MyCharacter::target(), {0, 0}, false);
        });
        return;
    }
    const std::int64_t now = nowMs();
    if (now - c.lastAttack < data::XGameConfigXml::Instance()->xsprite.skill_delay) return;
    // Stamped before useSkill, which may still decline; the next try then waits the full delay as
    // well.
    c.lastAttack = now;
    // A single strike from the pad thus also switches the loop on, and it goes on striking once
    // the pad skill is used up.
    c.autoFightActive = true;
    useSkill(c, skillId, target, target->tile(), fromPad);
}

// The last checks before the server hears of a strike. In a refusing status, during another attack
// or under the global cooldown nothing happens, and a pad skill stays set for a later turn. It is
// dropped unused only when getUseSkill returns 0 for it.
void XAutoBattle::useSkill(MyCharacter& c, int skillId, XGSprite* target, XPoint2D point, bool fromPad) {
    if (!target) return;
    for (const int refused : kSkillRefusedStatuses) {
        if (c.status() == refused) return;
    }
    if (c.action() >= A_ATTACK1 && c.action() <= A_ATTACK5) return;
    XSkillCache* skills = XSkillCache::Instance();
    if (skills->_globalCooldown > 0) return;
    // The id that comes back may differ from the one asked for; the animation, the sound and the
    // message all go by the returned one.
    const int use = skills->getUseSkill(skillId);
    if (use == 0) {
        if (skillId == c.padSkill) c.padSkill = 0;
        return;
    }
    if (fromPad) c.padSkill = 0;
    const XDir dir = c.getDirection(target->mapPos());
    c.setDirection(dir);
    const data::XSkillTreeData* skill = data::XSkillTreeXml::Instance()->skillTreeData(use);
    if (!skill) return;
    c.attack(dir, point, toAction(skill->action_type), skill->id, target->id(), 0);
    if (!skill->sound_effect.empty()) XSoundManager::playEffect(skill->sound_effect);
    FightCase::Instance()->send_fight_attack(use, 1, target->actorType(), dir, target->id(), target->tile());
    // Lets attackRefused tell later which unit the refusal was about.
    _attacked = keyOf(*target);
    // Once another is struck, a monster left alone may be tried again (it may have come free, or closer).
    if (_attacked != _givenUp) _givenUp = {};
}

// With no other foe about, the present target stays.
void XAutoBattle::changeTarget(MyCharacter&) {
    if (XGSprite* next = SceneUnitSearcher::searchOtherEmeny(MyCharacter::target())) MyCharacter::setTarget(next);
}

// Only notes the skill; the attack loop casts it in a later turn, and a new press replaces one
// that is still waiting.
void XAutoBattle::dpadAttack(MyCharacter& c, int skillId) {
    if (dead(c) || c.isHeld()) return;
    c.padSkill = skillId;
}

// Drinks only in hook mode and outside the arena.
void XAutoBattle::autoTackMedicine(MyCharacter& c, float) {
    if (dead(c) || c.hasBuffShown(kBuffHoldA) || c.hasBuffShown(kBuffNoPotion)) return;
    if (XWorld::Instance()->_mapType == kArenaMap || !c.hook()) return;
    const XWorldSettings& settings = worldSettings();
    // The own role's record follows every change the server sends. Without a maximum there is no share of it.
    const auto& base = role().m_base;
    if (!settings.autoHp || base.m_max_hp <= 0) return;
    // The share is worked out in double, so multiplying a large health value by 100 cannot
    // overflow. With 300 of 1000 health it is 30, which is enough to drink at a limit of 31 but
    // not at 30.
    const double percent = static_cast<double>(base.m_hp) * 100.0 / static_cast<double>(base.m_max_hp);
    if (percent < settings.autoHpPercent && worldHud().hpPotionReady()) worldHud().useHpPotion();
}

void XAutoBattle::autoPetAtacck(MyCharacter&, float) {}

// Each call aims again at the target's present tile, so the role keeps up with one that moves. If
// any condition fails, follow mode is switched off and not just paused; it has to be set again.
void XAutoBattle::autoFollow(MyCharacter& c) {
    XGSprite* target = MyCharacter::target();
    if (c.follow() && target && !dead(c) && !stalling(c.status()) && !c.isHeld()) {
        clearRoute(c);
        c.moveTo(target->tile(), 0, {});
        return;
    }
    c.setFollow(false);
}

namespace {

/// Escorting or travel-locked roles may only go to open-country and guild maps.
bool mayTravelTo(int targetMap, int refusal) {
    const data::XMapData* map = data::XMapXml::Instance()->getMapData(targetMap);
    if (!map) return false;  // a map the table does not know: silently not
    if (map->type == XM_MAIN_CIYY || map->type == XM_BH) return true;
    features::toastText(refusal);
    return false;
}

}  // namespace

// The checks run in order, and the first that fails ends the call with its own message: escort,
// travel lock, then stall. An escort counts if either the role's record or her status shows it. A
// map missing from the table stops an escorting or locked role without a message.
void XAutoBattle::send_map_change_map(MyCharacter& c, int x, int y, int targetMap) {
    if ((role().m_base.m_is_yabiao || c.status() == kStatusEscortBlocked) && !mayTravelTo(targetMap, kTextEscortMap)) {
        return;
    }
    if (XRoleCache::Instance()->_travelLock > 0 && !mayTravelTo(targetMap, kTextTravelLock)) return;
    if (stalling(c.status())) {
        features::toastText(kTextStalling);
        return;
    }
    proto::m_map_change_map_tos request;
    request.m_map_id = targetMap;
    request.m_tx = x;
    request.m_ty = y;
    features::sendMessage(request);
}

// Refuses a transfer to a place within four tiles on both axes of the same map: from (10, 10), the
// tile (14, 6) is too near and (15, 10) is not.
void XAutoBattle::transfer(MyCharacter& c, int map, int x, int y, int kind) {
    if (map == currentMap() && sat::absDiff(c.tile().x, x) <= kTransferReach &&
        sat::absDiff(c.tile().y, y) <= kTransferReach) {
        features::toastText(kTextTransferNear);
        return;
    }
    proto::m_map_transfer_tos request;
    request.m_map_id = map;
    request.m_tx = x;
    request.m_ty = y;
    request.m_kind = kind;
    features::sendMessage(request);
    // The route and hook mode go as soon as the request is sent, without waiting for the answer,
    // so the role does not walk on along the old route.
    clearRoute(c);
    c.setHook(false);
}

void XAutoBattle::clearRoute(MyCharacter&) {
    XWorld::Instance()->clearMoveWayPoints();
}

// `mapId` chooses the rule: -1 takes the own country's entry of the list, any other value but 0 is
// the map itself, and 0 decides by where the role stands. For 0, a role in a foreign country's
// XM_MAIN_CIYY map stays there, while one in her own capital or on another type of map is sent to
// one of the two other countries. A result of 0 means no destination, and the callers below stop
// on it.
int XAutoBattle::destinationMap(const std::vector<int>& perCountry, int mapId) {
    const int own = country();
    const auto entry = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < perCountry.size()
                   ? perCountry[static_cast<std::size_t>(index)]
                   : 0;
    };
    if (mapId == -1) return entry(own);
    if (mapId != 0) return mapId;
    // `own` is an index into a table of four rows below, and row 0 names no real country.
    if (own < 1 || own > 3) return 0;
    const XWorld* world = XWorld::Instance();
    const int capital = data::XCountryXml::Instance()->mainCityOf(own);
    if (world->_mapType != XM_MAIN_CIYY || world->_mapId == capital) {
        // For country 2 the row is {1, 3}, so a draw of 0 leads to country 1 and a draw of 1 to
        // country 3, each by its entry in the list.
        return entry(kEnemyCountries[static_cast<std::size_t>(own)][static_cast<std::size_t>(randomBelow(2))]);
    }
    return world->_mapId;
}

// Hands the map manager the jump table as a function, which answers with no link for two maps that
// are not joined. The route found takes the place of the world's current one.
void XAutoBattle::routeTo(MyCharacter& c, const XWayPoint& final) {
    const XWayPoint from(currentMap(), c.tile().x, c.tile().y, XWP_TILE, -1, -1);
    const XMapJumpLookup lookup = [](int a, int b) -> std::optional<XMapJumpLink> {
        const data::XMapJumpData* jump = data::XMapJumpXml::Instance()->find({a, b});
        if (!jump) return std::nullopt;
        return XMapJumpLink{.x = jump->x, .y = jump->y, .passing = jump->passing};
    };
    std::vector<XWayPoint> route = XMapManager::Instance()->findWayPoints(from, final, lookup, country());
    XWorld::Instance()->setMoveWayPoints(route);
}

// Keeps the id and not the pointer, as the NPC may be gone when the role arrives; then nothing
// opens.
void XAutoBattle::runToNpc(MyCharacter& c, XNpc* npc) {
    if (!npc) return;
    clearRoute(c);
    c.setHook(false);
    const int id = npc->id();
    c.moveTo(npc->tile(), 2, [id] {
        if (XNpcPtr again = ObjectManager::Instance()->getNpc(id)) again->showTip();
    });
}

// On the current map the NPC must be there as a unit, otherwise no walk starts, although the old
// route is already cleared and hook mode off. For another map, the last waypoint carries the NPC's
// id and the `mapId` as the caller gave it.
void XAutoBattle::runToNpc(MyCharacter& c, int npcId, int mapId) {
    const data::XNpcBase* npc = data::XNpcXml::Instance()->getNpcBase(npcId);
    if (!npc) return;
    const int destination = destinationMap(npc->map_id, mapId);
    if (destination == 0) return;
    clearRoute(c);
    c.setHook(false);
    if (destination == currentMap()) {
        if (XNpcPtr unit = ObjectManager::Instance()->getNpc(npcId)) runToNpc(c, unit.get());
        return;
    }
    routeTo(c, XWayPoint(destination, 0, 0, XWP_NPC, npcId, mapId));
}

// A kind that the table does not know can still be reached if the caller names a map above 0. Hook
// mode is left as it is.
void XAutoBattle::runToMonster(MyCharacter& c, int kind, int x, int y, int mapId) {
    if (kind <= 0) return;
    const data::XMonsterData* monster = data::XMonsterXml::Instance()->getData(kind);
    const int destination = monster ? destinationMap(monster->map_id, mapId) : (mapId > 0 ? mapId : 0);
    if (destination == 0) return;
    clearRoute(c);
    if (destination != currentMap()) {
        routeTo(c, XWayPoint(destination, x, y, XWP_MONSTER, kind, mapId));
        return;
    }
    // Set before the walk, so that the attack loop's own search also keeps to this kind.
    MyCharacter::_lockMonsterTypeID = kind;
    c.moveTo({x, y}, 1, [this, kind] {
        MyCharacter* me = own();
        if (!me) return;
        XMonster* target = SceneUnitSearcher::searchMonster(me->tile(), kind);
        if (!target) return;
        MyCharacter::setTarget(target);
        // Switched on here because beginAttack may only start another walk, and it sets the flag
        // itself only when it strikes.
        me->autoFightActive = true;
        beginAttack(*me, target, 0, false);
    });
}

// Ignored while the gather bar shows, so a gathering under way is not cut short by walking off.
// The daily limit holds for one kind of point only and is checked before the walk, so that the
// role does not set out in vain.
void XAutoBattle::runToCollect(MyCharacter& c, XCollection* point) {
    if (!point) return;
    if (c.gatherBar() && c.gatherBar()->isVisible()) return;
    const data::XCountryXml* countries = data::XCountryXml::Instance();
    if (point->gatherKind() == countries->collectid &&
        role().m_attr.m_country_collect >= countries->tmbz_limit_count_everyday) {
        features::toastText(kTextGatherLimit);
        return;
    }
    clearRoute(c);
    c.setHook(false);
    // The point may be taken by the time the role arrives; it is looked up by id, and no request
    // is sent for one that is gone.
    const int id = point->id();
    c.moveTo(point->tile(), 0, [id] {
        XCollection* again = ObjectManager::Instance()->getCollection(id);
        if (!again) return;
        MyCharacter::setTarget(again);
        proto::m_collect_get_grafts_info_tos request;
        request.m_collect_id = id;
        features::sendMessage(request);
    });
}

// The map comes from the table, by the role's country. There, a place of (0, 0) means that none
// was given, and the nearest point of the kind is used; any other place is walked to when it is
// more than one tile away.
void XAutoBattle::runToCollect(MyCharacter& c, int kind, int x, int y) {
    if (kind <= 0) return;
    const data::XCollectData* record = data::XCollectXml::Instance()->GetCollect(kind);
    const int destination = record ? record->mapFor(country()) : 0;
    if (destination == 0) return;
    clearRoute(c);
    c.setHook(false);
    if (destination != currentMap()) {
        routeTo(c, XWayPoint(destination, x, y, XWP_COLLECT, kind, -1));
        return;
    }
    if (x != 0 || y != 0) {
        if (SceneUnitSearcher::checkDistance(c.tile(), {x, y}) > 1) {
            // The point is searched for on arrival, so a neighbouring one of the same kind serves
            // if the expected one has been taken.
            c.moveTo({x, y}, 0, [kind] { gatherNearest(kind); });
        } else {
            gatherNearest(kind);
        }
        return;
    }
    XCollection* nearest = SceneUnitSearcher::searchCollection(c.tile(), kind);
    if (!nearest) return;
    if (SceneUnitSearcher::checkDistance(c.tile(), nearest->tile()) > 1) {
        // Goes through the overload above, which adds the checks of the gather bar and the daily
        // limit.
        runToCollect(c, nearest);
    } else {
        gatherNearest(kind);
    }
}

// The owner's id and stall name are copied before the walk, so the arrival does not need the unit
// to be still there.
void XAutoBattle::runToStall(MyCharacter& c, XCharacter* owner) {
    if (!owner) return;
    clearRoute(c);
    c.setHook(false);
    const int id = owner->id();
    const std::string name = owner->stallName();
    c.moveTo(owner->tile(), 7, [id, name] { nav::openOtherStall(id, name); });
}

// Here the role's own stall panel opens on arrival, not that of another player.
void XAutoBattle::runToStall(MyCharacter& c, int map, int x, int y) {
    clearRoute(c);
    if (map != currentMap()) {
        routeTo(c, XWayPoint(map, x, y, static_cast<XWayPointType>(kWayPointStall), map, -1));
        return;
    }
    c.moveTo({x, y}, 2, [] { nav::openOwnStallPanel(); });
}

// The request goes out only when the role has reached the tile itself.
void XAutoBattle::runToRoleBoost(MyCharacter& c, int map, int x, int y) {
    clearRoute(c);
    if (map != currentMap()) {
        routeTo(c, XWayPoint(map, x, y, XWP_ROLE_BOOST, -1, -1));
        return;
    }
    c.moveTo({x, y}, 0, [] { features::sendMessage(proto::m_zazen_start_tos{}); });
}

// The plain walk: nothing follows on arrival, and hook mode is not changed.
void XAutoBattle::runToMapTile(MyCharacter& c, int map, int x, int y) {
    clearRoute(c);
    if (map != currentMap()) {
        routeTo(c, XWayPoint(map, x, y, XWP_MAP_TILE, map, -1));
        return;
    }
    c.moveTo({x, y}, 0, {});
}
