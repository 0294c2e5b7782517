#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "net/http_client.h"

// One file fetched over HTTP into a folder, resumable: beside an unfinished target lies a size record (the target's
// name + "_size": total size and bytes written, two little-endian 32-bit integers), written when an unfinished
// Download is destroyed and read by the next one that asks to resume. Its sink hears everything on the connection's
// thread and hands it over to the main thread itself; the Download is let go there, never inside a sink callback.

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

    std::string _url;
    std::string _folder;
    std::string _fileName;
    FilePtr _data;
    bool _sizeRecordOpen = false;
    boost::intrusive_ptr<iDownloadEvent> _sink;
    int _totalSize = 0;
    int _written = 0;
    bool _resumed = false;
    bool _ended = false;
    int _code = 0;
};
