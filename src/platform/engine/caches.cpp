/*
 * Keeps pictures, sprite frames and animations under their names for sharing. TextureCache decodes
 * files at once or on worker threads, creates textures on the main thread only, and counts their
 * bytes against a budget; a texture whose use count is 1 is held by the cache alone and may be
 * dropped. SpriteFrameCache reads sheets and cuts their pictures, taken from that cache or from
 * shared pages, into named frames, from which animations are built. Lookups return bare pointers,
 * so a caller that keeps a result must hold it in a Ptr.
 */
#include "platform/engine/caches.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/gl.h"
#include "platform/engine/label_atlas.h"
#include "platform/engine/plist.h"

namespace engine {

// --- Textures ---------------------------------------------------------------------------------------------------

struct TextureCache::Async {
    struct Job {
        AsyncHandle handle;
        std::string file;
    };
    struct Result {
        AsyncHandle handle;
        std::string file;
        bool ok = false;
        Image image;
        bool cached = false;  // the texture was in the cache already
        /// A picture found in the cache, held until it is handed over, so that no trimming of the cache to its budget
        /// in between takes it (main thread only).
        Ptr<Texture2D> held;
    };

    // Guards jobs, results, busy and stopping, which the workers share with the main thread.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;  // a job was finished
    std::deque<Job> jobs;
    std::deque<Result> results;
    std::unordered_map<AsyncHandle, std::function<void(Texture2D*)>> callbacks;  // main thread only
    std::unordered_map<AsyncHandle, std::string> files;                          // main thread only
    AsyncHandle next = 1;
    int busy = 0;  // jobs taken and not yet finished
    bool stopping = false;
    std::vector<std::thread> workers;

    // A few pictures at once: the tiles of a new map are decoded side by side.
    static std::size_t workerCount() { return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4); }

    void startWorkers() {
        if (!workers.empty()) return;
        // Half the hardware threads, kept within 1 to 4: 12 threads give 4 workers, 4 give 2, and
        // an unknown count of 0 gives 1.
        for (std::size_t i = 0; i < workerCount(); ++i) workers.emplace_back([this] { run(); });
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                // Jobs still queued are left undone when the cache goes away.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                ++busy;
            }
            // The file is decoded and premultiplied outside the lock, so the workers run side by
            // side and the main thread can queue or collect meanwhile. The texture itself is made
            // later, in pumpAsync().
            Result result{job.handle, job.file};
            result.ok = result.image.initWithFile(job.file);
            if (result.ok) result.image.premultiply();
            {
                std::lock_guard lock(mutex);
                results.push_back(std::move(result));
                --busy;
            }
            idle.notify_all();
            Director::wake();
        }
    }

    ~Async() {
        {
            // Set under the lock, so a worker that has just found nothing to do cannot miss the
            // wake-up between its check and its wait. The joins then make sure no worker still
            // uses the mutex or the queues when they are destroyed.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& worker : workers) {
            if (worker.joinable()) worker.join();
        }
    }
};

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

TextureCache::TextureCache() : _async(std::make_unique<Async>()) {}

TextureCache::~TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    if (auto it = _textures.find(file); it != _textures.end()) return used(it->second);
    Image image;
    if (!image.initWithFile(file)) {
        reportMissingAsset(AssetKind::Picture, file);
        return nullptr;
    }
    image.premultiply();  // in place, not on a copy at the upload
    auto texture = Texture2D::create(image);
    texture->setPath(file);
    return keep(file, std::move(texture));
}

Texture2D* TextureCache::keep(const std::string& file, Ptr<Texture2D> texture) {
    // A new key gets an empty slot. For a known key the old texture's bytes come off first, so
    // that _bytes stays the sum over the textures in the map.
    Entry& slot = _textures[file];
    if (slot.texture) _bytes -= textureBytes(*slot.texture);
    _bytes += textureBytes(*texture);
    slot.texture = std::move(texture);
    Texture2D* kept = used(slot);
    if (_bytes > _budget) {
        // Past the budget: what nothing holds goes, but never the picture just asked for.
        Ptr<Texture2D> hold(kept);
        // With hold the new texture's use count is at least 2, so the trimming passes it by. Once
        // hold is gone it may leave at a later trimming, unless the caller has taken a Ptr.
        removeUnusedTextures();
    }
    return kept;
}

