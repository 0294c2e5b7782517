#include "server/core/game_server.h"

// Boost 1.74's asio uses std::exchange without including <utility> itself under C++20.
#include <utility>

#include <boost/asio.hpp>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

#include "net/frame.h"
#include "net/message_factory.h"
#include "server/core/protocol_glue.h"
#include "server/store/database.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace server {

namespace {

constexpr const char* kNotSaved = "The server could not save this. Nothing was changed; please try again.";
// What the server keeps of the requests it saw, for the tests that ask for it: the newest ones within these bounds.
constexpr std::size_t kReceivedKept = 4096;
constexpr std::size_t kReceivedBytesKept = 4 * 1024 * 1024;
// No request of the game is larger, inflated or not; a larger one ends the link as soon as its length is read, so
// that a frame full of empty lists can't hold up the game for everyone, nor a frame left unfinished hold memory.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;
// What a frame's length counts besides its body: the flags, module and method.
constexpr std::uint32_t kFrameFieldsBytes = 5;
// Replies waiting for a client that does not read: beyond this the link ends.
constexpr std::size_t kMaxQueuedBytes = 8 * 1024 * 1024;
// The most frames of one write.
constexpr std::size_t kFramesPerWrite = 256;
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

/// A frame ready to go, shared by the clients of a broadcast.
using Frame = std::shared_ptr<const std::string>;

Frame frameOf(const std::string& body) {
    return std::make_shared<const std::string>(
        body.size() > net::kCompressAbove ? net::encodeFrame(net::kCompressedFlag, 0, 0, net::compressBody(body))
                                          : net::encodeFrame(0, 0, 0, body));
}

/// The newest requests within the bounds, the oldest forgotten first.
class ReceivedRing {
public:
    void add(Received r) {
        if (_slots.empty()) _slots.resize(kReceivedKept);
        if (_count == _slots.size()) dropOldest();
        _bytes += r.body.size();
        _slots[(_first + _count) % _slots.size()] = std::move(r);
        ++_count;
        while (_count > 0 && _bytes > kReceivedBytesKept) dropOldest();
    }
    std::vector<Received> inOrder() const {
        std::vector<Received> out;
        out.reserve(_count);
        for (std::size_t i = 0; i < _count; ++i) out.push_back(_slots[(_first + i) % _slots.size()]);
        return out;
    }

private:
    void dropOldest() {
        _bytes -= _slots[_first].body.size();
        _slots[_first] = {};
        _first = (_first + 1) % _slots.size();
        --_count;
    }

    std::vector<Received> _slots;
    std::size_t _first = 0;
    std::size_t _count = 0;
    std::size_t _bytes = 0;
};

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
    bool keepReceived = false;
    std::chrono::milliseconds frameTime{};
    LinkLimits links;
    // The links of each address, and the addresses whose latest link was refused for their bound (told once in the
    // log while the address stays at its bound).
    std::map<asio::ip::address, std::size_t> perAddress;
    std::set<asio::ip::address> refusedAddresses;
    // Whether the log has told that links waiting for their key check make room for newcomers (once while they do).
    bool waitingFullTold = false;
    ReceivedRing received;
    std::optional<asio::steady_timer> acceptRetry;

    // The links with frames queued, written once the loop has run the work that was ready before the first of them
    // (a crowd's requests, when it is busy): a link is sent the frames of many requests in one write, not one
    // write each. On the loop's thread.
    std::vector<std::shared_ptr<TcpSession>> toFlush;
    bool flushPosted = false;
    void flushLater(std::shared_ptr<TcpSession> session);

    /// The session of the id, or null when it ended. Under the mutex.
    std::shared_ptr<TcpSession> find(int id) const {
        const auto it = sessions.find(id);
        return it == sessions.end() ? nullptr : it->second;
    }
    void mustKeep() const {
        if (!keepReceived) throw std::logic_error("the game server was started without keepReceived");
    }
};

