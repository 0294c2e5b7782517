/*
 * Turns a server role record into a player unit on the map and lays out the plates that stand
 * above it. reset copies the record field by field and calls updateParts when a value behind the
 * plates differs from the one held. updateNameNode stacks the rows from the bottom up through the
 * shared height _nameY, so the show methods depend on the order in which it calls them. The
 * selection ring and the name colour compare the unit with the own role, which ownSide reads
 * afresh on each call.
 */
#include "world/units/character.h"

#include "data/pk_family_tables.h"
#include "data/title_cheats_tables.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "platform/engine/caches.h"
#include "platform/engine/label.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_role.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

namespace {

constexpr int kRed = 0xFF0000;
constexpr int kGold = 0xFFE100;
constexpr int kYellow = 0xFFFF00;
constexpr int kFamilyPostText = 11005200;

struct OwnSide {
    int country = 0;
    int team = 0;
    int family = 0;
    int pkMode = 0;
};

// Without an own role the fields stay 0: selectRing then sees mode 0 and answers neutral, while
// nameColour gives red to a unit whose country is not 0.
OwnSide ownSide() {
    OwnSide side;
    if (const auto* role = unitContext().ownRole()) {
        side.country = role->m_base.m_faction_id;
        side.team = role->m_base.m_team_id;
        side.family = role->m_base.m_family_id;
        side.pkMode = role->m_base.m_pk_mode;
    }
    return side;
}

/// A picture plate of the name node, made once. It is drawn from the shared pages where it fits there, as the
/// plate's texts are, so that the plates of a crowd draw in one batch.
engine::Sprite* platePicture(engine::Node*& plate, engine::Node* parent, const std::string& file) {
    // Looked up on every call, because the file can change between calls and a plate first drawn
    // from a page may next need a texture of its own, or the reverse.
    auto* paged = engine::SpriteFrameCache::getInstance()->pictureOnPages(file);
    if (plate == nullptr) {
        plate = paged != nullptr ? engine::Sprite::createWithSpriteFrame(paged) : unit_nodes::picture(file);
        parent->addChild(plate);
    } else if (paged != nullptr) {
        static_cast<engine::Sprite*>(plate)->setSpriteFrame(paged);
    } else {
        static_cast<engine::Sprite*>(plate)->setTexture(file);
    }
    // The cast is unchecked, so a field passed here must never hold a label; the title and the
    // stall therefore use separate fields for picture and text.
    return static_cast<engine::Sprite*>(plate);
}

// The font choice counts only when the label is made; for a label that exists, `system` is
// ignored.
engine::Label* plateLabel(engine::Node*& plate, engine::Node* parent, bool system) {
    if (plate == nullptr) {
        plate = system ? unit_nodes::systemLabel("", 24) : unit_nodes::ttfLabel("", 24);
        parent->addChild(plate);
    }
    return static_cast<engine::Label*>(plate);
}

}  // namespace

XCharacter::XCharacter() {
    _kind = XSU_Character;
    _actorType = 1;
}

XCharacter::~XCharacter() = default;

void XCharacter::dropPlate(engine::Node*& plate) {
    unit_nodes::drop(plate);
}

// Map type 0 is decided before the tile is looked at, so safe tiles protect a unit on the other
// map types only.
bool XCharacter::canBeAttack() {
    if (_status == kStatusDead || _country == 0) return false;
    if (unitContext().mapType() == 0) return true;
    return !unitContext().isSafeTile(_tile);
}

void XCharacter::takeRecord(const proto::p_map_role& role, XDir dir) {
    const auto* record = &role;
    _id = record->m_role_id;
    _level = record->m_level;
    _dir = dir;
    // Compared before _name is overwritten; afterwards the two would be equal and a change would
    // go unnoticed. reset keeps the same order for its own fields.
    if (record->m_role_name != _name) updateParts();
    _name = record->m_role_name;
    _hp = record->m_hp;
    _maxHp = record->m_max_hp;
    _mana = record->m_mp;
    _maxMana = record->m_max_mp;
    _speed = speedFromMoveTime(record->m_move_speed);
    _buffs = record->m_buffs;
    _sex = record->m_sex;
    _stallName = record->m_stall_name;
    _familyName = record->m_family_name;
    _familyId = record->m_family_id;
}

