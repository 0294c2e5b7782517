#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/sprite_frame.h"
#include "platform/engine/texture.h"

// The caches of textures (by file), sprite frames (by name, from XML plist sheets) and animations (by name).

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    ~TextureCache();

    /// The texture of a picture file found through the search paths; null (reported once) when it is missing
    /// or damaged.
    Texture2D* addImage(const std::string& file);
    /// Loads a picture on a worker thread and calls `done` on the main thread in a later frame (with null on
    /// failure). A picture already loaded is handed over in the next frame.
    using AsyncHandle = std::uint64_t;
    AsyncHandle addImageAsync(const std::string& file, std::function<void(Texture2D*)> done);
    /// The callback of that load is never called.
    void cancelAsync(AsyncHandle handle);
    /// Hands finished background loads over; the director does this once a frame, and as soon as a load finishes
    /// while its loop waits for the next frame.
    void pumpAsync();
    /// Waits for every background load asked for so far and hands each over as it comes; what a screen needs at once
    /// is thus decoded on several threads side by side, and uploaded on this one meanwhile.
    void finishAsync();
    std::size_t pendingAsyncCount() const;

    Texture2D* getTextureForKey(const std::string& file) const;
    void addTexture(const std::string& key, Ptr<Texture2D> texture);
    /// Keeps the pictures within the budget: while the cache's pictures pass it, the textures that nothing but the
    /// cache holds go, those used longest ago first. Screens call it as they close and maps as they change, and the
    /// cache itself whenever a picture comes in; a screen opened again then finds the pictures it used lately. Never
    /// drops everything unheld once a frame: a picture looked up by name every frame and held by nobody would be
    /// decoded again each time.
    void removeUnusedTextures();
    /// Drops every texture that nothing but the cache holds, as the system runs short of memory.
    void purgeUnusedTextures();
    void removeAllTextures();
    std::size_t textureCount() const { return _textures.size(); }
    /// The bytes of the pictures in the cache (4 a pixel), and the size past which it drops the unused ones.
    std::size_t textureBytes() const { return _bytes; }
    void setBudget(std::size_t bytes);
    static constexpr std::size_t kDefaultBudget = std::size_t(96) << 20;

private:
    struct Async;
    TextureCache();
    struct Entry {
        Ptr<Texture2D> texture;
        mutable std::uint64_t used = 0;  // the use clock at its last lookup, or the last trim that found it held
    };
    Texture2D* keep(const std::string& file, Ptr<Texture2D> texture);
    Texture2D* used(const Entry& entry) const;
    static std::size_t textureBytes(const Texture2D& texture);
    std::unordered_map<std::string, Entry> _textures;
    mutable std::uint64_t _clock = 0;
    std::size_t _bytes = 0;
    std::size_t _budget = kDefaultBudget;
    std::unique_ptr<Async> _async;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    /// Adds the frames of an XML plist sheet; its picture is the metadata's textureFileName, or the plist's name
    /// with ".png". Adding a sheet that is already in is free. False when the sheet can't be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// The same with a picture file given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// The same, with the sheet's picture put on the shared pages (when it fits there), so that sprites of different
    /// sheets draw in one batch. The place is given back when the last of its frames ends.
    bool addSpriteFramesOnPages(const std::string& plist, const std::string& textureFile = {});
    /// A whole picture file as a frame on the shared pages, made once and kept; null (not reported) when the file
    /// can't be read or does not fit there.
    SpriteFrame* pictureOnPages(const std::string& file);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(Ptr<SpriteFrame> frame, const std::string& name);
    /// Null when there is no frame of that name (not reported; sprites report).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// Forgets the sheet's frames; sprites and animations that hold them keep them.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t frameCount() const { return _frames.size(); }

    /// The animation of the frames "<stem>1.png", "<stem>2.png", ... up to the first that is missing, where a
    /// missing frame n is taken from "<fallbackStem>n.png" when a fallback is given; `delayPerUnit` seconds a
    /// frame, played once. It is made on the first call and shared by every later call with the same stems and
    /// delay until frames are added or removed, so it is not to be changed. Null when there is no first frame.
    Animation* numberedAnimation(const std::string& stem, float delayPerUnit, const std::string& fallbackStem = {});

private:
    bool addSheet(const std::string& plist, const std::string& textureFile, bool onPages);
    /// Frames came or went: the numbered animations are made again from the frames of now.
    void framesChanged() { _numbered.clear(); }

    std::unordered_map<std::string, Ptr<SpriteFrame>> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _sheets;
    std::unordered_map<std::string, Ptr<SpriteFrame>> _pictures;  // pictureOnPages
    std::unordered_map<std::string, Ptr<Animation>> _numbered;    // numberedAnimation, by stems and delay
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void clear() { _animations.clear(); }

private:
    std::unordered_map<std::string, Ptr<Animation>> _animations;
};

}  // namespace engine
