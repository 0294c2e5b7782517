#include "net/tcp_client.h"

// Boost 1.74's asio uses std::exchange without including <utility> itself under C++20.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

struct iClient::Connection {
    asio::io_context io;
    tcp::socket socket{io};
    // Set for a TLS connection: reads and writes then go through the stream over the socket.
    std::unique_ptr<ssl::context> tlsContext;
    std::unique_ptr<ssl::stream<tcp::socket&>> tls;
    tcp::endpoint peer;
    // The watch for a connection that brings too little, and the bytes it has brought.
    asio::steady_timer idle{io};
    std::size_t received = 0;
    std::size_t receivedAtWatch = 0;
    bool up = false;
    bool started = false;
    // Set by close() before the loop is stopped; a completion that finds it set touches nothing of the client.
    std::atomic<bool> closed{false};
    std::atomic<bool> finished{false};
    // Once the network thread has begun its last run, nobody may stop the loop: a stopped loop leaves completions,
    // each holding the connection, that would never run.
    std::mutex stopMutex;
    bool releasing = false;
    // Set on the network thread once the loss or failure was reported, so that it is reported once.
    bool over = false;
    std::array<char, kReceiveChunk> buffer{};

    // Closes the socket and lets the completions still queued run: they find the connection closed or over and
    // return, and in doing so let go of the hold that each of them has on it.
    void release() {
        boost::system::error_code ignored;
        idle.cancel();
        socket.close(ignored);
        io.restart();
        io.run();
    }
};

namespace {

bool hasLetter(const std::string& host) {
    for (unsigned char c : host) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    }
    return false;
}

bool familyMatches(const asio::ip::address& address, bool ipv4) {
    return ipv4 ? address.is_v4() : address.is_v6();
}

std::atomic<void (*)()> g_receiveNotifier{nullptr};

std::mutex g_trustMutex;
std::string g_trustedCertificates;

// A TLS client stream that checks the peer's certificate chain and that it names the host.
bool makeTls(tcp::socket& socket, const std::string& host, std::unique_ptr<ssl::context>& context,
             std::unique_ptr<ssl::stream<tcp::socket&>>& stream) {
    context = std::make_unique<ssl::context>(ssl::context::tls_client);
    std::string pem;
    {
        std::lock_guard lock(g_trustMutex);
        pem = g_trustedCertificates;
    }
    boost::system::error_code ec;
    if (pem.empty()) {
        context->set_default_verify_paths(ec);
    } else {
        context->load_verify_file(pem, ec);
    }
    if (ec) return false;
    context->set_verify_mode(ssl::verify_peer, ec);
    stream = std::make_unique<ssl::stream<tcp::socket&>>(socket, *context);
    stream->set_verify_callback(ssl::host_name_verification(host), ec);
    if (hasLetter(host)) SSL_set_tlsext_host_name(stream->native_handle(), host.c_str());
    return !ec;
}

}  // namespace

iClient::iClient() = default;

// Joining throws only for the calling thread or one not joinable, which stopAndWait leaves alone.
iClient::~iClient() {  // NOLINT(bugprone-exception-escape)
    stopAndWait();
}

bool iClient::url2ip(std::string& host, std::uint16_t port, bool ipv4) {
    boost::system::error_code ec;
    if (!hasLetter(host)) {
        const auto address = asio::ip::make_address(host, ec);
        return !ec && familyMatches(address, ipv4);
    }
    asio::io_context io;
    tcp::resolver resolver(io);
    const auto results = resolver.resolve(ipv4 ? tcp::v4() : tcp::v6(), host, std::to_string(port),
                                          tcp::resolver::address_configured, ec);
    if (ec) return false;
    for (const auto& entry : results) {
        const auto address = entry.endpoint().address();
        if (familyMatches(address, ipv4)) {
            host = address.to_string();
            return true;
        }
    }
    return false;
}

void iClient::setReceiveNotifier(void (*notify)()) {
    g_receiveNotifier = notify;
}

void iClient::setTrustedCertificates(std::string pemPath) {
    std::lock_guard lock(g_trustMutex);
    g_trustedCertificates = std::move(pemPath);
}

void iClient::connect(std::string host, std::uint16_t port, bool ipv4, bool tls) {
    close();
    auto conn = std::make_shared<Connection>();
    if (tls && !makeTls(conn->socket, host, conn->tlsContext, conn->tls)) host.clear();
    {
        std::lock_guard lock(_threadsMutex);
        // Threads of earlier connections that have returned are joined now; running ones wait for the destructor.
        std::erase_if(_threads, [](Worker& w) {
            if (!w.connection->finished) return false;
            w.thread.join();
            return true;
        });
    }
    {
        std::lock_guard lock(_mutex);
        _connection = conn;
    }
    watchIdle(conn);
    if (!hasLetter(host)) {
        // An address literal of the wrong family is refused like a failed look-up.
        if (!url2ip(host, port, ipv4)) host.clear();
        connectTo(conn, host, port);
        return;
    }
    // A name is looked up on the network thread: the caller never waits for the name service.
    asio::post(conn->io, [this, conn, host, port, ipv4] {
        if (conn->closed || conn->over) return;
        std::string address = host;
        if (!resolve(address, port, ipv4) || conn->closed) address.clear();
        connectTo(conn, address, port);
    });
}

void iClient::connectTo(const std::shared_ptr<Connection>& conn, const std::string& address, std::uint16_t port) {
    boost::system::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) {
        asio::post(conn->io, [this, conn] { handleConnect(conn, false); });
        return;
    }
    conn->peer = tcp::endpoint(ip, port);
    conn->socket.async_connect(conn->peer,
                               [this, conn](const boost::system::error_code& error) { handleConnect(conn, !error); });
}