// A null record leaves the unit as it was. takeRecord runs first, and the position is set before
// the walk at the end is started from it.
void XCharacter::reset(proto::p_map_role* record) {
    if (record == nullptr) return;
    takeRecord(*record, toDirection(record->m_pos.m_dir));
    if (record->m_family_post != _familyPost) updateParts();
    _familyPost = record->m_family_post;
    placeOnTile({record->m_pos.m_tx, record->m_pos.m_ty});
    _lastTile = _tile;
    if (record->m_titles != _titles) updateParts();
    _titles = record->m_titles;
    _keptValue = record->m_kept_value;
    // _pkValue starts at -1, so on a new unit even a record with 0 points counts as a change.
    if (record->m_pk_mode != _pkMode || record->m_pk_point != _pkValue) updateParts();
    _pkMode = record->m_pk_mode;
    _pkValue = record->m_pk_point;
    if (record->m_faction_id != _country) updateParts();
    _country = record->m_faction_id;
    _teamId = record->m_team_id;
    _head = record->m_skin.m_head;
    if (record->m_brick != _brick) updateParts();
    _brick = record->m_brick;
    initSkin(&record->m_skin);
    setWeak(_tile);
    if (record->m_status != _status) doStatus(record->m_status);
    createBuff(record->m_buffs);
    updateSmallHpPct();
    if (const auto& path = record->m_walk_path.m_path; !path.empty()) {
        // Only the last tile of the recorded path is used, as the goal; the steps between are not
        // taken from the record.
        moveTo({path.back().m_tx, path.back().m_ty}, 0, nullptr);
    }
}

// The own role's PK mode decides here, not this unit's. In mode 1 with own family 5, a unit of
// family 5 is neutral and one of family 7 is hostile, unless canBeAttack refuses it, which turns
// it neutral. Mode 2 does not ask canBeAttack.
XSelectEffect XCharacter::selectRing() {
    const OwnSide own = ownSide();
    const auto hostileUnlessSafe = [this] { return canBeAttack() ? XSE_Hostile : XSE_Neutral; };
    switch (own.pkMode) {
        case 0:
            return XSE_Neutral;
        case 1:
            return _familyId == own.family ? XSE_Neutral : hostileUnlessSafe();
        case 2:
            return XSE_Hostile;
        case 3:
            return _teamId == own.team ? XSE_Neutral : hostileUnlessSafe();
        case 4:
            return _country == own.country ? XSE_Neutral : hostileUnlessSafe();
        default:
            return XSE_None;
    }
}

void XCharacter::showSelect(bool on) {
    if (!on) {
        removeSelectEffect();
        return;
    }
    // An unknown PK mode yields XSE_None, and then no ring is added.
    if (const XSelectEffect ring = selectRing(); ring != XSE_None) addSelectEffect(ring);
}

bool XCharacter::isShowBody() {
    auto& context = unitContext();
    if (!context.isInScreen(*this)) return false;
    if (context.storyMode() && _story == 0) return false;
    if (context.hideOthers()) return _story != 0;
    return true;
}

bool XCharacter::isShowName() {
    auto& context = unitContext();
    if (!context.isInScreen(*this)) return false;
    if (context.storyMode() && _story == 0) return false;
    // Hidden others take their names and plates with them.
    if (context.hideOthers() && _story == 0) return false;
    return _nameShown != 0;
}

