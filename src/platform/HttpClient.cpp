/*
 * Sends HTTP requests through libcurl on a few background threads and hands each result to the
 * coroutine that awaits it. A request becomes an order in the queue of one engine, whose thread
 * turns it into a transfer, drives it and ends it with a response or an error. Other threads only
 * queue orders, set the closing flag, read the load and wake the engine; the transfers belong to
 * its own thread. Destroying the client closes the engines without waiting for them.
 */
#include "platform/HttpClient.h"

#include "platform/Clock.h"
#include "platform/HttpTransfer.h"

#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace pelorin {

namespace {

QString describe(TransportError::Kind kind)
{
    using enum TransportError::Kind;
    // A new kind needs its text here, since one without a case would run into Q_UNREACHABLE().
    switch (kind) {
    case cancelled: return "The request was cancelled.";
    case timedOut: return "The request timed out.";
    case unsupportedURL: return "The address is not supported.";
    case cannotFindHost: return "A server with that name could not be found.";
    case cannotConnect: return "Could not connect to the server.";
    case notConnected: return "The internet connection appears to be offline.";
    case noRoute: return "There is no route to the server.";
    case connectionLost: return "The network connection was lost.";
    case certificateUntrusted: return "The certificate for this server is invalid.";
    case secureConnectionFailed: return "A secure connection to the server could not be made.";
    case tooManyRedirects: return "The server redirected too many times.";
    case responseTooLarge: return "The server's answer is too large.";
    case badServerResponse: return "The server's answer could not be understood.";
    }
    Q_UNREACHABLE();
}

} // namespace

