#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finds files through ordered search paths and reads or writes them whole. It knows nothing of windows or drawing,
// so the tables and the tools use it too. Nothing is cached: files unpacked during the run are seen at once.

namespace engine {

class FileUtils {
public:
    static FileUtils* Instance();

    /// The folder that relative search paths are taken from: the app's own files.
    void setResourceRoot(std::string root);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    /// Paths tried in order; a relative one is taken from the resource root, an absolute one as it is.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    /// The writable folder of the app, ending with '/'.
    void setWritablePath(std::string path);
    std::string getWritablePath() const;

    /// The full path of the first match through the search paths; an absolute name is taken as it is. Empty when
    /// nothing matches.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const { return !fullPathForFilename(name).empty(); }
    /// How many names were looked for on the file system since the start, on any thread.
    static std::uint64_t lookupCount();

    /// The whole file found through the search paths; nothing when it is missing or can't be read.
    std::optional<std::string> readText(std::string_view name) const;
    /// The same, empty when missing.
    std::string getStringFromFile(std::string_view name) const { return readText(name).value_or(std::string{}); }
    std::vector<unsigned char> getDataFromFile(std::string_view name) const;

    /// Writes a whole file: into a temporary beside it, then renamed into place. Creates missing folders.
    static bool writeFileAtomically(const std::string& path, std::string_view data);
    /// Reads a file by its real path, not through the search paths.
    static std::optional<std::string> readFileAt(const std::string& path);

private:
    mutable std::mutex _mutex;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

}  // namespace engine
