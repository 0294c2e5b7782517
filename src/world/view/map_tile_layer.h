#pragma once

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "foundation/ref_counted.h"
#include "platform/engine/node.h"

namespace engine {
class Texture2D;
}

// The ground of a map: one large picture cut into tiles of 300 x 300 pixels. Every frame the tiles that touch the
// screen are shown and the others let go, so that only the ground near the camera is held; the texture cache keeps
// their pictures until the map changes or it passes its budget.

/// One ground tile: its lower-left corner in layer space (y up), size and picture; a node while shown.
class MapTile : public iPtr {
public:
    MapTile(int x, int y, int width, int height, std::string name);
    ~MapTile() override;

    /// Adds the tile under the parent; its picture is decoded in the background (the layer waits for the pictures
    /// of a new map's first frame, which then decode side by side).
    void show(engine::Node* parent);
    /// Lets go of the node; a background load still pending is cancelled.
    void hide();
    void imageLoaded(engine::Texture2D* texture);

    float x() const { return _x; }
    float y() const { return _y; }
    int width() const { return _width; }
    int height() const { return _height; }
    const std::string& name() const { return _name; }
    engine::Node* node() const { return _node.get(); }
    bool loaded() const { return _loaded; }

private:
    float _x;
    float _y;
    int _width;
    int _height;
    std::string _name;
    engine::Ptr<engine::Node> _node;
    bool _loaded = false;
    std::uint64_t _pending = 0;
};

class XMapTileLayer : public engine::Node {
public:
    static constexpr int kTileSize = 300;
    static XMapTileLayer* create();
    ~XMapTileLayer() override;

    /// Set after a map entry so that the next update shows its tiles at once, waiting for the pictures of those on
    /// screen; that update clears it.
    static inline bool _loadTileAsync = false;

    /// Lays the tiles of a map out from its map-table record and starts its music.
    void loadMapByID(int mapId);
    /// The same from the size and the tile folder.
    void layOut(int mapId, int width, int height, int rows, int cols, const std::string& url);
    /// Shows the tiles that touch the screen, hides the others.
    void update(float dt) override;

    const std::vector<boost::intrusive_ptr<MapTile>>& tiles() const { return _tiles; }

    /// Where a tile lies for the camera as it stands: on the screen, near enough to hold its picture, or away.
    enum class Window { OnScreen, Near, Away };
    Window window(const MapTile& tile) const;
    int mapId() const { return _mapId; }

private:
    void clearTiles();

    int _mapId = 0;
    int _width = 0;
    int _height = 0;
    int _rows = 0;
    int _cols = 0;
    std::vector<boost::intrusive_ptr<MapTile>> _tiles;
};
