// The object manager's story actors: units that story scripts place, walk, turn, make talk and remove, kept under
// the script's ids and shown in story mode.

#include "data/game_config.h"
#include "foundation/text_conversion.h"
#include "platform/engine/label.h"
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
#include "world/units/object_manager.h"
#include "world/units/unit_context.h"
#include "world/units/unit_nodes.h"

// Builds a unit of the given kind, attaches it to the world and stores it under the script's id,
// where the other story methods find it through getStorySprite.
void ObjectManager::createStorySprite(XSceneUnit kind, int id, int resourceId, const std::string& name, int tileX,
                                      int tileY) {
    // A taken id keeps its sprite, and no second unit is made.
    if (_storySprites.count(id) != 0) return;
    XPoint2D tile{tileX, tileY};
    XPoint2D mapPos = unitContext().tile2map(tile);
    // Tile (0, 0) stands for the own character's place, and the tile is then worked back from that
    // map point. Without an own character, (0, 0) is taken as a real tile.
    if (tileX == 0 && tileY == 0 && _myCharacter) {
        mapPos = _myCharacter->mapPos();
        tile = unitContext().map2tile(mapPos);
    }
    const std::string utf8 = GBK2UTF(name);
    Owned<XGSprite> sprite;
    if (kind == XSU_Character || kind == XSU_Self) {
        boost::intrusive_ptr<XCharacter> character(new XCharacter);
        character->setStorySprite(true);
        boost::intrusive_ptr<proto::p_skin> skin(new proto::p_skin);
        // Resource 0 makes a double of the own character by copying its whole skin into the new
        // record; any other value sets the category alone.
        if (resourceId == 0 && _myCharacter) {
            *skin = _myCharacter->skin();
        } else {
            skin->m_category = resourceId;
        }
        // An empty name or "0" borrows the own character's name; with no own character the text is
        // used as given.
        const std::string shown = (utf8.empty() || utf8 == "0") && _myCharacter ? _myCharacter->name() : utf8;
        character->init(skin, shown, tile.x, tile.y);
        sprite = character;
    } else if (kind == XSU_Monster) {
        boost::intrusive_ptr<XMonster> monster(new XMonster);
        monster->setStorySprite(true);
        proto::p_map_monster record;
        record.m_monster_id = id;
        record.m_type_id = 0;
        record.m_pos.m_tx = tile.x;
        record.m_pos.m_ty = tile.y;
        record.m_pos.m_px = mapPos.x;
        record.m_pos.m_py = mapPos.y;
        record.m_pos.m_dir = D_DOWN;
        record.m_move_speed = 250;
        record.m_name = utf8;
        record.m_skin.m_category = resourceId;
        monster->reset(&record);
        sprite = monster;
    } else if (kind == XSU_Npc) {
        boost::intrusive_ptr<XNpc> npc(new XNpc);
        npc->setStorySprite(true);
        npc->init(resourceId, utf8, tile.x, tile.y);
        sprite = npc;
    } else {
        // Other kinds leave before anything is stored, so the id stays free.
        return;
    }
    // Character and NPC were set up with the tile alone, which is coarser than a map point. On the
    // bare grid an own character at (100, 50) gives tile (2, 0), whose centre is (88, 44); this
    // call keeps the exact (100, 50).
    sprite->setMapPos(mapPos);
    sprite->attachToWorld();
    _storySprites.emplace(id, sprite);
}

// The pointer is borrowed: _storySprites keeps its own reference, so don't hold the result past a
// removal. An unknown id gives null, which the callers below turn into doing nothing.
XGSprite* ObjectManager::getStorySprite(int id) const {
    auto it = _storySprites.find(id);
    return it != _storySprites.end() ? it->second.get() : nullptr;
}

void ObjectManager::bubbleTalk(int id, const char* text, int /*unused*/) {
    // The cast also gives null for a story sprite that is not an XRole, so such a unit stays
    // silent.
    auto* role = dynamic_cast<XRole*>(getStorySprite(id));
    if (role == nullptr || text == nullptr) return;
    const auto& bubble = data::XGameConfigXml::Instance()->bubble;
    role->bubble(GBK2UTF(text), bubble.show_time, bubble.delay_time);
}

bool ObjectManager::storySpriteMoveTo(int id, int tileX, int tileY) {
    auto* role = dynamic_cast<XRole*>(getStorySprite(id));
    return role != nullptr && role->moveTo({tileX, tileY}, 0, nullptr);
}

void ObjectManager::setStorySpritePos(int id, int tileX, int tileY) {
    if (auto* sprite = getStorySprite(id)) {
        // Places the unit without a walk; tile and map point are set together so that they agree.
        // Unlike at creation, (0, 0) is a plain tile here.
        sprite->setTile({tileX, tileY});
        sprite->setMapPos(unitContext().tile2map({tileX, tileY}));
    }
}

void ObjectManager::setStorySpriteNameColor(int id, int rgb) {
    auto* sprite = getStorySprite(id);
    if (sprite != nullptr && sprite->nameLabel() != nullptr) sprite->nameLabel()->setColor(unit_nodes::rgb(rgb));
}

void ObjectManager::setStorySpriteAction(int id, XAction action) {
    if (auto* sprite = getStorySprite(id)) {
        const XAction checked = toAction(action);
        // The status follows the action: A_SIT pairs with sitting, and any other action sets it
        // back to normal, which ends an earlier sit.
        sprite->setStatus(checked == A_SIT ? kStatusSitting : kStatusNormal);
        sprite->setAction(checked);
    }
}

void ObjectManager::setStorySpriteDir(int id, int dir) {
    if (auto* sprite = getStorySprite(id)) sprite->setDirection(toDirection(dir));
}

void ObjectManager::addStorySpriteEffect(int id, const std::string& name, int delayMs, float scale, int offsetY,
                                         int loopMode, int frameMs, bool rotate, bool behind, int tag) {
    if (auto* sprite = getStorySprite(id)) {
        sprite->addEffect(name, delayMs, scale, offsetY, loopMode, frameMs, rotate, behind, tag);
    }
}

void ObjectManager::delStorySpriteEffect(int id, int tag) {
    if (auto* sprite = getStorySprite(id)) sprite->delEffect(tag);
}

void ObjectManager::removeStorySprite(int id) {
    _storySprites.erase(id);
}

void ObjectManager::removeAllStorySprite() {
    _storySprites.clear();
}

void ObjectManager::updateStorySprites(float dt) {
    // Owning copies keep the loop valid if an update adds or removes story sprites. One removed
    // midway still lives to get this frame's update; one added waits for the next call.
    std::vector<Owned<XGSprite>> sprites;
    for (const auto& [id, sprite] : _storySprites) sprites.push_back(sprite);
    for (const auto& sprite : sprites) sprite->update(dt);
}
