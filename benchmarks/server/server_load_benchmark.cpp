// The local server with many clients playing at once, each on a socket of its own: log in, enter the birth village,
// then for the given time walk to and fro, send a heartbeat a second (its round trip is measured) and change its
// settings every two seconds (a write in the database, counted once acknowledged). With --storm, eight more clients
// try wrong passwords at the account service all the while. Prints the heartbeat's median and 99th percentile and
// the writes acknowledged per second. With --full-bag every role starts with a bag of 59 goods and gold, and its
// write every two seconds is a purchase at the general shop instead (one stack and the gold change), whose round
// trip is measured too.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/digest.h"
#include "load_client.h"
#include "net/frame.h"
#include "net/message_factory.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_system_config_change_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "server/core/local_server.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"

namespace {

using namespace load_benchmark;
// The general shop's first goods, 10 gold each, and the types that fill a bag beside it.
constexpr int kShop = 10001;
constexpr int kShopEntry = 1;
constexpr int kFillerType = 90000000;
constexpr int kFillerGoods = server::ItemStore::kBagCells - 1;

struct Results {
    std::mutex mutex;
    std::vector<double> heartbeatMs;
    std::vector<double> purchaseMs;
    std::atomic<long> writes = 0;
    std::atomic<int> failed = 0;
};

/// Fills the role's bag but for one cell and gives it gold for every purchase of the run.
void fillBag(server::World& world, int roleId) {
    world.updateRole(roleId, [](server::Role& role) {
        auto store = server::ItemStore::load(role);
        for (int i = 0; i < kFillerGoods; ++i) store.grant(kFillerType + i, 1 + i);
        store.gold = 1'000'000;
        store.save(role);
    });
}

void play(server::LocalServer& local, int index, Clock::time_point end, bool fullBag, Results& results) {
    Link link(local.game().port());
    const auto made = enterAsNewRole(link, "bench" + std::to_string(1000 + index), "b" + std::to_string(1000 + index),
                                     10101, [&](const proto::m_login_create_role_toc& role) {
                                         if (fullBag) fillBag(local.world(), role.m_role.m_role_id);
                                     });
    if (!made) return void(++results.failed);

    std::vector<double> mine, purchases;
    for (int second = 0; Clock::now() < end; ++second) {
        const auto beat = Clock::now();
        proto::m_move_walk_tos walk;
        walk.m_pos.m_tx = second % 2 ? 19 : 18;
        walk.m_pos.m_ty = 11;
        link.send(walk);
        link.send(proto::m_system_heartbeat_tos{});
        if (!link.waitFor(proto::m_system_heartbeat_toc::kName)) return void(++results.failed);
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - beat).count());
        if (second % 2 == 0 && fullBag) {
            proto::m_shop_buy_tos order;
            order.m_shop_id = kShop;
            order.m_entry_id = kShopEntry;
            order.m_amount = 1;
            order.m_currency = 2;
            const auto asked = Clock::now();
            link.send(order);
            if (!link.waitFor(proto::m_shop_buy_toc::kName)) return void(++results.failed);
            purchases.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
            ++results.writes;
        } else if (second % 2 == 0) {
            proto::m_system_config_change_tos change;
            change.m_config.m_scene_scale = 100;
            change.m_config.m_music_volume = second % 100;
            link.send(change);
            if (!link.waitFor(proto::m_system_config_change_toc::kName)) return void(++results.failed);
            ++results.writes;
        }
        std::this_thread::sleep_until(beat + std::chrono::seconds(1));
    }
    std::lock_guard lock(results.mutex);
    results.heartbeatMs.insert(results.heartbeatMs.end(), mine.begin(), mine.end());
    results.purchaseMs.insert(results.purchaseMs.end(), purchases.begin(), purchases.end());
}

/// Wrong passwords at the account service, as fast as it answers.
void storm(std::uint16_t webPort, const std::string& signingKey, Clock::time_point end, std::atomic<long>& tries) {
    while (Clock::now() < end) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(webPort);
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string account = "bench1000";
            const std::string time = std::to_string(std::time(nullptr));
            char digest[33];
            formatMD5(digest, (signingKey + account + time).c_str());
            const std::string form = "account=" + account + "&password=wrongpass&time=" + time + "&sgin=" + digest;
            const std::string request =
                "POST /logintest.jsp HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(form.size()) + "\r\n\r\n" + form;
            ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
            char buffer[1024];
            while (::recv(s, buffer, sizeof buffer, 0) > 0) {
            }
            ++tries;
        }
        ::close(s);
    }
}

/// The bytes this process has written to files so far (the database and its log, here).
long long bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 100;
    int seconds = 60;
    bool withStorm = false;
    bool fullBag = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--clients" && i + 1 < argc)
            clients = std::atoi(argv[++i]);
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (arg == "--storm")
            withStorm = true;
        else if (arg == "--full-bag")
            fullBag = true;
    }
    engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_CONTENT_DIR);
    engine::FileUtils::Instance()->setSearchPaths({std::string(MIREWOOD_CONTENT_DIR) + "/"});
    const auto folder = std::filesystem::temp_directory_path() / ("mirewood_load_" + std::to_string(::getpid()));
    // Every player comes from the loopback address: it may hold all of their links.
    server::LocalServer local(
        {.dataFolder = folder.string(), .links = {.perAddress = static_cast<std::size_t>(std::max(clients, 0)) + 16}});
    local.settings().testLineKey = kLineKey;
    local.settings().testLogin = true;
    if (!local.start()) {
        std::cerr << "server_load_benchmark: the server does not start\n";
        return 1;
    }
    for (int i = 0; i < clients; ++i) local.world().addAccount("bench" + std::to_string(1000 + i), "benchpass");

    Results results;
    std::atomic<long> tries = 0;
    const long long writtenBefore = bytesWritten();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) threads.emplace_back(play, std::ref(local), i, end, fullBag, std::ref(results));
    if (withStorm) {
        for (int i = 0; i < 8; ++i)
            threads.emplace_back(storm, local.web().port(), local.settings().signingKey, end, std::ref(tries));
    }
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const long long written = bytesWritten() - writtenBefore;
    local.stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    std::printf(
        "clients %d, %d s%s%s: heartbeats %zu, median %.2f ms, 99th percentile %.2f ms; "
        "writes acknowledged %ld (%.1f/s); clients that failed %d; wrong passwords tried %ld\n",
        clients, seconds, withStorm ? " with a wrong-password storm" : "", fullBag ? ", full bags" : "",
        results.heartbeatMs.size(), percentile(results.heartbeatMs, 0.5), percentile(results.heartbeatMs, 0.99),
        results.writes.load(), static_cast<double>(results.writes) / elapsed, results.failed.load(), tries.load());
    if (fullBag)
        std::printf("purchases: median %.2f ms, 99th percentile %.2f ms\n", percentile(results.purchaseMs, 0.5),
                    percentile(results.purchaseMs, 0.99));
    std::printf("bytes written: %lld (%.0f per write acknowledged)\n", written,
                results.writes > 0 ? static_cast<double>(written) / static_cast<double>(results.writes) : 0.0);
    return results.failed == 0 ? 0 : 1;
}
