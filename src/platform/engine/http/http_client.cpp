/*
 * Runs HTTP requests on a worker thread with libcurl and hands the replies back on the thread that
 * calls dispatchPending. send stores the callback under a new id and queues a job; the worker
 * starts it and later puts the reply into a finished list, which dispatchPending collects. Jobs,
 * aborts and finished replies cross between the threads under the worker's mutex. The callbacks
 * and the arrived replies have no lock, so the client's own methods must be called from one
 * thread.
 */
#include "platform/engine/http/http_client.h"

#include <curl/curl.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace engine {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The body kept so far and its limit.
struct BodySink {
    std::string* body;
    std::size_t limit;
    // Tells collectFinished that the limit ended the transfer, since curl itself reports just a
    // write error.
    bool overflowed = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& sink = *static_cast<BodySink*>(target);
    const std::size_t n = size * count;
    // Compares with the room left instead of adding, so that no sum can wrap round. With a limit
    // of 100 and 90 bytes kept, 10 more fit and 11 do not.
    if (n > sink.limit - std::min(sink.limit, sink.body->size())) {
        // Taking fewer bytes than offered ends the transfer.
        sink.overflowed = true;
        return 0;
    }
    sink.body->append(data, n);
    return n;
}

std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* target) {
    auto& headers = *static_cast<std::vector<std::string>*>(target);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Each answer (after a redirect, or a "100 Continue") starts with its status line: keep the last answer's.
    if (line.starts_with("HTTP/")) headers.clear();
    // The blank line that ends the headers is empty by now and is not kept.
    if (!line.empty()) headers.push_back(std::move(line));
    return size * count;
}

// Must run before the first curl handle is made, and once for the process however many clients
// there are.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The thread that runs the transfers, all at once on one curl multi handle.
class HttpClient::Worker {
public:
    struct Job {
        RequestId id;
        HttpRequest request;
        // A copy for each job, so that the worker never reads the client's own setting.
        std::string trustedCertificates;
    };
    struct Done {
        RequestId id;
        HttpResponse response;
    };

    Worker() : _multi(curl_multi_init()), _thread([this] { run(); }) {}

    // The thread is joined before any handle is touched, because curl handles must not be used by
    // two threads at once. The easy handles then leave the multi handle before either is freed.
    // Unfinished transfers are dropped without a reply.
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        curl_multi_wakeup(_multi);
        _thread.join();
        for (auto& transfer : _transfers) curl_multi_remove_handle(_multi, transfer->easy.get());
        _transfers.clear();
        curl_multi_cleanup(_multi);
    }

    void add(Job job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        // Ends the worker's poll early. This is the one call on a multi handle that curl allows
        // from another thread while it is in use.
        curl_multi_wakeup(_multi);
    }

    void abort(RequestId id) {
        {
            std::lock_guard lock(_mutex);
            _aborts.push_back(id);
        }
        curl_multi_wakeup(_multi);
    }

    std::vector<Done> takeDone() {
        std::lock_guard lock(_mutex);
        return std::exchange(_done, {});
    }

    std::size_t doneCount() {
        std::lock_guard lock(_mutex);
        return _done.size();
    }

private:
    // Curl keeps pointers to the body sink, the headers, the error buffer and the transfer itself,
    // so a transfer lives on the heap and must not move.
    struct Transfer {
        RequestId id = 0;
        std::unique_ptr<CURL, EasyDeleter> easy;
        std::unique_ptr<curl_slist, ListDeleter> headers;
        HttpResponse response;
        BodySink body{&response.body, 0};
        char error[CURL_ERROR_SIZE] = {};
    };

    // The mutex is held just long enough to empty the queues, so callers do not wait for the
    // network.
    void run() {
        while (true) {
            std::vector<Job> jobs;
            std::vector<RequestId> aborts;
            {
                std::lock_guard lock(_mutex);
                if (_stopping) return;
                jobs.assign(std::make_move_iterator(_jobs.begin()), std::make_move_iterator(_jobs.end()));
                _jobs.clear();
                aborts = std::exchange(_aborts, {});
            }
            // Jobs start before aborts are handled: a request sent and cancelled within one round
            // must exist before drop can find it.
            for (auto& job : jobs) start(std::move(job));
            for (RequestId id : aborts) drop(id);

            int running = 0;
            curl_multi_perform(_multi, &running);
            collectFinished();
            // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
            // before the poll begins is not lost; it makes the poll return at once.
            curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
    }

    // The job dies when this returns. Curl copies the string options, and what it does not copy is
    // kept in the transfer.
    void start(Job job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = job.id;
        transfer->response.tag = std::move(job.request.tag);
        transfer->easy.reset(curl_easy_init());
        CURL* easy = transfer->easy.get();
        const HttpRequest& request = job.request;

        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps curl from using signals for its timeouts, which does not work in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!job.trustedCertificates.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, job.trustedCertificates.c_str());
            // With a certificate file given, the default folder of certificates is switched off,
            // so that the file alone decides.
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        transfer->body.limit = request.maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->response.headers);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size must be set before the body is copied; otherwise curl measures the body as
            // a C string and cuts it at the first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        curl_slist* headers = nullptr;
        for (const auto& line : request.headers) headers = curl_slist_append(headers, line.c_str());
        // Curl reads this list during the transfer without copying it, so the transfer owns it.
        transfer->headers.reset(headers);
        if (headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // Lets collectFinished get from curl's handle back to the transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

        curl_multi_add_handle(_multi, easy);
        _transfers.push_back(std::move(transfer));
    }

    void drop(RequestId id) {
        const auto it = std::find_if(_transfers.begin(), _transfers.end(), [&](auto& t) { return t->id == id; });
        if (it == _transfers.end()) return;
        curl_multi_remove_handle(_multi, (*it)->easy.get());
        _transfers.erase(it);
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            HttpResponse& response = transfer->response;
            const CURLcode result = message->data.result;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &response.responseCode);
            if (result == CURLE_OK) {
                // A 404 is a completed transfer: it comes here with succeeded false and no error
                // text.
                response.succeeded = response.responseCode >= 200 && response.responseCode < 300;
            } else {
                response.error = transfer->body.overflowed    ? "the reply is longer than its limit"
                                 : transfer->error[0] != '\0' ? transfer->error
                                                              : curl_easy_strerror(result);
            }
            {
                std::lock_guard lock(_mutex);
                _done.push_back({transfer->id, std::move(response)});
            }
            // The id is passed by value, as the transfer is destroyed inside. Its response has
            // been moved out by then.
            drop(transfer->id);
        }
    }

    CURLM* _multi;
    std::vector<std::unique_ptr<Transfer>> _transfers;  // worker thread only

    std::mutex _mutex;  // guards what follows
    std::deque<Job> _jobs;
    std::vector<RequestId> _aborts;
    std::vector<Done> _done;
    bool _stopping = false;

    std::thread _thread;  // last: it starts once the rest is made
};

