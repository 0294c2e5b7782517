/*
 * Unpacks zip packs and copies folders on a single worker thread, with a count and a current name
 * to show progress. zip_decode and folder_copy first wait for the job before, then store their
 * arguments and start _unzip or _file_copy, which set the outcome flags at the end. unzip works in
 * stages: it compares the digest, looks at every entry, writes all of them to a staging folder and
 * only then moves them into the target. A failure before the move leaves the target's existing
 * files as they were.
 */
#include "app/core/pack_file_system.h"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/settings/deployment_settings.h"
#include "foundation/safe_path.h"
#include "platform/engine/zip/zip_reader.h"

namespace fs = std::filesystem;

namespace game {

namespace {

// Hashing and unpacking go through a buffer of 64 KiB, so their memory use does not grow with the
// file.
constexpr std::size_t kPiece = std::size_t{64} * 1024;
// Stands in for the total while a folder is copied, since file_copy does not count the files
// beforehand.
constexpr int kCopyEstimate = 12000;
// Where an unpack puts its entries, below the target, until all of them are whole.
constexpr const char* kStagingFolder = ".unpacking";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool endsWith(const std::string& s, const std::string& tail) {
    // The size is compared first, since the subtraction would wrap around for a text shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// True when a folder on the way to the path (below the target) or the path itself is a link: nothing is written
/// through one.
bool passesThroughLink(const std::string& target, const std::string& relative) {
    // For "a/b.txt" this looks at "a" and then at "a/b.txt" below the target. symlink_status
    // examines the link itself instead of what it leads to, and a part that does not exist yet is
    // no link.
    fs::path at(target);
    for (const auto& part : fs::path(relative)) {
        at /= part;
        std::error_code ec;
        if (fs::is_symlink(fs::symlink_status(at, ec))) return true;
    }
    return false;
}

bool makeFolders(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    // The state on disk decides, not the result of create_directories, which is also false when
    // the folder was there already.
    return fs::is_directory(folder, ec);
}

/// Streams the open entry into the file; false on a read error, a short write or a size other than announced.
bool writeEntry(engine::ZipReader& zip, const std::string& path, std::uint64_t expected) {
    FilePtr out(std::fopen(path.c_str(), "wb"));
    if (!out) return false;
    std::vector<char> piece(kPiece);
    std::uint64_t written = 0;
    for (;;) {
        const std::int64_t n = zip.readCurrentEntry(piece.data(), piece.size());
        if (n < 0) return false;
        if (n == 0) break;
        if (std::fwrite(piece.data(), 1, static_cast<std::size_t>(n), out.get()) != static_cast<std::size_t>(n)) {
            return false;
        }
        written += static_cast<std::uint64_t>(n);
        // unzip adds up the announced sizes for its limit, so an entry must not exceed its own.
        // One that does is stopped at most one piece past the announced size.
        if (written > expected) return false;
    }
    // release() gives up ownership first, or the file would be closed twice. The result of fclose
    // counts because buffered bytes may reach the disk only then, and that write can fail.
    return std::fclose(out.release()) == 0 && written == expected;
}

}  // namespace

file_system* file_system::Instance() {
    static file_system instance;
    return &instance;
}

file_system::~file_system() {
    // Destroying a std::thread that is still joinable ends the program, so the job has to finish
    // first.
    wait();
}

void file_system::wait() {
    // Does nothing when no job was started or the last one is already joined, so it can be called
    // repeatedly. The worker itself must not call it, as a thread can't join itself.
    if (_worker.joinable()) _worker.join();
}

// Keeps a pack from replacing the app's own records, such as the login files. Expects the plain
// form of the name: "gameinfo.dat" is reserved, while "a/gameinfo.dat" is not.
bool file_system::isReservedEntry(const std::string& name) {
    if (name.find('/') != std::string::npos) return false;  // only the writable folder's own level holds them
    return name == "accountinfo.dat" || name == "gameinfo.dat" || endsWith(name, "_login.dat") ||
           endsWith(name, ".server") || endsWith(name, ".local") || endsWith(name, ".conf") ||
           name == "skipVideoLogin" || name == "deployment.conf";
}

// Gives 64 lowercase hex digits, or an empty text when the file can't be opened or read. An empty
// result never equals the digest unzip expects, so an unreadable archive is refused there.
std::string file_system::fileSha256(const std::string& path) {
    FilePtr in(std::fopen(path.c_str(), "rb"));
    if (!in) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    std::vector<unsigned char> piece(kPiece);
    std::size_t n = 0;
    while ((n = std::fread(piece.data(), 1, piece.size(), in.get())) > 0) {
        EVP_DigestUpdate(ctx.get(), piece.data(), n);
    }
    // fread returns 0 both at the end and on an error; without this check a file read halfway
    // would get a digest.
    if (std::ferror(in.get())) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool file_system::zip_decode(const std::string& archive, const std::string& target, const std::string& sha256) {
    // Has to come before the assignments: a running job refers to these same members, and a
    // joinable thread must not be assigned over. The caller is blocked until that job ends.
    wait();
    _archive = archive;
    _target = target;
    _digest = sha256;
    _unpackDone = false;
    _unpackFailed = false;
    _digestRefused = false;
    _worker = std::thread([this] { _unzip(_archive, _target, _digest); });
    // Tells only that the job was started; the outcome shows later in the flags that _unzip sets.
    return true;
}

bool file_system::folder_copy(const std::string& source, const std::string& destination) {
    // Shares the worker with zip_decode, so a copy and an unpack never run at the same time.
    wait();
    _copySource = source;
    _copyDestination = destination;
    _copyDone = false;
    _worker = std::thread([this] { _file_copy(_copySource, _copyDestination); });
    return true;
}

// Sets and reads in one method: a name is stored and answered with an empty text, while null asks
// for the stored name. The lock is needed because the worker stores names while another thread may
// ask.
std::string file_system::get_cur_filename(const char* name) {
    std::lock_guard lock(_mutex);
    if (name) {
        _currentName = name;
        return {};
    }
    return _currentName;
}

void file_system::unzip_callback(const std::string& name) {
    ++_doneCount;
    get_cur_filename(name.c_str());
}

void file_system::folder_copy_callback(const std::string& name) {
    ++_doneCount;
    get_cur_filename(name.c_str());
}

bool file_system::unzip(const std::string& archive, const std::string& targetFolder, const std::string& sha256) {
    _digestRefused = false;
    // An empty digest skips the check. The comparison is exact, so the expected digest has to be
    // in lowercase.
    if (!sha256.empty() && fileSha256(archive) != sha256) {
        _digestRefused = true;
        return false;
    }
    auto zip = engine::ZipReader::open(archive);
    if (!zip) return false;
    std::string target = targetFolder;
    if (!target.empty() && target.back() != '/') target += '/';

    // Every entry is looked at before anything is written: its name, where it would land, and the size of all.
    struct Entry {
        std::string name;
        bool folder;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (bool more = zip->goToFirstEntry(); more; more = zip->goToNextEntry()) {
        const auto info = zip->currentEntryInfo();
        if (!info) return false;
        // Every check and every write sees the name in its plain form: "./accountinfo.dat" is the account file.
        Entry entry{normalizedRelativePath(info->name), info->isDirectory};
        // A single unacceptable entry refuses the whole archive while nothing has been written.
        // The staging folder's name is barred as the first part, as such an entry would land among
        // the files being staged.
        if (entry.name.empty() || isReservedEntry(entry.name) || passesThroughLink(target, entry.name) ||
            fs::path(entry.name).begin()->string() == kStagingFolder) {
            return false;
        }
        std::error_code ec;
        // A file can't be renamed over an existing folder, so this conflict is found here and not
        // halfway through the move.
        if (!entry.folder && fs::is_directory(target + entry.name, ec)) return false;
        total += info->uncompressedSize;
        if (total > _unpackLimit) return false;
        entries.push_back(std::move(entry));
    }

    // The entries go into a folder of their own and move into place only when every one of them came out whole.
    const std::string staging = target + kStagingFolder + "/";
    std::error_code ec;
    // Clears what an interrupted unpack may have left, so that no stale file is mixed in.
    fs::remove_all(staging, ec);
    const auto refuse = [&] {
        fs::remove_all(staging, ec);
        return false;
    };
    if (!makeFolders(staging)) return refuse();
    _totalCount = static_cast<int>(zip->globalInfo().entryCount);
    _doneCount = 0;
    std::size_t at = 0;
    // The second pass visits the entries in the order of the first, so the index pairs each with
    // its checked name. It advances in the loop header, which keeps the pairing when a folder
    // entry uses continue.
    for (bool more = zip->goToFirstEntry(); more; more = zip->goToNextEntry(), ++at) {
        const auto info = zip->currentEntryInfo();
        if (!info || at >= entries.size() || !zip->openCurrentEntry()) return refuse();
        const std::string full = staging + entries[at].name;
        if (entries[at].folder) {
            if (!makeFolders(full) || !zip->closeCurrentEntry()) return refuse();
            continue;
        }
        const auto slash = full.rfind('/');
        if (slash != std::string::npos && !makeFolders(full.substr(0, slash))) return refuse();
        // Catches a clash within the archive itself: after "a/b" has created the folder "a", a
        // file entry "a" can't be written.
        if (fs::is_directory(full, ec)) return refuse();
        if (!writeEntry(*zip, full, info->uncompressedSize) || !zip->closeCurrentEntry()) return refuse();
        unzip_callback(info->name);
    }
    bool moved = true;
    for (const Entry& entry : entries) {
        const std::string to = target + entry.name;
        if (entry.folder) {
            // makeFolders stands first so that it runs even after an earlier failure; the other
            // way round, && would skip it.
            moved = makeFolders(to) && moved;
            continue;
        }
        const auto slash = to.rfind('/');
        if (slash != std::string::npos && !makeFolders(to.substr(0, slash))) {
            moved = false;
            continue;
        }
        // Replaces a file of the same name. A failure is noted and the loop goes on, so the
        // remaining entries are still moved though the result is false.
        fs::rename(staging + entry.name, to, ec);
        if (ec) moved = false;
    }
    fs::remove_all(staging, ec);
    return moved;
}

bool file_system::_unzip(const std::string& archive, const std::string& target, const std::string& sha256) {
    const bool ok = unzip(archive, target, sha256);
    // The worker is done with the archive here, as unzip has closed its reader on return. The
    // outcome flags are set only after the removal.
    std::error_code ec;
    // A damaged or refused archive is of no further use: the next attempt fetches the pack again.
    fs::remove(archive, ec);
    if (ok) {
        _unpackDone = true;
    } else {
        _unpackFailed = true;
    }
    return ok;
}

bool file_system::file_copy(const std::string& source, const std::string& destination) {
    if (!makeFolders(destination)) return false;
    std::error_code ec;
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        // Copies only the files directly in the source; subfolders are passed over.
        if (!entry.is_regular_file(ec)) continue;
        folder_copy_callback(entry.path().string());
        fs::copy_file(entry.path(), fs::path(destination) / entry.path().filename(),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) ok = false;
    }
    // A source folder that can't be opened gives a loop without a single turn, and only the error
    // code then tells it from an empty folder.
    return ok && !ec;
}

bool file_system::_file_copy(const std::string& source, const std::string& destination) {
    _totalCount = kCopyEstimate;
    _doneCount = 0;
    const bool ok = file_copy(source, destination);
    // Says that the copy has ended, whether or not every file came over.
    _copyDone = true;
    return ok;
}

void file_system::folder_remove(const std::string& path, bool keepRoot) {
    std::error_code ec;
    // Looks at the path itself without following a link, so a link whose destination is gone still
    // counts as present and can be removed.
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    if (keepRoot) {
        for (const auto& entry : fs::directory_iterator(path, ec)) fs::remove_all(entry.path(), ec);
    } else {
        fs::remove_all(path, ec);
    }
}

bool file_system::folder_clear(const std::string& path) {
    folder_remove(path, true);
    return true;
}

}  // namespace game
