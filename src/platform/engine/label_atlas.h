#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// The shared pages that text pictures and small sheets are drawn from: each label's picture, and each sheet or plate
// picture put on the pages, takes a place on a page, so that runs of them (the units and name plates of the world
// above all) draw in one batch instead of one call each. A page is cut into
// shelves of one height; a place freed on a shelf is taken again by the next picture that fits it. Every place has
// a one-pixel border that repeats the picture's edge, so smooth sampling near an edge reads what it would read at
// the edge of a texture of its own. Equal pictures (the same text in the same font, size and look, such as the plates
// of one family) can share one place, which is given back when the last of them lets go.

namespace engine {

class Image;
class Texture2D;

class LabelAtlas {
    struct Page;

public:
    /// A picture's place; it is given back when the place ends.
    class Place {
    public:
        Place() = default;
        ~Place();
        Place(Place&& other) noexcept;
        Place& operator=(Place&& other) noexcept;
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

        explicit operator bool() const { return _page != nullptr; }
        /// False once the pages it lies on were given up with their GL context: the picture must be placed again.
        bool current() const;
        Texture2D* texture() const;
        /// The picture's corners on the page, as texture coordinates.
        float u0() const { return _u0; }
        float v0() const { return _v0; }
        float u1() const { return _u1; }
        float v1() const { return _v1; }
        /// The picture's top-left corner on the page, in pixels.
        int x() const { return _px; }
        int y() const { return _py; }

    private:
        friend class LabelAtlas;
        void release();

        Page* _page = nullptr;
        int _shelf = 0;
        int _x = 0, _width = 0;
        int _px = 0, _py = 0;
        float _u0 = 0, _v0 = 0, _u1 = 0, _v1 = 0;
    };

    static constexpr int kPageSide = 2048;
    /// Pictures larger than this on either side keep a texture of their own.
    static constexpr int kMaxWidth = 512, kMaxHeight = 128;
    /// Sheets and other pictures larger than this on either side keep a texture of their own.
    static constexpr int kMaxPictureSide = 512;
    static constexpr int kMaxPages = 4;

    static LabelAtlas* getInstance();
    /// Gives up the pages with the GL context that holds them; places on them stay valid until they end, and new
    /// pictures go onto new pages.
    void retirePages();

    /// Places the picture and uploads it; an empty place when it is too large or every page is full.
    Place place(const Image& picture);
    /// The same for a sheet or plate picture, up to kMaxPictureSide on each side.
    Place placePicture(const Image& picture);
    /// A place that every holder of equal pictures shares, known by a key that names the picture.
    using Shared = std::shared_ptr<const Place>;
    /// The place of the picture of that key, when one is placed on a current page; null otherwise.
    Shared findShared(const std::string& key);
    /// Places the picture as place() does, as the shared place of its key; null when it has no room.
    Shared placeShared(const std::string& key, const Image& picture);
    std::size_t sharedCount() const { return _shared.size(); }

    /// Whether a picture of that size can be placed at all.
    static bool fits(int width, int height) { return width <= kMaxWidth && height <= kMaxHeight; }
    /// Whether a sheet or plate picture of that size can be placed.
    static bool fitsPicture(int width, int height) { return width <= kMaxPictureSide && height <= kMaxPictureSide; }
    std::size_t pageCount() const { return _pages.size(); }

private:
    static bool placeOn(Page& page, int width, int height, int& shelf, int& x);

    std::vector<std::unique_ptr<Page>> _pages;
    std::vector<std::unique_ptr<Page>> _retired;  // until their last place ends
    std::unordered_map<std::string, std::weak_ptr<const Place>> _shared;
};

}  // namespace engine
