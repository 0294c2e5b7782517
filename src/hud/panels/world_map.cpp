/*
 * Shows the current map as a scaled picture with marks, a panel that lists its exits and NPCs, and
 * a splash with tips. XMap fills the list and holds an XMapFrame; choosing a row stores a target
 * and labels it on the picture, and the go button sends the role there. Both take exits, NPCs and
 * sizes from XHudWorld::current() and start movement through it; mapToPicture turns map pixels
 * into picture places and pictureToMap turns touches back. The splash stands apart: it is put up
 * at once or by a frame hook, and draws on lists that every splash shares.
 */
#include "hud/panels/world_map.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "data/map_trap_tables.h"
#include "data/npc_tables.h"
#include "hud/panels/map_change_splash.h"
#include "hud/panels/map_frame.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/files/file_utils.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/ui_environment.h"

namespace {
constexpr TextId kExitWord{11000260};
constexpr TextId kCoordinates{11000263};
constexpr TextId kLoading{11000022};
constexpr engine::Size kRowSize{248, 78};
constexpr engine::Color3B kEntryColour{255, 240, 0};
constexpr int kEntryTop = 543;
constexpr int kSplashZ = 1008611100;

// Gives null when the image can't be loaded, and then nothing is added to the parent; callers that
// go on to use the sprite must check for it.
engine::Sprite* picture(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0) {
    auto* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

engine::Vec2 point(XHudTile tile) {
    return {static_cast<float>(tile.x), static_cast<float>(tile.y)};
}
}  // namespace

// --- XMapItem -----------------------------------------------------------------------------------------------------

XMapItem* XMapItem::create() {
    return engine::makeInit<XMapItem>();
}

bool XMapItem::init() {
    XCommonSelectLayer::init();
    for (auto* sprite : {_normal, _selected}) {
        const auto own = sprite->getContentSize();
        // Both backgrounds are stretched to the row size, each axis on its own; an image without a
        // size is skipped, as the division would be by zero.
        if (own.width > 0 && own.height > 0) sprite->setScale(kRowSize.width / own.width, kRowSize.height / own.height);
    }
    setContentSize(kRowSize);
    _label->setFontSize(28);
    _label->setPosition({kRowSize.width / 2, kRowSize.height / 2});
    return true;
}

// Kind and id are kept for XMap::onListItemSelected, which looks the row's target up again in the
// world by them; the text serves as the label of an exit.
void XMapItem::setup(const std::string& text, int kind, int id) {
    _text = text;
    _kind = kind;
    _id = id;
    switch (kind) {
        case KindNpc:
            _label->setString(formatText("NPC %s", text));
            _label->setTextColor({0, 160, 0, 255});
            break;
        case KindExit:
            _label->setString(formatText("%s %s", textOf(kExitWord), text));
            // A deep gold: the rows are light parchment.
            _label->setTextColor({165, 105, 0, 255});
            break;
        default:
            _label->setString(text);
            _label->setTextColor({200, 0, 0, 255});
    }
    // A long name is set smaller until it fits its row.
    constexpr float kMargin = 16;
    // The size returns to 28 first, so that a row set up again with a shorter name doesn't keep
    // the size a longer one forced on it.
    _label->setFontSize(28);
    _label->shrinkToWidth(kRowSize.width - kMargin, 16);
}

// --- XMapFrame ----------------------------------------------------------------------------------------------------

XMapFrame* XMapFrame::create() {
    return createScreen<XMapFrame>();
}

XMapFrame::XMapFrame() {
    instance = this;
}

XMapFrame::~XMapFrame() {
    // A newer frame may have taken the pointer over already, so a dying frame clears it only while
    // it still points to itself.
    if (instance == this) instance = nullptr;
}

XMapSize XMapFrame::mapSize() const {
    const auto& world = XHudWorld::current();
    return {world.mapWidth(), world.mapHeight()};
}

bool XMapFrame::init() {
    XControl::init();  // NOLINT(bugprone-parent-virtual-call): takes no touches of its own layer
    setContentSize({kMapPictureWidth, kMapPictureHeight});
    _picture = engine::Sprite::create();
    _picture->setAnchorPoint({0, 0});
    addChild(_picture);
    // Marks that belong to the map, the path and the rest sit in separate nodes, so loadMap and
    // drawPath can each empty their own without touching the others. The z values put the path
    // over the fixed marks and the role with its arrow on top.
    _static = engine::Node::create();
    addChild(_static, 1);
    _container = engine::Node::create();
    addChild(_container, 3);
    _path = engine::Node::create();
    addChild(_path, 2);
    _player = picture(this, "data/mapui/xiaoren4.png", {0, 0}, 4);
    addLabel(kCoordinates, {435, 20}, {.size = 24, .color = {45, 254, 17}, .anchor = {0.5f, 0}});
    _coordinates = addLabel("", {530, 20}, {.size = 24, .color = {3, 254, 246}, .anchor = {0.5f, 0}});
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    // The frames are numbered from 1 and the first missing number ends the search: with files 1, 2
    // and 4 only the first two are played. With none at all _arrow stays null, which
    // setMainCharacter allows for.
    for (int i = 1;; ++i) {
        const std::string file = "data/mapui/jian" + std::to_string(i) + ".png";
        if (!engine::FileUtils::Instance()->isFileExist(file)) break;
        auto* texture = engine::TextureCache::getInstance()->addImage(file);
        if (!texture) break;
        const auto size = texture->getContentSize();
        frames.push_back(engine::SpriteFrame::create(texture, {0, 0, size.width, size.height}));
    }
    if (!frames.empty()) {
        _arrow = engine::Sprite::createWithSpriteFrame(frames.front().get());
        _arrow->runAction(
            engine::RepeatForever::create(engine::Animate::create(engine::Animation::create(frames, 0.3f, 1))));
        addChild(_arrow, 5);
    }
    // setMainCharacter uses the index of a team mark as the index of its slot, so teamMarks must
    // not give more than four entries. The sprites are made when a slot is first needed.
    _team.assign(4, nullptr);
    return true;
}

// Puts the current map's picture and fixed marks in place of the former ones. For a map without a
// record it returns early and leaves the frame as it was.
void XMapFrame::loadMap() {
    auto& world = XHudWorld::current();
    const auto* map = data::XMapXml::Instance()->getMapData(world.mapId());
    if (!map) return;
    _picture->setTexture(map->mini_map);
    const auto size = _picture->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The scale has to follow setTexture, since it is worked out from the size of the new
        // image: one 500 wide gets kMapPictureWidth / 500 across.
        _picture->setScale(kMapPictureWidth / size.width, kMapPictureHeight / size.height);
    }
    _static->removeAllChildren();
    const auto mapSize = this->mapSize();
    for (const auto& jump : world.jumpPoints()) {
        if (const auto at = mapToPicture(world.tileToPixel(jump.tile), mapSize)) {
            picture(_static, "data/mapui/trans.png", point(*at));
        }
    }
    for (const auto& npc : world.staticNpcs()) {
        // The marks stop at the first NPC that stands outside the map.
        if (npc.pixel.x > mapSize.width || npc.pixel.y > mapSize.height) break;
        const auto at = mapToPicture(npc.pixel, mapSize);
        if (!at) break;
        const auto* base = data::XNpcXml::Instance()->getNpcBase(npc.id);
        // An NPC without a base record is marked like one of type 0.
        const int type = base ? base->npc_type : 0;
        picture(_static,
                type == 0   ? "data/mapui/xiaoren3.png"
                : type == 1 ? "data/mapui/xiaoren1.png"
                            : "data/mapui/xiaoren2.png",
                point(*at));
    }
}

