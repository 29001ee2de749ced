#pragma once

#include "platform/TransferStream.h"

#include <QList>

namespace pelorin {

// What the transfers of one direction have moved so far.
struct TransferReading {
    qint64 bytes = 0;
    // Why an answer of the server's did not count, the latest: "The speed test server refused the upload (HTTP 413)."
    std::optional<QString> refusal;
};

// Fills the link to the speed-test service in one direction for as long as it lives.
class SpeedCounter {
public:
    enum class Direction { download, upload };

    SpeedCounter(Direction, double retryDelay);

    TransferReading reading() const;

private:
    Direction m_direction;
    Run m_run;
    QList<TransferStream> m_streams;
};

} // namespace pelorin
