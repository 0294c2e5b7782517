#include "world/view/map_tile_layer.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/map_trap_tables.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "ui/sound_manager.h"

namespace {
constexpr int kTileZ = -1;
constexpr std::size_t kNameLimit = 127;
// How far outside the screen a tile's lower-left corner may lie and still hold its picture.
constexpr float kLeftMargin = 630;
constexpr float kBelowMargin = 620;
constexpr float kRightMargin = 30;
constexpr float kAboveMargin = 30;
}  // namespace

MapTile::MapTile(int x, int y, int width, int height, std::string name)
    : _x(static_cast<float>(x)), _y(static_cast<float>(y)), _width(width), _height(height), _name(std::move(name)) {}

// A tile dies only when no background load holds it any more, so there is nothing to cancel here.
MapTile::~MapTile() {
    if (_node) _node->removeFromParent(true);
}

void MapTile::show(engine::Node* parent) {
    if (_node) return;
    auto* node = engine::Node::create();
    node->setAnchorPoint({0, 0});
    node->setPosition(_x, _y);
    _node = node;
    boost::intrusive_ptr<MapTile> self(this);
    _pending = engine::TextureCache::getInstance()->addImageAsync(
        _name, [self](engine::Texture2D* texture) { self->imageLoaded(texture); });
    parent->addChild(_node.get(), kTileZ);
}

void MapTile::imageLoaded(engine::Texture2D* texture) {
    _pending = 0;
    _loaded = true;
    if (!_node || !texture) return;
    auto* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    _node->addChild(sprite);
}

void MapTile::hide() {
    if (!_node) return;
    if (!_loaded && _pending != 0) {
        // Only this tile's callback: another tile of the same picture keeps its own.
        engine::TextureCache::getInstance()->cancelAsync(_pending);
    }
    _pending = 0;
    _loaded = false;
    auto node = std::move(_node);
    node->removeFromParent(true);
}

XMapTileLayer* XMapTileLayer::create() {
    // The texture cache is made first, so that it outlives every layer whose tiles wait on it.
    engine::TextureCache::getInstance();
    return engine::make<XMapTileLayer>();
}

// Pending background loads hold their tiles: they are cancelled with the layer.
XMapTileLayer::~XMapTileLayer() {
    for (auto& tile : _tiles) tile->hide();
}

void XMapTileLayer::clearTiles() {
    for (auto& tile : _tiles) tile->hide();
    _tiles.clear();
    removeAllChildren(true);
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void XMapTileLayer::loadMapByID(int mapId) {
    const data::XMapData* record = data::XMapXml::Instance()->getMapData(mapId);
    if (!record) {
        stopAllActions();
        _mapId = mapId;
        clearTiles();
        return;
    }
    if (!record->music.empty()) XSoundManager::playMusic(record->music, true);
    layOut(mapId, record->width, record->height, record->row, record->col, record->url);
}

void XMapTileLayer::layOut(int mapId, int width, int height, int rows, int cols, const std::string& url) {
    stopAllActions();
    _mapId = mapId;
    clearTiles();
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _rows = std::max(rows, 0);
    _cols = std::max(cols, 0);
    // The layer's origin is the map's lower-left corner: with the map's size as its content it is anchored there.
    setAnchorPoint({0, 0});
    setContentSize({static_cast<float>(_width), static_cast<float>(_height)});
    setPosition(0, 0);

    const int fullRows = _height / kTileSize;
    const int fullCols = _width / kTileSize;
    int y = _height;
    for (int r = 0; r < _rows; ++r) {
        const int rowHeight = r < fullRows ? kTileSize : _height % kTileSize;
        y -= rowHeight;
        int x = 0;
        for (int c = 0; c < _cols; ++c) {
            const int colWidth = c < fullCols ? kTileSize : _width % kTileSize;
            std::string name = fmt::format("{}/{}_{}.jpg", url, r, c);
            if (name.size() > kNameLimit) name.resize(kNameLimit);
            _tiles.push_back(new MapTile(x, y, colWidth, rowHeight, std::move(name)));
            x += colWidth;
        }
    }
}

XMapTileLayer::Window XMapTileLayer::window(const MapTile& tile) const {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    engine::Node* root = getParent();
    const float s = root ? root->getScale() : 1.0f;
    const engine::Vec2 p = root ? root->getPosition() : engine::Vec2{};
    const float cx = (p.x / s + tile.x()) * s;
    const float cy = (p.y / s + tile.y()) * s;
    const float w = static_cast<float>(tile.width()) * s;
    const float h = static_cast<float>(tile.height()) * s;
    // The window grows with the zoom: a tile drawn wider than the margin still touches the screen.
    const float left = -std::max(kLeftMargin, w + kRightMargin);
    const float below = -std::max(kBelowMargin, h + kAboveMargin);
    if (cx + w > 0 && cx < screen.width && cy + h > 0 && cy < screen.height) return Window::OnScreen;
    if (cx >= left && cx <= screen.width + kRightMargin && cy >= below && cy <= screen.height + kAboveMargin) {
        return Window::Near;
    }
    return Window::Away;
}

void XMapTileLayer::update(float) {
    if (_loadTileAsync) {
        // A new map's first frame waits for the pictures on screen only, which decode side by side; those just
        // outside it follow in the background.
        for (auto& tile : _tiles) {
            if (window(*tile) == Window::OnScreen) tile->show(this);
        }
        engine::TextureCache::getInstance()->finishAsync();
        _loadTileAsync = false;
    }
    for (auto& tile : _tiles) {
        if (window(*tile) != Window::Away) {
            tile->show(this);
        } else {
            tile->hide();
        }
    }
    // The pictures of hidden tiles stay in the cache until the map changes or the cache passes its budget: letting
    // them go here would decode again, every frame, any picture that the frame looks up without holding.
}
