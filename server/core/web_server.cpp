#include "server/core/web_server.h"

// Boost 1.74's asio uses std::exchange without including <utility> itself under C++20.
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <iostream>
#include <optional>
#include <thread>
#include <unordered_map>

#include "server/core/web_files.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// No form or request of the services is larger; a larger body is refused (413) before it is read whole.
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
// A download asks for one range to go on where it stopped; many ranges of one file would send it many times.
constexpr std::size_t kMaxRanges = 4;
// A link kept alive is ready for another request this many times, then closed.
constexpr int kRequestsPerLink = 100;
constexpr std::size_t kFileChunkBytes = 64 * 1024;
// With the descriptors used up, accepting waits this long before it tries again (the links being served meanwhile).
constexpr auto kAcceptRetry = 100ms;

class Link;

/// What a running server shares with its links. Everything but the handler threads is used on the loop's thread.
struct Loop {
    Loop(const WebServer::Limits& limits, const std::vector<std::pair<std::string, std::string>>& folders,
         const std::map<std::string, WebHandler>& routes)
        : limits(limits), folders(folders), routes(routes), handlers(std::max<std::size_t>(1, limits.handlerThreads)) {}

    const WebServer::Limits limits;
    const std::vector<std::pair<std::string, std::string>>& folders;
    const std::map<std::string, WebHandler>& routes;

    // Declared before the context, so that links that end with it can still give back their places.
    std::map<asio::ip::address, std::size_t> perAddress;
    std::size_t links = 0;
    std::unordered_map<Link*, std::weak_ptr<Link>> live;
    bool stopping = false;

    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{io.get_executor()};
    asio::thread_pool handlers;
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptRetry{io};
    std::thread thread;
};

std::string decoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    return out;
}

/// Adds the fields of "a=1&b=2"; a later field of the same name takes the place of an earlier one.
void addFields(std::string_view text, std::map<std::string, std::string>& params) {
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view field = text.substr(0, amp);
        if (!field.empty()) {
            const std::size_t eq = field.find('=');
            params[decoded(field.substr(0, eq), true)] =
                eq == std::string_view::npos ? std::string{} : decoded(field.substr(eq + 1), true);
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
}

std::string_view view(beast::string_view text) {
    return {text.data(), text.size()};
}

bool startsWithNoCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && beast::iequals(beast::string_view(text.data(), start.size()),
                                                         beast::string_view(start.data(), start.size()));
}

std::string statusLine(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " " +
           std::string(http::obsolete_reason(static_cast<http::status>(status))) + "\r\n";
}

/// One client's link: reads its requests one by one, each within the request time, and answers them in order.
class Link : public std::enable_shared_from_this<Link> {
public:
    Link(Loop& loop, tcp::socket socket, asio::ip::address from)
        : _loop(loop), _stream(std::move(socket)), _from(std::move(from)) {}

    ~Link() {
        giveBack();
        _loop.live.erase(this);
    }

    /// Waiting for a request of its own (not for its handler or its reply), since when.
    bool waiting() const { return _waiting; }
    Clock::time_point waitingSince() const { return _waitingSince; }

