#pragma once

#include "platform/Completion.h"
#include "platform/HttpClient.h"

#include <curl/curl.h>

namespace pelorin {

// One request of HttpClient as a libcurl handle. Used on the transfer thread.
class HttpTransfer {
public:
    HttpTransfer(HttpRequest, RunToken, Completion<HttpResponse>, const QByteArray& userAgent,
                 std::function<void()> onStale);
    HttpTransfer(const HttpTransfer&) = delete;
    ~HttpTransfer();

    CURL* handle() const { return m_handle; }
    bool isCancelled() const { return m_token.isStale(); }
    // The moment, in monotonicSeconds(), at which it has been silent or under way for too long.
    double deadline() const;

    void finish(CURLcode result);
    void fail(TransportError::Kind);
    // Asks the kernel whether the receiver has acknowledged the whole request, which is then known for good. Only while
    // the connection is open: closing it may queue a TLS alert, and a reset empties the queue.
    void lookForAcknowledgement();
    // What the receiver's computer sends, also in the handshakes and as acknowledgements of the request, shows that the
    // transfer is not idle: on a slow link that loses packets, each one sent again costs seconds before an answer can
    // come.
    void noteSignsOfLife();

private:
    static size_t receiveHeader(char* data, size_t, size_t size, void* transfer);
    static curl_socket_t openSocket(void* transfer, curlsocktype, curl_sockaddr* address);
    static size_t receiveBody(char* data, size_t, size_t size, void* transfer);
    static int onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    bool isRequestHandedOver() const;
    // The socket of the connection that libcurl uses now, among those opened for this transfer.
    std::optional<curl_socket_t> connectionSocket() const;
    void endHead();
    void configure(const QByteArray& userAgent);
    TransportError::Kind failureKind(CURLcode result) const;

    HttpRequest m_request;
    HttpResponse m_response;
    RunToken m_token;
    Completion<HttpResponse> m_completion;
    std::stop_callback<std::function<void()>> m_onStale;
    CURL* m_handle = curl_easy_init();
    curl_slist* m_headers = nullptr;
    double m_start;
    double m_lastActivity;
    bool m_isFinishedEarly = false;
    // The status line was not one.
    bool m_isGarbled = false;
    // Opened for this transfer; more than one where addresses raced to connect, whose losers' numbers may since belong
    // to other files.
    std::vector<curl_socket_t> m_sockets;
    bool m_isRequestAcknowledged = false;
    // Of the requests before the last redirect that was followed.
    long m_earlierRequestBytes = 0;
};

} // namespace pelorin
