// A crowd on one map: many players log in, enter the birth village and then, each once a second, start a path of
// two tiles and take its step. Every other player on the map is told of the path; the time from a player's sending
// it to another's receiving it is the move's latency. A third tile of the path carries the second it was sent in
// (the server passes paths on as they are), so that a path that comes late is timed from its own sending. Prints the
// latency's median and 99th percentile, and the processor time that the game's thread spent per second of the run.
//   build/release/bin/crowd_walk_benchmark [--players N] [--seconds S]

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "load_client.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "server/core/local_server.h"
#include "server/core/world.h"

namespace {

using namespace load_benchmark;
constexpr int kMap = 10101;

/// The threads of this process by id.
std::set<pid_t> threads() {
    std::set<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    return ids;
}

/// The nanoseconds a thread of this process has run so far.
long long runTime(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/schedstat");
    long long ns = 0;
    stat >> ns;
    return ns;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct Crowd {
    Crowd(int players, int seconds)
        : sentAt(static_cast<std::size_t>(players) * static_cast<std::size_t>(seconds)),
          seconds(seconds),
          ready(players + 1) {}
    /// When each player sent its path of each second, in nanoseconds of the steady clock.
    std::vector<std::atomic<long long>> sentAt;
    int seconds;
    /// The player's index by its role's id, filled before anyone walks.
    std::map<int, int> indexOf;
    std::mutex mutex;
    std::vector<double> latencyMs;
    std::atomic<int> failed = 0;
    std::barrier<> ready;
};

long long nanos(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

void play(server::LocalServer& local, int index, int seconds, Crowd& crowd) {
    Link link(local.game().port());
    const auto made =
        enterAsNewRole(link, "crowd" + std::to_string(1000 + index), "c" + std::to_string(1000 + index), kMap);
    if (!made) ++crowd.failed;
    {
        std::lock_guard lock(crowd.mutex);
        if (made) crowd.indexOf[made->m_role.m_role_id] = index;
    }
    crowd.ready.arrive_and_wait();  // everyone is on the map
    crowd.ready.arrive_and_wait();  // the walk begins
    if (!made) return;

    std::vector<double> mine;
    const auto read = [&](const std::string& name, const std::string& body) {
        if (name != proto::m_move_walk_path_toc::kName) return false;
        const auto seen = bodyAs<proto::m_move_walk_path_toc>(body);
        const auto who = crowd.indexOf.find(seen.m_role_id);
        const auto& path = seen.m_walk_path.m_path;
        if (who == crowd.indexOf.end() || path.size() != 3 || path[2].m_tx < 0 || path[2].m_tx >= crowd.seconds)
            return false;
        const long long sent =
            crowd.sentAt[static_cast<std::size_t>(who->second * crowd.seconds + path[2].m_tx)].load();
        if (sent > 0) mine.push_back(static_cast<double>(nanos(Clock::now()) - sent) / 1e6);
        return false;
    };
    // Each player walks at its own moment of the second, as a crowd does.
    const int players = static_cast<int>(crowd.sentAt.size()) / seconds;
    const auto start = Clock::now() + std::chrono::milliseconds(1000 * index / players);
    if (!link.readUntil(start, read)) return void(++crowd.failed);
    for (int second = 0; second < seconds; ++second) {
        const auto beat = start + std::chrono::seconds(second);
        const int from = second % 2 ? 19 : 18;
        const int to = second % 2 ? 18 : 19;
        proto::m_move_walk_path_tos path;
        for (const auto& [x, y] : {std::pair{from, 11}, std::pair{to, 11}, std::pair{second, 0}}) {
            proto::p_map_tile tile;
            tile.m_tx = x;
            tile.m_ty = y;
            path.m_walk_path.m_path.push_back(tile);
        }
        crowd.sentAt[static_cast<std::size_t>(index * seconds + second)] = nanos(Clock::now());
        link.send(path);
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = to;
        walk.m_pos.m_ty = 11;
        link.send(walk);
        if (!link.readUntil(beat + std::chrono::seconds(1), read)) return void(++crowd.failed);
    }
    std::lock_guard lock(crowd.mutex);
    crowd.latencyMs.insert(crowd.latencyMs.end(), mine.begin(), mine.end());
}

}  // namespace

int main(int argc, char** argv) {
    int players = 200;
    int seconds = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--players") players = std::atoi(argv[i + 1]);
        if (arg == "--seconds") seconds = std::atoi(argv[i + 1]);
    }
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_CONTENT_DIR);
    engine::FileUtils::Instance()->setSearchPaths({std::string(MIREWOOD_CONTENT_DIR) + "/"});
    const auto folder = std::filesystem::temp_directory_path() / ("mirewood_crowd_" + std::to_string(::getpid()));
    // Every player comes from the loopback address: it may hold all of their links.
    server::LocalServer local(
        {.dataFolder = folder.string(), .links = {.perAddress = static_cast<std::size_t>(std::max(players, 0)) + 16}});
    local.settings().testLineKey = kLineKey;
    local.settings().testLogin = true;
    const auto before = threads();
    if (!local.start()) {
        std::cerr << "crowd_walk_benchmark: the server does not start\n";
        return 1;
    }
    std::vector<pid_t> serverThreads;
    for (const pid_t t : threads())
        if (!before.contains(t)) serverThreads.push_back(t);
    for (int i = 0; i < players; ++i) local.world().addAccount("crowd" + std::to_string(1000 + i), "crowdpass");

    Crowd crowd(players, seconds);
    std::vector<std::thread> playing;
    for (int i = 0; i < players; ++i) playing.emplace_back(play, std::ref(local), i, seconds, std::ref(crowd));
    crowd.ready.arrive_and_wait();
    // The game's thread is the server's thread that works: the web services' wait for requests meanwhile.
    std::map<pid_t, long long> ranBefore;
    for (const pid_t t : serverThreads) ranBefore[t] = runTime(t);
    const auto start = Clock::now();
    crowd.ready.arrive_and_wait();
    for (auto& t : playing) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    long long gameRan = 0;
    for (const pid_t t : serverThreads) gameRan = std::max(gameRan, runTime(t) - ranBefore[t]);
    local.stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::printf(
        "players %d, %d s: moves seen %zu, latency median %.2f ms, 99th percentile %.2f ms; game thread %.1f ms of "
        "processor a second; players that failed %d\n",
        players, seconds, crowd.latencyMs.size(), percentile(crowd.latencyMs, 0.5), percentile(crowd.latencyMs, 0.99),
        static_cast<double>(gameRan) / 1e6 / elapsed, crowd.failed.load());
    return crowd.failed == 0 ? 0 : 1;
}
