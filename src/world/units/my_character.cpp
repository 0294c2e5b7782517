/*
 * Drives the own character from two sides: update runs each frame for target, walking, pad,
 * gathering and automatic actions, while reset, relive and setDeading apply what happened to it
 * and mirror that into the own role's record. changeTile joins the two, since it reports the tile,
 * judges zones and jump points, and reopens the pad for its next step. The target is static and
 * held as a raw pointer, and the gathering methods find their point through it. Battle and route
 * decisions go to the installed driver, which reads and writes this class's public state.
 */
#include "world/units/my_character.h"

#include <algorithm>
#include <cstdlib>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/map_trap_tables.h"
#include "data/table_context.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "foundation/time_utils.h"
#include "platform/engine/action.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/m_map_dropthing_pick_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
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
#include "world/map/map_file.h"
#include "world/units/combat_effect.h"
#include "world/units/gather_bar.h"
#include "world/units/ground_units.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

namespace {

constexpr int kTextEnterSafe = 10000201;
constexpr int kTextLeaveSafe = 10000202;
constexpr int kTextStallToPk = 10000203;
constexpr int kTextPkToStall = 10000204;
constexpr int kTextMapLevel = 11000600;
constexpr int kTextPkRise = 11000640;
constexpr int kTextPkFall = 11000641;
constexpr int kTextGathering = 12000041;

XOwnCharacterDriver g_defaultDriver;
// Never null, because the setter swaps a null for the default, so callers use the driver without a
// test.
XOwnCharacterDriver* g_driver = &g_defaultDriver;

// Country 0, which also stands for a missing role record, has no capital, so the answer is then
// false for each map.
bool isOwnCapital(int mapId) {
    const auto* role = unitContext().ownRole();
    const int country = role != nullptr ? role->m_base.m_faction_id : 0;
    return country != 0 && data::XCountryXml::Instance()->mainCityOf(country) == mapId;
}

int ownCountry() {
    const auto* role = unitContext().ownRole();
    return role != nullptr ? role->m_base.m_faction_id : 0;
}

}  // namespace

XOwnCharacterDriver& ownCharacterDriver() {
    return *g_driver;
}

// The pointer is kept but not owned, so an installed driver has to outlive its use here.
void setOwnCharacterDriver(XOwnCharacterDriver* driver) {
    g_driver = driver != nullptr ? driver : &g_defaultDriver;
}

// Shared by the whole class and not owning. A unit that is being destroyed has to be dropped
// through forgetTarget, or the next setTarget would call showSelect on a dead object.
XGSprite* MyCharacter::_target = nullptr;
int MyCharacter::_lockMonsterTypeID = 0;

MyCharacter::MyCharacter() {
    _kind = XSU_Self;
}

// Clearing the target here also takes the selection mark off the unit that was chosen.
MyCharacter::~MyCharacter() {
    setTarget(nullptr);
    // The gather bar lives in the HUD; it goes with its owner.
    if (_gatherBar) _gatherBar->removeFromParent(true);
}

// The old mark goes off before the new one comes on, so choosing the same unit again leaves it
// marked. Both units must still be alive, as both are called.
void MyCharacter::setTarget(XGSprite* target) {
    if (_target != nullptr) _target->showSelect(false);
    _target = target;
    if (_target != nullptr) _target->showSelect(true);
}

// Counts a diagonal step as one, so the larger of the two axis differences is the distance: (3, 4)
// to (8, 6) gives max(5, 2) = 5.
int MyCharacter::checkDistance(const XPoint2D& a, const XPoint2D& b) {
    return std::max(sat::absDiff(a.x, b.x), sat::absDiff(a.y, b.y));
}

bool MyCharacter::canStall() const {
    return unitContext().isStallTile(_tile);
}

bool MyCharacter::canRoleBoost() const {
    return unitContext().isBoostTile(_tile);
}

