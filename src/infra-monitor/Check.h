#pragma once

#include "infra-monitor/CheckResult.h"
#include "infra-monitor/MonitorConfig.h"
#include "platform/Task.h"

#include <QByteArrayList>

namespace pelorin {

// Checks the monitor once and records nothing. Every problem is a result that is not ok.
Task<CheckResult> check(MonitorConfig);

// Whether a list such as "200-299, 301" accepts the status. An empty list accepts 200 to 399.
bool statusMatches(int status, const QString& expected);

enum class Reachability {
    // Connections whose first request was answered, however slowly, again and again.
    steady,
    // Some only after the system had asked again: the way drops packets, or it came back while the probe waited.
    unsteady,
    unreachable,
};

// Whether one of two public resolvers, or one of these servers that answered checks before, accepts a connection.
Task<Reachability> probeInternet(QByteArrayList servers = {});

// The end of validity of the certificate that the server presents, trusted or not.
Task<std::optional<QDateTime>> fetchCertificateExpiry(QUrl, double timeout);

} // namespace pelorin
