#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/core/local_server.h"

// Other players of the local server who go ahead of the own role to the map it is about to enter and stand about
// its way in, each walking two tiles to and fro once a second, so that the role's entry meets them all with their
// name plates on screen. Each plays on a game link of its own; one thread of the test plays them all.

namespace mirewood_test {

class OtherPlayer;

class MapCrowd {
public:
    /// Logs the players in on the map, about the place where its way in from the other sample map arrives; a login
    /// that fails is a test failure.
    MapCrowd(server::LocalServer& local, int players, int map);
    ~MapCrowd();
    MapCrowd(const MapCrowd&) = delete;
    MapCrowd& operator=(const MapCrowd&) = delete;

    /// Sends them all to the map, as a transfer there and its entry, as a client asks for them; `standOn(map)` tells
    /// when every one has entered. A reply that does not come within `wait` of the order fails the test and leaves
    /// the crowd where it was.
    void goTo(int map, std::chrono::steady_clock::duration wait);
    /// True when every player has entered the map.
    bool standOn(int map) const { return _map.load() == map; }
    std::size_t size() const { return _players.size(); }

private:
    struct Walker;
    void play();
    bool move(int map, std::chrono::steady_clock::time_point deadline);
    void walk(Walker& walker);

    std::vector<std::unique_ptr<Walker>> _players;
    std::atomic<int> _map;
    std::mutex _mutex;
    std::condition_variable _ordered;
    int _wanted = 0;
    std::chrono::steady_clock::duration _wait{};
    bool _stop = false;
    std::thread _thread;
};

}  // namespace mirewood_test