// The role's place comes in map pixels for the mark and in tiles for the text. When the pixels
// have no place on the picture nothing changes, the team marks included.
void XMapFrame::setMainCharacter(int mapX, int mapY, int tileX, int tileY) {
    auto& world = XHudWorld::current();
    const auto at = mapToPicture({mapX, mapY}, mapSize());
    if (!at) return;
    _player->setPosition(point(*at));
    if (_arrow) _arrow->setPosition({point(*at).x, point(*at).y + 25});
    _coordinates->setString(formatText("%d:%d", tileX, tileY));
    const auto marks = teamMarks(world.teamMembers(), world.mapId());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // An entry without a tile hides its sprite instead of removing it, so the slot can show it
        // again on a later call.
        if (!marks[i]) {
            if (_team[i]) _team[i]->setVisible(false);
            continue;
        }
        if (!_team[i]) _team[i] = picture(this, "data/mapui/xiaoren5.png", {0, 0}, 3);
        if (!_team[i]) continue;
        const auto memberAt = mapToPicture(world.tileToPixel(*marks[i]), mapSize());
        // A member whose tile has no place on the picture is hidden too, rather than left standing
        // at the last spot.
        _team[i]->setVisible(memberAt.has_value());
        if (memberAt) _team[i]->setPosition(point(*memberAt));
    }
}