/// What a request pushed, to its own client and to others, held until its transaction is committed. Each push
/// belongs to the step (the transaction or save point) that was open when it was made: a step rolled back takes its
/// pushes with it, a step committed (or one that only read) hands them to the one around it. The request's own reply
/// belongs to the request wherever it is made: a step that refuses answers with it. The handlers run on the loop's
/// thread; a push from any other thread (a test's, the web services') goes out at once. Only a pointer to the request's
/// own list is kept per thread, nothing that it owns.
struct HeldPushes final : store::StepFollower {
    struct Held {
        int level;
        std::function<void()> send;
    };
    std::vector<Held> sends;
    int level = 0;
    /// The record name of the request's reply.
    std::string reply;

    explicit HeldPushes(const std::string& request) {
        constexpr std::string_view kAsked = "_tos";
        if (request.ends_with(kAsked)) reply = request.substr(0, request.size() - kAsked.size()) + "_toc";
    }
    /// True when the body is the request's reply, made inside a step of the request.
    bool answers(const std::string& body) const {
        if (level <= 1 || reply.empty()) return false;
        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(body.size()));
        in.resetIndex();
        return proto::readRecordName(in) == reply;
    }
    void hold(std::function<void()> send, bool answer) {
        sends.push_back({answer ? std::min(level, 1) : level, std::move(send)});
    }
    void stepBegun(int begun) override { level = begun; }
    void stepEnded(int ended, bool kept) override {
        level = ended - 1;
        if (kept) {
            for (auto& held : sends) held.level = std::min(held.level, level);
        } else {
            std::erase_if(sends, [ended](const Held& held) { return held.level >= ended; });
        }
    }
};
thread_local HeldPushes* heldPushes = nullptr;

class GameServer::TcpSession : public Session, public std::enable_shared_from_this<TcpSession> {
public:
    TcpSession(GameServer& server, int id, tcp::socket socket, asio::ip::address address)
        : Session(id), _server(server), _socket(std::move(socket)), _address(std::move(address)) {}

    void begin() {
        watchLife();
        read();
    }

    void push(const std::string& body) override { pushFrame(frameOf(body), heldPushes && heldPushes->answers(body)); }

    void pushFrame(Frame frame, bool answer = false) {
        if (heldPushes) {
            heldPushes->hold(
                [self = shared_from_this(), frame = std::move(frame)]() mutable { self->send(std::move(frame)); },
                answer);
            return;
        }
        send(std::move(frame));
    }

