/*
 * Packs the login state of one shared object into three small binary files and reads it back. The
 * paths start with __xxfile.writable, so the folders have to be filled in before a load or save,
 * and _account has to be set before the login record is used, because it names that file. Each
 * load checks the file's size before it reads at fixed offsets, and leaves the stored fields as
 * they are when the file is absent or too short. The password passes through protectPassword on
 * its way out and revealPassword on its way in.
 */
#include "app/core/login_info.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "app/core/folders.h"
#include "foundation/digest.h"
#include "foundation/safe_path.h"
#include "platform/engine/files/file_utils.h"
#include "platform/host/key_store.h"

namespace {

// Two 4-byte flags, then the account and the password field of 24 bytes each: 4 + 4 + 24 + 24.
constexpr std::size_t kAccountFileSize = 56;
// A 24-byte text, a 4-byte number and two single-byte flags: 24 + 4 + 1 + 1.
constexpr std::size_t kGameInfoSize = 30;
constexpr std::size_t kRecordSize = 16;
constexpr const char* kPasswordKeyPrefix = "login.password.";

// Writes the low byte first whatever the machine's own order: 258 becomes 02 01 00 00. The shifts
// work on the unsigned value, so negative numbers come through getInt unchanged.
void putInt(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller makes sure that four bytes exist from the offset on. The cast to unsigned char keeps
// a byte such as 0xFF from being widened to a negative number that would fill the higher bits.
std::int32_t getInt(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

// A longer text is cut to 24 bytes, and one of exactly 24 has no zero byte after it; getText then
// takes the whole field.
void putText(std::string& out, const std::string& text) {
    std::string field = text.substr(0, XLoginInfo::kTextWidth);
    field.resize(XLoginInfo::kTextWidth, '\0');
    out += field;
}

std::string getText(const std::string& in, std::size_t at) {
    const std::string field = in.substr(at, XLoginInfo::kTextWidth);
    return field.substr(0, field.find('\0'));
}

std::string writablePath(const std::string& name) {
    return __xxfile.writable + name;
}

std::string randomHandle() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string handle;
    for (int i = 0; i < 16; ++i) handle += kHex[source() & 15];
    return handle;
}

bool isSafeAccountChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '@' || c == '.' ||
           c == '_' || c == '-';
}

/// The account as it can stand in a file name: itself when it is made of safe characters, else "~" and its digest.
std::string safeAccountName(const std::string& account) {
    // "." and ".." consist of allowed characters but name folders, so they go the digest way, as
    // does an empty account.
    bool safe = !account.empty() && account != "." && account != "..";
    for (const char c : account) safe = safe && isSafeAccountChar(c);
    if (safe) return account;
    char digest[33];
    formatMD5(digest, account.c_str());
    // "~" is not an allowed account character, so a digest name can't equal the plain name of
    // another account.
    return std::string("~") + digest;
}

}  // namespace

XLoginInfo* XLoginInfo::Instance() {
    static XLoginInfo info;
    return &info;
}

void XLoginInfo::start() {
    loadGameInfo();
}

std::string XLoginInfo::loginFileName(const std::string& account) {
    return (safeAccountName(account) + "_login.dat").substr(0, 62);
}

std::string XLoginInfo::screenshotFileName(const std::string& account) {
    return safeAccountName(account) + ".png";
}

void XLoginInfo::chooseServer(const XServer& server) {
    _server = server;
}

// ---- The password field.

std::string XLoginInfo::protectPassword(const std::string& previousField, bool remember) {
    // The handle of the previous file goes, whatever is kept now.
    if (_keyStore && !previousField.empty() && static_cast<unsigned char>(previousField[0]) == kProtectedMarker) {
        // Dropping the old entry first keeps the key store from gathering passwords that no file
        // points to any more, also when the player has just chosen not to be remembered.
        _keyStore->remove(kPasswordKeyPrefix + previousField.substr(1, previousField.find('\0', 1) - 1));
    }
    std::string field;
    if (remember && _keyStore && !_password.empty()) {
        const std::string handle = randomHandle();
        // The handle is written only once the store has taken the password. Otherwise the field
        // stays all zeros, which revealPassword reads as no password.
        if (_keyStore->set(kPasswordKeyPrefix + handle, _password)) {
            field += static_cast<char>(kProtectedMarker);
            field += handle;
        }
    }
    // The marker and 16 hex digits take 17 of the 24 bytes; the zeros that follow end the handle
    // when it is read back.
    field.resize(kTextWidth, '\0');
    return field;
}

// The first byte decides: zero means no password, the marker means a handle to look up, and
// anything else is a password in clear. A handle that the store no longer knows gives an empty
// password.
std::string XLoginInfo::revealPassword(const std::string& field) const {
    if (field.empty() || field[0] == '\0') return {};
    if (static_cast<unsigned char>(field[0]) != kProtectedMarker) return field.substr(0, field.find('\0'));
    if (!_keyStore) return {};
    const std::string handle = field.substr(1, field.find('\0', 1) - 1);
    return _keyStore->get(kPasswordKeyPrefix + handle).value_or(std::string{});
}