void XMapFrame::drawPath() {
    // The dots are drawn anew from the role's present path on each call, so an empty path simply
    // clears them.
    _path->removeAllChildren();
    auto& world = XHudWorld::current();
    const auto size = mapSize();
    for (const auto& tile : pathDots(world.ownPath())) {
        if (const auto at = mapToPicture(world.tileToPixel(tile), size))
            picture(_path, "data/mapui/path.png", point(*at));
    }
}

// Takes a touch inside the picture and sends the role to the tile under it: the point goes from
// the screen to the frame, then to a map pixel, then to a tile.
bool XMapFrame::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    const auto local = convertToNodeSpace(touch->getLocation());
    if (local.x < 0 || local.x > kMapPictureWidth || local.y < 0 || local.y > kMapPictureHeight) return false;
    auto& world = XHudWorld::current();
    if (const auto pixel = pictureToMap({static_cast<int>(local.x), static_cast<int>(local.y)}, mapSize())) {
        world.setHook(false);
        world.moveTo(world.pixelToTile(*pixel));
    }
    // The touch counts as taken even if the point has no map pixel, so a touch on the picture
    // never starts a move and yet is always claimed.
    return true;
}

// --- XMap ---------------------------------------------------------------------------------------------------------

void openWorldMap() {
    if (auto* map = XMap::create()) map->push();
}

XMap* XMap::create() {
    return createScreen<XMap>();
}

bool XMap::init() {
    XPanel::init();
    addBackground("data/mapui/bg.png");
    addMaskLayer(kMaskColor);
    _showPos = PANEL_POS_CENTER;
    addCloseButton({863, 542}, kCloseNormal, kClosePressed, "");
    _list = addList({653, 116, 248, 415}, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });
    _title = engine::Sprite::create();
    _title->setAnchorPoint({0, 0});
    _title->setPosition({380, 550});
    addChild(_title, 1);
    _frame = XMapFrame::create();
    _frame->setPosition({35, 23});
    addChild(_frame, 1);
    addPicture("data/mapui/kuang.png", {35, 23}, 2);
    if (auto* line = addPicture("data/commonui/line2.png", {700, 103})) {
        // The divider runs under the list only.
        line->setScaleX(200 / std::max(1.0f, line->getContentSize().width));
    }
    addButton({"data/mapui/goto1.png", "data/mapui/goto2.png"}, {685, 28}, &XMap::onButtonGoto);
    // This comes last because it fills the list, the title and the frame made above.
    loadMap();
    return true;
}

