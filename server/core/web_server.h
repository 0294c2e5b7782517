#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The local web services: files served from a folder with byte ranges (the resource packs and their lists), and
// the routes that the features add for the account, key and payment services. Listens on loopback unless told
// otherwise; port 0 picks a free one. One thread waits on every link at once, so a link that sends slowly holds
// nothing but its descriptor; the routes' handlers run on a few threads of their own. A request must be whole within
// a few seconds of the link being ready for it, its header at most 8 KiB and its body at most 64 KiB; it asks for
// at most four ranges; and each address holds a bounded number of links, as do all of them together.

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
    struct Limits {
        /// A request must be whole within this time from when the link is ready for it (its accept, or the end of
        /// the reply before); a link idle between requests also ends then.
        std::chrono::milliseconds requestTime = std::chrono::seconds(3);
        /// Each piece of a reply (the whole of a handler's, 64 KiB of a file's) must leave within this time.
        std::chrono::milliseconds writeTime = std::chrono::seconds(3);
        /// Links held at once by one address, and by all. A link beyond its address's bound is closed as it comes
        /// in; one beyond the bound of all takes the place of the link that has waited longest for its request.
        std::size_t linksPerAddress = 32;
        std::size_t links = 256;
        /// The threads that run the routes' handlers (which may wait on the database).
        std::size_t handlerThreads = 4;
    };

    WebServer();
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    /// Serves the files below the folder under the URL prefix ("/packs"); false when the folder is missing.
    bool serveFolder(const std::string& prefix, const std::string& folder);
    /// Answers GET and POST requests of one path.
    void route(const std::string& path, WebHandler handler);
    /// Takes effect at the next start.
    void setLimits(const Limits& limits) { _limits = limits; }

    /// The port it listens on, 0 when it could not listen. Folders and routes are set before it.
    std::uint16_t start(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
    /// Closes every link and returns once no handler runs.
    void stop();
    std::uint16_t port() const { return _port; }

private:
    struct Running;
    std::vector<std::pair<std::string, std::string>> _folders;  // URL prefix, folder
    std::map<std::string, WebHandler> _routes;
    Limits _limits;
    std::unique_ptr<Running> _running;
    std::uint16_t _port = 0;
};

}  // namespace server
