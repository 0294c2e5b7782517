/*
 * Turns the server's fight messages into what the player sees, and sends the attack requests they
 * answer. recv_fight_attack is the entry: it hands a refusal to the automatic battle, updates
 * cooldown, health bars and the set of monsters fighting the own side, then passes the message to
 * showFightEffect. That looks up the skill's effect record and plays its actions through excAction
 * and its pictures through excEffect. Units are looked up by id and kind again at each step, so
 * one that has left the map is skipped. Numbers and projectiles go to the Effect singleton, which
 * update and destroy forward to.
 */
#include "world/battle/fight_case.h"

#include <cstdlib>

#include <fmt/format.h>

#include "data/map_trap_tables.h"
#include "data/skill_effect_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/skills/skill_cache.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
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
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "ui/sound_manager.h"
#include "world/battle/auto_battle.h"
#include "world/core/world.h"
#include "world/core/world_hud.h"
#include "world/units/combat_effect.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"

namespace {

constexpr int kPassiveSkill = 1;
// The two value types of a result that excAction adds up into one number each; other types are
// shown value by value.
constexpr int kHpLoss = 1;
constexpr int kMpLoss = 2;
// Subtracted from the unit's map y when a number is placed, as kProjectileRaise is for the start
// of a projectile.
constexpr int kNumberRaise = 85;
constexpr int kProjectileRaise = 75;
constexpr int kShakeAmplitude = 5;
constexpr float kShakeSeconds = 0.5f;
constexpr int kBelowUnits = 2;

// Type, shake, names and sound are read from level 1 whatever the attacker's level, as the lookup
// uses only the skill id. Null when there is no such record, so callers check before use.
const data::XSkillTreeData* levelOne(int skillId) {
    return data::XSkillTreeXml::Instance()->skillTreeData(skillId, 1);
}

MyCharacter* own() {
    return ObjectManager::Instance()->getMyCharacter();
}

// The id alone is not enough, since a pet or another kind of unit may carry the same number. Both
// the general character kind and the self kind count as the own role. False while there is no own
// character.
bool isOwnRole(int id, int kind) {
    const MyCharacter* c = own();
    return c && id == c->id() && (kind == XSU_Character || kind == XSU_Self);
}

/// The attacked unit (field 12) is the own role or the own pet. Role and pet ids may coincide, so the kind of the
/// matching result decides when the results name it.
bool attacksOwnSide(const proto::m_fight_attack_toc& m) {
    const MyCharacter* c = own();
    const MyPet* pet = ObjectManager::Instance()->getMyPet();
    // Two flags keep "not named" apart from "named as something else". If the own role has id 7
    // and the attacked id 7 appears in the results as a monster, named is true and byResult false,
    // so the answer is no.
    bool byResult = false;
    bool named = false;
    for (const auto& r : m.m_results) {
        if (r.m_dest_id != m.m_owner_id) continue;
        named = true;
        if (c && r.m_dest_id == c->id() && (r.m_dest_type == XSU_Character || r.m_dest_type == XSU_Self))
            byResult = true;
        if (pet && r.m_dest_id == pet->id() && (r.m_dest_type == XSU_Pet || r.m_dest_type == XSU_SelfPet))
            byResult = true;
    }
    if (named) return byResult;
    // No result names the attacked unit, so its id has to decide. A pet id of 0 is left out, or an
    // attacked id of 0 would match it.
    return (c && m.m_owner_id == c->id()) || (pet && pet->id() != 0 && m.m_owner_id == pet->id());
}

// Accepts null, so callers can pass own() straight in.
void markInFight(XRole* unit) {
    if (!unit) return;
    unit->setHpBarShown(true);
    unit->updateNameNode();
}

XPoint2D tileMapPoint(const proto::p_pos& pos) {
    return XWorld::Instance()->tile2map(pos.m_tx, pos.m_ty);
}

}  // namespace

FightCase* FightCase::Instance() {
    static FightCase fight;
    return &fight;
}

// Scales a draw from 0 to 2^31 - 1 down to 0 to bound - 1: with bound 6, a draw of 1073741824
// gives 3. The last line holds the result in range if a source set from outside returns 2^31 or
// more, and gives 0 for a bound of 0 or less, so callers need not check the bound first.
int FightCase::randomBelow(int bound) const {
    const long r = _random ? _random() : lrand48();
    const int v = static_cast<int>(static_cast<double>(bound) * static_cast<double>(r) / 2147483648.0);
    return v >= bound ? (bound > 0 ? bound - 1 : 0) : v;
}