void iClient::setIdleLimit(std::chrono::milliseconds window, std::size_t minBytes) {
    _idleMinBytes = minBytes;
    _idleWindow = window.count();
}

void iClient::watchIdle(const std::shared_ptr<Connection>& conn) {
    const auto window = std::chrono::milliseconds(_idleWindow.load());
    if (window.count() <= 0) return;
    conn->idle.expires_after(window);
    conn->idle.async_wait([this, conn](const boost::system::error_code& error) {
        if (error || conn->closed || conn->over || _idleWindow.load() <= 0) return;
        if (conn->received - conn->receivedAtWatch < _idleMinBytes.load()) {
            lose(conn, !conn->up);
            return;
        }
        conn->receivedAtWatch = conn->received;
        watchIdle(conn);
    });
}

void iClient::start() {
    auto conn = current();
    if (!conn || conn->started) return;
    conn->started = true;
    conn->io.restart();
    std::lock_guard lock(_threadsMutex);
    _threads.push_back({std::thread([conn] {
                            conn->io.run();
                            {
                                std::lock_guard stopLock(conn->stopMutex);
                                conn->releasing = true;
                            }
                            conn->release();
                            conn->finished = true;
                        }),
                        conn});
}

void iClient::send(const std::string& packet) {
    on_send(packet.data(), static_cast<unsigned>(packet.size()));
}

void iClient::on_send(const char* data, unsigned length) {
    std::shared_ptr<Connection> conn;
    std::shared_ptr<std::string> packet;
    {
        std::lock_guard lock(_mutex);
        if (length != 0) {
            _queue.emplace_back(data, length);
        } else if (data != nullptr && *data != '\0') {
            _queue.emplace_back(data);
        }
        if (_writeInFlight || _queue.empty() || !_connected || !_connection) return;
        _writeInFlight = true;
        packet = std::make_shared<std::string>(std::move(_queue.front()));
        _queue.erase(_queue.begin());
        conn = _connection;
    }
    // The socket is only ever touched on its network thread.
    asio::post(conn->io, [this, conn, packet] { startWrite(conn, packet); });
}

void iClient::close() {
    std::shared_ptr<Connection> conn;
    {
        std::lock_guard lock(_mutex);
        _queue.clear();
        _writeInFlight = false;
        conn = _connection;
    }
    _connected = false;
    if (!conn) return;
    conn->closed = true;
    if (!conn->started) return conn->release();
    std::lock_guard stopLock(conn->stopMutex);
    if (!conn->releasing) conn->io.stop();
}

void iClient::stopAndWait() {
    close();
    std::vector<Worker> workers;
    {
        std::lock_guard lock(_threadsMutex);
        workers.swap(_threads);
    }
    for (auto& [thread, connection] : workers) {
        // On the network thread itself (the last holder let go inside a callback) the loop is left to return alone.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else if (thread.joinable()) {
            thread.join();
        }
    }
}

std::shared_ptr<iClient::Connection> iClient::current() const {
    std::lock_guard lock(_mutex);
    return _connection;
}

void iClient::handleConnect(const std::shared_ptr<Connection>& conn, bool ok) {
    if (conn->closed) return;
    if (!ok) {
        lose(conn, true);
        return;
    }
    if (conn->tls) {
        conn->tls->async_handshake(ssl::stream_base::client, [this, conn](const boost::system::error_code& error) {
            if (conn->closed || conn->over) return;
            if (error) {
                lose(conn, true);
                return;
            }
            connected(conn);
        });
        return;
    }
    connected(conn);
}

void iClient::connected(const std::shared_ptr<Connection>& conn) {
    // The link's requests are small and each waits for its reply: none may wait for the acknowledgement of the last.
    boost::system::error_code ignored;
    conn->socket.set_option(tcp::no_delay(true), ignored);
    conn->up = true;
    _connected = true;
    on_send(nullptr, 0);
    onconnected();
    if (conn->closed) return;
    startRead(conn);
}

void iClient::startRead(const std::shared_ptr<Connection>& conn) {
    auto done = [this, conn](const boost::system::error_code& error, std::size_t n) {
        if (conn->closed || conn->over) return;
        if (error) {
            lose(conn, false);
            return;
        }
        conn->received += n;
        std::string chunk(conn->buffer.data(), n);
        recv(chunk);
        if (auto* notify = g_receiveNotifier.load()) notify();
        // recv may have closed the link or let go of the last reference to it.
        if (conn->closed) return;
        startRead(conn);
    };
    if (conn->tls) {
        conn->tls->async_read_some(asio::buffer(conn->buffer), std::move(done));
    } else {
        conn->socket.async_read_some(asio::buffer(conn->buffer), std::move(done));
    }
}

void iClient::startWrite(const std::shared_ptr<Connection>& conn, std::shared_ptr<std::string> packet) {
    if (conn->closed || conn->over) return;
    auto done = [this, conn, packet](const boost::system::error_code& error, std::size_t) {
        if (conn->closed || conn->over) return;
        {
            std::lock_guard lock(_mutex);
            _writeInFlight = false;
        }
        if (error) {
            lose(conn, false);
            return;
        }
        on_send(nullptr, 0);
    };
    if (conn->tls) {
        asio::async_write(*conn->tls, asio::buffer(*packet), std::move(done));
    } else {
        asio::async_write(conn->socket, asio::buffer(*packet), std::move(done));
    }
}

void iClient::lose(const std::shared_ptr<Connection>& conn, bool failedConnect) {
    conn->over = true;
    _connected = false;
    {
        std::lock_guard lock(_mutex);
        _writeInFlight = false;
    }
    boost::system::error_code ignored;
    conn->idle.cancel();
    conn->socket.close(ignored);
    if (failedConnect) {
        onconnectfailed();
    } else {
        ondisconnect();
    }
}
