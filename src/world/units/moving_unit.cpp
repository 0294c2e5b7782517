/*
 * Walks a unit tile by tile and keeps the state around the walk: status, action, buffs, health and
 * spoken lines. moveTo finds and shortens a path, setPath takes it over, generalRunValue prepares
 * one step, and update calls move to use up that step's time until the path is empty. _moving
 * links them, since move runs only while it is non-zero. The place is held twice: _mapPos advances
 * during a step, while _tile changes only when the step ends.
 */
#include "world/units/moving_unit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/buff_collect_pet_tables.h"
#include "data/game_config.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "platform/engine/action.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/shared_records/p_actor_buf.h"
#include "protocol/messages/shared_records/p_map_tile.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "ui/rich_text.h"
#include "world/units/avatar_part.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

XRole::XRole() {
    _kind = XSU_Character;
    _actorType = 1;
}

XRole::~XRole() = default;

bool XRole::canBeAttack() {
    if (_status == kStatusDead) return false;
    return !unitContext().isSafeTile(_tile);
}

void XRole::update(float dt) {
    XGSprite::update(dt);
    if (_moving != 0) move(dt);
}

void XRole::doStatus(XStatus status) {
    if (status == kStatusDead) {
        clearMoving();
        setStatus(kStatusDead);
    } else if (status == 14) {
        // Status 14 is stored as 0, yet updateAvatar below still receives 14.
        setStatus(0);
    } else {
        setStatus(status);
    }
    updateAvatar(status);
}

void XRole::setDeading() {
    clearMoving();
    setStatus(kStatusDead);
    _hp = 0;
}

void XRole::setTilePos(int x, int y) {
    placeOnTile({x, y});
    changeTile(_tile);
    clearMoving();
}

void XRole::changeTile(const XPoint2D& tile) {
    _lastTile = tile;
    setWeak(tile);
}

// Stores the tile as the last one too, so move sees no change. Unlike setTilePos it leaves a
// running walk alone.
void XRole::placeAt(const XPoint2D& tile) {
    placeOnTile(tile);
    _lastTile = tile;
    setWeak(tile);
}

// True means a path was handed to setPath. An empty path, or one no longer than stopShort, counts
// as being there already: onArrive runs at once and the result is false. A status that forbids
// walking, or a map that is not ready, gives false without running onArrive.
bool XRole::moveTo(XPoint2D target, int stopShort, const std::function<void()>& onArrive) {
    if (_status == kStatusDead || _status == 14 || _status == 22 || !unitContext().mapReady()) return false;
    std::vector<XPoint2D> path = unitContext().findPath(_tile, target, true);
    if (!path.empty() && stopShort < static_cast<int>(path.size())) {
        const XPoint2D& last = path.back();
        // The path may end before the target, and that gap already counts as stopping short. With
        // target (10,10), path end (9,8) and stopShort 3 the gap is 2, so one more tile is
        // dropped.
        stopShort -= std::max(sat::absDiff(last.x, target.x), sat::absDiff(last.y, target.y));
        // stopShort was below the path's length, so at least one tile is left.
        while (stopShort > 0 && !path.empty()) {
            path.pop_back();
            --stopShort;
        }
        // Only the own character reports its walk. Sending after the trimming gives the server the
        // shortened path.
        if (_kind == XSU_Self) {
            proto::m_move_walk_path_tos message;
            for (const auto& tile : path) {
                proto::p_map_tile step;
                step.m_tx = tile.x;
                step.m_ty = tile.y;
                message.m_walk_path.m_path.push_back(step);
            }
            features::sendMessage(message);
        }
        // Replaces an arrival action left from an earlier walk, even when the new one is empty.
        _onArrive = onArrive;
        setPath(path);
        return true;
    }
    if (onArrive) onArrive();
    return false;
}

void XRole::setPath(const std::vector<XPoint2D>& tiles) {
    if (_status == kStatusDead) return;
    // A path that leaves the map is not walked.
    const auto& context = unitContext();
    _path = std::any_of(tiles.begin(), tiles.end(), [&](const XPoint2D& t) { return !context.onMap(t); })
                ? std::vector<XPoint2D>{}
                : tiles;
    if (!_path.empty()) {
        _moving = 1;
        generalRunValue();
    } else {
        _moving = 0;
        // A seated unit stays seated when it is given nothing to walk.
        if (_action != A_SIT) setAction(A_STAND);
    }
}

// The unit halts where it is, perhaps between two tiles; _tile still names the last one reached.
// The action follows the status held at the time of the call.
void XRole::clearMoving() {
    _path.clear();
    _moving = 0;
    setAction(_status == kStatusDead ? A_DEAD : A_STAND);
}