Texture2D* TextureCache::used(const Entry& entry) const {
    // A running count stands in for time: a higher number means a later use, and
    // removeUnusedTextures() sorts by it.
    entry.used = ++_clock;
    return entry.texture.get();
}

void TextureCache::setBudget(std::size_t bytes) {
    _budget = bytes;
    removeUnusedTextures();
}

std::size_t TextureCache::textureBytes(const Texture2D& texture) {
    // Four bytes a pixel: 1024 by 1024 makes 4194304 bytes. The same sum is added on entry and
    // taken off on removal, so a texture must not change its size while it is cached.
    return std::size_t(texture.getPixelsWide()) * std::size_t(texture.getPixelsHigh()) * 4;
}

TextureCache::AsyncHandle TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> done) {
    auto& a = *_async;
    const AsyncHandle handle = a.next++;
    // The callback is in place before the job is queued. These two maps need no lock, as the
    // workers never touch them.
    a.callbacks[handle] = std::move(done);
    a.files[handle] = file;
    std::lock_guard lock(a.mutex);
    // Even a picture already cached goes through results, so done runs from pumpAsync() and never
    // inside this call, and the caller has the handle first.
    if (auto found = _textures.find(file); found != _textures.end()) {
        Async::Result ready{handle, file};
        ready.ok = true;
        ready.cached = true;
        ready.held = used(found->second);
        a.results.push_back(std::move(ready));
        return handle;
    }
    a.startWorkers();
    a.jobs.push_back({handle, file});
    a.wake.notify_one();
    return handle;
}

void TextureCache::cancelAsync(AsyncHandle handle) {
    auto& a = *_async;
    a.callbacks.erase(handle);
    a.files.erase(handle);
    std::lock_guard lock(a.mutex);
    // Only a job still waiting can be withdrawn. One being decoded runs to its end, and
    // pumpAsync() then drops its result because the callback is gone.
    std::erase_if(a.jobs, [&](const Async::Job& job) { return job.handle == handle; });
}

void TextureCache::pumpAsync() {
    auto& a = *_async;
    std::deque<Async::Result> results;
    {
        std::lock_guard lock(a.mutex);
        // Swapped out so that the callbacks run without the lock: one that calls addImageAsync()
        // or cancelAsync() would otherwise lock the same mutex twice. Results added meanwhile wait
        // for the next call.
        results.swap(a.results);
    }
    for (auto& result : results) {
        auto it = a.callbacks.find(result.handle);
        if (it == a.callbacks.end()) continue;  // cancelled
        // Taken out of the map before it is called, since the callback may itself add or cancel
        // requests and change the map.
        auto done = std::move(it->second);
        a.callbacks.erase(it);
        a.files.erase(result.handle);
        Texture2D* texture = nullptr;
        // Looked up again, as the picture may have been loaded since the request, by addImage() or
        // by another job for the same file. The cached texture is then used and the decoded image
        // dropped.
        if (auto found = _textures.find(result.file); found != _textures.end()) {
            texture = used(found->second);
        } else if (result.ok && !result.cached) {
            auto made = Texture2D::create(result.image);
            made->setPath(result.file);
            texture = keep(result.file, std::move(made));
        } else {
            reportMissingAsset(AssetKind::Picture, result.file);
        }
        if (done) done(texture);
    }
}

void TextureCache::finishAsync() {
    auto& a = *_async;
    // Each picture is uploaded as soon as it is decoded, while the workers decode the others.
    for (;;) {
        bool finished = false;
        {
            std::unique_lock lock(a.mutex);
            // Wakes for a result to hand over or when no work is left; the second case keeps a
            // call with nothing pending from waiting forever.
            a.idle.wait(lock, [&] { return !a.results.empty() || (a.jobs.empty() && a.busy == 0); });
            // A worker hands its result over in the same step that ends its job: none is left out here.
            finished = a.jobs.empty() && a.busy == 0;
        }
        pumpAsync();
        // finished was read before the callbacks ran, so requests they made in this last round are
        // not waited for.
        if (finished) return;
    }
}

