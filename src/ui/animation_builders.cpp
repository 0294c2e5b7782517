/*
 * Builds engine animations by counting up numbered frames until one is absent, from loose pictures
 * or from effect sheets. The sheet builders share one path: load the sheet or sheets into the
 * frame cache, collect the frames by name, then either unload the sheets at once or store the
 * animation and leave them loaded. For stored animations __aniPlistCache remembers how many
 * numbered sheets to unload, and XRemoveAnimationCache reads it to undo the store. A name that
 * isSafeRelativePath refuses is turned away before a builder looks for its files.
 */
#include "ui/animation_builders.h"

#include <fmt/format.h>

#include <vector>

#include "foundation/safe_path.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/sprite_frame.h"

std::map<std::string, int> __aniPlistCache;

namespace {

std::string singleSheet(const std::string& name) {
    return fmt::format("plist/uieffect/{}.plist", name);
}

std::string numberedSheet(const std::string& name, int i) {
    return fmt::format("plist/uieffect/{}_{}.plist", name, i);
}

// Sheets are kept in the frame cache under their full path; one that has gone from disk since is kept under its
// name as given.
std::string sheetKey(const std::string& sheet) {
    std::string full = engine::FileUtils::Instance()->fullPathForFilename(sheet);
    return full.empty() ? sheet : full;
}

// Adds the sheet when it exists; false when it doesn't.
bool loadSheet(const std::string& sheet) {
    const std::string full = engine::FileUtils::Instance()->fullPathForFilename(sheet);
    if (full.empty()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(full);
    return true;
}

void unloadSheet(const std::string& sheet) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetKey(sheet));
}

// Loads the numbered sheets up to the first missing one and gives their number; `loaded` hears of each.
template <typename Loaded>
int loadNumberedSheets(const std::string& name, Loaded&& loaded) {
    // With sheets _0 and _1 on disk and no _2, `loaded` gets 1, then 2, and 2 is returned; a sheet
    // _3 beyond the gap is not looked for.
    int count = 0;
    while (loadSheet(numberedSheet(name, count))) loaded(++count);
    return count;
}

// Reads only the frame cache, so the sheets must be loaded first. Frames 1, 2 and 4 give an
// animation of two frames; without a frame 1 the list stays empty.
engine::Animation* collectFrames(const std::string& name, float delay) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Ptr<engine::SpriteFrame>> collected;
    for (int n = 1;; ++n) {
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(fmt::format("data_uieffect_{}_{}.png", name, n));
        if (frame == nullptr) break;
        collected.emplace_back(frame);
    }
    return engine::Animation::create(collected, delay, 1);
}

}  // namespace

engine::Animate* XCreateAnimate(const std::string& name) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
    return animation == nullptr ? nullptr : engine::Animate::create(animation);
}

engine::Animate* XCreateAnimate(const std::string& prefix, const std::string& name, float delay) {
    // The two parts are checked joined, since parts like "a/." and "./b" form a step up ("a/../b")
    // only together.
    if (!isSafeRelativePath(prefix + name)) return nullptr;
    auto* files = engine::FileUtils::Instance();
    auto* textures = engine::TextureCache::getInstance();
    std::vector<engine::Ptr<engine::SpriteFrame>> frames;
    for (int n = 1;; ++n) {
        const std::string path = files->fullPathForFilename(fmt::format("{}{}{}.png", prefix, name, n));
        if (path.empty()) break;
        engine::Texture2D* texture = textures->addImage(path);
        if (texture == nullptr) break;
        const engine::Rect whole{0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())};
        frames.push_back(engine::SpriteFrame::create(texture, whole));
    }
    return engine::Animate::create(engine::Animation::create(frames, delay, 1));
}

engine::Animate* XCreateAnimateByPlist(const std::string& name, float delay) {
    if (!isSafeRelativePath(name)) return nullptr;
    const std::string sheet = singleSheet(name);
    loadSheet(sheet);
    // The frames are looked up by name in the cache, so this has to come before the unload.
    auto* animate = engine::Animate::create(collectFrames(name, delay));
    unloadSheet(sheet);
    return animate;
}

engine::Animate* XCreateAnimateByPlists(const std::string& name, float delay) {
    if (!isSafeRelativePath(name)) return nullptr;
    const int count = loadNumberedSheets(name, [](int) {});
    auto* animate = engine::Animate::create(collectFrames(name, delay));
    for (int i = 0; i < count; ++i) unloadSheet(numberedSheet(name, i));
    return animate;
}

void XCreateAnimationCacheByPlist(const std::string& name, float delay) {
    if (!isSafeRelativePath(name)) return;
    loadSheet(singleSheet(name));
    __aniPlistCache[name] = 0;
    engine::AnimationCache::getInstance()->addAnimation(collectFrames(name, delay), name);
}

void XCreateAnimationCacheByPlists(const std::string& name, float delay) {
    if (!isSafeRelativePath(name)) return;
    // Rewritten after each sheet, so three sheets leave 3. When not even sheet 0 exists the map is
    // not touched.
    loadNumberedSheets(name, [&](int loaded) { __aniPlistCache[name] = loaded; });
    engine::AnimationCache::getInstance()->addAnimation(collectFrames(name, delay), name);
}

void XRemoveAnimationCache(const std::string& name) {
    engine::AnimationCache::getInstance()->removeAnimation(name);
    const auto entry = __aniPlistCache.find(name);
    if (entry != __aniPlistCache.end() && entry->second > 0) {
        for (int i = 0; i < entry->second; ++i) unloadSheet(numberedSheet(name, i));
    } else {
        unloadSheet(singleSheet(name));
    }
    // Comes after the animation and its sheets are dropped, so that textures only they used can go
    // as well.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // Erased last because the loop above reads its count through the iterator.
    if (entry != __aniPlistCache.end()) __aniPlistCache.erase(entry);
}
