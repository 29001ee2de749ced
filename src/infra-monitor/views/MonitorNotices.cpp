#include "infra-monitor/views/MonitorNotices.h"

#include "infra-monitor/MonitorList.h"
#include "infra-monitor/views/MonitorBoard.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/WorkerPool.h"

#include <QFileInfo>

namespace pelorin {

namespace {

QString monitorsText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? " monitor" : " monitors");
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.read(largestMonitorFile) : QByteArray();
    if (file.error() != QFile::NoError)
        throw Error("“" + QFileInfo(path).fileName() + "” couldn't be opened: " + file.errorString() + '.');
    return contents;
}

} // namespace

MonitorNotices::MonitorNotices(InfraMonitor& engine, Clock& clock) : m_engine(engine), m_clock(clock)
{
    observe(
        this, [&engine] { return engine.storageProblem.value(); },
        [this](const std::optional<QString>& problem) {
            if (problem)
                m_passing.reset();
            update();
        });
}

Task<> MonitorNotices::importFile(QString path)
{
    const RunToken token = m_life.token();
    InfraMonitor& engine = m_engine;
    Notice outcome;
    try {
        const auto [added, skipped] =
            engine.importData(co_await WorkerPool::shared().run([path] { return contentsOf(path); }));
        outcome.text = (added > 0 ? "Imported " + monitorsText(added) : "Nothing new to import") +
                       (skipped > 0 ? QString(" · %1 already here.").arg(skipped) : ".");
        GroupFilter::setting.setValue(GroupFilter::all);
    } catch (const Error& error) {
        outcome = {error.errorDescription(), true};
    }
    if (!token.isStale())
        showNotice(outcome);
}

Task<> MonitorNotices::exportFile(QString path, QByteArray data, qsizetype monitorCount)
{
    const RunToken token = m_life.token();
    const QString name = "“" + QFileInfo(path).fileName() + "”";
    Notice outcome{"Exported " + monitorsText(monitorCount) + " to " + name + '.'};
    try {
        co_await WorkerPool::shared().run([path, data] { writeAtomically(path, data, FileAccess::ownerOnly); });
    } catch (const Error& error) {
        outcome = {name + " couldn't be saved: " + error.errorDescription() + '.', true};
    }
    if (!token.isStale())
        showNotice(outcome);
}

void MonitorNotices::showNotice(const Notice& next)
{
    m_passing = next;
    update();
    m_clock.after(5, m_hide.start(), [this] {
        m_passing.reset();
        update();
    });
}

void MonitorNotices::close()
{
    if (!std::exchange(m_passing, std::nullopt))
        m_engine.storageProblem = std::nullopt;
    update();
}

void MonitorNotices::update()
{
    const std::optional<QString> problem = m_engine.storageProblem;
    isShown = m_passing || problem;
    if (isShown)
        notice = m_passing ? *m_passing : Notice{*problem, true};
}

} // namespace pelorin
