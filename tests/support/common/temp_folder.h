#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A folder of a test's own below the system's temporary folder, named for the process and the running test so that
// tests run side by side never share one. It starts empty and goes, with all in it, when the object does.

namespace mirewood_test {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "mirewood");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }
    /// The path ending with '/', as search paths are given.
    std::string searchPath() const { return _path.string() + "/"; }
    /// Writes a file below the folder, making the folders on its way; returns its path.
    std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes) const;

private:
    std::filesystem::path _path;
};

/// The whole file as bytes; empty when it can't be read.
std::string readFile(const std::filesystem::path& path);
/// Writes the bytes as the whole file, making its folders.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace mirewood_test
