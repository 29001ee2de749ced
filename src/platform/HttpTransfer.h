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

private:
    static size_t receiveHeader(char* data, size_t, size_t size, void* transfer);
    static size_t receiveBody(char* data, size_t, size_t size, void* transfer);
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
};

} // namespace pelorin
