#pragma once

#include "platform/Run.h"

#include <QUrl>

#include <atomic>
#include <memory>

namespace pelorin {

// Repeats one HTTPS request on a connection and a thread of its own until the token goes stale, and counts the bytes
// that really cross the link. Those of a request that the server refuses do not count.
class TransferStream {
public:
    struct Request {
        QUrl url;
        // Posted when there is one; otherwise the answer is what counts.
        QByteArray body;
        // Seconds to wait before a failed request is replaced.
        double retryDelay = 0;
    };

    TransferStream(Request, RunToken);

    // Falls again when an upload is refused after it has been sent.
    qint64 bytes() const { return *m_bytes; }

private:
    std::shared_ptr<std::atomic<qint64>> m_bytes = std::make_shared<std::atomic<qint64>>(0);
};

} // namespace pelorin
