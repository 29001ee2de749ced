#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace pelorin {

// A process with its connections as children, or one of those connections.
struct ConnRow {
    QString id;
    qint32 pid = 0;
    bool isProcess = false;
    // Of a connection, "TCP" or "UDP".
    QString name;
    std::optional<QString> path;
    // "host:port". The remote end is empty while there is no peer.
    QString local;
    QString remote;
    std::optional<QString> remoteHost;
    QString interface;
    QString state;
    double bytesIn = 0;
    double bytesOut = 0;
    std::optional<double> rateUp;
    std::optional<double> rateDown;
    QList<ConnRow> children;

    double totalBytes() const { return bytesIn + bytesOut; }
    QString remoteDisplay() const;
    bool operator==(const ConnRow&) const;
};

// The processes of a connection report that have connections, the largest transfer first.
QList<ConnRow> parseConnectionLines(const QString& text);

enum class IPVersion { v4, v6 };

// An endpoint of the report as "host:port"; absent for one that is not bound.
std::optional<QString> normalizeEndpoint(QStringView endpoint, IPVersion);
// Empty when there is none.
QString endpointHost(const QString& endpoint);

} // namespace pelorin
