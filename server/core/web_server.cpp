#include "server/core/web_server.h"

#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <thread>

namespace server {

namespace {

// No form or request of the services is larger; a larger body is refused (413) before it is read whole.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
// A client that sends nothing for this long loses its worker; one that idles between requests, sooner.
constexpr time_t kReadTimeoutSeconds = 3;
constexpr time_t kKeepAliveSeconds = 2;
// Workers enough that a few dozen slow clients leave room for the others.
constexpr std::size_t kWorkers = 64;
// A download asks for one range to go on where it stopped; many ranges of one file would send it many times.
constexpr std::size_t kMaxRanges = 4;

}  // namespace

struct WebServer::Impl {
    httplib::Server http;
    std::thread thread;
};

WebServer::WebServer() : _impl(std::make_unique<Impl>()) {
    auto& http = _impl->http;
    http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_read_timeout(kReadTimeoutSeconds, 0);
    http.set_write_timeout(kReadTimeoutSeconds, 0);
    http.set_keep_alive_timeout(kKeepAliveSeconds);
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        const std::string range = req.get_header_value("Range");
        const auto asked =
            range.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(range.begin(), range.end(), ','));
        if (std::max(asked, req.ranges.size()) > kMaxRanges) {
            res.status = 416;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

WebServer::~WebServer() {
    stop();
}

bool WebServer::serveFolder(const std::string& prefix, const std::string& folder) {
    // Ranges of static files are answered by the library: 206 with Content-Range.
    return _impl->http.set_mount_point(prefix, folder);
}

void WebServer::route(const std::string& path, WebHandler handler) {
    auto answer = [handler](const httplib::Request& req, httplib::Response& res) {
        WebRequest request{req.path, {}, req.body};
        for (const auto& [k, v] : req.params) request.params[k] = v;
        const WebReply reply = handler(request);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    };
    _impl->http.Get(path, answer);
    _impl->http.Post(path, answer);
}

std::uint16_t WebServer::start(const std::string& host, std::uint16_t port) {
    stop();
    // Reusing the address lets a restart bind at once; sharing the port with a second server (the library's default)
    // would split the players' requests between two worlds without a word, so a held port refuses the start.
    _impl->http.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const int bound =
        port == 0 ? _impl->http.bind_to_any_port(host) : (_impl->http.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return 0;
    _port = static_cast<std::uint16_t>(bound);
    _impl->thread = std::thread([this] { _impl->http.listen_after_bind(); });
    // Until it runs, a stop would not reach it.
    while (!_impl->http.is_running()) std::this_thread::yield();
    return _port;
}

void WebServer::stop() {
    if (!_impl->thread.joinable()) return;
    _impl->http.stop();
    _impl->thread.join();
}

}  // namespace server
