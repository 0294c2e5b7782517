#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// The local web services: files served from a folder with byte ranges (the resource packs and their lists), and
// the routes that the features add for the account, key and payment services. Listens on loopback unless told
// otherwise; port 0 picks a free one. Bodies are at most 64 KiB, a request asks for at most four ranges, and a
// client that sends nothing for three seconds gives its worker back.

namespace server {

struct WebRequest {
    std::string path;
    std::map<std::string, std::string> params;  // query and form fields
    std::string body;
};

struct WebReply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

using WebHandler = std::function<WebReply(const WebRequest&)>;

class WebServer {
public:
    WebServer();
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    /// Serves the files below the folder under the URL prefix ("/packs").
    bool serveFolder(const std::string& prefix, const std::string& folder);
    /// Answers GET and POST requests of one path.
    void route(const std::string& path, WebHandler handler);

    /// The port it listens on, 0 when it could not listen.
    std::uint16_t start(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return _port; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::uint16_t _port = 0;
};

}  // namespace server