    void send(Frame frame) {
        // The requests' pushes are sent on the loop's own thread; the others' (a test's, the web services') go there.
        if (_server._impl->io.get_executor().running_in_this_thread()) return enqueue(std::move(frame));
        asio::post(_socket.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            self->enqueue(std::move(frame));
        });
    }

    /// Queues a frame, to be written with the others queued before the loop comes to its writes (see
    /// Impl::flushLater). On the loop's thread.
    void enqueue(Frame frame) {
        if (_ended) return;
        _queuedBytes += frame->size();
        if (_queuedBytes > kMaxQueuedBytes) {
            std::cerr << "mirewood-server: link " << id() << " reads nothing; it ends\n";
            end();
            return;
        }
        _outgoing.push_back(std::move(frame));
        if (_writing.empty() && !_flushAsked) {
            _flushAsked = true;
            _server._impl->flushLater(shared_from_this());
        }
    }

    /// Writes every frame queued, in one go. On the loop's thread.
    void flush() {
        _flushAsked = false;
        if (_ended || !_writing.empty() || _outgoing.empty()) return;
        std::vector<asio::const_buffer> buffers;
        while (!_outgoing.empty() && _writing.size() < kFramesPerWrite) {
            buffers.push_back(asio::buffer(*_outgoing.front()));
            _writing.push_back(std::move(_outgoing.front()));
            _outgoing.pop_front();
        }
        asio::async_write(_socket, buffers, [self = shared_from_this()](auto error, std::size_t written) {
            if (error) {
                self->end();
                return;
            }
            self->_queuedBytes -= written;
            self->_writing.clear();
            self->flush();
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
        _frameTimer.cancel();
        _lifeTimer.cancel();
        tellEnd();
        auto& impl = *_server._impl;
        std::lock_guard lock(impl.mutex);
        impl.sessions.erase(id());
        const auto counted = impl.perAddress.find(_address);
        if (counted != impl.perAddress.end() && --counted->second == 0) impl.perAddress.erase(counted);
        impl.refusedAddresses.erase(_address);
        impl.changed.notify_all();
    }

    /// The link's account passed the key check on another link: the features let go of this link's role now, before
    /// the newer link asks for it, so that the role has one place and one state. The client is told why; the link
    /// hears nothing more and closes after LinkLimits::replacedTime. On the loop's thread.
    void replace(const Frame& notice) {
        if (_ended || _replacedAt) return;
        tellEnd();
        roleId = 0;
        startedRole = 0;
        account.clear();
        _replacedAt = Clock::now();
        enqueue(notice);
        watchLife();
    }

    bool replaced() const { return _replacedAt.has_value(); }
    /// Connected, and no key check passed yet. On the loop's thread.
    bool waiting() const { return !_ended && !_replacedAt && account.empty(); }

private:
    /// Runs the features' link-end handlers, once.
    void tellEnd() {
        if (_endTold) return;
        _endTold = true;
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
    }

    /// When the link ends unless it is heard from: a key check is due within a time of the connection, then a link
    /// may be silent for a while, shorter once it plays a role.
    Clock::time_point deadline() const {
        const LinkLimits& limits = _server._impl->links;
        if (_replacedAt) return *_replacedAt + limits.replacedTime;
        if (account.empty()) return _accepted + limits.loginTime;
        return _lastHeard + (roleId == 0 ? limits.choosingTime : limits.silenceTime);
    }

    /// Keeps the life timer at the link's deadline: armed again when the deadline came nearer (a role began to
    /// play), and on firing when it moved away (the link was heard from).
    void watchLife() {
        const auto due = deadline();
        if (_lifeArmed && _lifeTimer.expiry() <= due) return;
        _lifeArmed = true;
        _lifeTimer.expires_at(due);
        _lifeTimer.async_wait([self = shared_from_this(), armed = ++_lifeArmings](auto error) {
            if (error || self->_ended || armed != self->_lifeArmings) return;
            self->_lifeArmed = false;
            if (Clock::now() < self->deadline()) return self->watchLife();
            if (!self->_replacedAt) {
                std::cerr << "mirewood-server: link " << self->id()
                          << (self->account.empty() ? " passed no key check in time" : " went silent") << "; it ends\n";
            }
            self->end();
        });
    }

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
            self->watchFrame();
            if (self->_ended) return;
            self->watchLife();
            self->read();
        });
    }

    /// Follows the frames' lengths as their bytes arrive, before they are kept: false as soon as a length is
    /// beyond any request's (or below a frame's own fields).
    bool admit(std::string_view bytes) {
        while (!bytes.empty()) {
            if (_frameLeft > 0) {
                const std::size_t skipped = std::min<std::size_t>(bytes.size(), _frameLeft);
                _frameLeft -= static_cast<std::uint32_t>(skipped);
                bytes.remove_prefix(skipped);
                continue;
            }
            if (_lengthRead == 0) ++_framesBegun;
            _length = (_length << 8) | static_cast<unsigned char>(bytes.front());
            bytes.remove_prefix(1);
            if (++_lengthRead < 4) continue;
            if (_length < kFrameFieldsBytes || _length > kMaxRequestBytes + kFrameFieldsBytes) return false;
            _frameLeft = _length;
            _length = 0;
            _lengthRead = 0;
        }
        return true;
    }

    /// A frame begun has its time to end; when it has not ended by then, the link ends.
    void watchFrame() {
        const bool midFrame = _lengthRead > 0 || _frameLeft > 0;
        if (!midFrame) {
            if (_watchedFrame != 0) _frameTimer.cancel();
            _watchedFrame = 0;
            return;
        }
        if (_watchedFrame == _framesBegun) return;
        _watchedFrame = _framesBegun;
        _frameTimer.expires_after(_server._impl->frameTime);
        _frameTimer.async_wait([self = shared_from_this(), frame = _framesBegun](auto error) {
            if (error || self->_watchedFrame != frame) return;
            std::cerr << "mirewood-server: link " << self->id() << " left a frame unfinished; it ends\n";
            self->end();
        });
    }

    bool consume(std::string_view bytes) {
        // Every connection opens with 25 bytes that carry nothing.
        const std::size_t prelude = std::min(bytes.size(), _preludeLeft);
        _preludeLeft -= prelude;
        bytes.remove_prefix(prelude);
        if (!admit(bytes)) return false;
        _cutter.append(bytes);
        net::MessageFrame frame;
        for (;;) {
            const auto result = _cutter.next(frame);
            if (result == net::FrameCutter::Result::NeedMore) return true;
            if (result == net::FrameCutter::Result::Broken) return false;
            if (frame.flags & net::kCompressedFlag) {
                frame.body = net::inflateBody(frame.body, kMaxRequestBytes);
                if (frame.body.empty()) return false;  // damaged, or inflating beyond any request
            }
            handle(frame.body);
        }
    }

    void handle(const std::string& bytes) {
        // A link replaced by a newer one of its account drives nothing any more.
        if (_replacedAt || _ended) return;
        _lastHeard = Clock::now();
        nudol::ByteArray body;
        body.setData(bytes.data(), static_cast<int>(bytes.size()));
        body.resetIndex();
        const std::string name = proto::readRecordName(body);
        auto& impl = *_server._impl;
        Handler handler;
        RefusalMaker refusal;
        {
            std::lock_guard lock(impl.mutex);
            if (impl.keepReceived) {
                impl.received.add({id(), name, bytes});
                impl.changed.notify_all();
            }
            if (const Handler* found = impl.handlers.find(name)) handler = *found;
            refusal = impl.refusal;
        }
        if (handler) {
            const std::string before = account;
            Request request{*this, _server._world, name, body, &_server};
            _server.run(request, handler, refusal);
            if (!account.empty() && account != before) _server.replaceOlderLinks(*this);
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
    asio::ip::address _address;
    Clock::time_point _accepted = Clock::now();
    Clock::time_point _lastHeard = _accepted;
    std::optional<Clock::time_point> _replacedAt;
    asio::steady_timer _lifeTimer{_socket.get_executor()};
    bool _lifeArmed = false;
    std::uint64_t _lifeArmings = 0;
    bool _endTold = false;
    std::array<char, 16384> _buffer{};
    std::size_t _preludeLeft = net::kPreludeSize;
    net::FrameCutter _cutter;
    // The frame being read: what is left of it, or the bytes of its length read so far.
    std::uint32_t _frameLeft = 0;
    std::uint32_t _length = 0;
    int _lengthRead = 0;
    std::uint64_t _framesBegun = 0;
    std::uint64_t _watchedFrame = 0;
    asio::steady_timer _frameTimer{_socket.get_executor()};
    std::deque<Frame> _outgoing;
    // The frames of the write under way; none between writes.
    std::vector<Frame> _writing;
    bool _flushAsked = false;
    std::size_t _queuedBytes = 0;
    bool _ended = false;
};

void GameServer::Impl::flushLater(std::shared_ptr<TcpSession> session) {
    toFlush.push_back(std::move(session));
    if (flushPosted) return;
    flushPosted = true;
    asio::post(io, [this] {
        flushPosted = false;
        const auto sessions = std::move(toFlush);
        toFlush.clear();
        for (const auto& s : sessions) s->flush();
    });
}

void GameServer::replaceOlderLinks(TcpSession& newer) {
    std::vector<std::shared_ptr<TcpSession>> older;
    {
        std::lock_guard lock(_impl->mutex);
        for (const auto& [id, s] : _impl->sessions) {
            if (s.get() != &newer && !s->replaced() && s->account == newer.account) older.push_back(s);
        }
    }
    if (older.empty()) return;
    const Frame notice = frameOf(linkReplacedNotice());
    for (const auto& s : older) {
        std::cerr << "mirewood-server: link " << s->id() << " is replaced by link " << newer.id()
                  << " of its account; it ends\n";
        s->replace(notice);
    }
}

void GameServer::run(Request& request, const Handler& handler, const RefusalMaker& refusal) {
    HeldPushes held(request.name);
    std::string failure;
    {
        HeldPushes* const outer = std::exchange(heldPushes, &held);
        store::StepFollower* const followed = store::followSteps(&held);
        try {
            store::Transaction tx(_world.database());
            handler(request);
            tx.commit();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        store::followSteps(followed);
        heldPushes = outer;
    }
    if (failure.empty()) {
        for (const auto& push : held.sends) push.send();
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
    {
        std::lock_guard lock(impl.mutex);
        impl.keepReceived = options.keepReceived;
        impl.frameTime = options.frameTime;
        impl.links = options.links;
    }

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
        // A reply of several frames leaves at once, not after the acknowledgement of its first one.
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        boost::system::error_code left;
        const auto remote = socket.remote_endpoint(left);
        std::shared_ptr<TcpSession> session;
        if (!left) {
            std::shared_ptr<TcpSession> longest;  // ended for the newcomer once the lock is let go
            {
                std::lock_guard lock(impl.mutex);
                auto& links = impl.perAddress[remote.address()];
                if (links < impl.links.perAddress) {
                    // The links are numbered in the order they came: the first one waiting has waited longest.
                    std::size_t waiting = 0;
                    for (const auto& [id, link] : impl.sessions) {
                        if (!link->waiting()) continue;
                        if (!longest) longest = link;
                        ++waiting;
                    }
                    if (waiting < impl.links.waiting) {
                        longest.reset();
                        impl.waitingFullTold = false;
                    } else if (longest && !std::exchange(impl.waitingFullTold, true)) {
                        std::cerr << "mirewood-server: " << waiting << " links wait for their key check; each "
                                  << "newcomer now ends the one that has waited longest\n";
                    }
                    ++links;
                    const int id = impl.nextSession++;
                    session = std::make_shared<TcpSession>(*this, id, std::move(socket), remote.address());
                    impl.sessions[id] = session;
                    impl.changed.notify_all();
                } else if (impl.refusedAddresses.insert(remote.address()).second) {
                    std::cerr << "mirewood-server: " << remote.address().to_string() << " holds "
                              << impl.links.perAddress << " links; more of them are closed as they come\n";
                }
            }
            if (longest) longest->end();
        }
        if (session) {
            session->begin();
        } else {
            socket.close(ignored);
        }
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
    impl.toFlush.clear();
    impl.flushPosted = false;
    std::lock_guard lock(impl.mutex);
    impl.sessions.clear();
    impl.perAddress.clear();
    impl.refusedAddresses.clear();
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
        if (session != -1) {
            if (auto s = _impl->find(session)) targets.push_back(std::move(s));
        } else {
            for (auto& [id, s] : _impl->sessions) targets.push_back(s);
        }
    }
    if (targets.empty()) return;
    const Frame frame = frameOf(body);
    for (auto& s : targets) s->pushFrame(frame);
}

void GameServer::push(const nudol::Message& message, int session) {
    const std::string body = nodeBody(message);
    if (!body.empty()) push(body, session);
}

void GameServer::push(const nudol::Message& message, const std::vector<int>& sessions) {
    std::vector<std::shared_ptr<TcpSession>> targets;
    {
        std::lock_guard lock(_impl->mutex);
        for (const int id : sessions) {
            if (auto s = _impl->find(id)) targets.push_back(std::move(s));
        }
    }
    if (targets.empty()) return;
    const std::string body = nodeBody(message);
    if (body.empty()) return;
    const Frame frame = frameOf(body);
    for (auto& s : targets) s->pushFrame(frame);
}

std::vector<Received> GameServer::received() const {
    std::lock_guard lock(_impl->mutex);
    _impl->mustKeep();
    return _impl->received.inOrder();
}

bool GameServer::waitForReceived(const std::function<bool(const std::vector<Received>&)>& done,
                                 std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_impl->mutex);
    _impl->mustKeep();
    return _impl->changed.wait_for(lock, timeout, [&] { return done(_impl->received.inOrder()); });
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
