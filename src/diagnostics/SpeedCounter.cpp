#include "diagnostics/SpeedCounter.h"

#include "core/Endpoint.h"

namespace pelorin {

SpeedCounter::SpeedCounter(Direction direction, double retryDelay)
{
    constexpr int connections = 6;
    constexpr qsizetype uploadSize = 8'000'000;
    const bool isUpload = direction == Direction::upload;
    const TransferStream::Request request{
        .url = "https://" + host(Endpoint::speedTest) + (isUpload ? "/__up" : "/__down?bytes=50000000"),
        .body = QByteArray(isUpload ? uploadSize : 0, '\0'),
        .retryDelay = retryDelay,
    };
    for (int index = 0; index < connections; ++index)
        m_streams.emplaceBack(request, m_run.token());
}

qint64 SpeedCounter::bytes() const
{
    qint64 sum = 0;
    for (const TransferStream& stream : m_streams)
        sum += stream.bytes();
    return sum;
}

} // namespace pelorin