// Without a country the answer is false. Maps of type 0 count only when they are the own capital;
// other map types skip that test.
bool MyCharacter::canViewStall() const {
    auto& context = unitContext();
    const int country = ownCountry();
    if (country == 0) return false;
    if (context.mapType() == 0 && !isOwnCapital(context.mapId())) return false;
    const auto& gate = data::XGameConfigXml::Instance()->openUI.ViewStall;
    const auto* role = context.ownRole();
    const int level = role != nullptr ? role->m_attr.m_level : 0;
    // Either condition opens the gate: the player is refused only when both the level and the main
    // mission are below their limits. With a level limit of 30, a level 20 role still passes once
    // its mission id reaches the gate's.
    if (level < gate.level && data::tableContext().mainMissionId() < gate.taskid) return false;
    return context.isStallTile(_tile);
}

bool MyCharacter::isShowBody() {
    if (unitContext().storyMode()) return _story != 0;
    return true;
}

bool MyCharacter::isShowName() {
    if (unitContext().storyMode() && _story == 0) return false;
    return _nameShown != 0;
}

void MyCharacter::showName(int dy) {
    // The own name has a colour of its own rather than the PK colour of the other roles.
    XGSprite::showName(dy);  // NOLINT(bugprone-parent-virtual-call)
    _nameLabel->setColor({117, 234, 255});
}

// The base call comes first because the sign is stacked on the height it leaves in _nameY. The
// sign is created once and kept while the hook stays on.
void MyCharacter::updateNameNode() {
    XCharacter::updateNameNode();
    if (!_hook) {
        unit_nodes::drop(_hookSign);
    } else if (_hookSign == nullptr) {
        _hookSign = unit_nodes::animatedForever("hook");
        _nameNode->addChild(_hookSign);
    }
    if (_hookSign != nullptr) {
        // _nameY itself is raised, not just the sign, so a height of 100 becomes 130 for whatever
        // reads it afterwards.
        _nameY += 30;
        _hookSign->setPositionY(static_cast<float>(_nameY));
    }
}

void MyCharacter::setHook(bool on) {
    // The flag has to be set before updateNameNode, which reads it to add or drop the sign.
    _hook = on;
    updateNameNode();
    if (on) {
        stopCollect();
        autoFightActive = true;
    } else {
        autoFightActive = false;
        _lockMonsterTypeID = 0;
        padSkill = 0;
    }
}

void MyCharacter::update(float dt) {
    auto& context = unitContext();
    _bodyNode->setVisible(isShowBody());
    _nameNode->setVisible(isShowName());

    if (_target != nullptr) {
        const int d = checkDistance(_tile, _target->tile());
        if (d >= 6) autoFollow();
        // autoFollow runs driver code that may clear the target, hence the second null test before
        // its status is read.
        if (_target != nullptr &&
            (d > data::XGameConfigXml::Instance()->targetDistance || _target->status() == kStatusDead)) {
            setTarget(nullptr);
        }
    }
    if (_moving != 0) move(dt);

    // An accepted pad step sets padStepPending and changeTile clears it, so the pad asks for one
    // tile at a time. From tile (10, 10) an offset of (1, 0) asks for (11, 10).
    if (!padStepPending) {
        XPoint2D offset;
        const bool held = context.padOffset(offset);
        if (held && !(offset.x == 0 && offset.y == 0)) {
            if (_status != kStatusDead && _status != kStatusStalling && _status != kStatusStallSitting && !isHeld()) {
                padStepPending = moveTo({_tile.x + offset.x, _tile.y + offset.y}, 0, nullptr);
                // Pushing the pad ends the hook even when the step is refused, so the player takes
                // over from the automatic battle.
                setHook(false);
                // A refused step still plays the walking action, so the character walks on the
                // spot against an obstacle.
                if (!padStepPending && _action != A_MOVE) setAction(A_MOVE);
            }
        } else if (!held && _action == A_MOVE && _moving == 0) {
            // Reached only with the pad released; the _moving test keeps the walking action while
            // a path is still being walked.
            setAction(A_STAND);
        }
    }

    if (isShowBody()) {
        updateSpriteNode(dt);
        updateEffectNode(dt);
    }
    updateGatherBar();
    // A turn without a step is reported too, by passing the present tile through changeTile again.
    if (_dir != reportedDirection) changeTile(_tile);

    // Story mode leaves the camera alone and stops the automatic potion, battle and pet calls.
    if (!context.storyMode()) {
        context.centreCamera(_mapPos);
        autoTackMedicine(dt);
        autoAtacck(dt);
        autoPetAtacck(dt);
    }
    if (context.hasMapFrame()) {
        _mapFrameClock += dt;
        // Limits the map frame to one refresh per 0.05 seconds or so. The clock restarts from
        // zero, so with frames of 0.02 seconds it fires on each third one, at 0.06.
        if (_mapFrameClock > 0.05f) {
            _mapFrameClock = 0;
            context.updateMapFrame(_mapPos, _tile);
        }
    }
}

