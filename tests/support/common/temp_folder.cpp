/*
 * Gives a test its own folder and whole-file access in binary mode. The constructor settles the
 * path, write() builds on it and the destructor deletes by it.
 */
#include "support/common/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace mirewood_test {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    std::string name = std::string(prefix) + "_" + std::to_string(::getpid());
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("_") + test->test_suite_name() + "_" + test->name();
    }
    // A suite called "Sizes/Fit" would otherwise make nested folders, of which the destructor
    // removes just the innermost.
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
    _path = fs::temp_directory_path() / name;
    std::error_code error;
    // A killed run can leave a folder behind, and process ids come round again.
    fs::remove_all(_path, error);
    fs::create_directories(_path);
}

TempFolder::~TempFolder() {
    std::error_code error;
    // Throwing from a destructor would end the program, hence the error_code overload.
    fs::remove_all(_path, error);
}

fs::path TempFolder::write(const fs::path& name, std::string_view bytes) const {
    const fs::path file = _path / name;
    writeFile(file, bytes);
    return file;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace mirewood_test