std::size_t TextureCache::pendingAsyncCount() const {
    // Counts requests whose callback has not been called or cancelled, so pictures decoded but not
    // yet handed over are included.
    return _async->callbacks.size();
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = _textures.find(file);
    return it == _textures.end() ? nullptr : used(it->second);
}

void TextureCache::addTexture(const std::string& key, Ptr<Texture2D> texture) {
    if (texture) keep(key, std::move(texture));
}

void TextureCache::removeUnusedTextures() {
    // What is held counts as used until now, so that of the pictures let go those let go longest ago leave first.
    // One pass over the counts, and no allocation, while the pictures are within the budget.
    const std::uint64_t now = ++_clock;
    for (auto& [file, entry] : _textures) {
        // A count above 1 means that something besides the cache holds the texture.
        if (entry.texture->useCount() > 1) entry.used = now;
    }
    if (_bytes <= _budget) return;
    using Slot = decltype(_textures)::iterator;
    std::vector<Slot> unused;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.texture->useCount() == 1) unused.push_back(it);
    }
    std::sort(unused.begin(), unused.end(), [](Slot a, Slot b) { return a->second.used < b->second.used; });
    // Oldest use first, and only as far as needed: with a budget of 10 MB, 14 MB in the cache and
    // two unused textures of 4 MB last used at 3 and 7, the one at 3 goes and the other stays.
    // This relies on a map whose erase leaves the other iterators valid.
    for (Slot it : unused) {
        if (_bytes <= _budget) break;
        _bytes -= textureBytes(*it->second.texture);
        _textures.erase(it);
    }
}

void TextureCache::purgeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Here the budget plays no part: whatever the cache alone holds goes.
        if (it->second.texture->useCount() == 1) {
            _bytes -= textureBytes(*it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Textures held elsewhere live on through their Ptr, but the cache no longer knows them, so
    // the next request loads the file anew.
    _textures.clear();
    _bytes = 0;
}

// --- Sprite frames ----------------------------------------------------------------------------------------------

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash is kept, so a file name can be appended directly: "ui/icons.plist" gives "ui/",
    // and a bare name gives an empty string.
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

Rect rectOf(const std::string& text) {
    const auto n = parseBraces(text);
    // Read as x, y, width and height; text with fewer than four numbers gives a default Rect
    // rather than a partly filled one.
    return n.size() >= 4 ? Rect{n[0], n[1], n[2], n[3]} : Rect{};
}

Vec2 pointOf(const std::string& text) {
    const auto n = parseBraces(text);
    return n.size() >= 2 ? Vec2{n[0], n[1]} : Vec2{};
}

Size sizeOf(const std::string& text) {
    const auto n = parseBraces(text);
    return n.size() >= 2 ? Size{n[0], n[1]} : Size{};
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, {});
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addSheet(plist, textureFile, false);
}

bool SpriteFrameCache::addSpriteFramesOnPages(const std::string& plist, const std::string& textureFile) {
    return addSheet(plist, textureFile, true);
}

namespace {

/// The picture on the shared pages: its page, its corner there and the place that keeps it; null when the file
/// can't be read (reported) or the picture has no room there.
struct PagedPicture {
    Texture2D* texture = nullptr;
    Vec2 corner;
    Size size;
    std::shared_ptr<const LabelAtlas::Place> place;
    // Tells the two failures apart, as texture is null in both: addSheet() gives up on an
    // unreadable file, but loads a picture without room on the pages as a texture of its own.
    bool unreadable = false;
};

PagedPicture putOnPages(const std::string& file, bool reportMissing) {
    PagedPicture result;
    if (!gl::ready()) return result;  // no pages without a context
    Image image;
    if (!image.initWithFile(file)) {
        if (reportMissing) reportMissingAsset(AssetKind::Picture, file);
        result.unreadable = true;
        return result;
    }
    if (!LabelAtlas::fitsPicture(image.width(), image.height())) return result;
    auto place = std::make_shared<LabelAtlas::Place>(LabelAtlas::getInstance()->placePicture(image));
    if (!*place) return result;
    result.texture = place->texture();
    result.corner = {float(place->x()), float(place->y())};
    result.size = {float(image.width()), float(image.height())};
    result.place = std::move(place);
    return result;
}

}  // namespace

