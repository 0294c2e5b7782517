/*
 * Builds the talking units of a map and decides what they show: skin, name, job picture, mission
 * sign and the functions offered in their dialog. reset() fills an XNpc from its table row;
 * updateNameNode() then sets _nameY, the height from which showJob() and showSign() place their
 * pictures, so the name layout has to come before a sign. showTip() opens the dialog with the
 * row's actions that isActionLive() lets through for the own role and the present map. A server
 * NPC instead answers from its own copy of the server's record.
 */
#include "world/units/npc.h"

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/npc_tables.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/label.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_frame.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "world/units/my_character.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

namespace {

int ownCountry() {
    const auto* role = unitContext().ownRole();
    return role != nullptr ? role->m_base.m_faction_id : 0;
}

int ownLevel() {
    const auto* role = unitContext().ownRole();
    return role != nullptr ? role->m_attr.m_level : 0;
}

/// A sprite running the frames "<name>_1.png" ... of the loaded sheets for ever, at `delay` a frame.
engine::Sprite* signSprite(const std::string& name, float delay) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    // The numbering must start at 1 and have no gap: with frames _1, _2 and _4 loaded, only the
    // first two play.
    for (int n = 1;; ++n) {
        auto* frame = cache->getSpriteFrameByName(name + "_" + std::to_string(n) + ".png");
        if (frame == nullptr) break;
        frames.emplace_back(frame);
    }
    // Missing frames give an empty sprite, so showSign() can position and attach the result
    // without a null check.
    if (frames.empty()) return engine::Sprite::create();
    auto* sprite = engine::Sprite::createWithSpriteFrame(frames.front().get());
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(engine::Animation::create(frames, delay))));
    return sprite;
}

}  // namespace

XNpc::XNpc() {
    _kind = XSU_Npc;
    _actorType = 0;
}

XNpc::~XNpc() = default;

void XNpc::loadSheets() {
    auto* files = engine::FileUtils::Instance();
    for (int n = 0;; ++n) {
        const std::string stem = "plist/npc/npc_" + std::to_string(n);
        if (!files->isFileExist(stem + ".plist")) return;
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(stem + ".plist", stem + ".pvr.ccz");
    }
}

void XNpc::reset(int npcId, int tileX, int tileY) {
    const auto* base = data::XNpcXml::Instance()->getNpcBase(npcId);
    // An id missing from the table leaves the unit as it was, with no new skin, tile or name.
    if (base == nullptr) return;
    proto::p_skin skin;
    skin.m_category = base->plist;
    initSkin(&skin);
    _mapPos = tile2map({tileX, tileY});
    setAction(A_STAND);
    setStatus(0);
    _id = base->npc_id;
    _level = 99;
    _dir = D_DOWN;
    _name = base->npc_name;
    _head = base->head;
    _jobId = base->job_id;
    _sort = base->sort;
    _tile = {tileX, tileY};
    doUpdateParts();
}

void XNpc::showSelect(bool on) {
    if (on) {
        addSelectEffect(XSE_Neutral);
    } else {
        removeSelectEffect();
    }
}

void XNpc::updateNameNode() {
    // Starts afresh from the body height on each call, because showJob() adds its step to _nameY;
    // otherwise every refresh would push the job picture higher.
    _nameY = _bodySize.y / 2;
    showName(20);
    showJob(40);
}

void XNpc::showName(int dy) {
    XGSprite::showName(dy);
    _nameLabel->setColor({255, 255, 0});
    _nameLabel->enableGlow({0, 0, 0, 255});
}

void XNpc::showJob(int dy) {
    const auto* job = data::XNpcXml::Instance()->getNpcJob(_jobId);
    if (job == nullptr || job->job_png.empty()) return;
    if (_job == nullptr) {
        _job = unit_nodes::picture("data/npc/job/" + job->job_png);
        _nameNode->addChild(_job);
    }
    _nameY += dy;
    _job->setPositionY(static_cast<float>(_nameY));
}