    void readRequest() {
        _waiting = true;
        _waitingSince = Clock::now();
        _parser.emplace();
        _parser->header_limit(kMaxHeaderBytes);
        _parser->body_limit(kMaxBodyBytes);
        // One deadline for the whole request, however its bytes are spread out.
        _stream.expires_after(_loop.limits.requestTime);
        http::async_read_header(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
    }

    /// Ends the link; its place is free at once, though the object goes only once its last operation returned.
    void close() {
        giveBack();
        _waiting = false;
        beast::error_code ignored;
        _stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        _stream.socket().close(ignored);
    }

private:
    void giveBack() {
        if (!_counted) return;
        _counted = false;
        if (--_loop.perAddress[_from] == 0) _loop.perAddress.erase(_from);
        --_loop.links;
    }

    void onHeader(beast::error_code error) {
        if (error) return failed(error);
        const auto expect = _parser->get()[http::field::expect];
        if (!_parser->is_done() && beast::iequals(expect, "100-continue")) {
            _out = "HTTP/1.1 100 Continue\r\n\r\n";
            return asio::async_write(_stream, asio::buffer(_out),
                                     [self = shared_from_this()](beast::error_code e, std::size_t) {
                                         if (e) return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    void readBody() {
        http::async_read(_stream, _buffer, *_parser, [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->failed(e);
            self->answer();
        });
    }

    void failed(beast::error_code error) {
        if (error == http::error::body_limit) return refuse(413);
        if (error == http::error::header_limit) return refuse(431);
        if (error.category() == http::make_error_code(http::error::end_of_stream).category() &&
            error != http::error::end_of_stream && error != http::error::partial_message)
            return refuse(400);
        // Closed, cut short or too slow: nothing to answer.
        close();
    }

    void answer() {
        _waiting = false;
        const auto& request = _parser->get();
        _keepAlive = request.keep_alive() && ++_served < kRequestsPerLink;
        const bool headOnly = request.method() == http::verb::head;
        if (!headOnly && request.method() != http::verb::get && request.method() != http::verb::post)
            return reply({405, "text/plain", "not allowed"}, false);
        if (web_files::rangesAsked(view(request[http::field::range])) > kMaxRanges)
            return reply({416, "text/plain", "too many ranges"}, headOnly);

        const std::string_view target = view(request.target());
        const std::size_t question = target.find('?');
        WebRequest web{.path = decoded(target.substr(0, question), false), .params = {}, .body = request.body()};
        if (question != std::string_view::npos) addFields(target.substr(question + 1), web.params);
        if (startsWithNoCase(view(request[http::field::content_type]), "application/x-www-form-urlencoded"))
            addFields(web.body, web.params);

        if (request.method() != http::verb::post) {
            for (const auto& [prefix, folder] : _loop.folders) {
                if (web.path.size() <= prefix.size() + 1 || web.path.compare(0, prefix.size(), prefix) != 0 ||
                    web.path[prefix.size()] != '/')
                    continue;
                auto file = web_files::fileReply(folder, std::string_view(web.path).substr(prefix.size() + 1),
                                                 view(request[http::field::range]));
                if (file) return sendFile(std::move(*file), headOnly);
            }
        }
        const auto route = _loop.routes.find(web.path);
        if (route == _loop.routes.end()) return reply({404, "text/plain", "not found"}, headOnly);
        _parser.reset();
        // A handler may wait on the database: it runs off the loop, which serves the other links meanwhile.
        asio::post(_loop.handlers, [self = shared_from_this(), executor = _stream.get_executor(),
                                    &handler = route->second, web = std::move(web), headOnly]() mutable {
            WebReply answer;
            try {
                answer = handler(web);
            } catch (...) {
                answer = {500, "text/plain", "failed"};
            }
            // The link's last owner goes with this answer, so that it ends on the loop's thread.
            asio::post(executor, [self = std::move(self), answer = std::move(answer), headOnly] {
                self->reply(answer, headOnly);
            });
        });
    }

    std::string head(int status, const std::string& fields, std::uint64_t length) const {
        return statusLine(status) + fields + "Content-Length: " + std::to_string(length) +
               (_keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
    }

    void reply(const WebReply& answer, bool headOnly) {
        if (_loop.stopping) return close();
        _out = head(answer.status, "Content-Type: " + answer.contentType + "\r\n", answer.body.size());
        if (!headOnly) _out += answer.body;
        _stream.expires_after(_loop.limits.writeTime);
        asio::async_write(_stream, asio::buffer(_out), [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->close();
            self->replied();
        });
    }

    void sendFile(web_files::FileReply file, bool headOnly) {
        _out = head(file.status, file.fields, file.length);
        if (headOnly) file.pieces.clear();
        _file.emplace(std::move(file));
        _piece = 0;
        _sent = 0;
        _stream.expires_after(_loop.limits.writeTime);
        asio::async_write(_stream, asio::buffer(_out), [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->close();
            self->writeFile();
        });
    }

    /// Writes the next piece of the file's reply, a chunk at a time, each within the write time.
    void writeFile() {
        while (_piece < _file->pieces.size()) {
            const web_files::Piece& piece = _file->pieces[_piece];
            if (piece.length == 0 || _sent == piece.length) {
                ++_piece;
                _sent = 0;
                if (piece.length == 0) return writeChunk(piece.text);
                continue;
            }
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kFileChunkBytes, piece.length - _sent));
            _chunk.resize(want);
            const ssize_t got =
                ::pread(_file->file.fd(), _chunk.data(), want, static_cast<off_t>(piece.offset + _sent));
            // A file cut short while it is sent can't make the length promised: the client sees the link end.
            if (got <= 0) return close();
            _chunk.resize(static_cast<std::size_t>(got));
            _sent += static_cast<std::uint64_t>(got);
            return writeChunk(_chunk);
        }
        _file.reset();
        replied();
    }

    template <typename Bytes>
    void writeChunk(const Bytes& bytes) {
        if (_loop.stopping) return close();
        _stream.expires_after(_loop.limits.writeTime);
        asio::async_write(_stream, asio::buffer(bytes), [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->close();
            self->writeFile();
        });
    }

    void replied() {
        if (_keepAlive && !_loop.stopping) return readRequest();
        close();
    }

    /// Answers a request that can't be read and ends the link; what the client still sends meanwhile is read and
    /// dropped for a while, so that the answer reaches it rather than a reset.
    void refuse(int status) {
        _keepAlive = false;
        _out = head(status, "Content-Type: text/plain\r\n", 0);
        _stream.expires_after(_loop.limits.writeTime);
        asio::async_write(_stream, asio::buffer(_out), [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->close();
            beast::error_code ignored;
            self->_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            self->_stream.expires_after(self->_loop.limits.requestTime);
            self->drain();
        });
    }

    void drain() {
        _chunk.resize(kFileChunkBytes);
        _stream.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](beast::error_code e, std::size_t) {
            if (e) return self->close();
            self->drain();
        });
    }

    Loop& _loop;
    beast::tcp_stream _stream;
    const asio::ip::address _from;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::string _out;
    std::optional<web_files::FileReply> _file;
    std::size_t _piece = 0;
    std::uint64_t _sent = 0;
    std::vector<char> _chunk;
    bool _keepAlive = false;
    bool _waiting = false;
    bool _counted = true;
    Clock::time_point _waitingSince;
    int _served = 0;
};

/// The link that has waited longest for a request of its own; none when no link waits.
Link* longestWaiting(const Loop& loop) {
    Link* oldest = nullptr;
    for (const auto& [link, _] : loop.live)
        if (link->waiting() && (oldest == nullptr || link->waitingSince() < oldest->waitingSince())) oldest = link;
    return oldest;
}

/// Takes a new link in, unless its address holds as many as it may. A full port makes room by ending the link that
/// has waited longest for its request: links that come in and hold on are cut for those that ask and go, rather
/// than shutting them out.
void admit(Loop& loop, tcp::socket socket) {
    beast::error_code error;
    const auto from = socket.remote_endpoint(error);
    if (error) return;
    const auto held = loop.perAddress.find(from.address());
    if (held != loop.perAddress.end() && held->second >= loop.limits.linksPerAddress) return;  // the socket closes
    if (loop.links >= loop.limits.links) {
        Link* oldest = longestWaiting(loop);
        if (oldest == nullptr) return;
        oldest->close();
    }
    // A file's reply is its header and then its pieces: the small last one leaves at once, not after an
    // acknowledgement that the client may hold back.
    socket.set_option(tcp::no_delay(true), error);
    ++loop.perAddress[from.address()];
    ++loop.links;
    auto link = std::make_shared<Link>(loop, std::move(socket), from.address());
    loop.live.emplace(link.get(), link);
    link->readRequest();
}

void accept(Loop& loop) {
    loop.acceptor.async_accept([&loop](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !loop.acceptor.is_open()) return;
        // Out of descriptors or memory, the loop serves the links it has before it tries again; any other failure
        // is the one client's (gone before it was taken in).
        if (error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
            error == asio::error::no_memory || error == beast::error_code(ENFILE, boost::system::system_category())) {
            std::cerr << "mirewood-server: web accept failed: " << error.message() << "\n";
            loop.acceptRetry.expires_after(kAcceptRetry);
            loop.acceptRetry.async_wait([&loop](beast::error_code e) {
                if (!e && !loop.stopping) accept(loop);
            });
            return;
        }
        if (!error) admit(loop, std::move(socket));
        accept(loop);
    });
}

}  // namespace