// Fills the list with exits first and NPCs after them. Rows are added without emptying the list,
// so a second call on the same panel would add them all again.
void XMap::loadMap() {
    auto& world = XHudWorld::current();
    const auto* maps = data::XMapXml::Instance();
    const auto* map = maps->getMapData(world.mapId());
    if (!map) return;
    _title->setTexture(map->title);
    for (const auto& jump : world.jumpPoints()) {
        const auto* target = maps->getMapData(jump.targetMap);
        // An exit whose target map has no record gets no row, as there is no name to show.
        if (!target) continue;
        // An exit names the map it leads to, the village's too: its way out leads to the same field whatever the
        // role's country, so the country's name would send the player looking for a road that isn't there.
        auto* row = XMapItem::create();
        row->setup(target->name, XMapItem::KindExit, jump.id);
        _list->addItem(row);
    }
    // NPCs in order of their sort value; a second NPC with the same value is left out.
    std::multimap<int, const data::XNpcBase*> sorted;
    for (const auto& npc : world.staticNpcs()) {
        if (const auto* base = data::XNpcXml::Instance()->getNpcBase(npc.id)) sorted.emplace(base->sort, base);
    }
    std::set<int> seen;
    for (const auto& [sort, base] : sorted) {
        // A multimap keeps equal keys in the order they were added, so among NPCs with one sort
        // value the first in staticNpcs gets the row: values 3, 1, 3 give the NPC with 1, then the
        // first with 3.
        if (!seen.insert(sort).second) continue;
        auto* row = XMapItem::create();
        // The row carries the id from the base record, while onListItemSelected compares it with
        // the id in staticNpcs; the two must agree for the row to find its NPC.
        row->setup(base->npc_name, XMapItem::KindNpc, base->npc_id);
        _list->addItem(row);
    }
    // The first row is chosen at once, so the go button has a target from the start; that is an
    // exit if the map has one with a known target.
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
    _frame->loadMap();
}

// Marks the chosen row, remembers its target for onButtonGoto and moves the name label to it. It
// also runs from loadMap, so it needs the frame to exist already.
void XMap::onListItemSelected(engine::Node* node, int) {
    auto* row = dynamic_cast<XMapItem*>(node);
    if (!row) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* other = dynamic_cast<XMapItem*>(_list->getItem(i))) other->setSelected(other == row);
    }
    if (_entryLabel) _entryLabel->removeFromParent();
    // The pointer is cleared along with the label, because the function may return below without
    // making a new one, and the next choice would then remove a node that is gone.
    _entryLabel = nullptr;
    _kind = row->_kind;
    auto& world = XHudWorld::current();
    const XMapSize size{world.mapWidth(), world.mapHeight()};
    std::optional<XHudTile> at;
    std::string text;
    if (_kind == XMapItem::KindNpc) {
        for (const auto& npc : world.staticNpcs()) {
            if (npc.id != row->_id) continue;
            at = mapToPicture(npc.pixel, size, kEntryTop);
            const auto* base = data::XNpcXml::Instance()->getNpcBase(npc.id);
            text = base ? base->npc_name : std::string();
            _npcId = row->_id;
            // The loop runs on after a match, so if an id stood twice in the list the last entry
            // would set the target and the label.
            _tile = {};
        }
    } else if (_kind == XMapItem::KindExit) {
        for (const auto& jump : world.jumpPoints()) {
            if (jump.id != row->_id) continue;
            at = mapToPicture(world.tileToPixel(jump.tile), size, kEntryTop);
            text = row->_text;
            _tile = jump.tile;
        }
    }
    // A target found in the world but without a place on the picture just gets no label; _npcId or
    // _tile is already set, so the go button still works for it.
    if (!at) return;
    _entryLabel = XTextNode::create(text, XFontManager::TTFFont(), 24);
    _entryLabel->setTextColor({kEntryColour.r, kEntryColour.g, kEntryColour.b, 255});
    // The anchor is the middle of the top edge, so the name hangs centred below its point.
    _entryLabel->setAnchorPoint({0.5f, 1});
    _entryLabel->setPosition(point(*at));
    _frame->marks()->addChild(_entryLabel, 3);
}

