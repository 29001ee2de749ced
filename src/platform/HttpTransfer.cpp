#include "platform/HttpTransfer.h"

#include "platform/Clock.h"
#include "platform/Socket.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cerrno>
#include <mutex>

#include <sys/socket.h>

namespace pelorin {

using Kind = TransportError::Kind;

namespace {

bool isAsciiDigit(char character)
{
    return character >= '0' && character <= '9';
}

// The authorities that libcurl would read, read once for all transfers and again after a day, as libcurl itself would.
// Each transfer thread would otherwise read the whole file for itself, which costs tens of milliseconds of processor
// time while other threads hold OpenSSL's locks.
X509_STORE* loadTrustStore()
{
    X509_STORE* loaded = X509_STORE_new();
    CURL* probe = curl_easy_init();
    const char* file = nullptr;
    curl_easy_getinfo(probe, CURLINFO_CAINFO, &file);
    if (!file || X509_STORE_load_file(loaded, file) != 1)
        X509_STORE_set_default_paths(loaded);
    curl_easy_cleanup(probe);
    return loaded;
}

CURLcode useTrustStore(CURL*, void* context, void*)
{
    constexpr double lifetime = 86400;
    static std::mutex mutex;
    static X509_STORE* store = nullptr;
    static double loadedAt = 0;
    const std::lock_guard lock(mutex);
    if (!store || monotonicSeconds() - loadedAt > lifetime) {
        // Contexts that use the old one keep it alive.
        X509_STORE_free(std::exchange(store, loadTrustStore()));
        loadedAt = monotonicSeconds();
    }
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(context), store);
    return CURLE_OK;
}

} // namespace

HttpTransfer::HttpTransfer(HttpRequest request, RunToken token, Completion<HttpResponse> completion,
                           const QByteArray& userAgent, std::function<void()> onStale)
    : m_request(std::move(request)),
      m_token(std::move(token)),
      m_completion(std::move(completion)),
      m_onStale(m_token.stopToken(), std::move(onStale)),
      m_start(monotonicSeconds()),
      m_lastActivity(m_start)
{
    configure(userAgent);
}

HttpTransfer::~HttpTransfer()
{
    curl_easy_cleanup(m_handle);
    curl_slist_free_all(m_headers);
}

void HttpTransfer::configure(const QByteArray& userAgent)
{
    const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(m_handle, option, value); };
    set(CURLOPT_URL, m_request.url.toEncoded().constData());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, long(m_request.redirects == HttpRequest::Redirects::follow));
    set(CURLOPT_MAXREDIRS, 16L);
    set(CURLOPT_USERAGENT, userAgent.constData());
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_NOSIGNAL, 1L);
    // With a folder of authorities set, the whole trust store is read again for every connection; and each thread
    // would read the file once more.
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
    set(CURLOPT_SSL_CTX_FUNCTION, &useTrustStore);
    set(CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    set(CURLOPT_OPENSOCKETDATA, this);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &onProgress);
    set(CURLOPT_XFERINFODATA, this);
    // Otherwise dropping a transfer waits for its name lookup, and every other transfer with it.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    set(CURLOPT_HEADERFUNCTION, &receiveHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &receiveBody);
    set(CURLOPT_WRITEDATA, this);

    if (m_request.connection == HttpRequest::Connection::fresh) {
        set(CURLOPT_FRESH_CONNECT, 1L);
        set(CURLOPT_FORBID_REUSE, 1L);
    }
    if (m_request.method == "POST" || !m_request.body.isEmpty()) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_request.body.size()));
        set(CURLOPT_POSTFIELDS, m_request.body.constData());
    }
    if (m_request.method == "HEAD")
        set(CURLOPT_NOBODY, 1L);
    else if (m_request.method != "GET" && m_request.method != "POST")
        set(CURLOPT_CUSTOMREQUEST, m_request.method.constData());

    m_headers = curl_slist_append(m_headers, "Expect:");
    for (const auto& [name, value] : m_request.headers) {
        const QByteArray line = QByteArray(name + ": " + value).replace('\r', ' ').replace('\n', ' ');
        m_headers = curl_slist_append(m_headers, line.constData());
    }
    set(CURLOPT_HTTPHEADER, m_headers);
}

