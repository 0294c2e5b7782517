#include "platform/host/key_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace host {

namespace {

// Names and values are kept in hexadecimal, so that any byte survives and the file stays one entry a line.
std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::optional<std::string> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

KeyStore::KeyStore(std::string path) : _path(std::move(path)) {
    load();
}

void KeyStore::load() {
    std::ifstream file(_path);
    std::string line;
    while (std::getline(file, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        auto name = fromHex(std::string_view(line).substr(0, tab));
        auto value = fromHex(std::string_view(line).substr(tab + 1));
        if (name && value) _entries[std::move(*name)] = std::move(*value);
    }
}

std::optional<std::string> KeyStore::get(std::string_view name) const {
    const auto it = _entries.find(name);
    if (it == _entries.end()) return std::nullopt;
    return it->second;
}

bool KeyStore::set(std::string_view name, std::string_view value) {
    auto entries = _entries;
    entries[std::string(name)] = std::string(value);
    if (!save(entries)) return false;
    _entries = std::move(entries);
    return true;
}

bool KeyStore::remove(std::string_view name) {
    const auto it = _entries.find(name);
    if (it == _entries.end()) return true;
    auto entries = _entries;
    entries.erase(std::string(name));
    if (!save(entries)) return false;
    _entries = std::move(entries);
    return true;
}

bool KeyStore::save(const std::map<std::string, std::string, std::less<>>& entries) const {
    std::string text;
    for (const auto& [name, value] : entries) text += toHex(name) + '\t' + toHex(value) + '\n';

    const std::string temporary = _path + ".tmp";
    ::unlink(temporary.c_str());
    // Made with mode 0600 from the start, so that the secrets are never readable by others, not even briefly.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || std::rename(temporary.c_str(), _path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace host