void XNpc::showSign(XMissionStatus status, int missionType, int level) {
    _missionStatus = status;
    // The old sign goes first, so a status that ends in the default case leaves neither a node nor
    // a name behind.
    unit_nodes::drop(_sign);
    _signName.clear();
    const int i = missionType >= 3 ? 2 : 1;
    switch (status) {
        case XMS_Accept:
            // Too low a level overrides the mission type: with level 30 required, a level 20 role
            // gets "tanhao3", while a level 30 role gets "tanhao2" for type 3 and "tanhao1" for
            // type 1.
            _signName = ownLevel() < level ? "tanhao3" : "tanhao" + std::to_string(i);
            break;
        case XMS_Running:
            _signName = "wenhao3";
            break;
        case XMS_HandIn:
            _signName = "wenhao" + std::to_string(i);
            break;
        default:
            return;
    }
    _sign = signSprite(_signName, 0.2f);
    _sign->setPositionY(static_cast<float>(_nameY + 48));
    _bodyNode->addChild(_sign);
}

bool XNpc::isActionLive(int actionId) const {
    auto& context = unitContext();
    const int country = ownCountry();
    // True for a role with a country that is either on a map of non-zero type or in its own
    // country's main city.
    const bool home = country != 0 &&
                      (context.mapType() != 0 || data::XCountryXml::Instance()->mainCityOf(country) == context.mapId());
    const auto* role = context.ownRole();
    const bool escorting = role != nullptr && role->m_base.m_is_yabiao;
    switch (actionId) {
        case 1000:
            return home && !escorting && context.escortOpen();
        case 1001:
            return home && escorting && context.escortTargetNpc() == _id;
        case 1002:
            return home && escorting;
        case 1004:
        case 1005:
        case 2000:
            return home;
        case 1006: {
            const int level = context.familyMemberLevel();
            return role != nullptr && role->m_base.m_family_id != 0 && (level == 1 || level == 2);
        }
        case 1007:
            // A role that has chosen its country is not offered the first choice again while the join-country
            // mission waits to be handed in: the server refuses a second first choice.
            return country == 0 && context.showJoinFaction();
        case 1008:
        case 1009:
            return country != 0;
        case 1010:
            return home && ownLevel() >= data::XGameConfigXml::Instance()->looptask.open_level;
        case 1011:
            return role != nullptr && role->m_base.m_family_id != 0 && context.familyMemberLevel() == 1;
        case 1013:
            return country != 0 && ownLevel() >= data::XCountryXml::Instance()->gjbz_openlv && home;
        default:
            break;
    }
    // Ids 2001 to 2010 stand for chapters 1 to 10, so 2003 asks for chapter 3. An id that matches
    // neither this range nor a case above counts as live.
    if (actionId >= 2001 && actionId <= 2010) return home && context.isChapterOpen(actionId - 2000);
    return true;
}

std::vector<int> XNpc::offeredActions() const {
    std::vector<int> offered;
    const auto* base = data::XNpcXml::Instance()->getNpcBase(_id);
    if (base == nullptr) return offered;
    for (int action : base->action_id) {
        // Both tests are needed: isActionLive() answers true for ids it does not know, so the
        // table lookup is what drops an undefined action.
        if (data::XNpcXml::Instance()->getNpcAction(action) != nullptr && isActionLive(action)) {
            offered.push_back(action);
        }
    }
    return offered;
}

void XNpc::showTip() {
    MyCharacter::setTarget(this);
    if (const auto* base = data::XNpcXml::Instance()->getNpcBase(_id)) unitContext().playNpcEffect(base->effect);
    unitContext().openNpcDialog(*this, offeredActions());
}

ServerNPC::ServerNPC() {
    // ObjectManager::checkAttack() casts a unit to ServerNPC by its kind alone, so only this class
    // and its subclasses may carry this value.
    _kind = XSU_ServerNpc;
}

ServerNPC::~ServerNPC() = default;

void ServerNPC::setMapServerNPC(proto::p_map_server_npc* record) {
    if (record == nullptr) return;
    _speed = speedFromMoveTime(record->m_move_speed);
    // A copy, because the caller's record does not last: ObjectManager::createServerNpcs() clears
    // the list that holds it right after creating the units.
    _record = new proto::p_map_server_npc(*record);
    createBuff(record->m_buffs);
}

// A unit without a record counts as a dialog NPC, so a false answer also guarantees that
// getMapServerNPC() is not null.
bool ServerNPC::isDialogNPC() const {
    return !_record || _record->m_npc_type == 1;
}
