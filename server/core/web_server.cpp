#include "server/core/web_server.h"

#include <httplib.h>

#include <thread>

namespace server {

struct WebServer::Impl {
    httplib::Server http;
    std::thread thread;
};

WebServer::WebServer() : _impl(std::make_unique<Impl>()) {}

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
