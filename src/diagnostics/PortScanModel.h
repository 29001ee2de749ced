#pragma once

#include "diagnostics/PortSweep.h"
#include "platform/Observed.h"
#include "platform/Task.h"

namespace pelorin {

// Finds the TCP ports of a host that accept a connection. The results stay until the next start.
class PortScanModel {
public:
    // A blank host or an empty list only stops the current scan.
    void start(const QString& host, const QList<quint16>& ports);
    void stop();

    // "512/1024" while it runs, then "3 open of 1024".
    QString statusText() const;
    // What a scan that has ended came to: "Scan finished: 3 open of 76. Open: 22 ssh, 80 http, 443 https."
    QString outcomeText() const;

    QProperty<std::optional<NetProbe::Target>> target;
    // By rising port.
    Observed<QList<OpenPort>> open;
    QProperty<int> scanned;
    QProperty<int> total;
    QProperty<bool> running;
    QProperty<std::optional<QString>> error;

private:
    Task<> run(QString host, QList<quint16> ports, RunToken);
    Task<> scan(NetProbe::Target, QList<quint16> ports, RunToken);
    void apply(const PortSweep::Progress&);

    Run m_run;
};

} // namespace pelorin
