/*
 * Cuts rectangles out of shared textures shelf by shelf, uploads pictures into them and takes the
 * room back as places end. A picture goes to the first page with room, and a new page is made when
 * none has any. A Place points at its Page and is counted in that page's live, so a page must keep
 * its address while a place lies on it; pages are therefore held by pointer and moved to _retired
 * instead of being destroyed. Shared places use the same path, with a table of weak references by
 * key on top.
 */
#include "platform/engine/label_atlas.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/engine/texture.h"

namespace engine {

namespace {

// A shelf is at most this much taller than the pictures put on it, so that short texts do not take tall rows.
constexpr int kShelfSlack = 8;

}  // namespace

// The live count tells when the shelves can be cleared or, on a retired page, when the page itself
// can go. Until then shelves are only appended, because each place remembers its shelf by index.
struct LabelAtlas::Page {
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;  // ordered by x, never touching
    };
    Ptr<Texture2D> texture;
    std::vector<Shelf> shelves;
    int used = 0;  // the height taken by shelves from the top
    int live = 0;
    bool retired = false;
};

LabelAtlas* LabelAtlas::getInstance() {
    // Never destroyed: labels that outlive everything else still give their places back.
    static auto* atlas = new LabelAtlas;
    return atlas;
}

// Pages without places are destroyed by the final clear; the others lose only their texture and
// wait for their last place. Retired pages no longer count towards kMaxPages.
void LabelAtlas::retirePages() {
    for (auto& page : _pages) {
        page->retired = true;
        page->texture.reset();
        if (page->live > 0) _retired.push_back(std::move(page));
    }
    _pages.clear();
}

bool LabelAtlas::Place::current() const {
    return _page && !_page->retired;
}

// Takes the first gap wide enough on a shelf of suitable height, else opens a new shelf below the
// last one. A bordered picture 22 high opens a shelf of 26, which later takes bordered heights
// from 18 to 26.
bool LabelAtlas::placeOn(Page& page, int width, int height, int& shelf, int& x) {
    for (std::size_t s = 0; s < page.shelves.size(); ++s) {
        auto& candidate = page.shelves[s];
        if (candidate.height < height || candidate.height > height + kShelfSlack) continue;
        for (std::size_t f = 0; f < candidate.free.size(); ++f) {
            auto& span = candidate.free[f];
            if (span.width < width) continue;
            shelf = static_cast<int>(s);
            x = span.x;
            span.x += width;
            span.width -= width;
            if (span.width == 0) candidate.free.erase(candidate.free.begin() + static_cast<std::ptrdiff_t>(f));
            return true;
        }
    }
    const int shelfHeight = std::min(height + kShelfSlack / 2, kPageSide);
    if (page.used + shelfHeight > kPageSide) return false;
    page.shelves.push_back({page.used, shelfHeight, {{width, kPageSide - width}}});
    page.used += shelfHeight;
    shelf = static_cast<int>(page.shelves.size()) - 1;
    x = 0;
    return true;
}

// The label limit is the tighter one: a picture of 300 x 200 is refused here, though
// placePicture() takes it.
LabelAtlas::Place LabelAtlas::place(const Image& picture) {
    if (!fits(picture.width(), picture.height())) return {};
    return placePicture(picture);
}

