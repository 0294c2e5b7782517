/*
 * Guards a data folder with flock on one lock file and raises a saved role's level. Servers take
 * the lock shared and wait for it, while a command takes it exclusively and gives up at once. A
 * ServedFolder owns the descriptor, and so the lock. raiseRole takes no lock itself, so its caller
 * must hold the one from change meanwhile.
 */
#include "server/core/role_raise.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace server {

namespace {

constexpr const char* kLockFile = "server.lock";

int openLock(const std::string& folder) {
    std::error_code ec;
    // The error is left in ec, not thrown; if the folder is missing, the open below fails and
    // returns -1.
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kLockFile).string();
    // Close-on-exec keeps a program started by this process from inheriting the descriptor and
    // holding the lock on.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

// The source is left with -1, so that only one object closes the descriptor.
ServedFolder::ServedFolder(ServedFolder&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}

ServedFolder& ServedFolder::operator=(ServedFolder&& other) noexcept {
    if (this != &other) {
        if (_descriptor >= 0) ::close(_descriptor);
        _descriptor = std::exchange(other._descriptor, -1);
    }
    return *this;
}

ServedFolder::~ServedFolder() {
    // Closing releases the lock; the file itself stays in the folder.
    if (_descriptor >= 0) ::close(_descriptor);
}

std::optional<ServedFolder> ServedFolder::serve(const std::string& folder) {
    const int descriptor = openLock(folder);
    if (descriptor < 0) return std::nullopt;
    while (::flock(descriptor, LOCK_SH) != 0) {
        // A signal can interrupt the wait, which then starts again; any other error gives up.
        if (errno != EINTR) {
            ::close(descriptor);
            return std::nullopt;
        }
    }
    return ServedFolder(descriptor);
}

std::optional<ServedFolder> ServedFolder::change(const std::string& folder) {
    const int descriptor = openLock(folder);
    if (descriptor < 0) return std::nullopt;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return ServedFolder(descriptor);
}

std::optional<std::string> raiseRole(World& world, const std::string& name, int level) {
    if (level < kLowestRaisedLevel || level > kHighestRaisedLevel)
        return "a level is " + std::to_string(kLowestRaisedLevel) + " to " + std::to_string(kHighestRaisedLevel);
    std::optional<std::int64_t> id;
    {
        // The lookup's transaction ends with this block, before updateRole is called.
        store::Transaction tx(world.database());
        id = tx.prepare("SELECT id FROM roles WHERE name = ?").bind(1, name).oneInteger();
    }
    if (!id) return "there is no role named " + name;
    const bool written = world.updateRole(static_cast<int>(*id), [level](Role& role) {
        role.numbers["level"] = level;
        role.numbers["exp"] = 0;
        role.numbers.erase("hp");  // full at the next login
    });
    if (!written) return "the role could not be written";
    return std::nullopt;
}

}  // namespace server
