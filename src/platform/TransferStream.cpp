#include "platform/TransferStream.h"

#include <curl/curl.h>

#include <functional>
#include <set>
#include <thread>

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace pelorin {

namespace {

constexpr long bufferSize = 512 << 10;
constexpr int mostUnsentBytes = 256 << 10;
// An acknowledgement wakes nobody, so the count is brought up to date this often.
constexpr int pollMilliseconds = 10;

class Connection {
public:
    using Refuse = std::function<void(const TransferStream::Refusal&)>;

    Connection(TransferStream::Request request, RunToken token, std::atomic<qint64>& bytes, Refuse refuse)
        : m_request(std::move(request)), m_token(std::move(token)), m_bytes(bytes), m_refuse(std::move(refuse))
    {
        configure();
    }
    Connection(const Connection&) = delete;
    ~Connection()
    {
        curl_easy_cleanup(m_handle);
        curl_multi_cleanup(m_multi);
        curl_slist_free_all(m_headers);
    }

    void run()
    {
        while (!m_token.isStale()) {
            m_hasFailed = !perform();
            if (isUpload())
                m_bytes = m_accepted += m_hasFailed ? 0 : info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T);
            if (m_hasFailed)
                std::this_thread::sleep_for(std::chrono::duration<double>(m_request.retryDelay));
        }
    }

private:
    struct Progress {
        qint64 acknowledged = 0;
        qint64 queued = 0;
    };
    enum class Ending { complete, cutOff, stopped };

    bool isUpload() const { return !m_request.body.isEmpty(); }
    bool isAccepted() const { return info<long>(CURLINFO_RESPONSE_CODE) / 100 == 2; }

    template <typename T>
    T info(CURLINFO what) const
    {
        T value = 0;
        curl_easy_getinfo(m_handle, what, &value);
        return value;
    }

    void configure()
    {
        const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(m_handle, option, value); };
        set(CURLOPT_URL, m_request.url.toEncoded().constData());
        set(CURLOPT_USERAGENT, m_request.userAgent.constData());
        set(CURLOPT_PROTOCOLS_STR, "https");
        set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_QUICK_EXIT, 1L);
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        set(CURLOPT_BUFFERSIZE, bufferSize);
        set(CURLOPT_WRITEFUNCTION, &receive);
        set(CURLOPT_WRITEDATA, this);
        if (!isUpload())
            return;
        m_headers = curl_slist_append(m_headers, "Content-Type: application/octet-stream");
        m_headers = curl_slist_append(m_headers, "Expect:");
        set(CURLOPT_HTTPHEADER, m_headers);
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.body.size()));
        set(CURLOPT_POSTFIELDS, m_request.body.constData());
        set(CURLOPT_UPLOAD_BUFFERSIZE, bufferSize);
        set(CURLOPT_SOCKOPTFUNCTION, &socketOpened);
        set(CURLOPT_SOCKOPTDATA, this);
        set(CURLOPT_CLOSESOCKETFUNCTION, &closeSocket);
        set(CURLOPT_CLOSESOCKETDATA, this);
        set(CURLOPT_PREREQFUNCTION, &requestBegins);
        set(CURLOPT_PREREQDATA, this);
    }

    // One request. False when it has failed or was refused.
    bool perform()
    {
        m_requestOffset.reset();
        m_answered = 0;
        m_credited = 0;
        m_delivered = 0;
        curl_multi_add_handle(m_multi, m_handle);
        int running = 0;
        while (curl_multi_perform(m_multi, &running) == CURLM_OK && running > 0 && !m_token.isStale()) {
            if (m_requestOffset)
                m_delivered = std::max(m_delivered, progress().acknowledged - *m_requestOffset);
            // After a failure the server gets no more credit: the next upload counts once it is accepted.
            if (m_requestOffset && !m_hasFailed)
                m_bytes = m_accepted + m_delivered;
            // An answer's bytes count while it goes on. Those that came with its end count once it proved whole, so
            // that a short answer never shows as speed, nor, after a failure, those of an answer that the window cut.
            if (!isUpload() && running > 0 && !m_hasFailed)
                creditAnswer();
            curl_multi_poll(m_multi, nullptr, 0, pollMilliseconds, nullptr);
        }
        int left = 0;
        // None where the window ended first: the request is no one's fault then.
        const CURLMsg* message = curl_multi_info_read(m_multi, &left);
        const Ending ending = !message                           ? Ending::stopped
                              : message->data.result == CURLE_OK ? Ending::complete
                                                                 : Ending::cutOff;
        const bool hasSucceeded = isAnswerAccepted() && ending != Ending::stopped && isWhole(ending);
        if (hasSucceeded && !isUpload())
            creditAnswer();
        curl_multi_remove_handle(m_multi, m_handle);
        return hasSucceeded;
    }

    // A refusal is reported.
    bool isAnswerAccepted()
    {
        const long status = info<long>(CURLINFO_RESPONSE_CODE);
        if (status == 0 || isAccepted())
            return true;
        m_refuse({status, 0, 0});
        return false;
    }

    // Whether the answer is all that was asked for, to all that was sent, on a connection that lasted to its end. A
    // server that did not do so is reported.
    bool isWhole(Ending ending)
    {
        const long status = info<long>(CURLINFO_RESPONSE_CODE);
        const bool isCutOff = ending == Ending::cutOff;
        const qint64 expected = isUpload() ? m_request.body.size() : m_request.answerSize;
        // libcurl counts what it handed to the kernel, which is more than a server that closed has taken.
        const qint64 moved = !isUpload() ? m_answered
                             : isCutOff  ? std::min(m_delivered, expected)
                                         : info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T);
        if (moved >= expected && !isCutOff)
            return true;
        // Its bytes came, whatever ended the connection afterwards.
        if (moved >= expected && !isUpload()) {
            creditAnswer();
            return false;
        }
        // A short answer says nothing of the link's speed.
        if (!isUpload())
            m_bytes -= std::exchange(m_credited, 0);
        // A server that was never reached has cut nothing short.
        if (status != 0 || m_delivered > 0)
            m_refuse({status, moved, expected, isCutOff});
        return false;
    }

    // Asked of the kernel: libcurl counts what it has handed over, which on a slow link is seconds ahead.
    Progress progress() const
    {
        Progress sum;
        for (const int socket : m_sockets) {
            tcp_info state{};
            socklen_t size = sizeof state;
            int queued = 0;
            getsockopt(socket, IPPROTO_TCP, TCP_INFO, &state, &size);
            ioctl(socket, SIOCOUTQ, &queued);
            sum.acknowledged += qint64(state.tcpi_bytes_acked);
            sum.queued += queued;
        }
        return sum;
    }

    void creditAnswer() { m_bytes += m_answered - std::exchange(m_credited, m_answered); }

    static size_t receive(char*, size_t, size_t size, void* connection)
    {
        auto& self = *static_cast<Connection*>(connection);
        if (!self.isAccepted())
            return CURL_WRITEFUNC_ERROR;
        if (!self.isUpload())
            self.m_answered += qint64(size);
        return size;
    }

    static int requestBegins(void* connection, char*, char*, int, int)
    {
        auto& self = *static_cast<Connection*>(connection);
        const auto [acknowledged, queued] = self.progress();
        self.m_requestOffset = acknowledged + queued;
        return CURL_PREREQFUNC_OK;
    }

    static int socketOpened(void* connection, curl_socket_t socket, curlsocktype)
    {
        // What is still queued at the end is dropped, so that the link is free at once.
        const linger dropOnClose{.l_onoff = 1, .l_linger = 0};
        setsockopt(socket, SOL_SOCKET, SO_LINGER, &dropOnClose, sizeof dropOnClose);
        setsockopt(socket, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &mostUnsentBytes, sizeof mostUnsentBytes);
        static_cast<Connection*>(connection)->m_sockets.insert(socket);
        return CURL_SOCKOPT_OK;
    }

    static int closeSocket(void* connection, curl_socket_t socket)
    {
        static_cast<Connection*>(connection)->m_sockets.erase(socket);
        return close(socket);
    }

    const TransferStream::Request m_request;
    const RunToken m_token;
    std::atomic<qint64>& m_bytes;
    const Refuse m_refuse;
    CURLM* m_multi = curl_multi_init();
    CURL* m_handle = curl_easy_init();
    curl_slist* m_headers = nullptr;
    // More than one only while IPv4 and IPv6 race to connect.
    std::set<int> m_sockets;
    // Where in the connection's bytes the running upload begins.
    std::optional<qint64> m_requestOffset;
    qint64 m_accepted = 0;
    // Of the running download's answer: what came, and what of it counts so far.
    qint64 m_answered = 0;
    qint64 m_credited = 0;
    // Of the running upload, what the kernel has seen acknowledged: all that a server that closed has taken.
    qint64 m_delivered = 0;
    bool m_hasFailed = false;
};

} // namespace

TransferStream::TransferStream(Request request, RunToken token)
{
    std::thread([request = std::move(request), token = std::move(token), state = m_state] {
        pthread_setname_np(pthread_self(), "transfer");
        curl_global_init(CURL_GLOBAL_DEFAULT);
        const auto refuse = [&state](const Refusal& refusal) {
            const std::lock_guard lock(state->mutex);
            state->refusal = refusal;
        };
        Connection(request, token, state->bytes, refuse).run();
    }).detach();
}

std::optional<TransferStream::Refusal> TransferStream::refusal() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->refusal;
}

} // namespace pelorin
