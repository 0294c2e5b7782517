/*
 * Resolves names against an ordered list of folders and reads or writes whole files. The reads by
 * name go through fullPathForFilename and then open the path it found. The methods here that use
 * the folder settings take one mutex, while file contents are read after it is released. A name
 * that is not found gives an empty path, which the readers turn into an empty result.
 */
#include "platform/engine/files/file_utils.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The overload with an error code does not throw: a missing path, a folder or a failed query all
// give false.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Atomic because lookups are counted before the mutex is taken. Relaxed order is enough, as no
// other data depends on the count.
std::atomic<std::uint64_t> g_lookups{0};

// An empty path stays empty, so that an unset folder does not turn into the root folder "/".
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

FileUtils* FileUtils::Instance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(std::string root) {
    std::lock_guard lock(_mutex);
    _resourceRoot = withSlash(std::move(root));
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard lock(_mutex);
    _searchPaths = std::move(paths);
}

void FileUtils::addSearchPath(std::string path, bool front) {
    std::lock_guard lock(_mutex);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), std::move(path));
    } else {
        _searchPaths.push_back(std::move(path));
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

void FileUtils::setWritablePath(std::string path) {
    std::lock_guard lock(_mutex);
    _writablePath = withSlash(std::move(path));
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(_mutex);
    return _writablePath;
}

std::uint64_t FileUtils::lookupCount() {
    return g_lookups.load(std::memory_order_relaxed);
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return {};
    // Counts names, not folders tried: one name sought through five search paths adds 1.
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    const fs::path asked{std::string(name)};
    if (asked.is_absolute()) return isRegularFile(asked) ? asked.string() : std::string{};

    std::lock_guard lock(_mutex);
    const auto tryIn = [&](const fs::path& folder) -> std::string {
        const fs::path candidate = folder / asked;
        // Tidies "." and ".." in the text of the path, without asking the file system.
        return isRegularFile(candidate) ? candidate.lexically_normal().string() : std::string{};
    };
    for (const auto& searchPath : _searchPaths) {
        const fs::path folder{searchPath};
        auto found = tryIn(folder.is_absolute() ? folder : fs::path(_resourceRoot) / folder);
        if (!found.empty()) return found;
    }
    // The root itself is tried only when there are no search paths at all; an unset root then
    // means the current folder.
    if (_searchPaths.empty()) return tryIn(fs::path(_resourceRoot.empty() ? "." : _resourceRoot));
    return {};
}

std::optional<std::string> FileUtils::readFileAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // Only a failed read counts. An empty file leaves this stream good and gives an empty string,
    // not nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    const auto path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readFileAt(path);
}

std::vector<unsigned char> FileUtils::getDataFromFile(std::string_view name) const {
    const auto text = readText(name);
    if (!text) return {};
    return {text->begin(), text->end()};
}

// The target is not touched until the new content is fully written, so a full disk leaves the old
// file as it was.
bool FileUtils::writeFileAtomically(const std::string& path, std::string_view data) {
    const fs::path target{path};
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, opening the temporary
    // fails below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    fs::path temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Pushes buffered bytes out now, so that a write error shows in the check below and not at
        // closing, when nobody would see it.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

}  // namespace engine
