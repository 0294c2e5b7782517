#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// The updater's slow disk work, away from the main thread: unpacking a downloaded pack into the writable folder and
// copying the files of one folder into another. One job runs at a time on a worker thread of its own; the main
// thread polls the done and failed flags, the two counts and the name of the file in hand.
//
// An unpack refuses the whole archive when an entry's name could leave the target folder or would replace a login
// record, the updater's own lists or the deployment settings, when an entry can't be read whole or its checksum is
// wrong, when a write falls short, when its entries add up to more than the unpack limit, and when the archive's
// SHA-256 digest differs from the one expected. Entries are streamed in bounded pieces into a folder of their own
// and moved into place once all are whole, so a refused pack installs nothing; only plain files and folders are
// made.

namespace game {

class file_system {
public:
    static file_system* Instance();
    ~file_system();

    /// Starts the unpack job (waiting for an earlier job to end first) and returns true. A non-empty digest is
    /// checked before anything is unpacked.
    bool zip_decode(const std::string& archive, const std::string& target, const std::string& sha256 = {});
    bool folder_copy(const std::string& source, const std::string& destination);

    /// With a name: sets the current name and returns an empty text. Without: the current name.
    std::string get_cur_filename(const char* name);
    void unzip_callback(const std::string& name);
    void folder_copy_callback(const std::string& name);

    /// Unpacks on the calling thread; true on success.
    bool unzip(const std::string& archive, const std::string& target, const std::string& sha256 = {});
    /// unzip, then on success deletes the archive and sets unpack done; on failure deletes it and sets unpack failed.
    bool _unzip(const std::string& archive, const std::string& target, const std::string& sha256 = {});
    bool file_copy(const std::string& source, const std::string& destination);
    bool _file_copy(const std::string& source, const std::string& destination);

    void folder_remove(const std::string& path, bool keepRoot);
    bool folder_clear(const std::string& path);

    /// Waits for the running job to end.
    void wait();

    /// The most that the entries of one archive may add up to, unpacked.
    static constexpr std::uint64_t kDefaultUnpackLimit = std::uint64_t{512} << 20;
    void setUnpackLimit(std::uint64_t bytes) { _unpackLimit = bytes; }

    bool unpackDone() const { return _unpackDone.load(); }
    bool unpackFailed() const { return _unpackFailed.load(); }
    /// The last unpack was refused because the archive's digest differs from the one expected.
    bool digestRefused() const { return _digestRefused.load(); }
    bool copyDone() const { return _copyDone.load(); }
    int doneCount() const { return _doneCount.load(); }
    int totalCount() const { return _totalCount.load(); }

    /// Names an entry may not have: files of the writable folder that belong to the shell, not to packs.
    static bool isReservedEntry(const std::string& name);
    /// The hex SHA-256 digest of a file; empty when it can't be read.
    static std::string fileSha256(const std::string& path);

private:
    std::string _currentName;
    std::mutex _mutex;
    std::string _copySource;
    std::string _copyDestination;
    std::string _archive;
    std::string _target;
    std::string _digest;
    std::atomic<bool> _unpackDone{false};
    std::atomic<bool> _unpackFailed{false};
    std::atomic<bool> _digestRefused{false};
    std::atomic<bool> _copyDone{false};
    std::atomic<int> _doneCount{0};
    std::atomic<int> _totalCount{1};
    std::atomic<std::uint64_t> _unpackLimit{kDefaultUnpackLimit};
    std::thread _worker;
};

}  // namespace game