// Five plain ints stand in a row here, so the compiler will not notice swapped arguments: the
// attacker's kind comes before the target's. The target tile is in tile coordinates, not map
// points. Nothing changes locally on sending; the cooldown starts when the confirmation reaches
// recv_fight_attack.
void FightCase::send_fight_attack(int skillId, int attackerType, int targetType, int direction, int targetId,
                                  XPoint2D targetTile) {
    proto::m_fight_attack_tos request;
    request.m_tile.m_tx = targetTile.x;
    request.m_tile.m_ty = targetTile.y;
    request.m_skill_id = skillId;
    request.m_dest_id = targetId;
    request.m_dest_type = targetType;
    request.m_src_type = attackerType;
    request.m_dir = direction;
    features::sendMessage(request);
}

// Null when the attacker is not among the known units or is not an XRole; callers must check.
XRole* FightCase::getSrc(proto::m_fight_attack_toc* m) const {
    return dynamic_cast<XRole*>(
        ObjectManager::Instance()->getXSprite(m->m_src_id, static_cast<XSceneUnit>(m->m_src_type)));
}

// Keeps the order of the results but drops units that are not found, so an index here need not
// match one in m_results. The first entry is the first target still present.
std::vector<XRole*> FightCase::getDest(proto::m_fight_attack_toc* m) const {
    std::vector<XRole*> targets;
    for (const auto& r : m->m_results) {
        auto* unit = dynamic_cast<XRole*>(
            ObjectManager::Instance()->getXSprite(r.m_dest_id, static_cast<XSceneUnit>(r.m_dest_type)));
        if (unit) targets.push_back(unit);
    }
    return targets;
}

void FightCase::recv_fight_attack(proto::m_fight_attack_toc* m) {
    if (!m) return;
    // A refusal answers only its sender: the own character's last attack.
    if (!m->m_succ) {
        if (MyCharacter* c = own()) XAutoBattle::Instance()->attackRefused(*c);
        return;
    }
    // Comes after the refusal branch, so refusals still reach the automatic battle in story mode
    // while everything below is skipped.
    if (worldHud().storyMode()) return;
    XWorld* world = XWorld::Instance();
    const bool attackerIsOwn = isOwnRole(m->m_src_id, m->m_src_type);
    if (m->m_is_confirm) {
        const data::XMapData* map = data::XMapXml::Instance()->getMapData(world->_mapId);
        // Runs before the skill record is checked, so a passive skill or one without a record
        // still starts its cooldown. A map without a record counts as one where cooldowns apply.
        if (!map || map->ignore_cd == 0) XSkillCache::Instance()->CoolDownStart(m->m_skill_id);
        const data::XSkillTreeData* skill = levelOne(m->m_skill_id);
        // Without its level-1 record nothing tells whether the skill is drawn: it is not.
        if (!skill || skill->skill_type == kPassiveSkill) return;
        if (attackerIsOwn) {
            if (skill->shake != 0 && worldSettings().screenShake) world->camera().shake(kShakeAmplitude, kShakeSeconds);
            if (MyCharacter* c = own()) c->setHpBarShown(true);
        }
        for (XRole* target : getDest(m)) {
            // The own character is passed over: its bar is raised above, and only when it is the
            // attacker.
            if (target != own()) target->setHpBarShown(true);
        }
    } else {
        // The own role's attack is drawn from the confirmed message; drawing it here too would
        // show it twice.
        if (attackerIsOwn) return;
        XRole* src = getSrc(m);
        if (src && attacksOwnSide(*m)) {
            // Only monsters enter the set; an attacking role or pet just gets its health bar and
            // name refreshed.
            if (m->m_src_type == XSU_Monster) _fightSet.insert(m->m_src_id);
            markInFight(src);
            markInFight(own());
        }
    }
    showFightEffect(m);
}

// Order of play: all actions, then one drawn item from each random group, then the items that
// belong to no group. A skill without an effect record shows nothing.
void FightCase::showFightEffect(proto::m_fight_attack_toc* m) {
    const data::XSkillEffectData* effect = data::XSkillEffectXml::Instance()->GetEffectData(m->m_skill_id);
    if (!effect) return;
    for (const auto& action : effect->actions) excAction(m, action);
    for (const auto& [group, items] : effect->randomGroups) {
        // Group 0 means not random, and its items are played by the last loop. Empty groups are
        // skipped because there would be no item to index.
        if (group == 0 || items.empty()) continue;
        excEffect(m, items[static_cast<std::size_t>(randomBelow(static_cast<int>(items.size())))]);
    }
    for (const auto& item : effect->items) {
        if (item.random == 0) excEffect(m, item);
    }
}