// A _gatherStart of 0 means no gathering is running. A null target or one of another type fails
// the cast and leaves the bar as it is. Running out of time only hides the bar; nothing is sent
// from here.
void MyCharacter::updateGatherBar() {
    auto* point = dynamic_cast<XCollection*>(_target);
    if (point == nullptr || !_gatherBar || _gatherStart == 0) return;
    const std::int64_t elapsed = CurrentTimeMillis() - _gatherStart;
    const int seconds = point->gatherTime();
    // A gather point without a time is done at once (its time is the divisor).
    if (seconds <= 0 || elapsed > static_cast<std::int64_t>(seconds) * 1000) {
        _gatherBar->setVisible(false);
        _gatherStart = 0;
        return;
    }
    // Milliseconds over seconds times 10 gives a whole percentage: 2000 ms of a 5 second gathering
    // is 2000 / 50 = 40. The test above has already ruled out a zero divisor and values over 100.
    const int percent = static_cast<int>(elapsed / (static_cast<std::int64_t>(seconds) * 10));
    _gatherBar->setProgress(features::formatTextId(kTextGathering, percent) + "%", static_cast<float>(percent));
}

void MyCharacter::changeTile(const XPoint2D& tile) {
    auto& context = unitContext();
    // A negative x marks that no zone check has been made yet; old and new are then the same tile,
    // so the first check gives no toast.
    const XPoint2D old = _zoneTile.x < 0 ? tile : _zoneTile;
    _zoneTile = tile;
    // A role with a country gets no zone messages on type 0 maps other than its own capital.
    if (ownCountry() == 0 || context.mapType() != 0 || isOwnCapital(context.mapId())) {
        const bool oldSafe = context.isSafeTile(old), newSafe = context.isSafeTile(tile);
        const bool oldPk = context.isPkTile(old), newPk = context.isPkTile(tile);
        const bool oldStall = context.isStallTile(old), newStall = context.isStallTile(tile);
        // The safe zone messages are for crossings to and from tiles that are neither safe nor PK.
        // Stepping from a safe tile straight onto a PK tile therefore does not give the leaving
        // message.
        if (!oldSafe && !oldPk && newSafe) features::toastText(kTextEnterSafe);
        if (oldSafe && !newSafe && !newPk) features::toastText(kTextLeaveSafe);
        if (oldStall && newPk) features::toastText(kTextStallToPk);
        if (oldPk && newStall) features::toastText(kTextPkToStall);
    }

    XRole::changeTile(tile);
    if (auto* role = context.ownRole()) {
        role->m_attr.m_pos.m_tx = tile.x;
        role->m_attr.m_pos.m_ty = tile.y;
    }
    context.box9Move(tile);
    // canViewStall looks at _tile, not at the argument, so it is asked after the base class has
    // handled the change.
    context.showStallButton(canViewStall());
    // Until the map is ready no step is reported and no jump point is taken.
    if (!context.mapReady()) return;

    if (_status != kStatusDead && _status != kStatusStalling && _status != kStatusStallSitting && !isHeld()) {
        proto::m_move_walk_tos message;
        message.m_unit_kind = 0;
        message.m_pos.m_tx = tile.x;
        message.m_pos.m_ty = tile.y;
        message.m_pos.m_px = _mapPos.x;
        message.m_pos.m_py = _mapPos.y;
        message.m_pos.m_dir = _dir;
        features::sendMessage(message);
        // Remembering the reported direction is what keeps update from sending the same facing
        // again on the next frame.
        reportedDirection = _dir;
    }

    // 0 means no jump point here. 1 is requested at once with no level check, and any other value
    // is looked up as a map id whose entry level must be met.
    const int jump = context.isJumpPoint(tile);
    if (jump == 1) {
        send_map_change_map(tile.x, tile.y, 1);
        padStepPending = false;
        return;
    }
    if (jump != 0) {
        if (const auto* map = data::XMapXml::Instance()->getMapData(jump)) {
            const auto* role = context.ownRole();
            const int level = role != nullptr ? role->m_attr.m_level : 0;
            if (level < map->enter_level) {
                features::toastText(kTextMapLevel, map->enter_level, map->name);
            } else {
                // The old expectation is cleared first, so it stays 0 unless the tips list
                // supplies a successor.
                context.setExpectedNextMap(0);
                bool fileJump = false;
                if (auto* file = context.currentMap()) {
                    for (const auto& record : file->jumps()) {
                        if (record.x == tile.x && record.y == tile.y) fileJump = true;
                    }
                }
                if (context.mapType() == 8 && !fileJump) {
                    const auto& tips = data::XGameConfigXml::Instance()->digong.tips_map_id;
                    // Each entry is followed by the map expected after it: with a list of 5, 6, 7,
                    // standing on map 6 expects 7. The bound of i + 1 leaves the last entry
                    // without a successor and copes with an empty list.
                    for (std::size_t i = 0; i + 1 < tips.size(); ++i) {
                        if (tips[i] == context.mapId()) context.setExpectedNextMap(tips[i + 1]);
                    }
                }
                send_map_change_map(tile.x, tile.y, jump);
            }
        }
    }
    padStepPending = false;
}

