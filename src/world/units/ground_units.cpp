/*
 * Turns server map records into units that stand on the map. Each reset takes one record, copies
 * an id and a tile from it, settles the body's look and, for some kinds, hangs a name label or
 * picture on the unit; a null record leaves the unit untouched. The look comes either from the
 * record's skin or from a body part value set directly. Gather points and traps also consult a
 * data table, and a gather point's table entry later decides who may select it.
 */
#include "world/units/ground_units.h"

#include <algorithm>

#include "data/buff_collect_pet_tables.h"
#include "data/country_tables.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "features/services/game_services.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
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
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/avatar_part.h"
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

namespace {

/// A name label of a standing unit: in the body node at y 90 with a body part, else 80.
void addGroundLabel(XGSprite& unit, engine::Label* label) {
    // Callers set the body part first, because the height depends on whether it exists at this
    // moment.
    label->setPositionY(unit.part(kPartBody) != nullptr ? 90.0f : 80.0f);
    unit.bodyNode()->addChild(label);
}

}  // namespace

DropThing::DropThing() {
    _kind = XSU_DropThing;
    _actorType = 0;
}

DropThing::~DropThing() = default;

// Upper bounds are inclusive: 1000 gives 17000301 and 1001 gives 17000302.
int DropThing::moneyTextId(int amount) {
    if (amount <= 1) return 17000300;
    if (amount <= 1000) return 17000301;
    if (amount <= 3000) return 17000302;
    if (amount <= 10000) return 17000303;
    return 17000304;
}

std::string DropThing::getItemName(const proto::p_map_dropthing* record) {
    // Any non-zero amount makes this a money name; otherwise the item table is asked, and an
    // unknown item gets an empty name.
    if (record->m_money != 0) return features::gameServices().text(moneyTextId(record->m_money));
    const auto* item = data::XItemXml::Instance()->getData(record->m_type_id);
    return item != nullptr ? item->name : std::string{};
}

int DropThing::getURL(const proto::p_map_dropthing* record) {
    if (!record->m_is_money) return 10003;
    // An amount of 118 still gives 10001, while 119 gives 10002.
    return record->m_money <= 118 ? 10001 : 10002;
}

void DropThing::reset(proto::p_map_dropthing* record) {
    if (record == nullptr) return;
    _id = record->m_drop_id;
    _dir = D_DOWN;
    _name = getItemName(record);
    // The unit holds its own copy, so record() does not depend on how long the caller's record
    // lives.
    _record = new proto::p_map_dropthing(*record);
    setPartValue(0, kPartBody, getURL(record));
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    const auto& owners = record->m_owner_ids;
    // Decided once per reset. No owners means anyone may pick the drop up; otherwise the own
    // character's id must be listed, so an owned drop is not pickable while there is no own
    // character.
    _pickable =
        owners.empty() || (own != nullptr && std::find(owners.begin(), owners.end(), own->id()) != owners.end());
}

engine::Rect DropThing::nameBox(float lift) const {
    const auto* label = nameLabel();
    if (label == nullptr || label->getString().empty()) return {};
    const auto size = label->getContentSize();
    const float x = static_cast<float>(_mapPos.x);
    // Map y grows downwards and node y upwards, hence the subtraction. With map height 1000, map y
    // 300, _nameY 40 and lift 10 the name is centred at 750.
    const float y = static_cast<float>(unitContext().mapHeight() - _mapPos.y + _nameY) + lift;
    return {x - size.width / 2, y - size.height / 2, size.width, size.height};
}

void DropThing::liftName(float lift) {
    // The height is set from _nameY, not from the current position, so repeated calls do not add
    // up and a lift of 0 puts the name back.
    if (auto* label = nameLabel()) label->setPositionY(static_cast<float>(_nameY) + lift);
}

XCollection::XCollection() {
    _kind = XSU_Collect;
    _actorType = 0;
}

XCollection::~XCollection() = default;

void XCollection::reset(proto::p_map_collect* record) {
    if (record == nullptr) return;
    _id = record->m_collect_id;
    _dir = toDirection(record->m_pos.m_dir);
    _gatherKind = record->m_type_id;
    _gatherTime = record->m_gather_seconds;
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    setStatus(0);
    setAction(A_STAND);
    // A kind missing from the gather table keeps the record's own look and no country rule.
    proto::p_skin skin = record->m_skin;
    if (const auto* data = data::XCollectXml::Instance()->GetCollect(_gatherKind)) {
        skin.m_category = data->plist;
        _countryRule = data->type;
    }
    // Works on a local copy of the skin, so the table's category can replace the server's without
    // changing the record. It has to follow the table lookup for that category to count.
    initSkin(&skin);
    doUpdateParts();
    auto* label = unit_nodes::systemLabel(record->m_name, 24);
    // With a body animation the name belongs to the animation and sits half a body height up;
    // without one it goes on the body node at a fixed height.
    if (Part* body = part(kPartBody); body != nullptr && body->animation() != nullptr) {
        label->setPositionY(static_cast<float>(_bodySize.y) / 2);
        body->animation()->addChild(label, 10);
    } else {
        label->setPositionY(80);
        _bodyNode->addChild(label, 99999999);
    }
}

