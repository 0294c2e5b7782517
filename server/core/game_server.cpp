#include "server/core/game_server.h"

// Boost 1.74's asio uses std::exchange without including <utility> itself under C++20.
#include <utility>

#include <boost/asio.hpp>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <map>
#include <thread>

#include "net/frame.h"
#include "net/message_factory.h"
#include "server/core/protocol_glue.h"
#include "server/store/database.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace server {

namespace {

constexpr const char* kNotSaved = "The server could not save this. Nothing was changed; please try again.";
// What the server keeps of the requests it saw, for the tests and the log: the newest ones within these bounds.
constexpr std::size_t kReceivedKept = 4096;
constexpr std::size_t kReceivedBytesKept = 4 * 1024 * 1024;
// No request of the game is larger, inflated or not; a larger one ends the link before it is decoded, so that a
// frame full of empty lists can't hold up the game for everyone.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// Replies waiting for a client that does not read: beyond this the link ends.
constexpr std::size_t kMaxQueuedBytes = 8 * 1024 * 1024;
// Of an unknown record name, the log shows this much.
constexpr std::size_t kLoggedNameLength = 64;
// After an accept fails (out of file handles), the next try waits this long.
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

/// The text with every byte outside printable ASCII as an escape: a name from a client is no command to a terminal.
std::string printable(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out;
}

}  // namespace

struct GameServer::Impl {
    asio::io_context io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> tick;
    // Set on the loop's thread when the server stops: a tick that had already fired must not arm the timer
    // again, or the loop would never run out of work.
    bool stopping = false;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    HandlerSet handlers;
    RefusalMaker refusal;
    std::map<int, std::shared_ptr<TcpSession>> sessions;
    int nextSession = 1;
    std::vector<Received> received;
    std::size_t receivedBytes = 0;
    std::optional<asio::steady_timer> acceptRetry;

    /// Keeps a request, forgetting the oldest beyond the bounds.
    void keep(Received r) {
        receivedBytes += r.body.size();
        received.push_back(std::move(r));
        std::size_t drop = 0;
        while (drop < received.size() &&
               (received.size() - drop > kReceivedKept || receivedBytes > kReceivedBytesKept)) {
            receivedBytes -= received[drop].body.size();
            ++drop;
        }
        if (drop > 0) received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(drop));
    }
};

/// What a request pushed, to its own client and to others, held until its transaction is committed. The handlers
/// run on the loop's thread; a push from any other thread (a test's, the web services') goes out at once. Only a
/// pointer to the request's own list is kept per thread, nothing that it owns.
struct HeldPushes {
    std::vector<std::function<void()>> sends;
};
thread_local HeldPushes* heldPushes = nullptr;

class GameServer::TcpSession : public Session, public std::enable_shared_from_this<TcpSession> {
public:
    TcpSession(GameServer& server, int id, tcp::socket socket)
        : Session(id), _server(server), _socket(std::move(socket)) {}

    void begin() { read(); }

    void push(const std::string& body) override {
        if (heldPushes) {
            heldPushes->sends.push_back([self = shared_from_this(), body] { self->send(body); });
            return;
        }
        send(body);
    }

    void send(const std::string& body) {
        std::string frame = body.size() > net::kCompressAbove
                                ? net::encodeFrame(net::kCompressedFlag, 0, 0, net::compressBody(body))
                                : net::encodeFrame(0, 0, 0, body);
        asio::post(_socket.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            if (self->_ended) return;
            self->_queuedBytes += frame.size();
            if (self->_queuedBytes > kMaxQueuedBytes) {
                std::cerr << "mirewood-server: link " << self->id() << " reads nothing; it ends\n";
                self->end();
                return;
            }
            self->_outgoing.push_back(std::move(frame));
            if (self->_outgoing.size() == 1) self->write();
        });
    }

    void close() override {
        asio::post(_socket.get_executor(), [self = shared_from_this()] { self->end(); });
    }

    void end() {
        // A broken read and a broken write may both end the link; its end is told once.
        if (_ended) return;
        _ended = true;
        boost::system::error_code ignored;
        _socket.close(ignored);
        auto& impl = *_server._impl;
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(impl.mutex);
            handlers = impl.handlers.linkEndHandlers();
        }
        nudol::ByteArray body;
        for (const auto& handler : handlers) {
            Request request{*this, _server._world, {}, body, &_server};
            _server.run(request, handler, {});
        }
        std::lock_guard lock(impl.mutex);
        impl.sessions.erase(id());
        impl.changed.notify_all();
    }

