#pragma once

#include "platform/Error.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QUrl>

#include <optional>
#include <vector>

namespace pelorin {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpResponse {
    int status = 0;
    // Of the last response, when there were redirects.
    HttpHeaders headers;
    QByteArray body;
    QUrl finalUrl;
    // The numeric address and the port of the server that gave the last response, or of its proxy.
    QString peerAddress;
    quint16 peerPort = 0;
    // "http/1.0", "http/1.1", "h2" or "h3".
    QString protocol;
    // From the start of the transfer to its end, without any wait inside Pelorin.
    double milliseconds = 0;
    // The same, up to the end of the headers.
    double headMilliseconds = 0;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    std::optional<QByteArray> header(const QByteArray& name) const;
};

struct HttpRequest {
    enum class Redirects { follow, stop };
    enum class Connection { reuse, fresh };
    enum class Flow { proceed, finish };

    QUrl url;
    QByteArray method = "GET";
    HttpHeaders headers;
    QByteArray body;
    // Seconds of silence, and seconds in all, after which the transfer fails.
    double idleTimeout = 60;
    double totalTimeout = 7 * 86400;
    Redirects redirects = Redirects::follow;
    Connection connection = Connection::reuse;
    // A collected body that grows beyond this fails the transfer.
    qsizetype maximumBodySize = 64 << 20;
    // Sees the final status and headers before any of the body. Runs on the transfer thread and must not block.
    std::function<Flow(const HttpResponse& head)> inspect;
    // Takes the body piece by piece instead of collecting it. Runs on the transfer thread and must not block.
    std::function<Flow(const HttpResponse& head, QByteArrayView piece)> receive;
};

class TransportError : public Error {
public:
    enum class Kind {
        cancelled,
        timedOut,
        unsupportedURL,
        cannotFindHost,
        cannotConnect,
        notConnected,
        noRoute,
        connectionLost,
        certificateUntrusted,
        secureConnectionFailed,
        tooManyRedirects,
        responseTooLarge,
        badServerResponse,
    };

    explicit TransportError(Kind);

    Kind kind;
    // Whether the receiver's computer had acknowledged every byte of the request, body included, as the kernel told
    // before the failure: then the server may have acted on it. False where that cannot be told.
    bool isRequestAcknowledged = false;
};

// HTTP and HTTPS on threads of their own, which start when first needed. Every request starts at once, however many
// go to one host. No cookies, credentials or answers are kept.
class HttpClient {
public:
    // A handshake costs a millisecond or more of processor time, and several under a configuration that puts slow
    // key-exchange groups first, so a crowd of fresh connections would queue on one thread and measure each other.
    // More threads than fresh connections at once mostly wait for one another on OpenSSL's locks.
    explicit HttpClient(QByteArray userAgent, int mostThreads = 2);
    ~HttpClient();

    // Throws TransportError; any status is a response. A stale token cancels the transfer.
    Task<HttpResponse> send(HttpRequest, RunToken = {});

private:
    class Engine;
    Engine& engineFor(const HttpRequest&);

    std::vector<std::shared_ptr<Engine>> m_engines;
};

} // namespace pelorin
