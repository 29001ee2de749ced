#pragma once

#include "platform/Task.h"

#include <QString>

namespace pelorin {

// Sends the query over a fresh connection and reads until the peer ends the stream or maxBytes have come. What has
// arrived by the time-out or a failure counts as the answer, read as UTF-8 or else as Latin-1; with nothing, throws
// NetError.
Task<QString> tcpRequest(QString host, quint16 port, QString query, double timeout, qint64 maxBytes);

} // namespace pelorin
