#pragma once

#include <ctime>
#include <optional>
#include <utility>

// What the tables ask of the running game: the clock, the own role, its bag and the world's map files. The shell
// fills it at launch; until then, and in tests, a default answers with the system clock and an empty role.

namespace data {

class TableContext {
public:
    virtual ~TableContext() = default;

    /// The server's time in seconds since 1970.
    virtual long long serverTime() const;
    /// That time as a local date and time of day.
    virtual std::tm localTime(long long seconds) const;
    /// Whether the device is a tablet (the configuration's default scene scale depends on it).
    virtual bool isTablet() const { return false; }

    virtual int roleLevel() const { return 0; }
    /// 0 none, 1 to 3.
    virtual int roleCountry() const { return 0; }
    virtual int mainMissionId() const { return 0; }
    /// The level at which the own role has learned the skill, 0 when it has not.
    virtual int learnedSkillLevel(int /*skillId*/) const { return 0; }
    /// How many goods of that item type the bag holds.
    virtual long long bagAmount(int /*typeId*/) const { return 0; }
    virtual long long silver() const { return 0; }
    /// The tile of the NPC in that map's file, when the map file holds it.
    virtual std::optional<std::pair<int, int>> npcTile(int /*mapId*/, int /*npcId*/) const { return std::nullopt; }
};

/// The context in use.
const TableContext& tableContext();
/// Installs a context that outlives its use; nullptr restores the default.
void setTableContext(const TableContext* context);

}  // namespace data