// Shows up to three name pictures on the HUD. On a 1000 by 500 screen with scale 1 they stand at
// (300, 250), (375, 415) and (375, 310). Without a first name nothing is shown, while an empty
// second or third name is merely skipped.
void FightCase::showSkillName(const proto::m_fight_attack_toc& m, int delayMs) {
    const data::XSkillTreeData* skill = levelOne(m.m_skill_id);
    if (!skill || skill->name_png1.empty()) return;
    XUnitContext& context = unitContext();
    const float s = context.uiScale();
    const float x = context.screenWidth() * 0.25f + 50 * s;
    const float y = context.screenHeight() * 0.6f - 50 * s;
    const std::array<std::pair<const std::string*, engine::Vec2>, 3> pictures{{
        {&skill->name_png1, {x, y}},
        {&skill->name_png2, {x + 75 * s, y + 165 * s}},
        {&skill->name_png3, {x + 75 * s, y + 60 * s}},
    }};
    for (const auto& [name, at] : pictures) {
        if (name->empty()) continue;
        const std::string file = fmt::format("data/uiframe/skillname/{}.png", *name);
        // A missing picture ends the row of names there.
        if (!engine::FileUtils::Instance()->isFileExist(file)) return;
        auto* sprite = engine::Sprite::create(file);
        sprite->setPosition(at);
        sprite->setScale(1.5f * s);
        // Starts invisible because the delay runs before the fade-in; otherwise the picture would
        // stand there during the wait. With a delay of 300 ms it is gone after 0.3 + 0.5 + 2.0 =
        // 2.8 seconds.
        sprite->setOpacity(0);
        sprite->runAction(engine::Sequence::create({engine::DelayTime::create(static_cast<float>(delayMs) / 1000.0f),
                                                    engine::FadeIn::create(0.5f), engine::FadeOut::create(2.0f),
                                                    engine::RemoveSelf::create()}));
        if (!context.addToHud(sprite)) return;
    }
}

// Target types 1 and 2 put numbers over the units hit; any other type animates the attacker.
// Passive skills and those without a level-1 record do neither.
void FightCase::excAction(proto::m_fight_attack_toc* m, const data::XActionsItem& action) {
    const data::XSkillTreeData* skill = levelOne(m->m_skill_id);
    if (!skill || skill->skill_type == kPassiveSkill) return;
    if (action.target_type == 1 || action.target_type == 2) {
        const MyCharacter* c = own();
        // Walks the results rather than getDest, since each unit is needed together with its own
        // values.
        for (const auto& r : m->m_results) {
            XGSprite* unit = ObjectManager::Instance()->getXSprite(r.m_dest_id, static_cast<XSceneUnit>(r.m_dest_type));
            if (!unit) continue;
            const XPoint2D p = unit->mapPos();
            const bool ownUnit = unit == c;
            Effect* effects = Effect::Instance();
            // A miss shows only the dodge, and any values in that result are not read.
            if (r.m_miss) {
                effects->showDamageEffect(FT_Dodge, 0, action.delay, p.x, p.y - kNumberRaise, FE_Dodge, ownUnit);
                continue;
            }
            // Critical wins when both flags are set.
            const FightEvent event = r.m_critical ? FE_Critical : r.m_third ? FE_Third : FE_Normal;
            // Losses are summed per unit, so values of 30 and 20 appear as a single 50. The sums
            // are 64-bit so that several large values cannot overflow before they are cut to the
            // int range below. A total of zero or less shows no number.
            long long hp = 0;
            long long mp = 0;
            for (const auto& v : r.m_values) {
                if (v.m_type == kHpLoss) {
                    hp += v.m_value;
                } else if (v.m_type == kMpLoss) {
                    mp += v.m_value;
                } else {
                    effects->showDamageEffect(static_cast<FightType>(v.m_type), v.m_value, action.delay, p.x,
                                              p.y - kNumberRaise, event, ownUnit);
                }
            }
            const auto clamp = [](long long v) { return static_cast<int>(std::min<long long>(v, 2147483647LL)); };
            if (hp > 0)
                effects->showDamageEffect(FT_HpLoss, clamp(hp), action.delay, p.x, p.y - kNumberRaise, event, ownUnit);
            if (mp > 0)
                effects->showDamageEffect(FT_MpLoss, clamp(mp), action.delay, p.x, p.y - kNumberRaise, event, ownUnit);
        }
        return;
    }
    XRole* src = getSrc(m);
    if (!src) return;
    if (isOwnRole(m->m_src_id, m->m_src_type)) showSkillName(*m, action.delay);
    const auto targets = getDest(m);
    // Units sent with a self kind are not animated from here, and neither is the skill sound
    // played for them. A present target is required because its id is passed to attack.
    if (m->m_src_type != XSU_Self && m->m_src_type != XSU_SelfPet && !targets.empty()) {
        src->attack(toDirection(m->m_src_pos.m_dir), {0, 0}, toAction(skill->action_type), m->m_skill_id,
                    targets.front()->id(), 0);
        if (!skill->sound_effect.empty()) XSoundManager::playEffect(skill->sound_effect);
    }
}