void XCharacter::onStatusChange(int oldStatus, int newStatus) {
    // The old status is ended before the new one begins, and the base class hears of the change
    // last.
    if (oldStatus == 11) sunBathing(false);
    if (oldStatus == 20) sunBath(false);
    if (newStatus == 11) sunBathing(true);
    if (newStatus == 20) sunBath(true);
    XGSprite::onStatusChange(oldStatus, newStatus);
}

// Unlike selectRing, this goes by the unit's own PK mode. Another country is red whatever the
// mode; within the same country, mode 1 gives gold to the own role's family and red to others, and
// mode 2 is red for everyone.
int XCharacter::nameColour() const {
    const OwnSide own = ownSide();
    if (_country != own.country) return kRed;
    switch (_pkMode) {
        case 0:
            return kGold;
        case 1:
            return _familyId == own.family ? kGold : kRed;
        case 2:
            return kRed;
        case 3:
        case 4:
            return kGold;
        default:
            return kYellow;
    }
}

// Each row adds its height to _nameY before placing itself, and a row that is not shown adds
// nothing. If _nameY is 100 after the name, the family stands at 126 and a text title at 152;
// without a family the title moves down to 126. showName must come before the side plates, which
// read the name label's width.
void XCharacter::updateNameNode() {
    _nameY = _bodySize.y / 2;
    showHpBox(15);
    showName(25);
    if (_status != kStatusStalling && _status != kStatusStallSitting) {
        showPkPoint();
        showCountry();
        showBrick();
        showFamily(26);
        showTitle();
    } else {
        showStall(30);
    }
}

void XCharacter::showHpBox(int dy) {
    if (_hpBarShown != 0 && _status == kStatusFighting) {
        // Back and bar are made together, so testing the back covers both. They hang on the body
        // node, not on the name node.
        if (_hpBarBack == nullptr) {
            _hpBarBack = unit_nodes::picture("data/commonui/smallhp2.png");
            _bodyNode->addChild(_hpBarBack);
            _hpBar = unit_nodes::horizontalBar("data/commonui/smallhp3.png", {0, 1});
            _bodyNode->addChild(_hpBar);
        }
        _nameY += dy;
        _hpBarBack->setPositionY(static_cast<float>(_nameY));
        _hpBar->setPositionY(static_cast<float>(_nameY));
        _hpBar->setPercentage(static_cast<float>(hpPercent()));
        _hpBarBack->setVisible(true);
        _hpBar->setVisible(true);
    } else {
        // Clearing the flag means that the bar does not return by itself at the next fight;
        // _hpBarShown has to be set again first.
        _hpBarShown = 0;
        if (_hpBarBack != nullptr) _hpBarBack->setVisible(false);
        if (_hpBar != nullptr) _hpBar->setVisible(false);
    }
}

void XCharacter::showName(int dy) {
    XGSprite::showName(dy);
    // Units with a story value keep the colour the base class gave them.
    if (_story == 0) _nameLabel->setColor(unit_nodes::rgb(nameColour()));
}

void XCharacter::showPkPoint() {
    // The table is searched by points, but the picture is named after the id of the row found. No
    // points or no row removes the sign.
    const auto* range = _pkValue > 0 ? data::XPkXml::Instance()->getData(_pkValue) : nullptr;
    if (range == nullptr) return dropPlate(_pkSprite);
    const float w = _nameLabel->getContentSize().width;
    auto* sprite = platePicture(_pkSprite, _nameNode.get(), "data/pkmode/" + std::to_string(range->id) + ".png");
    // Half the name's width plus a margin: a name 100 wide puts the sign at x = 72, the flag at
    // -66 and the brick at -100.
    sprite->setPosition(w * 0.5f + 22, static_cast<float>(_nameY));
}

void XCharacter::showCountry() {
    if (_country == 0) return dropPlate(_countrySprite);
    const float w = _nameLabel->getContentSize().width;
    auto* sprite = platePicture(_countrySprite, _nameNode.get(), "data/country/" + std::to_string(_country) + ".png");
    sprite->setPosition(-(w * 0.5f) - 16, static_cast<float>(_nameY - 3));
}

