#include "diagnostics/SpeedCounter.h"

#include "core/Endpoint.h"
#include "core/Fetch.h"
#include "core/Strings.h"

namespace pelorin {

namespace {

QString refusalText(const TransferStream::Refusal& refusal, SpeedCounter::Direction direction)
{
    const bool isUpload = direction == SpeedCounter::Direction::upload;
    const QString server = "The speed test server ";
    const QString share =
        groupedNumber(quint64(refusal.moved)) + " of the " + groupedNumber(quint64(refusal.expected)) + " bytes";
    if (isUpload && refusal.isCutOff)
        return server + "ended the connection after " + share + " of the upload.";
    if (refusal.status / 100 != 2)
        return server + "refused the " + (isUpload ? "upload" : "download") + " (HTTP " +
               QString::number(refusal.status) + ").";
    return isUpload ? server + "answered after " + share + " of the upload." : server + "sent " + share + " asked for.";
}

} // namespace

SpeedCounter::SpeedCounter(Direction direction, double retryDelay) : m_direction(direction)
{
    constexpr int connections = 6;
    constexpr qsizetype uploadSize = 8'000'000;
    constexpr qint64 downloadSize = 50'000'000;
    const bool isUpload = direction == Direction::upload;
    const TransferStream::Request request{
        .url = "https://" + host(Endpoint::speedTest) +
               (isUpload ? QString("/__up") : "/__down?bytes=" + QString::number(downloadSize)),
        .body = QByteArray(isUpload ? uploadSize : 0, '\0'),
        .answerSize = isUpload ? 0 : downloadSize,
        .retryDelay = retryDelay,
        .userAgent = userAgent(),
    };
    for (int index = 0; index < connections; ++index)
        m_streams.emplaceBack(request, m_run.token());
}

TransferReading SpeedCounter::reading() const
{
    TransferReading reading;
    for (const TransferStream& stream : m_streams) {
        reading.bytes += stream.bytes();
        if (const auto refusal = stream.refusal())
            reading.refusal = refusalText(*refusal, m_direction);
    }
    return reading;
}

} // namespace pelorin