bool XCollection::onSelect(int x, int y) {
    // The box is centred on the body, not on the feet. The offset points up while map y grows
    // downwards, so it is subtracted: map y 500, offset 60 and body height 100 accept y from 390
    // to 490, edges included.
    const int cx = _mapPos.x + _bodyOffset.x;
    const int cy = _mapPos.y - _bodyOffset.y;
    if (x < cx - _bodySize.x / 2 || x > cx + _bodySize.x / 2 || y < cy - _bodySize.y / 2 || y > cy + _bodySize.y / 2) {
        return false;
    }
    // A positive rule needs an own character with a country. On maps of type 0, rule 1 then
    // refuses selection in the own capital and rule 2 refuses it everywhere else; other map types
    // skip this second test.
    if (_countryRule > 0) {
        const auto* role = unitContext().ownRole();
        const int country = role != nullptr ? role->m_base.m_faction_id : 0;
        if (country == 0) return false;
        if (unitContext().mapType() == 0) {
            const bool capital = data::XCountryXml::Instance()->mainCityOf(country) == unitContext().mapId();
            if ((capital && _countryRule == 1) || (!capital && _countryRule == 2)) return false;
        }
    }
    return isShowBody();
}

BiaoChe::BiaoChe() {
    _kind = XSU_BiaoChe;
    _actorType = 0;
}

BiaoChe::~BiaoChe() = default;

int BiaoChe::gradeColour(int grade) {
    switch (grade) {
        case 2:
            return 0x3EE4FD;
        case 3:
            return 0xD309E0;
        case 4:
            return 0xFF7E30;
        case 5:
            return 0xFF0315;
        // Every grade outside 2 to 5 lands here and gets green.
        default:
            return 0x0CE511;
    }
}

void BiaoChe::reset(proto::p_map_ybc* record) {
    if (record == nullptr) return;
    setAction(A_STAND);
    setStatus(0);
    _moving = 0;
    initSkin(&record->m_skin);
    // The cart walks, so placeAt also stores the tile as the last one; otherwise the first move
    // would see a tile change that never happened.
    placeAt({record->m_pos.m_tx, record->m_pos.m_ty});
    _id = record->m_ybc_id;
    _level = record->m_level;
    _dir = toDirection(record->m_pos.m_dir);
    _name = record->m_name;
    _colourGrade = record->m_color;
    // The record carries a move time, while XRole::generalRunValue divides distances by a speed.
    _speed = speedFromMoveTime(record->m_move_speed);
}

void BiaoChe::showName(int dy) {
    // The base call has to come first: the lines after it need _nameLabel to exist.
    XGSprite::showName(dy);
    _nameLabel->setColor(unit_nodes::rgb(gradeColour(_colourGrade)));
    _nameLabel->enableGlow({0, 0, 0, 255});
}

Stall::Stall() {
    _kind = XSU_Stall;
    _actorType = 0;
}

Stall::~Stall() = default;

void Stall::reset(proto::p_map_stall* record) {
    if (record == nullptr) return;
    _id = record->m_stall_id;
    _dir = D_DOWN;
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    setStatus(0);
    setAction(A_STAND);
    setPartValue(0, kPartBody, 0);
    addGroundLabel(*this, unit_nodes::ttfLabel(record->m_name, 24));
}

Trap::Trap() {
    _kind = XSU_Trap;
    _actorType = 0;
}

Trap::~Trap() = default;

void Trap::reset(proto::p_map_trap* record) {
    if (record == nullptr) return;
    _id = record->m_type_id;
    _dir = toDirection(record->m_pos.m_dir);
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    setStatus(0);
    setAction(A_STAND);
    initSkin(&record->m_skin);
    const auto* data = data::XTrapXml::Instance()->getTrap(record->m_type_id);
    // A trap type missing from the table stays placed with its skin, keeps the scale it had and
    // gets no name picture.
    if (data == nullptr) return;
    _scale = data->sprite_scale;
    _bodyNode->setScale(_scale);
    // The picture gets the inverse of the body's scale, so sprite_scale 2 gives it 0.5. A scale of
    // 0 has no inverse, so no picture is made.
    if (!data->name_png.empty() && _scale != 0) {
        auto* name = unit_nodes::picture("data/uiframe/trapname/" + data->name_png + ".png");
        name->setScale(1.0f / _scale);
        frontEffectNode()->addChild(name);
    }
}

SettingRole::SettingRole() {
    _kind = XSU_SettingRole;
    _actorType = 0;
}

SettingRole::~SettingRole() = default;

void SettingRole::reset(proto::p_map_role* record) {
    if (record == nullptr) return;
    _id = record->m_role_id;
    _dir = D_DOWN;
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    setStatus(4);
    setAction(A_SIT);
    _skin = record->m_skin;
    std::string effect;
    float scale = 1;
    int offsetY = 0;
    int frameMs = 100;
    // The four locals only complete the call; this figure uses just the returned body value.
    setPartValue(0, kPartBody, XRoleAnimation::GetRoleSkinPlist(_skin, effect, scale, offsetY, frameMs));
    addGroundLabel(*this, unit_nodes::ttfLabel(record->m_role_name, 24));
}