// libcurl's sockets would otherwise be inherited by every program that Pelorin starts, which would hold its connections
// open after it has closed them.
curl_socket_t HttpTransfer::openSocket(void* transfer, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t opened = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (opened != CURL_SOCKET_BAD)
        static_cast<HttpTransfer*>(transfer)->m_sockets.push_back(opened);
    return opened;
}

// libcurl calls it as the transfer moves, and about once a second while nothing does.
int HttpTransfer::onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& self = *static_cast<HttpTransfer*>(transfer);
    self.noteSignsOfLife();
    self.lookForAcknowledgement();
    return 0;
}

bool HttpTransfer::isRequestHandedOver() const
{
    long headerBytes = 0;
    curl_off_t bodyBytes = 0;
    curl_easy_getinfo(m_handle, CURLINFO_REQUEST_SIZE, &headerBytes);
    curl_easy_getinfo(m_handle, CURLINFO_SIZE_UPLOAD_T, &bodyBytes);
    return headerBytes > m_earlierRequestBytes && bodyBytes >= curl_off_t(m_request.body.size());
}

// Once libcurl has handed the whole request to the kernel, an empty send queue means that the receiver's kernel has
// every byte of it, also inside TLS records. A connection that an earlier transfer opened is not known here, and its
// request never counts as acknowledged.
void HttpTransfer::lookForAcknowledgement()
{
    if (m_isRequestAcknowledged || !isRequestHandedOver())
        return;
    if (const auto socket = connectionSocket())
        m_isRequestAcknowledged = Socket::isAllWrittenAcknowledged(*socket);
}

void HttpTransfer::noteSignsOfLife()
{
    const auto socket = connectionSocket();
    const auto silence = socket ? Socket::secondsSincePeerHeard(*socket) : std::nullopt;
    if (silence)
        m_lastActivity = std::max(m_lastActivity, monotonicSeconds() - *silence);
}

std::optional<curl_socket_t> HttpTransfer::connectionSocket() const
{
    if (m_sockets.empty())
        return std::nullopt;
    long localPort = 0;
    long peerPort = 0;
    char* peer = nullptr;
    curl_easy_getinfo(m_handle, CURLINFO_LOCAL_PORT, &localPort);
    curl_easy_getinfo(m_handle, CURLINFO_PRIMARY_PORT, &peerPort);
    curl_easy_getinfo(m_handle, CURLINFO_PRIMARY_IP, &peer);
    if (!peer)
        return std::nullopt;
    const auto found = std::ranges::find_if(m_sockets, [&](curl_socket_t socket) {
        return Socket::isConnection(socket, quint16(localPort), QString::fromLatin1(peer), quint16(peerPort));
    });
    return found == m_sockets.end() ? std::nullopt : std::optional(*found);
}

double HttpTransfer::deadline() const
{
    return std::min(m_lastActivity + m_request.idleTimeout, m_start + m_request.totalTimeout);
}

size_t HttpTransfer::receiveHeader(char* data, size_t, size_t size, void* transfer)
{
    constexpr qsizetype mostHeaders = 1000;
    auto& self = *static_cast<HttpTransfer*>(transfer);
    HttpResponse& response = self.m_response;
    self.m_lastActivity = monotonicSeconds();

    const QByteArray line(data, qsizetype(size));
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> words = line.simplified().split(' ');
        const QString version = QString::fromLatin1(words.first().mid(5));
        response.protocol = version.startsWith('1') ? "http/" + version : "h" + version;
        // Three digits from 100 on, as libcurl asks of HTTP/1, although it takes "HTTP/2 -200".
        const QByteArray status = words.value(1);
        self.m_isGarbled = status.size() != 3 || !std::ranges::all_of(status, isAsciiDigit) || status < "100";
        if (self.m_isGarbled)
            return CURL_WRITEFUNC_ERROR;
        response.status = status.toInt();
        response.headers.clear();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        response.headers.append({line.first(colon), line.sliced(colon + 1).trimmed()});
    } else if (line.trimmed().isEmpty()) {
        self.endHead();
    }
    return response.headers.size() <= mostHeaders && !self.m_isFinishedEarly ? size : CURL_WRITEFUNC_ERROR;
}