void MyCharacter::placeOnServerTile(const XPoint2D& tile) {
    auto& context = unitContext();
    if (auto* role = context.ownRole()) {
        role->m_attr.m_pos.m_tx = tile.x;
        role->m_attr.m_pos.m_ty = tile.y;
    }
    placeOnTile(tile);
    _lastTile = tile;
    setWeak(tile);
    // Centres the camera at once, so it does not wait for the next update after a jump in
    // position.
    if (!context.storyMode()) context.centreCamera(_mapPos);
}

// Takes a full record from the server. The order matters: changes are detected against the old
// fields, then the fields are overwritten, then the plates and toasts that depend on both are
// handled.
void MyCharacter::reset(proto::p_map_role* record) {
    if (record == nullptr) return;
    auto& context = unitContext();
    if (auto* role = context.ownRole()) {
        auto& base = role->m_base;
        base.m_hp = record->m_hp;
        base.m_max_hp = record->m_max_hp;
        base.m_mp = record->m_mp;
        base.m_max_mp = record->m_max_mp;
        base.m_status = record->m_status;
        base.m_is_yabiao = record->m_is_yabiao;
        base.m_team_id = record->m_team_id;
        base.m_pk_mode = record->m_pk_mode;
        base.m_pk_point = record->m_pk_point;
        base.m_family_id = record->m_family_id;
        base.m_family_name = record->m_family_name;
        base.m_buffs = record->m_buffs;
        base.m_head = record->m_skin.m_head;
        role->m_attr.m_level = record->m_level;
        role->m_attr.m_skin = record->m_skin;
    }
    context.storeOwnExtras(record->m_brick, record->m_stall_name);
    delHpEffect(record->m_hp, record->m_max_hp);
    const XDir dir = toDirection(record->m_pos.m_dir);
    // Compares with the direction and status held so far, so it has to run before takeRecord is
    // given the new direction.
    if (dir != _dir || record->m_status != _status) doStatus(record->m_status);

    takeRecord(*record, dir);
    // The other players' name colours are told by the own country, so a new one colours them again.
    const bool newCountry = record->m_faction_id != _country;
    // Has to be worked out before the assignments below, after which each comparison would find
    // equal values. It spares rebuilding the name parts when nothing shown there has changed.
    bool dirty = record->m_family_post != _familyPost || record->m_titles != _titles ||
                 record->m_faction_id != _country || record->m_brick != _brick || record->m_pk_mode != _pkMode ||
                 record->m_pk_point != _pkValue;
    _familyPost = record->m_family_post;
    _titles = record->m_titles;
    _teamId = record->m_team_id;
    _keptValue = record->m_kept_value;
    _country = record->m_faction_id;
    _head = record->m_skin.m_head;
    _brick = record->m_brick;
    _pkMode = record->m_pk_mode;
    const int oldPk = _pkValue;
    _pkValue = record->m_pk_point;
    if (dirty) updateParts();
    if (newCountry) ObjectManager::Instance()->redrawCharacterPlates();

    // An old value of -1 means there is nothing to compare with, so no toast appears. A rise from
    // 10 to 25 reports 15 gained and 25 in all.
    if (oldPk != -1 && _pkValue > oldPk) features::toastText(kTextPkRise, sat::sub(_pkValue, oldPk), _pkValue);
    if (oldPk != -1 && _pkValue < oldPk) features::toastText(kTextPkFall, sat::sub(oldPk, _pkValue), oldPk);
    // This direction came with the server's record, so it counts as reported and update does not
    // send it back.
    reportedDirection = _dir;

    const XPoint2D tile{record->m_pos.m_tx, record->m_pos.m_ty};
    // The first record always places the unit: a new character stands on tile (0, 0) until then.
    if (!_placed || std::llabs(std::int64_t{tile.x} - _tile.x) > 2 || std::llabs(std::int64_t{tile.y} - _tile.y) > 2) {
        placeOnServerTile(tile);
    }
    _placed = true;

    initSkin(&record->m_skin);
    createBuff(record->m_buffs);
    updateSmallHpPct();
    context.refreshRoleHead();
}

