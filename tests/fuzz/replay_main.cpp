// Replays every file of the folders (or the files) given on the command line through the fuzz target, once each.
// An input that runs longer than the time limit (MIREWOOD_REPLAY_SECONDS, 60 by default) ends the replay as a
// failure, naming the input, as libFuzzer's -timeout does.

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

char g_current[4096];

extern "C" void onTimeLimit(int) {
    static const char kText[] = "replay: the time limit ran out on ";
    (void)!write(2, kText, sizeof kText - 1);
    (void)!write(2, g_current, std::strlen(g_current));
    (void)!write(2, "\n", 1);
    std::_Exit(70);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i])) inputs.push_back(entry.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs\n");
        return 1;
    }
    const char* limitText = std::getenv("MIREWOOD_REPLAY_SECONDS");
    const unsigned limit = limitText ? static_cast<unsigned>(std::strtoul(limitText, nullptr, 10)) : 60u;
    std::signal(SIGALRM, onTimeLimit);
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::snprintf(g_current, sizeof g_current, "%s", path.string().c_str());
        if (std::getenv("MIREWOOD_REPLAY_VERBOSE")) std::fprintf(stderr, "replay: %s\n", g_current);
        alarm(limit);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        alarm(0);
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
