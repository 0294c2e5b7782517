// Resident memory of the assembled game over many map changes against the local server: after 50 changes between
// the birth village and the field it stays within 5 % of what it was after 5, once the caches have filled. It prints
// the resident size before the first change and after every tenth, and how long a change took from the request to
// the own role standing on the new map.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/shell/game.h"
#include "journeys/journey_fixture.h"
#include "monkey/content_problems.h"
#include "monkey/map_jumps.h"
#include "monkey/road.h"
#include "net/send.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_tos.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/core/world.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer holds freed memory back and keeps shadow memory of its own: the figure only means something without.
constexpr bool kMeasures = false;
#else
constexpr bool kMeasures = true;
#endif

constexpr int kChangeFrames = 24 * 30;
/// Frames on each map after its entry: the tiles, the units' sheets and the HUD's splash settle.
constexpr int kSettleFrames = 48;

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

bool standsOn(int map) {
    return XWorld::Instance()->_mapId == map && XWorld::Instance()->_mapReady &&
           ObjectManager::Instance()->getMyCharacter() != nullptr;
}

TEST(Memory, FiftyMapChangesKeepResidentMemoryWithinFivePercentOfFive) {
#if defined(__SANITIZE_THREAD__)
    // The soak run plays the map changes' threads under the thread checker; here it would take minutes to measure
    // nothing.
    GTEST_SKIP() << "measured in the release build, checked for leaks in the address-sanitizer build";
#endif
    ::setenv("LP_NUM_THREADS", "1", 0);
    JourneyFixture journey;
    ASSERT_TRUE(journey.launchToLogin());
    Driver& driver = journey.driver();
    ContentProblems problems;
    RoadIntoPlay road(journey);
    ASSERT_TRUE(road.walk());
    ASSERT_TRUE(driver.waitFor([] { return standsOn(kVillage); }, kChangeFrames, "the birth village"));
    driver.step(kSettleFrames);

    const auto mebibytes = [](long bytes) { return double(bytes) / (1 << 20); };
    std::printf("resident memory before the first map change %.1f MiB\n", mebibytes(residentBytes()));
    std::vector<double> changeMilliseconds;
    long afterFive = 0;
    long afterFifty = 0;
    for (int change = 1; change <= 50; ++change) {
        const auto requested = std::chrono::steady_clock::now();
        const int target = jumpToTheOtherMap();
        ASSERT_TRUE(driver.waitFor([&] { return standsOn(target); }, kChangeFrames,
                                   "map " + std::to_string(target) + " at change " + std::to_string(change)));
        changeMilliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requested).count());
        driver.step(kSettleFrames);
        if (change == 5) afterFive = residentBytes();
        if (change == 50) afterFifty = residentBytes();
        if (change % 10 == 0) {
            std::printf("resident memory after %d map changes %.1f MiB\n", change, mebibytes(residentBytes()));
        }
    }
    std::sort(changeMilliseconds.begin(), changeMilliseconds.end());
    std::printf("a map change took %.0f ms at the median, %.0f ms at the least and %.0f ms at the most\n",
                changeMilliseconds[changeMilliseconds.size() / 2], changeMilliseconds.front(),
                changeMilliseconds.back());

    const double growth = double(afterFifty - afterFive) / double(afterFive);
    std::printf("resident memory after 5 map changes %.1f MiB, after 50 %.1f MiB (%+.2f %%)\n", mebibytes(afterFive),
                mebibytes(afterFifty), growth * 100);
    problems.print();
    RecordProperty("resident_after_5", std::to_string(afterFive));
    RecordProperty("resident_after_50", std::to_string(afterFifty));
    if (kMeasures) {
        EXPECT_LE(growth, 0.05);
    }
}

}  // namespace
}  // namespace mirewood_test