LabelAtlas::Place LabelAtlas::placePicture(const Image& picture) {
    Place place;
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || !fitsPicture(w, h)) return place;
    const int width = w + 2, height = h + 2;  // with the border
    int shelf = 0, x = 0;
    Page* page = nullptr;
    for (auto& candidate : _pages) {
        if (placeOn(*candidate, width, height, shelf, x)) {
            page = candidate.get();
            break;
        }
    }
    if (!page) {
        if (_pages.size() >= static_cast<std::size_t>(kMaxPages)) return place;
        auto fresh = std::make_unique<Page>();
        fresh->texture = Texture2D::createEmpty(kPageSide, kPageSide);
        if (!fresh->texture) return place;
        fresh->texture->setSharedPage(true);
        page = fresh.get();
        _pages.push_back(std::move(fresh));
        // The result needs no check: the largest bordered picture is 514 x 514 and needs a shelf
        // of 518, which a fresh page of 2048 has room for.
        placeOn(*page, width, height, shelf, x);
    }
    const int y = page->shelves[static_cast<std::size_t>(shelf)].y;

    // The picture with its edge repeated once around it.
    std::vector<std::uint8_t> bordered(std::size_t(width) * std::size_t(height) * 4);
    const auto& pixels = picture.pixels();
    for (int row = 0; row < height; ++row) {
        // Clamping repeats the outer rows: with h = 3 the five rows are copied from picture rows
        // 0, 0, 1, 2 and 2.
        const int from = std::clamp(row - 1, 0, h - 1);
        std::uint8_t* out = bordered.data() + std::size_t(row) * std::size_t(width) * 4;
        const std::uint8_t* in = pixels.data() + std::size_t(from) * std::size_t(w) * 4;
        std::memcpy(out, in, 4);
        std::memcpy(out + 4, in, std::size_t(w) * 4);
        std::memcpy(out + std::size_t(w + 1) * 4, in + std::size_t(w - 1) * 4, 4);
    }
    Image part;
    part.initWithPixels(std::move(bordered), width, height, picture.premultiplied());
    page->texture->updateRegion(x, y, part);

    ++page->live;
    place._page = page;
    place._shelf = shelf;
    place._x = x;
    place._width = width;
    place._px = x + 1;
    place._py = y + 1;
    const float side = static_cast<float>(kPageSide);
    // The coordinates leave the border out: a picture 100 wide at x = 0 runs from 1/2048 to
    // 101/2048.
    place._u0 = static_cast<float>(x + 1) / side;
    place._u1 = static_cast<float>(x + 1 + w) / side;
    place._v0 = static_cast<float>(y + 1) / side;
    place._v1 = static_cast<float>(y + 1 + h) / side;
    return place;
}

LabelAtlas::Shared LabelAtlas::findShared(const std::string& key) {
    const auto it = _shared.find(key);
    if (it == _shared.end()) return {};
    Shared found = it->second.lock();
    // A place on a retired page counts as not found, so the picture can be placed again while
    // older holders keep theirs.
    return found && found->current() ? found : Shared{};
}

LabelAtlas::Shared LabelAtlas::placeShared(const std::string& key, const Image& picture) {
    Place placed = place(picture);
    if (!placed) return {};
    // The last holder takes the key away with the place, unless a newer place of that key took it over (when the
    // pages were given up with their context, the picture was placed again).
    Shared shared(new Place(std::move(placed)), [key](const Place* gone) {
        auto& all = getInstance()->_shared;
        // The use count is already zero when the deleter runs, so an entry that still refers to
        // this place reads as expired.
        if (const auto it = all.find(key); it != all.end() && it->second.expired()) all.erase(it);
        delete gone;
    });
    _shared[key] = shared;
    return shared;
}

LabelAtlas::Place::~Place() {
    release();
}

LabelAtlas::Place::Place(Place&& other) noexcept {
    *this = std::move(other);
}

LabelAtlas::Place& LabelAtlas::Place::operator=(Place&& other) noexcept {
    if (this == &other) return *this;
    release();
    _page = other._page;
    _shelf = other._shelf;
    _x = other._x;
    _width = other._width;
    _px = other._px;
    _py = other._py;
    _u0 = other._u0;
    _v0 = other._v0;
    _u1 = other._u1;
    _v1 = other._v1;
    // The source's share of the live count passes to this place, so the source must not give it
    // back when it ends.
    other._page = nullptr;
    return *this;
}

Texture2D* LabelAtlas::Place::texture() const {
    return _page ? _page->texture.get() : nullptr;
}

void LabelAtlas::Place::release() {
    if (!_page) return;
    Page& page = *_page;
    _page = nullptr;
    if (page.retired) {
        if (--page.live == 0) {
            auto& retired = getInstance()->_retired;
            // This destroys the page, so nothing may touch it afterwards.
            std::erase_if(retired, [&](const std::unique_ptr<Page>& p) { return p.get() == &page; });
        }
        return;
    }
    if (--page.live == 0) {
        // The page is empty: every shelf goes, and the page is cut anew.
        page.shelves.clear();
        page.used = 0;
        return;
    }
    auto& free = page.shelves[static_cast<std::size_t>(_shelf)].free;
    // Keeping the gaps in x order puts touching ones side by side. With gaps 0 to 50 and 80 to
    // 100, freeing 30 pixels at x = 50 joins first to 50 to 100, then to 0 to 100.
    auto at = std::lower_bound(free.begin(), free.end(), _x, [](const Page::Span& s, int x) { return s.x < x; });
    at = free.insert(at, {_x, _width});
    // Joined with its neighbours where they touch.
    if (auto next = at + 1; next != free.end() && at->x + at->width == next->x) {
        at->width += next->width;
        free.erase(next);
    }
    if (at != free.begin()) {
        auto before = at - 1;
        if (before->x + before->width == at->x) {
            before->width += at->width;
            free.erase(at);
        }
    }
}

}  // namespace engine