private:
    void read() {
        _socket.async_read_some(asio::buffer(_buffer), [self = shared_from_this()](auto error, std::size_t n) {
            if (error) {
                self->end();
                return;
            }
            if (!self->consume(std::string_view(self->_buffer.data(), n))) {
                self->end();
                return;
            }
            self->read();
        });
    }

    void write() {
        asio::async_write(_socket, asio::buffer(_outgoing.front()),
                          [self = shared_from_this()](auto error, std::size_t) {
                              if (error) {
                                  self->end();
                                  return;
                              }
                              self->_queuedBytes -= self->_outgoing.front().size();
                              self->_outgoing.pop_front();
                              if (!self->_outgoing.empty()) self->write();
                          });
    }

    bool consume(std::string_view bytes) {
        // Every connection opens with 25 bytes that carry nothing.
        const std::size_t prelude = std::min(bytes.size(), _preludeLeft);
        _preludeLeft -= prelude;
        bytes.remove_prefix(prelude);
        _cutter.append(bytes);
        net::MessageFrame frame;
        for (;;) {
            const auto result = _cutter.next(frame);
            if (result == net::FrameCutter::Result::NeedMore) return true;
            if (result == net::FrameCutter::Result::Broken) return false;
            if (frame.body.size() > kMaxRequestBytes) return false;
            if (frame.flags & net::kCompressedFlag) {
                frame.body = net::inflateBody(frame.body, kMaxRequestBytes);
                if (frame.body.empty()) return false;  // damaged, or inflating beyond any request
            }
            handle(frame.body);
        }
    }

    void handle(const std::string& bytes) {
        nudol::ByteArray body;
        body.setData(bytes.data(), static_cast<int>(bytes.size()));
        body.resetIndex();
        const std::string name = proto::readRecordName(body);
        auto& impl = *_server._impl;
        Handler handler;
        RefusalMaker refusal;
        {
            std::lock_guard lock(impl.mutex);
            impl.keep({id(), name, bytes});
            impl.changed.notify_all();
            if (const Handler* found = impl.handlers.find(name)) handler = *found;
            refusal = impl.refusal;
        }
        if (handler) {
            Request request{*this, _server._world, name, body, &_server};
            _server.run(request, handler, refusal);
            return;
        }
        // Never a made-up success: the request is refused where its reply can say so, else left unanswered.
        if (const auto reply = refusal ? refusal(name, "not available on this server") : std::nullopt) {
            push(*reply);
        } else {
            std::cerr << "mirewood-server: no handler for "
                      << (name.empty() ? "(no record)" : printable(name.substr(0, kLoggedNameLength))) << "\n";
        }
    }

    GameServer& _server;
    tcp::socket _socket;
    std::array<char, 16384> _buffer{};
    std::size_t _preludeLeft = net::kPreludeSize;
    net::FrameCutter _cutter;
    std::deque<std::string> _outgoing;
    std::size_t _queuedBytes = 0;
    bool _ended = false;
};

void GameServer::run(Request& request, const Handler& handler, const RefusalMaker& refusal) {
    HeldPushes held;
    std::string failure;
    {
        heldPushes = &held;
        try {
            store::Transaction tx(_world.database());
            handler(request);
            tx.commit();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        heldPushes = nullptr;
    }
    if (failure.empty()) {
        for (const auto& send : held.sends) send();
        return;
    }
    // Nothing of the request is acknowledged: its pushes are dropped with its changes.
    std::cerr << "mirewood-server: " << (request.name.empty() ? "(link end)" : request.name) << " failed: " << failure
              << "\n";
    if (const auto reply = refusal ? refusal(request.name, kNotSaved) : std::nullopt) request.session.push(*reply);
}

void Session::push(const nudol::Message& message) {
    const std::string body = nodeBody(message);
    if (!body.empty()) push(body);
}

GameServer::GameServer(World& world) : _world(world), _impl(std::make_unique<Impl>()) {
    FeatureHandlers::installAll(_impl->handlers);
    _impl->refusal = refusalFromProtocol;
}

GameServer::~GameServer() {
    stop();
}

std::uint16_t GameServer::start(const Options& options) {
    stop();
    boost::system::error_code ec;
    const auto address = asio::ip::make_address(options.host, ec);
    if (ec) return 0;
    auto& impl = *_impl;
    impl.io.restart();
    impl.acceptor.emplace(impl.io);
    const tcp::endpoint endpoint(address, options.port);
    impl.acceptor->open(endpoint.protocol(), ec);
    if (!ec) impl.acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) impl.acceptor->bind(endpoint, ec);
    if (!ec) impl.acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        impl.acceptor.reset();
        return 0;
    }
    _port = impl.acceptor->local_endpoint().port();
    impl.work.emplace(impl.io.get_executor());

    acceptNext();
    impl.stopping = false;
    impl.tick.emplace(impl.io);
    scheduleTick();
    impl.thread = std::thread([&impl] { impl.io.run(); });
    return _port;
}

