#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The engine's HTTP client. Requests run on a worker thread; each reply is handed to its callback on the main
// thread by dispatchPending(), which the engine calls once a frame. A reply is handed over no sooner than by the
// second call after its request was sent, so it never comes inside the call that sent it nor in the same frame,
// wherever in the frame the engine makes the call. HTTPS peers are checked against the trusted certificates.
// A request may name an owner (a page, a node): cancelling the owner drops its replies, so none reaches a closed
// page.

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    /// Extra header lines, "Name: value".
    std::vector<std::string> headers;
    /// The body of a POST, sent as it is.
    std::string body;
    /// Handed back in the response, for the caller's own use.
    std::string tag;
    /// Whose reply this is; null for none. Only compared, never followed.
    const void* owner = nullptr;
    std::chrono::seconds connectTimeout{15};
    std::chrono::seconds timeout{60};
    /// The most of a reply's body that is kept: a longer one fails the transfer. Each kind of request sets what
    /// its replies can need.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;
};

struct HttpResponse {
    /// The transfer completed and the server answered with a 2xx status.
    bool succeeded = false;
    /// The HTTP status; 0 when no answer came.
    long responseCode = 0;
    std::string body;
    /// The header lines of the final answer, without their line ends.
    std::vector<std::string> headers;
    /// Why the transfer failed; empty when it completed.
    std::string error;
    std::string tag;
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    /// The engine's client.
    static HttpClient* Instance();
    /// The engine's client while it exists: null before anything has made it and once it has been destroyed at the
    /// program's exit. Never makes it; for what may end during the exit, after the client.
    static HttpClient* Existing();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; its reply goes to `callback` on a later dispatchPending(). Main thread.
    RequestId send(HttpRequest request, Callback callback);
    /// Drops every request of the owner: their callbacks are never called. Main thread.
    void cancel(const void* owner);

    /// Hands the replies that have arrived, and whose frame has come, to their callbacks. Called by the engine once
    /// a frame on the main thread.
    void dispatchPending();

    /// Trusts the certificates of this PEM file in place of the system's; empty for the system's. Applies to
    /// requests sent afterwards.
    void setTrustedCertificates(std::string pemPath);

    /// Requests sent whose replies have not been handed over yet.
    std::size_t pendingCount() const { return _callbacks.size(); }
    /// Replies that have arrived from the network and wait to be handed over.
    std::size_t arrivedCount() const;

private:
    struct Waiting {
        const void* owner;
        Callback callback;
        std::uint64_t sentAt;  // the number of dispatches made when it was sent
    };
    struct Arrived;
    class Worker;

    std::unique_ptr<Worker> _worker;
    std::unordered_map<RequestId, Waiting> _callbacks;
    std::vector<Arrived> _arrived;  // taken from the worker, waiting for their frame
    RequestId _nextId = 1;
    std::uint64_t _dispatches = 0;
    std::string _trustedCertificates;
};

}  // namespace engine