// Walks to the target of the last choice: an NPC by its id, an exit by the tile of its jump point.
// The hook is switched off before the move, as it is for a touch on the picture.
void XMap::onButtonGoto() {
    auto& world = XHudWorld::current();
    if (_kind == XMapItem::KindNpc) {
        world.setHook(false);
        world.runToNpc(_npcId);
    } else if (_kind == XMapItem::KindExit) {
        world.setHook(false);
        world.moveTo(_tile);
    }
}

// --- XMapChangeSplashLayer -----------------------------------------------------------------------------------------

XMapChangeSplashLayer::Lists& XMapChangeSplashLayer::lists() {
    // One set of lists, made on the first call, serves every splash. A splash reads it while being
    // built, so a later change shows only in the next one.
    static Lists startUp;
    return startUp;
}

XMapChangeSplashLayer* XMapChangeSplashLayer::create() {
    return createScreen<XMapChangeSplashLayer>();
}

XMapChangeSplashLayer::XMapChangeSplashLayer() {
    instance = this;
}

XMapChangeSplashLayer::~XMapChangeSplashLayer() {
    // The waiting hook holds a pointer to this layer, so it has to go before the layer does, or
    // the next frame would call into a destroyed object.
    stopWaiting();
    if (instance == this) instance = nullptr;
}

bool XMapChangeSplashLayer::init() {
    XControl::init();  // NOLINT(bugprone-parent-virtual-call): takes no touches of its own layer
    setContentSize(engine::Director::getInstance()->getWinSize());
    setAnchorPoint({0, 0});
    return true;
}

// Picks up to two tips and numbers them. The first draw gives the starting tip, then each step
// draws once and takes its tip on an even number. With tips A, B, C and draws 4, 1, 2, 0 the walk
// starts at B, skips it, takes C as "1." and wraps round to take A as "2.".
std::string splashTips(const std::vector<std::string>& tips, const std::function<int()>& draw) {
    if (tips.empty()) return {};
    const std::size_t count = tips.size();
    const std::size_t start = static_cast<std::size_t>(draw()) % count;
    std::string text;
    int taken = 0;
    // A walk that takes nothing would go round for ever; a few rounds are enough for any list.
    for (std::size_t step = 0; step < count * 16 && taken < 2; ++step) {
        const std::size_t index = start + step;
        // A walk from the first tip makes one round only, so it may end with one tip or none; from
        // any other start it wraps. A list of one tip always starts at 0, so that tip is shown
        // once at most.
        if (start == 0 && index >= count) break;
        if (draw() % 2 != 0) continue;
        ++taken;
        text += formatText("%d.", taken) + tips[index % count] + "\n\n";
    }
    return text;
}