SpriteFrame* SpriteFrameCache::pictureOnPages(const std::string& file) {
    if (auto it = _pictures.find(file); it != _pictures.end()) return it->second.get();
    PagedPicture paged = putOnPages(file, false);  // the caller's own picture reports a missing file
    // A failure is not stored, so a later call tries the file again.
    if (!paged.texture) return nullptr;
    auto frame =
        SpriteFrame::create(paged.texture, Rect{paged.corner.x, paged.corner.y, paged.size.width, paged.size.height});
    // The frame takes over the place, which would otherwise be released at the end of this call.
    frame->holdWhileUsed(std::move(paged.place));
    return (_pictures[file] = std::move(frame)).get();
}

bool SpriteFrameCache::addSheet(const std::string& plist, const std::string& textureFile, bool onPages) {
    // A loaded sheet counts as success and is left as it is, even if this call names another
    // texture or asks for the pages.
    if (_sheets.count(plist)) return true;
    const auto text = FileUtils::Instance()->readText(plist);
    // An unreadable file gives an empty value, so it ends in the same report as a file without a
    // "frames" dictionary.
    const PlistValue root = text ? parsePlist(*text) : PlistValue{};
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) {
        reportMissingAsset(AssetKind::Sheet, plist);
        return false;
    }
    int format = 0;
    std::string picture = textureFile;
    if (const PlistValue* meta = root.find("metadata")) {
        format = int(meta->numberAt("format"));
        // The caller's texture name comes first, then the two names in the metadata. A metadata
        // name without a slash is taken to lie beside the sheet: "icons.png" in "ui/icons.plist"
        // becomes "ui/icons.png".
        if (picture.empty()) {
            picture = meta->stringAt("textureFileName");
            if (picture.empty()) picture = meta->stringAt("realTextureFileName");
            if (!picture.empty() && picture.find('/') == std::string::npos) picture = folderOf(plist) + picture;
        }
    }
    if (picture.empty()) {
        // With no name given anywhere, the sheet's own is used: "ui/icons.plist" leads to
        // "ui/icons.png".
        picture = plist;
        const auto dot = picture.find_last_of('.');
        if (dot != std::string::npos) picture.erase(dot);
        picture += ".png";
    }
    Texture2D* texture = nullptr;
    Vec2 corner;
    std::shared_ptr<const LabelAtlas::Place> place;
    // A picture already cached as a texture is used from there instead of being placed on the
    // pages a second time.
    if (onPages && !TextureCache::getInstance()->getTextureForKey(picture)) {
        PagedPicture paged = putOnPages(picture, true);
        if (paged.unreadable) return false;
        texture = paged.texture;
        corner = paged.corner;
        place = std::move(paged.place);
    }
    if (!texture) texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) return false;

    // The sheet is entered only once its texture is there, so a failed load can be tried again.
    auto& names = _sheets[plist];
    for (const auto& [name, f] : frames->dict) {
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        // The fields differ by format: separate numbers, the textureRect group, or the frame
        // group. The fields themselves are checked too, so a sheet whose metadata lacks the format
        // can still be read by the first two branches.
        if (format == 0 && f.find("x")) {
            rect = {float(f.numberAt("x")), float(f.numberAt("y")), float(f.numberAt("width")),
                    float(f.numberAt("height"))};
            offset = {float(f.numberAt("offsetX")), float(f.numberAt("offsetY"))};
            original = {std::abs(float(f.numberAt("originalWidth"))), std::abs(float(f.numberAt("originalHeight")))};
        } else if (format == 3 || f.find("textureRect")) {
            rect = rectOf(f.stringAt("textureRect"));
            offset = pointOf(f.stringAt("spriteOffset"));
            original = sizeOf(f.stringAt("spriteSourceSize"));
            rotated = f.boolAt("textureRotated");
            const Size spriteSize = sizeOf(f.stringAt("spriteSize"));
            // When given, spriteSize takes the place of the size in textureRect; the origin stays.
            if (spriteSize.width > 0) rect.size = spriteSize;
        } else {
            rect = rectOf(f.stringAt("frame"));
            offset = pointOf(f.stringAt("offset"));
            original = sizeOf(f.stringAt("sourceSize"));
            rotated = f.boolAt("rotated");
        }
        // Without a usable original size the picture counts as untrimmed.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        // Sheet coordinates start at the picture's own corner, so on a shared page they are
        // shifted: x 10, y 20 with the corner at 256, 128 becomes 266, 148.
        rect.origin = rect.origin + corner;
        auto frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        // Each frame shares the place, so it is kept after this function's own reference ends.
        if (place) frame->holdWhileUsed(place);
        frame->setName(name);
        _frames[name] = std::move(frame);
        names.push_back(name);
    }
    framesChanged();
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _sheets.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name) {
    if (!frame) return;
    _frames[name] = std::move(frame);
    framesChanged();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _sheets.find(plist);
    if (it == _sheets.end()) return;
    // Only the cache's references go; a frame that a sprite or an animation holds in a Ptr lives
    // on.
    for (const auto& name : it->second) _frames.erase(name);
    _sheets.erase(it);
    framesChanged();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet still counts as loaded, so adding it again does not bring this frame back unless
    // removeSpriteFramesFromFile() comes first.
    if (_frames.erase(name) != 0) framesChanged();
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _pictures.clear();
    _sheets.clear();
    framesChanged();
}