void HttpTransfer::endHead()
{
    const bool isFollowed = m_request.redirects == HttpRequest::Redirects::follow && m_response.status / 100 == 3 &&
                            !m_response.header("Location").value_or("").isEmpty();
    if (isFollowed) {
        // The next request is another one, which may go elsewhere.
        m_isRequestAcknowledged = false;
        curl_easy_getinfo(m_handle, CURLINFO_REQUEST_SIZE, &m_earlierRequestBytes);
    }
    if (m_response.status < 200 || isFollowed || m_response.headMilliseconds > 0)
        return;
    m_response.headMilliseconds = (monotonicSeconds() - m_start) * 1000;
    m_isFinishedEarly = m_request.inspect && m_request.inspect(m_response) == HttpRequest::Flow::finish;
}

size_t HttpTransfer::receiveBody(char* data, size_t, size_t size, void* transfer)
{
    auto& self = *static_cast<HttpTransfer*>(transfer);
    self.m_lastActivity = monotonicSeconds();

    const QByteArrayView piece(data, qsizetype(size));
    if (self.m_request.receive) {
        self.m_isFinishedEarly = self.m_request.receive(self.m_response, piece) == HttpRequest::Flow::finish;
        return self.m_isFinishedEarly ? CURL_WRITEFUNC_ERROR : size;
    }
    self.m_response.body.append(piece);
    return self.m_response.body.size() <= self.m_request.maximumBodySize ? size : CURL_WRITEFUNC_ERROR;
}

void HttpTransfer::finish(CURLcode result)
{
    if (result != CURLE_OK && !m_isFinishedEarly)
        return fail(failureKind(result));

    char* url = nullptr;
    char* peer = nullptr;
    long peerPort = 0;
    curl_off_t microseconds = 0;
    curl_easy_getinfo(m_handle, CURLINFO_EFFECTIVE_URL, &url);
    curl_easy_getinfo(m_handle, CURLINFO_PRIMARY_IP, &peer);
    curl_easy_getinfo(m_handle, CURLINFO_PRIMARY_PORT, &peerPort);
    curl_easy_getinfo(m_handle, CURLINFO_TOTAL_TIME_T, &microseconds);
    m_response.finalUrl = QUrl::fromEncoded(url);
    m_response.peerAddress = QString::fromLatin1(peer ? peer : "");
    m_response.peerPort = quint16(peerPort);
    m_response.milliseconds = double(microseconds) / 1000;
    m_completion.resolve(std::move(m_response));
}

void HttpTransfer::fail(Kind kind)
{
    TransportError error(kind);
    error.isRequestAcknowledged = m_isRequestAcknowledged;
    m_completion.reject(std::make_exception_ptr(error));
}

Kind HttpTransfer::failureKind(CURLcode result) const
{
    long systemError = 0;
    curl_easy_getinfo(m_handle, CURLINFO_OS_ERRNO, &systemError);

    if (m_isGarbled)
        return Kind::badServerResponse;
    switch (result) {
    case CURLE_OPERATION_TIMEDOUT: return Kind::timedOut;
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // Said of an address that leads elsewhere than to http or https, and of an answer that has no status line or
        // one whose status is not three digits.
        char* url = nullptr;
        curl_easy_getinfo(m_handle, CURLINFO_EFFECTIVE_URL, &url);
        const QString scheme = QUrl::fromEncoded(url ? url : "").scheme();
        return scheme == "http" || scheme == "https" ? Kind::badServerResponse : Kind::unsupportedURL;
    }
    case CURLE_URL_MALFORMAT: return Kind::unsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return Kind::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
        if (systemError == ETIMEDOUT)
            return Kind::timedOut;
        if (systemError == ENETDOWN || systemError == ENETUNREACH)
            return Kind::notConnected;
        return systemError == EHOSTUNREACH ? Kind::noRoute : Kind::cannotConnect;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2_STREAM: return Kind::connectionLost;
    case CURLE_PEER_FAILED_VERIFICATION: return Kind::certificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE: return Kind::secureConnectionFailed;
    case CURLE_TOO_MANY_REDIRECTS: return Kind::tooManyRedirects;
    case CURLE_WRITE_ERROR: return Kind::responseTooLarge;
    default: return Kind::badServerResponse;
    }
}

} // namespace pelorin
