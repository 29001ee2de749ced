#pragma once

#include "infra-monitor/MonitorKind.h"
#include "platform/ConnectivityCheck.h"

#include <QUrl>
#include <QUuid>

#include <optional>

namespace pelorin {

// One watched service. The initial values are those of a new monitor.
struct MonitorConfig {
    static constexpr qint64 standardCertWarnDays = 14;

    QUuid id = QUuid::createUuid();
    QUuid groupID;
    QString name;
    MonitorKind kind = MonitorKind::http;
    QString target;
    // In seconds. A file may hold any number here: timers use boundedInterval() and boundedTimeout().
    qint64 interval = 60;
    qint64 timeout = 10;
    qint64 failuresBeforeAlert = 2;
    QString expectedStatus = "200-399";
    QString keyword;
    QString expectedAddress;
    bool paused = false;
    std::optional<bool> connectivity;
    std::optional<qint64> certWarnDays;
    std::optional<qint64> slowMs;
    std::optional<bool> alertSlow;

    QString displayName() const;
    bool isHTTPS() const;
    bool isInternetCheck() const { return connectivity.value_or(false); }
    bool hasSlowLimit() const { return slowMs.value_or(0) > 0; }
    qint64 certificateWarningDays() const { return certWarnDays.value_or(standardCertWarnDays); }
    bool watchesCertificate() const { return !isInternetCheck() && certificateWarningDays() > 0 && isHTTPS(); }
    double boundedInterval() const;
    double boundedTimeout() const;

    bool operator==(const MonitorConfig&) const = default;
};

// The text as an http or https URL that has a host.
std::optional<QUrl> webURL(const QString& text);
// As webURL(), with https for a text that names no scheme.
std::optional<QUrl> normalizedURL(const QString& target);

struct HostAndPort {
    QString host;
    quint16 port = 0;

    bool operator==(const HostAndPort&) const = default;
};

// "host:port", or "[address]:port" for IPv6.
std::optional<HostAndPort> parseHostPort(const QString& text);

// The "Internet" starter: the page that NetworkManager checks connectivity with where it has one, else a page of our
// own choice. The login page of a captive network lacks the expected text.
MonitorConfig internetCheck(const QUuid& groupID, const std::optional<ConnectivityCheck>& = connectivityCheck());

} // namespace pelorin