void GameServer::acceptNext() {
    auto& impl = *_impl;
    impl.acceptor->async_accept([this, &impl](auto error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !impl.acceptor->is_open()) return;
        if (error) {
            // Out of file handles, or a client that left before it was taken: the port goes on listening.
            std::cerr << "mirewood-server: accept failed: " << error.message() << "\n";
            impl.acceptRetry.emplace(impl.io, kAcceptRetry);
            impl.acceptRetry->async_wait([this, &impl](auto waited) {
                if (!waited && impl.acceptor && impl.acceptor->is_open()) acceptNext();
            });
            return;
        }
        std::shared_ptr<TcpSession> session;
        {
            std::lock_guard lock(impl.mutex);
            const int id = impl.nextSession++;
            session = std::make_shared<TcpSession>(*this, id, std::move(socket));
            impl.sessions[id] = session;
            impl.changed.notify_all();
        }
        session->begin();
        acceptNext();
    });
}

void GameServer::scheduleTick() {
    auto& impl = *_impl;
    impl.tick->expires_after(std::chrono::milliseconds(250));
    impl.tick->async_wait([this, &impl](auto error) {
        if (error || impl.stopping) return;
        Handler handler;
        std::shared_ptr<TcpSession> session;
        {
            std::lock_guard lock(impl.mutex);
            if (const Handler* found = impl.handlers.find(kTickName)) handler = *found;
            if (!impl.sessions.empty()) session = impl.sessions.begin()->second;
        }
        if (handler && session) {
            nudol::ByteArray body;
            Request request{*session, _world, kTickName, body, this};
            run(request, handler, {});
        }
        scheduleTick();
    });
}

void GameServer::stop() {
    auto& impl = *_impl;
    if (!impl.thread.joinable()) return;
    asio::post(impl.io, [&impl] {
        boost::system::error_code ignored;
        if (impl.acceptor) impl.acceptor->close(ignored);
        if (impl.acceptRetry) impl.acceptRetry->cancel();
        impl.stopping = true;
        if (impl.tick) impl.tick->cancel();
        std::map<int, std::shared_ptr<TcpSession>> sessions;
        {
            std::lock_guard lock(impl.mutex);
            sessions = impl.sessions;
        }
        for (auto& [id, s] : sessions) s->end();
    });
    // With the acceptor and every socket closed, their completions run out and the loop returns by itself.
    impl.work.reset();
    impl.thread.join();
    impl.acceptor.reset();
    impl.acceptRetry.reset();
    impl.tick.reset();
    std::lock_guard lock(impl.mutex);
    impl.sessions.clear();
}

void GameServer::on(const std::string& requestName, Handler handler) {
    std::lock_guard lock(_impl->mutex);
    _impl->handlers.on(requestName, std::move(handler));
}

void GameServer::setRefusalMaker(RefusalMaker maker) {
    std::lock_guard lock(_impl->mutex);
    _impl->refusal = std::move(maker);
}

void GameServer::push(const std::string& body, int session) {
    std::vector<std::shared_ptr<TcpSession>> targets;
    {
        std::lock_guard lock(_impl->mutex);
        for (auto& [id, s] : _impl->sessions) {
            if (session == -1 || id == session) targets.push_back(s);
        }
    }
    for (auto& s : targets) s->push(body);
}

void GameServer::push(const nudol::Message& message, int session) {
    const std::string body = nodeBody(message);
    if (!body.empty()) push(body, session);
}

std::vector<Received> GameServer::received() const {
    std::lock_guard lock(_impl->mutex);
    return _impl->received;
}

bool GameServer::waitForReceived(const std::function<bool(const std::vector<Received>&)>& done,
                                 std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, timeout, [&] { return done(_impl->received); });
}

bool GameServer::waitForSessions(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->mutex);
    return _impl->changed.wait_for(lock, timeout, [&] { return _impl->sessions.size() <= count; });
}

std::vector<int> GameServer::sessions() const {
    std::lock_guard lock(_impl->mutex);
    std::vector<int> ids;
    for (const auto& [id, s] : _impl->sessions) ids.push_back(id);
    return ids;
}

}  // namespace server
