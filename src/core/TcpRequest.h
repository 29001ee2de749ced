#pragma once

#include "platform/Task.h"

#include <QString>

namespace pelorin {

// Sends the query over a fresh connection and reads until the peer ends the stream or maxBytes have come. What has
// arrived by the time-out or a failure counts as the answer; with nothing, throws NetError.
Task<QString> tcpRequest(QString host, quint16 port, QString query, double timeout, qint64 maxBytes);

} // namespace pelorin
