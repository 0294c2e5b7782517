#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "net/http_client.h"

// One file fetched over HTTP into a folder, resumable: beside an unfinished target lies a size record (the target's
// name + "_size": total size and bytes written, two little-endian 32-bit integers), written when an unfinished
// Download is destroyed and read by the next one that asks to resume. No file grows past the size limit (or past
// the size its reply gives): one that would is a failure and what was written of it is removed. Its sink hears
// everything on the connection's thread and hands it over to the main thread itself; the Download is let go there,
// never inside a sink callback.

class iDownloadEvent : public iPtr {
public:
    ~iDownloadEvent() override = default;
    virtual void onConnected() = 0;
    virtual void onConnectFailed() = 0;
    virtual void onDisConnected() = 0;
    virtual void onRecvHttpCode(int code) = 0;
    /// Bytes of the file present so far and its total size.
    virtual void onDownloadEvent(int done, int total) = 0;
    virtual void onDownloadComplete() = 0;
};

class Download : public iClientHttp {
public:
    Download();
    ~Download() override;

    /// Starts the transfer and returns at once; the sink hears of it on the connection's thread. A file name that
    /// would leave the folder, or an address with a line break in it, is refused: the sink gets onConnectFailed at
    /// once and the result is false.
    bool download(const std::string& url, const std::string& folder, const std::string& fileName, iDownloadEvent* sink,
                  bool resume);

    /// A transfer that brings fewer than minBytes in a window has stalled and fails (half a minute and a
    /// kilobyte, unless a test sets other figures).
    static void setStallLimit(std::chrono::milliseconds window, std::size_t minBytes);

    /// The most bytes a file may have: 1 GiB, far above any pack, and within what the size record holds.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;
    /// A lower limit, for a test; 0 restores kMaxFileBytes.
    static void setSizeLimit(std::int64_t bytes);

    std::string targetPath() const { return _folder + _fileName; }
    std::string sizeRecordPath() const { return targetPath() + "_size"; }

protected:
    void onconnected() override;
    void onconnectfailed() override;
    void ondisconnect() override;
    void onRecvHttpCode(int code) override;
    void onRecvHttpHeader(std::string& header) override;
    void onRecvHttpBody(std::string& body) override;
    void onRecvHttpComplete() override;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    void setContentContinueRange();
    void failTransfer();
    /// Fails a file that would grow too big, and removes it.
    void refuseOversized();

    std::string _url;
    std::string _folder;
    std::string _fileName;
    FilePtr _data;
    bool _sizeRecordOpen = false;
    boost::intrusive_ptr<iDownloadEvent> _sink;
    std::int64_t _totalSize = 0;
    std::int64_t _written = 0;
    bool _resumed = false;
    bool _ended = false;
    int _code = 0;
};