// Every kind of effect needs the attacker to be present, even one drawn at the target. An unknown
// effect type draws nothing.
void FightCase::excEffect(proto::m_fight_attack_toc* m, const data::XEffectsItem& item) {
    XRole* src = getSrc(m);
    if (!src) return;
    const auto targets = getDest(m);
    Effect* effects = Effect::Instance();
    const bool below = item.layer_type == kBelowUnits;
    switch (item.effect_type) {
        case 3: {
            // Two draws give between 1 and rangeNum pictures, with small counts more likely. For
            // rangeNum 5, n is 0 to 4 and count 1 to n + 1. A rangeNum of 0 still gives one.
            const int n = randomBelow(item.rangeNum);
            const int count = randomBelow(n + 1) + 1;
            const XPoint2D centre =
                item.target_type == 1 ? src->tile() : XPoint2D{m->m_dest_pos.m_tx, m->m_dest_pos.m_ty};
            for (int i = 0; i < count; ++i) {
                int dx = 0;
                int dy = 0;
                // Offsets run from -3 to 2 tiles on each axis. The pair (0, 0) is drawn again, so
                // no picture lands on the centre tile itself.
                while (dx == 0 && dy == 0) {
                    dx = randomBelow(6) - 3;
                    dy = randomBelow(6) - 3;
                }
                // The offset is added in tiles before the conversion to map points. Start and end
                // are the same point, so the picture stays in place.
                const XPoint2D p = XWorld::Instance()->tile2map(centre.x + dx, centre.y + dy);
                effects->showArrowEffect(item.plist, item.delay, item.scale, p.x, p.y, p.x, p.y, 0, item.moveTime,
                                         item.frameTime, item.hasDir, below, 0);
            }
            break;
        }
        case 2: {
            const XPoint2D from = src->mapPos();
            // With nobody to hit, one projectile flies to the destination tile, and the loop below
            // has nothing to do.
            if (targets.empty()) {
                const XPoint2D to = tileMapPoint(m->m_dest_pos);
                effects->showArrowEffect(item.plist, item.delay, item.scale, from.x, from.y - kProjectileRaise, to.x,
                                         to.y - item.offset, item.loopTime, item.moveTime, item.frameTime, item.hasDir,
                                         below, 0);
            }
            // One projectile per target, started from the last target to the first.
            for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
                const XPoint2D to = (*it)->mapPos();
                effects->showArrowEffect(item.plist, item.delay, item.scale, from.x, from.y - kProjectileRaise, to.x,
                                         to.y - item.offset, item.loopTime, item.moveTime, item.frameTime, item.hasDir,
                                         below, 0);
            }
            break;
        }
        case 1: {
            const auto attach = [&](XGSprite* unit) {
                unit->addEffect(item.plist, item.delay, item.scale, item.offset, item.moveTime, item.frameTime,
                                item.hasDir, below, 0);
            };
            // Type 1 sits on the attacker even when there are no targets. For any other type
            // without targets the effect is placed on the destination tile. With targets, type 2
            // takes the first one found and type 3 all of them.
            if (item.target_type == 1) {
                attach(src);
            } else if (targets.empty()) {
                const XPoint2D p = tileMapPoint(m->m_dest_pos);
                effects->showArrowEffect(item.plist, item.delay, item.scale, p.x, p.y - item.offset, 0, 0,
                                         item.loopTime, item.moveTime, item.frameTime, item.hasDir, below, 0);
            } else if (item.target_type == 2) {
                attach(targets.front());
            } else if (item.target_type == 3) {
                for (XRole* target : targets) attach(target);
            }
            break;
        }
        default:
            break;
    }
}

// Delays are handed over with each effect and not counted here, so this has to keep being called
// for Effect to receive the passing time.
void FightCase::update(float dt) {
    Effect::Instance()->update(dt);
}

void FightCase::destroy() {
    Effect::Instance()->destory();
}
