/*
 * Loads sprite sheets when a unit first needs them and unloads the role, monster, trap and drop
 * sheets that have gone unused. Each use stamps an entry with the current second, and the same
 * call then sweeps its cache, so sheets are dropped only while further calls come in. Sheets that
 * were not found are remembered in one shared map, which spares repeated file checks. Cart,
 * gather-point, pet and effect sheets are not unloaded here.
 */
#include "world/units/sheet_cache.h"

#include <algorithm>
#include <string>

#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "world/units/scene_unit.h"

namespace {

// 0 means that no time is held, so the clock cannot be held at 0 itself.
long g_heldNow = 0;

bool exists(const std::string& file) {
    return engine::FileUtils::Instance()->isFileExist(file);
}

// On the shared pages, so that the units of different sheets standing among each other draw in one batch.
void load(const std::string& plist, const std::string& texture = {}) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // A texture that is not there is left out, and the plist is loaded without naming one.
    if (texture.empty() || !exists(texture)) {
        frames->addSpriteFramesOnPages(plist);
    } else {
        frames->addSpriteFramesOnPages(plist, texture);
    }
}

void unload(const std::string& plist) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}

/// The sheets "<base>_<n>.plist" from 0 while they exist, else "<base>.plist" when it exists; the count or 0.
/// False when not even the unnumbered one exists.
bool loadNumbered(const std::string& base, int& count, const char* textureExtension = nullptr) {
    count = 0;
    // The first gap ends the search: with _0, _1 and _3 present, two sheets load and the count is
    // 2.
    while (exists(base + "_" + std::to_string(count) + ".plist")) {
        const std::string stem = base + "_" + std::to_string(count);
        load(stem + ".plist", textureExtension ? stem + textureExtension : std::string{});
        ++count;
    }
    if (count > 0) return true;
    if (!exists(base + ".plist")) return false;
    load(base + ".plist", textureExtension ? base + ".pvr" : std::string{});
    return true;
}

void unloadNumbered(const std::string& base, int count) {
    // Mirrors loadNumbered, where a count of 0 after success means the single sheet without a
    // number. Pass only counts from a load that succeeded.
    if (count == 0) {
        unload(base + ".plist");
        return;
    }
    for (int n = 0; n < count; ++n) unload(base + "_" + std::to_string(n) + ".plist");
}

// Id 1001 with action 1 in "role" gives "plist/role/1001_move". Loading and unloading both build
// the name here, so they always agree.
std::string roleBase(const char* folder, const PlistKey& key) {
    return std::string("plist/") + folder + "/" + std::to_string(key.first) + "_" + actionWord(key.second);
}

}  // namespace

XUnitSheets& XUnitSheets::Instance() {
    static XUnitSheets sheets;
    return sheets;
}

long XUnitSheets::now() {
    return g_heldNow != 0 ? g_heldNow : static_cast<long>(std::time(nullptr));
}

void XUnitSheets::setNow(long seconds) {
    g_heldNow = seconds;
}

bool XUnitSheets::knownMissing(const std::string& base, long time, long lifetime) const {
    const auto it = _missing.find(base);
    // With a lifetime of 16, a sheet missed at second 100 is skipped up to second 115 and looked
    // for again at 116.
    return it != _missing.end() && time - it->second < lifetime;
}

void XUnitSheets::useRoleSheets(std::map<PlistKey, PlistCache>& cache, const char* folder, int id, int action) {
    const long time = now();
    const PlistKey key{id, action};
    if (auto it = cache.find(key); it != cache.end()) {
        // Stamped before the sweep below, so the entry just asked for has age 0 and cannot be
        // unloaded by its own call.
        it->second.lastUse = time;
    } else if (const std::string base = roleBase(folder, key); !knownMissing(base, time, kRoleLifetime)) {
        int count = 0;
        if (loadNumbered(base, count)) {
            // The count is kept because the sweep needs it to unload exactly the sheets that were
            // loaded.
            cache[key] = {time, count, folder};
            _missing.erase(base);
        } else {
            _missing[base] = time;
        }
    }
    for (auto it = cache.begin(); it != cache.end();) {
        if (time - it->second.lastUse >= kRoleLifetime) {
            unloadNumbered(roleBase(folder, it->first), it->second.count);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

void XUnitSheets::useOther(const char* folder, int id) {
    const long time = now();
    const std::pair<std::string, int> key{folder, id};
    if (auto it = _other.find(key); it != _other.end()) {
        // The same steps as for roles, with the shorter lifetime and without an action in the
        // name. One sweep covers traps and drops together.
        it->second.lastUse = time;
    } else if (const std::string base = std::string("plist/") + folder + "/" + std::to_string(id);
               !knownMissing(base, time, kOtherLifetime)) {
        int count = 0;
        if (loadNumbered(base, count)) {
            _other[key] = {time, count, folder};
            _missing.erase(base);
        } else {
            _missing[base] = time;
        }
    }
    for (auto it = _other.begin(); it != _other.end();) {
        if (time - it->second.lastUse >= kOtherLifetime) {
            unloadNumbered("plist/" + it->first.first + "/" + std::to_string(it->first.second), it->second.count);
            it = _other.erase(it);
        } else {
            ++it;
        }
    }
}

void XUnitSheets::useLoadedOnce(const char* folder, int id) {
    const std::pair<std::string, int> key{folder, id};
    if (std::find(_loaded.begin(), _loaded.end(), key) != _loaded.end()) return;
    int count = 0;
    loadNumbered(std::string("plist/") + folder + "/" + std::to_string(id), count, ".pvr.ccz");
    // Recorded whether or not a sheet was found, so the files are looked for only on the first
    // call for each folder and id.
    _loaded.push_back(key);
}

void XUnitSheets::usePet(int id) {
    const std::string base = "plist/pet/" + std::to_string(id);
    if (exists(base + ".plist")) load(base + ".plist", base + ".pvr.ccz");
    const std::pair<std::string, int> key{"pet", id};
    // The load above runs on every call; this check only keeps the list free of duplicates.
    if (std::find(_loaded.begin(), _loaded.end(), key) == _loaded.end()) _loaded.push_back(key);
}

void XUnitSheets::useEffect(const std::string& name) {
    const long time = now();
    if (auto it = _effect.find(name); it != _effect.end()) {
        it->second = time;
        return;
    }
    const std::string plist = "plist/effect/" + name + ".plist";
    // The full plist path is the key here, while the other methods use a base without extension,
    // so the entries in the shared map stay apart.
    if (knownMissing(plist, time, kOtherLifetime)) return;
    if (!exists(plist)) {
        _missing[plist] = time;
        return;
    }
    _missing.erase(plist);
    load(plist);
    // Later calls find this entry and only renew its time, without touching the files.
    _effect[name] = time;
}
