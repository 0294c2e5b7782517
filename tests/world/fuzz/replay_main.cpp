// Replays the files of the given folders or the given files through the fuzz target, for builds without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Counts the inputs handed to the target, since the exit code depends on it.
    int replayed = 0;
    const auto replay = [&](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The target's result is not looked at: a failing input shows by ending the process during
        // this call.
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++replayed;
    };
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            // Only the folder's own files are taken; subfolders are not entered.
            for (const auto& entry : fs::directory_iterator(argv[i])) {
                if (entry.is_regular_file()) replay(entry.path());
            }
        } else {
            replay(argv[i]);
        }
    }
    std::cout << "replayed " << replayed << " inputs\n";
    // No arguments or only empty folders give exit code 1, so a run that tested nothing does not
    // pass.
    return replayed > 0 ? 0 : 1;
}