struct WebServer::Running : Loop {
    using Loop::Loop;
};

WebServer::WebServer() = default;

WebServer::~WebServer() {
    stop();
}

bool WebServer::serveFolder(const std::string& prefix, const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    std::string trimmed = prefix;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    // A prefix served again (a server started again) serves the folder given last.
    std::erase_if(_folders, [&trimmed](const auto& served) { return served.first == trimmed; });
    _folders.emplace_back(trimmed, folder);
    return true;
}

void WebServer::route(const std::string& path, WebHandler handler) {
    _routes[path] = std::move(handler);
}

std::uint16_t WebServer::start(const std::string& host, std::uint16_t port) {
    stop();
    _port = 0;
    auto running = std::make_unique<Running>(_limits, _folders, _routes);
    beast::error_code error;
    const auto address = asio::ip::make_address(host, error);
    if (error) return 0;
    const tcp::endpoint endpoint(address, port);
    auto& acceptor = running->acceptor;
    // Reusing the address lets a restart bind at once; sharing the port with a second server would split the
    // players' requests between two worlds without a word, so a held port refuses the start.
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) return 0;
    _port = acceptor.local_endpoint(error).port();
    accept(*running);
    running->thread = std::thread([&io = running->io] { io.run(); });
    _running = std::move(running);
    return _port;
}

void WebServer::stop() {
    if (!_running) return;
    Loop& loop = *_running;
    asio::post(loop.io, [&loop] {
        loop.stopping = true;
        beast::error_code ignored;
        loop.acceptor.close(ignored);
        loop.acceptRetry.cancel();
        std::vector<std::shared_ptr<Link>> links;
        for (const auto& [_, weak] : loop.live)
            if (auto link = weak.lock()) links.push_back(std::move(link));
        for (const auto& link : links) link->close();
    });
    // The handlers still running finish, and their answers find their links closed.
    loop.handlers.join();
    loop.work.reset();
    loop.thread.join();
    _running.reset();
}

}  // namespace server