void XCharacter::showBrick() {
    if (_brick < 1) return dropPlate(_brickSprite);
    const float w = _nameLabel->getContentSize().width;
    auto* sprite = platePicture(_brickSprite, _nameNode.get(), "data/country/ico/q" + std::to_string(_brick) + ".png");
    sprite->setPosition(-(w * 0.5f) - 50, static_cast<float>(_nameY - 3));
}

void XCharacter::showFamily(int dy) {
    // A unit that has stopped stalling comes back through here, so the stall's plates are removed
    // even when it has no family.
    dropPlate(_stallSign);
    dropPlate(_stallLabel);
    if (_familyId <= 0) return dropPlate(_familyLabel);
    auto* label = plateLabel(_familyLabel, _nameNode.get(), false);
    _nameY += dy;
    // The post is an offset into the texts: post 3 reads text 11005203, which is appended to the
    // family name.
    label->setString(_familyName + features::gameServices().text(sat::add(kFamilyPostText, _familyPost)));
    label->setColor(unit_nodes::rgb(kGold));
    label->setPositionY(static_cast<float>(_nameY));
}

// A cabinet job goes before any title, and of the titles only the first is looked up. Whichever of
// picture and text is not used is dropped, since the kind can change from one call to the next.
void XCharacter::showTitle() {
    if (_cabinetJob != 0) {
        dropPlate(_titleLabel);
        // Job 1 has a picture for each country, such as job1_2.png for country 2; the other jobs
        // share one, such as job3.png.
        const std::string file = _cabinetJob == 1 ? "data/country/set/job1_" + std::to_string(_country) + ".png"
                                                  : "data/country/set/job" + std::to_string(_cabinetJob) + ".png";
        auto* sprite = platePicture(_titleSprite, _nameNode.get(), file);
        _nameY += 45;
        sprite->setPositionY(static_cast<float>(_nameY));
        return;
    }
    const auto* title = _titles.empty() ? nullptr : data::XTitleXml::Instance()->getData(_titles.front());
    if (title == nullptr) {
        dropPlate(_titleLabel);
        dropPlate(_titleSprite);
        return;
    }
    if (!title->name_png.empty()) {
        dropPlate(_titleLabel);
        auto* sprite = platePicture(_titleSprite, _nameNode.get(), "data/title/title/" + title->name_png);
        _nameY += 35;
        sprite->setPositionY(static_cast<float>(_nameY));
    } else {
        dropPlate(_titleSprite);
        auto* label = plateLabel(_titleLabel, _nameNode.get(), false);
        _nameY += 26;
        label->setString(title->name);
        label->setPositionY(static_cast<float>(_nameY));
        label->setColor({204, 0, 204});
    }
}

void XCharacter::showStall(int dy) {
    dropPlate(_familyLabel);
    dropPlate(_titleLabel);
    dropPlate(_titleSprite);
    const float w = _nameLabel->getContentSize().width;
    // Reuses the flag's plate with the stall picture; showCountry puts the flag back, or drops the
    // plate for country 0.
    auto* country = platePicture(_countrySprite, _nameNode.get(), "data/country/stall.png");
    country->setPosition(-(w * 0.5f) - 16, static_cast<float>(_nameY - 3));
    auto* sign = platePicture(_stallSign, _nameNode.get(), "data/stall/stall.png");
    auto* label = plateLabel(_stallLabel, _nameNode.get(), true);
    // The text is set before the width is read below: a stall name 80 wide puts the sign at x =
    // -62.
    label->setString(_stallName);
    _nameY += dy;
    // The sign stands before the stall's name, as the country's mark stands before the role's name.
    sign->setPosition(-(label->getContentSize().width * 0.5f) - 22, static_cast<float>(_nameY));
    label->setPositionY(static_cast<float>(_nameY + 3));
}
