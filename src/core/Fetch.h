#pragma once

#include "core/NetError.h"
#include "platform/HttpClient.h"

namespace pelorin {

QByteArray userAgent();
HttpClient& sharedSession();

// Throws NetError::invalidURL.
QUrl parseURL(const QString& text);

// The body of a GET. The time-out counts silence; the whole exchange ends after 20 seconds.
// Throws NetError for a bad URL or status, and TransportError.
Task<QByteArray> fetchData(QString url, QString accept, double timeout = 12, RunToken = {});
Task<QString> fetchText(QString url, double timeout = 12, RunToken = {});

} // namespace pelorin