void MyCharacter::setDeading() {
    setHook(false);
    // The force flag is required, since setStatus ignores death without it.
    setStatus(kStatusDead, true);
    clearMoving();
    autoFightActive = false;
    _hp = 0;
    if (auto* role = unitContext().ownRole()) role->m_base.m_hp = 0;
    const int sex = _sex;
    if (sex == 1 || sex == 3) unitContext().playEffect("audio/role/dead/dead_man.mp3");
    if (sex == 2) unitContext().playEffect("audio/role/dead/dead_woman.mp3");
}

// Death is accepted only when forced, so an ordinary status change cannot kill the character by
// itself.
void MyCharacter::setStatus(XStatus status, bool force) {
    if (status == kStatusDead && !force) return;
    XGSprite::setStatus(status);
}

// Updates the role record and the unit's own points together, then places the unit without the
// distance tolerance that reset applies.
void MyCharacter::relive(int /*unused*/, int hp, int mp, const proto::p_pos& pos, XStatus status) {
    auto& context = unitContext();
    if (auto* role = context.ownRole()) {
        role->m_base.m_hp = hp;
        role->m_base.m_mp = mp;
        role->m_attr.m_pos = pos;
        role->m_base.m_status = status;
    }
    _hp = hp;
    _mana = mp;
    placeOnServerTile({pos.m_tx, pos.m_ty});
    doStatus(status);
    updateSmallHpPct();
    context.refreshRoleHead();
}

