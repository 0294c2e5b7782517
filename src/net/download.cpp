#include "net/download.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "foundation/safe_path.h"

namespace {

struct SizeRecord {
    std::int32_t total = 0;
    std::int32_t written = 0;
};

std::int32_t readLittleEndian(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

void writeLittleEndian(unsigned char* p, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::optional<SizeRecord> readSizeRecord(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::array<unsigned char, 8> bytes{};
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (n < bytes.size()) return std::nullopt;
    return SizeRecord{readLittleEndian(bytes.data()), readLittleEndian(bytes.data() + 4)};
}

bool writeSizeRecord(const std::string& path, const SizeRecord& record) {
    std::array<unsigned char, 8> bytes{};
    writeLittleEndian(bytes.data(), record.total);
    writeLittleEndian(bytes.data() + 4, record.written);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::int64_t fileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

std::atomic<std::chrono::milliseconds::rep> g_stallWindow{30000};
std::atomic<std::size_t> g_stallMinBytes{1024};
std::atomic<std::int64_t> g_sizeLimit{Download::kMaxFileBytes};

int progressFigure(std::int64_t bytes) {
    return static_cast<int>(std::clamp<std::int64_t>(bytes, 0, Download::kMaxFileBytes));
}

}  // namespace

void Download::setStallLimit(std::chrono::milliseconds window, std::size_t minBytes) {
    g_stallWindow = window.count();
    g_stallMinBytes = minBytes;
}

void Download::setSizeLimit(std::int64_t bytes) {
    g_sizeLimit = bytes > 0 ? std::min(bytes, kMaxFileBytes) : kMaxFileBytes;
}

Download::Download() = default;

Download::~Download() {
    // No callback may run while the files and the sink go away.
    stopAndWait();
    _data.reset();
    // Both figures stay within the size limit, so they fit the record's 32-bit fields.
    if (_sizeRecordOpen) {
        writeSizeRecord(sizeRecordPath(), {static_cast<std::int32_t>(_totalSize), static_cast<std::int32_t>(_written)});
    }
}

bool Download::download(const std::string& url, const std::string& folder, const std::string& fileName,
                        iDownloadEvent* sink, bool resume) {
    _sink = sink;
    _folder = folder;
    if (_folder.empty() || _folder.back() != '/') _folder += '/';
    _fileName = fileName;
    _url = url;
    _totalSize = 0;
    _written = 0;
    _resumed = false;
    _ended = false;
    _code = 0;

    if (!isSafeUrl(url)) {
        if (_sink) _sink->onConnectFailed();
        return false;
    }
    setUrl(url);
    if (_fileName.empty()) _fileName = getTarName();
    if (!isPlainFileName(_fileName)) {
        if (_sink) _sink->onConnectFailed();
        return false;
    }

    if (resume) {
        setContentContinueRange();
    } else {
        setContentRange(0, -1);
    }
    setIdleLimit(std::chrono::milliseconds(g_stallWindow.load()), g_stallMinBytes.load());
    connect(getTarIPV4(), getTarPort(), true, isTls());
    start();
    send(getTarHttpHead());
    return true;
}

void Download::setContentContinueRange() {
    const auto record = readSizeRecord(sizeRecordPath());
    const std::int64_t present = fileSize(targetPath());
    // Resume only from a record that matches the bytes really on disk; anything else starts afresh.
    if (record && present >= 1 && record->written == present && record->written < record->total &&
        record->total <= g_sizeLimit.load()) {
        _totalSize = record->total;
        _written = record->written;
        _resumed = true;
        setContentRange(record->written, record->total - 1);
        return;
    }
    setContentRange(0, -1);
}

void Download::failTransfer() {
    _ended = true;
    _data.reset();
    failResponse();
}

void Download::refuseOversized() {
    failTransfer();
    std::remove(targetPath().c_str());
    if (_sizeRecordOpen) std::remove(sizeRecordPath().c_str());
    _sizeRecordOpen = false;
}

void Download::onconnected() {
    if (_sink) _sink->onConnected();
}

void Download::onconnectfailed() {
    if (_sink) _sink->onConnectFailed();
}

void Download::ondisconnect() {
    if (_sink) _sink->onDisConnected();
}

void Download::onRecvHttpCode(int code) {
    _code = code;
    if (_sink) _sink->onRecvHttpCode(code);
    if (code != 200 && code != 206) {
        // Nothing of an error reply is stored, and the files stay as they were.
        failTransfer();
        return;
    }
    if (code == 200 && _resumed) {
        // The server sends the whole file: it replaces what was there.
        _resumed = false;
        _totalSize = 0;
        _written = 0;
    }
}

void Download::onRecvHttpHeader(std::string&) {
    if (_fileName.empty() || _ended) return;
    if (getAllContentSize() > g_sizeLimit.load()) {
        // Too big before a byte of it is written: the files stay as they were.
        failTransfer();
        return;
    }
    if (_code == 206 && getRangeFirst() != (_resumed ? _written : 0)) {
        // A part that does not start where the file stops would be appended in the wrong place.
        failTransfer();
        return;
    }
    if (!_data) {
        _data.reset(std::fopen(targetPath().c_str(), _resumed ? "ab" : "wb"));
        if (!_data) {
            failTransfer();
            return;
        }
    }
    if (!_sizeRecordOpen) {
        // Empty while the transfer runs; it gets its figures when an unfinished transfer is let go.
        if (std::FILE* f = std::fopen(sizeRecordPath().c_str(), "wb")) {
            std::fclose(f);
            _sizeRecordOpen = true;
        }
    }
}

void Download::onRecvHttpBody(std::string& body) {
    if (_ended) return;
    if (_totalSize == 0 && _written == 0) _totalSize = getAllContentSize();
    // A file grows no further than the size its reply gives, or the limit when it gives none (a chunked reply).
    const std::int64_t most = _totalSize > 0 ? std::min(_totalSize, g_sizeLimit.load()) : g_sizeLimit.load();
    if (static_cast<std::int64_t>(body.size()) > most - _written) {
        refuseOversized();
        return;
    }
    if (_data && !body.empty() && std::fwrite(body.data(), 1, body.size(), _data.get()) != body.size()) {
        failTransfer();
        return;
    }
    _written += static_cast<std::int64_t>(body.size());
    if (_sink) _sink->onDownloadEvent(progressFigure(_written), progressFigure(_totalSize));
}

void Download::onRecvHttpComplete() {
    if (_ended) return;
    _ended = true;
    setIdleLimit(std::chrono::milliseconds(0), 0);
    std::FILE* data = _data.release();
    if (data && std::fclose(data) != 0) {
        failResponse();
        return;
    }
    if (_sizeRecordOpen) {
        std::remove(sizeRecordPath().c_str());
        _sizeRecordOpen = false;
    }
    if (_sink) _sink->onDownloadComplete();
}