void XRole::generalRunValue() {
    while (!_path.empty()) {
        _stepTarget = _path.front();
        _path.erase(_path.begin());
        const XPoint2D to = tile2map(_stepTarget);
        // Measured from the current map position, not from the previous tile's centre, so the
        // fractions that move cuts off do not build up from step to step.
        const double dx = static_cast<double>(to.x) - _mapPos.x;
        const double dy = static_cast<double>(to.y) - _mapPos.y;
        const double distance = std::ceil(std::sqrt(dx * dx + dy * dy));
        // The distance is rounded up, so only an exact 0 falls below 1. Such a step is skipped,
        // and if it was the last one the unit stands.
        if (distance < 1) {
            if (!_path.empty()) continue;
            _moving = 0;
            if (_action != A_SIT) setAction(A_STAND);
            return;
        }
        _dir = getDirection(sat::toInt(dx), sat::toInt(dy));
        const float v = getRealSpeed(static_cast<float>(_speed), _dir);
        // Milliseconds for the step: 60 map units at speed 120 take 500 ms, which makes _stepDx 60
        // / 500 = 0.12 for a walk to the right.
        _stepTimeLeft = v > 0 ? sat::toInt(distance / v * 1000) : 0;
        setAction(A_MOVE);
        // A step of 0 ms (no speed, or a short hop) ends on the next frame; it has no per-millisecond rate.
        _stepDx = _stepTimeLeft > 0 ? static_cast<float>(dx) / static_cast<float>(_stepTimeLeft) : 0.0f;
        _stepDy = _stepTimeLeft > 0 ? static_cast<float>(dy) / static_cast<float>(_stepTimeLeft) : 0.0f;
        return;
    }
}

float XRole::getRealSpeed(float speed, int dir) {
    // Straight up or down runs at 0.8 of the speed, so 100 becomes 80 and the same distance takes
    // 1.25 times as long. Diagonals keep the full speed.
    return dir == D_UP || dir == D_DOWN ? speed * 0.8f : speed;
}

void XRole::move(float dt) {
    const float ms = dt * 1000;
    bool arrived = false;
    // A step ends on the first frame longer than its remaining time. Surplus time is not carried
    // into the next step.
    if (ms > static_cast<float>(_stepTimeLeft)) {
        _tile = _stepTarget;
        if (_path.empty()) {
            _moving = 0;
            arrived = true;
        } else {
            generalRunValue();
        }
    } else {
        // The position is cut to whole map units: 100 + 10 ms * 0.12 = 101.2 becomes 101.
        _mapPos.x = static_cast<int>(static_cast<float>(_mapPos.x) + ms * _stepDx);
        _mapPos.y = static_cast<int>(static_cast<float>(_mapPos.y) + ms * _stepDy);
        _stepTimeLeft = static_cast<int>(static_cast<float>(_stepTimeLeft) - ms);
    }
    // Only a leftover walking action is replaced, so one set during the walk survives the stop.
    if (_moving == 0 && _action == A_MOVE) _action = _status == kStatusFighting ? A_ATTACK_STAND : A_STAND;
    // Done before the arrival action, which thus finds the new tile already recorded.
    if (!(_tile == _lastTile)) changeTile(_tile);
    if (arrived && _onArrive) {
        // Taken out before it runs: the action may start the next walk with an arrival action of its own.
        auto onArrive = std::move(_onArrive);
        _onArrive = nullptr;
        onArrive();
    }
}

void XRole::relive(int /*unused*/, int hp, int mana, const proto::p_pos& pos, XStatus status) {
    _hp = hp;
    _mana = mana;
    placeAt({pos.m_tx, pos.m_ty});
    doStatus(status);
}

void XRole::attack(XDir dir, XPoint2D /*point*/, XAction action, int /*skillId*/, double /*targetId*/, int /*extra*/) {
    _dir = toDirection(dir);
    setAction(toAction(action));
}

void XRole::hurt(XDir dir, XAction action, int /*skillId*/, double /*attackerId*/, int /*extra*/) {
    // A walking unit keeps its walking action and direction when hit.
    if (_moving != 0 || _kind == XSU_ServerNpc) return;
    setAction(toAction(action));
    _dir = toDirection(dir);
}

int XRole::hpPercent() const {
    if (_maxHp <= 0) return 0;
    // Multiplied in 64 bits, since 30000000 * 100 does not fit in 32. The result is cut down, so
    // 199 of 200 shows as 99.
    return static_cast<int>(static_cast<long long>(_hp) * 100 / _maxHp);
}

void XRole::updateSmallHpPct() {
    if (_hpBarShown != 0 && _hpBar != nullptr) _hpBar->setPercentage(static_cast<float>(hpPercent()));
}

bool XRole::isHeld() const {
    return _buffShown[kBuffHoldA] != 0 || _buffShown[kBuffHoldB] != 0;
}