Animation* SpriteFrameCache::numberedAnimation(const std::string& stem, float delayPerUnit,
                                               const std::string& fallbackStem) {
    // The key joins both stems and the raw bytes of the delay, so the same frames at another speed
    // make a separate animation.
    std::string key = stem;
    key += '\n';
    key += fallbackStem;
    key += '\n';
    key.append(reinterpret_cast<const char*>(&delayPerUnit), sizeof delayPerUnit);
    if (auto it = _numbered.find(key); it != _numbered.end()) return it->second.get();

    std::vector<Ptr<SpriteFrame>> frames;
    std::string name;
    // Builds each name in one shared buffer, so the reference it returns is good only until the
    // next call. Twelve characters are enough for any 32-bit int.
    const auto numbered = [&name](const std::string& base, int n) -> const std::string& {
        name.assign(base);
        char digits[12];
        name.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
        name += ".png";
        return name;
    };
    for (int n = 1;; ++n) {
        SpriteFrame* frame = getSpriteFrameByName(numbered(stem, n));
        if (frame == nullptr && !fallbackStem.empty()) frame = getSpriteFrameByName(numbered(fallbackStem, n));
        // The first number missing under both stems ends the run: with run_1.png, run_2.png and
        // run_4.png the animation has two frames.
        if (frame == nullptr) break;
        frames.emplace_back(frame);
    }
    Ptr<Animation> animation(frames.empty() ? nullptr : Animation::create(frames, delayPerUnit, 1));
    // A null result is stored as well, so a stem without frames is not searched again while the
    // entry lasts.
    return (_numbered[std::move(key)] = std::move(animation)).get();
}

// --- Animations -------------------------------------------------------------------------------------------------

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A null animation is ignored, and a name already in use gets the new one.
    if (animation) _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

// --- Frames and animations --------------------------------------------------------------------------------------

Ptr<SpriteFrame> SpriteFrame::create(Ptr<Texture2D> texture, const Rect& rect, bool rotated, Vec2 offset,
                                     Size originalSize) {
    Ptr<SpriteFrame> frame(new SpriteFrame);
    frame->_texture = std::move(texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    // A caller that gives no original size gets that of the rectangle, as for an untrimmed
    // picture.
    frame->_originalSize = originalSize.width > 0 ? originalSize : rect.size;
    return frame;
}

Animation* Animation::create() {
    return make<Animation>();
}

Animation* Animation::create(const std::vector<Ptr<SpriteFrame>>& frames, float delayPerUnit, unsigned loops) {
    auto* animation = make<Animation>();
    // addSpriteFrame() skips null frames, so the animation may hold fewer than the list.
    for (const auto& frame : frames) animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(Ptr<SpriteFrame> frame) {
    if (frame) _frames.push_back({std::move(frame), 1});
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        // A missing frame is reported and left out; the animation goes on without it.
        reportMissingAsset(AssetKind::Frame, name);
        return;
    }
    addSpriteFrame(frame);
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    // Counted in units, not in time: eight frames added through addSpriteFrame(), at one unit
    // each, give 8.
    for (const auto& frame : _frames) total += frame.delayUnits;
    return total;
}

}  // namespace engine
