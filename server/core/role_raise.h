#pragma once

#include <optional>
#include <string>

#include "server/core/world.h"

// Raising a role of the saved world by name, so that the later features can be tried without playing up to them:
// `mirewood-server raise-role NAME LEVEL`. It works on the database while no server serves it, since a serving
// server keeps its players' levels in memory and writes them back over the raised one. A serving server holds its
// data folder's lock file shared (ServedFolder); the command takes it alone, and refuses while a server holds it.

namespace server {

/// The lock file of a data folder, held while this object lives.
class ServedFolder {
public:
    ServedFolder() = default;
    ServedFolder(ServedFolder&& other) noexcept;
    ServedFolder& operator=(ServedFolder&& other) noexcept;
    ~ServedFolder();

    /// Held shared, by a serving server: waits while a command holds it alone. Nothing when the folder has no lock
    /// file and none can be made.
    static std::optional<ServedFolder> serve(const std::string& folder);
    /// Held alone, by a command: nothing while a server serves the folder.
    static std::optional<ServedFolder> change(const std::string& folder);

private:
    explicit ServedFolder(int descriptor) : _descriptor(descriptor) {}
    int _descriptor = -1;
};

/// The levels a role may be raised to.
inline constexpr int kLowestRaisedLevel = 1;
inline constexpr int kHighestRaisedLevel = 100;

/// Sets the level of the role of that name; its experience begins the level afresh and its health is full. Returns
/// why it could not, in words for the person who asked, or nothing when it is done.
std::optional<std::string> raiseRole(World& world, const std::string& name, int level);

}  // namespace server
