#pragma once

#include "platform/TransferStream.h"

#include <QList>

namespace pelorin {

// Fills the link to the speed-test service in one direction for as long as it lives.
class SpeedCounter {
public:
    enum class Direction { download, upload };

    SpeedCounter(Direction, double retryDelay);

    qint64 bytes() const;

private:
    Run m_run;
    QList<TransferStream> m_streams;
};

} // namespace pelorin
