/*
 * Fills a monster from the server's record and the monster table, then draws its name and health
 * bar and answers taps on it. reset comes first: updateNameNode reads the name, colour, attack
 * type and health it stored, and onSelect reads the place and type. The health bar and name label
 * are created on first need and reused afterwards.
 */
#include "world/units/monster.h"

#include "data/country_tables.h"
#include "data/monster_table.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/shared_records/p_role.h"
#include "world/units/avatar_part.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

XMonster::XMonster() {
    _kind = XSU_Monster;
    _actorType = 2;
    _hp = -1;
}

XMonster::~XMonster() = default;

void XMonster::reset(proto::p_map_monster* record) {
    if (record == nullptr) return;
    setStatus(0);
    if (record->m_type_id != 0) {
        const auto* data = data::XMonsterXml::Instance()->getData(record->m_type_id);
        // A type missing from the table ends the reset here, with place, id and health still as
        // they were. Type 0 skips the table and goes on, keeping the current rarity, attack type
        // and colour.
        if (data == nullptr) return;
        _rarity = data->rarity;
        _attackType = data->attack_type;
        _head = data->head;
        _colour = static_cast<int>(data->color);
    }
    // Has to follow the table lookup, which also writes _head.
    if (record->m_type_id == kMonsterDrawnAsRole) _head = record->m_skin.m_head;
    initSkin(&record->m_skin);
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    // Marking the start tile as the last one keeps the first move from reporting a tile change.
    _lastTile = _tile;
    setWeak(_tile);
    _id = record->m_monster_id;
    _level = record->m_level;
    _dir = toDirection(record->m_pos.m_dir);
    _name = record->m_name;
    _hp = record->m_hp;
    _maxHp = record->m_max_hp;
    _mana = record->m_mp;
    _maxMana = record->m_max_mp;
    _buffs = record->m_buffs;
    _monsterType = record->m_type_id;
    _speed = speedFromMoveTime(record->m_move_speed);
    // Runs after initSkin, because tint and transform buffs act on the body part, and after the
    // placing, because a hold buff stops the walk.
    createBuff(record->m_buffs);
    updateSmallHpPct();
}

void XMonster::showSelect(bool on) {
    if (on) {
        addSelectEffect(XSE_Hostile);
    } else {
        removeSelectEffect();
    }
}

bool XMonster::onSelect(int x, int y) {
    // The body offset is subtracted because it points up while map y grows downwards.
    const int cx = _mapPos.x + _bodyOffset.x;
    const int cy = _mapPos.y - _bodyOffset.y;
    if (x < cx - _bodySize.x / 2 || x > cx + _bodySize.x / 2 || y < cy - _bodySize.y / 2 || y > cy + _bodySize.y / 2) {
        return false;
    }
    // This type cannot be selected while the own country is unknown, whatever the map. With a
    // country known, it is refused only on a type 0 map that is that country's capital.
    if (_monsterType == kMonsterCapitalGuard) {
        const auto* role = unitContext().ownRole();
        const int country = role != nullptr ? role->m_base.m_faction_id : 0;
        if (country == 0) return false;
        if (unitContext().mapType() == 0 &&
            data::XCountryXml::Instance()->mainCityOf(country) == unitContext().mapId()) {
            return false;
        }
    }
    return isShowBody();
}

void XMonster::updateNameNode() {
    int y = 90;
    if (Part* body = part(kPartBody)) {
        const float scale = body->animation() != nullptr ? body->animation()->getScale() : 1.0f;
        // Half the scaled body height above the body's centre, plus a gap of 15. Offset 40, height
        // 100 and scale 1.5 give 40 + 75 + 15 = 130; a visible bar takes that place and moves the
        // name to 150.
        y = static_cast<int>(static_cast<float>(_bodyOffset.y) + static_cast<float>(_bodySize.y) * scale * 0.5f + 15);
    }
    if (_hpBarShown != 0 && canBeAttack()) {
        // Both bar nodes are made together and later only hidden, so a monster that can be
        // attacked again shows the same nodes.
        if (_hpBarBack == nullptr && _hpBar == nullptr) {
            _hpBarBack = unit_nodes::picture("data/commonui/smallhp2.png");
            _bodyNode->addChild(_hpBarBack);
            _hpBar = unit_nodes::horizontalBar("data/commonui/smallhp1.png", {0, 1});
            _hpBar->setPercentage(100);
            _bodyNode->addChild(_hpBar, 100000);
        }
        _hpBarBack->setPositionY(static_cast<float>(y));
        _hpBar->setPositionY(static_cast<float>(y));
        _hpBar->setPercentage(static_cast<float>(hpPercent()));
        _hpBarBack->setVisible(true);
        _hpBar->setVisible(true);
        y += 20;
    } else {
        if (_hpBarBack != nullptr) _hpBarBack->setVisible(false);
        if (_hpBar != nullptr) _hpBar->setVisible(false);
    }
    if (_monsterName == nullptr) {
        _monsterName = unit_nodes::ttfLabel("", 24);
        _bodyNode->addChild(_monsterName, 100000);
    }
    _monsterName->setString(_name);
    // A colour from the table wins. Only without one does the attack type decide, white for 1 and
    // red for 2; other types leave the label's colour alone.
    if (_colour != 0) {
        _monsterName->setColor(unit_nodes::rgb(_colour));
    } else if (_attackType == 1 || _attackType == 2) {
        _monsterName->setColor(_attackType == 1 ? engine::Color3B::WHITE : engine::Color3B::RED);
        _monsterName->enableGlow({0, 0, 0, 255});
    }
    _monsterName->setPositionY(static_cast<float>(y));
}