// A reply taken from the worker that waits in the client for its callback.
struct HttpClient::Arrived {
    RequestId id;
    HttpResponse response;
};

namespace {

// The engine's client while it lives. A plain pointer, constant-initialised, so that it still reads true while the
// program's statics are being destroyed.
HttpClient* g_engineClient = nullptr;

// The engine's client in storage of its own. Once the program's exit has destroyed the client, the storage is
// poisoned for the address sanitizer, so that a sanitized build reports whatever still reaches for it then.
class EngineClient {
public:
    EngineClient() : _client(new (_storage) HttpClient) { g_engineClient = _client; }
    ~EngineClient() {
        // The object was built by placement new, so its destructor is called by hand. It also
        // clears g_engineClient, before the storage is poisoned.
        _client->~HttpClient();
        ASAN_POISON_MEMORY_REGION(_storage, sizeof _storage);
    }
    EngineClient(const EngineClient&) = delete;
    EngineClient& operator=(const EngineClient&) = delete;

    HttpClient* client() const { return _client; }

private:
    alignas(HttpClient) std::byte _storage[sizeof(HttpClient)];
    HttpClient* _client;
};

}  // namespace

HttpClient* HttpClient::Instance() {
    static EngineClient engine;
    return engine.client();
}

// Never creates the client: null before the first Instance call and again once the client is
// destroyed.
HttpClient* HttpClient::Existing() {
    return g_engineClient;
}

HttpClient::HttpClient() {
    initialiseCurlOnce();
    _worker = std::make_unique<Worker>();
}

HttpClient::~HttpClient() {
    // Another client may be destroyed while the engine's lives on, and must leave the pointer
    // alone.
    if (g_engineClient == this) g_engineClient = nullptr;
}

HttpClient::RequestId HttpClient::send(HttpRequest request, Callback callback) {
    const RequestId id = _nextId++;
    // Reads the owner before the request is moved away on the next line.
    _callbacks.emplace(id, Waiting{request.owner, std::move(callback), _dispatches});
    _worker->add({id, std::move(request), _trustedCertificates});
    return id;
}

void HttpClient::cancel(const void* owner) {
    // Null marks a request without an owner, which cannot be cancelled this way.
    if (owner == nullptr) return;
    for (auto it = _callbacks.begin(); it != _callbacks.end();) {
        if (it->second.owner == owner) {
            // The reply may already be finished. Erasing the callback is what silences it, as
            // dispatchPending skips ids it cannot find.
            _worker->abort(it->first);
            it = _callbacks.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::dispatchPending() {
    ++_dispatches;
    for (auto& done : _worker->takeDone()) _arrived.push_back({done.id, std::move(done.response)});

    // Only the replies that were there when the call began: one to a request sent by a callback below waits.
    auto arrived = std::exchange(_arrived, {});
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        // Looked up one by one: a callback may cancel the replies after it.
        const auto it = _callbacks.find(arrived[i].id);
        if (it == _callbacks.end()) continue;
        // A reply waits for the second dispatch after its send, however fast it came. Sent at
        // count 5, it is held back at 6 (6 - 5 = 1) and delivered from 7 on.
        if (_dispatches - it->second.sentAt < 2) {
            _arrived.push_back(std::move(arrived[i]));
            continue;
        }
        // Moved out and erased before the call, because the callback may send or cancel and so
        // change the table, even its own entry.
        Callback callback = std::move(it->second.callback);
        _callbacks.erase(it);
        if (callback) callback(arrived[i].response);
    }
}

// Replies whose request was cancelled still count until the next dispatch drops them.
std::size_t HttpClient::arrivedCount() const {
    return _arrived.size() + _worker->doneCount();
}

void HttpClient::setTrustedCertificates(std::string pemPath) {
    // Applies to requests sent from now on; queued jobs keep the path they were given.
    _trustedCertificates = std::move(pemPath);
}

}  // namespace engine