// Builds the whole splash under one node, so that unloading removes it in a single step. While one
// is up a further call does nothing. Images that fail to load are left out, and the loading text
// is added regardless.
void XMapChangeSplashLayer::loadChangeMapSplash() {
    if (_splash) return;
    const auto window = engine::Director::getInstance()->getWinSize();
    const float ui = uiEnvironment().uiScale;
    _splash = engine::make<XControl>();
    addChild(_splash, kSplashZ);
    auto* backdrop = engine::Sprite::create("loading.jpg");
    float sx = 1, sy = 1;
    if (backdrop) {
        const auto size = backdrop->getContentSize();
        // Positions below are given in backdrop units and follow its stretch: a window 1920 wide
        // over an image 960 wide gives sx 2, so x 80 lands at 160. Without a backdrop both factors
        // stay 1. The other images scale by ui alone and so keep their proportions.
        if (size.width > 0 && size.height > 0) sx = window.width / size.width, sy = window.height / size.height;
        backdrop->setScale(sx, sy);
        backdrop->setAnchorPoint({0, 0});
        _splash->addChild(backdrop);
    }
    const auto& startUp = lists();
    const auto random = [] { return std::rand(); };
    if (!startUp.busts.empty()) {
        // The same index picks the bust and the name, so the two lists must run in parallel. If
        // names is the shorter one, a bust beyond its end appears without plate or name.
        const auto index = static_cast<std::size_t>(random()) % startUp.busts.size();
        if (auto* bust = engine::Sprite::create("data/uiframe/bust/" + std::to_string(startUp.busts[index]) + ".png")) {
            bust->setAnchorPoint({0, 0});
            // Right of the tips' board, never under it (the board is 530 wide at the UI scale).
            const auto* board = engine::TextureCache::getInstance()->addImage("update.png");
            const float boardRight = 80 * sx + (board ? board->getContentSize().width * ui : 0);
            // With sx and ui at 1 and a board 530 wide, the board ends at 610 and the bust moves
            // from 500 to 618. With sx 2 the board ends at 690, so the bust stays at 1000.
            bust->setPosition({std::max(500 * sx, boardRight + 8 * ui), 80 * sy});
            bust->setScale(ui);
            _splash->addChild(bust, 1);
        }
        if (index < startUp.names.size()) {
            // The plate comes with the login pack; a game started without it shows the common one.
            const char* plateFile =
                engine::FileUtils::Instance()->isFileExist("namebg.png") ? "namebg.png" : "data/commonui/namebg.png";
            if (auto* plate = picture(_splash, plateFile, {910 * sx, 450 * sy}, 2)) plate->setScale(ui);
            auto* name = XTextNode::create(startUp.names[index], XFontManager::SystemFont(), 30, {36, 200},
                                           XTextAlign::Center, XTextVAlign::Center);
            name->setAnchorPoint({0.5f, 0.5f});
            name->setPosition({910 * sx, 450 * sy});
            name->setScale(ui);
            _splash->addChild(name, 3);
        }
    }
    if (auto* board = engine::Sprite::create("update.png")) {
        board->setAnchorPoint({0, 0});
        board->setPosition({80 * sx, 100 * sy});
        board->setScale(ui);
        _splash->addChild(board, 1);
        auto* text = XTextNode::create(splashTips(startUp.tips, random), XFontManager::TTFFont(), 26, {500, 270});
        text->setAnchorPoint({0, 1});
        text->setPosition({18, 275});
        // As a child of the board the text moves and scales with it, so its place and box are in
        // the board's own units; without the board no tips are drawn.
        board->addChild(text);
    }
    auto* loading = XTextNode::create(textOf(kLoading), XFontManager::TTFFont(), 30);
    loading->setAnchorPoint({0, 0});
    loading->setPosition({50, 20});
    _splash->addChild(loading, 4);
}

// Puts the splash off to the next run of the frame hooks. It does nothing when a splash is up or a
// hook is already waiting, so repeated calls lead to one splash.
void XMapChangeSplashLayer::loadBeforeNextFrame() {
    if (_splash || _waitingHook != 0) return;
    // Frame hooks run after the frame's logic and before its drawing.
    _waitingHook = engine::Director::getInstance()->addFrameHook([this](float) {
        // The hook would otherwise run every frame; removing it first makes it fire once and sets
        // the id back to 0, so a later wait can begin after an unload.
        stopWaiting();
        loadChangeMapSplash();
    });
}

void XMapChangeSplashLayer::stopWaiting() {
    // An id of 0 means that no hook is waiting, so this can be called at any time.
    if (_waitingHook == 0) return;
    engine::Director::getInstance()->removeFrameHook(_waitingHook);
    _waitingHook = 0;
}

void XMapChangeSplashLayer::unloadChangeMapSplash() {
    // A splash that is only waiting is called off as well; otherwise it would come up in the next
    // frame, after the unload.
    stopWaiting();
    if (!_splash) return;
    _splash->removeFromParent();
    _splash = nullptr;
}
