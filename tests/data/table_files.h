/*
 * Gives tests a throwaway folder of XML tables and a controllable game state. Constructing
 * TableFiles empties the folder and points the engine's resource root and search paths at it, so
 * files must be written after that and before the code under test reads them. Constructing
 * FakeGame installs it as the table context, whose queries then answer from public fields that a
 * test may change at any moment.
 */
#pragma once

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "data/table_context.h"
#include "platform/engine/files/file_utils.h"

// A folder of table files for one test: the search paths point at it while the test runs.
class TableFiles {
public:
    // The process id keeps test processes running side by side apart. Two instances in one process
    // would share the folder, and the second would wipe the first's files, so keep one alive at a
    // time.
    TableFiles() : _root(std::filesystem::temp_directory_path() / ("tables_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "xmllib");
        engine::FileUtils::Instance()->setResourceRoot(_root.string());
        engine::FileUtils::Instance()->setSearchPaths({_root.string()});
    }
    ~TableFiles() { std::filesystem::remove_all(_root); }

    /// Writes "xmllib/" + name.
    void write(const std::string& name, const std::string& content) const {
        engine::FileUtils::writeFileAtomically((_root / "xmllib" / name).string(), content);
    }
    /// A file whose root holds these rows.
    void rows(const std::string& name, const std::string& rows) const {
        write(name, "<?xml version=\"1.0\"?><root>" + rows + "</root>");
    }
    // Removing a name that was never written does nothing.
    void remove(const std::string& name) const { std::filesystem::remove(_root / "xmllib" / name); }

private:
    std::filesystem::path _root;
};

/// A game whose clock, role and bag a test sets; installed while it lives. Local time is UTC.
class FakeGame : public data::TableContext {
public:
    FakeGame() { data::setTableContext(this); }
    // Leaves no context installed, rather than putting back an earlier one, so do not nest
    // instances.
    ~FakeGame() override { data::setTableContext(nullptr); }
    // The installed context is this object's address, so a copy would not be the installed one,
    // yet its destructor would still uninstall it.
    FakeGame(const FakeGame&) = delete;
    FakeGame& operator=(const FakeGame&) = delete;

    long long serverTime() const override { return now; }
    std::tm localTime(long long seconds) const override {
        const auto time = static_cast<std::time_t>(seconds);
        std::tm utc{};
        gmtime_r(&time, &utc);
        return utc;
    }
    bool isTablet() const override { return tablet; }
    int roleLevel() const override { return level; }
    int roleCountry() const override { return country; }
    int mainMissionId() const override { return mainMission; }
    int learnedSkillLevel(int skillId) const override {
        const auto found = skills.find(skillId);
        return found == skills.end() ? 0 : found->second;
    }
    long long bagAmount(int typeId) const override {
        const auto found = bag.find(typeId);
        return found == bag.end() ? 0 : found->second;
    }
    long long silver() const override { return silverHeld; }
    std::optional<std::pair<int, int>> npcTile(int mapId, int npcId) const override {
        const auto found = npcTiles.find({mapId, npcId});
        // Unlike skills and bag items, which count as 0 when absent, an unlisted NPC gives no
        // tile, keeping it distinct from tile (0, 0).
        if (found == npcTiles.end()) return std::nullopt;
        return found->second;
    }

    /// Sets the clock to a UTC date and time.
    void at(int year, int month, int day, int hour, int minute, int second) {
        std::tm date{};
        // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
        date.tm_year = year - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day;
        date.tm_hour = hour;
        date.tm_min = minute;
        date.tm_sec = second;
        // timegm ignores the machine's time zone, matching gmtime_r in localTime, so at(2024, 3,
        // 1, 0, 0, 0) sets 1709251200 everywhere.
        now = static_cast<long long>(timegm(&date));
    }

    long long now = 0;
    bool tablet = false;
    int level = 1;
    int country = 0;
    int mainMission = 0;
    std::map<int, int> skills;
    std::map<int, long long> bag;
    long long silverHeld = 0;
    std::map<std::pair<int, int>, std::pair<int, int>> npcTiles;  // (map, NPC) -> tile
};
