#include "diagnostics/PortScanModel.h"

#include "core/Strings.h"
#include "diagnostics/PrivateAddress.h"
#include "diagnostics/ResolveTarget.h"

namespace pelorin {

namespace {

constexpr double privateTimeout = 0.6;
constexpr double publicTimeout = 1.2;

} // namespace

void PortScanModel::start(const QString& host, const QList<quint16>& ports)
{
    stop();
    const QString name = trimmedOfSpaces(host);
    if (name.isEmpty() || ports.isEmpty())
        return;
    open.setValue({});
    scanned = 0;
    total = int(ports.size());
    error = std::nullopt;
    target = std::nullopt;
    running = true;
    run(name, ports, m_run.start());
}

void PortScanModel::stop()
{
    m_run.stop();
    running = false;
}

QString PortScanModel::statusText() const
{
    return running ? QString("%1/%2").arg(scanned.value()).arg(total.value())
                   : QString("%1 open of %2").arg(open->size()).arg(total.value());
}

QString PortScanModel::outcomeText() const
{
    constexpr qsizetype mostNamed = 10;
    QString text = scanned < total ? QString("Scan stopped after %1 of %2 ports: %3 open.")
                                         .arg(scanned.value())
                                         .arg(total.value())
                                         .arg(open->size())
                                   : "Scan finished: " + statusText() + '.';
    QStringList named;
    for (const OpenPort& entry : open->mid(0, mostNamed))
        named.append(QString::number(entry.port) + ' ' + entry.service);
    if (open->size() > mostNamed)
        named.append(QString("%1 more").arg(open->size() - mostNamed));
    return named.isEmpty() ? text : text + " Open: " + named.join(", ") + '.';
}

Task<> PortScanModel::run(QString host, QList<quint16> ports, RunToken token)
{
    try {
        const NetProbe::Target resolved = co_await resolveTarget(host);
        if (token.isStale())
            co_return;
        target = resolved;
        co_await scan(resolved, ports, token);
    } catch (const Error& failure) {
        if (!token.isStale())
            error = failure.errorDescription();
    }
    if (!token.isStale())
        stop();
}

Task<> PortScanModel::scan(NetProbe::Target resolved, QList<quint16> ports, RunToken token)
{
    const double timeout = isPrivateAddress(resolved.address) ? privateTimeout : publicTimeout;
    const auto report = [this, token](PortSweep::Progress progress) {
        postToMainThread([this, token, progress = std::move(progress)] {
            if (!token.isStale())
                apply(progress);
        });
    };
    return WorkerPool::network().run([=] { PortSweep(resolved, ports, timeout).run(token, report); });
}

void PortScanModel::apply(const PortSweep::Progress& progress)
{
    scanned = scanned + progress.scanned;
    for (const OpenPort& found : progress.open) {
        open.modify([&](QList<OpenPort>& ports) {
            const auto place = std::ranges::upper_bound(ports, found.port, {}, &OpenPort::port);
            ports.insert(place - ports.begin(), found);
        });
    }
}

} // namespace pelorin