// ---- "accountinfo.dat".

void XLoginInfo::saveAccounInfo(bool rememberAccount, bool rememberPassword) {
    const std::string path = writablePath("accountinfo.dat");
    const auto previous = engine::FileUtils::readFileAt(path);
    // The password field starts after the two flags and the account, at 4 + 4 + 24 = 32. It has to
    // be read before the new file replaces it, because it holds the only link to the old key store
    // entry.
    const std::string previousField =
        previous && previous->size() >= kAccountFileSize ? previous->substr(32, kTextWidth) : std::string{};
    std::string out;
    putInt(out, rememberAccount ? 1 : 0);
    putInt(out, rememberPassword ? 1 : 0);
    // An account the player chose not to keep is not written.
    putText(out, rememberAccount ? _account : std::string{});
    out += protectPassword(previousField, rememberPassword);
    engine::FileUtils::writeFileAtomically(path, out);
}

void XLoginInfo::loadAccountInfo(bool& rememberAccount, bool& rememberPassword) {
    const auto data = engine::FileUtils::readFileAt(writablePath("accountinfo.dat"));
    if (!data || data->size() < kAccountFileSize) {
        // Without a usable file both choices start switched on, and _account and _password keep
        // their values.
        rememberAccount = true;
        rememberPassword = true;
        return;
    }
    rememberAccount = getInt(*data, 0) == 1;
    rememberPassword = getInt(*data, 4) == 1;
    _account = getText(*data, 8);
    // Only what the player chose to keep is filled in again.
    _password = rememberPassword ? revealPassword(data->substr(32, kTextWidth)) : std::string{};
}

// ---- "<account>_login.dat".

void XLoginInfo::saveLoginInfo() {
    std::string out;
    putInt(out, _lastArea);
    putInt(out, _lastServer);
    // The public count may hold any number, so it is held between 0 and 10 before it indexes the
    // array and goes into the file.
    const int count = std::clamp(_rememberedCount, 0, kMaxRemembered);
    putInt(out, count);
    for (int i = 0; i < count; ++i) {
        const auto& r = _remembered[static_cast<std::size_t>(i)];
        putInt(out, r.areaId);
        putInt(out, r.serverId);
        putInt(out, r.hasRole);
        putInt(out, r.reserved);
    }
    engine::FileUtils::writeFileAtomically(writablePath(loginFileName(_account)), out);
}

void XLoginInfo::loadLoginInfo() {
    const auto data = engine::FileUtils::readFileAt(writablePath(loginFileName(_account)));
    // Twelve bytes hold the area, the server and the count. A shorter file must stop here, as the
    // subtraction below would wrap around on an unsigned size.
    if (!data || data->size() < 12) return;
    _lastArea = getInt(*data, 0);
    _lastServer = getInt(*data, 4);
    // As many records as claimed, at most ten, and no more than the file holds.
    const int present = static_cast<int>((data->size() - 12) / kRecordSize);
    // A file of 65 bytes has room for (65 - 12) / 16 = 3 whole records, so a claimed count of 7
    // becomes 3 and a negative one becomes 0.
    _rememberedCount = std::clamp(getInt(*data, 8), 0, std::min(kMaxRemembered, present));
    for (int i = 0; i < _rememberedCount; ++i) {
        const std::size_t at = 12 + kRecordSize * static_cast<std::size_t>(i);
        _remembered[static_cast<std::size_t>(i)] = {getInt(*data, at), getInt(*data, at + 4), getInt(*data, at + 8),
                                                    getInt(*data, at + 12)};
    }
}

// ---- "gameinfo.dat".

void XLoginInfo::saveGameInfo() {
    // Flags written before the file was read would replace those of the last run.
    if (!_gameInfoLoaded) {
        const std::uint8_t notice = _updateNotice;
        const std::uint8_t rate = _rate;
        loadGameInfo();
        // loadGameInfo has just overwritten both flags, so the larger of the kept and the loaded
        // value is taken: 1 in memory and 0 in the file gives 1, and so does the reverse.
        _updateNotice = std::max(notice, _updateNotice);
        _rate = std::max(rate, _rate);
    }
    std::string out;
    putText(out, _reservedText);
    putInt(out, _reservedNumber);
    out += static_cast<char>(_rate);
    out += static_cast<char>(_updateNotice);
    engine::FileUtils::writeFileAtomically(writablePath("gameinfo.dat"), out);
}

void XLoginInfo::loadGameInfo() {
    // Set before the file is looked at, so an absent file counts as read too and later saves write
    // the flags as they stand in memory.
    _gameInfoLoaded = true;
    const auto data = engine::FileUtils::readFileAt(writablePath("gameinfo.dat"));
    if (!data || data->size() < kGameInfoSize) return;
    _reservedText = getText(*data, 0);
    _reservedNumber = getInt(*data, 24);
    _rate = static_cast<std::uint8_t>((*data)[28]);
    _updateNotice = static_cast<std::uint8_t>((*data)[29]);
}
