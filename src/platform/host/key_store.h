#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Named secrets kept in one file that only the user may read or write (mode 0600): what a phone keeps in its key
// store. Each change rewrites the file whole, through a temporary file of the same mode.

namespace host {

class KeyStore {
public:
    explicit KeyStore(std::string path);

    std::optional<std::string> get(std::string_view name) const;
    /// False when the file could not be written; the value is then not kept.
    bool set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);

    const std::string& path() const { return _path; }

private:
    void load();
    bool save(const std::map<std::string, std::string, std::less<>>& entries) const;

    std::string _path;
    std::map<std::string, std::string, std::less<>> _entries;
};

}  // namespace host
