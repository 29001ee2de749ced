#pragma once

#include "platform/Run.h"

#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace pelorin {

// Repeats one HTTPS request on a connection and a thread of its own until the token goes stale, and counts the bytes
// that really cross the link. Those of a request that the server refuses, or answers with less than was asked, do not
// count.
class TransferStream {
public:
    struct Request {
        QUrl url;
        // Posted when there is one; otherwise the answer is what counts.
        QByteArray body;
        // The size of the answer that was asked for.
        qint64 answerSize = 0;
        // Seconds to wait before a failed request is replaced.
        double retryDelay = 0;
        QByteArray userAgent;
    };

    // An answer of the server's that did not count.
    struct Refusal {
        // The HTTP status.
        long status = 0;
        // Of the answer's body for a download, else of the upload: what came or went, and what was asked for. They
        // differ for an answer that stopped short, or that came before the upload was done.
        qint64 moved = 0;
        qint64 expected = 0;
        // The connection ended before the exchange was whole.
        bool isCutOff = false;
    };

    TransferStream(Request, RunToken);

    // Falls again when an upload is refused after it has been sent, and when an answer ends short.
    qint64 bytes() const { return m_state->bytes; }
    // The latest.
    std::optional<Refusal> refusal() const;

private:
    struct State {
        std::atomic<qint64> bytes = 0;
        mutable std::mutex mutex;
        std::optional<Refusal> refusal;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace pelorin