TransportError::TransportError(Kind kind) : Error(describe(kind)), kind(kind) {}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const
{
    // Where a header is repeated, the first one is returned.
    for (const auto& [candidate, value] : headers) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// One thread with its own curl multi handle and connections. The detached thread holds a shared
// pointer to the engine, which therefore outlives the client until run() has ended.
class HttpClient::Engine : public std::enable_shared_from_this<Engine> {
public:
    struct Order {
        HttpRequest request;
        RunToken token;
        Completion<HttpResponse> completion;
    };

    explicit Engine(QByteArray userAgent) : m_userAgent(std::move(userAgent)) {}
    ~Engine() { curl_multi_cleanup(m_multi); }

    // Transfers that have been submitted and not yet ended.
    int load() const { return m_load.load(std::memory_order_relaxed); }

    void submit(Order order)
    {
        // Counted before the order is queued, so that engineFor() sees it at once and take() can't
        // subtract it first.
        m_load.fetch_add(1, std::memory_order_relaxed);
        const std::lock_guard lock(m_mutex);
        m_orders.push_back(std::move(order));
        // Until the thread has made the handle there is nothing to wake: it looks for orders
        // before it first waits.
        if (m_multi)
            curl_multi_wakeup(m_multi);
        if (!std::exchange(m_hasThread, true))
            std::thread([self = shared_from_this()] { self->run(); }).detach();
    }

    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_isClosed = true;
        if (m_multi)
            curl_multi_wakeup(m_multi);
    }

private:
    void run()
    {
        pthread_setname_np(pthread_self(), "http");
        open();
        while (admitOrders()) {
            int running = 0;
            curl_multi_perform(m_multi, &running);
            finishCompleted();
            // The timeout is rounded up, 12.3 ms to 13, so that the poll doesn't end just short of
            // a deadline and spin. A wakeup sent before the poll begins still ends it, so no order
            // is left waiting.
            curl_multi_poll(m_multi, nullptr, 0, int(std::ceil(dropOverdue() * 1000)), nullptr);
        }
        // Closing admits all the orders still queued, so they too end here as cancelled and nobody
        // is left awaiting them.
        while (!m_transfers.empty())
            take(m_transfers.begin()->first)->fail(TransportError::Kind::cancelled);
    }

    void open()
    {
        constexpr long mostIdleConnections = 16;
        CURLM* multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, mostIdleConnections);
        // The lock is for submit() and close(), which read the handle on other threads. This
        // thread alone writes it and may read it without the lock.
        const std::lock_guard lock(m_mutex);
        m_multi = multi;
    }

    bool admitOrders()
    {
        std::unique_lock lock(m_mutex);
        const bool isClosed = m_isClosed;
        // One for each pass over the transfers: while this thread is busy with handshakes, a request waits here, where
        // its clock is not yet running.
        const auto end = isClosed || m_orders.empty() ? m_orders.end() : m_orders.begin() + 1;
        std::vector<Order> orders(std::make_move_iterator(m_orders.begin()), std::make_move_iterator(end));
        m_orders.erase(m_orders.begin(), end);
        // Makes the coming poll return at once, for the next order to be admitted.
        if (!m_orders.empty())
            curl_multi_wakeup(m_multi);
        lock.unlock();
        for (Order& order : orders) {
            auto transfer = std::make_unique<HttpTransfer>(std::move(order.request), order.token, order.completion,
                                                           m_userAgent, [this] { curl_multi_wakeup(m_multi); });
            if (transfer->isCancelled()) {
                transfer->fail(TransportError::Kind::cancelled);
                // This transfer never entered the map, so its count is taken back here and not by
                // take().
                m_load.fetch_sub(1, std::memory_order_relaxed);
                continue;
            }
            CURL* handle = transfer->handle();
            curl_multi_add_handle(m_multi, handle);
            m_transfers.emplace(handle, std::move(transfer));
        }
        return !isClosed;
    }

    void finishCompleted()
    {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            // Copied first, because removing the handle from the multi handle makes the message
            // invalid.
            const CURLcode result = message->data.result;
            take(message->easy_handle)->finish(result);
        }
    }

    // Returns the seconds until the next deadline.
    double dropOverdue()
    {
        const double now = monotonicSeconds();
        // An hour at most, also where there are no transfers; a wakeup ends the wait sooner.
        double wait = 3600;
        for (auto next = m_transfers.begin(); next != m_transfers.end();) {
            // The iterator moves on before take() can erase the entry, which would invalidate it.
            HttpTransfer& transfer = *(next++)->second;
            // Signs of life are otherwise seen about once a second.
            if (transfer.deadline() <= now)
                transfer.noteSignsOfLife();
            if (transfer.isCancelled()) {
                take(transfer.handle())->fail(TransportError::Kind::cancelled);
            } else if (transfer.deadline() <= now) {
                // Removing it closes its connection.
                transfer.lookForAcknowledgement();
                take(transfer.handle())->fail(TransportError::Kind::timedOut);
            } else {
                wait = std::min(wait, transfer.deadline() - now);
            }
        }
        return wait;
    }

    // The handle must be in the map. It leaves the multi handle before the caller gets the
    // transfer, which is then destroyed at the end of the caller's statement, once finished or
    // failed.
    std::unique_ptr<HttpTransfer> take(CURL* handle)
    {
        m_load.fetch_sub(1, std::memory_order_relaxed);
        curl_multi_remove_handle(m_multi, handle);
        return std::move(m_transfers.extract(handle).mapped());
    }

    const QByteArray m_userAgent;
    std::mutex m_mutex;
    std::deque<Order> m_orders;
    bool m_hasThread = false;
    bool m_isClosed = false;
    // Relaxed order is enough, as the number only helps to choose an engine and guards no other
    // data.
    std::atomic<int> m_load = 0;
    CURLM* m_multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<HttpTransfer>> m_transfers;
};

HttpClient::HttpClient(QByteArray userAgent, int mostThreads)
{
    static const bool isInitialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(isInitialised);
    // The number of processors may be reported as 0, which still gives one engine. With 8
    // processors and at most 4 threads there are 4 engines, each starting its thread with its
    // first order.
    const int threadCount = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(mostThreads, 1));
    for (int number = 0; number < threadCount; ++number)
        m_engines.push_back(std::make_shared<Engine>(userAgent));
}

HttpClient::~HttpClient()
{
    for (const auto& engine : m_engines)
        engine->close();
}

// A fresh connection goes to the thread with the fewest transfers, the first of them when several have as few, so that
// a further thread starts only when each of those before it has a transfer. A request that may reuse a connection
// always goes to the same thread for its host, because each thread keeps its own connections.
HttpClient::Engine& HttpClient::engineFor(const HttpRequest& request)
{
    if (request.connection == HttpRequest::Connection::reuse)
        return *m_engines[qHash(request.url.host(QUrl::FullyEncoded)) % m_engines.size()];
    return **std::ranges::min_element(m_engines, {}, &Engine::load);
}

Task<HttpResponse> HttpClient::send(HttpRequest request, RunToken token)
{
    Completion<HttpResponse> completion;
    // The engine is chosen before the request is moved from, since C++17 evaluates the object and
    // function of a call before its arguments. The order's copy of the completion is what wakes
    // the one awaited below.
    engineFor(request).submit({std::move(request), std::move(token), completion});
    co_return co_await completion;
}

} // namespace pelorin
