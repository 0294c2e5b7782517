#pragma once

#include <string>

// The app's three folders, each ending with "/": the writable one (packs, unpacked files, login records), the cache
// and the external one (where a new account's screenshot is saved). Filled from the Java side at launch.

struct XXFile {
    std::string writable;
    std::string cache;
    std::string external;

    /// Asks the Java side for the three folders; a missing answer gives "/".
    void init();
    /// Sets them directly (a test, or a launch that knows them); a "/" is added to each.
    void set(const std::string& writableFolder, const std::string& cacheFolder, const std::string& externalFolder);
};

extern XXFile __xxfile;  // NOLINT(bugprone-reserved-identifier): the name its callers use