// The list is the complete set of buffs, not a change to it. Kinds not shown yet are started, and
// shown kinds missing from the list are ended, so an empty list ends them all.
void XRole::createBuff(const std::vector<proto::p_actor_buf>& buffs) {
    std::array<bool, kBuffKinds> seen{};
    Part* body = part(kPartBody);
    for (const auto& buff : buffs) {
        // A hidden buff is not marked as seen, so a kind whose buffs are all hidden is ended
        // below.
        if (!buff.m_show) continue;
        const int kind = buff.m_buff_type;
        // The kind comes from the server: one outside the 64 flags has no effect slot.
        if (kind < 0 || kind >= kBuffKinds) continue;
        seen[kind] = true;
        // One effect per kind: with two buffs of the same kind the first in the list supplies it.
        // The kind is also the tag by which delEffect finds it.
        if (_buffShown[kind] != 0) continue;
        _buffShown[kind] = 1;
        if (const auto* data = data::XBuffXml::Instance()->getBuff(buff.m_buff_id); data && !data->plist.empty()) {
            addEffect(data->plist, 0, static_cast<float>(data->scale), data->offy, -1, data->frame_time,
                      data->is_rotation, data->behind_sprite, kind);
        }
        if (kind == kBuffGreen && body != nullptr) body->setColor({0, 255, 0});
        if (kind == kBuffHoldA || kind == kBuffHoldB) clearMoving();
        if (kind == kBuffTransform && body != nullptr) body->setBianShenAni(true);
    }
    // Undoes what the loop above started, including the body's tint and transformation.
    for (int kind = 0; kind < kBuffKinds; ++kind) {
        if (_buffShown[kind] == 0 || seen[kind]) continue;
        _buffShown[kind] = 0;
        delEffect(kind);
        if (kind == kBuffGreen && body != nullptr) body->setColor(engine::Color3B::WHITE);
        if (kind == kBuffTransform && body != nullptr) body->setBianShenAni(false);
    }
}

int XRole::textHeight() const {
    if (part(kPartBody) == nullptr) return 0;
    // Offset 40, body height 100 and a user scale of 1 give 40 + 50 + 15 + 15 = 120; a fighting
    // unit with a health bar gets 140.
    int h = static_cast<int>(static_cast<float>(_bodyOffset.y) + static_cast<float>(_bodySize.y) / 2 +
                             unitContext().sceneUserSetScale() * 15 + 15);
    if (_hpBarShown != 0 && _status == kStatusFighting) h += 20;
    return h;
}

void XRole::bubble(const std::string& text, int fadeInMs, int stayMs) {
    // face uses the same tag, so a unit shows one line at a time and the newer replaces the older.
    _nameNode->removeChildByTag(kBubbleTag);
    const int fontSize = data::XGameConfigXml::Instance()->bubble.font_size;
    auto* line = engine::Label::createWithSystemFont(text, unitContext().ttfFont(), fontSize > 0 ? fontSize : 20,
                                                     {150, 0}, engine::TextHAlignment::Center);
    line->setColor(engine::Color3B::WHITE);
    line->setAnchorPoint({0.5f, 0.5f});
    const engine::Size inner = line->getContentSize();
    auto* box = unit_nodes::nineSliceOnPages("data/commonui/bubble.png", {10, 10, 30, 30});
    // Leaves 10 on each side of the text, which is then centred.
    box->setContentSize({inner.width + 20, inner.height + 20});
    line->setPosition((inner.width + 20) / 2, (inner.height + 20) / 2);
    box->addChild(line);
    // Anchored at its bottom middle, the box grows upwards from the text height and does not cover
    // the body.
    box->setAnchorPoint({0.5f, 0});
    box->setPosition(0, static_cast<float>(textHeight()));
    const float userScale = unitContext().sceneUserSetScale();
    // Dividing by the user's scale offsets it: scene scale 1.5 and user scale 2 give 0.75. A user
    // scale of 0 counts as 1.
    box->setScale(unitContext().sceneScale() / (userScale != 0 ? userScale : 1.0f));
    // Lets the text fade together with its box, which starts out transparent.
    box->setCascadeOpacityEnabled(true);
    box->setOpacity(0);
    const float fadeIn = static_cast<float>(std::max(fadeInMs, 0)) / 1000.0f;
    // A stay of -1 schedules no removal, so the bubble remains until another bubble or face line
    // takes its place.
    if (stayMs == -1) {
        box->runAction(engine::FadeIn::create(fadeIn));
    } else {
        box->runAction(engine::Sequence::create({engine::FadeIn::create(fadeIn),
                                                 engine::DelayTime::create(static_cast<float>(stayMs) / 1000.0f),
                                                 engine::RemoveSelf::create()}));
    }
    _nameNode->addChild(box, 0, kBubbleTag);
}

void XRole::face(const std::string& text, int /*unused*/, int stayMs) {
    _nameNode->removeChildByTag(kBubbleTag);
    // A face line is markup: a big face is its animation, drawn by the rich text; plain words stay words.
    auto* line = XRichText::create();
    line->setString(text, unitContext().ttfFont(), 24, 0xFFFFFF, true, {});
    line->formatText();
    line->setPosition(-55, static_cast<float>(textHeight()));
    // There is no endless stay here: a negative time counts as 0, and -1 removes the line almost
    // at once.
    line->runAction(engine::Sequence::create(
        {engine::DelayTime::create(static_cast<float>(std::max(stayMs, 0)) / 1000.0f), engine::RemoveSelf::create()}));
    _nameNode->addChild(line, 1, kBubbleTag);
}
