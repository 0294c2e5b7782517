#pragma once

#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The sprite sheets of the units: loaded on first use and, for roles, monsters, traps and drops, unloaded after a
// while without use, so that a crowded map does not keep every sheet in memory. Times are whole seconds of the
// clock that a test may set.

/// (resource id, action)
using PlistKey = std::pair<int, int>;

struct PlistCache {
    long lastUse = 0;
    /// Number of numbered sheets; 0: one sheet without a number.
    int count = 0;
    /// The folder of the sheets ("role", "monster", "trap", "dropthing").
    std::string folder;
};

class XUnitSheets {
public:
    static XUnitSheets& Instance();

    static constexpr long kRoleLifetime = 16;
    static constexpr long kOtherLifetime = 6;

    /// Loads the role or monster sheets of (id, action) in `folder` ("role", "monster") when absent, stamps them,
    /// then unloads every entry unused for 16 seconds.
    void useRoleSheets(std::map<PlistKey, PlistCache>& cache, const char* folder, int id, int action);
    void useRole(int id, int action) { useRoleSheets(_role, "role", id, action); }
    void useMonster(int id, int action) { useRoleSheets(_monster, "monster", id, action); }
    /// Traps and drops, keyed by folder and id (a drop may share a trap's id), unloaded after 6 seconds.
    void useOther(const char* folder, int id);
    /// Carts ("biaoche"), gather points ("collect"): numbered sheets with textures, loaded once.
    void useLoadedOnce(const char* folder, int id);
    /// Pets: the one sheet, added again on every build.
    void usePet(int id);

    /// An effect name's sheet "plist/effect/<name>.plist": loaded once, then only stamped.
    void useEffect(const std::string& name);

    /// The clock; a test may hold it.
    static long now();
    static void setNow(long seconds);  // 0 gives the system clock back

    const std::map<PlistKey, PlistCache>& roleCache() const { return _role; }
    const std::map<PlistKey, PlistCache>& monsterCache() const { return _monster; }
    const std::map<std::pair<std::string, int>, PlistCache>& otherCache() const { return _other; }
    const std::map<std::string, long>& effectCache() const { return _effect; }

private:
    XUnitSheets() = default;
    /// Whether the sheets at base were found missing within the last `lifetime` seconds; they are looked for again
    /// after that, as a pack may have brought them meanwhile.
    bool knownMissing(const std::string& base, long time, long lifetime) const;

    std::map<PlistKey, PlistCache> _role;
    std::map<PlistKey, PlistCache> _monster;
    std::map<std::pair<std::string, int>, PlistCache> _other;
    /// Loaded cart, gather-point and pet sheets, keyed by folder and id so that equal ids of two folders differ.
    std::vector<std::pair<std::string, int>> _loaded;
    std::map<std::string, long> _effect;
    std::map<std::string, long> _missing;  // sheet bases not found, with the time they were looked for
};