void MyCharacter::setTilePos(int x, int y) {
    XRole::setTilePos(x, y);
    stopCollect();
    autoFightActive = false;
    if (auto* pet = ObjectManager::Instance()->getMyPet()) {
        // The pet's path is dropped before it is moved, as it leads on from the old place. It
        // lands one tile less on both axes, but not below 0: (5, 5) gives (4, 4) and (0, 3) gives
        // (0, 2).
        pet->clearMoving();
        pet->setTile({std::max(sat::sub(x, 1), 0), std::max(sat::sub(y, 1), 0)});
    }
}

// Only sends the request; the drop itself is left untouched here.
void MyCharacter::toPickUpDropThing(DropThing* drop) {
    if (drop == nullptr) return;
    proto::m_map_dropthing_pick_tos message;
    message.m_drop_id = drop->id();
    features::sendMessage(message);
}

void MyCharacter::showCollectTar(proto::p_map_collect* record) {
    auto& context = unitContext();
    // The bar is built on first use and then reused, with this object and the HUD both referring
    // to it.
    if (!_gatherBar) {
        _gatherBar = CcollectTarLayer::create();
        _gatherBar->setScale(context.uiScale());
        context.addToHud(_gatherBar.get());
    }
    _gatherBar->setInfo(record);
    _gatherBar->setPosition(context.screenWidth() / 2, context.screenHeight() / 2 - 100);
    _gatherBar->setVisible(true);
    // Setting the start time is what makes updateGatherBar begin to advance the bar.
    _gatherStart = CurrentTimeMillis();
}

void MyCharacter::stopCollect() {
    // Does nothing unless the target is a gather point, so callers may use it freely without
    // losing a monster or character they have selected.
    if (dynamic_cast<XCollection*>(_target) == nullptr) return;
    setTarget(nullptr);
    if (_gatherBar) _gatherBar->setVisible(false);
    _gatherStart = 0;
}

// Unlike stopCollect, this keeps the target and works whatever its type.
void MyCharacter::CloseBar() {
    if (!_gatherBar) return;
    _gatherBar->setVisible(false);
    _gatherStart = 0;
}

namespace {

void addMark(MyCharacter& unit, const data::GCRoleEffect& effect, FightType type, int amount) {
    if (amount < 1) return;
    // An effect with this tag is added only once, so repeated gains do not stack it, while the
    // number below is shown for each gain.
    if (!unit.findEffect(effect.tag)) {
        unit.addEffect(effect.plist, effect.delay, effect.scale, effect.offset_y, effect.loop_time, effect.frame_time,
                       effect.is_rotation, effect.behind_sprite, effect.tag);
    }
    // Experience rises right of and above the hits the role takes (which start 85 over its feet), so that a kill's
    // experience and the last bite never print over each other.
    const bool beside = type == FT_Exp;
    // For a unit at (100, 300), experience appears at (140, 175) and other gains at (100, 215).
    Effect::Instance()->showDamageEffect(type, amount, 0, unit.mapPos().x + (beside ? 40 : 0),
                                         unit.mapPos().y - (beside ? 125 : 85), FE_Normal, true);
}

}  // namespace

void MyCharacter::addHpEffect(int amount) {
    addMark(*this, data::XGameConfigXml::Instance()->autoBlood, FT_HpGain, amount);
}

void MyCharacter::addExpEffect(int amount) {
    addMark(*this, data::XGameConfigXml::Instance()->expRole, FT_Exp, amount);
}

// Full hit points end the effect that addHpEffect started, found by the same configured tag.
void MyCharacter::delHpEffect(int hp, int maxHp) {
    if (hp == maxHp) delEffect(data::XGameConfigXml::Instance()->autoBlood.tag);
}
